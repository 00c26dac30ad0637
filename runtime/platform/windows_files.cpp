// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Files and folders on Windows: wide paths, C library descriptors in binary mode that child
// processes do not inherit, file information by handle. A folder handle indexes a table of
// open folders: each one's final path, held to that folder by a handle that shares no delete
// access (Windows renames or removes neither it nor a folder above it while it is open).
#include <fcntl.h>
#include <io.h>
#include <shlobj.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cwchar>
#include <mutex>
#include <optional>

#include "runtime/platform/platform.h"
#include "runtime/platform/windows_text.h"

namespace runtime::platform {
namespace {

struct OpenFolderEntry {
    std::wstring path;  // empty: a free handle
    HANDLE pin = INVALID_HANDLE_VALUE;
};

struct Folders {
    std::mutex lock;
    std::vector<OpenFolderEntry> open;
};

Folders folders;

constexpr DWORD kShareNoDelete = FILE_SHARE_READ | FILE_SHARE_WRITE;

std::wstring FolderPath(int folder) {
    std::lock_guard hold(folders.lock);
    return folder >= 0 && static_cast<size_t>(folder) < folders.open.size()
               ? folders.open[static_cast<size_t>(folder)].path
               : std::wstring();
}

int AddFolder(std::wstring path, HANDLE pin) {
    std::lock_guard hold(folders.lock);
    auto free = std::find_if(folders.open.begin(), folders.open.end(),
                             [](const OpenFolderEntry& entry) { return entry.path.empty(); });
    if (free == folders.open.end()) free = folders.open.insert(free, OpenFolderEntry{});
    *free = OpenFolderEntry{std::move(path), pin};
    return static_cast<int>(free - folders.open.begin());
}

// The wide path of `path` inside `folder`; empty when the folder is not open. A folder's final
// path is verbatim (it starts with \\?\ and takes no "/"), so "/" becomes "\" there.
std::wstring PathIn(int folder, const std::string& path) {
    if (folder == kWorkingFolder) return Wide(path);
    std::wstring base = FolderPath(folder);
    if (base.empty()) return base;
    if (base.back() != L'\\') base += L'\\';
    std::wstring inside = Wide(path);
    std::replace(inside.begin(), inside.end(), L'/', L'\\');
    return base + inside;
}

// The attributes and reparse tag of the open `handle` itself: a link opened as one
// (FILE_FLAG_OPEN_REPARSE_POINT) shows its own.
std::optional<FILE_ATTRIBUTE_TAG_INFO> TagOf(HANDLE handle) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag)) {
        return std::nullopt;
    }
    return tag;
}

