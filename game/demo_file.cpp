// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The demo file's coding: varints, texts and chunks, written and read with every length
// checked before it is used.
#include "game/demo_file.h"

#include <algorithm>
#include <cstring>

#include "game/demo_limits.h"

namespace game {
namespace {

constexpr size_t kMaxChunk = size_t{1} << 20;
constexpr size_t kMaxText = 255;
constexpr size_t kMaxVarint = 10;  // 64 bits in 7-bit groups
// The longest header: magic, format, three texts and the seed.
constexpr size_t kMaxHeader = 6 + kMaxVarint + 3 * (kMaxVarint + kMaxText) + 8;
constexpr size_t kReadBlock = size_t{64} << 10;
constexpr char kTagFrame = 'F';
constexpr char kTagChecks = 'C';
constexpr char kTagEnd = 'E';

// What a frame's flags say it carries.
constexpr uint8_t kFrameAway = 1;
constexpr uint8_t kFrameKeys = 2;
constexpr uint8_t kFrameMouse = 4;
constexpr uint8_t kFrameButtons = 8;
constexpr uint8_t kFrameDevices = 16;
constexpr uint8_t kFrameRaises = 32;
constexpr uint8_t kFrameDraws = 64;
constexpr uint8_t kFrameSong = 128;

void PutVarint(std::string& out, uint64_t value) {
    while (value >= 0x80) {
        out += static_cast<char>(0x80 | (value & 0x7F));
        value >>= 7;
    }
    out += static_cast<char>(value);
}

void PutSigned(std::string& out, int64_t value) {
    const uint64_t bits = static_cast<uint64_t>(value);
    PutVarint(out, (bits << 1) ^ (value < 0 ? ~uint64_t{0} : 0));
}

void PutText(std::string& out, const std::string& text) {
    const size_t length = text.size() < kMaxText ? text.size() : kMaxText;
    PutVarint(out, length);
    out.append(text, 0, length);
}

void PutWord64(std::string& out, uint64_t value) {
    for (int shift = 0; shift < 64; shift += 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

std::string Chunk(char tag, const std::string& payload) {
    std::string out(1, tag);
    PutVarint(out, payload.size());
    return out + payload;
}

uint8_t ButtonBits(const std::array<int32_t, 3>& buttons) {
    uint8_t bits = 0;
    for (size_t b = 0; b < buttons.size(); ++b) {
        bits |= buttons[b] != 0 ? static_cast<uint8_t>(1u << b) : 0;
    }
    return bits;
}

uint8_t DeviceBits(const runtime::PolledInput& input) {
    return static_cast<uint8_t>((input.keyboardRead ? 1 : 0) | (input.mouseRead ? 2 : 0));
}

uint8_t FrameFlags(const runtime::PolledInput& before, const DemoFrame& frame) {
    const runtime::PolledInput& now = frame.input;
    uint8_t flags = frame.away ? kFrameAway : 0;
    flags |= now.keys != before.keys ? kFrameKeys : 0;
    flags |= now.x != before.x || now.y != before.y ? kFrameMouse : 0;
    flags |= ButtonBits(now.buttons) != ButtonBits(before.buttons) ? kFrameButtons : 0;
    flags |= DeviceBits(now) != DeviceBits(before) ? kFrameDevices : 0;
    flags |= frame.raises.empty() ? 0 : kFrameRaises;
    flags |= frame.workerDraws.empty() ? 0 : kFrameDraws;
    flags |= frame.songPicked ? kFrameSong : 0;
    return flags;
}

void PutKeyChanges(std::string& out, const runtime::PolledInput& before,
                   const runtime::PolledInput& now) {
    std::string pairs;
    uint64_t count = 0;
    for (size_t code = 0; code < now.keys.size(); ++code) {
        if (now.keys[code] != before.keys[code]) {
            pairs += static_cast<char>(code);
            pairs += static_cast<char>(now.keys[code]);
            ++count;
        }
    }
    PutVarint(out, count);
    out += pairs;
}

void PutChecksumParts(std::string& out, const DemoChecksums& checks) {
    PutVarint(out, checks.parts);
    for (uint32_t part = 0; part < kDemoParts; ++part) {
        if ((checks.parts & (1u << part)) != 0) {
            PutWord64(out, checks.sums[part]);
        }
    }
}

// Reads from a byte range; any read past its end marks it failed and yields 0.
class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    bool empty() const { return position_ == bytes_.size(); }
    size_t left() const { return bytes_.size() - position_; }
    size_t taken() const { return position_; }

    uint8_t Byte() {
        if (position_ >= bytes_.size()) {
            ok_ = false;
            return 0;
        }
        return static_cast<uint8_t>(bytes_[position_++]);
    }

    uint64_t Varint() {
        uint64_t value = 0;
        for (int shift = 0; shift < 64 && ok_; shift += 7) {
            const uint8_t byte = Byte();
            value |= static_cast<uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) {
                return value;
            }
        }
        ok_ = false;  // more than 64 bits, or cut off
        return 0;
    }

    int64_t Signed() {
        const uint64_t bits = Varint();
        return static_cast<int64_t>((bits >> 1) ^ (~(bits & 1) + 1));
    }

    uint64_t Word64() {
        uint64_t value = 0;
        for (int shift = 0; shift < 64; shift += 8) {
            value |= static_cast<uint64_t>(Byte()) << shift;
        }
        return value;
    }

    std::string_view Take(uint64_t length) {
        if (!ok_ || length > left()) {
            ok_ = false;
            return {};
        }
        const std::string_view part = bytes_.substr(position_, static_cast<size_t>(length));
        position_ += static_cast<size_t>(length);
        return part;
    }

    std::string Text() {
        const uint64_t length = Varint();
        if (length > kMaxText) {
            ok_ = false;
            return {};
        }
        return std::string(Take(length));
    }

    void Fail() { ok_ = false; }

  private:
    std::string_view bytes_;
    size_t position_ = 0;
    bool ok_ = true;
};

// A count of items that each take at least one byte: never more than the bytes left.
uint64_t Count(ByteReader& in) {
    const uint64_t count = in.Varint();
    if (count > in.left()) {
        in.Fail();
        return 0;
    }
    return count;
}

int32_t Int32(ByteReader& in) {
    const int64_t value = in.Signed();
    if (value < INT32_MIN || value > INT32_MAX) {
        in.Fail();
        return 0;
    }
    return static_cast<int32_t>(value);
}

// A cursor coordinate moved by a recorded step; a step that leaves 32 bits is damage.
int32_t Moved(ByteReader& in, int32_t from) {
    const int64_t step = in.Signed();
    const int64_t to = step < INT32_MIN || step > INT32_MAX ? INT64_MAX : from + step;
    if (to < INT32_MIN || to > INT32_MAX) {
        in.Fail();
        return 0;
    }
    return static_cast<int32_t>(to);
}

void ReadKeyChanges(ByteReader& in, runtime::PolledInput& input) {
    const uint64_t count = Count(in);
    for (uint64_t k = 0; k < count && in.ok(); ++k) {
        const uint8_t code = in.Byte();
        input.keys[code] = in.Byte();
    }
}

void ReadRaises(ByteReader& in, DemoFrame& frame) {
    const uint64_t count = Count(in);
    for (uint64_t k = 0; k < count && in.ok(); ++k) {
        const uint64_t read = in.Varint();
        const int32_t value = Int32(in);
        if (read > UINT32_MAX || (!frame.raises.empty() && read <= frame.raises.back().read)) {
            in.Fail();
        }
        frame.raises.push_back({static_cast<uint32_t>(read), value});
    }
}

void ReadDraws(ByteReader& in, DemoCoder& coder, DemoFrame& frame) {
    const uint64_t count = Count(in);
    for (uint64_t k = 0; k < count && in.ok(); ++k) {
        const uint64_t step = coder.lastDraw + in.Varint();
        // Steps rise strictly: a delta of 0 after the first, or one that wraps, is no step.
        if (step < coder.lastDraw || (step == coder.lastDraw && (k > 0 || step != 0))) {
            in.Fail();
        }
        coder.lastDraw = step;
        frame.workerDraws.push_back(step);
    }
}

bool ReadFrame(std::string_view payload, DemoCoder& coder, DemoFrame& frame) {
    ByteReader in(payload);
    const uint8_t flags = in.Byte();
    frame.input = coder.previous;
    frame.away = (flags & kFrameAway) != 0;
    if ((flags & kFrameKeys) != 0) {
        ReadKeyChanges(in, frame.input);
    }
    if ((flags & kFrameMouse) != 0) {
        frame.input.x = Moved(in, coder.previous.x);
        frame.input.y = Moved(in, coder.previous.y);
    }
    if ((flags & kFrameButtons) != 0) {
        const uint8_t bits = in.Byte();
        for (size_t b = 0; b < frame.input.buttons.size(); ++b) {
            frame.input.buttons[b] = (bits >> b) & 1;
        }
    }
    if ((flags & kFrameDevices) != 0) {
        const uint8_t bits = in.Byte();
        frame.input.keyboardRead = (bits & 1) != 0;
        frame.input.mouseRead = (bits & 2) != 0;
    }
    if ((flags & kFrameRaises) != 0) {
        ReadRaises(in, frame);
    }
    if ((flags & kFrameDraws) != 0) {
        ReadDraws(in, coder, frame);
    }
    if ((flags & kFrameSong) != 0) {
        frame.songPicked = true;
        frame.songFile = in.Text();
    }
    coder.previous = frame.input;
    return in.ok() && in.empty();
}

bool ReadChecksumParts(ByteReader& in, DemoChecksums& checks) {
    const uint64_t parts = in.Varint();
    if (parts >= (uint64_t{1} << kDemoParts)) {
        return false;
    }
    checks.parts = static_cast<uint32_t>(parts);
    for (uint32_t part = 0; part < kDemoParts; ++part) {
        if ((checks.parts & (1u << part)) != 0) {
            checks.sums[part] = in.Word64();
        }
    }
    return in.ok() && in.empty();
}

bool ReadHeader(ByteReader& in, DemoHeader& header, std::string& error) {
    if (in.Take(kDemoMagic.size()) != kDemoMagic) {
        error = in.ok() ? "not a demo file" : "not a demo file (too short)";
        return false;
    }
    const uint64_t format = in.Varint();
    if (in.ok() && format != kDemoFormat) {
        error = "demo format " + std::to_string(format) + " is not this program's (format " +
                std::to_string(kDemoFormat) + ")";
        return false;
    }
    header.programVersion = in.Text();
    const uint64_t seed = in.Word64();
    if (seed > UINT32_MAX) {
        in.Fail();
    }
    header.seed = static_cast<uint32_t>(seed);
    header.headChoice = in.Text();
    header.bodyChoice = in.Text();
    if (!in.ok()) {
        error = "the demo's header is cut short or damaged";
        return false;
    }
    return true;
}

}  // namespace

std::string EncodeDemoHeader(const DemoHeader& header) {
    std::string out(kDemoMagic);
    PutVarint(out, kDemoFormat);
    PutText(out, header.programVersion);
    PutWord64(out, header.seed);
    PutText(out, header.headChoice);
    PutText(out, header.bodyChoice);
    return out;
}

std::string EncodeDemoFrame(DemoCoder& coder, const DemoFrame& frame) {
    const uint8_t flags = FrameFlags(coder.previous, frame);
    std::string out(1, static_cast<char>(flags));
    if ((flags & kFrameKeys) != 0) {
        PutKeyChanges(out, coder.previous, frame.input);
    }
    if ((flags & kFrameMouse) != 0) {
        PutSigned(out, static_cast<int64_t>(frame.input.x) - coder.previous.x);
        PutSigned(out, static_cast<int64_t>(frame.input.y) - coder.previous.y);
    }
    if ((flags & kFrameButtons) != 0) {
        out += static_cast<char>(ButtonBits(frame.input.buttons));
    }
    if ((flags & kFrameDevices) != 0) {
        out += static_cast<char>(DeviceBits(frame.input));
    }
    if ((flags & kFrameRaises) != 0) {
        PutVarint(out, frame.raises.size());
        for (const DemoRaise& raise : frame.raises) {
            PutVarint(out, raise.read);
            PutSigned(out, raise.value);
        }
    }
    if ((flags & kFrameDraws) != 0) {
        PutVarint(out, frame.workerDraws.size());
        for (const uint64_t step : frame.workerDraws) {
            PutVarint(out, step - coder.lastDraw);
            coder.lastDraw = step;
        }
    }
    if ((flags & kFrameSong) != 0) {
        PutText(out, frame.songFile);
    }
    coder.previous = frame.input;
    return Chunk(kTagFrame, out);
}

std::string EncodeDemoChecksums(const DemoChecksums& checks) {
    std::string out;
    PutVarint(out, checks.frame);
    PutChecksumParts(out, checks);
    return Chunk(kTagChecks, out);
}

std::string EncodeDemoEnd(uint64_t frames, const DemoChecksums& last) {
    std::string out;
    PutVarint(out, frames);
    PutChecksumParts(out, last);
    return Chunk(kTagEnd, out);
}

std::string EncodeDemo(const Demo& demo) {
    std::string out = EncodeDemoHeader(demo.header);
    DemoCoder coder;
    size_t check = 0;
    for (size_t f = 0; f < demo.frames.size(); ++f) {
        out += EncodeDemoFrame(coder, demo.frames[f]);
        for (; check < demo.checks.size() && demo.checks[check].frame == f + 1; ++check) {
            const bool last = demo.ended && check + 1 == demo.checks.size();
            out += last ? EncodeDemoEnd(f + 1, demo.checks[check])
                        : EncodeDemoChecksums(demo.checks[check]);
        }
    }
    return out;
}

// --- the reader ------------------------------------------------------------------------

enum class ChunkRead { kChunk, kNone, kCut, kFault };

struct DemoReader::State {
    DemoSource source;
    std::string buffer;  // bytes from the source not yet taken start at `position`
    size_t position = 0;
    uint64_t total = 0;  // bytes the source gave
    bool sourceDone = false;
    bool finished = false;  // the end mark, the cut or a fault was reached
    bool ended = false;
    DemoCoder coder;
    DemoLimits limits;
    uint64_t frames = 0;
    uint64_t lastChecked = 0;  // the frame of the last checksum set

