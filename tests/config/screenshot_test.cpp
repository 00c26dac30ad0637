// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Screenshots: the pictures folder from the environment and user-dirs.dirs, files that are
// never replaced or written through links, the PNG holding the frame's pixels, and F12 in
// play leaving the game and its key snapshot as they were.
#include "runtime/screen/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/backbuffer/backbuffer.h"
#include "runtime/input/input.h"
#include "tests/support/game_snapshot.h"
#include "tests/support/harness.h"
#include "tests/support/music_fixture.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/text_read.h"

namespace {

namespace fs = std::filesystem;

struct FolderCase {
    const char* name;
    std::optional<std::string> variable;  // XDG_PICTURES_DIR
    std::optional<std::string> userDirs;  // the text of $XDG_CONFIG_HOME/user-dirs.dirs
    std::string expected;                 // with "@" for the scratch folder
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class ScreenshotFolderTest : public ::testing::TestWithParam<FolderCase> {};

std::string Expand(std::string text, const std::string& scratch) {
    for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at)) {
        text.replace(at, 1, scratch);
        at += scratch.size();
    }
    return text;
}

TEST_P(ScreenshotFolderTest, FollowsTheXdgRules) {
    const FolderCase& c = GetParam();
    const music_test::ScratchFolder scratch;
    const std::string root = scratch.path().string();
    const harness::ScopedVariable home("HOME", root + "/home");
    const harness::ScopedVariable config("XDG_CONFIG_HOME", root + "/cfg");
    const harness::ScopedVariable variable("XDG_PICTURES_DIR", c.variable);
    if (c.userDirs) {
        fs::create_directories(root + "/cfg");
        std::ofstream(root + "/cfg/user-dirs.dirs", std::ios::binary) << *c.userDirs;
    }
    EXPECT_EQ(runtime::ScreenshotFolder(), Expand(c.expected, root));
}

INSTANTIATE_TEST_SUITE_P(
    Environment, ScreenshotFolderTest,
    ::testing::Values(
        FolderCase{"NothingSetGivesPictures", std::nullopt, std::nullopt,
                   "@/home/Pictures/vexmoor"},
        FolderCase{"VariableFirst", "/shots", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                   "/shots/vexmoor"},
        FolderCase{"RelativeVariableIsIgnored", "shots", std::nullopt, "@/home/Pictures/vexmoor"},
        FolderCase{"HomeForm", std::nullopt,
                   "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                   "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                   "@/home/Bilder/vexmoor"},
        FolderCase{"AbsoluteForm", std::nullopt, "  XDG_PICTURES_DIR=\"/data/pics\"  \n",
                   "/data/pics/vexmoor"},
        FolderCase{"EscapedQuoteAndBackslash", std::nullopt,
                   "XDG_PICTURES_DIR=\"$HOME/a \\\"b\\\" \\\\c\"\n", "@/home/a \"b\" \\c/vexmoor"},
        FolderCase{"LastGoodLineCounts", std::nullopt,
                   "XDG_PICTURES_DIR=\"$HOME/one\"\nXDG_PICTURES_DIR=\"$HOME/two\"\n"
                   "XDG_PICTURES_DIR=\"$(rm -rf ~)\"\n",
                   "@/home/two/vexmoor"},
        FolderCase{"CommandIsNeverRun", std::nullopt, "XDG_PICTURES_DIR=\"`touch x`/p\"\n",
                   "@/home/Pictures/vexmoor"},
        FolderCase{"OtherVariablesAreNotExpanded", std::nullopt,
                   "XDG_PICTURES_DIR=\"$HOME/$USER\"\nXDG_PICTURES_DIR=\"$HOMEX/p\"\n",
                   "@/home/Pictures/vexmoor"},
        FolderCase{"UnquotedOrRelativeOrUnclosed", std::nullopt,
                   "XDG_PICTURES_DIR=$HOME/p\nXDG_PICTURES_DIR=\"p\"\nXDG_PICTURES_DIR=\"/p\n"
                   "XDG_PICTURES_DIR=\"/p\" x\n# XDG_PICTURES_DIR=\"/q\"\n"
                   "XDG_PICTURES_DIR = \"/r\"\n",
                   "@/home/Pictures/vexmoor"}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

// A w x h back-buffer-like surface whose every pixel differs from its neighbours.
SDL_Surface* PatternFrame(int w, int h) {
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888);
    for (int y = 0; y < h; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(frame->pixels) + y * frame->pitch);
        for (int x = 0; x < w; ++x) {
            row[x] = static_cast<uint32_t>((x * 7) & 0xFF) << 16 |
                     static_cast<uint32_t>((y * 5) & 0xFF) << 8 |
                     static_cast<uint32_t>((x + y) & 0xFF);
        }
    }
    return frame;
}

