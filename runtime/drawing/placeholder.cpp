// TEMPORARY link placeholder until the drawing service lands; delete with the real code.
#include "runtime/drawing/drawing.h"
namespace runtime {
int32_t MakeColour(int32_t r, int32_t g, int32_t b) { return r + g * 256 + b * 65536; }
int32_t ScreenTarget() { return 0; }
int32_t BeginDrawing(int32_t) { return 0; }
void SetDrawingMode(int32_t) {}
int32_t DrawLabel(int32_t, int32_t, const char*, int32_t) { return 0; }
void DrawBox(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void EndDrawing() {}
}  // namespace runtime
