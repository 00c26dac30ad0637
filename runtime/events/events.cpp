// The event pump: SDL's queue drained and each event handed to the listening stages in order.
#include "runtime/events/events.h"

#include <SDL.h>

#include <array>

namespace runtime {
namespace {

constexpr size_t kStages = 2;

struct EventsState {
    std::array<EventListener, kStages> listeners{};
};

EventsState events;

void Dispatch(const SDL_Event& event) {
    for (const EventListener listener : events.listeners) {
        if (listener != nullptr && listener(event)) {
            return;
        }
    }
}

}  // namespace

void ListenToEvents(EventStage stage, EventListener listener) {
    events.listeners[static_cast<size_t>(stage)] = listener;
}

void PumpEvents() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Dispatch(event);
    }
}

}  // namespace runtime
