// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Runtime-internal: the one place where SDL's event queue is drained, once per frame. The
// screen and input each listen for the events that concern them, so neither hands events on
// to the other.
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

// The frame's one pump: drains SDL's event queue without blocking, handing each event to the
// stages in order. PresentFrame calls it at the top of every frame. Does nothing before SDL's
// event subsystem runs.
void PumpFrameEvents();

// The readers of what a pump gathered.
enum class EventReader : int32_t { Keyboard = 0, Mouse = 1 };

// An input poll's pump: nothing when the frame's pump ran since this reader's last poll (so
// the game's loop pumps once per frame); otherwise the queue is drained for the poll, so
// input works without frames.
void PumpEventsFor(EventReader reader);

}  // namespace runtime
