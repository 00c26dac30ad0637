// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Numbered files read through a 4096-byte buffer, and numbered folder listings with
// case-insensitive wildcard matching, over descriptors and the platform's folder calls.
#include "runtime/files/files.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "runtime/files/files_testing.h"
#include "runtime/platform/platform.h"

namespace runtime {
namespace {

constexpr int32_t kTableStep = 16;
// The largest file or listing number a table grows to hold, as for sprites and quads.
constexpr int32_t kMaxNumber = 65535;
constexpr int32_t kBufferSize = 4096;
constexpr size_t kMaxSearchPath = 260;
// A folder changed this lately may change again within the same modification time (file
// systems keep times in coarse steps, some in two seconds), so its names are read again.
constexpr int64_t kSettledNanos = int64_t{3} * 1000000000;

// What tells one read of a folder from the next: which folder, and when it last changed.
struct FolderStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t modifiedNanos = 0;
    bool operator==(const FolderStamp&) const = default;
};

// A file record. Reads go through `buffer`: the `count` bytes not yet consumed end at
// `lastRefill`, and the OS position is that many bytes ahead of the caller's. Writes go
// straight to the file, so the buffer never holds bytes not yet written.
struct FileRecord {
    int fd = -1;  // -1: no file under this number
    std::unique_ptr<uint8_t[]> buffer;
    int32_t bufferSize = 0;
    int32_t count = 0;
    int32_t lastRefill = 0;
    int32_t mode = 1;
    bool writable = false;
};

// A listing record: the matching names of one read of `directory`, and where the caller
// stands in them. The names stay while the folder is unchanged, so listing it again costs
// one stat; the current name is kept after the end, as the platform's find data keeps the
// last entry found.
struct ListingRecord {
    bool exists = false;
    std::string directory;
    std::string pattern;
    FolderStamp stamp;
    bool trusted = false;  // the folder had not changed for a while when it was read
    std::vector<std::string> names;
    size_t current = 0;  // names[current] is the current entry, when there is one
    bool started = false;
};

struct FilesState {
    std::vector<FileRecord> files = std::vector<FileRecord>(kTableStep);
    std::vector<ListingRecord> listings;  // made by the first ListDirectory
    int64_t folderReads = 0;
};

FilesState state;

template <typename Record>
Record* GrowFor(std::vector<Record>* table, int32_t number) {
    if (number < 0 || number > kMaxNumber) {
        return nullptr;
    }
    if (static_cast<size_t>(number) >= table->size()) {
        table->resize(static_cast<size_t>(number) + kTableStep);
    }
    return &(*table)[static_cast<size_t>(number)];
}

// The open file under `number`, or null.
FileRecord* OpenFile(int32_t number) {
    if (number < 0 || static_cast<size_t>(number) >= state.files.size()) {
        return nullptr;
    }
    FileRecord& record = state.files[static_cast<size_t>(number)];
    return record.fd >= 0 ? &record : nullptr;
}

// Repeats a read or write call until `count` bytes went through, the file ended or an
// error other than an interruption came; the number of bytes that went through.
template <typename Call>
int32_t Transfer(int32_t count, Call call) {
    int32_t total = 0;
    while (total < count) {
        const ssize_t done = call(total);
        if (done < 0 && errno == EINTR) {
            continue;
        }
        if (done <= 0) {
            break;
        }
        total += static_cast<int32_t>(done);
    }
    return total;
}

int32_t ReadFully(int fd, uint8_t* destination, int32_t count) {
    return Transfer(count, [&](int32_t done) {
        return read(fd, destination + done, static_cast<size_t>(count - done));
    });
}

// Puts the OS position back where the caller is and forgets the read-ahead.
void DropReadAhead(FileRecord* file) {
    if (file->count > 0) {
        lseek(file->fd, -static_cast<off_t>(file->count), SEEK_CUR);
    }
    file->count = 0;
    file->lastRefill = 0;
    file->mode = 1;
}

FileStamp StampOf(const platform::EntryInfo& info) { return {info.size, info.modifiedNanos}; }

// Opens a regular file without waiting, for reading or also writing; -1 for anything else. The
// first look goes by name, so a device or FIFO is never even opened; the second by the
// descriptor, so a name swapped in between is refused as well.
int OpenRegular(int folder, const std::string& path, bool write, FileStamp* stamp) {
    platform::EntryInfo info;
    if (!platform::LookAt(folder, path, true, &info) ||
        info.kind != platform::EntryKind::kRegular) {
        return -1;
    }
    const int fd = platform::OpenNoWait(folder, path, write);
    if (fd < 0) {
        return -1;
    }
    if (!platform::LookAtOpen(fd, &info) || info.kind != platform::EntryKind::kRegular) {
        close(fd);
        return -1;
    }
    if (stamp != nullptr) {
        *stamp = StampOf(info);
    }
    return fd;
}

int32_t OpenFileWith(int32_t number, const char* name, bool write) {
    FileRecord* record = GrowFor(&state.files, number);
    if (record == nullptr || name == nullptr) {
        return 0;
    }
    CloseFileNumber(number);
    const int fd = OpenRegular(kWorkingFolder, PosixPath(name), write, nullptr);
    if (fd < 0) {
        return 0;
    }
    record->fd = fd;
    record->buffer = std::make_unique<uint8_t[]>(kBufferSize);
    record->bufferSize = kBufferSize;
    record->count = 0;
    record->lastRefill = 0;
    record->mode = 1;
    record->writable = write;
    return 1;
}

// Reads until `count` bytes or the end of the file; false on a read error.
bool ReadUpTo(int fd, uint8_t* destination, size_t count, size_t* got) {
    *got = 0;
    while (*got < count) {
        const ssize_t n = read(fd, destination + *got, count - *got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            break;
        }
        *got += static_cast<size_t>(n);
    }
    return true;
}

// Wildcard match without regard to ASCII case: "*" any run, "?" one character.
bool WildcardMatch(const char* pattern, const char* name) {
    const char* starPattern = nullptr;
    const char* starName = nullptr;
    while (*name != '\0') {
        const unsigned char p = static_cast<unsigned char>(*pattern);
        const unsigned char c = static_cast<unsigned char>(*name);
        if (p == '*') {
            starPattern = ++pattern;
            starName = name;
        } else if (p != '\0' && (p == '?' || std::tolower(p) == std::tolower(c))) {
            ++pattern;
            ++name;
        } else if (starPattern != nullptr) {
            pattern = starPattern;
            name = ++starName;
        } else {
            return false;
        }
    }
    while (*pattern == '*') {
        ++pattern;
    }
    return *pattern == '\0';
}

// As the platform matches: "*.*" takes every name, with or without a dot.
bool EntryMatches(const std::string& pattern, const char* name) {
    return pattern == "*.*" || WildcardMatch(pattern.c_str(), name);
}

// The folder's stamp; false when it is no folder that can be read.
bool FolderStampOf(const std::string& directory, FolderStamp* stamp) {
    platform::EntryInfo info;
    if (!platform::LookAt(kWorkingFolder, directory, true, &info) ||
        info.kind != platform::EntryKind::kFolder) {
        return false;
    }
    *stamp = {info.device, info.number, info.modifiedNanos};
    return true;
}

// Reads the folder's matching names into the listing; false when it cannot be opened.
bool ReadFolder(ListingRecord* listing) {
    std::vector<std::string> names;
    if (!platform::ListFolder(listing->directory, &names)) {
        return false;
    }
    ++state.folderReads;
    listing->names.clear();
    for (std::string& name : names) {
        if (EntryMatches(listing->pattern, name.c_str())) {
            listing->names.push_back(std::move(name));
        }
    }
    listing->trusted = platform::WallClockNanos() - listing->stamp.modifiedNanos > kSettledNanos;
    return true;
}

// The folder's names as they stand now: the kept ones while the folder is unchanged.
bool RefreshListing(ListingRecord* listing, const std::string& directory,
                    const std::string& pattern) {
    FolderStamp stamp;
    if (!FolderStampOf(directory, &stamp)) {
        return false;
    }
    const bool same = listing->exists && listing->trusted && listing->stamp == stamp &&
                      listing->directory == directory && listing->pattern == pattern;
    if (same) {
        return true;
    }
    listing->directory = directory;
    listing->pattern = pattern;
    listing->stamp = stamp;
    return ReadFolder(listing);
}

// folder + "\" (when missing) + pattern, or "" when it passes the platform's 260 characters.
std::string SearchPath(const char* folder, const char* pattern) {
    std::string path = folder != nullptr ? folder : "";
    if (!path.empty() && path.back() != '\\') {
        path += '\\';
    }
    path += pattern != nullptr && *pattern != '\0' ? pattern : "*.*";
    return path.size() <= kMaxSearchPath ? path : std::string();
}

ListingRecord* ExistingListing(int32_t number) {
    if (number < 0 || static_cast<size_t>(number) >= state.listings.size()) {
        return nullptr;
    }
    ListingRecord& listing = state.listings[static_cast<size_t>(number)];
    return listing.exists ? &listing : nullptr;
}

}  // namespace

