// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// What the platform does only on Windows: the roots of its absolute paths, the known folders
// for settings and pictures, device-path and forward-slash forms of a folder.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "runtime/config/config.h"
#include "runtime/platform/platform.h"
#include "runtime/platform/windows_text.h"

namespace {

namespace fs = std::filesystem;
namespace platform = runtime::platform;

TEST(WindowsPaths, EveryAbsoluteFormHasItsRoot) {
    struct Case {
        const char* path;
        size_t root;
    };
    for (const Case& c : {
             Case{"C:\\x", 3},
             Case{"c:/x", 3},
             Case{"C:\\", 3},
             Case{"\\\\server\\share\\x", 15},
             Case{"//server/share/x", 15},
             Case{"\\\\?\\C:\\x", 7},
             Case{"\\\\.\\C:\\x", 7},
             Case{"\\\\?\\UNC\\server\\share\\x", 21},
             Case{"\\\\?\\unc\\s\\t\\x", 12},
             // Relative to a working folder, or no whole root: none.
             Case{"C:x.mid", 0},
             Case{"C:", 0},
             Case{"\\x", 0},
             Case{"/x", 0},
             Case{"\\\\server", 0},
             Case{"\\\\server\\share", 0},
             Case{"\\\\\\share\\x", 0},
             Case{"\\\\?\\C:", 0},
             Case{"x\\y", 0},
         }) {
        EXPECT_EQ(platform::RootLength(c.path), c.root) << c.path;
    }
}

TEST(WindowsFolders, SettingsAreKeptInTheRoamingApplicationData) {
    const wchar_t* appData = _wgetenv(L"APPDATA");
    ASSERT_NE(appData, nullptr);
    const std::optional<std::string> home = platform::KnownSettingsHome();
    ASSERT_TRUE(home.has_value());
    EXPECT_EQ(*home, platform::Utf8(appData));
    EXPECT_EQ(runtime::ConfigFolder("vexmoor"), *home + "/vexmoor");
    const std::optional<std::string> pictures = platform::KnownPicturesFolder();
    ASSERT_TRUE(pictures.has_value());
    EXPECT_GT(platform::RootLength(*pictures), 0u) << *pictures;
}

// The settings file written through each form a folder can be named in.
TEST(WindowsFolders, SettingsFileIsWrittenThroughEveryFormOfItsFolder) {
    const fs::path temp =
        fs::temp_directory_path() / ("vexmoor_windows_" + std::to_string(std::random_device{}()));
    ASSERT_TRUE(fs::create_directory(temp));
    const std::string plain = platform::Utf8(temp.wstring());
    std::string slashed = plain;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    struct Case {
        const char* form;
        std::string folder;
    };
    for (const Case& c : {Case{"drive", plain}, Case{"forward slashes", slashed},
                          Case{"device path", "\\\\?\\" + plain}}) {
        const std::string path = c.folder + "\\" + c.form + "\\SETTINGS.pref";
        EXPECT_EQ(runtime::WriteNewFile(path, "x=1\n"), 1) << path;
        EXPECT_TRUE(fs::is_regular_file(temp / c.form / "SETTINGS.pref")) << c.form;
    }
    fs::remove_all(temp);
}

}  // namespace
