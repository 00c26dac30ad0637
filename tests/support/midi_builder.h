// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Standard MIDI File pieces for tests: variable-length numbers, header and track chunks, and
// whole songs put together from them.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace midi_test {

using Bytes = std::vector<uint8_t>;

inline void Append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

inline void AppendBe32(Bytes& to, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) to.push_back(static_cast<uint8_t>(value >> shift));
}

// A variable-length number, seven bits a byte, high bit on all but the last.
inline Bytes VarLen(uint32_t value) {
    Bytes out{static_cast<uint8_t>(value & 0x7F)};
    while (value >>= 7) out.insert(out.begin(), static_cast<uint8_t>(0x80 | (value & 0x7F)));
    return out;
}

// A chunk: four-byte id, big-endian length (the body's own unless `claimed` says otherwise).
inline Bytes Chunk(const char* id, const Bytes& body, int64_t claimed = -1) {
    Bytes out(id, id + 4);
    AppendBe32(out,
               claimed < 0 ? static_cast<uint32_t>(body.size()) : static_cast<uint32_t>(claimed));
    Append(out, body);
    return out;
}

inline Bytes Header(uint16_t format, uint16_t tracks, uint16_t division) {
    return Chunk("MThd", {static_cast<uint8_t>(format >> 8), static_cast<uint8_t>(format),
                          static_cast<uint8_t>(tracks >> 8), static_cast<uint8_t>(tracks),
                          static_cast<uint8_t>(division >> 8), static_cast<uint8_t>(division)});
}

// A track body: each event is its delta in ticks followed by its bytes, then End of Track.
struct Event {
    uint32_t delta;
    Bytes bytes;
};
inline Bytes Track(std::initializer_list<Event> events, bool endOfTrack = true) {
    Bytes body;
    for (const Event& e : events) {
        Append(body, VarLen(e.delta));
        Append(body, e.bytes);
    }
    if (endOfTrack) Append(body, {0x00, 0xFF, 0x2F, 0x00});
    return Chunk("MTrk", body);
}

inline Bytes Tempo(uint32_t microsPerQuarter) {
    return {0xFF,
            0x51,
            0x03,
            static_cast<uint8_t>(microsPerQuarter >> 16),
            static_cast<uint8_t>(microsPerQuarter >> 8),
            static_cast<uint8_t>(microsPerQuarter)};
}

inline Bytes Song(const Bytes& header, std::initializer_list<Bytes> tracks) {
    Bytes out = header;
    for (const Bytes& t : tracks) Append(out, t);
    return out;
}

}  // namespace midi_test
