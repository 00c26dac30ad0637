// The configuration folder from the XDG variables, and create-once files inside it.
#include "runtime/config/config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "runtime/files/files.h"
#include "runtime/files/prefs.h"

namespace runtime {
namespace {

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int opened) : fd(opened) {}
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

constexpr int kFolderAccess = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Folders made for the configuration are the user's alone, as the XDG rules ask.
constexpr mode_t kConfigFolderMode = 0700;

// The next folder `name` below the open folder `at`: opened as it stands where `follow`, else
// only when it is no link; made first with `mode` (0: never made) when it is missing, and
// then never followed.
int OpenFolderStep(int at, const std::string& name, bool follow, mode_t mode, bool* made) {
    const int fd = openat(at, name.c_str(), kFolderAccess | (follow ? 0 : O_NOFOLLOW));
    if (fd >= 0 || errno != ENOENT || mode == 0) return fd;
    if (mkdirat(at, name.c_str(), mode) != 0 && errno != EEXIST) return -1;
    *made = true;
    return openat(at, name.c_str(), kFolderAccess | O_NOFOLLOW);
}

// Opens the absolute `folder` one name at a time from "/". The folders above it are taken as
// the system has them (a home folder may be a link), except those made here; the folder
// itself is never a link. -1 when it is missing (and not to be made: mode 0), a link or no
// folder.
int OpenFolderMaking(const std::string& folder, mode_t mode) {
    int at = open("/", kFolderAccess);
    bool made = false;
    for (size_t start = 1; at >= 0 && start < folder.size();) {
        const size_t slash = std::min(folder.find('/', start), folder.size());
        const std::string name = folder.substr(start, slash - start);
        start = slash + 1;
        if (name.empty() || name == ".") continue;
        const bool last = folder.find_first_not_of('/', slash) == std::string::npos;
        const int next = OpenFolderStep(at, name, !last && !made, mode, &made);
        close(at);
        at = next;
    }
    return at;
}

// The folder and the name of the file at the absolute `path`.
bool SplitPath(const std::string& path, std::string* folder, std::string* name) {
    const size_t slash = path.rfind('/');
    if (path.empty() || path[0] != '/' || slash + 1 >= path.size()) return false;
    *folder = slash == 0 ? "/" : path.substr(0, slash);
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
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (IsAbsolute(xdg)) {
        return std::string(xdg) + "/" + name;
    }
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home)) {
        return std::string(home) + "/.config/" + name;
    }
    return {};
}

int OpenFolderToWriteIn(const std::string& folder, uint32_t mode) {
    return folder.empty() || folder[0] != '/' ? -1 : OpenFolderMaking(folder, mode & 0777);
}

int32_t WriteNewFile(const std::string& path, const std::string& text) {
    std::string folderPath;
    std::string name;
    if (!SplitPath(path, &folderPath, &name)) {
        return 0;
    }
    const Descriptor folder(OpenFolderMaking(folderPath, kConfigFolderMode));
    if (folder.fd < 0) {
        return 0;
    }
    // O_EXCL refuses any existing name, a symbolic link included, so nothing is followed.
    const int fd = openat(folder.fd, name.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        return 0;
    }
    const bool written = WriteAll(fd, text);
    const bool closed = close(fd) == 0;
    if (!written || !closed) {
        unlinkat(folder.fd, name.c_str(), 0);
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
        const Descriptor folder(OpenFolderMaking(folderPath, 0));
        const Descriptor file(folder.fd >= 0 ? OpenRegularFileIn(folder.fd, name, nullptr) : -1);
        read = file.fd >= 0 && ReadOpenFile(file.fd, kMostConfigBytes, &bytes, &whole) && whole;
    }
    if (!read) {
        ClosePrefs();
        return 0;
    }
    return OpenPrefsFromMemory(bytes.data(), bytes.size());
}

}  // namespace runtime
