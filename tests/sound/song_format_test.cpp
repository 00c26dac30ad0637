// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The format check before SDL_mixer's decoders: formats by their magic numbers, and MPEG
// audio only as a chain of frames that its decoder takes without complaint.
#include "runtime/sound/song_format.h"

#include <gtest/gtest.h>

#include "tests/sound/mpeg_frames.h"

namespace {

using mpeg_test::Bytes;
using runtime::SongFormat;

// The literal's bytes, zeros inside it included.
template <size_t N>
Bytes Text(const char (&text)[N]) {
    return Bytes(text, text + N - 1);
}

Bytes Joined(Bytes head, const Bytes& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

Bytes Repeated(const Bytes& unit, size_t size) {
    Bytes out;
    while (out.size() < size) out.insert(out.end(), unit.begin(), unit.end());
    out.resize(size);
    return out;
}

// Frames with one side information field of the second frame set.
Bytes WithSideInfo(size_t bit, size_t count, uint32_t value) {
    Bytes frames = mpeg_test::SilentFrames(4);
    mpeg_test::PutBits(&frames, mpeg_test::kFrameBytes, bit, count, value);
    return frames;
}

Bytes Id3v2(size_t bodyBytes) {
    Bytes tag = {'I', 'D', '3', 3, 0, 0};
    for (int shift = 21; shift >= 0; shift -= 7) tag.push_back((bodyBytes >> shift) & 0x7F);
    tag.resize(10 + bodyBytes, 0);
    return tag;
}

struct FormatCase {
    const char* name;
    Bytes bytes;
    SongFormat format;
};

TEST(SongFormat, EachFileIsJudgedBeforeAnyDecoderSeesIt) {
    const Bytes frames = mpeg_test::SilentFrames(20);
    Bytes brokenChain = frames;
    brokenChain[10 * mpeg_test::kFrameBytes + 1] = 0x00;  // a header gone mid-file
    Bytes freeFormat = frames;
    freeFormat[2] = 0x00;
    Bytes cutShort = frames;
    cutShort.resize(cutShort.size() - 100);
    const FormatCase cases[] = {
        {"silent frames", frames, SongFormat::kMpeg},
        {"an ID3v2 tag first, an ID3v1 tag last",
         Joined(Joined(Id3v2(300), frames), Joined(Text("TAG"), Bytes(125, ' '))),
         SongFormat::kMpeg},
        {"the last frame cut short", cutShort, SongFormat::kMpeg},
        {"repeated sync words", Repeated({0xFF, 0xFB}, 1 << 20), SongFormat::kUnknown},
        {"a valid header every 4 bytes", Repeated({0xFF, 0xFB, 0x90, 0x00}, 1 << 20),
         SongFormat::kUnknown},
        {"valid headers, frames of 0xFF",
         Repeated(Joined({0xFF, 0xFB, 0x90, 0x00}, Bytes(413, 0xFF)), 1 << 20),
         SongFormat::kUnknown},
        {"big values past 288", WithSideInfo(mpeg_test::kBigValuesBit, 9, 289),
         SongFormat::kUnknown},
        {"big values of 288", WithSideInfo(mpeg_test::kBigValuesBit, 9, 288), SongFormat::kMpeg},
        {"more main data than the frame holds", WithSideInfo(mpeg_test::kPart23LengthBit, 12, 4095),
         SongFormat::kUnknown},
        {"main data from before the first frame",
         [] {
             Bytes f = mpeg_test::SilentFrames(4);
             mpeg_test::PutBits(&f, 0, mpeg_test::kMainDataBeginBit, 9, 1);
             return f;
         }(),
         SongFormat::kUnknown},
        {"main data from the frame before", WithSideInfo(mpeg_test::kMainDataBeginBit, 9, 100),
         SongFormat::kMpeg},
        {"a switched window of block type 0",
         WithSideInfo(mpeg_test::kWindowSwitchingBit, 3, 0b100), SongFormat::kUnknown},
        {"a free-format bitrate", freeFormat, SongFormat::kUnknown},
        {"a broken chain mid-file", brokenChain, SongFormat::kUnknown},
        {"junk before the first frame", Joined(Text("junk"), frames), SongFormat::kUnknown},
        {"an ID3v2 tag and nothing else", Id3v2(300), SongFormat::kUnknown},
        {"a wave file", Joined(Text("RIFF\x24\0\0\0WAVE"), Bytes(32, 0)), SongFormat::kWave},
        {"an AIFF file",
         Text("FORM\0\0\0\x04"
              "AIFF"),
         SongFormat::kWave},
        {"an Ogg Vorbis file", Joined(Text("OggS"), Bytes(60, 0)), SongFormat::kOgg},
        {"an Ogg Opus file", Joined(Joined(Text("OggS"), Bytes(24, 0)), Text("OpusHead")),
         SongFormat::kOpus},
        {"a FLAC file", Text("fLaC\0\0\0\x22"), SongFormat::kFlac},
        {"a tracker module", Joined(Bytes(1080, 0), Text("M.K.")), SongFormat::kUnknown},
        {"nothing", {}, SongFormat::kUnknown},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(runtime::SongFormatOf(c.bytes.data(), c.bytes.size()), c.format) << c.name;
    }
}

}  // namespace
