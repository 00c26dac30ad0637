// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Game controllers: each open pad's buttons and axes as its events left them, combined into
// the walking, jumping, running, firing and aiming of keys and mouse.
#include "runtime/input/pads.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace runtime {
namespace {

constexpr int32_t kWalkThreshold = 13000;  // left stick: past 40 % of its travel walks
constexpr int32_t kStickDeadZone = 8000;   // right stick: rest noise inside a quarter
constexpr int32_t kTriggerPull = 16000;    // a trigger counts as pulled past half way...
constexpr int32_t kTriggerRelease = 8000;  // ...and as let go below a quarter
constexpr double kAxisMax = 32767.0;

struct Pad {
    SDL_JoystickID id = -1;
    SDL_GameController* controller = nullptr;
    std::array<int16_t, SDL_CONTROLLER_AXIS_MAX> axes{};
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons{};
    bool firePulled = false;  // right trigger, with hysteresis
    bool runPulled = false;   // left trigger
};

struct PadsState {
    bool ready = false;
    std::vector<Pad> pads;
    bool pullSinceTake = false;
};

PadsState state;

Pad* FindPad(SDL_JoystickID id) {
    for (Pad& pad : state.pads) {
        if (pad.id == id) {
            return &pad;
        }
    }
    return nullptr;
}

void OpenPad(int32_t deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    if (FindPad(id) != nullptr) {
        SDL_GameControllerClose(controller);  // already open: SDL counted a second reference
        return;
    }
    Pad pad;
    pad.id = id;
    pad.controller = controller;
    state.pads.push_back(pad);
}

void ClosePad(SDL_JoystickID id) {
    const auto gone = std::find_if(state.pads.begin(), state.pads.end(),
                                   [id](const Pad& pad) { return pad.id == id; });
    if (gone != state.pads.end()) {
        SDL_GameControllerClose(gone->controller);
        state.pads.erase(gone);
    }
}

// A trigger's pulled state from its new value: past half way on, below a quarter off.
bool TriggerPulled(bool wasPulled, int16_t value) {
    return wasPulled ? value > kTriggerRelease : value > kTriggerPull;
}

void TakeAxis(Pad& pad, const SDL_ControllerAxisEvent& event) {
    if (event.axis >= SDL_CONTROLLER_AXIS_MAX) {
        return;
    }
    pad.axes[event.axis] = event.value;
    if (event.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        const bool pulled = TriggerPulled(pad.firePulled, event.value);
        state.pullSinceTake = state.pullSinceTake || (pulled && !pad.firePulled);
        pad.firePulled = pulled;
    } else if (event.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) {
        pad.runPulled = TriggerPulled(pad.runPulled, event.value);
    }
}

void TakeButton(Pad& pad, const SDL_ControllerButtonEvent& event) {
    if (event.button < SDL_CONTROLLER_BUTTON_MAX) {
        pad.buttons[event.button] = event.state == SDL_PRESSED;
    }
}

// An aiming stick's deflection past the dead zone, squared for fine control near the
// middle, with its sign: -1 .. 1.
double StickDeflection(int16_t value) {
    const double beyond = std::max(0.0, std::abs(static_cast<double>(value)) - kStickDeadZone);
    const double share = std::min(1.0, beyond / (kAxisMax - kStickDeadZone));
    return std::copysign(share * share, static_cast<double>(value));
}

void AddPad(const Pad& pad, PadReading& reading) {
    const int16_t walk = pad.axes[SDL_CONTROLLER_AXIS_LEFTX];
    reading.walkLeft |= pad.buttons[SDL_CONTROLLER_BUTTON_DPAD_LEFT] || walk < -kWalkThreshold;
    reading.walkRight |= pad.buttons[SDL_CONTROLLER_BUTTON_DPAD_RIGHT] || walk > kWalkThreshold;
    reading.jump |= pad.buttons[SDL_CONTROLLER_BUTTON_A];
    reading.skipSong |= pad.buttons[SDL_CONTROLLER_BUTTON_Y];
    reading.end |= pad.buttons[SDL_CONTROLLER_BUTTON_START];
    reading.fire |= pad.firePulled;
    reading.run |= pad.runPulled || pad.buttons[SDL_CONTROLLER_BUTTON_LEFTSHOULDER] ||
                   pad.buttons[SDL_CONTROLLER_BUTTON_RIGHTSHOULDER];
    reading.aimX += StickDeflection(pad.axes[SDL_CONTROLLER_AXIS_RIGHTX]);
    reading.aimY += StickDeflection(pad.axes[SDL_CONTROLLER_AXIS_RIGHTY]);
}

}  // namespace

void PreparePads() {
    if (state.ready) {
        return;
    }
    // Pads are read only while the window is the player's; that rule is ours (see
    // HandlePadEvent), so SDL is asked to deliver their events whatever the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    state.ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

bool HandlePadEvent(const SDL_Event& event, bool accept) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            OpenPad(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            ClosePad(event.cdevice.which);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (Pad* pad = FindPad(event.caxis.which); pad != nullptr && accept) {
                TakeAxis(*pad, event.caxis);
            }
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (Pad* pad = FindPad(event.cbutton.which); pad != nullptr && accept) {
                TakeButton(*pad, event.cbutton);
            }
            return true;
        default:
            return false;
    }
}

PadReading ReadPads() {
    PadReading reading;
    for (const Pad& pad : state.pads) {
        AddPad(pad, reading);
    }
    reading.aimX = std::clamp(reading.aimX, -1.0, 1.0);
    reading.aimY = std::clamp(reading.aimY, -1.0, 1.0);
    return reading;
}

bool TakeTriggerPull() {
    const bool pulled = state.pullSinceTake;
    state.pullSinceTake = false;
    return pulled;
}

void ReleasePads() {
    for (Pad& pad : state.pads) {
        pad.axes.fill(0);
        pad.buttons.fill(false);
        pad.firePulled = false;
        pad.runPulled = false;
    }
    state.pullSinceTake = false;
}

void ShutdownPads() {
    for (const Pad& pad : state.pads) {
        SDL_GameControllerClose(pad.controller);
    }
    if (state.ready) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    state = PadsState{};
}

}  // namespace runtime
