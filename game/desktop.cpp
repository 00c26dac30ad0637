// The desktop side of start-up: settings folder and file, command line, song folder.
#include "game/desktop.h"

#include <filesystem>
#include <system_error>

#include "game/settings.h"
#include "music/song_folder.h"
#include "runtime/config/config.h"

// The build names both folders (see CMakeLists.txt); without them only the working folder.
#ifndef VEXMOOR_DATA_FOLDER
#define VEXMOOR_DATA_FOLDER ""
#endif
#ifndef VEXMOOR_SOURCE_FOLDER
#define VEXMOOR_SOURCE_FOLDER ""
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

std::vector<std::string> SongFolders() {
    std::vector<std::string> folders = {""};
    for (const std::string folder : {VEXMOOR_DATA_FOLDER, VEXMOOR_SOURCE_FOLDER}) {
        if (!folder.empty()) {
            folders.push_back(folder.back() == '/' ? folder : folder + "/");
        }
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
