// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Keyboard, mouse and pads: the event pump feeds the live state, the polls take the
// snapshots that the game's queries read for one frame.
#include "runtime/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "runtime/backbuffer/backbuffer.h"
#include "runtime/events/events.h"
#include "runtime/input/input_events.h"
#include "runtime/input/keys.h"
#include "runtime/input/pads.h"

namespace runtime {
namespace {

// Device states: not set up, set up but not acquired, acquired (snapshot valid).
constexpr int32_t kDeviceNone = 0;
constexpr int32_t kDeviceReady = 1;
constexpr int32_t kDeviceAcquired = 2;

constexpr uint8_t kKeyDown = 128;
constexpr int32_t kAnyKey = -1;
constexpr int32_t kLastAnyKey = 254;  // "any key" looks at codes 0..254
constexpr int32_t kButtons = 3;
constexpr int32_t kDefaultWidth = 800;
constexpr int32_t kDefaultHeight = 600;
// The game runs at most 60 frames per second: a pad stick's speed is given per second and
// moved in sixtieths, one per poll, so that it does not depend on how long a frame took.
constexpr double kPadPollsPerSecond = 60.0;

struct InputState {
    int32_t keyboardState = kDeviceNone;
    std::array<uint8_t, 256> liveKeys{};  // from the events, by set-1 code
    std::array<uint8_t, 256> keys{};      // the snapshot of the last poll
    std::array<uint8_t, 256> tapMemory{};

