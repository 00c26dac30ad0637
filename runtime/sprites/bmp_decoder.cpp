// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Bounds-checked BMP decoding: every header field is checked against the data before use.
#include "runtime/sprites/bmp_decoder.h"

namespace runtime {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kMinInfoSize = 40;
constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionRle8 = 1;

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t ReadU32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint32_t Xrgb(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

struct Header {
    size_t dataOffset = 0;
    size_t paletteOffset = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool topDown = false;
    uint16_t bitsPerPixel = 0;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
};

struct Palette {
    const uint8_t* entries = nullptr;  // blue, green, red, reserved
    uint32_t count = 0;
};

// The data being decoded with its length, and the rows being filled.
struct Decoder {
    const uint8_t* bytes;
    size_t length;
    Header header;
    Palette palette;
    const TargetFor& targetFor;
    PixelTarget target;

    // The target, once the data has been found to fill it; false where none (or no whole
    // rows of aligned pixels) was given.
    bool Allocate() {
        target = targetFor(header.width, header.height);
        const size_t rowBytes = 4 * static_cast<size_t>(header.width);
        return target.rows != nullptr && reinterpret_cast<uintptr_t>(target.rows) % 4 == 0 &&
               target.pitch >= rowBytes && target.pitch % 4 == 0;
    }

    // The first pixel of a row as the file counts them (bottom-up unless topDown).
    uint32_t* Row(int32_t fileRow) const {
        const int32_t row = header.topDown ? fileRow : header.height - 1 - fileRow;
        return reinterpret_cast<uint32_t*>(target.rows + static_cast<size_t>(row) * target.pitch);
    }

    uint32_t& Pixel(int32_t x, int32_t fileRow) const { return Row(fileRow)[x]; }

    // The colour of palette entry `index`; false past the end of the palette.
    bool Colour(uint32_t index, uint32_t& colour) const {
        if (index >= palette.count) {
            return false;
        }
        const uint8_t* e = palette.entries + 4 * static_cast<size_t>(index);
        colour = Xrgb(e[2], e[1], e[0]);
        return true;
    }
};

bool SupportedFormat(const Header& h) {
    switch (h.bitsPerPixel) {
        case 1:
        case 4:
        case 16:
        case 24:
        case 32:
            return h.compression == kCompressionNone;
        case 8:
            return h.compression == kCompressionNone ||
                   (h.compression == kCompressionRle8 && !h.topDown);
        default:
            return false;
    }
}

bool ReadHeader(const uint8_t* bytes, size_t length, Header& h) {
    if (length < kFileHeaderSize + kMinInfoSize || bytes[0] != 'B' || bytes[1] != 'M') {
        return false;
    }
    const uint32_t infoSize = ReadU32(bytes + 14);
    if (infoSize < kMinInfoSize || infoSize > length - kFileHeaderSize) {
        return false;
    }
    h.dataOffset = ReadU32(bytes + 10);
    h.paletteOffset = kFileHeaderSize + infoSize;
    h.width = static_cast<int32_t>(ReadU32(bytes + 18));
    const int64_t rawHeight = static_cast<int32_t>(ReadU32(bytes + 22));
    h.topDown = rawHeight < 0;
    const int64_t height = h.topDown ? -rawHeight : rawHeight;
    h.bitsPerPixel = ReadU16(bytes + 28);
    h.compression = ReadU32(bytes + 30);
    h.coloursUsed = ReadU32(bytes + 46);
    if (h.width <= 0 || h.width > kMaxBitmapSide || height <= 0 || height > kMaxBitmapSide) {
        return false;
    }
    h.height = static_cast<int32_t>(height);
    return int64_t{h.width} * h.height <= kMaxBitmapPixels && h.dataOffset < length &&
           SupportedFormat(h);
}

// The palette of a 4- or 8-bit image must lie wholly inside the data.
bool ReadPalette(Decoder& d) {
    const Header& h = d.header;
    if (h.bitsPerPixel != 4 && h.bitsPerPixel != 8) {
        return true;  // 1-bit images are black and white whatever their palette says
    }
    const uint32_t most = 1u << h.bitsPerPixel;
    const uint32_t count = h.coloursUsed == 0 ? most : h.coloursUsed;
    if (count > most || h.paletteOffset + 4 * size_t{count} > d.length) {
        return false;
    }
    d.palette = Palette{d.bytes + h.paletteOffset, count};
    return true;
}

// One uncompressed pixel of a file row.
bool RowPixel(const Decoder& d, const uint8_t* row, int32_t x, uint32_t& out) {
    switch (d.header.bitsPerPixel) {
        case 1:
            out = ((row[x >> 3] >> (7 - (x & 7))) & 1) != 0 ? 0xFFFFFFu : 0u;
            return true;
        case 4:
            return d.Colour((x & 1) == 0 ? row[x >> 1] >> 4 : row[x >> 1] & 15, out);
        case 8:
            return d.Colour(row[x], out);
        case 16: {
            const uint16_t v = ReadU16(row + 2 * x);
            out = Xrgb(((v >> 10) & 31) << 3, ((v >> 5) & 31) << 3, (v & 31) << 3);
            return true;
        }
        case 24:
            out = Xrgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
            return true;
        default:  // 32: blue, green, red, and a fourth byte that is dropped
            out = Xrgb(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
            return true;
    }
}

// A 24-bit row (blue, green, red), the format of every embedded image, in one tight loop.
void DecodeRow24(const uint8_t* row, uint32_t* out, int32_t width) {
    for (int32_t x = 0; x < width; ++x, row += 3) {
        out[x] = Xrgb(row[2], row[1], row[0]);
    }
}

bool DecodeUncompressed(Decoder& d) {
    const Header& h = d.header;
    const size_t bits = size_t{h.bitsPerPixel} * static_cast<size_t>(h.width);
    const size_t rowBytes = (bits + 31) / 32 * 4;
    // The last row may omit its padding; everything before it must be whole.
    const size_t needed = rowBytes * static_cast<size_t>(h.height - 1) + (bits + 7) / 8;
    if (needed > d.length - h.dataOffset) {
        return false;
    }
    if (!d.Allocate()) {
        return false;
    }
    for (int32_t r = 0; r < h.height; ++r) {
        const uint8_t* row = d.bytes + h.dataOffset + rowBytes * static_cast<size_t>(r);
        uint32_t* out = d.Row(r);
        if (h.bitsPerPixel == 24) {
            DecodeRow24(row, out, h.width);
            continue;
        }
        for (int32_t x = 0; x < h.width; ++x) {
            if (!RowPixel(d, row, x, out[x])) {
                return false;
            }
        }
    }
    return true;
}

// Fills `count` pixels from (x, y) with one palette colour; false past the row or image.
bool RleRun(Decoder& d, int32_t x, int32_t y, int32_t count, uint8_t index) {
    uint32_t colour = 0;
    if (y >= d.header.height || count > d.header.width - x || !d.Colour(index, colour)) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        d.Pixel(x + i, y) = colour;
    }
    return true;
}

bool RleLiteral(Decoder& d, size_t pos, int32_t x, int32_t y, int32_t count) {
    if (y >= d.header.height || count > d.header.width - x) {
        return false;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (!d.Colour(d.bytes[pos + i], d.Pixel(x + i, y))) {
            return false;
        }
    }
    return true;
}

// 8-bit run-length data; pixels it never sets stay black (see-through). The data must end
// with the end-of-picture code.
bool DecodeRle8(Decoder& d) {
    if (!d.Allocate()) {
        return false;
    }
    size_t pos = d.header.dataOffset;
    int32_t x = 0;
    int32_t y = 0;
    while (d.length - pos >= 2) {
        const uint8_t count = d.bytes[pos];
        const uint8_t code = d.bytes[pos + 1];
        pos += 2;
        if (count > 0) {
            if (!RleRun(d, x, y, count, code)) {
                return false;
            }
            x += count;
        } else if (code == 0) {  // end of line
            x = 0;
            ++y;
        } else if (code == 1) {  // end of picture
            return true;
        } else if (code == 2) {  // move right and down
            if (d.length - pos < 2) {
                return false;
            }
            x += d.bytes[pos];
            y += d.bytes[pos + 1];
            pos += 2;
            if (x > d.header.width || y >= d.header.height) {
                return false;
            }
        } else {  // `code` literal indices, padded to an even count
            const size_t padded = code + (code & 1u);
            if (d.length - pos < padded || !RleLiteral(d, pos, x, y, code)) {
                return false;
            }
            x += code;
            pos += padded;
        }
    }
    return false;
}

}  // namespace

bool DecodeBmp(const uint8_t* bytes, size_t length, const TargetFor& targetFor) {
    Header header;
    if (bytes == nullptr || !ReadHeader(bytes, length, header)) {
        return false;
    }
    Decoder d{bytes, length, header, Palette{}, targetFor, PixelTarget{}};
    return ReadPalette(d) &&
           (header.compression == kCompressionRle8 ? DecodeRle8(d) : DecodeUncompressed(d));
}

}  // namespace runtime
