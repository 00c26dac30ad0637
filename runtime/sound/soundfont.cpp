// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The SoundFont 2 reader: every chunk length, table index and sample offset is checked before
// use, so a damaged file is refused with one reason instead of being read out of bounds.
#include "runtime/sound/soundfont.h"

#include <algorithm>
#include <cstring>

namespace runtime {
namespace {

// Thrown inside the reader only; Read turns it into its empty answer.
struct Damaged {
    const char* why;
};

void Require(bool ok, const char* why) {
    if (!ok) throw Damaged{why};
}

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t U32(const uint8_t* p) { return U16(p) | static_cast<uint32_t>(U16(p + 2)) << 16; }

struct Span {
    const uint8_t* data = nullptr;
    size_t size = 0;
};

// Calls visit(id, body) for each chunk of `span`; a chunk running past it is damage.
template <typename Visit>
void ForEachChunk(Span span, Visit visit) {
    size_t at = 0;
    while (span.size - at >= 8) {
        const uint8_t* header = span.data + at;
        const uint32_t size = U32(header + 4);
        Require(size <= span.size - at - 8, "a chunk runs past its container");
        visit(std::string(reinterpret_cast<const char*>(header), 4), Span{header + 8, size});
        at += 8 + size;
        if (size % 2 != 0 && at < span.size) ++at;  // RIFF pads odd chunks
    }
}

// A table of fixed-size records that ends in the format's terminal record.
struct Table {
    Span span;
    size_t recordSize = 0;
    size_t Count() const { return span.size / recordSize; }
    const uint8_t* Record(size_t i) const { return span.data + i * recordSize; }
};

// Where a preset's and an instrument's header hold the index of their first zone.
constexpr size_t kPresetBagField = 24;
constexpr size_t kInstrumentBagField = 20;

// Whether a preset zone's amount of `gen` adds to its instruments' (not a range, link,
// sample address or mode).
bool IsPresetAdditive(size_t gen) {
    switch (gen) {
        case kGenStartOffset:
        case kGenEndOffset:
        case kGenLoopStartOffset:
        case kGenLoopEndOffset:
        case kGenStartCoarseOffset:
        case kGenEndCoarseOffset:
        case kGenInstrument:
        case kGenKeyRange:
        case kGenVelRange:
        case kGenLoopStartCoarseOffset:
        case kGenKeynum:
        case kGenVelocity:
        case kGenLoopEndCoarseOffset:
        case kGenSampleId:
        case kGenSampleModes:
        case kGenExclusiveClass:
        case kGenOverridingRootKey:
            return false;
        default:
            return gen < kGenCount;
    }
}

std::array<int32_t, kGenCount> DefaultGenerators() {
    std::array<int32_t, kGenCount> gen{};
    gen[kGenInitialFilterFc] = 13500;
    for (const SfGen timed :
         {kGenDelayModLfo, kGenDelayVibLfo, kGenDelayModEnv, kGenAttackModEnv, kGenHoldModEnv,
          kGenDecayModEnv, kGenReleaseModEnv, kGenDelayVolEnv, kGenAttackVolEnv, kGenHoldVolEnv,
          kGenDecayVolEnv, kGenReleaseVolEnv}) {
        gen[timed] = -12000;
    }
    gen[kGenKeynum] = -1;
    gen[kGenVelocity] = -1;
    gen[kGenScaleTuning] = 100;
    gen[kGenOverridingRootKey] = -1;
    return gen;
}

bool InRange(const SfZone& zone, const SfZone* global, int32_t key, int32_t velocity) {
    const SfZone& keys = zone.set[kGenKeyRange] || global == nullptr ? zone : *global;
    const SfZone& vels = zone.set[kGenVelRange] || global == nullptr ? zone : *global;
    return key >= keys.keyLow && key <= keys.keyHigh && velocity >= vels.velLow &&
           velocity <= vels.velHigh;
}

// A modulator's amount: the zone's own, else its global zone's, else the default.
int32_t Modulator(std::optional<int16_t> SfZone::*field, const SfZone& zone, const SfZone* global,
                  int32_t fallback) {
    if (zone.*field) return *(zone.*field);
    if (global != nullptr && global->*field) return *(global->*field);
    return fallback;
}

}  // namespace

// Builds a SoundFont from the chunks of one file; every failed check throws Damaged.
struct SoundFontParser {
    SoundFont font;
    Span smpl;
    Table phdr{{}, 38}, pbag{{}, 4}, pmod{{}, 10}, pgen{{}, 4};
    Table inst{{}, 22}, ibag{{}, 4}, imod{{}, 10}, igen{{}, 4}, shdr{{}, 46};

