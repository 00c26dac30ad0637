// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Scripted games recorded into demo files, and those files played back, in one process.
#include "tests/support/demo_session.h"

#include <SDL.h>

#include "game/state.h"
#include "tests/support/harness.h"
#include "tests/support/scripted_spawner.h"

namespace harness {
namespace {

// The window lost and found again, as the window manager reports it.
void AwayInput(int64_t frame, const ScriptedGame& game) {
    if (game.awayTo <= game.awayFrom) {
        return;
    }
    if (frame == game.awayFrom) {
        WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    } else if (frame == game.awayTo) {
        WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    }
}

// Frames of play; stops early once the game has been over for game.afterGameOver frames.
int64_t PlayFrames(const ScriptedGame& game) {
    int64_t frame = 0;
    int64_t overFor = 0;
    while (frame < game.frames && overFor <= game.afterGameOver) {
        ++frame;
        ScriptedInput(frame, game.style);
        AwayInput(frame, game);
        if (game.spawner) {
            ScriptedSpawnerBeforeFrame();
        }
        Frame();
        overFor += game::State.GameOver != 0 ? 1 : 0;
    }
    return frame;
}

}  // namespace

int64_t RecordScriptedGame(const std::string& path, const ScriptedGame& game) {
    bool began = false;
    RunOptions options;
    options.seed = game.seed;
    options.prepare = [&](game::StartOptions& start) {
        start.songFolder = game.songFolder;
        std::string error;
        began = game::BeginDemoRecording(path, start, error);
    };
    StartGame(options);
    if (!began) {
        return -1;
    }
    if (game.spawner) {
        ResetScriptedSpawner();
    }
    int64_t frames = PlayFrames(game);
    ReleaseScriptedInput();
    KeyDown(SDL_SCANCODE_ESCAPE);
    while (Frame()) {
        ++frames;
    }
    ++frames;
    KeyUp(SDL_SCANCODE_ESCAPE);
    std::string error;
    game::EndDemoRecording(error);
    return frames;
}

game::DemoResult PlayDemoBack(const std::string& path, std::string& error,
                              const std::function<void()>& afterFrame) {
    bool began = false;
    RunOptions options;
    options.prepare = [&](game::StartOptions& start) {
        began = game::BeginDemoPlayback(path, game::DemoMode::kVerify, start, error);
    };
    StartGame(options);
    if (began) {
        bool more = true;
        while (more) {
            more = Frame() && game::DemoPlaybackGoesOn();
            if (afterFrame) {
                afterFrame();
            }
        }
    }
    return game::EndDemoPlayback();
}

}  // namespace harness
