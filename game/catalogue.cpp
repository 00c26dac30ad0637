// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The asset catalogue: sprite and sound numbers mapped to the embedded files they are made of.
#include "game/catalogue.h"

#include <string>

#include "game/embedded_assets.h"
#include "game/state.h"
#include "runtime/config/config.h"
#include "runtime/files/prefs.h"
#include "runtime/process/process.h"
#include "runtime/sound/sound.h"
#include "runtime/sprites/sprites.h"
#include "runtime/text/text.h"

namespace game {
namespace {

struct NumberedFile {
    int32_t number;
    const char* file;
};

constexpr NumberedFile kSpriteFiles[] = {
    {kSpriteGunRight, "gun_right.bmp"},
    {kSpriteGunLeft, "gun_left.bmp"},
    {kSpriteRecoilRight, "gun_recoil_right.bmp"},
    {kSpriteRecoilLeft, "gun_recoil_left.bmp"},
    {kSpriteLegsRight, "legs_right_0.bmp"},
    {kSpriteLegsRight + 1, "legs_right_1.bmp"},
    {kSpriteLegsRight + 2, "legs_right_2.bmp"},
    {kSpriteLegsRight + 3, "legs_right_3.bmp"},
    {kSpriteLegsLeft, "legs_left_0.bmp"},
    {kSpriteLegsLeft + 1, "legs_left_1.bmp"},
    {kSpriteLegsLeft + 2, "legs_left_2.bmp"},
    {kSpriteLegsLeft + 3, "legs_left_3.bmp"},
    {kSpriteBackground, "background.bmp"},
    {kSpriteZombieTorso1Left, "zombie_torso_b_left.bmp"},
    {kSpriteZombieHead0Left, "zombie_head_a_left.bmp"},
    {kSpriteZombieTorso0Right, "zombie_torso_a_right.bmp"},
    {kSpriteZombieHead0Right, "zombie_head_a_right.bmp"},
    {kSpriteZombieArmsLeft, "zombie_arms_left.bmp"},
    {kSpriteZombieArmsRight, "zombie_arms_right.bmp"},
    {kSpriteZombieTorso0Left, "zombie_torso_a_left.bmp"},
    {kSpriteZombieTorso1Right, "zombie_torso_b_right.bmp"},
    {kSpriteZombieHead1Left, "zombie_head_b_left.bmp"},
    {kSpriteZombieHead1Right, "zombie_head_b_right.bmp"},
    {kSpritePellet, "pellet.bmp"},
    {kSpriteBloodFirst, "blood_0.bmp"},
    {kSpriteBloodFirst + 1, "blood_1.bmp"},
    {kSpriteBloodFirst + 2, "blood_2.bmp"},
    {kSpriteBloodFirst + 3, "blood_3.bmp"},
    {kSpriteBloodLast, "blood_4.bmp"},
    {kSpriteHud, "hud.bmp"},
    {kSpriteGameOver, "gameover.bmp"},
};

constexpr NumberedFile kSoundFiles[] = {
    {kSoundShot, "shot.wav"},
    {kSoundDeathFirst, "death_1.wav"},
    {kSoundDeathFirst + 1, "death_2.wav"},
    {kSoundDeathLast, "death_3.wav"},
    {kSoundBite, "bite.wav"},
};

constexpr int32_t kHeadVariants = 4;
constexpr int32_t kBodyVariants = 5;

template <size_t N>
const char* FileFor(const NumberedFile (&table)[N], int32_t number) {
    for (const NumberedFile& entry : table) {
        if (entry.number == number) {
            return entry.file;
        }
    }
    return nullptr;
}

// "head" + variant + "_left.bmp" and the like.
std::string VariantFile(const char* part, int32_t variant, const char* side) {
    return std::string(part) + std::to_string(variant) + "_" + side + ".bmp";
}

}  // namespace

const char* SpriteFileName(int32_t sprite) { return FileFor(kSpriteFiles, sprite); }

const char* SoundFileName(int32_t sound) { return FileFor(kSoundFiles, sound); }

int32_t MakeSpriteFromAsset(int32_t sprite, const char* file, int32_t mode) {
    const EmbeddedAsset asset = FindAsset(file);
    return runtime::SpriteFromBitmap(sprite, asset.data, asset.size, mode);
}

int32_t MakeCatalogueSprite(int32_t sprite, int32_t mode) {
    const char* file = SpriteFileName(sprite);
    return file != nullptr ? MakeSpriteFromAsset(sprite, file, mode) : 0;
}

void MakeCatalogueSpriteAhead(int32_t sprite) {
    const char* file = SpriteFileName(sprite);
    if (file != nullptr) {
        const EmbeddedAsset asset = FindAsset(file);
        runtime::SpriteFromBitmapAhead(asset.data, asset.size);
    }
}

int32_t MakeCatalogueSound(int32_t sound) {
    const char* file = SoundFileName(sound);
    if (file == nullptr) {
        return 0;
    }
    const EmbeddedAsset asset = FindAsset(file);
    return runtime::EffectFromWave(sound, asset.data, asset.size);
}

void ReleaseAssetMemory() {
    for (int32_t index = 0; index < EmbeddedAssetCount(); ++index) {
        const EmbeddedAsset asset = AssetAt(index);
        runtime::ReleaseProgramData(asset.data, asset.size);
    }
}

void LoadFigureImages(int32_t head, int32_t body) {
    if (head >= 1 && head <= kHeadVariants) {
        MakeSpriteFromAsset(kSpriteHeadLeft, VariantFile("head", head, "left").c_str(), 0);
        MakeSpriteFromAsset(kSpriteHeadRight, VariantFile("head", head, "right").c_str(), 0);
    }
    if (body >= 1 && body <= kBodyVariants) {
        MakeSpriteFromAsset(kSpriteBodyLeft, VariantFile("body", body, "left").c_str(), 0);
        MakeSpriteFromAsset(kSpriteBodyRight, VariantFile("body", body, "right").c_str(), 0);
    }
}

void ReadFigureChoice(const std::string& settingsFolder) {
    if (runtime::OpenPrefs("FIGURE.pref") == 0 && !settingsFolder.empty()) {
        runtime::OpenConfigPrefs(settingsFolder + "/FIGURE.pref");
    }
    SetFigureChoice(runtime::ReadPrefString("KOPF", "1"), runtime::ReadPrefString("BAUCH", "1"));
}

void SetFigureChoice(const std::string& head, const std::string& body) {
    State.HeadChoice = head;
    State.BodyChoice = body;
    LoadFigureImages(runtime::TextToNumber(State.HeadChoice.c_str()),
                     runtime::TextToNumber(State.BodyChoice.c_str()));
}

}  // namespace game
