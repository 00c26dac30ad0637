// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Arbitrary bytes for the SoundFont reader. A font it accepts must keep its promises: every
// zone a note finds names a sample of the font, and notes played on it read only its samples
// (the sanitizers watch the voices' reads).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "runtime/sound/own_synth.h"
#include "runtime/sound/soundfont.h"

namespace {

// Notes across the keyboard on a few programs and on the drum channel.
void Play(std::shared_ptr<const runtime::SoundFont> font) {
    auto synth = runtime::MakeSoundFontSynth(std::move(font), 8000, 0.1);
    std::vector<float> out(2 * 256);
    for (const uint8_t status : {uint8_t{0x90}, uint8_t{0x99}}) {
        for (uint8_t key = 0; key < 128; key += 9) {
            synth->Send({0, status, key, static_cast<uint8_t>(1 + key % 127)});
        }
        synth->Render(out.data(), 256);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    std::optional<runtime::SoundFont> font = runtime::SoundFont::Read(data, size, &why);
    if (!font) {
        if (why.empty()) std::abort();
        return 0;
    }
    for (const int32_t bank : {0, 128}) {
        for (int32_t key = 0; key < 128; key += 7) {
            for (const runtime::SfVoiceZone& zone : font->FindZones(bank, 0, key, 100)) {
                const runtime::SfSample& s = font->Sample(zone.sample);
                if (s.end > font->Samples().size() || s.loopEnd > s.end) std::abort();
            }
        }
    }
    Play(std::make_shared<const runtime::SoundFont>(std::move(*font)));
    return 0;
}
