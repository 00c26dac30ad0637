// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Our own SoundFont synthesiser as the game's General MIDI synthesiser: the font FindSoundFont
// names, read through the files layer and checked.
#include <vector>

#include "runtime/files/files.h"
#include "runtime/sound/own_synth.h"
#include "runtime/sound/synth.h"
#include "runtime/sound/synth_testing.h"

namespace runtime {
namespace {

// Larger than any General MIDI font of 16-bit samples a game would ship.
constexpr size_t kMaxFontBytes = size_t{256} << 20;
// The level libfluidsynth's host gives the songs (see synth.cpp).
constexpr double kSynthGain = 0.1;

constexpr int kError = 1;  // the hosts' log level for errors (0 panic, 1 error)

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

std::unique_ptr<MidiSynth> MakeGeneralMidiSynth(int32_t rate) {
    if (SynthesiserRefused()) return nullptr;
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
