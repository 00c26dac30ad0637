// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Buffered numbered files and folder listings, on files made in a temporary folder.
#include "runtime/files/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "runtime/files/files_testing.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A fresh folder under /tmp, removed with its contents afterwards.
class TempFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/vexmoor_files_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        runtime::CloseAllFiles();
        std::system(("rm -rf '" + folder_ + "'").c_str());
    }

    std::string Path(const std::string& name) const { return folder_ + "/" + name; }

    void MakeFile(const std::string& name, const Bytes& content) const {
        std::ofstream out(Path(name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(content.data()),
                  static_cast<std::streamsize>(content.size()));
    }

    void MakeFolder(const std::string& name) const { mkdir(Path(name).c_str(), 0755); }

    std::string folder_;
};

Bytes Pattern(size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<uint8_t>((i * 7 + i / 251) & 0xFF);
    }
    return bytes;
}

Bytes Slice(const Bytes& bytes, size_t from, size_t count) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
                 bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), from + count)));
}

Bytes Read(int32_t number, int32_t count) {
    Bytes out(static_cast<size_t>(count));
    out.resize(static_cast<size_t>(runtime::ReadFileBytes(number, out.data(), count)));
    return out;
}

using FilesTest = TempFolderTest;

TEST_F(FilesTest, ShortFileReadGivesWhatIsThere) {
    const Bytes content = Pattern(100);
    MakeFile("short.bin", content);
    ASSERT_NE(runtime::OpenFileForReading(0, Path("short.bin").c_str()), 0);
    EXPECT_EQ(runtime::OpenFileLength(0), 100);
    EXPECT_EQ(Read(0, 128), content);
    EXPECT_EQ(Read(0, 10), Bytes{});
}

// Small reads crossing the 4096-byte refills and large reads past the buffer give the
// file's bytes in order.
TEST_F(FilesTest, ReadsAcrossTheBufferMatchTheFile) {
    const Bytes content = Pattern(20000);
    MakeFile("long.bin", content);
    ASSERT_NE(runtime::OpenFileForReading(3, Path("long.bin").c_str()), 0);
    size_t at = 0;
    for (const int32_t count : {1000, 3000, 200, 4096, 5000, 100, 4095, 10000}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(Read(3, count), Slice(content, at, static_cast<size_t>(count)));
        at = std::min(content.size(), at + static_cast<size_t>(count));
    }
    EXPECT_EQ(runtime::SeekFile(3, 4090), 4090);
    EXPECT_EQ(Read(3, 12), Slice(content, 4090, 12));
    EXPECT_EQ(runtime::SeekFile(3, 19990), 19990);
    EXPECT_EQ(Read(3, 4096), Slice(content, 19990, 10));
}

// Small reads are served from one 4096-byte refill: bytes changed behind the file's back
// inside the buffered block are not seen, those after it are.
TEST_F(FilesTest, SmallReadsComeFromOneRefill) {
    const Bytes content = Pattern(10000);
    MakeFile("buffered.bin", content);
    ASSERT_NE(runtime::OpenFileForReading(0, Path("buffered.bin").c_str()), 0);
    EXPECT_EQ(Read(0, 1), Slice(content, 0, 1));
    MakeFile("buffered.bin", Bytes(10000, 0xEE));
    EXPECT_EQ(Read(0, 4095), Slice(content, 1, 4095));
    EXPECT_EQ(Read(0, 3), Bytes(3, 0xEE));
}

TEST_F(FilesTest, SeekBeforeTheStartKeepsThePosition) {
    const Bytes content = Pattern(300);
    MakeFile("tag.bin", content);
    ASSERT_NE(runtime::OpenFileForReading(0, Path("tag.bin").c_str()), 0);
    EXPECT_EQ(Read(0, 10), Slice(content, 0, 10));
    EXPECT_EQ(runtime::SeekFile(0, -28), 10);
    EXPECT_EQ(Read(0, 5), Slice(content, 10, 5));
    // As the tag reader does on a file under 128 bytes: its bytes from offset 0.
    MakeFile("tiny.bin", Pattern(40));
    ASSERT_NE(runtime::OpenFileForReading(1, Path("tiny.bin").c_str()), 0);
    EXPECT_EQ(runtime::SeekFile(1, runtime::OpenFileLength(1) - 128), 0);
    EXPECT_EQ(Read(1, 128), Pattern(40));
}

