// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Draws the figure in every head and body variant and the horde on the background through
// the runtime's own sprite, quad and text operations, and writes each scene as a PNG.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/catalogue.h"
#include "game/embedded_assets.h"
#include "runtime/backbuffer/backbuffer.h"
#include "runtime/drawing/drawing.h"
#include "runtime/screen/screen.h"
#include "runtime/sprites/quads.h"
#include "runtime/sprites/sprites.h"

namespace {

// A picture in memory, rows top to bottom, three bytes (R, G, B) per pixel.
struct Image {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bytes;
};

constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
constexpr int32_t kTexture = 4;  // SpriteFromBitmap mode for images MakeQuad turns
constexpr int32_t kHeadVariants = 4;
constexpr int32_t kBodyVariants = 5;

// The sprites every scene shares, under the game's own numbers and from the game's own
// catalogue; the guns become quads as the game makes them.
bool LoadSharedSprites() {
    bool ok = true;
    for (const int32_t gun : {0, 1, 4, 5}) {
        ok =
            game::MakeCatalogueSprite(gun, kTexture) != 0 && runtime::MakeQuad(gun, gun) != 0 && ok;
    }
    for (int32_t sprite = 20; sprite <= 100; ++sprite) {
        if (game::SpriteFileName(sprite) != nullptr) {
            ok = game::MakeCatalogueSprite(sprite, 0) != 0 && ok;
        }
    }
    if (!ok) {
        std::fprintf(stderr, "vexmoor_preview: cannot make the catalogue's sprites\n");
    }
    return ok;
}

// Head and body variants are 1-based, as the player chooses them; the game's own loader
// gives the chosen variant its sprite numbers (10/11 head, 14/15 body).
void LoadFigureVariant(int32_t head, int32_t body) { game::LoadFigureImages(head, body); }

// One frame of the figure as the game keeps it.
struct Figure {
    int32_t PlayerX;
    int32_t PlayerY;
    int32_t AimAngle;
    int32_t LegFrame;
    int32_t FiringPose;
};

int32_t FacingLeftFor(int32_t aimAngle) { return aimAngle > 100 && aimAngle < 250 ? 1 : 0; }

// Body, head, legs, then the turned gun, at the game's offsets.
void DrawFigure(const Figure& f) {
    const int32_t FacingLeft = FacingLeftFor(f.AimAngle);
    runtime::DrawSpriteKeyed(15 - FacingLeft, f.PlayerX + 20, f.PlayerY - 30);
    runtime::DrawSpriteKeyed(11 - FacingLeft, f.PlayerX + 20, f.PlayerY - 100);
    runtime::DrawSpriteKeyed(20 + 4 * FacingLeft + f.LegFrame, f.PlayerX + 25 - 5 * FacingLeft,
                             f.PlayerY + 60);
    runtime::BeginQuads();
    const int32_t angle = FacingLeft == 1 ? f.AimAngle - 200 : f.AimAngle;
    runtime::RotateQuad(FacingLeft, angle, 0);
    runtime::RotateQuad(FacingLeft + 4, angle, 0);
    runtime::DrawQuad(FacingLeft + 4 * f.FiringPose, f.PlayerX - 20 * FacingLeft, f.PlayerY);
    runtime::EndQuads();
}

// One zombie in play, walking left or right.
struct Zombie {
    int32_t ZombieX;
    bool walksLeft;
    int32_t headVariant;
    int32_t torsoVariant;
    int32_t ZombieStepFrame;
};

// Head, torso, arms, legs, with the sprite numbers and offsets the walk step sets.
void DrawZombie(const Zombie& z) {
    const int32_t head =
        z.walksLeft ? (z.headVariant != 0 ? 39 : 32) : (z.headVariant != 0 ? 40 : 34);
    const int32_t torso =
        z.walksLeft ? (z.torsoVariant == 1 ? 31 : 37) : (z.torsoVariant == 1 ? 38 : 33);
    const int32_t ZombieTorsoOffset = z.walksLeft ? 20 : -20;
    const int32_t ZombieArmOffset = z.walksLeft ? 45 : -5;
    const int32_t legs = (z.walksLeft ? 24 : 21) + z.ZombieStepFrame;
    runtime::DrawSpriteKeyed(head, z.ZombieX, 350);
    runtime::DrawSpriteKeyed(torso, z.ZombieX + ZombieTorsoOffset, 420);
    runtime::DrawSpriteKeyed(z.walksLeft ? 35 : 36, z.ZombieX - ZombieArmOffset, 420);
    runtime::DrawSpriteKeyed(legs, z.ZombieX, 500);
}

// The HUD panel with the health figure and kill counter as the HUD step draws them.
void DrawHud(const char* health, int32_t healthColour, const char* kills) {
    runtime::DrawSpriteKeyed(100, 0, 0);
    runtime::BeginDrawing(runtime::ScreenTarget());
    runtime::SetDrawingMode(runtime::kDrawTransparentText);
    runtime::DrawLabel(150, 15, kills, runtime::MakeColour(0, 255, 0));
    runtime::DrawLabel(15, 15, health, healthColour);
    runtime::EndDrawing();
}

// A rectangle of the back buffer as RGB.
Image GrabScreen(int32_t x0, int32_t y0, int32_t width, int32_t height) {
    const SDL_Surface* s = runtime::BackBuffer();
    Image image{width, height, {}};
    image.bytes.reserve(static_cast<size_t>(width) * height * 3);
    for (int32_t y = y0; y < y0 + height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                            static_cast<size_t>(y) * s->pitch);
        for (int32_t x = x0; x < x0 + width; ++x) {
            image.bytes.insert(image.bytes.end(),
                               {static_cast<uint8_t>(row[x] >> 16),
                                static_cast<uint8_t>(row[x] >> 8), static_cast<uint8_t>(row[x])});
        }
    }
    return image;
}

