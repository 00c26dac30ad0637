// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Standard MIDI File reader: chunk walk, track events and the tempo map.
#include "runtime/sound/midi_file.h"

#include <algorithm>
#include <cstring>

namespace runtime {
namespace {

constexpr uint32_t kDefaultMicrosPerQuarter = 500000;  // 120 beats per minute
constexpr uint64_t kMaxTick = uint64_t{1} << 40;       // far beyond any hour at any division
constexpr uint8_t kMeta = 0xFF;
constexpr uint8_t kMetaTempo = 0x51;
constexpr uint8_t kMetaEndOfTrack = 0x2F;

// A stretch of the file that reads never leave.
struct Span {
    const uint8_t* at = nullptr;
    const uint8_t* end = nullptr;
    size_t Left() const { return static_cast<size_t>(end - at); }
};

struct Tempo {
    uint64_t tick = 0;
    uint32_t microsPerQuarter = 0;
};

// What the tracks hold before times are known: MidiEvent::micros carries the tick.
struct Parsed {
    std::vector<MidiEvent> events;
    std::vector<size_t> trackStarts;  // where each track's events begin in `events`
    std::vector<Tempo> tempos;
    uint64_t endTick = 0;
    size_t eventsRead = 0;  // of every kind, meta and sysex too
};

// How ticks become time: ticks per quarter note under the tempo map, or SMPTE frames.
struct Division {
    uint32_t ticksPerQuarter = 0;  // 0 for SMPTE timing
    double microsPerTick = 0;      // SMPTE timing only
};

uint32_t ReadBe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

uint32_t ReadLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[1]) << 8 | p[0];
}

uint16_t ReadBe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }

bool IdIs(const uint8_t* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// A variable-length number: at most four bytes of seven bits.
bool ReadVarLen(Span& in, uint32_t* value) {
    uint32_t result = 0;
    for (int i = 0; i < 4; ++i) {
        if (in.at == in.end) return false;
        const uint8_t byte = *in.at++;
        result = result << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0) {
            *value = result;
            return true;
        }
    }
    return false;
}

// Skips a sysex or meta body of a claimed length; false when it runs past the track.
bool SkipBody(Span& in, uint32_t length) {
    if (length > in.Left()) return false;
    in.at += length;
    return true;
}

// A meta event after its 0xFF: keeps tempo changes; true with *ended at end of track.
bool ReadMeta(Span& in, uint64_t tick, Parsed* out, bool* ended) {
    uint32_t length = 0;
    if (in.at == in.end) return false;
    const uint8_t type = *in.at++;
    if (!ReadVarLen(in, &length) || length > in.Left()) return false;
    if (type == kMetaTempo && length >= 3) {
        const uint32_t micros = static_cast<uint32_t>(in.at[0]) << 16 | in.at[1] << 8 | in.at[2];
        out->tempos.push_back({tick, micros});
    }
    *ended = type == kMetaEndOfTrack;
    in.at += length;
    return true;
}

// A channel message with its status known; running status supplies it where omitted.
bool ReadChannelMessage(Span& in, uint8_t status, uint64_t tick, Parsed* out) {
    const size_t need = (status & 0xE0) == 0xC0 ? 1 : 2;  // program and channel pressure: 1
    if (in.Left() < need) return false;
    MidiEvent event;
    event.micros = static_cast<int64_t>(tick);
    event.status = status;
    event.data1 = in.at[0] & 0x7F;
    event.data2 = need == 2 ? in.at[1] & 0x7F : 0;
    in.at += need;
    out->events.push_back(event);
    return true;
}

bool ReadTrack(Span in, Parsed* out) {
    uint64_t tick = 0;
    uint8_t running = 0;
    while (in.at != in.end) {
        uint32_t delta = 0;
        if (!ReadVarLen(in, &delta) || in.at == in.end) return false;
        tick += delta;
        if (tick > kMaxTick || ++out->eventsRead > kMaxMidiEvents) return false;
        uint8_t status = *in.at;
        if (status & 0x80) {
            ++in.at;
        } else if (running == 0) {
            return false;  // data bytes with no status to run on
        } else {
            status = running;
        }
        bool ended = false;
        if (status == kMeta) {
            if (!ReadMeta(in, tick, out, &ended)) return false;
        } else if (status == 0xF0 || status == 0xF7) {
            uint32_t length = 0;
            if (!ReadVarLen(in, &length) || !SkipBody(in, length)) return false;
        } else if (status > 0xF0) {
            return false;  // real-time and system-common bytes have no place in a file
        } else {
            running = status;
            if (!ReadChannelMessage(in, status, tick, out)) return false;
        }
        out->endTick = std::max(out->endTick, tick);
        if (ended) break;
    }
    return true;
}

// The "data" chunk of a RIFF "RMID" form, or the whole file when it is not one.
Span Unwrap(const uint8_t* bytes, size_t length) {
    const Span whole{bytes, bytes + length};
    if (length < 12 || !IdIs(bytes, "RIFF") || !IdIs(bytes + 8, "RMID")) return whole;
    uint64_t at = 12;
    while (at + 8 <= length) {
        const uint64_t size = ReadLe32(bytes + at + 4);
        if (IdIs(bytes + at, "data")) {
            return {bytes + at + 8, bytes + std::min<uint64_t>(at + 8 + size, length)};
        }
        at += 8 + size + (size & 1);
    }
    return {bytes, bytes};
}

