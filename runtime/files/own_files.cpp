// Files the program writes itself (a demo recording), over POSIX descriptors: opened only
// where the path is the program's own to write, read and written at absolute offsets.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/files/files.h"

namespace runtime {
namespace {

// What stands at `path` before it is opened: nothing, or a regular file, is no refusal.
OwnFileRefusal StandingRefusal(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) {
        return OwnFileRefusal::kNone;
    }
    if (S_ISLNK(status.st_mode)) {
        return OwnFileRefusal::kLink;
    }
    return S_ISREG(status.st_mode) ? OwnFileRefusal::kNone : OwnFileRefusal::kNotRegular;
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
    // O_NONBLOCK: a FIFO put there since the look above is never waited for.
    const int fd =
        open(posixPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        *refusal = OpenRefusal(errno);
        return -1;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        *refusal = OwnFileRefusal::kNotRegular;
        return -1;
    }
    return fd;
}

int64_t DescriptorSize(int fd) {
    struct stat status {};
    return fstat(fd, &status) == 0 ? static_cast<int64_t>(status.st_size) : -1;
}

int64_t ReadAt(int fd, char* out, size_t size, uint64_t offset) {
    ssize_t got = 0;
    do {
        got = pread(fd, out, size, static_cast<off_t>(offset));
    } while (got < 0 && errno == EINTR);
    return got;
}

bool WriteAt(int fd, std::string_view bytes, uint64_t offset) {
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

bool CutFileTo(int fd, uint64_t length) { return ftruncate(fd, static_cast<off_t>(length)) == 0; }

bool CloseDescriptor(int fd) { return close(fd) == 0; }

}  // namespace runtime