void AppendBelow(Image& sheet, const Image& frame) {
    sheet.width = frame.width;
    sheet.height += frame.height;
    sheet.bytes.insert(sheet.bytes.end(), frame.bytes.begin(), frame.bytes.end());
}

// Poses across a row: both facings, recoil, aiming level, up and down, every leg frame.
constexpr Figure kGroundRow[kBodyVariants] = {
    {25, 450, 0, 0, 0},    {180, 450, 180, 1, 1}, {335, 450, 330, 2, 1},
    {490, 450, 150, 3, 0}, {645, 450, 30, 1, 0},
};
constexpr Figure kAirRow[kBodyVariants] = {
    {25, 250, 215, 0, 0}, {180, 250, 300, 0, 1}, {335, 250, 180, 0, 0},
    {490, 250, 15, 0, 0}, {645, 250, 240, 0, 1},
};

// Two heads per frame, all five bodies each: one head on the floor, the next mid-jump.
Image FiguresScene() {
    Image sheet;
    for (int32_t head = 1; head <= kHeadVariants; head += 2) {
        runtime::DrawSprite(30, 0, 0);
        for (int32_t body = 1; body <= kBodyVariants; ++body) {
            LoadFigureVariant(head, body);
            DrawFigure(kGroundRow[body - 1]);
            LoadFigureVariant(head + 1, body);
            DrawFigure(kAirRow[body - 1]);
        }
        AppendBelow(sheet, GrabScreen(0, 0, kScreenWidth, kScreenHeight));
    }
    return sheet;
}

// Deterministic scatter for the pellets, so the picture is the same on every run.
int32_t NextScatter(uint32_t& seed, int32_t range) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int32_t>((seed >> 16) % static_cast<uint32_t>(range));
}

// A shot fired to the right a few frames ago: 31 pellets spreading from the muzzle.
void DrawPellets(int32_t muzzleX, int32_t muzzleY) {
    uint32_t seed = 7;
    for (int32_t i = 0; i < 31; ++i) {
        const int32_t x = muzzleX + 40 + NextScatter(seed, 50);
        const int32_t y = muzzleY - 30 + NextScatter(seed, 45);
        runtime::DrawSpriteKeyed(50, x, y);
    }
}

// Zombies closing in from both sides on the firing figure, hits splashing, the HUD on top.
Image HordeScene() {
    static const Zombie kHorde[] = {
        {-40, false, 0, 0, 0}, {80, false, 1, 1, 1}, {200, false, 0, 1, 2},
        {710, true, 1, 0, 2},  {590, true, 0, 1, 1}, {470, true, 1, 1, 0},
    };
    runtime::DrawSprite(30, 0, 0);
    for (const Zombie& z : kHorde) {
        DrawZombie(z);
    }
    LoadFigureVariant(3, 2);
    DrawFigure({330, 450, 350, 2, 1});
    DrawPellets(330 + 60, 450);
    runtime::DrawSpriteKeyed(72, 590, 350);       // a head hit on the middle zombie on the right
    runtime::DrawSpriteKeyed(70, 470 + 20, 420);  // a torso hit on the nearest one
    DrawHud("153", runtime::MakeColour(0, 255, 0), "00317");
    return GrabScreen(0, 0, kScreenWidth, kScreenHeight);
}

// A dotted line of 2 x 2 boxes from (x, y) along `degrees` (0 right, 90 down).
void DrawAimLine(double x, double y, int32_t degrees, int32_t length) {
    const double t = degrees * 3.14159265358979323846 / 180;
    for (int32_t step = 0; step <= length; step += 4) {
        runtime::DrawBox(static_cast<int32_t>(x + step * std::cos(t)) - 1,
                         static_cast<int32_t>(y + step * std::sin(t)) - 1, 2, 2,
                         runtime::MakeColour(255, 230, 40));
    }
}