// The colours of a surface as XRGB8888 pixels, row by row.
std::vector<uint32_t> Colours(SDL_Surface* surface) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_XRGB8888, 0);
    std::vector<uint32_t> colours;
    for (int y = 0; converted != nullptr && y < converted->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(converted->pixels) + y * converted->pitch);
        for (int x = 0; x < converted->w; ++x) {
            colours.push_back(row[x] & 0xFFFFFF);
        }
    }
    SDL_FreeSurface(converted);
    return colours;
}

// Saves into a scratch pictures folder; what was said goes to said_.
class SaveScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch_ = std::make_unique<music_test::ScratchFolder>();
        pictures_ = scratch_->path() / "pics";
        variable_ =
            std::make_unique<harness::ScopedVariable>("XDG_PICTURES_DIR", pictures_.string());
    }
    void TearDown() override {
        variable_.reset();
        scratch_.reset();
    }
    std::string Save(SDL_Surface* frame) {
        std::FILE* err = std::tmpfile();
        const std::string path = runtime::SaveScreenshot(frame, err);
        said_ = test_text::StreamText(err);
        std::fclose(err);
        return path;
    }
    fs::path Folder() const { return pictures_ / "vexmoor"; }

    std::unique_ptr<music_test::ScratchFolder> scratch_;
    fs::path pictures_;
    std::unique_ptr<harness::ScopedVariable> variable_;
    std::string said_;
};

TEST_F(SaveScreenshotTest, WritesThePixelsAsAPngAndSaysWhere) {
    SDL_Surface* frame = PatternFrame(800, 600);
    const std::string path = Save(frame);
    ASSERT_FALSE(path.empty()) << said_;
    EXPECT_EQ(fs::path(path).parent_path(), Folder());
    EXPECT_EQ(said_, "vexmoor: screenshot saved to " + path + "\n");
    const std::string name = fs::path(path).filename().string();
    EXPECT_TRUE(name.starts_with("vexmoor-20") && name.ends_with(".png")) << name;
    EXPECT_EQ(name.size(), std::string("vexmoor-2026-12-25-08-15-03.png").size()) << name;
    // Folders made for pictures can be read by others, as the desktop's own are.
    EXPECT_EQ(fs::status(Folder()).permissions() & fs::perms::others_exec, fs::perms::others_exec);

    SDL_Surface* read = IMG_Load(path.c_str());
    ASSERT_NE(read, nullptr) << IMG_GetError();
    EXPECT_EQ(read->w, 800);
    EXPECT_EQ(read->h, 600);
    EXPECT_EQ(Colours(read), Colours(frame));
    SDL_FreeSurface(read);
    SDL_FreeSurface(frame);
}

TEST_F(SaveScreenshotTest, NeverReplacesAFileNorFollowsALink) {
    SDL_Surface* frame = PatternFrame(8, 6);
    const std::string first = Save(frame);
    ASSERT_FALSE(first.empty()) << said_;
    // Every name this second could give is taken: by a file, and by a link to another file.
    const std::string stem = first.substr(0, first.size() - 4);
    const fs::path target = scratch_->path() / "victim.txt";
    std::ofstream(target) << "keep";
    fs::create_symlink(target, stem + "-2.png");
    std::ofstream(stem + "-3.png") << "mine";
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i) {
        paths.push_back(Save(frame));
    }
    SDL_FreeSurface(frame);
    EXPECT_EQ(test_text::FileText(target), "keep");
    EXPECT_EQ(test_text::FileText(stem + "-3.png"), "mine");
    // Within the same second the names go on counting; a new second starts again without one.
    for (const std::string& path : paths) {
        EXPECT_NE(path, first);
        EXPECT_NE(path, stem + "-2.png");
        EXPECT_NE(path, stem + "-3.png");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << path;
    }
}

