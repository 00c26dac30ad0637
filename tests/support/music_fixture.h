// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Small files for the tests: a MIDI song made on the spot, file helpers, and a scratch
// folder that becomes the current directory.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace music_test {

// A format-0 MIDI file of `notes` rising quarter-length notes (96 ticks, 0.5 s each at the
// default tempo), divided into `ticksPerNote` ticks.
inline std::vector<uint8_t> TinyMidi(int notes, uint8_t ticksPerNote = 96) {
    std::vector<uint8_t> track = {0x00, 0xC0, 0x00};  // piano
    for (int i = 0; i < notes; ++i) {
        const auto key = static_cast<uint8_t>(60 + i);
        track.insert(track.end(), {0x00, 0x90, key, 0x64, ticksPerNote, 0x80, key, 0x40});
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0,   0,   0,   6, 0, 0, 0,
                                 1,   0,   96,  'M', 'T', 'r', 'k', 0, 0, 0, 0};
    const auto size = static_cast<uint32_t>(track.size());
    file[18] = static_cast<uint8_t>(size >> 24);
    file[19] = static_cast<uint8_t>(size >> 16);
    file[20] = static_cast<uint8_t>(size >> 8);
    file[21] = static_cast<uint8_t>(size);
    for (const uint8_t byte : track) file.push_back(byte);
    return file;
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Tests run on the dummy audio driver unless told otherwise.
inline void UseDummyAudio() { setenv("SDL_AUDIODRIVER", "dummy", 0); }

// A fresh folder that is the current directory for the object's life; removed afterwards
// unless Keep() asked to leave it for a look. path() is empty if no folder could be made.
class ScratchFolder {
  public:
    ScratchFolder() : previous_(std::filesystem::current_path()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vexmoor_test_XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
            std::filesystem::current_path(path_);
        }
    }
    ~ScratchFolder() {
        std::filesystem::current_path(previous_);
        if (!path_.empty() && !keep_) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    void Keep() { keep_ = true; }

  private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
    bool keep_ = false;
};

// The repository's own folder, found from this file's place in it.
inline std::filesystem::path RepositoryRoot() {
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
}

// The shipped songs (SFX/*.mid), empty until they exist.
inline std::vector<std::string> ShippedSongs() {
    std::vector<std::string> songs;
    const std::filesystem::path folder = RepositoryRoot() / "SFX";
    if (!std::filesystem::is_directory(folder)) return songs;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".mid" &&
            std::filesystem::exists(folder / "Menu" / entry.path().filename())) {
            songs.push_back(entry.path().filename().string());
        }
    }
    return songs;
}

}  // namespace music_test