    int32_t mouseState = kDeviceNone;
    int32_t x = 0;
    int32_t y = 0;
    int64_t pendingDx = 0;  // motion received since the last poll
    int64_t pendingDy = 0;
    std::array<int32_t, kButtons> liveButtons{};
    std::array<int32_t, kButtons> pressedSincePoll{};  // a press the next poll must report
    std::array<int32_t, kButtons> buttons{};           // as of the last poll
    double mouseSensitivity = 1.0;                     // cursor pixels per device unit
    double padAimSpeed = 1.0;                          // screen widths per second at full tilt
    double carryX = 0.0;  // the fraction of a pixel that scaled motion left over
    double carryY = 0.0;
    double padCarryX = 0.0;  // the same for the pads' aiming stick
    double padCarryY = 0.0;
    bool closeRequested = false;  // the window manager asked us to close: Escape from now on
};

InputState input;

bool KeyboardReadable() { return input.keyboardState == kDeviceAcquired; }

bool ValidKey(int32_t code) { return code >= 0 && code <= 255; }

// One key's tap query: a held key arms the memory, the first query seeing it up reports it.
int32_t TapOne(int32_t code) {
    const size_t index = static_cast<size_t>(code);
    if ((input.keys[index] & kKeyDown) != 0) {
        input.tapMemory[index] = 1;
        return 0;
    }
    if (input.tapMemory[index] == 1) {
        input.tapMemory[index] = 0;
        return 1;
    }
    return 0;
}

int64_t Clamp(int64_t value, int32_t size) {
    return std::clamp<int64_t>(value, 0, static_cast<int64_t>(size) - 1);
}

// The size of the open screen, or the game's 800 x 600 before one is open.
SDL_Point ScreenSize() {
    const BufferSize size = BackBufferSize();
    return size.width > 0 ? SDL_Point{size.width, size.height}
                          : SDL_Point{kDefaultWidth, kDefaultHeight};
}

// Moves the cursor by the summed motion and keeps it inside the open screen.
void ApplyMotion(int64_t dx, int64_t dy) {
    const SDL_Point size = ScreenSize();
    input.x = static_cast<int32_t>(Clamp(static_cast<int64_t>(input.x) + dx, size.x));
    input.y = static_cast<int32_t>(Clamp(static_cast<int64_t>(input.y) + dy, size.y));
}

// Device units to cursor pixels; at sensitivity 1 exactly the units themselves.
int64_t ScaledMotion(int64_t units, double& carry) {
    if (input.mouseSensitivity == 1.0) {
        return units;
    }
    const double exact = static_cast<double>(units) * input.mouseSensitivity + carry;
    const double whole = std::trunc(exact);
    carry = exact - whole;
    return static_cast<int64_t>(whole);
}

void DiscardPendingMotion() {
    input.pendingDx = 0;
    input.pendingDy = 0;
}

// Keys as the keyboard, the pads and a close request hold them now.
std::array<uint8_t, 256> HeldKeys() {
    std::array<uint8_t, 256> keys = input.liveKeys;
    const PadReading pads = ReadPads();
    const std::pair<bool, uint8_t> padKeys[] = {
        {pads.walkLeft, kKeyA}, {pads.walkRight, kKeyD}, {pads.jump, kKeyW},
        {pads.skipSong, kKeyF}, {pads.end, kKeyEscape},  {input.closeRequested, kKeyEscape},
    };
    for (const auto& [held, code] : padKeys) {
        keys[code] |= held ? kKeyDown : 0;
    }
    return keys;
}

// The buttons for this poll: held now, or pressed since the last poll (a quick tap), by the
// mouse or a pad's trigger and shoulders.
std::array<int32_t, kButtons> TakeButtons() {
    std::array<int32_t, kButtons> buttons{};
    for (size_t b = 0; b < buttons.size(); ++b) {
        buttons[b] = input.liveButtons[b] | input.pressedSincePoll[b];
    }
    input.pressedSincePoll.fill(0);
    const PadReading pads = ReadPads();
    const bool pulled = TakeTriggerPull();  // taken every poll, also while the trigger is held
    buttons[0] |= (pads.fire || pulled) ? 1 : 0;
    buttons[1] |= pads.run ? 1 : 0;
    return buttons;
}

// A pad's stick moves the cursor `padAimSpeed` screen widths per second at full tilt.
int64_t PadMotion(double deflection, int32_t width, double& carry) {
    const double exact = deflection * input.padAimSpeed * width / kPadPollsPerSecond + carry;
    const double whole = std::trunc(exact);
    carry = exact - whole;
    return static_cast<int64_t>(whole);
}

// The mouse's motion since the last poll and the pads' aiming stick, added to the cursor.
void MoveCursor() {
    const int32_t width = ScreenSize().x;
    const PadReading pads = ReadPads();
    const int64_t dx =
        ScaledMotion(input.pendingDx, input.carryX) + PadMotion(pads.aimX, width, input.padCarryX);
    const int64_t dy =
        ScaledMotion(input.pendingDy, input.carryY) + PadMotion(pads.aimY, width, input.padCarryY);
    ApplyMotion(dx, dy);
    DiscardPendingMotion();
}

// The window lost the player: keys, buttons and pads are let go, the mouse device waits for
// the next active poll.
void ReleaseHeld() {
    input.liveKeys.fill(0);
    input.liveButtons.fill(0);
    input.pressedSincePoll.fill(0);
    input.buttons.fill(0);
    DiscardPendingMotion();
    ReleasePads();
    if (input.mouseState == kDeviceAcquired) {
        input.mouseState = kDeviceReady;
    }
}

int32_t MouseButtonNumber(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 1;
        case SDL_BUTTON_RIGHT:
            return 2;
        case SDL_BUTTON_MIDDLE:
            return 3;
        default:
            return 0;
    }
}

bool IsCloseRequest(const SDL_Event& event) {
    return event.type == SDL_QUIT ||
           (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE);
}

// Input's share of the events; the screen has already seen each window event.
bool InputListener(const SDL_Event& event) {
    if (IsCloseRequest(event)) {
        input.closeRequested = true;
        return true;
    }
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            InputKeyEvent(event.key.keysym.scancode, event.type == SDL_KEYDOWN);
            return true;
        case SDL_MOUSEMOTION:
            InputMouseMotion(event.motion.xrel, event.motion.yrel);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            InputMouseButton(MouseButtonNumber(event.button.button),
                             event.type == SDL_MOUSEBUTTONDOWN);
            return true;
        case SDL_WINDOWEVENT:
            if (!ScreenActive()) {
                ReleaseHeld();
            }
            return false;
        default:
            return HandlePadEvent(event, ScreenActive());
    }
}

void Listen() { ListenToEvents(EventStage::Input, InputListener); }

}  // namespace

int32_t PrepareKeyboard() {
    Listen();
    PreparePads();
    if (input.keyboardState == kDeviceNone) {
        input.keyboardState = kDeviceReady;
    }
    return 1;
}

