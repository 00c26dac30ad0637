// The demo file's coding: varints, texts and chunks, written and read with every length
// checked before it is used.
#include "game/demo_file.h"

namespace game {
namespace {

constexpr std::string_view kMagic = "VXDEMO";
constexpr size_t kMaxChunk = size_t{1} << 20;
constexpr size_t kMaxText = 255;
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
    if (in.Take(kMagic.size()) != kMagic) {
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

// Reads one whole chunk; false at the end of the bytes or where the file was cut.
bool NextChunk(ByteReader& in, char& tag, std::string_view& payload, std::string& error) {
    if (in.empty()) {
        return false;
    }
    tag = static_cast<char>(in.Byte());
    const uint64_t length = in.Varint();
    if (in.ok() && length > kMaxChunk) {
        error = "a chunk claims " + std::to_string(length) + " bytes (at most " +
                std::to_string(kMaxChunk) + ")";
        return false;
    }
    payload = in.Take(length);
    return in.ok();
}

// One chunk into the demo; false with `error` set where it does not fit.
bool TakeChunk(char tag, std::string_view payload, DemoCoder& coder, Demo& demo,
               std::string& error) {
    const std::string where = " after frame " + std::to_string(demo.frames.size());
    if (tag == kTagFrame) {
        DemoFrame frame;
        if (!ReadFrame(payload, coder, frame)) {
            error = "frame " + std::to_string(demo.frames.size() + 1) + " is damaged";
            return false;
        }
        demo.frames.push_back(std::move(frame));
        return true;
    }
    ByteReader in(payload);
    DemoChecksums checks;
    checks.frame = in.Varint();
    // The end mark's checksums may be of the frame a 'C' chunk just covered.
    const uint64_t after = demo.checks.empty() ? 0 : demo.checks.back().frame;
    const bool fits = checks.frame == demo.frames.size() && checks.frame > 0 &&
                      (after < checks.frame || (tag == kTagEnd && after == checks.frame));
    if ((tag != kTagChecks && tag != kTagEnd) || !fits || !ReadChecksumParts(in, checks)) {
        error = "a damaged or misplaced chunk" + where;
        return false;
    }
    demo.checks.push_back(checks);
    demo.ended = tag == kTagEnd;
    return true;
}

}  // namespace

std::string EncodeDemoHeader(const DemoHeader& header) {
    std::string out(kMagic);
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

Demo ReadDemo(std::string_view bytes, std::string& error) {
    error.clear();
    Demo demo;
    if (bytes.size() > kDemoMaxBytes) {
        error = "the file is longer than any demo (" + std::to_string(bytes.size()) + " bytes)";
        return demo;
    }
    ByteReader in(bytes);
    if (!ReadHeader(in, demo.header, error)) {
        return demo;
    }
    DemoCoder coder;
    char tag = 0;
    std::string_view payload;
    while (!demo.ended && NextChunk(in, tag, payload, error)) {
        if (!TakeChunk(tag, payload, coder, demo, error)) {
            return demo;
        }
    }
    if (error.empty() && demo.ended && !in.empty()) {
        error = "bytes follow the demo's end mark";
    }
    return demo;
}

}  // namespace game
