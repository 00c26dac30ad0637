// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Test harness: the game's own start-up and frame loop driven one iteration at a time.
#include "tests/support/harness.h"

#include <SDL.h>

#include <set>

#include "game/loop.h"
#include "music/rotation.h"
#include "music/rotation_testing.h"
#include "runtime/backbuffer/backbuffer.h"
#include "runtime/input/input.h"
#include "runtime/process/process.h"
#include "runtime/process/process_testing.h"
#include "runtime/screen/screen.h"
#include "runtime/sprites/sprites.h"
#include "tests/support/bmp_builder.h"

namespace harness {
namespace {

struct HarnessState {
    std::string title;
    std::string text;
    int32_t messages = 0;
    std::set<int32_t> keysDown;  // what this harness pressed, released again by StartGame
    std::set<int32_t> buttonsDown;
};

HarnessState harness;

void RecordMessage(const char* title, const char* text) {
    harness.title = title != nullptr ? title : "";
    harness.text = text != nullptr ? text : "";
    ++harness.messages;
}

void PushKey(int32_t sdlScancode, bool down) {
    if (down) {
        harness.keysDown.insert(sdlScancode);
    } else {
        harness.keysDown.erase(sdlScancode);
    }
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(sdlScancode);
    SDL_PushEvent(&event);
}

void PushButton(int32_t button, bool down) {
    if (down) {
        harness.buttonsDown.insert(button);
    } else {
        harness.buttonsDown.erase(button);
    }
    static constexpr Uint8 kSdlButtons[] = {0, SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT,
                                            SDL_BUTTON_MIDDLE};
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.button = kSdlButtons[button >= 1 && button <= 3 ? button : 0];
    SDL_PushEvent(&event);
}

// Input left held by an earlier game in this process is let go, and a tap it left behind
// is taken, so that every game starts with nothing held.
void ReleaseEverything() {
    const std::set<int32_t> keys = harness.keysDown;
    const std::set<int32_t> buttons = harness.buttonsDown;
    for (const int32_t key : keys) {
        PushKey(key, false);
    }
    for (const int32_t button : buttons) {
        PushButton(button, false);
    }
    runtime::PollKeyboard();
    runtime::PollMouse();
    runtime::KeyTapped(-1);
}

}  // namespace

void StartGame(const RunOptions& options) {
    runtime::SetMessageHook(RecordMessage);
    harness.title.clear();
    harness.text.clear();
    harness.messages = 0;
    game::StartOptions start;
    start.fixedSeed = true;
    start.seed = options.seed;
    start.framePacing = false;
    start.startSpawner = options.spawner;
    start.pauseBeforeMessage = false;
    start.settingsFolder = options.settingsFolder;
    if (options.prepare) {
        options.prepare(start);
    }
    music::ResetMusicRotation();
    game::StartUp(start);
    ReleaseEverything();
}

bool Frame() { return game::RunIteration(); }

bool Frames(int32_t n) {
    for (int32_t k = 0; k < n; ++k) {
        if (!Frame()) {
            return false;
        }
    }
    return true;
}

void KeyDown(int32_t sdlScancode) { PushKey(sdlScancode, true); }
void KeyUp(int32_t sdlScancode) { PushKey(sdlScancode, false); }

void MouseMotion(int32_t dx, int32_t dy) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    SDL_PushEvent(&event);
}

void ButtonDown(int32_t button) { PushButton(button, true); }
void ButtonUp(int32_t button) { PushButton(button, false); }

void WindowEvent(int32_t kind) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(kind);
    event.window.windowID = SDL_GetWindowID(runtime::GameWindow());
    SDL_PushEvent(&event);
}

void QuitRequest() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

void MouseAt(int32_t x, int32_t y) { runtime::PlaceMouse(x, y); }

int32_t PixelColour(int32_t x, int32_t y) {
    SDL_Surface* surface = runtime::BackBufferUntold();  // read only: no row counts as drawn
    if (surface == nullptr || x < 0 || y < 0 || x >= surface->w || y >= surface->h) {
        return -1;
    }
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
    const uint32_t r = (pixel >> 16) & 0xFF;
    const uint32_t g = (pixel >> 8) & 0xFF;
    const uint32_t b = pixel & 0xFF;
    return static_cast<int32_t>(r | (g << 8) | (b << 16));
}

int32_t CountColour(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour) {
    int32_t count = 0;
    for (int32_t row = y; row < y + height; ++row) {
        for (int32_t column = x; column < x + width; ++column) {
            count += PixelColour(column, row) == colour ? 1 : 0;
        }
    }
    return count;
}

std::vector<uint8_t> SolidBitmap(int32_t width, int32_t height, int32_t colour) {
    // The bitmap stores the colour as the screen does: blue lowest.
    return testbmp::Solid24(width, height, runtime::ColourToPixel(colour, 7, 32));
}

void SolidSprite(int32_t number, int32_t width, int32_t height, int32_t colour, int32_t mode) {
    const std::vector<uint8_t> bytes = SolidBitmap(width, height, colour);
    runtime::SpriteFromBitmap(number, bytes.data(), bytes.size(), mode);
}

void ClearHorde() {
    SetActiveZombies(-6);
    for (int32_t i = 0; i < game::kTableSize; ++i) {
        PlaceZombie(i, -3000, 1000);
    }
}

void PlaceZombie(int32_t i, int32_t x, int32_t hp) {
    game::Zombies.ZombieX[i] = x;
    game::Zombies.ZombieHP[i] = hp;
    game::Zombies.ZombieCounted[i] = 0;
}

void SetActiveZombies(int32_t value) {
    game::State.ActiveZombies.store(value, std::memory_order_relaxed);
}

const std::string& LastMessageTitle() { return harness.title; }
const std::string& LastMessageText() { return harness.text; }
int32_t MessageCount() { return harness.messages; }

}  // namespace harness