    std::string_view Available() const { return std::string_view(buffer).substr(position); }

    // At least `count` bytes past `position`, where the file has them; false with `error`
    // when the source fails or gives more than any demo holds.
    bool Fill(size_t count, std::string& error) {
        if (buffer.size() - position >= count) {
            return true;
        }
        buffer.erase(0, position);
        position = 0;
        while (!sourceDone && buffer.size() < count) {
            const size_t had = buffer.size();
            const size_t want = std::max(count - had, kReadBlock);
            buffer.resize(had + want);
            const int64_t got = source(buffer.data() + had, want);
            buffer.resize(had + static_cast<size_t>(std::max<int64_t>(got, 0)));
            if (got < 0) {
                error = "the demo file cannot be read";
                return false;
            }
            sourceDone = got == 0;
            total += static_cast<uint64_t>(got);
            if (total > kDemoMaxBytes) {
                error = "the file is longer than any demo (more than " +
                        std::to_string(kDemoMaxBytes) + " bytes)";
                return false;
            }
        }
        return true;
    }

    // The next whole chunk; its payload stays valid until the next read.
    ChunkRead NextChunk(char& tag, std::string_view& payload, std::string& error) {
        if (!Fill(1 + kMaxVarint, error)) {
            return ChunkRead::kFault;
        }
        if (Available().empty()) {
            return ChunkRead::kNone;
        }
        ByteReader in(Available());
        tag = static_cast<char>(in.Byte());
        const uint64_t length = in.Varint();
        if (!in.ok()) {
            return ChunkRead::kCut;
        }
        if (length > kMaxChunk) {
            error = "a chunk claims " + std::to_string(length) + " bytes (at most " +
                    std::to_string(kMaxChunk) + ")";
            return ChunkRead::kFault;
        }
        const size_t head = in.taken();
        if (!Fill(head + length, error)) {
            return ChunkRead::kFault;
        }
        if (Available().size() < head + length) {
            return ChunkRead::kCut;
        }
        payload = Available().substr(head, length);
        position += head + length;
        return ChunkRead::kChunk;
    }

