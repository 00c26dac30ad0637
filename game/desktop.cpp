// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The desktop side of start-up: settings folder and file, command line, song folder.
#include "game/desktop.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "game/settings.h"
#include "music/song_folder.h"
#include "runtime/config/config.h"
#include "runtime/files/files.h"
#include "runtime/process/process.h"

// The installed data folder as seen from the program's folder ("../share/vexmoor/"), named
// by the build (see cmake/Packaging.cmake); without it only the working folder is searched.
#ifndef VEXMOOR_DATA_FROM_PROGRAM
#define VEXMOOR_DATA_FROM_PROGRAM ""
#endif

namespace game {
namespace {

// A folder as the player should read it: the working folder by its full path.
std::string ShownFolder(const std::string& folder) {
    if (!folder.empty()) {
        return folder;
    }
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    return error ? std::string("./") : here.string() + "/";
}

PlayerSettings SettingsFrom(const std::string& folder) {
    if (folder.empty()) {
        return PlayerSettings{};
    }
    const std::string path = folder + "/" + kSettingsFileName;
    runtime::WriteNewFile(path, DefaultSettingsText());
    return ReadSettings(path, stderr);
}

// A folder path cleaned of "bin/../" steps, ending in a separator.
std::string FolderPath(const std::string& path) {
    std::filesystem::path clean = std::filesystem::path(path).lexically_normal();
    clean /= "";
    return clean.string();
}

// The longest source tree path read from a kSourceTreeMarker file.
constexpr size_t kMostMarkerBytes = 4096;

// The source tree a build-tree program was built from: the build writes its path into a file
// beside the program (see cmake/Packaging.cmake); an install copies no such file, so an
// installed program never looks into a source tree. Empty when there is none.
std::string SourceTreeBeside(const std::string& programFolder) {
    std::vector<uint8_t> bytes;
    bool whole = false;
    if (!runtime::ReadRegularFile(programFolder + kSourceTreeMarker, kMostMarkerBytes, &bytes,
                                  &whole) ||
        !whole) {
        return "";
    }
    const std::string text(bytes.begin(), bytes.end());
    const std::string path = text.substr(0, text.find('\n'));
    return std::filesystem::path(path).is_absolute() ? FolderPath(path) : "";
}

}  // namespace

StartOptions DesktopStartOptions(const CommandLine& line) {
    StartOptions options;
    options.settingsFolder = runtime::ConfigFolder("vexmoor");
    options.settings = SettingsFrom(options.settingsFolder);
    if (line.screen != ScreenChoice::kSettings) {
        options.settings.windowed = line.screen == ScreenChoice::kWindow;
    }
    options.songFolder = ChooseSongFolder(SongFolders(), stderr);
    return options;
}

std::vector<std::string> SongFolders() { return SongFoldersFrom(runtime::ProgramFolder()); }

std::vector<std::string> SongFoldersFrom(const std::string& programFolder) {
    std::vector<std::string> folders = {""};
    if (programFolder.empty()) {
        return folders;
    }
    if (!std::string(VEXMOOR_DATA_FROM_PROGRAM).empty()) {
        folders.push_back(FolderPath(programFolder + VEXMOOR_DATA_FROM_PROGRAM));
    }
    const std::string source = SourceTreeBeside(programFolder);
    if (!source.empty()) {
        folders.push_back(source);
    }
    return folders;
}

std::string ChooseSongFolder(const std::vector<std::string>& folders, std::FILE* err) {
    const int32_t found = music::FirstFolderWithSongs(folders);
    if (found >= 0) {
        return folders[static_cast<size_t>(found)];
    }
    std::string looked;
    for (const std::string& folder : folders) {
        looked += (looked.empty() ? "" : ", ") + ShownFolder(folder) + "SFX/";
    }
    std::fprintf(err, "vexmoor: no songs (*.mid) found in %s; playing without music\n",
                 looked.c_str());
    return "";
}

}  // namespace game
