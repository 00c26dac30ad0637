// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Song format detection by magic numbers, and an MPEG audio frame walker that checks what
// the decoder would otherwise report on standard error itself.
#include "runtime/sound/song_format.h"

#include <algorithm>
#include <cstring>

namespace runtime {
namespace {

// Kilobits per second by [MPEG-1 or not][layer 1..3][index]; 0 for free format.
constexpr int32_t kBitrates[2][3][15] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
};
constexpr int32_t kSampleRates[3] = {44100, 48000, 32000};  // MPEG-1; halved for 2, 2.5
constexpr uint32_t kMaxBigValues = 288;

bool StartsWith(const uint8_t* bytes, size_t length, const char* magic) {
    const size_t n = std::strlen(magic);
    return length >= n && std::memcmp(bytes, magic, n) == 0;
}

bool At(const uint8_t* bytes, size_t length, size_t offset, const char* magic) {
    return offset <= length && StartsWith(bytes + offset, length - offset, magic);
}

struct FrameHeader {
    bool mpeg1 = false;
    int32_t layer = 0;  // 1..3
    int32_t sampleRate = 0;
    bool crc = false;
    bool mono = false;
    size_t length = 0;  // the whole frame, header included
};

// The frame header at p (4 bytes); false when it is none a decoder accepts.
bool ReadHeader(const uint8_t* p, FrameHeader* h) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    const int32_t version = (p[1] >> 3) & 3;  // 0: 2.5, 2: 2, 3: 1
    const int32_t layerBits = (p[1] >> 1) & 3;
    const int32_t bitrateIndex = p[2] >> 4;
    const int32_t rateIndex = (p[2] >> 2) & 3;
    if (version == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 ||
        rateIndex == 3) {
        return false;
    }
    h->mpeg1 = version == 3;
    h->layer = 4 - layerBits;
    h->sampleRate = kSampleRates[rateIndex] >> (version == 3 ? 0 : (version == 2 ? 1 : 2));
    h->crc = (p[1] & 1) == 0;
    h->mono = (p[3] >> 6) == 3;
    const int32_t bitrate = kBitrates[h->mpeg1 ? 0 : 1][h->layer - 1][bitrateIndex] * 1000;
    const int32_t padding = (p[2] >> 1) & 1;
    if (h->layer == 1) {
        h->length = static_cast<size_t>((12 * bitrate / h->sampleRate + padding) * 4);
    } else {
        const int32_t perSlot = h->layer == 3 && !h->mpeg1 ? 72 : 144;
        h->length = static_cast<size_t>(perSlot * bitrate / h->sampleRate + padding);
    }
    return true;
}

// Reads bits most significant first.
class BitReader {
  public:
    explicit BitReader(const uint8_t* bytes) : bytes_(bytes) {}
    uint32_t Take(int32_t count) {
        uint32_t value = 0;
        for (int32_t i = 0; i < count; ++i, ++at_) {
            value = value << 1 | ((bytes_[at_ / 8] >> (7 - at_ % 8)) & 1);
        }
        return value;
    }

  private:
    const uint8_t* bytes_;
    size_t at_ = 0;
};

// One granule's channel of layer III side information: its bits of main data, or -1 when
// a value is one the decoder refuses.
int64_t GranuleBits(BitReader& bits, bool mpeg1) {
    const uint32_t part23 = bits.Take(12);
    const uint32_t bigValues = bits.Take(9);
    bits.Take(8 + (mpeg1 ? 4 : 9));        // global gain, scale factor compression
    if (bits.Take(1) != 0) {               // window switching
        if (bits.Take(2) == 0) return -1;  // block type 0 is no switched window
        bits.Take(1 + 2 * 5 + 3 * 3);
    } else {
        bits.Take(3 * 5 + 4 + 3);
    }
    bits.Take(mpeg1 ? 3 : 2);
    return bigValues > kMaxBigValues ? -1 : static_cast<int64_t>(part23);
}