    bool NextIsChecks(std::string& error) {
        if (!Fill(1, error) || Available().empty()) {
            return false;
        }
        return Available().front() == kTagChecks || Available().front() == kTagEnd;
    }

    std::string Misplaced() const {
        return "a damaged or misplaced chunk after frame " + std::to_string(frames);
    }

    // One checksum set after the frames read; false with `error` where it does not fit.
    bool TakeChecks(char tag, std::string_view payload, std::vector<DemoChecksums>& checks,
                    std::string& error) {
        ByteReader in(payload);
        DemoChecksums sums;
        sums.frame = in.Varint();
        // The end mark's checksums may be of the frame a 'C' chunk just covered.
        const bool fits =
            sums.frame == frames && sums.frame > 0 &&
            (lastChecked < sums.frame || (tag == kTagEnd && lastChecked == sums.frame));
        if (!fits || !ReadChecksumParts(in, sums)) {
            error = Misplaced();
            return false;
        }
        checks.push_back(sums);
        lastChecked = sums.frame;
        ended = tag == kTagEnd;
        return true;
    }

    // The checksum sets that follow a frame, up to the next frame, the end or the cut.
    bool TakeChecksAfterFrame(std::vector<DemoChecksums>& checks, std::string& error) {
        while (!finished && NextIsChecks(error)) {
            char tag = 0;
            std::string_view payload;
            const ChunkRead read = NextChunk(tag, payload, error);
            if (read != ChunkRead::kChunk) {
                finished = true;
                return read == ChunkRead::kCut;  // a frame before a cut set is still whole
            }
            if (!TakeChecks(tag, payload, checks, error)) {
                return false;
            }
            if (ended) {
                finished = true;
                if (Fill(1, error) && !Available().empty()) {
                    error = "bytes follow the demo's end mark";
                }
            }
        }
        return error.empty();
    }
};

DemoReader::DemoReader(DemoSource source) : state_(std::make_unique<State>()) {
    state_->source = std::move(source);
}

DemoReader::~DemoReader() = default;

bool DemoReader::ReadHeader(DemoHeader& header, std::string& error) {
    error.clear();
    State& s = *state_;
    if (!s.Fill(kMaxHeader, error)) {
        return false;
    }
    ByteReader in(s.Available());
    if (!game::ReadHeader(in, header, error)) {
        return false;
    }
    s.position += in.taken();
    if (const std::string fault = DemoHeaderFault(header); !fault.empty()) {
        error = "the demo's header is damaged: " + fault;
        return false;
    }
    return true;
}

bool DemoReader::NextFrame(DemoFrame& frame, std::vector<DemoChecksums>& checks,
                           std::string& error) {
    error.clear();
    checks.clear();
    State& s = *state_;
    if (s.finished) {
        return false;
    }
    char tag = 0;
    std::string_view payload;
    if (s.NextChunk(tag, payload, error) != ChunkRead::kChunk) {
        s.finished = true;
        return false;
    }
    s.finished = true;  // until this frame proves whole and fitting
    if (tag != kTagFrame) {
        error = s.Misplaced();
        return false;
    }
    const std::string named = "frame " + std::to_string(s.frames + 1) + " is damaged";
    frame = DemoFrame{};
    if (!ReadFrame(payload, s.coder, frame)) {
        error = named;
        return false;
    }
    if (const std::string fault = DemoFrameFault(s.limits, frame); !fault.empty()) {
        error = named + ": " + fault;
        return false;
    }
    ++s.frames;
    s.finished = false;
    const bool whole = s.TakeChecksAfterFrame(checks, error);
    s.finished = s.finished || !whole;
    return whole;
}

bool DemoReader::ended() const { return state_->ended; }

uint64_t DemoReader::frames() const { return state_->frames; }

Demo ReadDemo(std::string_view bytes, std::string& error) {
    Demo demo;
    DemoReader reader([bytes, at = size_t{0}](char* out, size_t size) mutable -> int64_t {
        const size_t count = std::min(size, bytes.size() - at);
        std::memcpy(out, bytes.data() + at, count);
        at += count;
        return static_cast<int64_t>(count);
    });
    if (!reader.ReadHeader(demo.header, error)) {
        return demo;
    }
    DemoFrame frame;
    std::vector<DemoChecksums> checks;
    while (reader.NextFrame(frame, checks, error)) {
        demo.frames.push_back(std::move(frame));
        demo.checks.insert(demo.checks.end(), checks.begin(), checks.end());
    }
    demo.ended = reader.ended() && error.empty();
    return demo;
}

}  // namespace game