    void Parse(const uint8_t* bytes, size_t length) {
        Require(length >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 &&
                    std::memcmp(bytes + 8, "sfbk", 4) == 0,
                "not a RIFF sfbk file");
        const uint32_t size = U32(bytes + 4);
        Require(size >= 4 && size <= length - 8, "the RIFF form runs past the end of the file");
        ForEachChunk(Span{bytes + 12, size - 4}, [this](const std::string& id, Span body) {
            if (id != "LIST" || body.size < 4) return;
            const std::string form(reinterpret_cast<const char*>(body.data), 4);
            const Span list{body.data + 4, body.size - 4};
            if (form == "sdta") ReadSampleData(list);
            if (form == "pdta") ReadHydra(list);
        });
        Require(smpl.data != nullptr, "no sample data");
        Require(phdr.span.data != nullptr, "the preset, instrument and sample tables are missing");
        ReadSamples();
        ReadZones(phdr, pbag, pgen, pmod, kPresetBagField, &font.presets_, &font.presetZones_);
        ReadZones(inst, ibag, igen, imod, kInstrumentBagField, &font.instruments_,
                  &font.instrumentZones_);
        CheckLinks();
    }

    void ReadSampleData(Span list) {
        ForEachChunk(list, [this](const std::string& id, Span body) {
            if (id == "smpl") smpl = body;
        });
    }

    void ReadHydra(Span list) {
        Table* const tables[] = {&phdr, &pbag, &pmod, &pgen, &inst, &ibag, &imod, &igen, &shdr};
        const char* const names[] = {"phdr", "pbag", "pmod", "pgen", "inst",
                                     "ibag", "imod", "igen", "shdr"};
        ForEachChunk(list, [&](const std::string& id, Span body) {
            for (size_t i = 0; i < std::size(names); ++i) {
                if (id == names[i]) tables[i]->span = body;
            }
        });
        for (const Table* table : tables) {
            Require(table->span.data != nullptr, "a preset, instrument or sample table is missing");
            Require(table->span.size % table->recordSize == 0 && table->Count() >= 1,
                    "a table's size is not a whole number of records");
        }
        Require(phdr.Count() >= 2 && inst.Count() >= 2 && shdr.Count() >= 2,
                "no presets, instruments or samples");
    }

    void ReadSamples() {
        font.data_.resize(smpl.size / 2);
        for (size_t i = 0; i < font.data_.size(); ++i) {
            font.data_[i] = static_cast<int16_t>(U16(smpl.data + 2 * i));
        }
        for (size_t i = 0; i + 1 < shdr.Count(); ++i) {
            const uint8_t* r = shdr.Record(i);
            SfSample s{U32(r + 20),
                       U32(r + 24),
                       U32(r + 28),
                       U32(r + 32),
                       U32(r + 36),
                       r[40],
                       static_cast<int8_t>(r[41])};
            Require((U16(r + 44) & 0x8000) == 0, "a sample lies in ROM");
            Require(s.start <= s.end && s.end <= font.data_.size(),
                    "a sample lies outside the sample data");
            Require(s.start <= s.loopStart && s.loopStart <= s.loopEnd && s.loopEnd <= s.end,
                    "a sample's loop lies outside the sample");
            Require(s.rate > 0, "a sample has no rate");
            font.samples_.push_back(s);
        }
    }

    // One header table with its bags, generators and modulators into zone lists.
    void ReadZones(const Table& headers, const Table& bags, const Table& gens, const Table& mods,
                   size_t bagField, std::vector<SoundFont::ZoneList>* lists,
                   std::vector<SfZone>* zones) {
        for (size_t h = 0; h + 1 < headers.Count(); ++h) {
            const size_t bag = U16(headers.Record(h) + bagField);
            const size_t bagEnd = U16(headers.Record(h + 1) + bagField);
            Require(bag <= bagEnd && bagEnd < bags.Count(), "a zone index is out of order");
            SoundFont::ZoneList list{zones->size(), 0, false, 0, 0};
            if (bagField == kPresetBagField) {
                list.program = U16(headers.Record(h) + 20);
                list.bank = U16(headers.Record(h) + 22);
            }
            for (size_t b = bag; b < bagEnd; ++b) {
                SfZone zone = ReadZone(bags, gens, mods, b);
                const bool first = b == bag;
                if (zone.link < 0 && !first) continue;  // a stray global zone is ignored
                list.hasGlobal = list.hasGlobal || (first && zone.link < 0);
                zones->push_back(zone);
                ++list.count;
            }
            lists->push_back(list);
        }
    }

