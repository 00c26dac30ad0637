// TEMPORARY link placeholder until the input service lands; delete with the real code.
#include "runtime/input/input.h"
#include "runtime/input/input_events.h"
namespace runtime {
int32_t PrepareKeyboard() { return 0; }
int32_t PollKeyboard() { return 0; }
int32_t KeyHeld(int32_t) { return 0; }
int32_t KeyTapped(int32_t) { return 0; }
int32_t PrepareMouse() { return 0; }
int32_t PollMouse() { return 0; }
int32_t MouseXPos() { return 0; }
int32_t MouseYPos() { return 0; }
int32_t MouseButtonHeld(int32_t) { return 0; }
void PlaceMouse(int32_t, int32_t) {}
void ShutdownInput() {}
uint8_t ScanCodeFromSdl(int32_t) { return 0; }
void InputKeyEvent(int32_t, bool) {}
void InputMouseMotion(int32_t, int32_t) {}
void InputMouseButton(int32_t, bool) {}
void InputFocusLost() {}
}  // namespace runtime