TEST_F(FilesTest, EmptyNumbersAndFailedOpens) {
    MakeFolder("sub");
    EXPECT_EQ(runtime::OpenFileLength(0), -1);
    EXPECT_EQ(runtime::SeekFile(0, 5), 0);
    EXPECT_EQ(Read(0, 5), Bytes{});
    EXPECT_EQ(runtime::OpenFileLength(-1), -1);
    EXPECT_EQ(runtime::OpenFileForReading(0, Path("missing.bin").c_str()), 0);
    EXPECT_EQ(runtime::OpenFileForReading(0, Path("sub").c_str()), 0);
    EXPECT_EQ(runtime::OpenFileForUpdate(0, Path("missing.bin").c_str()), 0);
    EXPECT_EQ(runtime::OpenFileLength(0), -1);
    // Opening never makes a file.
    EXPECT_NE(access(Path("missing.bin").c_str(), F_OK), 0);
}

TEST_F(FilesTest, ReuseClosesTheEarlierFileAndTablesGrow) {
    MakeFile("a.bin", Pattern(10));
    MakeFile("b.bin", Pattern(20));
    ASSERT_NE(runtime::OpenFileForReading(2, Path("a.bin").c_str()), 0);
    ASSERT_NE(runtime::OpenFileForReading(2, Path("b.bin").c_str()), 0);
    EXPECT_EQ(runtime::OpenFileLength(2), 20);
    EXPECT_EQ(runtime::OpenFileForReading(2, Path("missing.bin").c_str()), 0);
    EXPECT_EQ(runtime::OpenFileLength(2), -1);

    ASSERT_NE(runtime::OpenFileForReading(40, Path("a.bin").c_str()), 0);
    EXPECT_EQ(runtime::OpenFileLength(40), 10);
    runtime::CloseFileNumber(40);
    EXPECT_EQ(runtime::OpenFileLength(40), -1);
    ASSERT_NE(runtime::OpenFileForReading(55, Path("a.bin").c_str()), 0);
    runtime::CloseAllFiles();
    EXPECT_EQ(runtime::OpenFileLength(55), -1);
}

TEST_F(FilesTest, BackslashNamesAndUpdateInPlace) {
    MakeFolder("SFX");
    MakeFolder("SFX/Menu");
    const Bytes content = Pattern(5000);
    MakeFile("SFX/Menu/song.mid", content);
    const std::string name = folder_ + "\\SFX\\Menu\\song.mid";
    ASSERT_NE(runtime::OpenFileForReading(0, name.c_str()), 0);
    EXPECT_EQ(Read(0, 16), Slice(content, 0, 16));
    EXPECT_EQ(runtime::WriteFileBytes(0, "x", 1), 0);  // opened for reading only

    // A write after buffered reads lands at the caller's position, not the OS's.
    ASSERT_NE(runtime::OpenFileForUpdate(1, name.c_str()), 0);
    EXPECT_EQ(Read(1, 100), Slice(content, 0, 100));
    const Bytes patch = {'T', 'A', 'G'};
    EXPECT_EQ(runtime::WriteFileBytes(1, patch.data(), 3), 3);
    EXPECT_EQ(Read(1, 2), Slice(content, 103, 2));
    EXPECT_EQ(runtime::SeekFile(1, 4999), 4999);
    EXPECT_EQ(runtime::WriteFileBytes(1, patch.data(), 3), 3);
    EXPECT_EQ(runtime::OpenFileLength(1), 5002);
    runtime::CloseFileNumber(1);

    Bytes expected = content;
    std::copy(patch.begin(), patch.end(), expected.begin() + 100);
    expected.resize(4999);
    expected.insert(expected.end(), patch.begin(), patch.end());
    ASSERT_EQ(runtime::SeekFile(0, 0), 0);
    EXPECT_EQ(Read(0, 6000), expected);
}

