// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// What the runtime needs of the operating system beyond SDL: clocks, sleeping, environment
// variables, threads that leave signals to the main thread, and files and folders by UTF-8
// paths. One implementation per system (posix*.cpp, windows*.cpp), chosen by the build.
#pragma once
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace runtime::platform {

// Nanoseconds on a clock that never steps back; the frame pacing's time base.
int64_t MonotonicNanos();

// Milliseconds since the system started, sleep included.
uint64_t MillisSinceBoot();

// Nanoseconds since 1970 on the wall clock.
int64_t WallClockNanos();

// Sleeps until MonotonicNanos() reaches `deadline` (returns at once when it has passed),
// with the finest wake-up the system offers.
void SleepUntil(int64_t deadline);

// Asks for fine timer wake-ups on the calling thread (the frame pacing's).
void UseFineTimers();

// Read-only program data (the embedded assets) read once and not needed for now: the memory
// pages wholly inside data[0..size) are given back, to be read again from the program file
// if they are touched later. Pages the range only partly covers stay.
void ReleaseReadOnlyPages(const void* data, size_t size);

// Threads started from now on allocate from the heap the main thread does. The program's few
// threads allocate little beside it, and a heap of each one's own would keep, unused, much of
// what its thread freed (the soundfont's load leaves megabytes of holes). Called before the
// first thread starts.
void ShareOneHeap();

// Sets the environment variable `name` to `value` (UTF-8) for this process.
void SetEnvironment(const char* name, const char* value);

// The local time of `when`.
std::tm LocalTime(std::time_t when);

// Starts `body` on a new thread that leaves Ctrl+C and termination requests to the main
// thread, as do the threads it starts.
std::thread StartQuietThread(std::function<void()> body);

// Whether a desktop is there to open windows on (POSIX: DISPLAY or WAYLAND_DISPLAY names one).
bool HasDesktop();

// Whether the machine has a graphics device to draw with, not only a software rasteriser
// (Linux: a render node under /dev/dri).
bool HasGraphicsDevice();

// ---- Files and folders. Paths are UTF-8; Windows takes "\\" and "/" alike. An open folder
// is a handle (>= 0) that names files inside it; kWorkingFolder stands for the working one.
inline constexpr int kWorkingFolder = -100;

// The characters that part the names of a path.
std::string_view PathSeparators();

// The character that parts the paths of a list in one variable (POSIX ':', Windows ';').
char PathListSeparator();

// How long the root of the absolute `path` is, its separator included ("/"; on Windows "C:\\",
// "\\\\server\\share\\", "\\\\?\\C:\\"); 0 for a relative path.
size_t RootLength(const std::string& path);

// A path that names its place from a root (an environment variable's value, say); false for
// nullptr.
inline bool IsAbsolute(const char* path) { return path != nullptr && RootLength(path) > 0; }

// The folder settings are kept in when the system names one (Windows: %APPDATA%);
// nullopt where the XDG rules decide.
std::optional<std::string> KnownSettingsHome();

// The user's pictures folder when the system names one (Windows: Pictures); nullopt where
// the XDG rules decide.
std::optional<std::string> KnownPicturesFolder();

// What a look at a path or an open file found.
enum class EntryKind { kMissing, kRegular, kFolder, kLink, kOther };
struct EntryInfo {
    EntryKind kind = EntryKind::kMissing;
    int64_t size = 0;
    int64_t modifiedNanos = 0;  // since 1970
    uint64_t device = 0;        // device and number together tell one file from another
    uint64_t number = 0;
};

// Looks at `path` in `folder`, following links (`follow`) or not. False when nothing is there.
bool LookAt(int folder, const std::string& path, bool follow, EntryInfo* info);

// Looks at the open file `fd`.
bool LookAtOpen(int fd, EntryInfo* info);

// Opens `path` in `folder` for reading (or reading and writing) without waiting on a FIFO or
// device, not inherited by child processes, reads blocking afterwards. -1 on failure.
int OpenNoWait(int folder, const std::string& path, bool write);

// Makes `path` in `folder` if nothing stands there, for reading and writing (`create_new`:
// only a new file, for writing), never through a link. -1 with *error set (errno values:
// ELOOP for a link, EEXIST, EISDIR, ENXIO or EWOULDBLOCK for no regular file).
int OpenOwn(int folder, const std::string& path, bool create_new, int* error);

// The root folder of the absolute `path`; the folder `name` inside the open `folder`,
// following a link only where `follow`, made with `mode` first when missing and `mode` is
// not 0 (*made is then set). -1 when there is none.
int OpenRootFolder(const std::string& path);
int OpenFolderIn(int folder, const std::string& name, bool follow, uint32_t mode, bool* made);
void CloseFolder(int folder);

// Removes the file `name` from the open folder.
void RemoveIn(int folder, const std::string& name);

// The names in `folder` ("." and ".." included where the system lists them); false when it
// cannot be read.
bool ListFolder(const std::string& folder, std::vector<std::string>* names);

// Reads or writes at `offset` of `fd`, taken again when interrupted: the count, -1 on error.
int64_t ReadAtOffset(int fd, char* out, size_t size, uint64_t offset);
int64_t WriteAtOffset(int fd, const char* bytes, size_t size, uint64_t offset);

// The write end of the FIFO at `path`, opened without blocking or following a link; -1 for
// anything else (Windows has no FIFOs in its file system: always -1).
int OpenFifoToWrite(const char* path);

// Cuts `fd` to `length` bytes; false on failure.
bool CutTo(int fd, uint64_t length);

}  // namespace runtime::platform