size_t SideInfoBytes(const FrameHeader& h) {
    if (h.mpeg1) return h.mono ? 17 : 32;
    return h.mono ? 9 : 17;
}

// Checks one layer III frame's side information against the frame and the main data that
// earlier frames left in the reservoir (*reservoir bytes, updated).
bool SideInfoFits(const uint8_t* frame, const FrameHeader& h, size_t* reservoir) {
    const size_t sideStart = 4 + (h.crc ? 2 : 0);
    const size_t sideBytes = SideInfoBytes(h);
    if (h.length < sideStart + sideBytes) return false;
    BitReader bits(frame + sideStart);
    const size_t mainDataBegin = bits.Take(h.mpeg1 ? 9 : 8);
    const int32_t channels = h.mono ? 1 : 2;
    bits.Take(h.mpeg1 ? (h.mono ? 5 : 3) + 4 * channels : (h.mono ? 1 : 2));
    int64_t wanted = 0;
    for (int32_t granule = 0; granule < (h.mpeg1 ? 2 : 1); ++granule) {
        for (int32_t channel = 0; channel < channels; ++channel) {
            const int64_t granuleBits = GranuleBits(bits, h.mpeg1);
            if (granuleBits < 0) return false;
            wanted += granuleBits;
        }
    }
    const size_t ownBytes = h.length - sideStart - sideBytes;
    if (mainDataBegin > *reservoir) return false;
    if (wanted > static_cast<int64_t>((mainDataBegin + ownBytes) * 8)) return false;
    *reservoir = std::min<size_t>(*reservoir + ownBytes, h.mpeg1 ? 511 : 255);
    return true;
}

size_t Id3v2Length(const uint8_t* bytes, size_t length) {
    if (!StartsWith(bytes, length, "ID3") || length < 10) return 0;
    size_t size = 0;
    for (int32_t i = 6; i < 10; ++i) size = size << 7 | (bytes[i] & 0x7F);
    return 10 + size + ((bytes[5] & 0x10) != 0 ? 10 : 0);
}

// What may follow the last frame: a tag, or less than one frame (the file was cut short).
bool AcceptableTail(const uint8_t* bytes, size_t length, size_t at) {
    return length - at < 4 || At(bytes, length, at, "TAG") || At(bytes, length, at, "APETAGEX") ||
           At(bytes, length, at, "LYRICSBEGIN");
}

bool IsMpegChain(const uint8_t* bytes, size_t length) {
    size_t at = Id3v2Length(bytes, length);
    FrameHeader first;
    size_t frames = 0;
    size_t reservoir = 0;
    while (at < length && !AcceptableTail(bytes, length, at)) {
        FrameHeader h;
        if (!ReadHeader(bytes + at, &h)) return false;
        if (frames > 0 && (h.mpeg1 != first.mpeg1 || h.layer != first.layer ||
                           h.sampleRate != first.sampleRate)) {
            return false;
        }
        if (h.length > length - at) break;  // the last frame, cut short
        if (h.layer == 3 && !SideInfoFits(bytes + at, h, &reservoir)) return false;
        if (frames++ == 0) first = h;
        at += h.length;
    }
    return frames > 0;
}

}  // namespace

SongFormat SongFormatOf(const uint8_t* bytes, size_t length) {
    if (bytes == nullptr) return SongFormat::kUnknown;
    if ((StartsWith(bytes, length, "RIFF") && At(bytes, length, 8, "WAVE")) ||
        (StartsWith(bytes, length, "FORM") &&
         (At(bytes, length, 8, "AIFF") || At(bytes, length, 8, "AIFC")))) {
        return SongFormat::kWave;
    }
    if (StartsWith(bytes, length, "OggS")) {
        return At(bytes, length, 28, "OpusHead") ? SongFormat::kOpus : SongFormat::kOgg;
    }
    if (StartsWith(bytes, length, "fLaC")) return SongFormat::kFlac;
    return IsMpegChain(bytes, length) ? SongFormat::kMpeg : SongFormat::kUnknown;
}

}  // namespace runtime