// What the open and read helpers make of each kind of file: only regular files (through
// links too) are opened, never waiting; reads stop at the cap and say whether that was all.
TEST_F(FilesTest, RegularFilesOnlyAndReadsUpToACap) {
    const Bytes content = Pattern(5000);
    MakeFile("five.bin", content);
    MakeFile("empty.bin", {});
    MakeFolder("folder");
    ASSERT_EQ(mkfifo(Path("fifo").c_str(), 0644), 0);
    ASSERT_EQ(symlink(Path("five.bin").c_str(), Path("link.bin").c_str()), 0);
    ASSERT_EQ(symlink("/dev/zero", Path("zero").c_str()), 0);
    struct Case {
        const char* name;
        size_t cap;
        bool read;
        Bytes bytes;
        bool whole;
    };
    const std::vector<Case> cases = {
        {"five.bin", 10000, true, content, true},
        {"five.bin", 5000, true, content, true},
        {"five.bin", 4999, true, Slice(content, 0, 4999), false},
        {"five.bin", 0, true, {}, false},
        {"empty.bin", 100, true, {}, true},
        {"link.bin", 100, true, Slice(content, 0, 100), false},
        {"fifo", 100, false, {}, false},
        {"zero", 100, false, {}, false},
        {"folder", 100, false, {}, false},
        {"missing", 100, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " up to " + std::to_string(c.cap));
        const int fd = runtime::OpenRegularFile(Path(c.name));
        EXPECT_EQ(fd >= 0, c.read);
        if (fd >= 0) {
            // Reads on the descriptor wait as usual, and it is not handed to programs started.
            EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
            EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
            close(fd);
        }
        Bytes out = {1, 2, 3};
        bool whole = !c.whole;
        EXPECT_EQ(runtime::ReadRegularFile(Path(c.name), c.cap, &out, &whole), c.read);
        if (c.read) {
            EXPECT_EQ(out, c.bytes);
            EXPECT_EQ(whole, c.whole);
        }
    }
}

// A file that claims to be huge costs only the cap: sizes come from reading, not from the claim.
TEST_F(FilesTest, SparseFileIsReadOnlyToTheCap) {
    MakeFile("sparse.bin", {'K', '='});
    if (truncate(Path("sparse.bin").c_str(), off_t{1} << 40) != 0) {
        GTEST_SKIP() << "no 1 TB sparse file on this file system";
    }
    Bytes out;
    bool whole = true;
    ASSERT_TRUE(runtime::ReadRegularFile(Path("sparse.bin"), 4096, &out, &whole));
    Bytes expected(4096, 0);
    expected[0] = 'K';
    expected[1] = '=';
    EXPECT_EQ(out, expected);
    EXPECT_FALSE(whole);
    EXPECT_LE(out.capacity(), 4097u);
}

TEST(ListedNames, OnlyPlainNamesStandForAnEntryOfTheirFolder) {
    struct Case {
        const char* name;
        bool plain;
    };
    const std::vector<Case> cases = {
        {"song.mid", true},
        {"", true},
        {"..mid", true},
        {"a b.mid", true},
        {".hidden.mid", true},
        {"..\\..\\outside.mid", false},
        {"sub\\song.mid", false},
        {"sub/song.mid", false},
        {"\\", false},
        {".", false},
        {"..", false},
        // Windows' other ways out of a folder: a drive, a share, a stream of a file.
        {"C:x.mid", false},
        {"C:\\x.mid", false},
        {"\\\\host\\x.mid", false},
        {"x.mid:evil", false},
        {"song.mid:hidden.mid", false},
        {"..\\x", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runtime::IsPlainEntryName(c.name), c.plain) << c.name;
    }
}

using ListingTest = TempFolderTest;

