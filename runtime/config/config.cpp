// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The configuration folder from the system or the XDG variables, and create-once files inside it.
#include "runtime/config/config.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "runtime/files/files.h"
#include "runtime/files/prefs.h"
#include "runtime/platform/platform.h"

namespace runtime {
namespace {

// Closes an open folder when it goes out of scope.
struct OpenFolder {
    int handle = -1;
    explicit OpenFolder(int opened) : handle(opened) {}
    ~OpenFolder() { platform::CloseFolder(handle); }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
};

// Folders made for the configuration are the user's alone, as the XDG rules ask.
constexpr uint32_t kConfigFolderMode = 0700;

// Opens the absolute `folder` one name at a time from its root. The folders above it are
// taken as the system has them (a home folder may be a link), except those made here; the
// folder itself is never a link. -1 when it is missing (and not to be made: mode 0), a link
// or no folder.
int OpenFolderMaking(const std::string& folder, uint32_t mode) {
    const std::string_view separators = platform::PathSeparators();
    int at = platform::OpenRootFolder(folder);
    bool made = false;
    for (size_t start = platform::RootLength(folder); at >= 0 && start < folder.size();) {
        const size_t slash = std::min(folder.find_first_of(separators, start), folder.size());
        const std::string name = folder.substr(start, slash - start);
        start = slash + 1;
        if (name.empty() || name == ".") continue;
        const bool last = folder.find_first_not_of(separators, slash) == std::string::npos;
        const int next = platform::OpenFolderIn(at, name, !last && !made, mode, &made);
        platform::CloseFolder(at);
        at = next;
    }
    return at;
}

// The folder and the name of the file at the absolute `path`.
bool SplitPath(const std::string& path, std::string* folder, std::string* name) {
    const size_t root = platform::RootLength(path);
    const size_t slash = path.find_last_of(platform::PathSeparators());
    if (root == 0 || slash + 1 >= path.size()) return false;
    *folder = slash < root ? path.substr(0, root) : path.substr(0, slash);
    *name = path.substr(slash + 1);
    return *name != "." && *name != "..";
}

bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += static_cast<size_t>(wrote);
    }
    return true;
}

}  // namespace

std::string ConfigFolder(const char* program) {
    const std::string name = program != nullptr ? program : "";
    if (const std::optional<std::string> known = platform::KnownSettingsHome()) {
        return *known + "/" + name;
    }
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (platform::IsAbsolute(xdg)) {
        return std::string(xdg) + "/" + name;
    }
    const char* home = std::getenv("HOME");
    if (platform::IsAbsolute(home)) {
        return std::string(home) + "/.config/" + name;
    }
    return {};
}

int OpenFolderToWriteIn(const std::string& folder, uint32_t mode) {
    return platform::IsAbsolute(folder.c_str()) ? OpenFolderMaking(folder, mode & 0777) : -1;
}

int32_t WriteNewFile(const std::string& path, const std::string& text) {
    std::string folderPath;
    std::string name;
    if (!SplitPath(path, &folderPath, &name)) {
        return 0;
    }
    const OpenFolder folder(OpenFolderMaking(folderPath, kConfigFolderMode));
    if (folder.handle < 0) {
        return 0;
    }
    // Only a new name: an existing one, a symbolic link included, is refused, nothing followed.
    int error = 0;
    const int fd = platform::OpenOwn(folder.handle, name, true, &error);
    if (fd < 0) {
        return 0;
    }
    const bool written = WriteAll(fd, text);
    const bool closed = close(fd) == 0;
    if (!written || !closed) {
        platform::RemoveIn(folder.handle, name);
        return 0;
    }
    return 1;
}

int32_t OpenConfigPrefs(const std::string& path) {
    std::string folderPath;
    std::string name;
    std::vector<uint8_t> bytes;
    bool whole = false;
    bool read = false;
    if (SplitPath(path, &folderPath, &name)) {
        const OpenFolder folder(OpenFolderMaking(folderPath, 0));
        const int file = folder.handle >= 0 ? OpenRegularFileIn(folder.handle, name, nullptr) : -1;
        read = file >= 0 && ReadOpenFile(file, kMostConfigBytes, &bytes, &whole) && whole;
        if (file >= 0) CloseDescriptor(file);
    }
    if (!read) {
        ClosePrefs();
        return 0;
    }
    return OpenPrefsFromMemory(bytes.data(), bytes.size());
}

}  // namespace runtime
