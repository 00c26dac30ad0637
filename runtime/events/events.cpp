// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The event pump: SDL's queue drained once per frame and each event handed to the listening
// stages in order.
#include "runtime/events/events.h"

#include <SDL.h>

#include <array>

namespace runtime {
namespace {

constexpr size_t kStages = 2;
constexpr size_t kReaders = 2;

struct EventsState {
    std::array<EventListener, kStages> listeners{};
    std::array<bool, kReaders> frameUnread{};  // the frame's pump ran since the reader's poll
};

EventsState events;

void Dispatch(const SDL_Event& event) {
    for (const EventListener listener : events.listeners) {
        if (listener != nullptr && listener(event)) {
            return;
        }
    }
}

// Drains SDL's queue, handing each event to the stages in order.
void Pump() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Dispatch(event);
    }
}

}  // namespace

void PumpFrameEvents() {
    Pump();
    events.frameUnread.fill(true);
}

void PumpEventsFor(EventReader reader) {
    bool& unread = events.frameUnread[static_cast<size_t>(reader)];
    if (unread) {
        unread = false;
        return;
    }
    Pump();
}

void ListenToEvents(EventStage stage, EventListener listener) {
    events.listeners[static_cast<size_t>(stage)] = listener;
}

}  // namespace runtime
