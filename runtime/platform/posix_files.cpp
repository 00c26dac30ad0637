// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Files and folders on POSIX systems: descriptors, openat and friends, dirent listings.
// Folder handles are directory descriptors.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "runtime/platform/platform.h"

namespace runtime::platform {
namespace {

static_assert(kWorkingFolder == AT_FDCWD);

constexpr int kFolderAccess = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

EntryKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) return EntryKind::kRegular;
    if (S_ISDIR(mode)) return EntryKind::kFolder;
    if (S_ISLNK(mode)) return EntryKind::kLink;
    return EntryKind::kOther;
}

void Fill(const struct stat& status, EntryInfo* info) {
    info->kind = KindOf(status.st_mode);
    info->size = static_cast<int64_t>(status.st_size);
    info->modifiedNanos = int64_t{status.st_mtim.tv_sec} * 1000000000 + status.st_mtim.tv_nsec;
    info->device = static_cast<uint64_t>(status.st_dev);
    info->number = static_cast<uint64_t>(status.st_ino);
}

}  // namespace

bool HasDesktop() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') {
            return true;
        }
    }
    return false;
}

bool HasGraphicsDevice() {
    DIR* dir = opendir("/dev/dri");
    if (dir == nullptr) {
        return false;
    }
    bool found = false;
    while (const dirent* entry = readdir(dir)) {
        found = found || std::strncmp(entry->d_name, "renderD", 7) == 0;
    }
    closedir(dir);
    return found;
}

std::string_view PathSeparators() { return "/"; }

char PathListSeparator() { return ':'; }

size_t RootLength(const std::string& path) { return !path.empty() && path[0] == '/' ? 1 : 0; }

std::optional<std::string> KnownSettingsHome() { return std::nullopt; }

std::optional<std::string> KnownPicturesFolder() { return std::nullopt; }

bool LookAt(int folder, const std::string& path, bool follow, EntryInfo* info) {
    struct stat status {};
    if (fstatat(folder, path.c_str(), &status, follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0) {
        *info = EntryInfo{};
        return false;
    }
    Fill(status, info);
    return true;
}

bool LookAtOpen(int fd, EntryInfo* info) {
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        return false;
    }
    Fill(status, info);
    return true;
}

int OpenNoWait(int folder, const std::string& path, bool write) {
    const int access = write ? O_RDWR : O_RDONLY;
    const int fd = openat(folder, path.c_str(), access | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    return fd;
}

int OpenOwn(int folder, const std::string& path, bool create_new, int* error) {
    // O_NONBLOCK: a FIFO put there is never waited for. O_EXCL refuses any existing name.
    const int how = create_new ? O_WRONLY | O_CREAT | O_EXCL : O_RDWR | O_CREAT | O_NONBLOCK;
    const int fd =
        openat(folder, path.c_str(), how | O_NOFOLLOW | O_CLOEXEC, create_new ? 0644 : 0666);
    *error = fd < 0 ? errno : 0;
    return fd;
}

int OpenRootFolder(const std::string& path) {
    return RootLength(path) > 0 ? open("/", kFolderAccess) : -1;
}

int OpenFolderIn(int folder, const std::string& name, bool follow, uint32_t mode, bool* made) {
    const int fd = openat(folder, name.c_str(), kFolderAccess | (follow ? 0 : O_NOFOLLOW));
    if (fd >= 0 || errno != ENOENT || mode == 0) return fd;
    if (mkdirat(folder, name.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) return -1;
    *made = true;
    return openat(folder, name.c_str(), kFolderAccess | O_NOFOLLOW);
}

void CloseFolder(int folder) {
    if (folder >= 0) close(folder);
}

void RemoveIn(int folder, const std::string& name) { unlinkat(folder, name.c_str(), 0); }

bool ListFolder(const std::string& folder, std::vector<std::string>* names) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return false;
    }
    while (const dirent* entry = readdir(dir)) {
        names->emplace_back(entry->d_name);
    }
    closedir(dir);
    return true;
}

int64_t ReadAtOffset(int fd, char* out, size_t size, uint64_t offset) {
    ssize_t got = 0;
    do {
        got = pread(fd, out, size, static_cast<off_t>(offset));
    } while (got < 0 && errno == EINTR);
    return got;
}

int64_t WriteAtOffset(int fd, const char* bytes, size_t size, uint64_t offset) {
    ssize_t wrote = 0;
    do {
        wrote = pwrite(fd, bytes, size, static_cast<off_t>(offset));
    } while (wrote < 0 && errno == EINTR);
    return wrote;
}

int OpenFifoToWrite(const char* path) {
    const int fd = open(path, O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && (fstat(fd, &info) != 0 || !S_ISFIFO(info.st_mode))) {
        close(fd);
        return -1;
    }
    return fd;
}

bool CutTo(int fd, uint64_t length) { return ftruncate(fd, static_cast<off_t>(length)) == 0; }

}  // namespace runtime::platform
