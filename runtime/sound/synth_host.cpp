// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// What every synthesiser host shares: the soundfont search, the rate-limited log its
// messages go to, and the tests' refusal switch.
#include <atomic>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "runtime/files/files.h"
#include "runtime/platform/platform.h"
#include "runtime/process/process.h"
#include "runtime/sound/library_log.h"
#include "runtime/sound/synth.h"
#include "runtime/sound/synth_testing.h"

namespace runtime {
namespace {

// The font the Windows package carries beside the program.
constexpr const char* kPackedFont = "TimGM6mb.sf2";
constexpr const char* kInstalledFonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
    "/usr/share/sounds/sf3/default-GM.sf3",
};

constexpr int kError = 1;  // the log levels the hosts use: 0 panic, 1 error, then warnings

std::atomic<bool> refuseSynth{false};

}  // namespace

bool LogSynthMessage(int level, const char* message) {
    return LogLibraryMessage("synthesiser", level <= kError, message);
}

void SetSynthLogSink(SynthLogSink sink) { SetLibraryLogSink(sink); }

void RefuseSynthesiser(bool refuse) { refuseSynth = refuse; }

bool SynthesiserRefused() { return refuseSynth; }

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

}  // namespace runtime
