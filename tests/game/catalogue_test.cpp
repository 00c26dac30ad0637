// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The catalogue's files and the figure chosen in FIGURE.pref.
#include "game/catalogue.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "game/embedded_assets.h"
#include "game/state.h"
#include "runtime/sprites/sprite_store.h"
#include "runtime/sprites/sprites.h"
#include "tests/support/harness.h"
#include "tests/support/music_fixture.h"

namespace {

namespace fs = std::filesystem;

TEST(Catalogue, EveryFixedNumberHasAnEmbeddedFile) {
    if (game::EmbeddedAssetCount() == 0) {
        GTEST_SKIP() << "no assets embedded in this build";
    }
    using namespace game;
    std::vector<int32_t> sprites = {kSpriteGunRight,   kSpriteGunLeft,   kSpriteRecoilRight,
                                    kSpriteRecoilLeft, kSpritePellet,    kSpriteHud,
                                    kSpriteGameOver,   kSpriteBackground};
    for (int32_t n = kSpriteLegsRight; n <= kSpriteLegsLast; ++n) sprites.push_back(n);
    for (int32_t n = kSpriteZombieFirst; n <= kSpriteZombieLast; ++n) sprites.push_back(n);
    for (int32_t n = kSpriteBloodFirst; n <= kSpriteBloodLast; ++n) sprites.push_back(n);
    for (const int32_t n : sprites) {
        ASSERT_NE(game::SpriteFileName(n), nullptr) << n;
        EXPECT_NE(game::FindAsset(game::SpriteFileName(n)).data, nullptr) << n;
    }
    for (const int32_t n :
         {kSoundShot, kSoundDeathFirst, kSoundDeathFirst + 1, kSoundDeathLast, kSoundBite}) {
        ASSERT_NE(game::SoundFileName(n), nullptr) << n;
        EXPECT_NE(game::FindAsset(game::SoundFileName(n)).data, nullptr) << n;
    }
    for (const int32_t n : {2, kSpriteHeadLeft, kSpriteHeadRight, kSpriteBodyLeft, kSpriteBodyRight,
                            kSpriteFrozenFrame}) {
        EXPECT_EQ(game::SpriteFileName(n), nullptr) << n;
    }
}

// Sprite `number` holds exactly the pixels of the embedded file.
bool SpriteShows(int32_t number, const char* file) {
    constexpr int32_t kProbe = 250;
    game::MakeSpriteFromAsset(kProbe, file, 0);
    SDL_Surface* made = runtime::SpriteSurface(number);
    SDL_Surface* probe = runtime::SpriteSurface(kProbe);
    if (made == nullptr || probe == nullptr || made->w != probe->w || made->h != probe->h) {
        return false;
    }
    for (int32_t y = 0; y < made->h; ++y) {
        const auto* a = static_cast<const uint8_t*>(made->pixels) + y * made->pitch;
        const auto* b = static_cast<const uint8_t*>(probe->pixels) + y * probe->pitch;
        if (std::memcmp(a, b, static_cast<size_t>(made->w) * 4) != 0) {
            return false;
        }
    }
    return true;
}

struct FigureCase {
    const char* name;
    const char* prefText;  // nullptr: no FIGURE.pref at all
    const char* head;      // expected files of the left-facing head and body, or nullptr
    const char* body;
    const char* settingsText = nullptr;  // FIGURE.pref in the settings folder, or nullptr
};

void PrintTo(const FigureCase& c, std::ostream* os) { *os << c.name; }

class FigureChoiceTest : public ::testing::TestWithParam<FigureCase> {
  protected:
    void SetUp() override {
        if (game::FindAsset("head1_left.bmp").data == nullptr) {
            GTEST_SKIP() << "figure art not embedded in this build";
        }
        // A folder of its own as the current directory, where FIGURE.pref is looked for.
        folder_ = std::make_unique<music_test::ScratchFolder>();
        if (GetParam().prefText != nullptr) {
            std::ofstream(folder_->path() / "FIGURE.pref") << GetParam().prefText;
        }
        if (GetParam().settingsText != nullptr) {
            settingsFolder_ = (folder_->path() / "settings").string();
            fs::create_directory(settingsFolder_);
            std::ofstream(settingsFolder_ + "/FIGURE.pref") << GetParam().settingsText;
        }
    }

