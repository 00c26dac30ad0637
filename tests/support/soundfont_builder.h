// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Small SoundFont 2 files made in the test: samples, instruments and presets with their
// zones' generators, written as a RIFF sfbk file with the format's terminal records.
#pragma once
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace sf_test {

struct Gen {
    uint16_t oper;
    uint16_t amount;
};

// A key or velocity range's amount.
inline uint16_t Range(uint8_t low, uint8_t high) { return static_cast<uint16_t>(low | high << 8); }

struct Mod {
    uint16_t source, destination;
    int16_t amount;
};

struct Zone {
    std::vector<Gen> gens{};  // the instrument or sample link last, as the format orders them
    std::vector<Mod> mods{};
};

struct SampleHeader {
    uint32_t start, end, loopStart, loopEnd, rate;
    uint8_t rootKey = 60;
};

struct Preset {
    uint16_t program = 0, bank = 0;
    std::vector<Zone> zones{};
};

struct Font {
    std::vector<int16_t> samples;
    std::vector<SampleHeader> headers;
    std::vector<std::vector<Zone>> instruments;
    std::vector<Preset> presets;
    std::map<std::string, size_t> junk;  // bytes appended to a table, to misshape it
};

namespace detail {

inline void Put16(std::vector<uint8_t>* out, uint32_t v) {
    out->push_back(static_cast<uint8_t>(v));
    out->push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>* out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
inline void PutName(std::vector<uint8_t>* out, const char* name, size_t size) {
    for (size_t i = 0; i < size; ++i) out->push_back(i < std::strlen(name) ? name[i] : 0);
}
inline std::vector<uint8_t> Chunk(const char* id, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out;
    PutName(&out, id, 4);
    Put32(&out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 != 0) out.push_back(0);
    return out;
}
inline std::vector<uint8_t> List(const char* form, const std::vector<std::vector<uint8_t>>& parts) {
    std::vector<uint8_t> body;
    PutName(&body, form, 4);
    for (const auto& part : parts) body.insert(body.end(), part.begin(), part.end());
    return Chunk("LIST", body);
}

// Bags, generators and modulators of a list of zone lists; `headerBag` gets each list's first
// bag index.
struct Zones {
    std::vector<uint8_t> bag, gen, mod;
    std::vector<uint16_t> firstBag;
    void Add(const std::vector<std::vector<Zone>>& lists) {
        uint16_t bags = 0, gens = 0, mods = 0;
        for (const auto& zones : lists) {
            firstBag.push_back(bags);
            for (const Zone& zone : zones) {
                Put16(&bag, gens);
                Put16(&bag, mods);
                for (const Gen& g : zone.gens) Put16(&gen, g.oper), Put16(&gen, g.amount);
                for (const Mod& m : zone.mods) {
                    Put16(&mod, m.source), Put16(&mod, m.destination);
                    Put16(&mod, static_cast<uint16_t>(m.amount)), Put16(&mod, 0), Put16(&mod, 0);
                }
                gens = static_cast<uint16_t>(gens + zone.gens.size());
                mods = static_cast<uint16_t>(mods + zone.mods.size());
                ++bags;
            }
        }
        firstBag.push_back(bags);
        Put16(&bag, gens), Put16(&bag, mods);  // terminal bag
        Put32(&gen, 0);                        // terminal generator
        for (int i = 0; i < 10; ++i) mod.push_back(0);
    }
};

}  // namespace detail

inline std::vector<uint8_t> Build(const Font& font) {
    using namespace detail;
    std::vector<uint8_t> smpl;
    for (const int16_t s : font.samples) Put16(&smpl, static_cast<uint16_t>(s));
    for (int i = 0; i < 46 * 2; ++i) smpl.push_back(0);  // the zeros the format asks after

    std::vector<std::vector<Zone>> presetZones;
    for (const Preset& p : font.presets) presetZones.push_back(p.zones);
    Zones pz, iz;
    pz.Add(presetZones);
    iz.Add(font.instruments);

    std::vector<uint8_t> phdr, inst, shdr;
    for (size_t i = 0; i <= font.presets.size(); ++i) {
        const bool end = i == font.presets.size();
        PutName(&phdr, end ? "EOP" : "preset", 20);
        Put16(&phdr, end ? 0 : font.presets[i].program);
        Put16(&phdr, end ? 0 : font.presets[i].bank);
        Put16(&phdr, pz.firstBag[i]);
        Put32(&phdr, 0), Put32(&phdr, 0), Put32(&phdr, 0);
    }
    for (size_t i = 0; i <= font.instruments.size(); ++i) {
        PutName(&inst, i == font.instruments.size() ? "EOI" : "instrument", 20);
        Put16(&inst, iz.firstBag[i]);
    }
    for (size_t i = 0; i <= font.headers.size(); ++i) {
        const SampleHeader h = i < font.headers.size() ? font.headers[i] : SampleHeader{};
        PutName(&shdr, i < font.headers.size() ? "sample" : "EOS", 20);
        for (const uint32_t v : {h.start, h.end, h.loopStart, h.loopEnd, h.rate}) Put32(&shdr, v);
        shdr.push_back(h.rootKey);
        shdr.push_back(0);
        Put16(&shdr, 0), Put16(&shdr, i < font.headers.size() ? 1 : 0);
    }
    std::map<std::string, std::vector<uint8_t>> tables = {
        {"phdr", phdr},   {"pbag", pz.bag}, {"pmod", pz.mod}, {"pgen", pz.gen}, {"inst", inst},
        {"ibag", iz.bag}, {"imod", iz.mod}, {"igen", iz.gen}, {"shdr", shdr}};
    std::vector<std::vector<uint8_t>> hydra;
    for (const char* id :
         {"phdr", "pbag", "pmod", "pgen", "inst", "ibag", "imod", "igen", "shdr"}) {
        auto table = tables[id];
        if (auto junk = font.junk.find(id); junk != font.junk.end()) {
            table.insert(table.end(), junk->second, 0);
        }
        hydra.push_back(Chunk(id, table));
    }
    std::vector<uint8_t> version;
    Put16(&version, 2), Put16(&version, 1);
    std::vector<uint8_t> body;
    PutName(&body, "sfbk", 4);
    for (const auto& part : {List("INFO", {Chunk("ifil", version)}),
                             List("sdta", {Chunk("smpl", smpl)}), List("pdta", hydra)}) {
        body.insert(body.end(), part.begin(), part.end());
    }
    return Chunk("RIFF", body);
}

// Where the chunk `id` begins in `bytes` (its four letters), or npos.
inline size_t FindChunk(const std::vector<uint8_t>& bytes, const char* id) {
    for (size_t i = 0; i + 4 <= bytes.size(); ++i) {
        if (std::memcmp(bytes.data() + i, id, 4) == 0) return i;
    }
    return std::string::npos;
}

}  // namespace sf_test
