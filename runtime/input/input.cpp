// Keyboard and mouse polling: the screen's event pump feeds the live state, the polls take
// the snapshots that the game's queries read for one frame.
#include "runtime/input/input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "runtime/input/input_events.h"
#include "runtime/screen/backbuffer.h"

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
    std::array<int32_t, kButtons> buttons{};  // as of the last poll
    double mouseSensitivity = 1.0;  // cursor pixels per device unit
    double padAimSpeed = 1.0;       // screen widths per second at full tilt
    double carryX = 0.0;            // the fraction of a pixel that scaled motion left over
    double carryY = 0.0;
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

// Moves the cursor by the summed motion and keeps it inside the open screen.
void ApplyMotion(int64_t dx, int64_t dy) {
    const SDL_Surface* const surface = BackBuffer();
    const int32_t width = surface != nullptr ? surface->w : kDefaultWidth;
    const int32_t height = surface != nullptr ? surface->h : kDefaultHeight;
    input.x = static_cast<int32_t>(Clamp(static_cast<int64_t>(input.x) + dx, width));
    input.y = static_cast<int32_t>(Clamp(static_cast<int64_t>(input.y) + dy, height));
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

}  // namespace

int32_t PrepareKeyboard() {
    if (input.keyboardState == kDeviceNone) {
        input.keyboardState = kDeviceReady;
    }
    return 1;
}

int32_t PollKeyboard() {
    PumpEvents();
    if (input.keyboardState == kDeviceNone) {
        return 0;
    }
    input.keyboardState = kDeviceAcquired;
    input.keys = input.liveKeys;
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
    if (input.mouseState == kDeviceNone) {
        input.mouseState = kDeviceReady;
    }
    return 1;
}

int32_t PollMouse() {
    PumpEvents();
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
    ApplyMotion(ScaledMotion(input.pendingDx, input.carryX),
                ScaledMotion(input.pendingDy, input.carryY));
    DiscardPendingMotion();
    input.buttons = input.liveButtons;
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
}

void ShutdownInput() { input = InputState{}; }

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
    input.liveButtons[static_cast<size_t>(button - 1)] = down ? 1 : 0;
}

void InputFocusLost() {
    input.liveKeys.fill(0);
    input.liveButtons.fill(0);
    input.buttons.fill(0);
    DiscardPendingMotion();
    if (input.mouseState == kDeviceAcquired) {
        input.mouseState = kDeviceReady;
    }
}

}  // namespace runtime
