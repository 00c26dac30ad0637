// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Screenshots: the pictures folder the system names, or the one from the XDG variables and
// user-dirs.dirs; a new file opened without following links, and SDL2_image's PNG writer on
// that open file. SDL2_image, with the image formats it brings, is loaded at the first
// screenshot, not at every start.
#include "runtime/screen/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/config/config.h"
#include "runtime/files/files.h"
#include "runtime/platform/loaded_library.h"
#include "runtime/platform/platform.h"
#include "runtime/text/text.h"

namespace runtime {
namespace {

constexpr uint32_t kPicturesFolderMode = 0755;  // as the desktop makes its own folders
constexpr size_t kMostUserDirsBytes = 64 * 1024;
constexpr int kMostSuffix = 999;
constexpr const char* kImageLibrary = LibraryFileName("libSDL2_image-2.0.so.0", "SDL2_image.dll");

using SavePngCall = decltype(&IMG_SavePNG_RW);

// SDL2_image's PNG writer, loaded once; nullptr where the library cannot be loaded.
SavePngCall PngWriter() {
    static const SavePngCall call = [] {
        SavePngCall found = nullptr;
        LoadedLibrary(kImageLibrary).Find("IMG_SavePNG_RW", &found);
        return found;
    }();
    return call;
}

std::string Home() {
    const char* home = std::getenv("HOME");
    return platform::IsAbsolute(home) ? home : "";
}

// The text inside the double quotes of a user-dirs.dirs value, its backslash escapes taken
// as written; nullopt where the shell would expand anything but a leading $HOME.
std::optional<std::string> QuotedValue(std::string_view text, const std::string& home) {
    if (text.size() < 2 || text.front() != '"') {
        return std::nullopt;
    }
    text.remove_prefix(1);
    std::string value;
    if (text.starts_with("$HOME") && (text.size() == 5 || text[5] == '/' || text[5] == '"')) {
        if (home.empty()) {
            return std::nullopt;
        }
        value = home;
        text.remove_prefix(5);
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            const bool restBlank = text.find_first_not_of(" \t", i + 1) == std::string_view::npos;
            return restBlank && !value.empty() && value[0] == '/' ? std::optional(value)
                                                                  : std::nullopt;
        }
        if (c == '$' || c == '`') {
            return std::nullopt;
        }
        if (c == '\\' && i + 1 < text.size()) {
            ++i;
        }
        value += text[i];
    }
    return std::nullopt;  // no closing quote
}

// The last well-formed XDG_PICTURES_DIR line of a user-dirs.dirs text.
std::optional<std::string> PicturesFromUserDirs(std::string_view text, const std::string& home) {
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    std::optional<std::string> found;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
        if (line.starts_with(kKey)) {
            if (std::optional<std::string> value = QuotedValue(line.substr(kKey.size()), home)) {
                found = std::move(value);
            }
        }
    }
    return found;
}

std::string PicturesFolder() {
    if (const std::optional<std::string> known = platform::KnownPicturesFolder()) {
        return *known;
    }
    const char* variable = std::getenv("XDG_PICTURES_DIR");
    if (platform::IsAbsolute(variable)) {
        return variable;
    }
    const std::string home = Home();
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string configHome =
        platform::IsAbsolute(config) ? config : (home.empty() ? "" : home + "/.config");
    std::vector<uint8_t> bytes;
    bool whole = false;
    if (!configHome.empty() &&
        ReadRegularFile(configHome + "/user-dirs.dirs", kMostUserDirsBytes, &bytes, &whole)) {
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (std::optional<std::string> folder = PicturesFromUserDirs(text, home)) {
            return *folder;
        }
    }
    return home.empty() ? "" : home + "/Pictures";
}

// "vexmoor-2026-12-25-08-15-03" for now, in local time.
std::string NameForNow() {
    const std::time_t now = std::time(nullptr);
    const std::tm local = platform::LocalTime(now);
    char name[64];
    std::strftime(name, sizeof name, "vexmoor-%Y-%m-%d-%H-%M-%S", &local);
    return name;
}

// A new file in `folder` named `stem`.png, else `stem`-2.png, -3, ...: its descriptor, and
// its name in *name; -1 when none could be made.
int CreateNewFile(int folder, const std::string& stem, std::string* name, int* error) {
    for (int suffix = 1; suffix <= kMostSuffix; ++suffix) {
        // Appended step by step: MinGW's g++ 12 warns falsely (-Wrestrict) on the one expression.
        *name = stem;
        if (suffix > 1) *name += '-' + std::to_string(suffix);
        *name += ".png";
        // Only a new name: every existing one, a link included, is refused, nothing followed.
        const int fd = platform::OpenOwn(folder, *name, true, error);
        if (fd >= 0 || *error != EEXIST) {
            return fd;
        }
    }
    *error = EEXIST;
    return -1;
}

// Writes the PNG to the open file and closes it; false when any of it failed.
bool WritePng(SDL_Surface* frame, int fd) {
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        close(fd);
        return false;
    }
    SDL_RWops* out = SDL_RWFromFP(file, SDL_TRUE);
    if (out == nullptr) {
        std::fclose(file);
        return false;
    }
    const SavePngCall savePng = PngWriter();
    const bool written = savePng != nullptr && savePng(frame, out, 0) == 0;
    const bool closed = SDL_RWclose(out) == 0;
    return written && closed;
}

std::string Failed(std::FILE* err, const std::string& why) {
    std::fprintf(err, "vexmoor: no screenshot: %s\n", PrintableText(why).c_str());
    return "";
}

}  // namespace

std::string ScreenshotFolder() {
    const std::string pictures = PicturesFolder();
    return pictures.empty() ? "" : pictures + "/vexmoor";
}

std::string SaveScreenshot(SDL_Surface* frame, std::FILE* err) {
    const std::string folderPath = ScreenshotFolder();
    if (frame == nullptr) {
        return Failed(err, "no picture is shown");
    }
    if (folderPath.empty()) {
        return Failed(err, "neither XDG_PICTURES_DIR nor HOME names a folder");
    }
    const int folder = OpenFolderToWriteIn(folderPath, kPicturesFolderMode);
    if (folder < 0) {
        return Failed(err, "cannot open or make " + folderPath + ": " + std::strerror(errno));
    }
    std::string name;
    int openError = 0;
    const int fd = CreateNewFile(folder, NameForNow(), &name, &openError);
    const std::string path = folderPath + "/" + name;
    if (fd < 0) {
        platform::CloseFolder(folder);
        return Failed(err, "cannot make " + path + ": " + std::strerror(openError));
    }
    if (!WritePng(frame, fd)) {
        platform::RemoveIn(folder, name);
        platform::CloseFolder(folder);
        return Failed(err, "cannot write " + path + ": " + SDL_GetError());
    }
    platform::CloseFolder(folder);
    std::fprintf(err, "vexmoor: screenshot saved to %s\n", PrintableText(path).c_str());
    return path;
}

}  // namespace runtime
