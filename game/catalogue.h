// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The asset catalogue: which embedded file each sprite and sound number is made from, and
// the figure's head and body chosen in FIGURE.pref.
#pragma once
#include <cstdint>
#include <string>

namespace game {

// The numbers under which the game registers its images and sounds with the runtime; other
// code draws and plays by these names. Sprites 0, 1, 4 and 5 are also rotated sprites.
constexpr int32_t kSpriteGunRight = 0;
constexpr int32_t kSpriteGunLeft = 1;
constexpr int32_t kSpriteRecoilRight = 4;  // the gun in the recoil pose
constexpr int32_t kSpriteRecoilLeft = 5;
// The figure's head and body of the variants chosen in FIGURE.pref.
constexpr int32_t kSpriteHeadLeft = 10;
constexpr int32_t kSpriteHeadRight = 11;
constexpr int32_t kSpriteBodyLeft = 14;
constexpr int32_t kSpriteBodyRight = 15;
// Legs, four walking frames a side: 20..23 facing right, 24..27 facing left.
constexpr int32_t kSpriteLegsRight = 20;
constexpr int32_t kSpriteLegsLeft = 24;
constexpr int32_t kLegFrames = 4;
constexpr int32_t kSpriteLegsLast = kSpriteLegsLeft + kLegFrames - 1;
constexpr int32_t kSpriteBackground = 30;
// The zombies' pieces, 31..40: heads and torsos of variants 0 and 1 facing either way.
constexpr int32_t kSpriteZombieTorso1Left = 31;
constexpr int32_t kSpriteZombieHead0Left = 32;
constexpr int32_t kSpriteZombieTorso0Right = 33;
constexpr int32_t kSpriteZombieHead0Right = 34;
constexpr int32_t kSpriteZombieArmsLeft = 35;
constexpr int32_t kSpriteZombieArmsRight = 36;
constexpr int32_t kSpriteZombieTorso0Left = 37;
constexpr int32_t kSpriteZombieTorso1Right = 38;
constexpr int32_t kSpriteZombieHead1Left = 39;
constexpr int32_t kSpriteZombieHead1Right = 40;
constexpr int32_t kSpriteZombieFirst = kSpriteZombieTorso1Left;
constexpr int32_t kSpriteZombieLast = kSpriteZombieHead1Right;
constexpr int32_t kSpritePellet = 50;
// Five blood splashes, 70..74.
constexpr int32_t kSpriteBloodFirst = 70;
constexpr int32_t kSpriteBloodLast = 74;
constexpr int32_t kSpriteHud = 100;
constexpr int32_t kSpriteGameOver = 102;     // the overlay over the frozen frame
constexpr int32_t kSpriteFrozenFrame = 103;  // no file: the screen taken when the game is lost

constexpr int32_t kSoundShot = 0;
// Three death cries, 10..12, one at random per death.
constexpr int32_t kSoundDeathFirst = 10;
constexpr int32_t kSoundDeathLast = 12;
constexpr int32_t kSoundBite = 14;

// The asset file of a fixed sprite number (0, 1, 4, 5, 20..27, 30..40, 50, 70..74, 100,
// 102), or nullptr for numbers without a fixed file (the figure's 10, 11, 14, 15; 103).
const char* SpriteFileName(int32_t sprite);

// The asset file of sound 0, 10, 11, 12 or 14, or nullptr.
const char* SoundFileName(int32_t sound);

// Makes sprite `sprite` from the embedded file `file` with mode flags; non-zero on success.
int32_t MakeSpriteFromAsset(int32_t sprite, const char* file, int32_t mode);

// Makes a catalogue sprite from its own file (SpriteFileName).
int32_t MakeCatalogueSprite(int32_t sprite, int32_t mode);

// Starts making a catalogue sprite on a thread of its own, for its MakeCatalogueSprite later.
void MakeCatalogueSpriteAhead(int32_t sprite);

// Gives back the memory the embedded files were read into once the sprites and sounds made
// of them hold their own copies; a file used again is read again.
void ReleaseAssetMemory();

// Makes a catalogue sound from its own file (SoundFileName).
int32_t MakeCatalogueSound(int32_t sound);

// Makes sprites 10/11 from head variant 1..4 and 14/15 from body variant 1..5; a value out
// of range makes neither sprite of that part, which then stays undrawn.
void LoadFigureImages(int32_t head, int32_t body);

// Reads KOPF and BAUCH from FIGURE.pref in the current directory (default "1" each) into
// HeadChoice and BodyChoice and loads that figure. Where the current directory has no
// FIGURE.pref to read, the one in `settingsFolder` is read instead (empty: none).
void ReadFigureChoice(const std::string& settingsFolder);

// The figure from a choice made elsewhere (a demo's): KOPF and BAUCH as texts.
void SetFigureChoice(const std::string& head, const std::string& body);

}  // namespace game