// A symbolic link or junction: a reparse point that names another file. Others (a cloud
// placeholder, a deduplicated file) are the file itself.
bool IsLink(const FILE_ATTRIBUTE_TAG_INFO& tag) {
    return (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
           IsReparseTagNameSurrogate(tag.ReparseTag);
}

bool IsFolder(const FILE_ATTRIBUTE_TAG_INFO& tag) {
    return (tag.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool Describe(HANDLE handle, EntryInfo* info) {
    BY_HANDLE_FILE_INFORMATION data{};
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        *info = EntryInfo{EntryKind::kOther};
        return true;
    }
    const std::optional<FILE_ATTRIBUTE_TAG_INFO> tag = TagOf(handle);
    if (!tag || !GetFileInformationByHandle(handle, &data)) return false;
    info->kind = IsLink(*tag)     ? EntryKind::kLink
                 : IsFolder(*tag) ? EntryKind::kFolder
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

// The path of the open `handle` with every link in it resolved, verbatim; `fallback` when the
// system cannot say.
std::wstring FinalPath(HANDLE handle, const std::wstring& fallback) {
    std::wstring path(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD size =
            GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
        if (size == 0) break;
        if (size < path.size()) return path.substr(0, size);
        path.resize(size);  // the length it needs, its terminator included
    }
    return fallback;
}

// Opens the folder `wide` (through a link only where `follow`) and adds it to the table under
// its final path; -1 when it is no folder (or a link not to be followed). The handle shares
// no delete access, so the folder and those above it keep their names while it is open.
int OpenFolderAt(const std::wstring& wide, bool follow) {
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    HANDLE pin = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES, kShareNoDelete, nullptr,
                             OPEN_EXISTING, flags, nullptr);
    if (pin == INVALID_HANDLE_VALUE) return -1;
    const std::optional<FILE_ATTRIBUTE_TAG_INFO> tag = TagOf(pin);
    if (!tag || !IsFolder(*tag) || (!follow && IsLink(*tag))) {
        CloseHandle(pin);
        return -1;
    }
    return AddFolder(FinalPath(pin, wide), pin);
}

// Why a file the program writes itself could not be opened at `wide`, as an errno value.
int OwnOpenError(const std::wstring& wide, bool create_new) {
    const DWORD error = GetLastError();
    EntryInfo standing;
    switch (error) {
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_ACCESS_DENIED:  // also what a folder opened as a file gives
            LookAtWide(wide, false, &standing);
            return standing.kind != EntryKind::kFolder ? EACCES : create_new ? EEXIST : EISDIR;
        default:
            return EIO;
    }
}

// Why the file open as `handle` is not one the program may write itself (0: it may).
int OwnFileRefusal(HANDLE handle) {
    if (GetFileType(handle) != FILE_TYPE_DISK) return ENXIO;
    const std::optional<FILE_ATTRIBUTE_TAG_INFO> tag = TagOf(handle);
    if (!tag) return EIO;
    return IsLink(*tag) ? ELOOP : IsFolder(*tag) ? EISDIR : 0;
}

std::optional<std::string> KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::optional<std::string> found;
    if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK) found = Utf8(path);
    CoTaskMemFree(path);
    return found;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Where `parts` names from `start` of `path` end, the separator after the last included; 0
// when there are fewer, or one is empty or not closed by a separator.
size_t PastParts(const std::string& path, size_t start, int parts) {
    size_t at = start;
    for (int part = 0; part < parts; ++part) {
        const size_t end =
            std::find_if(path.begin() + static_cast<std::ptrdiff_t>(at), path.end(), IsSeparator) -
            path.begin();
        if (end == at || end == path.size()) return 0;
        at = end + 1;
    }
    return at;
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

// Roots: a drive (C:\x), a share (\\server\share\x), a device path to either
// (\\?\C:\x, \\.\C:\x, \\?\UNC\server\share\x), "/" and "\" alike. A drive-relative (C:x)
// or rooted one (\x) names a place relative to the working folders: no root.
size_t RootLength(const std::string& path) {
    const auto separator = [&](size_t at) { return at < path.size() && IsSeparator(path[at]); };
    if (path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
        separator(2)) {
        return 3;
    }
    if (!separator(0) || !separator(1)) return 0;
    if (path.size() >= 4 && (path[2] == '?' || path[2] == '.') && separator(3)) {
        const bool share = path.size() >= 8 && separator(7) &&
                           std::equal(path.begin() + 4, path.begin() + 7, "UNC",
                                      [](char c, char u) { return std::toupper(c) == u; });
        return share ? PastParts(path, 8, 2) : PastParts(path, 4, 1);
    }
    return PastParts(path, 2, 2);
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

// The name itself is opened, never what a link names (FILE_FLAG_OPEN_REPARSE_POINT), and the
// open handle is what is checked: a link swapped in after a look by name cannot be followed.
int OpenOwn(int folder, const std::string& path, bool create_new, int* error) {
    const std::wstring wide = PathIn(folder, path);
    if (wide.empty()) {
        *error = ENOENT;
        return -1;
    }
    const DWORD access = create_new ? GENERIC_WRITE : GENERIC_READ | GENERIC_WRITE;
    HANDLE handle = CreateFileW(wide.c_str(), access, kShareNoDelete, nullptr,
                                create_new ? CREATE_NEW : OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        *error = OwnOpenError(wide, create_new);
        return -1;
    }
    *error = OwnFileRefusal(handle);
    const int fd =
        *error == 0 ? _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY) : -1;
    if (fd < 0) {
        CloseHandle(handle);
        *error = *error != 0 ? *error : EMFILE;
    }
    return fd;
}

int OpenRootFolder(const std::string& path) {
    const size_t root = RootLength(path);
    return root > 0 ? OpenFolderAt(Wide(path.substr(0, root)), true) : -1;
}

int OpenFolderIn(int folder, const std::string& name, bool follow, uint32_t mode, bool* made) {
    const std::wstring wide = PathIn(folder, name);
    if (wide.empty()) return -1;
    int opened = OpenFolderAt(wide, follow);
    if (opened < 0 && mode != 0 && CreateDirectoryW(wide.c_str(), nullptr)) {
        *made = true;
        opened = OpenFolderAt(wide, false);
    }
    return opened;
}

void CloseFolder(int folder) {
    std::lock_guard hold(folders.lock);
    if (folder >= 0 && static_cast<size_t>(folder) < folders.open.size()) {
        OpenFolderEntry& entry = folders.open[static_cast<size_t>(folder)];
        if (entry.pin != INVALID_HANDLE_VALUE) CloseHandle(entry.pin);
        entry = OpenFolderEntry{};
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
