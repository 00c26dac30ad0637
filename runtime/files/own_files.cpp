// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Files the program writes itself (a demo recording), over descriptors: opened only where
// the path is the program's own to write, read and written at absolute offsets.
#include <errno.h>
#include <unistd.h>

#include "runtime/files/files.h"

namespace runtime {
namespace {

// What stands at `path` before it is opened: nothing, or a regular file, is no refusal.
OwnFileRefusal StandingRefusal(const std::string& path) {
    platform::EntryInfo info;
    if (!platform::LookAt(kWorkingFolder, path, false, &info)) {
        return OwnFileRefusal::kNone;
    }
    if (info.kind == platform::EntryKind::kLink) {
        return OwnFileRefusal::kLink;
    }
    return info.kind == platform::EntryKind::kRegular ? OwnFileRefusal::kNone
                                                      : OwnFileRefusal::kNotRegular;
}

OwnFileRefusal OpenRefusal(int error) {
    switch (error) {
        case ELOOP:
            return OwnFileRefusal::kLink;
        case EISDIR:
        case ENXIO:
        case EWOULDBLOCK:
            return OwnFileRefusal::kNotRegular;
        default:
            return OwnFileRefusal::kFailed;
    }
}

}  // namespace

int OpenOwnFile(const std::string& posixPath, OwnFileRefusal* refusal) {
    *refusal = StandingRefusal(posixPath);
    if (*refusal != OwnFileRefusal::kNone) {
        return -1;
    }
    int error = 0;
    const int fd = platform::OpenOwn(kWorkingFolder, posixPath, false, &error);
    if (fd < 0) {
        *refusal = OpenRefusal(error);
        return -1;
    }
    platform::EntryInfo info;
    if (!platform::LookAtOpen(fd, &info) || info.kind != platform::EntryKind::kRegular) {
        close(fd);
        *refusal = OwnFileRefusal::kNotRegular;
        return -1;
    }
    return fd;
}

int64_t DescriptorSize(int fd) {
    platform::EntryInfo info;
    return platform::LookAtOpen(fd, &info) ? info.size : -1;
}

int64_t ReadAt(int fd, char* out, size_t size, uint64_t offset) {
    return platform::ReadAtOffset(fd, out, size, offset);
}

bool WriteAt(int fd, std::string_view bytes, uint64_t offset) {
    while (!bytes.empty()) {
        const int64_t wrote = platform::WriteAtOffset(fd, bytes.data(), bytes.size(), offset);
        if (wrote <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(wrote));
        offset += static_cast<uint64_t>(wrote);
    }
    return true;
}

bool CutFileTo(int fd, uint64_t length) { return platform::CutTo(fd, length); }

bool CloseDescriptor(int fd) { return close(fd) == 0; }

}  // namespace runtime
