// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Whole-factor nearest, then bilinear scaling on pixman: its SIMD bilinear paths cost a
// fraction of SDL's generic per-pixel loop, and give the same pixels on every run.
#include "runtime/screen/scale.h"

#include <pixman.h>

#include <cmath>
#include <cstddef>
#include <vector>

namespace runtime {
namespace {

// The picture at the whole factor, before the bilinear step, kept while its size fits.
std::vector<uint32_t> wholePicture;

pixman_image_t* Wrap(const PixelRows& rows) {
    return pixman_image_create_bits(PIXMAN_x8r8g8b8, rows.width, rows.height, rows.pixels,
                                    rows.pitch);
}

// Draws `from` over the whole of `to` (pixels replaced), scaled by their sizes' ratio with
// `filter`; edges padded so that the filter reads the border pixels beyond them.
bool Stretch(const PixelRows& from, const PixelRows& to, pixman_filter_t filter) {
    pixman_image_t* source = Wrap(from);
    pixman_image_t* target = Wrap(to);
    bool done = source != nullptr && target != nullptr;
    if (done) {
        // The ratio rounded, not truncated: its error adds up across the row.
        pixman_transform_t transform;
        pixman_transform_init_scale(
            &transform, static_cast<pixman_fixed_t>(std::lround(65536.0 * from.width / to.width)),
            static_cast<pixman_fixed_t>(std::lround(65536.0 * from.height / to.height)));
        done = pixman_image_set_transform(source, &transform) &&
               pixman_image_set_filter(source, filter, nullptr, 0);
        pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
    }
    if (done) {
        pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, 0, 0, 0, 0, 0, 0, to.width,
                                 to.height);
    }
    if (source != nullptr) {
        pixman_image_unref(source);
    }
    if (target != nullptr) {
        pixman_image_unref(target);
    }
    return done;
}

}  // namespace

bool ScalePicture(const PixelRows& from, const PixelRows& to, int32_t factor) {
    if (factor <= 1) {
        return Stretch(from, to, PIXMAN_FILTER_BILINEAR);
    }
    const int32_t wholeWidth = from.width * factor;
    const int32_t wholeHeight = from.height * factor;
    if (wholeWidth == to.width && wholeHeight == to.height) {
        return Stretch(from, to, PIXMAN_FILTER_NEAREST);
    }
    wholePicture.resize(static_cast<size_t>(wholeWidth) * wholeHeight);
    const PixelRows whole{wholePicture.data(), wholeWidth * 4, wholeWidth, wholeHeight};
    return Stretch(from, whole, PIXMAN_FILTER_NEAREST) &&
           Stretch(whole, to, PIXMAN_FILTER_BILINEAR);
}

void ReleaseScaling() { std::vector<uint32_t>().swap(wholePicture); }

}  // namespace runtime
