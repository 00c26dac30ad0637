// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Our own SoundFont synthesiser as the game's General MIDI synthesiser: the font is looked
// for in SDL_SOUNDFONTS, beside the program, then where Linux installs one, and read through
// the files layer.
#include <atomic>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "runtime/files/files.h"
#include "runtime/platform/platform.h"
#include "runtime/process/process.h"
#include "runtime/sound/library_log.h"
#include "runtime/sound/own_synth.h"
#include "runtime/sound/synth.h"
#include "runtime/sound/synth_testing.h"

namespace runtime {
namespace {

// The font the Windows package carries beside the program.
constexpr const char* kPackedFont = "TimGM6mb.sf2";
constexpr const char* kInstalledFonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};
// Larger than any General MIDI font of 16-bit samples a game would ship.
constexpr size_t kMaxFontBytes = size_t{256} << 20;
// The level libfluidsynth's host gives the songs (see synth.cpp).
constexpr double kSynthGain = 0.1;

std::atomic<bool> refuseSynth{false};

constexpr int kError = 1;  // the log levels libfluidsynth's host uses: 0 panic, 1 error

std::shared_ptr<const SoundFont> LoadFont(const std::string& path) {
    std::vector<uint8_t> bytes;
    bool whole = false;
    if (!ReadRegularFile(path, kMaxFontBytes, &bytes, &whole) || !whole) {
        LogSynthMessage(kError, ("soundfont " + path + " cannot be read; music is silent").c_str());
        return nullptr;
    }
    std::string why;
    std::optional<SoundFont> font = SoundFont::Read(bytes.data(), bytes.size(), &why);
    if (!font) {
        LogSynthMessage(
            kError, ("soundfont " + path + " is refused: " + why + "; music is silent").c_str());
        return nullptr;
    }
    return std::make_shared<const SoundFont>(std::move(*font));
}

}  // namespace

bool LogSynthMessage(int level, const char* message) {
    return LogLibraryMessage("synthesiser", level <= kError, message);
}

void SetSynthLogSink(SynthLogSink sink) { SetLibraryLogSink(sink); }

void RefuseSynthesiser(bool refuse) { refuseSynth = refuse; }

std::string FindSoundFont() {
    std::vector<std::string> candidates;
    if (const char* chosen = std::getenv("SDL_SOUNDFONTS")) {
        std::istringstream list(chosen);
        std::string font;
        while (std::getline(list, font, platform::PathListSeparator())) candidates.push_back(font);
    }
    if (const std::string folder = ProgramFolder(); !folder.empty()) {
        candidates.push_back(folder + kPackedFont);
    }
    candidates.insert(candidates.end(), std::begin(kInstalledFonts), std::end(kInstalledFonts));
    for (const std::string& font : candidates) {
        if (IsRegularFile(font)) return font;
    }
    return {};
}

std::unique_ptr<MidiSynth> MakeGeneralMidiSynth(int32_t rate) {
    if (refuseSynth) return nullptr;
    const std::string path = FindSoundFont();
    std::shared_ptr<const SoundFont> font;
    if (path.empty()) {
        LogSynthMessage(kError, "no General MIDI soundfont could be loaded; music is silent");
    } else {
        font = LoadFont(path);
    }
    return MakeSoundFontSynth(std::move(font), rate, kSynthGain);
}

}  // namespace runtime
