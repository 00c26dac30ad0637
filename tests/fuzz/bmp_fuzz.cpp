// Feeds arbitrary bytes to the BMP decoder itself: it must read only the given bytes, and
// whatever it accepts must be a picture of the size it claims, within the decoder's limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "runtime/sprites/bmp_decoder.h"

namespace {

// Whether the header claims a picture of more than 256 x 256 that the decoder may still
// make. A tiny run-length image can ask for 2048 x 2048 black pixels: filling 16 MiB per
// input would slow fuzzing thirtyfold for no other path through the code, so such inputs
// are skipped; larger claims still go to the decoder, which refuses them up front.
bool LargeButAllowed(const uint8_t* data, size_t size) {
    if (size < 26) {
        return false;
    }
    const auto field = [data](size_t at) {
        return static_cast<int32_t>(data[at] | data[at + 1] << 8 | data[at + 2] << 16 |
                                    static_cast<uint32_t>(data[at + 3]) << 24);
    };
    const int64_t pixels = std::abs(int64_t{field(18)} * field(22));
    return pixels > (int64_t{1} << 16) && pixels <= runtime::kMaxBitmapPixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (LargeButAllowed(data, size)) {
        return 0;
    }
    runtime::DecodedImage image;
    if (!runtime::DecodeBmp(data, size, image)) {
        return 0;
    }
    const int64_t pixels = int64_t{image.width} * image.height;
    if (image.width <= 0 || image.height <= 0 || image.width > runtime::kMaxBitmapSide ||
        image.height > runtime::kMaxBitmapSide || pixels > runtime::kMaxBitmapPixels ||
        static_cast<int64_t>(image.pixels.size()) != pixels) {
        __builtin_trap();
    }
    for (const uint32_t pixel : image.pixels) {
        if ((pixel >> 24) != 0) {
            __builtin_trap();  // the fourth byte of every decoded pixel is 0
        }
    }
    return 0;
}
