// TEMPORARY link placeholder until the sprites service lands; delete with the real code.
#include "runtime/sprites/quads.h"
#include "runtime/sprites/sprite_store.h"
#include "runtime/sprites/sprites.h"
namespace runtime {
int32_t SpriteFromBitmap(int32_t, const uint8_t*, size_t, int32_t) { return 0; }
void DrawSprite(int32_t, int32_t, int32_t) {}
void DrawSpriteKeyed(int32_t, int32_t, int32_t) {}
int32_t GrabScreenSprite(int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
int32_t SpritesTouch(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return 0; }
int32_t SpriteWidth(int32_t) { return 0; }
int32_t SpriteHeight(int32_t) { return 0; }
int32_t SpriteTableSize() { return 0; }
void PrepareSpriteTable() {}
void FreeAllSprites() {}
SDL_Surface* SpriteSurface(int32_t) { return nullptr; }
int32_t SpriteMode(int32_t) { return 0; }
int32_t PrepareQuads() { return 0; }
int32_t MakeQuad(int32_t, int32_t) { return 0; }
int32_t BeginQuads() { return 0; }
void RotateQuad(int32_t, int32_t, int32_t) {}
void DrawQuad(int32_t, int32_t, int32_t) {}
void EndQuads() {}
bool QuadCorners(int32_t, QuadCorner*) { return false; }
void ReleaseQuadDevice() {}
void FreeAllQuads() {}
}  // namespace runtime
