// Alt+Enter switches the window between full screen and a window and leaves the game alone.
#include <SDL.h>

#include <cstring>
#include <type_traits>
#include <vector>

#include "game/loop.h"
#include "game/state.h"
#include "runtime/screen/backbuffer.h"
#include "tests/support/harness.h"

namespace {

using game::State;

static_assert(std::has_unique_object_representations_v<game::GameScalars>,
              "compared byte for byte: no padding");

// Everything the game keeps, and the picture it drew last.
struct Snapshot {
    game::GameScalars scalars;
    int32_t activeZombies;
    std::string head, body, song;
    game::ZombieTable zombies;
    game::ZombieColumn pelletGone;
    std::vector<std::string> pellets;
    std::vector<int32_t> picture;
};

Snapshot Take() {
    Snapshot s{static_cast<const game::GameScalars&>(State),
               game::ActiveZombiesNow(),
               State.HeadChoice,
               State.BodyChoice,
               State.SongFile,
               game::Zombies,
               game::PelletGone,
               {},
               {}};
    for (const auto* list :
         {&game::Pellets.PelletX, &game::Pellets.PelletY, &game::Pellets.PelletStepX,
          &game::Pellets.PelletStepY, &game::Pellets.PelletAimY}) {
        s.pellets.insert(s.pellets.end(), list->begin(), list->end());
        s.pellets.push_back("|");
    }
    for (int32_t y = 0; y < 600; y += 3) {
        for (int32_t x = 0; x < 800; x += 3) {
            s.picture.push_back(harness::PixelColour(x, y));
        }
    }
    return s;
}

bool Fullscreen() {
    return (SDL_GetWindowFlags(runtime::GameWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void PushKey(SDL_EventType type, SDL_Scancode scancode, Uint16 mod) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}

// Left Alt held, Enter pressed and released with it, Alt let go.
void PushAltEnter() {
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_LALT);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
    PushKey(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT);
    PushKey(SDL_KEYUP, SDL_SCANCODE_LALT, KMOD_NONE);
}

constexpr int32_t kFrames = 240;

bool TogglesAt(int32_t frame) { return frame == 20 || frame == 70 || frame == 150; }

// The same scripted play, with or without Alt+Enter at three frames; the window's mode is
// recorded after every frame.
Snapshot Play(bool altEnter, std::vector<bool>* modes) {
    harness::StartGame({.seed = 31});
    harness::SetActiveZombies(30);
    harness::MouseAt(400, 300);  // the cursor is kept from game to game
    for (int32_t frame = 0; frame < kFrames; ++frame) {
        if (frame == 5) harness::KeyDown(SDL_SCANCODE_D);
        if (frame == 60) harness::KeyUp(SDL_SCANCODE_D);
        if (frame == 65) harness::KeyDown(SDL_SCANCODE_W);
        if (frame == 68) harness::KeyUp(SDL_SCANCODE_W);
        if (frame % 40 == 10) harness::MouseMotion(25, -15);
        if (frame % 50 == 30) harness::ButtonDown(1);
        if (frame % 50 == 35) harness::ButtonUp(1);
        if (altEnter && TogglesAt(frame)) PushAltEnter();
        EXPECT_TRUE(harness::Frame());
        modes->push_back(Fullscreen());
    }
    return Take();
}

TEST(FullscreenToggle, AltEnterSwitchesTheWindowAndLeavesTheGameAsItIs) {
    std::vector<bool> plainModes;
    const Snapshot plain = Play(false, &plainModes);
    std::vector<bool> toggledModes;
    const Snapshot toggled = Play(true, &toggledModes);

    // The game opens full screen; each Alt+Enter flips the mode in the frame that reads it.
    bool expected = true;
    for (int32_t frame = 0; frame < kFrames; ++frame) {
        EXPECT_TRUE(plainModes[frame]) << "frame " << frame;
        expected = TogglesAt(frame) ? !expected : expected;
        EXPECT_EQ(toggledModes[frame], expected) << "frame " << frame;
    }
    // The program's own end, which stops the effects still playing before the process exits.
    game::ShutDown();
    EXPECT_GT(plain.scalars.PlayerX, 250);  // the script did play
    EXPECT_EQ(std::memcmp(&plain.scalars, &toggled.scalars, sizeof plain.scalars), 0);
    EXPECT_EQ(plain.activeZombies, toggled.activeZombies);
    EXPECT_EQ(plain.head, toggled.head);
    EXPECT_EQ(plain.body, toggled.body);
    EXPECT_EQ(plain.song, toggled.song);
    EXPECT_EQ(std::memcmp(&plain.zombies, &toggled.zombies, sizeof plain.zombies), 0);
    EXPECT_EQ(plain.pelletGone, toggled.pelletGone);
    EXPECT_EQ(plain.pellets, toggled.pellets);
    EXPECT_EQ(plain.picture, toggled.picture);
}

}  // namespace
