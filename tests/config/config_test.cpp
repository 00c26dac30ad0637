// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The configuration folder from the environment, and files that are written only once.
#include "runtime/config/config.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "tests/support/music_fixture.h"
#include "tests/support/scoped_variable.h"
#include "tests/support/text_read.h"

namespace {

namespace fs = std::filesystem;

struct FolderCase {
    const char* name;
    std::optional<std::string> xdg;
    std::optional<std::string> home;
    std::string expected;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

class ConfigFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ConfigFolderTest, FollowsTheXdgRules) {
    const FolderCase& c = GetParam();
    const harness::ScopedVariable xdg("XDG_CONFIG_HOME", c.xdg);
    const harness::ScopedVariable home("HOME", c.home);
    EXPECT_EQ(runtime::ConfigFolder("vexmoor"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environment, ConfigFolderTest,
    ::testing::Values(
        FolderCase{"XdgFirst", "/x/cfg", "/home/p", "/x/cfg/vexmoor"},
        FolderCase{"HomeWithoutXdg", std::nullopt, "/home/p", "/home/p/.config/vexmoor"},
        FolderCase{"EmptyXdgIsUnset", "", "/home/p", "/home/p/.config/vexmoor"},
        FolderCase{"RelativeXdgIsIgnored", "cfg", "/home/p", "/home/p/.config/vexmoor"},
        FolderCase{"NeitherGivesNone", std::nullopt, std::nullopt, ""},
        FolderCase{"RelativeHomeGivesNone", std::nullopt, "home", ""}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

// What stands at the file's name before WriteNewFile is asked to make it.
enum class Before { kNothing, kFile, kLinkToFile, kDanglingLink, kFolder, kFolderIsLink };

struct WriteCase {
    const char* name;
    Before before;
    int32_t result;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

class WriteNewFileTest : public ::testing::TestWithParam<WriteCase> {
  protected:
    void SetUp() override { scratch_ = std::make_unique<music_test::ScratchFolder>(); }
    void TearDown() override { scratch_.reset(); }
    std::unique_ptr<music_test::ScratchFolder> scratch_;
};

TEST_P(WriteNewFileTest, WritesOnlyWhereNothingStands) {
    const WriteCase& c = GetParam();
    const fs::path folder = scratch_->path() / "cfg" / "vexmoor";
    const fs::path file = folder / "SETTINGS.pref";
    const fs::path target = scratch_->path() / "elsewhere.txt";
    const fs::path linked = scratch_->path() / "linked";
    if (c.before != Before::kNothing && c.before != Before::kFolderIsLink) {
        fs::create_directories(folder);
    }
    switch (c.before) {
        case Before::kFile:
            std::ofstream(file) << "old";
            break;
        case Before::kLinkToFile:
            std::ofstream(target) << "old";
            fs::create_symlink(target, file);
            break;
        case Before::kDanglingLink:
            fs::create_symlink(target, file);
            break;
        case Before::kFolder:
            fs::create_directory(file);
            break;
        case Before::kFolderIsLink:
            fs::create_directories(linked);
            fs::create_directories(folder.parent_path());
            fs::create_directory_symlink(linked, folder);
            break;
        case Before::kNothing:
            break;
    }
    EXPECT_EQ(runtime::WriteNewFile(file.string(), "MUSIK = 5\n"), c.result);
    switch (c.before) {
        case Before::kNothing:
            EXPECT_EQ(test_text::FileText(file), "MUSIK = 5\n");
            // Folders made on the way are the user's alone.
            EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
            EXPECT_EQ(fs::status(folder.parent_path()).permissions() & fs::perms::all,
                      fs::perms::owner_all);
            break;
        case Before::kFile:
            EXPECT_EQ(test_text::FileText(file), "old");
            break;
        case Before::kLinkToFile:
            EXPECT_EQ(test_text::FileText(target), "old");
            EXPECT_TRUE(fs::is_symlink(file));
            break;
        case Before::kDanglingLink:
            EXPECT_FALSE(fs::exists(target));
            break;
        case Before::kFolder:
            EXPECT_TRUE(fs::is_directory(file));
            break;
        case Before::kFolderIsLink:
            EXPECT_TRUE(fs::is_empty(linked));
            EXPECT_TRUE(fs::is_symlink(folder));
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, WriteNewFileTest,
    ::testing::Values(WriteCase{"NothingThere", Before::kNothing, 1},
                      WriteCase{"FileKept", Before::kFile, 0},
                      WriteCase{"LinkNotFollowed", Before::kLinkToFile, 0},
                      WriteCase{"DanglingLinkNotFollowed", Before::kDanglingLink, 0},
                      WriteCase{"FolderInTheWay", Before::kFolder, 0},
                      WriteCase{"LinkedFolderNotFollowed", Before::kFolderIsLink, 0}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(WriteNewFile, RefusesARelativeName) {
    const music_test::ScratchFolder scratch;
    EXPECT_EQ(runtime::WriteNewFile("SETTINGS.pref", "x"), 0);
    EXPECT_FALSE(fs::exists(scratch.path() / "SETTINGS.pref"));
}

// Where the settings file is read from: the settings folder itself is never a link, the
// folders above it are taken as the system has them.
TEST(OpenConfigPrefs, ReadsOnlyFromAFolderThatIsNoLink) {
    const music_test::ScratchFolder scratch;
    const fs::path real = scratch.path() / "real";
    fs::create_directories(real / "vexmoor");
    std::ofstream(real / "vexmoor" / "SETTINGS.pref") << "MUSIK = 5\n";
    fs::create_directory_symlink(real, scratch.path() / "home-link");
    fs::create_directory_symlink(real / "vexmoor", scratch.path() / "vexmoor-link");
    struct Case {
        const char* name;
        fs::path file;
        int32_t opened;
    };
    const Case cases[] = {
        {"the folder", real / "vexmoor" / "SETTINGS.pref", 1},
        {"a link above the folder", scratch.path() / "home-link" / "vexmoor" / "SETTINGS.pref", 1},
        {"the folder a link", scratch.path() / "vexmoor-link" / "SETTINGS.pref", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runtime::OpenConfigPrefs(c.file.string()) != 0, c.opened != 0) << c.name;
    }
}

}  // namespace