std::multiset<std::string> ListAll(int32_t number) {
    std::multiset<std::string> names;
    while (runtime::NextDirEntry(number) != 0) {
        names.insert(runtime::DirEntryName(number));
    }
    return names;
}

// A kept listing against what happens to its folder between two listings.
struct KeptListingCase {
    const char* name;
    bool settled;  // the folder last changed long before the first listing
    void (*change)(const std::string& folder);
    const char* secondPattern;
    int64_t secondReads;
    std::multiset<std::string> secondNames;
};

void SetOldTime(const std::string& folder) {
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    utimensat(AT_FDCWD, folder.c_str(), old, 0);
}

TEST_F(ListingTest, KeptNamesServeOnlyWhileTheFolderIsUnchanged) {
    const KeptListingCase cases[] = {
        {"unchanged", true, [](const std::string&) {}, "*.mid", 0, {"a.mid"}},
        {"a song added",
         true,
         [](const std::string& f) { std::ofstream(f + "/b.mid"); },
         "*.mid",
         1,
         {"a.mid", "b.mid"}},
        {"the song removed",
         true,
         [](const std::string& f) { unlink((f + "/a.mid").c_str()); },
         "*.mid",
         1,
         {}},
        {"another folder of the same time put in its place",
         true,
         [](const std::string& f) {
             mkdir((f + ".new").c_str(), 0755);
             std::ofstream(f + ".new/c.mid");
             SetOldTime(f + ".new");
             rename(f.c_str(), (f + ".old").c_str());
             rename((f + ".new").c_str(), f.c_str());
         },
         "*.mid",
         1,
         {"c.mid"}},
        {"changed just before the first listing",
         false,
         [](const std::string&) {},
         "*.mid",
         1,
         {"a.mid"}},
        {"another pattern", true, [](const std::string&) {}, "*.txt", 1, {}},
    };
    int32_t number = 30;
    for (const KeptListingCase& c : cases) {
        const std::string folder = Path(std::to_string(number));
        MakeFolder(std::to_string(number));
        std::ofstream(folder + "/a.mid");
        if (c.settled) SetOldTime(folder);
        ASSERT_NE(runtime::ListDirectory(number, folder.c_str(), "*.mid"), 0) << c.name;
        EXPECT_EQ(ListAll(number), std::multiset<std::string>{"a.mid"}) << c.name;
        c.change(folder);
        const int64_t before = runtime::FolderReads();
        ASSERT_NE(runtime::ListDirectory(number, folder.c_str(), c.secondPattern), 0) << c.name;
        EXPECT_EQ(runtime::FolderReads() - before, c.secondReads) << c.name;
        EXPECT_EQ(ListAll(number), c.secondNames) << c.name;
        ++number;
    }
}

TEST_F(ListingTest, MissingFolderAndNoMatch) {
    EXPECT_EQ(runtime::DirEntryName(1), "");
    EXPECT_EQ(runtime::ListDirectory(1, Path("nothing").c_str(), "*.mid"), 0);
    EXPECT_EQ(runtime::NextDirEntry(1), 0);
    EXPECT_EQ(runtime::DirEntryName(1), "");
    MakeFile("a.txt", {});
    EXPECT_NE(runtime::ListDirectory(1, folder_.c_str(), "*.mid"), 0);
    EXPECT_EQ(runtime::NextDirEntry(1), 0);
    EXPECT_EQ(runtime::NextDirEntry(7), 0);
}

