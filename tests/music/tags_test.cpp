// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The ID3v1 tag reader and writer on small files made in a scratch folder.
#include "music/tags.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/files/files.h"
#include "runtime/process/process.h"
#include "runtime/process/process_testing.h"
#include "tests/support/music_fixture.h"

namespace {

using music::ReadTagField;
using music::SetTagField;
using music_test::ReadFile;
using music_test::WriteFile;

std::vector<std::string> messages;
void Catch(const char* title, const char* text) {
    messages.push_back(std::string(title) + "/" + text);
}
const std::string kWarning = "Achtung/Die Datei konnte nicht gefunden werden";

// A tag image with each field's bytes as given (the rest zero).
struct TagFields {
    std::string title, artist, album, year, comment;
    uint8_t genre = 17;
};

std::vector<uint8_t> Tag(const TagFields& f) {
    std::vector<uint8_t> tag(128, 0);
    const auto put = [&tag](size_t offset, const std::string& text) {
        std::copy(text.begin(), text.end(), tag.begin() + static_cast<std::ptrdiff_t>(offset));
    };
    put(0, "TAG");
    put(3, f.title);
    put(33, f.artist);
    put(63, f.album);
    put(93, f.year);
    put(97, f.comment);
    tag[127] = f.genre;
    return tag;
}

// Audio bytes (any) followed by the tag.
std::vector<uint8_t> Song(const std::vector<uint8_t>& tag, size_t audio = 5000) {
    std::vector<uint8_t> bytes(audio, 0xAB);
    bytes.insert(bytes.end(), tag.begin(), tag.end());
    return bytes;
}

class TagTest : public ::testing::Test {
  protected:
    void SetUp() override {
        messages.clear();
        runtime::SetMessageHook(Catch);
    }
    void TearDown() override {
        runtime::CloseFileNumber(0);
        runtime::SetMessageHook(nullptr);
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        WriteFile(folder_.path() / name, bytes);
        return name;
    }

    music_test::ScratchFolder folder_;
};

TEST_F(TagTest, FieldsAreTrimmedAndMatchedInAnyCase) {
    const std::string full30 = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    const std::string file =
        Write("a.mp3", Song(Tag({full30, "  Band \t ", std::string("Disc\0zzz", 8), "1999",
                                 std::string(30, ' ')})));
    const std::pair<const char*, std::string> cases[] = {
        {"SONGTITLE", full30},  // full width, no zero byte
        {"songtitle", full30},
        {"SongTitle", full30},
        {"artist", "Band \t"},  // blanks only are trimmed
        {"ALBUM", "Disc"},      // ends at the zero byte
        {"YEAR", "1999"},
        {"COMMENT", ""},
        {"TITLE", ""},
        {"GENRE", ""},
        {"", ""},
    };
    for (const auto& [field, text] : cases) EXPECT_EQ(ReadTagField(field, file), text) << field;
    EXPECT_TRUE(messages.empty());
}

TEST_F(TagTest, PaddingAndShortYears) {
    const std::string file = Write(
        "b.mp3",
        Song(Tag({"Song" + std::string(26, ' '), std::string("Me\0\0\0", 5), "", "99  ", "x"})));
    EXPECT_EQ(ReadTagField("SONGTITLE", file), "Song");
    EXPECT_EQ(ReadTagField("ARTIST", file), "Me");
    EXPECT_EQ(ReadTagField("YEAR", file), "99");
    EXPECT_EQ(ReadTagField("COMMENT", file), "x");
}

TEST_F(TagTest, LatinOneNamesAreUpperCased) {
    const std::string file = Write("c.mp3", Song(Tag({"t", "a", "b", "2001", "c"})));
    // "\xe1lbum" upper-cases to "\xc1LBUM", which is no field name.
    EXPECT_EQ(ReadTagField("\xe1lbum", file), "");
    EXPECT_EQ(ReadTagField("aLbUm", file), "b");
}

TEST_F(TagTest, NoTagWarnsOncePerCall) {
    const std::string file = Write("plain.mp3", std::vector<uint8_t>(4000, 'x'));
    EXPECT_EQ(ReadTagField("SONGTITLE", file), "");
    EXPECT_EQ(messages, std::vector<std::string>{kWarning});
    EXPECT_EQ(ReadTagField("TITLE", file), "");
    EXPECT_EQ(SetTagField("YEAR", file, "2000"), "");
    EXPECT_EQ(messages.size(), 3u);
    EXPECT_EQ(ReadFile(folder_.path() / file), std::vector<uint8_t>(4000, 'x'));
}

TEST_F(TagTest, MissingFileIsQuiet) {
    EXPECT_EQ(ReadTagField("SONGTITLE", "nowhere.mp3"), "");
    EXPECT_EQ(SetTagField("SONGTITLE", "nowhere.mp3", "x"), "");
    EXPECT_TRUE(messages.empty());
}

// A file shorter than a tag is read from its start, zero-filled.
TEST_F(TagTest, ShortFileIsReadFromItsStart) {
    std::vector<uint8_t> shortTag = Tag({"Tiny", "", "", "", ""});
    shortTag.resize(40);
    const std::string file = Write("short.mp3", shortTag);
    EXPECT_EQ(ReadTagField("SONGTITLE", file), "Tiny");
    EXPECT_EQ(ReadTagField("ARTIST", file), "");
    EXPECT_EQ(SetTagField("SONGTITLE", file, "Longer"), "");
    EXPECT_EQ(ReadFile(folder_.path() / file), shortTag);  // not lengthened
}

TEST_F(TagTest, FileNumberZeroIsLeftOpen) {
    const std::string file = Write("d.mp3", Song(Tag({"t", "", "", "", ""}), 100));
    ReadTagField("SONGTITLE", file);
    EXPECT_EQ(runtime::OpenFileLength(0), 228);
}

TEST_F(TagTest, WriterRewritesOneFieldInPlace) {
    const std::vector<uint8_t> original =
        Song(Tag({"Old title", "Artist", "Album", "1987", "Comment"}));
    const std::string file = Write("copy.mp3", original);
    EXPECT_EQ(SetTagField("songtitle", file, "New"), "");
    EXPECT_EQ(SetTagField("YEAR", file, "2024 and more"), "");
    EXPECT_EQ(SetTagField("ARTIST", file, std::string(40, 'Z')), "");
    EXPECT_EQ(SetTagField("TITLE", file, "ignored"), "");
    EXPECT_EQ(ReadTagField("SONGTITLE", file), "New");
    EXPECT_EQ(ReadTagField("YEAR", file), "2024");
    EXPECT_EQ(ReadTagField("ARTIST", file), std::string(30, 'Z'));
    EXPECT_EQ(ReadTagField("ALBUM", file), "Album");
    EXPECT_EQ(ReadTagField("COMMENT", file), "Comment");

    const std::vector<uint8_t> after = ReadFile(folder_.path() / file);
    ASSERT_EQ(after.size(), original.size());
    EXPECT_TRUE(std::equal(original.begin(), original.end() - 128, after.begin()));
    const size_t tag = after.size() - 128;
    EXPECT_EQ(std::string(after.begin() + tag + 3, after.begin() + tag + 33),
              "New" + std::string(27, ' '));  // blank-padded to the width
    EXPECT_EQ(after[tag + 63], 'A');          // the next field untouched
    EXPECT_EQ(after[tag + 97], 'C');          // past YEAR untouched
    EXPECT_EQ(after[tag + 127], 17);          // genre kept
    EXPECT_TRUE(messages.empty());
}

}  // namespace
