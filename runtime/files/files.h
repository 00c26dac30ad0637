// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Numbered files read through a 4096-byte buffer, and numbered directory listings.
// Names use the game's "\" separators, turned into "/" here. Every file is opened without
// waiting and only when it is a regular file; numbers above 65535 are refused.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/platform/platform.h"

namespace runtime {

// A name in the game's form ("SFX\\Menu\\x.mid") as a POSIX path ("SFX/Menu/x.mid"); every
// runtime service that opens a file by the game's name goes through this.
std::string PosixPath(const std::string& name);

// Whether a name that came from a listing can stand for one entry of its folder in a path
// text: no "\" or "/" (which would lead into other folders), no ":" (on Windows a drive,
// "C:x", or a stream of a file, "x.mid:y"), and not "." or "..". One rule on every system.
bool IsPlainEntryName(const std::string& name);

// An open file's size and last modification as its descriptor gave them.
struct FileStamp {
    int64_t size = 0;
    int64_t modifiedNanos = 0;
    bool operator==(const FileStamp&) const = default;
};

// The folder that relative names are looked up in, for OpenRegularFileIn.
inline constexpr int kWorkingFolder = platform::kWorkingFolder;

// The one way a file that came from outside the program (the player's folder) is opened for
// reading: `path` inside the open folder `folder` (a descriptor, or kWorkingFolder), never
// waiting, and anything but a regular file (a FIFO, a device, a folder) is refused as if it
// were missing. A link to a regular file is followed. Returns a close-on-exec descriptor with
// blocking reads, or -1; *stamp (when not null) is what that descriptor says of the file.
int OpenRegularFileIn(int folder, const std::string& path, FileStamp* stamp);

// OpenRegularFileIn for a path from the working folder, without the stamp.
int OpenRegularFile(const std::string& posixPath);

// Whether `posixPath` names a regular file (or a link to one) now.
bool IsRegularFile(const std::string& posixPath);

// Reads at most maxBytes of the open file `fd` from where it stands into *out, and sets
// *whole to whether that was the rest of the file. False on a read error. The caller closes.
bool ReadOpenFile(int fd, size_t maxBytes, std::vector<uint8_t>* out, bool* whole);

// Opens the file as OpenRegularFile does, then reads it as ReadOpenFile does. False when it
// cannot be opened or read.
bool ReadRegularFile(const std::string& posixPath, size_t maxBytes, std::vector<uint8_t>* out,
                     bool* whole);

// Opens an existing regular file for reading under `number` (closing what was open there);
// 0 for a missing file, anything but a regular file, or a number outside 0..65535.
int32_t OpenFileForReading(int32_t number, const char* name);

// Opens an existing file for reading and writing in place (the tag writer uses it).
int32_t OpenFileForUpdate(int32_t number, const char* name);

// Size in bytes, including buffered bytes not yet written; -1 when nothing is open.
int64_t OpenFileLength(int32_t number);

// Moves to an absolute position; before the start fails and keeps the position. Returns
// the low 32 bits of the position after the call, 0 when nothing is open.
int32_t SeekFile(int32_t number, int64_t position);

// Reads up to count bytes; returns how many were read (fewer at the end of the file).
int32_t ReadFileBytes(int32_t number, void* destination, int32_t count);

// Writes count bytes at the current position (files opened for update), straight to the
// file; returns the count written, 0 for a file opened for reading only.
int32_t WriteFileBytes(int32_t number, const void* source, int32_t count);

// Writes what is pending and closes the file.
void CloseFileNumber(int32_t number);

// Closes every open file (part of ShutdownRuntime).
void CloseAllFiles();

// Why OpenOwnFile refused a path.
enum class OwnFileRefusal : int32_t { kNone = 0, kLink, kNotRegular, kFailed };

// Opens `posixPath` for reading and writing as a file the program writes itself, made when
// missing: never through a symbolic link (kLink), never waiting on a FIFO or device and only
// a regular file (kNotRegular), kFailed for any other error. Returns a close-on-exec
// descriptor, or -1 with *refusal saying why.
int OpenOwnFile(const std::string& posixPath, OwnFileRefusal* refusal);

// The size of the open file `fd` in bytes, -1 when it cannot be had.
int64_t DescriptorSize(int fd);

// Reads up to `size` bytes of `fd` at `offset` without moving its position (an interrupted
// read is taken again): the count read, 0 at the end of the file, -1 on an error.
int64_t ReadAt(int fd, char* out, size_t size, uint64_t offset);

// Writes all of `bytes` to `fd` at `offset`; false when the file took less.
bool WriteAt(int fd, std::string_view bytes, uint64_t offset);

// Cuts the file `fd` back to `length` bytes; false when it could not be cut.
bool CutFileTo(int fd, uint64_t length);

// Closes `fd`; false when closing found an error of an earlier write.
bool CloseDescriptor(int fd);

// Starts listing the entries of `folder` that match `pattern` ("*" and "?", any case; an
// empty pattern means "*.*"). Non-zero when the listing started, also when nothing
// matches; 0 when the folder cannot be searched or the search path passes 260 characters.
// The matching names are kept per number and the folder is read again only when it changed
// (its identity or modification time), or when it changed so lately that a change within
// the file system's time resolution could still be missed.
int32_t ListDirectory(int32_t number, const char* folder, const char* pattern);

// Non-zero when an entry is current after the call, 0 at the end.
int32_t NextDirEntry(int32_t number);

// The current entry's name without its folder; empty when no listing exists.
std::string DirEntryName(int32_t number);

}  // namespace runtime
