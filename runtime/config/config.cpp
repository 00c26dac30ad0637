// The configuration folder from the XDG variables, and create-once files inside it.
#include "runtime/config/config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "runtime/files/files.h"
#include "runtime/files/prefs.h"

namespace runtime {
namespace {

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

// Makes every missing folder above `path` (not `path` itself), mode 0700 as the XDG rules ask
// for the configuration home. Folders that exist are left as they are.
void MakeParentFolders(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
            return;  // the open below fails and says so by its result
        }
    }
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

int32_t WriteNewFile(const std::string& path, const std::string& text) {
    if (!IsAbsolute(path.c_str())) {
        return 0;
    }
    MakeParentFolders(path);
    // O_EXCL refuses any existing name, a symbolic link included, so nothing is followed.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        return 0;
    }
    const bool written = WriteAll(fd, text);
    const bool closed = close(fd) == 0;
    if (!written || !closed) {
        unlink(path.c_str());
        return 0;
    }
    return 1;
}

int32_t OpenConfigPrefs(const std::string& path) {
    std::vector<uint8_t> bytes;
    bool whole = false;
    if (!ReadRegularFile(path, kMostConfigBytes, &bytes, &whole) || !whole) {
        ClosePrefs();
        return 0;
    }
    return OpenPrefsFromMemory(bytes.data(), bytes.size());
}

}  // namespace runtime
