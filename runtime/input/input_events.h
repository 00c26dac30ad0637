// Runtime-internal: how the screen's event pump hands keyboard and mouse events to the
// input service.
#pragma once
#include <cstdint>

namespace runtime {

// The PC set-1 scan code (1..255) for an SDL scancode; 0 for keys without one.
uint8_t ScanCodeFromSdl(int32_t sdlScancode);

// A key went down or up (SDL scancode).
void InputKeyEvent(int32_t sdlScancode, bool down);

// Relative mouse motion in device units.
void InputMouseMotion(int32_t dx, int32_t dy);

// Mouse button 1 (left), 2 (right) or 3 (middle) went down or up.
void InputMouseButton(int32_t button, bool down);

// The window lost the focus: keys and buttons are released, the mouse device is let go
// until the next active poll takes it again.
void InputFocusLost();

}  // namespace runtime
