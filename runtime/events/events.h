// Runtime-internal: the one place where SDL's event queue is drained. The screen and input
// each listen for the events that concern them, so neither hands events on to the other.
#pragma once
#include <SDL_events.h>

#include <cstdint>

namespace runtime {

// Who hears each event, in this order: the window's own handling (focus, its full-screen key)
// first, so that input already sees the screen's new state.
enum class EventStage : int32_t { Window = 0, Input = 1 };

// Handles one event; true when the event is used up and later stages must not see it.
using EventListener = bool (*)(const SDL_Event& event);

// Makes `listener` the one listener of a stage (nullptr: nobody listens there).
void ListenToEvents(EventStage stage, EventListener listener);

// Drains SDL's event queue without blocking, handing each event to the stages in order.
// Does nothing before SDL's event subsystem runs. The screen's PresentFrame and the input
// polls call it, so input works without a frame.
void PumpEvents();

}  // namespace runtime
