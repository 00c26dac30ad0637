// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Files and folders on Windows: wide paths, C library descriptors in binary mode that child
// processes do not inherit, file information by handle. A folder handle indexes a table of
// open folders' paths.
#include <fcntl.h>
#include <io.h>
#include <shlobj.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cwchar>
#include <mutex>

#include "runtime/platform/platform.h"
#include "runtime/platform/windows_text.h"

namespace runtime::platform {
namespace {

struct Folders {
    std::mutex lock;
    std::vector<std::wstring> paths;  // empty: a free handle
};

Folders folders;

std::wstring FolderPath(int folder) {
    std::lock_guard hold(folders.lock);
    return folder >= 0 && static_cast<size_t>(folder) < folders.paths.size()
               ? folders.paths[static_cast<size_t>(folder)]
               : std::wstring();
}

int AddFolder(std::wstring path) {
    std::lock_guard hold(folders.lock);
    for (size_t i = 0; i < folders.paths.size(); ++i) {
        if (folders.paths[i].empty()) {
            folders.paths[i] = std::move(path);
            return static_cast<int>(i);
        }
    }
    folders.paths.push_back(std::move(path));
    return static_cast<int>(folders.paths.size() - 1);
}

// The wide path of `path` inside `folder`; empty when the folder is not open.
std::wstring PathIn(int folder, const std::string& path) {
    if (folder == kWorkingFolder) return Wide(path);
    std::wstring base = FolderPath(folder);
    if (base.empty()) return base;
    if (base.back() != L'\\' && base.back() != L'/') base += L'\\';
    return base + Wide(path);
}

bool Describe(HANDLE handle, EntryInfo* info) {
    BY_HANDLE_FILE_INFORMATION data{};
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        *info = EntryInfo{EntryKind::kOther};
        return true;
    }
    if (!GetFileInformationByHandle(handle, &data)) return false;
    const DWORD attributes = data.dwFileAttributes;
    info->kind = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? EntryKind::kLink
                 : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0   ? EntryKind::kFolder
                                                                  : EntryKind::kRegular;
    info->size = static_cast<int64_t>(uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow);
    info->modifiedNanos =
        NanosSince1970(data.ftLastWriteTime.dwHighDateTime, data.ftLastWriteTime.dwLowDateTime);
    info->device = data.dwVolumeSerialNumber;
    info->number = uint64_t{data.nFileIndexHigh} << 32 | data.nFileIndexLow;
    return true;
}

bool LookAtWide(const std::wstring& path, bool follow, EntryInfo* info) {
    *info = EntryInfo{};
    if (path.empty()) return false;
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    HANDLE handle =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    const bool described = Describe(handle, info);
    CloseHandle(handle);
    return described;
}

std::optional<std::string> KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::optional<std::string> found;
    if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK) found = Utf8(path);
    CoTaskMemFree(path);
    return found;
}

HANDLE OsHandle(int fd) { return reinterpret_cast<HANDLE>(_get_osfhandle(fd)); }

OVERLAPPED At(uint64_t offset) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

constexpr unsigned kMostTransfer = 1u << 30;  // one ReadFile/WriteFile call's count

}  // namespace

// The desktop is always there, and Direct3D draws wherever Windows runs.
bool HasDesktop() { return true; }

bool HasGraphicsDevice() { return true; }

std::string_view PathSeparators() { return "\\/"; }

char PathListSeparator() { return ';'; }

size_t RootLength(const std::string& path) {
    const bool drive = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
                       path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    return drive ? 3 : 0;
}

std::optional<std::string> KnownSettingsHome() { return KnownFolder(FOLDERID_RoamingAppData); }

std::optional<std::string> KnownPicturesFolder() { return KnownFolder(FOLDERID_Pictures); }

bool LookAt(int folder, const std::string& path, bool follow, EntryInfo* info) {
    return LookAtWide(PathIn(folder, path), follow, info);
}

bool LookAtOpen(int fd, EntryInfo* info) {
    const HANDLE handle = OsHandle(fd);
    return handle != INVALID_HANDLE_VALUE && Describe(handle, info);
}

int OpenNoWait(int folder, const std::string& path, bool write) {
    const std::wstring wide = PathIn(folder, path);
    const int access = write ? _O_RDWR : _O_RDONLY;
    return wide.empty() ? -1 : _wopen(wide.c_str(), access | _O_BINARY | _O_NOINHERIT);
}

int OpenOwn(int folder, const std::string& path, bool create_new, int* error) {
    const std::wstring wide = PathIn(folder, path);
    EntryInfo standing;
    if (wide.empty()) {
        *error = ENOENT;
        return -1;
    }
    if (LookAtWide(wide, false, &standing) && standing.kind != EntryKind::kRegular) {
        *error = standing.kind == EntryKind::kLink ? ELOOP : create_new ? EEXIST : EISDIR;
        return -1;
    }
    const int how = create_new ? _O_WRONLY | _O_CREAT | _O_EXCL : _O_RDWR | _O_CREAT;
    const int fd = _wopen(wide.c_str(), how | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    *error = fd < 0 ? errno : 0;
    return fd;
}

int OpenRootFolder(const std::string& path) {
    const size_t root = RootLength(path);
    return root > 0 ? AddFolder(Wide(path.substr(0, root))) : -1;
}

int OpenFolderIn(int folder, const std::string& name, bool follow, uint32_t mode, bool* made) {
    const std::wstring wide = PathIn(folder, name);
    EntryInfo info;
    if (!LookAtWide(wide, follow, &info) && mode != 0 && CreateDirectoryW(wide.c_str(), nullptr)) {
        *made = true;
        LookAtWide(wide, false, &info);
    }
    return info.kind == EntryKind::kFolder ? AddFolder(wide) : -1;
}

void CloseFolder(int folder) {
    std::lock_guard hold(folders.lock);
    if (folder >= 0 && static_cast<size_t>(folder) < folders.paths.size()) {
        folders.paths[static_cast<size_t>(folder)].clear();
    }
}

void RemoveIn(int folder, const std::string& name) { DeleteFileW(PathIn(folder, name).c_str()); }

bool ListFolder(const std::string& folder, std::vector<std::string>* names) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((Wide(folder) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND;
    do {
        names->push_back(Utf8(found.cFileName));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return true;
}

int64_t ReadAtOffset(int fd, char* out, size_t size, uint64_t offset) {
    OVERLAPPED at = At(offset);
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min<size_t>(size, kMostTransfer));
    if (ReadFile(OsHandle(fd), out, want, &got, &at)) return got;
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
}

int64_t WriteAtOffset(int fd, const char* bytes, size_t size, uint64_t offset) {
    OVERLAPPED at = At(offset);
    DWORD wrote = 0;
    const DWORD want = static_cast<DWORD>(std::min<size_t>(size, kMostTransfer));
    return WriteFile(OsHandle(fd), bytes, want, &wrote, &at) ? wrote : -1;
}

int OpenFifoToWrite(const char*) { return -1; }

bool CutTo(int fd, uint64_t length) { return _chsize_s(fd, static_cast<int64_t>(length)) == 0; }

}  // namespace runtime::platform