    void TearDown() override { folder_.reset(); }

    std::unique_ptr<music_test::ScratchFolder> folder_;
    std::string settingsFolder_;
};

TEST_P(FigureChoiceTest, StartUpMakesTheChosenPartsOnly) {
    const FigureCase& c = GetParam();
    harness::RunOptions options;
    options.settingsFolder = settingsFolder_;
    harness::StartGame(options);
    if (c.head != nullptr) {
        EXPECT_TRUE(SpriteShows(game::kSpriteHeadLeft, c.head));
        const std::string right = std::string(c.head).replace(6, 4, "right");
        EXPECT_TRUE(SpriteShows(game::kSpriteHeadRight, right.c_str()));
    } else {
        EXPECT_EQ(runtime::SpriteWidth(game::kSpriteHeadLeft), 0);
        EXPECT_EQ(runtime::SpriteWidth(game::kSpriteHeadRight), 0);
    }
    if (c.body != nullptr) {
        EXPECT_TRUE(SpriteShows(game::kSpriteBodyLeft, c.body));
        const std::string right = std::string(c.body).replace(6, 4, "right");
        EXPECT_TRUE(SpriteShows(game::kSpriteBodyRight, right.c_str()));
    } else {
        EXPECT_EQ(runtime::SpriteWidth(game::kSpriteBodyLeft), 0);
        EXPECT_EQ(runtime::SpriteWidth(game::kSpriteBodyRight), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, FigureChoiceTest,
    ::testing::Values(
        FigureCase{"NoFile", nullptr, "head1_left.bmp", "body1_left.bmp"},
        FigureCase{"LastVariants", "KOPF = 4\nBAUCH = 5\n", "head4_left.bmp", "body5_left.bmp"},
        FigureCase{"HeadFiveUndrawn", "; Kopf\nKOPF=5\nBAUCH=2\n", nullptr, "body2_left.bmp"},
        FigureCase{"BodyZeroUndrawn", "kopf = 3\r\nbauch = 0\r\n", "head3_left.bmp", nullptr},
        FigureCase{"NotANumber", "KOPF = zwei\nBAUCH = 4\n", nullptr, "body4_left.bmp"},
        FigureCase{"KeyMissing", "BAUCH = 3\n", "head1_left.bmp", "body3_left.bmp"},
        // The settings folder's FIGURE.pref counts only where the working folder has none.
        FigureCase{"SettingsFolderStandsIn", nullptr, "head4_left.bmp", "body3_left.bmp",
                   "KOPF = 4\nBAUCH = 3\n"},
        FigureCase{"WorkingFolderWins", "KOPF = 2\n", "head2_left.bmp", "body1_left.bmp",
                   "KOPF = 4\nBAUCH = 3\n"},
        FigureCase{"SettingsFolderUndrawnHead", nullptr, nullptr, "body5_left.bmp",
                   "KOPF = 9\nBAUCH = 5\n"}),
    [](const ::testing::TestParamInfo<FigureCase>& info) { return std::string(info.param.name); });

TEST(FigureChoice, KeepsTheTextsAsRead) {
    harness::StartGame();
    {
        const music_test::ScratchFolder folder;
        std::ofstream(folder.path() / "FIGURE.pref") << "KOPF = 4\nBAUCH = 5 \n";
        game::ReadFigureChoice("");
    }
    EXPECT_EQ(game::State.HeadChoice, "4");
    EXPECT_EQ(game::State.BodyChoice, "5");
}

// Play does not hold the full-screen overlay: it is made from its file when the game is lost.
TEST(Catalogue, TheGameOverOverlayIsMadeWhenTheGameIsLost) {
    if (game::EmbeddedAssetCount() == 0) {
        GTEST_SKIP() << "no assets embedded in this build";
    }
    harness::StartGame();
    harness::Frame();
    EXPECT_EQ(runtime::SpriteWidth(game::kSpriteGameOver), 0);
    game::State.Health = 5;
    harness::Frame();
    ASSERT_EQ(game::State.GameOver, 1);
    EXPECT_TRUE(SpriteShows(game::kSpriteGameOver, "gameover.bmp"));
}

}  // namespace
