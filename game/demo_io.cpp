// Demo files on POSIX: reads with pread from an open descriptor, so that every pass over a
// demo starts at its beginning; the recording's file checked with lstat and fstat around an
// open that neither follows a link nor waits.
#include "game/demo_io.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/files/files.h"

namespace game {
namespace {

std::string LinkRefused(const std::string& path) {
    return path + " is a symbolic link: a recording is never written through one";
}

std::string KindRefused(const std::string& path) {
    return path + " is not a regular file (a folder, FIFO or device): a recording needs a file "
                  "of its own";
}

// An empty file (a recording that ended before its first frame) or one that starts as a demo.
bool HoldsNothingOrADemo(int fd, const struct stat& status) {
    if (status.st_size == 0) {
        return true;
    }
    char start[kDemoMagic.size()] = {};
    return pread(fd, start, sizeof start, 0) == static_cast<ssize_t>(sizeof start) &&
           std::string_view(start, sizeof start) == kDemoMagic;
}

// What stands at `path` before it is opened: "" when nothing, or a regular file.
std::string StandingRefusal(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) {
        return "";
    }
    if (S_ISLNK(status.st_mode)) {
        return LinkRefused(path);
    }
    return S_ISREG(status.st_mode) ? "" : KindRefused(path);
}

std::string OpenRefusal(const std::string& path, int error) {
    switch (error) {
        case ELOOP:
            return LinkRefused(path);
        case EISDIR:
        case ENXIO:
        case EWOULDBLOCK:
            return KindRefused(path);
        default:
            return "cannot write the demo file " + path;
    }
}

}  // namespace

DemoInput::~DemoInput() {
    if (fd_ >= 0) {
        close(fd_);
    }
}

bool DemoInput::Open(const std::string& path) {
    fd_ = runtime::OpenRegularFile(path);
    return fd_ >= 0;
}

DemoSource DemoInput::FromStart() const {
    return [fd = fd_, offset = off_t{0}](char* out, size_t size) mutable -> int64_t {
        ssize_t got = 0;
        do {
            got = pread(fd, out, size, offset);
        } while (got < 0 && errno == EINTR);
        offset += got > 0 ? got : 0;
        return got;
    };
}

int OpenRecordingFile(const std::string& path, std::string& error) {
    error = StandingRefusal(path);
    if (!error.empty()) {
        return -1;
    }
    // O_NONBLOCK: a FIFO put there since the look above is never waited for.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = OpenRefusal(path, errno);
        return -1;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = KindRefused(path);
    } else if (!HoldsNothingOrADemo(fd, status)) {
        error = path + " exists and is not a demo: it is not replaced";
    } else if (ftruncate(fd, 0) != 0) {
        error = "cannot write the demo file " + path;
    }
    if (!error.empty()) {
        close(fd);
        return -1;
    }
    return fd;
}

bool WriteRecordingAt(int fd, std::string_view bytes, uint64_t offset) {
    while (!bytes.empty()) {
        const ssize_t wrote = pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(wrote));
        offset += static_cast<uint64_t>(wrote);
    }
    return true;
}

bool CutRecording(int fd, uint64_t length) { return ftruncate(fd, static_cast<off_t>(length)) == 0; }

bool CloseRecording(int fd) { return close(fd) == 0; }

}  // namespace game
