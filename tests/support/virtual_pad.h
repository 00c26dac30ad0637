// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// A game controller made with SDL's virtual joystick, for driving the pads headless.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "runtime/input/input.h"

namespace harness {

constexpr int16_t kFull = 32767;
constexpr int16_t kTriggerRest = -32768;  // a virtual trigger's raw axis at rest reads 0

// One virtual game controller, attached for the life of the object.
class VirtualPad {
  public:
    VirtualPad() {
        const int index =
            SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                      SDL_CONTROLLER_BUTTON_MAX, 0);
        joystick_ = SDL_JoystickOpen(index);
        id_ = SDL_JoystickInstanceID(joystick_);
        // The pad is taken up by the next event pump, as a pad plugged in during play.
        runtime::PollKeyboard();
        Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, kTriggerRest);
        Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, kTriggerRest);
    }
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool Plugged() const { return joystick_ != nullptr; }
    void Axis(SDL_GameControllerAxis axis, int16_t value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, value);
        SDL_JoystickUpdate();
    }
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
        SDL_JoystickUpdate();
    }
    void Unplug() {
        if (joystick_ == nullptr) {
            return;
        }
        SDL_JoystickClose(joystick_);
        // Device numbers shift as pads come and go: find this one's by its instance.
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (SDL_JoystickGetDeviceInstanceID(index) == id_) {
                SDL_JoystickDetachVirtual(index);
            }
        }
        joystick_ = nullptr;
    }

  private:
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
};

}  // namespace harness
