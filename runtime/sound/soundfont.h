// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// SoundFont 2 banks: a checked reader of the RIFF "sfbk" file (16-bit samples and the preset,
// instrument and sample tables), and the zones that sound for a note.
#pragma once
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runtime {

// Generator numbers of the format that the synthesiser acts on.
enum SfGen : uint8_t {
    kGenStartOffset = 0,
    kGenEndOffset = 1,
    kGenLoopStartOffset = 2,
    kGenLoopEndOffset = 3,
    kGenStartCoarseOffset = 4,
    kGenModLfoToPitch = 5,
    kGenVibLfoToPitch = 6,
    kGenModEnvToPitch = 7,
    kGenInitialFilterFc = 8,
    kGenInitialFilterQ = 9,
    kGenModLfoToFilterFc = 10,
    kGenModEnvToFilterFc = 11,
    kGenEndCoarseOffset = 12,
    kGenModLfoToVolume = 13,
    kGenChorusSend = 15,
    kGenReverbSend = 16,
    kGenPan = 17,
    kGenDelayModLfo = 21,
    kGenFreqModLfo = 22,
    kGenDelayVibLfo = 23,
    kGenFreqVibLfo = 24,
    kGenDelayModEnv = 25,
    kGenAttackModEnv = 26,
    kGenHoldModEnv = 27,
    kGenDecayModEnv = 28,
    kGenSustainModEnv = 29,
    kGenReleaseModEnv = 30,
    kGenKeyToModEnvHold = 31,
    kGenKeyToModEnvDecay = 32,
    kGenDelayVolEnv = 33,
    kGenAttackVolEnv = 34,
    kGenHoldVolEnv = 35,
    kGenDecayVolEnv = 36,
    kGenSustainVolEnv = 37,
    kGenReleaseVolEnv = 38,
    kGenKeyToVolEnvHold = 39,
    kGenKeyToVolEnvDecay = 40,
    kGenInstrument = 41,
    kGenKeyRange = 43,
    kGenVelRange = 44,
    kGenLoopStartCoarseOffset = 45,
    kGenKeynum = 46,
    kGenVelocity = 47,
    kGenInitialAttenuation = 48,
    kGenLoopEndCoarseOffset = 50,
    kGenCoarseTune = 51,
    kGenFineTune = 52,
    kGenSampleId = 53,
    kGenSampleModes = 54,
    kGenScaleTuning = 56,
    kGenExclusiveClass = 57,
    kGenOverridingRootKey = 58,
    kGenCount = 61,
};

struct SfSample {
    uint32_t start = 0;  // in samples from the start of the sample data
    uint32_t end = 0;    // one past the last
    uint32_t loopStart = 0;
    uint32_t loopEnd = 0;
    uint32_t rate = 0;
    uint8_t rootKey = 60;
    int8_t correction = 0;  // cents
};

// The generators of one zone as the file gives them; unset ones take the format's default.
struct SfZone {
    std::array<int16_t, kGenCount> amount{};
    std::bitset<kGenCount> set;
    uint8_t keyLow = 0, keyHigh = 127, velLow = 0, velHigh = 127;
    int32_t link = -1;  // the instrument (preset zones) or sample (instrument zones)
    // Where modulators of the zone replace the format's defaults: velocity to the filter's
    // cutoff (cents), effects depths (CC91, CC93) to the reverb and chorus sends (0.1 %).
    std::optional<int16_t> velocityToFilter, reverbDepthToSend, chorusDepthToSend;
};

// One sounding layer of a note: the generators of an instrument zone with its preset zone's
// added, and its sample.
struct SfVoiceZone {
    std::array<int32_t, kGenCount> gen{};
    int32_t sample = 0;
    int32_t velocityToFilter = -2400;  // the format's default modulators
    int32_t reverbDepthToSend = 200;
    int32_t chorusDepthToSend = 200;
};

class SoundFont {
  public:
    // Reads bytes[0..length) and never past it. Nothing, with *why set, for a file that is not
    // a whole, consistent SoundFont 2 bank of 16-bit samples.
    static std::optional<SoundFont> Read(const uint8_t* bytes, size_t length, std::string* why);

    // The layers that sound for `key` at `velocity` in bank/program; a missing program falls
    // back to bank 0 (melodic) or program 0 of the bank (drum kits). Empty when none.
    std::vector<SfVoiceZone> FindZones(int32_t bank, int32_t program, int32_t key,
                                       int32_t velocity) const;

    const std::vector<int16_t>& Samples() const { return data_; }
    const SfSample& Sample(int32_t index) const { return samples_[static_cast<size_t>(index)]; }

  private:
    // A preset's or instrument's zones in its table; the first is global where it has no link.
    struct ZoneList {
        size_t first = 0, count = 0;
        bool hasGlobal = false;
        uint16_t program = 0, bank = 0;  // presets only
    };
    friend struct SoundFontParser;

    const ZoneList* FindPreset(int32_t bank, int32_t program) const;
    void AddInstrumentZones(const SfZone& presetZone, const SfZone* presetGlobal, int32_t key,
                            int32_t velocity, std::vector<SfVoiceZone>* out) const;

    std::vector<int16_t> data_;
    std::vector<SfSample> samples_;
    std::vector<ZoneList> presets_, instruments_;
    std::vector<SfZone> presetZones_, instrumentZones_;
};

}  // namespace runtime
