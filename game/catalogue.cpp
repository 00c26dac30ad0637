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

namespace game {
namespace {

struct NumberedFile {
    int32_t number;
    const char* file;
};

constexpr NumberedFile kSpriteFiles[] = {
    {0, "gun_right.bmp"},
    {1, "gun_left.bmp"},
    {4, "gun_recoil_right.bmp"},
    {5, "gun_recoil_left.bmp"},
    {20, "legs_right_0.bmp"},
    {21, "legs_right_1.bmp"},
    {22, "legs_right_2.bmp"},
    {23, "legs_right_3.bmp"},
    {24, "legs_left_0.bmp"},
    {25, "legs_left_1.bmp"},
    {26, "legs_left_2.bmp"},
    {27, "legs_left_3.bmp"},
    {30, "background.bmp"},
    {31, "zombie_torso_b_left.bmp"},
    {32, "zombie_head_a_left.bmp"},
    {33, "zombie_torso_a_right.bmp"},
    {34, "zombie_head_a_right.bmp"},
    {35, "zombie_arms_left.bmp"},
    {36, "zombie_arms_right.bmp"},
    {37, "zombie_torso_a_left.bmp"},
    {38, "zombie_torso_b_right.bmp"},
    {39, "zombie_head_b_left.bmp"},
    {40, "zombie_head_b_right.bmp"},
    {50, "pellet.bmp"},
    {70, "blood_0.bmp"},
    {71, "blood_1.bmp"},
    {72, "blood_2.bmp"},
    {73, "blood_3.bmp"},
    {74, "blood_4.bmp"},
    {100, "hud.bmp"},
    {102, "gameover.bmp"},
};

constexpr NumberedFile kSoundFiles[] = {
    {0, "shot.wav"}, {10, "death_1.wav"}, {11, "death_2.wav"}, {12, "death_3.wav"}, {14, "bite.wav"},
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

int32_t MakeCatalogueSound(int32_t sound) {
    const char* file = SoundFileName(sound);
    if (file == nullptr) {
        return 0;
    }
    const EmbeddedAsset asset = FindAsset(file);
    return runtime::EffectFromWave(sound, asset.data, asset.size);
}

void LoadFigureImages(int32_t head, int32_t body) {
    if (head >= 1 && head <= kHeadVariants) {
        MakeSpriteFromAsset(10, VariantFile("head", head, "left").c_str(), 0);
        MakeSpriteFromAsset(11, VariantFile("head", head, "right").c_str(), 0);
    }
    if (body >= 1 && body <= kBodyVariants) {
        MakeSpriteFromAsset(14, VariantFile("body", body, "left").c_str(), 0);
        MakeSpriteFromAsset(15, VariantFile("body", body, "right").c_str(), 0);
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