std::string PosixPath(const std::string& name) {
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

bool IsPlainEntryName(const std::string& name) {
    return name.find_first_of("\\/:") == std::string::npos && name != "." && name != "..";
}

int OpenRegularFileIn(int folder, const std::string& path, FileStamp* stamp) {
    return OpenRegular(folder, path, false, stamp);
}

int OpenRegularFile(const std::string& posixPath) {
    return OpenRegular(kWorkingFolder, posixPath, false, nullptr);
}

bool IsRegularFile(const std::string& posixPath) {
    platform::EntryInfo info;
    return platform::LookAt(kWorkingFolder, posixPath, true, &info) &&
           info.kind == platform::EntryKind::kRegular;
}

bool ReadOpenFile(int fd, size_t maxBytes, std::vector<uint8_t>* out, bool* whole) {
    // Sized by what the file claims (nothing when that cannot be had), grown if it holds
    // more; one byte past the cap tells whether it goes on beyond it.
    platform::EntryInfo info;
    const off_t here = std::max<off_t>(lseek(fd, 0, SEEK_CUR), 0);
    if (!platform::LookAtOpen(fd, &info)) {
        info.size = 0;
    }
    const size_t claimed = static_cast<size_t>(std::max<int64_t>(info.size - here, 0));
    const size_t limit = std::min(maxBytes, SIZE_MAX - 1) + 1;
    size_t want = std::min(claimed + 1, limit);
    size_t total = 0;
    bool ok = true;
    for (;;) {
        out->resize(want);
        size_t got = 0;
        ok = ReadUpTo(fd, out->data() + total, want - total, &got);
        total += got;
        if (!ok || total < want || want == limit) {
            break;
        }
        want = std::min(want * 2, limit);
    }
    *whole = total <= maxBytes;
    out->resize(std::min(total, maxBytes));
    return ok;
}

bool ReadRegularFile(const std::string& posixPath, size_t maxBytes, std::vector<uint8_t>* out,
                     bool* whole) {
    const int fd = OpenRegularFile(posixPath);
    if (fd < 0) {
        return false;
    }
    const bool ok = ReadOpenFile(fd, maxBytes, out, whole);
    close(fd);
    return ok;
}

int32_t OpenFileForReading(int32_t number, const char* name) {
    return OpenFileWith(number, name, false);
}

int32_t OpenFileForUpdate(int32_t number, const char* name) {
    return OpenFileWith(number, name, true);
}

int64_t OpenFileLength(int32_t number) {
    const FileRecord* file = OpenFile(number);
    platform::EntryInfo info;
    if (file == nullptr || !platform::LookAtOpen(file->fd, &info)) {
        return -1;
    }
    return info.size;  // writes are never held back
}

int32_t SeekFile(int32_t number, int64_t position) {
    FileRecord* file = OpenFile(number);
    if (file == nullptr) {
        return 0;
    }
    // Refused before anything changes, so the caller's position really stays.
    if (position < 0) {
        const off_t here = lseek(file->fd, 0, SEEK_CUR) - file->count;
        return static_cast<int32_t>(static_cast<uint32_t>(here));
    }
    DropReadAhead(file);
    const off_t there = lseek(file->fd, static_cast<off_t>(position), SEEK_SET);
    return static_cast<int32_t>(static_cast<uint32_t>(there));
}

int32_t ReadFileBytes(int32_t number, void* destination, int32_t count) {
    FileRecord* file = OpenFile(number);
    if (file == nullptr || destination == nullptr || count <= 0) {
        return 0;
    }
    uint8_t* out = static_cast<uint8_t*>(destination);
    const uint8_t* buffered = file->buffer.get() + (file->lastRefill - file->count);
    if (file->count >= count) {
        std::memcpy(out, buffered, static_cast<size_t>(count));
        file->count -= count;
        return count;
    }
    const int32_t fromBuffer = file->count;
    std::memcpy(out, buffered, static_cast<size_t>(fromBuffer));
    file->count = 0;
    const int32_t rest = count - fromBuffer;
    if (rest >= file->bufferSize) {
        return fromBuffer + ReadFully(file->fd, out + fromBuffer, rest);
    }
    file->lastRefill = ReadFully(file->fd, file->buffer.get(), file->bufferSize);
    const int32_t taken = std::min(rest, file->lastRefill);
    std::memcpy(out + fromBuffer, file->buffer.get(), static_cast<size_t>(taken));
    file->count = file->lastRefill - taken;
    return fromBuffer + taken;
}

int32_t WriteFileBytes(int32_t number, const void* source, int32_t count) {
    FileRecord* file = OpenFile(number);
    if (file == nullptr || !file->writable || source == nullptr || count <= 0) {
        return 0;
    }
    DropReadAhead(file);
    const uint8_t* in = static_cast<const uint8_t*>(source);
    return Transfer(count, [&](int32_t done) {
        return write(file->fd, in + done, static_cast<size_t>(count - done));
    });
}

void CloseFileNumber(int32_t number) {
    FileRecord* file = OpenFile(number);
    if (file != nullptr) {
        close(file->fd);
        *file = FileRecord{};
    }
}

void CloseAllFiles() {
    for (size_t number = 0; number < state.files.size(); ++number) {
        CloseFileNumber(static_cast<int32_t>(number));
    }
}

int32_t ListDirectory(int32_t number, const char* folder, const char* pattern) {
    if (state.listings.empty()) {
        state.listings.resize(kTableStep);
    }
    ListingRecord* listing = GrowFor(&state.listings, number);
    if (listing == nullptr) {
        return 0;
    }
    const std::string path = PosixPath(SearchPath(folder, pattern));
    const size_t slash = path.rfind('/');
    const std::string directory =
        slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string entries = slash == std::string::npos ? path : path.substr(slash + 1);
    if (path.empty() || !RefreshListing(listing, directory, entries)) {
        *listing = ListingRecord{};
        return 0;
    }
    listing->exists = true;
    listing->current = 0;
    listing->started = false;
    return 1;
}

int32_t NextDirEntry(int32_t number) {
    ListingRecord* listing = ExistingListing(number);
    if (listing == nullptr) {
        return 0;
    }
    if (!listing->started) {
        listing->started = true;
        return listing->names.empty() ? 0 : 1;  // the first entry is already current
    }
    if (listing->current + 1 >= listing->names.size()) {
        return 0;
    }
    ++listing->current;
    return 1;
}

std::string DirEntryName(int32_t number) {
    const ListingRecord* listing = ExistingListing(number);
    if (listing == nullptr || listing->current >= listing->names.size()) {
        return {};
    }
    return listing->names[listing->current];
}

int64_t FolderReads() { return state.folderReads; }

}  // namespace runtime
