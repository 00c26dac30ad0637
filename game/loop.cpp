// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Start-up, the frame loop and the end of the program, in their fixed orders: later steps
// draw over earlier ones and read what earlier steps of the same frame changed.
#include "game/loop.h"

#include "game/catalogue.h"
#include "game/embedded_assets.h"
#include "game/horde.h"
#include "game/hud.h"
#include "game/player.h"
#include "game/shots.h"
#include "game/state.h"
#include "music/rotation.h"
#include "runtime/drawing/drawing.h"
#include "runtime/input/input.h"
#include "runtime/input/keys.h"
#include "runtime/process/process.h"
#include "runtime/runtime.h"
#include "runtime/screen/screen.h"
#include "runtime/sound/media.h"
#include "runtime/sound/sound.h"
#include "runtime/sprites/quads.h"
#include "runtime/sprites/sprites.h"

namespace game {
namespace {

constexpr int32_t kRotationMode = 4;

struct LoopState {
    StartOptions options;
    bool spawnerStarted = false;
};

LoopState loop;

// A gun image made for turning, and its rotated sprite of the same number.
void MakeGun(int32_t number) {
    MakeCatalogueSprite(number, kRotationMode);
    runtime::MakeQuad(number, number);
}

void MakePlainSprites(int32_t first, int32_t last) {
    for (int32_t sprite = first; sprite <= last; ++sprite) {
        MakeCatalogueSprite(sprite, 0);
    }
}

void MakeSprites() {
    MakeGun(kSpriteGunRight);
    MakeGun(kSpriteGunLeft);
    State.ScreenWidth = 800;
    State.ScreenHeight = 600;
    MakeGun(kSpriteRecoilRight);
    MakeGun(kSpriteRecoilLeft);
    if (loop.options.figureGiven) {
        SetFigureChoice(loop.options.headChoice, loop.options.bodyChoice);
    } else {
        ReadFigureChoice(loop.options.settingsFolder);
    }
    MakePlainSprites(kSpriteLegsRight, kSpriteLegsLast);
    MakeCatalogueSprite(kSpriteBackground, 0);
    MakePlainSprites(kSpriteZombieFirst, kSpriteZombieLast);
    MakePlainSprites(kSpriteBloodFirst, kSpriteBloodLast);
    MakeCatalogueSprite(kSpritePellet, 0);
    MakeCatalogueSprite(kSpriteHud, 0);
}

// The work that runs on threads of its own beside the window's start: the sound effects'
// conversions, the background (it takes longest to make) and the spawner. The game-over
// overlay is made when the game is lost (GameOverStep). The effects are set up first, on this
// thread: SDL chooses its audio converters on first use, and with the background's thread
// already making its first surface beside it, that choice could come out empty (no
// conversion from the effect's format) and the effect stay silent.
void StartThreadedWork() {
    for (const int32_t sound :
         {kSoundShot, kSoundDeathFirst, kSoundDeathFirst + 1, kSoundDeathLast, kSoundBite}) {
        MakeCatalogueSound(sound);
    }
    MakeCatalogueSpriteAhead(kSpriteBackground);
    if (loop.options.startSpawner && !loop.spawnerStarted) {
        runtime::StartWorker(ZombieSpawner, 0);
        loop.spawnerStarted = true;
    }
}

// The music rotation's step (it also handles F); its fields mirrored into the GameState.
void BackgroundMusic() {
    music::BackgroundMusicStep();
    const music::RotationState& rotation = music::MusicRotationState();
    State.SongCounter = rotation.SongCounter;
    State.SongPick = rotation.SongPick;
    if (State.SongFile != rotation.SongFile) {
        State.SongFile = rotation.SongFile;
    }
}

// M tapped silences the music or brings it back; the songs go on turning either way.
void MuteKey() {
    if (runtime::KeyTapped(runtime::kKeyM)) {
        runtime::SetMusicMuted(!runtime::MusicMuted());
    }
}

// Background, aim, horde, figure, shot, pellets, HUD: the frame while playing.
void PlayingFrame() {
    runtime::DrawSprite(kSpriteBackground, 0, 0);
    AimStep();
    MouseLimits();
    WalkZombies();
    ZombieDeathsAndBites();
    DrawZombies();
    RefillIfAllDead();
    WalkingStep();
    JumpStep();
    DrawFigure();
    ShotStep();
    MovePellets();
    HudStep();
}

}  // namespace

void StartUp(const StartOptions& options) {
    loop.options = options;
    ZeroFillGameState();
    runtime::PrepareRuntime();
    if (options.fixedSeed) {
        runtime::SeedRandom(options.seed);
    }
    runtime::SetFramePacing(options.framePacing);
    SetPlayWaiting(false);
    State.PlayerX = 250;
    State.PlayerY = 450;
    CreateTables();
    State.Health = 2000;
    FillZombieTable();
    // SDL's video starts before the program's first thread: once a second thread exists, the
    // C library locks every character it reads, and the X input method reads its whole compose
    // table a character at a time.
    runtime::PrepareSprites();
    StartThreadedWork();
    runtime::PrepareMouse();
    runtime::PrepareQuads();
    runtime::PrepareKeyboard();
    ApplySettings(options.settings);
    music::SetSongFolder(options.songFolder);
    runtime::OpenGameScreen(800, 600, 32, "Vexmoor 2");  // the game goes on without a screen
    const EmbeddedAsset icon = FindAsset("head1_right.bmp");
    runtime::SetWindowIcon(icon.data, icon.size);
    MakeSprites();
    ReleaseAssetMemory();
    // Last: SDL_mixer's library loads and its device opens on a thread of their own while the
    // first frame is made; the song that frame starts is heard once the device is open. A
    // library loaded or a thread started on this thread would wait while one loads, so nothing
    // of start-up runs beside it.
    runtime::PrepareSoundAhead();
}

bool RunIteration() {
    runtime::PresentFrame();
    runtime::ClearFrame(0);
    runtime::PollKeyboard();
    runtime::PollMouse();
    bool away = runtime::ScreenAway() != 0;
    if (loop.options.hooks.afterPolls != nullptr) {
        away = loop.options.hooks.afterPolls(away);
    }
    SetPlayWaiting(away);
    BackgroundMusic();
    MuteKey();
    // While the player is away from the window, play waits where it stands; the music goes on.
    if (!away) {
        if (State.GameOver == 0) {
            PlayingFrame();
        }
        GameOverStep();
    }
    if (loop.options.hooks.frameEnd != nullptr) {
        loop.options.hooks.frameEnd();
    }
    return runtime::KeyHeld(runtime::kKeyEscape) == 0;
}

void ShutDown() {
    SetPlayWaiting(false);
    runtime::CloseGameScreen();
    if (loop.options.finalMessage) {
        if (loop.options.pauseBeforeMessage) {
            runtime::SleepFor(5000);
        }
        ShowFinalMessage();
    }
    runtime::ShutdownRuntime();
}

}  // namespace game