bool ReadDivision(uint16_t value, Division* out) {
    if ((value & 0x8000) == 0) {
        out->ticksPerQuarter = value;
        return value != 0;
    }
    const int32_t frames = -static_cast<int8_t>(value >> 8);
    const int32_t ticksPerFrame = value & 0xFF;
    if ((frames != 24 && frames != 25 && frames != 29 && frames != 30) || ticksPerFrame == 0) {
        return false;
    }
    const double framesPerSecond = frames == 29 ? 29.97 : frames;
    out->microsPerTick = 1e6 / (framesPerSecond * ticksPerFrame);
    return true;
}

// Walks the chunks after the header; alien chunks are skipped, missing tracks tolerated.
bool ReadTracks(Span file, size_t headerEnd, uint32_t tracks, Parsed* out) {
    const uint64_t length = file.Left();
    uint64_t at = headerEnd;
    uint32_t read = 0;
    while (read < tracks && at + 8 <= length) {
        const uint8_t* chunk = file.at + at;
        const uint64_t end = std::min<uint64_t>(at + 8 + ReadBe32(chunk + 4), length);
        if (IdIs(chunk, "MTrk")) {
            out->trackStarts.push_back(out->events.size());
            if (!ReadTrack({chunk + 8, file.at + end}, out)) return false;
            ++read;
        }
        at += 8 + uint64_t{ReadBe32(chunk + 4)};
    }
    return read > 0;
}

// Ticks to microseconds along the tempo map, for ticks asked in rising order.
class TempoMap {
  public:
    TempoMap(const Division& division, const std::vector<Tempo>& tempos)
        : division_(division), tempos_(tempos) {}

    // In double precision: a hostile tempo map reaches times no 64-bit integer holds.
    double MicrosAt(uint64_t tick) {
        if (division_.ticksPerQuarter == 0) {
            return static_cast<double>(tick) * division_.microsPerTick;
        }
        while (next_ < tempos_.size() && tempos_[next_].tick <= tick) {
            baseMicros_ += Elapsed(tempos_[next_].tick);
            baseTick_ = tempos_[next_].tick;
            microsPerQuarter_ = tempos_[next_].microsPerQuarter;
            ++next_;
        }
        return baseMicros_ + Elapsed(tick);
    }

  private:
    double Elapsed(uint64_t tick) const {
        return static_cast<double>(tick - baseTick_) * microsPerQuarter_ /
               division_.ticksPerQuarter;
    }

    Division division_;
    const std::vector<Tempo>& tempos_;
    size_t next_ = 0;
    uint64_t baseTick_ = 0;
    double baseMicros_ = 0;
    uint32_t microsPerQuarter_ = kDefaultMicrosPerQuarter;
};

// Each track is in tick order already; merging neighbours pairwise, round by round, orders
// them all in n log(tracks) steps. Merges are stable: events of one tick keep their track
// order, track 0 (the conductor) first.
void MergeTracks(std::vector<MidiEvent>& events, std::vector<size_t> starts) {
    const auto byTick = [](const MidiEvent& a, const MidiEvent& b) { return a.micros < b.micros; };
    starts.push_back(events.size());
    while (starts.size() > 2) {
        std::vector<size_t> merged;
        for (size_t i = 0; i + 1 < starts.size(); i += 2) {
            merged.push_back(starts[i]);
            if (i + 2 < starts.size()) {
                std::inplace_merge(events.begin() + static_cast<std::ptrdiff_t>(starts[i]),
                                   events.begin() + static_cast<std::ptrdiff_t>(starts[i + 1]),
                                   events.begin() + static_cast<std::ptrdiff_t>(starts[i + 2]),
                                   byTick);
            }
        }
        merged.push_back(events.size());
        starts = std::move(merged);
    }
}

std::optional<MidiSong> Timed(Parsed parsed, const Division& division) {
    std::stable_sort(parsed.tempos.begin(), parsed.tempos.end(),
                     [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; });
    MergeTracks(parsed.events, std::move(parsed.trackStarts));
    TempoMap map(division, parsed.tempos);
    // Each time is held to the bound before it becomes an integer.
    for (MidiEvent& event : parsed.events) {
        const double micros = map.MicrosAt(static_cast<uint64_t>(event.micros));
        if (micros > kMaxMidiSongMicros) return std::nullopt;
        event.micros = static_cast<int64_t>(micros);
    }
    const double length = map.MicrosAt(parsed.endTick);
    if (length > kMaxMidiSongMicros) return std::nullopt;
    MidiSong song;
    song.lengthMicros = static_cast<int64_t>(length);
    song.events = std::move(parsed.events);
    return song;
}

}  // namespace

std::optional<MidiSong> ReadMidiSong(const uint8_t* bytes, size_t length) {
    if (bytes == nullptr || length > kMaxMidiFileBytes) return std::nullopt;
    const Span file = Unwrap(bytes, length);
    if (file.Left() < 14 || !IdIs(file.at, "MThd")) return std::nullopt;
    const uint64_t headerEnd = 8 + uint64_t{ReadBe32(file.at + 4)};
    const uint16_t format = ReadBe16(file.at + 8);
    const uint16_t tracks = ReadBe16(file.at + 10);
    Division division;
    if (headerEnd < 14 || headerEnd > file.Left() || format > 1 || tracks == 0 ||
        tracks > kMaxMidiTracks || (format == 0 && tracks != 1) ||
        !ReadDivision(ReadBe16(file.at + 12), &division)) {
        return std::nullopt;
    }
    Parsed parsed;
    // Every channel message takes at least two bytes: room for all at once, no regrowth.
    parsed.events.reserve(std::min(kMaxMidiEvents, file.Left() / 2));
    if (!ReadTracks(file, headerEnd, tracks, &parsed)) return std::nullopt;
    return Timed(std::move(parsed), division);
}

}  // namespace runtime
