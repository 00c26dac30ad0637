// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Arbitrary bytes made into a sprite through the sprite service; whatever it makes is drawn
// at the screen's edges, turned as a quad and touched, under the sanitizers.
#include <cstddef>
#include <cstdint>

#include "runtime/runtime.h"
#include "runtime/screen/screen.h"
#include "runtime/sprites/quads.h"
#include "runtime/sprites/sprite_store.h"
#include "runtime/sprites/sprites.h"
#include "tests/fuzz/bmp_claims.h"

namespace {

bool OpenScreenOnce() {
    // As the game starts: SDL leaves SIGINT and SIGTERM to the fuzzer, which then stops
    // with its statistics.
    runtime::PrepareRuntime();
    runtime::PrepareSprites();
    runtime::PrepareQuads();
    runtime::OpenGameScreen(800, 600, 32, "fuzz");
    runtime::SetFramePacing(false);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = OpenScreenOnce();
    static_cast<void>(ready);
    // Every drawn pixel is traced; 32 x 32 pictures reach every path of the blits and quads.
    if (fuzz::LargeButAllowed(data, size, 32 * 32) ||
        runtime::SpriteFromBitmap(0, data, size, 4) == 0) {
        return 0;
    }
    const int32_t w = runtime::SpriteWidth(0);
    const int32_t h = runtime::SpriteHeight(0);
    runtime::DrawSprite(0, 10, 10);
    runtime::DrawSpriteKeyed(0, 795 - w / 2, -h / 2);
    runtime::SpritesTouch(0, 0, 0, 0, w / 3, h / 2);
    if (runtime::MakeQuad(0, 0) != 0 && runtime::BeginQuads() != 0) {
        runtime::RotateQuad(0, static_cast<int32_t>(size % 720) - 360, 0);
        runtime::DrawQuad(0, 400 - w / 2, 300 - h / 2);
        runtime::EndQuads();
    }
    // Nothing stays behind for the leak check at exit, which runs after the tables are gone.
    runtime::FreeAllQuads();
    runtime::FreeAllSprites();
    return 0;
}