// Wildcards any case, "?" as one character, files and folders alike, "." and ".." under "*.*".
TEST_F(ListingTest, PatternsMatchWithoutRegardToCase) {
    MakeFile("One.MID", {});
    MakeFile("two.mid", {});
    MakeFile("three.midi", {});
    MakeFile("README", {});
    MakeFile(".hidden.mid", {});
    MakeFolder("sub.mid");
    struct Case {
        const char* pattern;
        std::multiset<std::string> names;
    };
    const std::vector<Case> cases = {
        {"*.mid", {"One.MID", "two.mid", ".hidden.mid", "sub.mid"}},
        {"*.MID", {"One.MID", "two.mid", ".hidden.mid", "sub.mid"}},
        {"???.mid", {"One.MID", "two.mid", "sub.mid"}},
        {"t*", {"two.mid", "three.midi"}},
        {"*i", {"three.midi"}},
        {"readme", {"README"}},
        {"*.*",
         {".", "..", "One.MID", "two.mid", "three.midi", "README", ".hidden.mid", "sub.mid"}},
        {"", {".", "..", "One.MID", "two.mid", "three.midi", "README", ".hidden.mid", "sub.mid"}},
        {"*", {".", "..", "One.MID", "two.mid", "three.midi", "README", ".hidden.mid", "sub.mid"}},
        {"*e*.*d", {"One.MID", ".hidden.mid"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        ASSERT_NE(runtime::ListDirectory(2, folder_.c_str(), c.pattern), 0);
        EXPECT_EQ(ListAll(2), c.names);
        EXPECT_EQ(runtime::NextDirEntry(2), 0);
    }
}

TEST_F(ListingTest, SeparatorAddedOnlyWhenMissing) {
    MakeFolder("SFX");
    MakeFile("SFX/a.mid", {});
    MakeFile("SFX/b.mid", {});
    ASSERT_EQ(chdir(folder_.c_str()), 0);
    for (const char* folder : {"SFX", "SFX\\"}) {
        SCOPED_TRACE(folder);
        ASSERT_NE(runtime::ListDirectory(1, folder, "*.mid"), 0);
        EXPECT_EQ(ListAll(1), (std::multiset<std::string>{"a.mid", "b.mid"}));
    }
    // No folder: the pattern is searched from the current directory, and may name one.
    ASSERT_NE(runtime::ListDirectory(1, "", "SFX\\a.*"), 0);
    EXPECT_EQ(ListAll(1), (std::multiset<std::string>{"a.mid"}));
    ASSERT_NE(runtime::ListDirectory(1, nullptr, "S?X"), 0);
    EXPECT_EQ(ListAll(1), (std::multiset<std::string>{"SFX"}));
    ASSERT_NE(runtime::ListDirectory(1, folder_.c_str(), "SFX"), 0);
    EXPECT_EQ(ListAll(1), (std::multiset<std::string>{"SFX"}));
}

TEST_F(ListingTest, EntriesComeOneByOneAndNamesStay) {
    MakeFile("only.mid", {});
    ASSERT_NE(runtime::ListDirectory(20, folder_.c_str(), "*.mid"), 0);
    EXPECT_EQ(runtime::NextDirEntry(20), 1);
    EXPECT_EQ(runtime::DirEntryName(20), "only.mid");
    EXPECT_EQ(runtime::NextDirEntry(20), 0);
    EXPECT_EQ(runtime::NextDirEntry(20), 0);
    // Reusing the number replaces the listing.
    EXPECT_EQ(runtime::ListDirectory(20, Path("gone").c_str(), "*.mid"), 0);
    EXPECT_EQ(runtime::DirEntryName(20), "");
}

TEST_F(ListingTest, SearchPathOver260Fails) {
    // A folder whose search path with "*.mid" is exactly 260 characters.
    const size_t nameLength = 260 - folder_.size() - 1 - 1 - 5;
    ASSERT_LT(nameLength, 255u);
    const std::string deep = std::string(nameLength, 'd');
    MakeFolder(deep);
    MakeFile(deep + "/x.mid", {});
    ASSERT_EQ(Path(deep).size() + 1 + 5, 260u);
    ASSERT_NE(runtime::ListDirectory(0, Path(deep).c_str(), "*.mid"), 0);
    EXPECT_EQ(ListAll(0), (std::multiset<std::string>{"x.mid"}));
    EXPECT_EQ(runtime::ListDirectory(0, Path(deep).c_str(), "**.mid"), 0);
    EXPECT_EQ(runtime::NextDirEntry(0), 0);
}

}  // namespace