TEST_F(SaveScreenshotTest, ALinkedFolderIsRefusedWithOneLine) {
    const fs::path elsewhere = scratch_->path() / "elsewhere";
    fs::create_directories(elsewhere);
    fs::create_directories(pictures_);
    fs::create_directory_symlink(elsewhere, Folder());
    SDL_Surface* frame = PatternFrame(8, 6);
    EXPECT_EQ(Save(frame), "");
    SDL_FreeSurface(frame);
    EXPECT_TRUE(fs::is_empty(elsewhere));
    EXPECT_TRUE(
        said_.starts_with("vexmoor: no screenshot: cannot open or make " + Folder().string()))
        << said_;
    EXPECT_EQ(std::count(said_.begin(), said_.end(), '\n'), 1) << said_;
}

TEST_F(SaveScreenshotTest, NoFolderAtAllSaysSo) {
    const harness::ScopedVariable pictures("XDG_PICTURES_DIR", std::nullopt);
    const harness::ScopedVariable home("HOME", std::nullopt);
    const harness::ScopedVariable config("XDG_CONFIG_HOME", std::nullopt);
    SDL_Surface* frame = PatternFrame(8, 6);
    EXPECT_EQ(Save(frame), "");
    SDL_FreeSurface(frame);
    EXPECT_EQ(said_, "vexmoor: no screenshot: neither XDG_PICTURES_DIR nor HOME names a folder\n");
}

constexpr int32_t kF12SetOneCode = 0x58;

// A scripted game with F12 tapped every 20 frames where `tapping`: the game at its end, the
// frame it drew last, the frames shown as F12 went down, the screenshots written, and
// whether any poll saw F12.
struct F12Run {
    harness::GameSnapshot game;
    std::vector<uint32_t> lastFrame;
    std::vector<std::vector<uint32_t>> framesAtF12;
    std::vector<std::vector<uint32_t>> shots;
    bool f12Polled = false;
};

F12Run PlayTapping(bool tapping, const fs::path& folder) {
    F12Run run;
    harness::StartGame();
    harness::MouseAt(600, 300);
    harness::KeyDown(SDL_SCANCODE_D);
    for (int frame = 0; frame < 60; ++frame) {
        if (tapping && frame % 20 == 10) {
            // The frame drawn last is the one the next present shows, and F12 writes.
            run.framesAtF12.push_back(Colours(runtime::BackBuffer()));
            harness::KeyDown(SDL_SCANCODE_F12);
        } else if (tapping && frame % 20 == 11) {
            harness::KeyUp(SDL_SCANCODE_F12);
        }
        if (frame % 10 == 0) {
            harness::ButtonDown(1);
        } else if (frame % 10 == 3) {
            harness::ButtonUp(1);
        }
        harness::Frame();
        run.f12Polled = run.f12Polled || runtime::KeyHeld(kF12SetOneCode) != 0 ||
                        runtime::LastPolledInput().keys[kF12SetOneCode] != 0;
    }
    run.game = harness::TakeGameSnapshot();
    run.lastFrame = Colours(runtime::BackBuffer());
    for (const auto& entry : fs::directory_iterator(folder)) {
        SDL_Surface* read = IMG_Load(entry.path().c_str());
        EXPECT_NE(read, nullptr) << entry.path();
        if (read != nullptr) {
            EXPECT_EQ(read->w, 800);
            EXPECT_EQ(read->h, 600);
            run.shots.push_back(Colours(read));
            SDL_FreeSurface(read);
        }
        fs::remove(entry.path());
    }
    return run;
}

TEST_F(SaveScreenshotTest, F12InPlayWritesTheShownFrameAndTheGameNeverSeesIt) {
    fs::create_directories(Folder());
    const F12Run plain = PlayTapping(false, Folder());
    const F12Run tapped = PlayTapping(true, Folder());
    harness::ExpectSameGame(plain.game, tapped.game, "with and without F12 tapped");
    EXPECT_EQ(plain.lastFrame, tapped.lastFrame);
    EXPECT_TRUE(plain.shots.empty());
    EXPECT_FALSE(tapped.f12Polled);
    // One screenshot per press, each of the frame shown at the press, in whatever order the
    // folder lists them.
    std::vector<std::vector<uint32_t>> shots = tapped.shots;
    std::vector<std::vector<uint32_t>> shown = tapped.framesAtF12;
    std::sort(shots.begin(), shots.end());
    std::sort(shown.begin(), shown.end());
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shots == shown) << shots.size() << " screenshots";
}

}  // namespace
