// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The platform seam's files and folders, the same cases on every system: looks, own files
// refused through links, folder handles, offsets, UTF-8 names, in a temporary folder.
#include "runtime/platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "runtime/config/config.h"
#include "runtime/files/files.h"

namespace {

namespace fs = std::filesystem;
namespace platform = runtime::platform;

// UTF-8 text to and from the system's paths (a plain string() is the ANSI code page on Windows).
std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

fs::path FromUtf8(const std::string& text) {
    return fs::path(std::u8string(text.begin(), text.end()));
}

// A fresh folder under the system's temporary folder, removed with its contents afterwards.
class PlatformTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("vexmoor_platform_" + std::to_string(std::random_device{}()));
        ASSERT_TRUE(fs::create_directory(folder_));
    }
    void TearDown() override {
        for (const int handle : handles_) platform::CloseFolder(handle);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    std::string Path(const std::string& name) const { return Utf8(folder_ / FromUtf8(name)); }

    void MakeFile(const std::string& name, const std::string& content) const {
        std::ofstream(folder_ / FromUtf8(name), std::ios::binary) << content;
    }

    std::string Content(const std::string& name) const {
        std::ifstream in(folder_ / FromUtf8(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Makes a symbolic link `name` to `target`; false where the system or its user may not
    // (Wine 8 makes none: CreateSymbolicLinkW says yes and makes nothing, and it cannot set
    // reparse points).
    bool MakeLink(const std::string& target, const std::string& name, bool folder) const {
        std::error_code error;
        const fs::path to = folder_ / FromUtf8(target);
        const fs::path link = folder_ / FromUtf8(name);
        if (folder) {
            fs::create_directory_symlink(to, link, error);
        } else {
            fs::create_symlink(to, link, error);
        }
        return !error && fs::is_symlink(link, error);
    }

    // The temporary folder as a folder handle, opened from its root one name at a time.
    int OpenTempFolder() {
        const std::string path = Utf8(folder_);
        int at = platform::OpenRootFolder(path);
        const fs::path relative = fs::path(folder_).relative_path();
        for (const fs::path& part : relative) {
            bool made = false;
            const int next = platform::OpenFolderIn(at, Utf8(part), true, 0, &made);
            platform::CloseFolder(at);
            at = next;
        }
        handles_.push_back(at);
        return at;
    }

    fs::path folder_;
    std::vector<int> handles_;
};

TEST_F(PlatformTest, LooksTellFilesFoldersAndMissingNamesApart) {
    MakeFile("five.bin", "12345");
    fs::create_directory(folder_ / "sub");
    struct Case {
        const char* name;
        bool found;
        platform::EntryKind kind;
        int64_t size;
    };
    for (const Case& c : {Case{"five.bin", true, platform::EntryKind::kRegular, 5},
                          Case{"sub", true, platform::EntryKind::kFolder, -1},
                          Case{"missing", false, platform::EntryKind::kMissing, 0}}) {
        platform::EntryInfo info;
        EXPECT_EQ(platform::LookAt(platform::kWorkingFolder, Path(c.name), false, &info), c.found)
            << c.name;
        EXPECT_EQ(info.kind, c.kind) << c.name;
        if (c.size >= 0) {
            EXPECT_EQ(info.size, c.size) << c.name;
        }
    }
}

// Two looks at one file agree on its identity; another file differs.
TEST_F(PlatformTest, LooksByNameAndByDescriptorNameTheSameFile) {
    MakeFile("a.bin", "a");
    MakeFile("b.bin", "b");
    const int fd = platform::OpenNoWait(platform::kWorkingFolder, Path("a.bin"), false);
    ASSERT_GE(fd, 0);
    platform::EntryInfo byName, byDescriptor, other;
    ASSERT_TRUE(platform::LookAt(platform::kWorkingFolder, Path("a.bin"), true, &byName));
    ASSERT_TRUE(platform::LookAtOpen(fd, &byDescriptor));
    ASSERT_TRUE(platform::LookAt(platform::kWorkingFolder, Path("b.bin"), true, &other));
    runtime::CloseDescriptor(fd);
    EXPECT_EQ(byName.device, byDescriptor.device);
    EXPECT_EQ(byName.number, byDescriptor.number);
    EXPECT_NE(byName.number, other.number);
}

TEST_F(PlatformTest, OwnFileIsMadeReadAndWrittenAtOffsetsAndCut) {
    int error = -1;
    const int fd = platform::OpenOwn(platform::kWorkingFolder, Path("own.bin"), false, &error);
    ASSERT_GE(fd, 0) << error;
    EXPECT_EQ(error, 0);
    EXPECT_EQ(platform::WriteAtOffset(fd, "abcdef", 6, 0), 6);
    EXPECT_EQ(platform::WriteAtOffset(fd, "XY", 2, 4), 2);
    char back[8] = {};
    EXPECT_EQ(platform::ReadAtOffset(fd, back, sizeof back, 2), 4);
    EXPECT_EQ(std::string(back, 4), "cdXY");
    EXPECT_EQ(platform::ReadAtOffset(fd, back, sizeof back, 6), 0);  // the end
    EXPECT_TRUE(platform::CutTo(fd, 3));
    platform::EntryInfo info;
    ASSERT_TRUE(platform::LookAtOpen(fd, &info));
    EXPECT_EQ(info.kind, platform::EntryKind::kRegular);
    EXPECT_EQ(info.size, 3);
    EXPECT_TRUE(runtime::CloseDescriptor(fd));
    EXPECT_EQ(Content("own.bin"), "abc");
}

// A name an own file is opened at, and the errno value that gives (0: opened).
struct OwnCase {
    const char* name;
    bool createNew;
    int error;
};

// What stands at the name decides: an existing file is opened again unless only a new one
// will do; a folder is never opened as a file.
TEST_F(PlatformTest, OwnFileRefusesWhatStandsInItsWay) {
    MakeFile("old.bin", "kept");
    fs::create_directory(folder_ / "sub");
    for (const OwnCase& c : {OwnCase{"old.bin", false, 0}, OwnCase{"old.bin", true, EEXIST},
                             OwnCase{"sub", false, EISDIR}, OwnCase{"sub", true, EEXIST}}) {
        int error = -1;
        const int fd =
            platform::OpenOwn(platform::kWorkingFolder, Path(c.name), c.createNew, &error);
        EXPECT_EQ(fd >= 0, c.error == 0) << c.name << " " << c.createNew;
        EXPECT_EQ(error, c.error) << c.name << " " << c.createNew;
        if (fd >= 0) runtime::CloseDescriptor(fd);
    }
    EXPECT_EQ(Content("old.bin"), "kept");
}

// A link at the name is refused and nothing is written where it points, also where it
// points at nothing yet.
TEST_F(PlatformTest, OwnFileIsNeverOpenedThroughALink) {
    MakeFile("target.bin", "target");
    if (!MakeLink("target.bin", "link.bin", false) ||
        !MakeLink("absent.bin", "dangling.bin", false)) {
        GTEST_SKIP() << "symbolic links cannot be made here";
    }
    for (const OwnCase& c :
         {OwnCase{"link.bin", false, ELOOP}, OwnCase{"link.bin", true, EEXIST},
          OwnCase{"dangling.bin", false, ELOOP}, OwnCase{"dangling.bin", true, EEXIST}}) {
        int error = 0;
        const int fd =
            platform::OpenOwn(platform::kWorkingFolder, Path(c.name), c.createNew, &error);
        EXPECT_LT(fd, 0) << c.name;
        EXPECT_EQ(error, c.error) << c.name << " " << c.createNew;
    }
    EXPECT_EQ(Content("target.bin"), "target");
    EXPECT_FALSE(fs::exists(folder_ / "absent.bin"));
}

TEST_F(PlatformTest, FolderHandlesOpenMakeAndRefuseLinksWhereAsked) {
    fs::create_directory(folder_ / "real");
    MakeFile("real/inside.txt", "in");
    MakeFile("file.txt", "f");
    const int temp = OpenTempFolder();
    ASSERT_GE(temp, 0);
    bool made = false;
    const int real = platform::OpenFolderIn(temp, "real", false, 0, &made);
    ASSERT_GE(real, 0);
    handles_.push_back(real);
    EXPECT_FALSE(made);
    platform::EntryInfo info;
    EXPECT_TRUE(platform::LookAt(real, "inside.txt", false, &info));
    EXPECT_EQ(info.size, 2);
    EXPECT_LT(platform::OpenFolderIn(temp, "file.txt", true, 0, &made), 0);
    EXPECT_LT(platform::OpenFolderIn(temp, "missing", true, 0, &made), 0);
    EXPECT_FALSE(made);
    const int fresh = platform::OpenFolderIn(temp, "fresh", false, 0700, &made);
    ASSERT_GE(fresh, 0);
    handles_.push_back(fresh);
    EXPECT_TRUE(made);
    EXPECT_TRUE(fs::is_directory(folder_ / "fresh"));
    if (MakeLink("real", "linked", true)) {
        EXPECT_LT(platform::OpenFolderIn(temp, "linked", false, 0, &made), 0);
        const int followed = platform::OpenFolderIn(temp, "linked", true, 0, &made);
        EXPECT_GE(followed, 0);
        handles_.push_back(followed);
        EXPECT_TRUE(platform::LookAt(followed, "inside.txt", false, &info));
    }
}

// A name with letters beyond ASCII is made, listed and found under the same UTF-8 text.
TEST_F(PlatformTest, Utf8NamesReachTheSystemUnchanged) {
    const std::string name = "Lied-\xC3\xA4\xC3\x9F-\xE6\x97\xA5\xE6\x9C\xAC.mid";  // ä ß 日本
    const int temp = OpenTempFolder();
    ASSERT_GE(temp, 0);
    int error = 0;
    const int fd = platform::OpenOwn(temp, name, true, &error);
    ASSERT_GE(fd, 0) << error;
    EXPECT_EQ(platform::WriteAtOffset(fd, "song", 4, 0), 4);
    runtime::CloseDescriptor(fd);
    EXPECT_EQ(Content(name), "song");  // found by the system under that name
    std::vector<std::string> names;
    ASSERT_TRUE(platform::ListFolder(Utf8(folder_), &names));
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
    platform::EntryInfo info;
    EXPECT_TRUE(platform::LookAt(temp, name, false, &info));
    EXPECT_EQ(info.size, 4);
}

// The settings file's way in: folders with such names made one by one from the root.
TEST_F(PlatformTest, SettingsFileIsWrittenUnderNewFoldersWithUtf8Names) {
    const std::string folder = Path(
                                   "\xC3\x9C"
                                   "bung") +
                               "/" + "\xE8\xA8\xAD\xE5\xAE\x9A";  // Übung/設定
    ASSERT_EQ(runtime::WriteNewFile(folder + "/SETTINGS.pref", "volume=3\n"), 1);
    EXPECT_EQ(Content("\xC3\x9C"
                      "bung/\xE8\xA8\xAD\xE5\xAE\x9A/SETTINGS.pref"),
              "volume=3\n");
    EXPECT_EQ(runtime::WriteNewFile(folder + "/SETTINGS.pref", "again"), 0);  // never overwritten
}

TEST(PlatformPaths, RelativePathsHaveNoRoot) {
    for (const char* path : {"", "a", "a/b", "SFX\\x.mid", "./x", "../x"}) {
        EXPECT_EQ(platform::RootLength(path), 0u) << path;
        EXPECT_LT(platform::OpenRootFolder(path), 0) << path;
    }
}

}  // namespace