    SfZone ReadZone(const Table& bags, const Table& gens, const Table& mods, size_t b) const {
        const size_t gen = U16(bags.Record(b)), genEnd = U16(bags.Record(b + 1));
        const size_t mod = U16(bags.Record(b) + 2), modEnd = U16(bags.Record(b + 1) + 2);
        Require(gen <= genEnd && genEnd <= gens.Count(), "a generator index is out of order");
        Require(mod <= modEnd && modEnd <= mods.Count(), "a modulator index is out of order");
        SfZone zone;
        for (size_t g = gen; g < genEnd; ++g) {
            const uint8_t* r = gens.Record(g);
            const uint16_t oper = U16(r);
            if (oper >= kGenCount) continue;  // unknown generators are ignored
            zone.set[oper] = true;
            zone.amount[oper] = static_cast<int16_t>(U16(r + 2));
            if (oper == kGenKeyRange) zone.keyLow = r[2], zone.keyHigh = r[3];
            if (oper == kGenVelRange) zone.velLow = r[2], zone.velHigh = r[3];
            if (oper == kGenInstrument || oper == kGenSampleId) zone.link = U16(r + 2);
        }
        for (size_t m = mod; m < modEnd; ++m) {
            const uint8_t* r = mods.Record(m);
            const uint16_t source = U16(r) & 0xFF;  // the controller and its kind, not the curve
            const auto amount = static_cast<int16_t>(U16(r + 4));
            // Note-on velocity (general controller 2) to the cutoff; CC91 (a MIDI controller,
            // flagged 0x80) to the reverb send, CC93 to the chorus send.
            const uint16_t destination = U16(r + 2);
            if (source == 2 && destination == kGenInitialFilterFc) zone.velocityToFilter = amount;
            if (source == (0x80 | 91) && destination == kGenReverbSend) {
                zone.reverbDepthToSend = amount;
            }
            if (source == (0x80 | 93) && destination == kGenChorusSend) {
                zone.chorusDepthToSend = amount;
            }
        }
        return zone;
    }

    void CheckLinks() const {
        for (const SfZone& zone : font.presetZones_) {
            Require(zone.link < 0 || static_cast<size_t>(zone.link) < font.instruments_.size(),
                    "a preset zone names a missing instrument");
        }
        for (const SfZone& zone : font.instrumentZones_) {
            Require(zone.link < 0 || static_cast<size_t>(zone.link) < font.samples_.size(),
                    "an instrument zone names a missing sample");
        }
    }
};

std::optional<SoundFont> SoundFont::Read(const uint8_t* bytes, size_t length, std::string* why) {
    SoundFontParser parser;
    try {
        parser.Parse(bytes, length);
    } catch (const Damaged& damaged) {
        *why = damaged.why;
        return std::nullopt;
    }
    return std::move(parser.font);
}

const SoundFont::ZoneList* SoundFont::FindPreset(int32_t bank, int32_t program) const {
    const auto find = [this](int32_t b, int32_t p) -> const ZoneList* {
        for (const ZoneList& preset : presets_) {
            if (preset.bank == b && preset.program == p) return &preset;
        }
        return nullptr;
    };
    const ZoneList* found = find(bank, program);
    if (found == nullptr) found = bank == 128 ? find(128, 0) : find(0, program);
    return found;
}

std::vector<SfVoiceZone> SoundFont::FindZones(int32_t bank, int32_t program, int32_t key,
                                              int32_t velocity) const {
    std::vector<SfVoiceZone> out;
    const ZoneList* preset = FindPreset(bank, program);
    if (preset == nullptr) return out;
    const SfZone* global = preset->hasGlobal ? &presetZones_[preset->first] : nullptr;
    for (size_t z = preset->first + (preset->hasGlobal ? 1 : 0); z < preset->first + preset->count;
         ++z) {
        if (InRange(presetZones_[z], global, key, velocity)) {
            AddInstrumentZones(presetZones_[z], global, key, velocity, &out);
        }
    }
    return out;
}

void SoundFont::AddInstrumentZones(const SfZone& presetZone, const SfZone* presetGlobal,
                                   int32_t key, int32_t velocity,
                                   std::vector<SfVoiceZone>* out) const {
    const ZoneList& instrument = instruments_[static_cast<size_t>(presetZone.link)];
    const SfZone* global = instrument.hasGlobal ? &instrumentZones_[instrument.first] : nullptr;
    for (size_t z = instrument.first + (instrument.hasGlobal ? 1 : 0);
         z < instrument.first + instrument.count; ++z) {
        const SfZone& zone = instrumentZones_[z];
        if (!InRange(zone, global, key, velocity)) continue;
        SfVoiceZone voice{DefaultGenerators(), zone.link};
        for (size_t g = 0; g < kGenCount; ++g) {
            if (zone.set[g]) {
                voice.gen[g] = zone.amount[g];
            } else if (global != nullptr && global->set[g]) {
                voice.gen[g] = global->amount[g];
            }
            if (!IsPresetAdditive(g)) continue;
            if (presetZone.set[g]) {
                voice.gen[g] += presetZone.amount[g];
            } else if (presetGlobal != nullptr && presetGlobal->set[g]) {
                voice.gen[g] += presetGlobal->amount[g];
            }
        }
        voice.velocityToFilter =
            Modulator(&SfZone::velocityToFilter, zone, global, voice.velocityToFilter);
        voice.reverbDepthToSend =
            Modulator(&SfZone::reverbDepthToSend, zone, global, voice.reverbDepthToSend);
        voice.chorusDepthToSend =
            Modulator(&SfZone::chorusDepthToSend, zone, global, voice.chorusDepthToSend);
        out->push_back(voice);
    }
}

}  // namespace runtime