// Pastes `tile` into `sheet` (both RGB) with its top-left corner at (x, y).
void Paste(Image& sheet, const Image& tile, int32_t x, int32_t y) {
    for (int32_t row = 0; row < tile.height; ++row) {
        std::copy_n(tile.bytes.begin() + static_cast<ptrdiff_t>(row) * tile.width * 3,
                    tile.width * 3,
                    sheet.bytes.begin() + (static_cast<ptrdiff_t>(y + row) * sheet.width + x) * 3);
    }
}

constexpr int32_t kAimsPerSide = 12;
constexpr int32_t kAimTileWidth = 200;
constexpr int32_t kAimTileHeight = 250;
constexpr int32_t kAimColumns = 6;

// The aims of one side, evenly from one end of its range to the other: facing right from
// straight up through level to straight down, facing left from down-left to up-left.
int32_t AimOf(int32_t side, int32_t k) {
    if (side == 0) {
        return (270 + k * 180 / (kAimsPerSide - 1)) % 360;
    }
    return 105 + k * 140 / (kAimsPerSide - 1);
}

// One figure with the aim line from the gun's turning point, cut out round the figure.
Image AimTile(int32_t aim, int32_t firing) {
    constexpr int32_t kX = 300, kY = 450;
    const int32_t left = FacingLeftFor(aim);
    runtime::DrawSprite(30, 0, 0);
    DrawFigure({kX, kY, aim, 1, firing});
    runtime::BeginDrawing(runtime::ScreenTarget());
    DrawAimLine(kX - 20 * left + 72 + 0.5, kY + 46 + 0.5, aim, 110);
    const int32_t axis = kX + 67 - 5 * left;
    const std::string label = std::to_string(aim) + (firing != 0 ? " fire" : "");
    runtime::SetDrawingMode(runtime::kDrawTransparentText);
    runtime::DrawLabel(axis - 96, kY - 112, label.c_str(), runtime::MakeColour(255, 255, 255));
    runtime::EndDrawing();
    return GrabScreen(axis - kAimTileWidth / 2, kY - 115, kAimTileWidth, kAimTileHeight);
}

// Twelve aims facing right, then twelve facing left, every third one firing.
Image AimsScene() {
    const int32_t rows = 2 * kAimsPerSide / kAimColumns;
    Image sheet{kAimColumns * kAimTileWidth, rows * kAimTileHeight,
                std::vector<uint8_t>(static_cast<size_t>(kAimColumns) * kAimTileWidth * rows *
                                     kAimTileHeight * 3)};
    LoadFigureVariant(2, 2);
    for (int32_t side = 0; side < 2; ++side) {
        for (int32_t k = 0; k < kAimsPerSide; ++k) {
            const int32_t at = side * kAimsPerSide + k;
            Paste(sheet, AimTile(AimOf(side, k), k % 3 == 2 ? 1 : 0),
                  (at % kAimColumns) * kAimTileWidth, (at / kAimColumns) * kAimTileHeight);
        }
    }
    return sheet;
}

bool Write(const std::string& path, const Image& image) {
    SDL_Surface* const surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image.bytes.data()), image.width, image.height, 24, image.width * 3,
        SDL_PIXELFORMAT_RGB24);
    const bool written = surface != nullptr && IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!written) {
        std::fprintf(stderr, "vexmoor_preview: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("wrote %s (%d x %d)\n", path.c_str(), image.width, image.height);
    return true;
}

bool OpenScreen() {
    return runtime::PrepareSprites() != 0 && runtime::PrepareQuads() == 1 &&
           runtime::OpenGameScreen(kScreenWidth, kScreenHeight, 32, "Vexmoor 2 preview") == 1 &&
           runtime::BackBuffer() != nullptr;
}

}  // namespace

// Usage: vexmoor_preview   writes preview_figures.png, preview_horde.png and preview_aims.png
//                          here
int main(int argc, char**) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: vexmoor_preview\n");
        return 2;
    }
    if (!OpenScreen() || !LoadSharedSprites()) {
        std::fprintf(stderr, "vexmoor_preview: no screen or sprites (try SDL_VIDEODRIVER=dummy)\n");
        return 1;
    }
    const bool ok = Write("preview_figures.png", FiguresScene()) &&
                    Write("preview_horde.png", HordeScene()) &&
                    Write("preview_aims.png", AimsScene());
    runtime::CloseGameScreen();
    runtime::ShutdownScreen();
    return ok ? 0 : 1;
}
