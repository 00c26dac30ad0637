// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Preference files: the line syntax, keys before the first section, byte-order mark and
// UTF-8 values, and files that cannot be read.
#include "runtime/files/prefs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

class PrefsTest : public ::testing::Test {
  protected:
    void TearDown() override { runtime::ClosePrefs(); }

    static void Open(const std::string& text) {
        ASSERT_NE(runtime::OpenPrefsFromMemory(reinterpret_cast<const uint8_t*>(text.data()),
                                               text.size()),
                  0);
    }
};

const std::string kBom = "\xEF\xBB\xBF";

struct Lookup {
    const char* key;
    std::string expected;  // with the default "dflt"
};

struct Case {
    const char* name;
    std::string text;
    std::vector<Lookup> lookups;
};

TEST_F(PrefsTest, FileSyntax) {
    const std::vector<Case> cases = {
        {"two lines", "KOPF = 3\nBAUCH=2", {{"KOPF", "3"}, {"BAUCH", "2"}}},
        {"blanks and tabs around", " \t kopf \t= \t 3 \t \r\n", {{"KOPF", "3"}, {"kopf", "3"}}},
        {"section above the keys",
         "[Figur]\nKOPF=3\nBAUCH=2\n",
         {{"KOPF", "dflt"}, {"BAUCH", "dflt"}}},
        {"keys after a section", "KOPF=3\n[x]\nBAUCH=2\n", {{"KOPF", "3"}, {"BAUCH", "dflt"}}},
        {"only LF", "A=1\nB=2\nC=3", {{"A", "1"}, {"B", "2"}, {"C", "3"}}},
        {"only CR", "A=1\rB=2\rC=3\r", {{"A", "1"}, {"B", "2"}, {"C", "3"}}},
        {"CRLF and empty lines", "\r\n\r\nA=1\r\n\r\n\r\nB=2\r\n", {{"A", "1"}, {"B", "2"}}},
        {"key without =", "KOPF\nBAUCH=2", {{"KOPF", ""}, {"BAUCH", "2"}}},
        {"duplicates", "KOPF=1\nkopf=4\n", {{"KOPF", "1"}}},
        {"= inside the value", "A = b = c\n", {{"A", "b = c"}}},
        {"empty value", "A =   \nB=\n", {{"A", ""}, {"B", ""}}},
        {"comments",
         "; KOPF=9\n;B=8\n  ; C=7\nKOPF=2",
         {{"KOPF", "2"}, {"B", "dflt"}, {"C", "dflt"}}},
        {"blank-only lines", "   \n\t\nA=1\n  \t", {{"A", "1"}}},
        {"key needs its whole name", "KOPFX=1\nKOP=2\n", {{"KOPF", "dflt"}}},
        {"empty file", "", {{"KOPF", "dflt"}}},
        {"NUL bytes are ordinary",
         std::string("A=1\0x\nB\0=2\nC=3", 14),
         {{"A", std::string("1\0x", 3)}, {"B", "dflt"}, {"C", "3"}}},
        {"byte-order mark", kBom + "KOPF=3\n", {{"KOPF", "3"}}},
        {"bytes that look like a mark later", "A=1\n" + kBom + "B=2", {{"A", "1"}}},
        {"UTF-8 value under the mark", kBom + "N=\xC3\x84rger\n", {{"N", "\xC4rger"}}},
        {"Latin-1 key under the mark", kBom + "GR\xC3\x96SSE=5\n", {{"GR\xD6SSE", "5"}}},
        {"character above 255", kBom + "N=\xE2\x82\xAC\n", {{"N", ""}}},
        {"broken sequence", kBom + "N=a\xC3z\n", {{"N", ""}}},
        {"truncated sequence", kBom + "N=a\xC3", {{"N", ""}}},
        {"stray continuation byte", kBom + "N=\x84\n", {{"N", ""}}},
        {"lead byte from F8", kBom + "N=\xF8\x80\n", {{"N", ""}}},
        {"Latin-1 without the mark", "N=\xC4rger\n", {{"N", "\xC4rger"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.text);
        for (const Lookup& lookup : c.lookups) {
            SCOPED_TRACE(lookup.key);
            EXPECT_EQ(runtime::ReadPrefString(lookup.key, "dflt"), lookup.expected);
        }
    }
}

TEST_F(PrefsTest, DefaultsWhenNothingIsFound) {
    EXPECT_EQ(runtime::ReadPrefString("KOPF", "1"), "1");
    Open("KOPF=3");
    EXPECT_EQ(runtime::ReadPrefString("BAUCH", nullptr), "");
    EXPECT_EQ(runtime::ReadPrefString(nullptr, "x"), "x");
    runtime::ClosePrefs();
    EXPECT_EQ(runtime::ReadPrefString("KOPF", "1"), "1");
}

// Any bytes are parsed within the buffer: a huge line without an end, and every byte value.
TEST_F(PrefsTest, HugeAndOddInput) {
    std::vector<uint8_t> huge(1 << 20, 'k');
    huge[100] = '=';
    ASSERT_NE(runtime::OpenPrefsFromMemory(huge.data(), huge.size()), 0);
    EXPECT_EQ(runtime::ReadPrefString(std::string(100, 'K').c_str(), "d").size(),
              huge.size() - 101);
    std::vector<uint8_t> all(256);
    for (size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<uint8_t>(i);
    }
    EXPECT_NE(runtime::OpenPrefsFromMemory(all.data(), all.size()), 0);
    EXPECT_NE(runtime::OpenPrefsFromMemory(nullptr, 0), 0);
    EXPECT_EQ(runtime::ReadPrefString("KOPF", "1"), "1");
}

// Only the first MiB of a preference text is read: a key line that ends there is found, one
// that starts there is not, and one cut by the limit keeps the part before it.
TEST_F(PrefsTest, OnlyTheFirstMebibyteCounts) {
    constexpr size_t kCap = size_t{1} << 20;
    struct Case {
        const char* name;
        size_t lineStart;  // where "A=123" begins, after ";" filler lines
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"ends at the limit", kCap - 5, "123"},
        {"cut by the limit", kCap - 4, "12"},
        {"starts at the limit", kCap, "dflt"},
        {"near the start", 10, "123"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text(c.lineStart, ';');
        text[c.lineStart - 1] = '\n';
        text += "A=123\n" + std::string(1000, 'x');
        Open(text);
        EXPECT_EQ(runtime::ReadPrefString("A", "dflt"), c.expected);
    }
}

TEST_F(PrefsTest, FilesOnDisk) {
    char pattern[] = "/tmp/vexmoor_prefs_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    {
        std::ofstream out(folder + "/FIGURE.pref", std::ios::binary);
        out << kBom << "; Figur\r\nKOPF = 2\r\nBAUCH = 5\r\n";
    }
    mkdir((folder + "/folder.pref").c_str(), 0755);

    EXPECT_NE(runtime::OpenPrefs((folder + "/FIGURE.pref").c_str()), 0);
    EXPECT_EQ(runtime::ReadPrefString("KOPF", "1"), "2");
    EXPECT_EQ(runtime::ReadPrefString("BAUCH", "1"), "5");
    // Opening another file drops the first one's keys, whether or not it opens.
    EXPECT_EQ(runtime::OpenPrefs((folder + "/missing.pref").c_str()), 0);
    EXPECT_EQ(runtime::ReadPrefString("KOPF", "1"), "1");
    EXPECT_NE(runtime::OpenPrefs((folder + "\\FIGURE.pref").c_str()), 0);
    EXPECT_EQ(runtime::ReadPrefString("KOPF", "1"), "2");
    EXPECT_EQ(runtime::OpenPrefs((folder + "/folder.pref").c_str()), 0);
    EXPECT_EQ(runtime::ReadPrefString("KOPF", "1"), "1");
    EXPECT_EQ(runtime::OpenPrefs(nullptr), 0);
    std::system(("rm -rf '" + folder + "'").c_str());
}

}  // namespace