int32_t PollKeyboard() {
    PumpEventsFor(EventReader::Keyboard);
    if (input.keyboardState == kDeviceNone) {
        return 0;
    }
    input.keyboardState = kDeviceAcquired;
    input.keys = HeldKeys();
    return 1;
}

int32_t KeyHeld(int32_t code) {
    if (!KeyboardReadable()) {
        return 0;
    }
    if (code == kAnyKey) {
        const auto end = input.keys.begin() + kLastAnyKey + 1;
        return std::any_of(input.keys.begin(), end, [](uint8_t k) { return (k & kKeyDown) != 0; })
                   ? 1
                   : 0;
    }
    return ValidKey(code) ? input.keys[static_cast<size_t>(code)] & kKeyDown : 0;
}

int32_t KeyTapped(int32_t code) {
    if (!KeyboardReadable()) {
        return 0;
    }
    if (code == kAnyKey) {
        int32_t any = 0;
        for (int32_t each = 0; each <= kLastAnyKey; ++each) {
            any |= TapOne(each);  // every key's memory is updated, not just up to the first hit
        }
        return any;
    }
    return ValidKey(code) ? TapOne(code) : 0;
}

int32_t PrepareMouse() {
    Listen();
    if (input.mouseState == kDeviceNone) {
        input.mouseState = kDeviceReady;
    }
    return 1;
}

int32_t PollMouse() {
    PumpEventsFor(EventReader::Mouse);
    if (input.mouseState == kDeviceNone) {
        return 0;
    }
    if (!ScreenActive()) {
        // Let the device go; position and buttons keep their values.
        input.mouseState = kDeviceReady;
        DiscardPendingMotion();
        return 0;
    }
    input.mouseState = kDeviceAcquired;
    MoveCursor();
    input.buttons = TakeButtons();
    return 1;
}

int32_t MouseXPos() { return input.x; }

int32_t MouseYPos() { return input.y; }

int32_t MouseButtonHeld(int32_t button) {
    if (button < 1 || button > kButtons) {
        return 0;
    }
    return input.buttons[static_cast<size_t>(button - 1)];
}

void PlaceMouse(int32_t x, int32_t y) {
    input.x = x;
    input.y = y;
}

void SetAimOptions(double mouseSensitivity, double padAimSpeed) {
    input.mouseSensitivity = std::clamp(mouseSensitivity, 0.05, 20.0);
    input.padAimSpeed = std::clamp(padAimSpeed, 0.05, 20.0);
    input.carryX = 0.0;
    input.carryY = 0.0;
    input.padCarryX = 0.0;
    input.padCarryY = 0.0;
}

PolledInput LastPolledInput() {
    return PolledInput{input.keys,
                       input.x,
                       input.y,
                       input.buttons,
                       KeyboardReadable(),
                       input.mouseState == kDeviceAcquired};
}

void ReplacePolledInput(const PolledInput& polled) {
    input.keys = polled.keys;
    input.x = polled.x;
    input.y = polled.y;
    input.buttons = polled.buttons;
    input.keyboardState = polled.keyboardRead ? kDeviceAcquired : kDeviceReady;
    input.mouseState = polled.mouseRead ? kDeviceAcquired : kDeviceReady;
}

void ShutdownInput() {
    ListenToEvents(EventStage::Input, nullptr);
    ShutdownPads();
    input = InputState{};
}

void InputKeyEvent(int32_t sdlScancode, bool down) {
    const uint8_t code = ScanCodeFromSdl(sdlScancode);
    if (code != 0) {
        input.liveKeys[code] = down ? kKeyDown : 0;
    }
}

void InputMouseMotion(int32_t dx, int32_t dy) {
    // The mouse is only read while the window has the focus: motion meanwhile is not ours.
    if (!ScreenActive()) {
        return;
    }
    input.pendingDx += dx;
    input.pendingDy += dy;
}

void InputMouseButton(int32_t button, bool down) {
    if (button < 1 || button > kButtons || !ScreenActive()) {
        return;
    }
    const size_t index = static_cast<size_t>(button - 1);
    input.liveButtons[index] = down ? 1 : 0;
    input.pressedSincePoll[index] |= down ? 1 : 0;
}

}  // namespace runtime
