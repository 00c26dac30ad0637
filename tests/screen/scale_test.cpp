// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The window surface's scaling: whole factors give exact nearest blocks, the bilinear rest
// follows a plain reference within rounding, edges are held, nothing outside the target
// changes, and the same frame scales to the same pixels every time; scaled again after a
// change, only the rows that read changed source rows are made again, and they are told,
// and of those rows only the columns near the change.
#include "runtime/screen/scale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using runtime::PixelRows;
using runtime::RowBand;
using runtime::ScaleChangedRows;
using runtime::ScalePicture;

constexpr uint32_t kSentinel = 0xDEADBEEF;

// A picture held in memory, with a frame of `margin` sentinel pixels around the part
// (width x height) that is scaled into or out of.
struct Buffer {
    int32_t width, height, margin;
    std::vector<uint32_t> pixels;

    Buffer(int32_t w, int32_t h, int32_t m = 0)
        : width(w),
          height(h),
          margin(m),
          pixels(static_cast<size_t>(w + 2 * m) * (h + 2 * m), kSentinel) {}
    int32_t Stride() const { return width + 2 * margin; }
    uint32_t& At(int32_t x, int32_t y) {
        return pixels[static_cast<size_t>(y + margin) * Stride() + x + margin];
    }
    PixelRows Rows() { return PixelRows{&At(0, 0), Stride() * 4, width, height}; }
};

// Detail at every scale: a checkerboard of 3 x 3 cells in two colours over ramps.
uint32_t Pattern(int32_t x, int32_t y) {
    const bool dark = ((x / 3) + (y / 3)) % 2 == 0;
    const uint32_t r = dark ? 0x10 : 0xF0;
    const uint32_t g = static_cast<uint32_t>(x * 255 / 799) & 0xFF;
    const uint32_t b = static_cast<uint32_t>(y * 255 / 599) & 0xFF;
    return r << 16 | g << 8 | b;
}

Buffer Frame(int32_t width, int32_t height, uint32_t (*pixel)(int32_t, int32_t)) {
    Buffer frame(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            frame.At(x, y) = pixel(x, y);
        }
    }
    return frame;
}

uint32_t Channel(uint32_t pixel, int32_t shift) { return (pixel >> shift) & 0xFF; }

// The source pixel under position p (pixel centres at i + 0.5) of the whole-factor picture,
// edges held.
int32_t WholeIndex(double p, int32_t factor, int32_t size) {
    const int32_t whole = std::clamp(static_cast<int32_t>(std::floor(p)), 0, size * factor - 1);
    return whole / factor;
}

// Output pixel (x, y) as the rule gives it: the whole-factor picture sampled bilinearly at
// the output pixel's centre.
double Reference(Buffer& from, int32_t factor, int32_t toW, int32_t toH, int32_t x, int32_t y,
                 int32_t shift) {
    const double sx = (x + 0.5) * from.width * factor / toW - 0.5;
    const double sy = (y + 0.5) * from.height * factor / toH - 0.5;
    const double fx = sx - std::floor(sx);
    const double fy = sy - std::floor(sy);
    auto sample = [&](double px, double py) {
        return static_cast<double>(Channel(from.At(WholeIndex(px + 0.5, factor, from.width),
                                                   WholeIndex(py + 0.5, factor, from.height)),
                                           shift));
    };
    const double x0 = std::floor(sx);
    const double y0 = std::floor(sy);
    const double top = sample(x0, y0) * (1 - fx) + sample(x0 + 1, y0) * fx;
    const double bottom = sample(x0, y0 + 1) * (1 - fx) + sample(x0 + 1, y0 + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

struct ScaleCase {
    const char* name;
    int32_t fromW, fromH, toW, toH, factor;
    bool exact;  // the target is the whole-factor size: nearest blocks, nothing blended
};

// 800 x 600 into the letterboxed pictures of 1280 x 720, 1920 x 1080 (factor 1, bilinear),
// 1600 x 1200 (factor 2 exactly) and 2560 x 1440 (factor 2, then bilinear), and into an 800 x
// 600 window (the picture as it is); small ones too.
const ScaleCase kCases[] = {
    {"720p", 800, 600, 960, 720, 1, false},   {"1080p", 800, 600, 1440, 1080, 1, false},
    {"twice", 800, 600, 1600, 1200, 2, true}, {"1440p", 800, 600, 1920, 1440, 2, false},
    {"window", 800, 600, 800, 600, 1, true},  {"tiny thrice", 4, 3, 12, 9, 3, true},
    {"tiny bilinear", 4, 4, 6, 6, 1, false},  {"tiny twice then", 3, 3, 8, 8, 2, false},
};

TEST(ScalePicture, FollowsWholeFactorsThenBilinearWithinRounding) {
    for (const ScaleCase& c : kCases) {
        Buffer from = Frame(c.fromW, c.fromH, Pattern);
        Buffer to(c.toW, c.toH, 2);
        ASSERT_TRUE(ScalePicture(from.Rows(), to.Rows(), c.factor)) << c.name;
        int32_t worst = 0;
        for (int32_t y = 0; y < c.toH; ++y) {
            for (int32_t x = 0; x < c.toW; ++x) {
                const uint32_t got = to.At(x, y);
                if (c.exact) {
                    ASSERT_EQ(got, from.At(x / c.factor, y / c.factor))
                        << c.name << " at " << x << "," << y;
                    continue;
                }
                for (const int32_t shift : {0, 8, 16}) {
                    const double want = Reference(from, c.factor, c.toW, c.toH, x, y, shift);
                    worst = std::max(
                        worst,
                        static_cast<int32_t>(std::lround(std::fabs(Channel(got, shift) - want))));
                }
            }
        }
        // The filter's weights are cut to 1/256 of a pixel in each direction: at the sharpest
        // edge that is up to 2 x 255 / 256 levels, and one more for rounding. A sample half a
        // pixel off would miss by a hundred.
        EXPECT_LE(worst, 3) << c.name;
    }
}

TEST(ScalePicture, HoldsTheEdgesAndWritesOnlyTheTarget) {
    for (const ScaleCase& c : kCases) {
        // A flat picture stays exactly flat to every edge: nothing from outside seeps in.
        Buffer from = Frame(c.fromW, c.fromH, [](int32_t, int32_t) { return 0x00C08040u; });
        Buffer to(c.toW, c.toH, 2);
        ASSERT_TRUE(ScalePicture(from.Rows(), to.Rows(), c.factor)) << c.name;
        for (int32_t y = -2; y < c.toH + 2; ++y) {
            for (int32_t x = -2; x < c.toW + 2; ++x) {
                const bool inside = x >= 0 && y >= 0 && x < c.toW && y < c.toH;
                ASSERT_EQ(to.At(x, y), inside ? 0x00C08040u : kSentinel)
                    << c.name << " at " << x << "," << y;
            }
        }
    }
}

TEST(ScalePicture, CornersAreTheSourceCornersAndEveryRunGivesTheSamePixels) {
    for (const ScaleCase& c : kCases) {
        Buffer from = Frame(c.fromW, c.fromH, Pattern);
        Buffer first(c.toW, c.toH);
        Buffer again(c.toW, c.toH);
        ASSERT_TRUE(ScalePicture(from.Rows(), first.Rows(), c.factor)) << c.name;
        ASSERT_TRUE(ScalePicture(from.Rows(), again.Rows(), c.factor)) << c.name;
        EXPECT_EQ(first.pixels, again.pixels) << c.name;
        EXPECT_EQ(first.At(0, 0), from.At(0, 0)) << c.name;
        EXPECT_EQ(first.At(c.toW - 1, 0), from.At(c.fromW - 1, 0)) << c.name;
        EXPECT_EQ(first.At(0, c.toH - 1), from.At(0, c.fromH - 1)) << c.name;
        EXPECT_EQ(first.At(c.toW - 1, c.toH - 1), from.At(c.fromW - 1, c.fromH - 1)) << c.name;
    }
}

// The source rows output row y reads (exactly as the rule gives them, in whole numbers): the
// two whole-factor rows around the row's centre, edges held, each in its source row.
bool ReadsAnyOf(int32_t y, int32_t factor, int32_t fromH, int32_t toH, int32_t first,
                int32_t last) {
    const int64_t whole = int64_t{fromH} * factor;
    const int64_t above = (2 * int64_t{y} + 1) * whole - toH;  // the centre, 2 x toH per row
    const int64_t top = above < 0 ? -1 : above / (2 * int64_t{toH});
    for (const int64_t row : {top, top + 1}) {
        const int64_t source = std::clamp<int64_t>(row, 0, whole - 1) / factor;
        if (source >= first && source <= last) {
            return true;
        }
    }
    return false;
}

bool InBands(const std::vector<RowBand>& bands, int32_t y) {
    return std::any_of(bands.begin(), bands.end(), [y](const RowBand& band) {
        return y >= band.top && y < band.top + band.height;
    });
}

struct Change {
    const char* name;
    int32_t first, last;  // the source rows changed (as fractions of 600 for small pictures)
};

// One row at the top, a band in the middle, the last row, one row in between.
const Change kChanges[] = {
    {"top row", 0, 0}, {"middle band", 250, 429}, {"last row", 599, 599}, {"row 100", 100, 100}};

TEST(ScaleChangedRows, RemakesExactlyTheRowsReadingChangedRowsAndSaysWhich) {
    for (const ScaleCase& c : kCases) {
        for (const Change& change : kChanges) {
            const int32_t first = change.first * c.fromH / 600;
            const int32_t last = change.last * c.fromH / 600;
            const std::string name = std::string(c.name) + ", " + change.name;
            Buffer from = Frame(c.fromW, c.fromH, Pattern);
            Buffer to(c.toW, c.toH, 2);
            const std::vector<RowBand> firstBands =
                ScaleChangedRows(from.Rows(), to.Rows(), c.factor);
            ASSERT_EQ(firstBands.size(), 1u) << name;  // a new target: all of it
            EXPECT_EQ(firstBands[0].top, 0) << name;
            EXPECT_EQ(firstBands[0].height, c.toH) << name;
            Buffer before = to;

            for (int32_t y = first; y <= last; ++y) {
                for (int32_t x = 0; x < c.fromW; ++x) {
                    from.At(x, y) ^= 0x00FFFFFF;
                }
            }
            const std::vector<RowBand> bands = ScaleChangedRows(from.Rows(), to.Rows(), c.factor);
            Buffer fresh(c.toW, c.toH, 2);
            ASSERT_TRUE(ScalePicture(from.Rows(), fresh.Rows(), c.factor)) << name;
            EXPECT_EQ(to.pixels, fresh.pixels) << name;  // as if scaled whole, sentinels too
            for (int32_t y = 0; y < c.toH; ++y) {
                const bool differs =
                    !std::equal(&to.At(0, y), &to.At(0, y) + c.toW, &before.At(0, y));
                const bool reads = ReadsAnyOf(y, c.factor, c.fromH, c.toH, first, last);
                EXPECT_TRUE(!differs || InBands(bands, y)) << name << ": row " << y << " untold";
                EXPECT_TRUE(!InBands(bands, y) || reads) << name << ": row " << y << " needless";
            }
        }
    }
}

TEST(ScaleChangedRows, NothingChangedNothingWrittenAnotherTargetAllOfIt) {
    Buffer from = Frame(800, 600, Pattern);
    Buffer to(960, 720);
    ScaleChangedRows(from.Rows(), to.Rows(), 1);
    to.At(5, 5) = kSentinel;  // were anything written again, this would be mended
    EXPECT_TRUE(ScaleChangedRows(from.Rows(), to.Rows(), 1).empty());
    EXPECT_EQ(to.At(5, 5), kSentinel);

    Buffer other(960, 720);
    const std::vector<RowBand> bands = ScaleChangedRows(from.Rows(), other.Rows(), 1);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_EQ(bands[0].height, 720);
    Buffer fresh(960, 720);
    ASSERT_TRUE(ScalePicture(from.Rows(), fresh.Rows(), 1));
    EXPECT_EQ(other.pixels, fresh.pixels);
}

// Changes to one row that a hash of the row's pixels could easily miss: one bit, the unused
// top byte, two pixels or two runs of pixels changing places, the last pixel of an odd
// width, a pixel turned to zero.
struct SmallChange {
    const char* name;
    void (*apply)(Buffer& frame, int32_t y);
};

void Swap(Buffer& frame, int32_t y, int32_t a, int32_t b) {
    std::swap(frame.At(a, y), frame.At(b, y));
}

const SmallChange kSmallChanges[] = {
    {"one bit", [](Buffer& f, int32_t y) { f.At(400, y) ^= 1; }},
    {"top byte", [](Buffer& f, int32_t y) { f.At(17, y) ^= 0xFF000000; }},
    {"two pixels swapped", [](Buffer& f, int32_t y) { Swap(f, y, 2, 3); }},
    {"two pixel pairs swapped",
     [](Buffer& f, int32_t y) {
         Swap(f, y, 0, 2);
         Swap(f, y, 1, 3);
     }},
    {"four-pixel runs swapped",
     [](Buffer& f, int32_t y) {
         for (int32_t x = 0; x < 4; ++x) {
             Swap(f, y, 100 + x, 300 + x);
         }
     }},
    {"last pixel", [](Buffer& f, int32_t y) { f.At(f.width - 1, y) += 0x010101; }},
    {"zeroed", [](Buffer& f, int32_t y) { f.At(5, y) = 0; }},
};

TEST(ScaleChangedRows, SeesTheSmallestChangesOfOneRow) {
    for (const int32_t width : {800, 803}) {
        for (const SmallChange& change : kSmallChanges) {
            const std::string name = std::to_string(width) + " wide, " + change.name;
            Buffer from = Frame(width, 600, Pattern);
            for (int32_t x = 0; x < width; x += 2) {  // pairs alike, so that swaps change rows
                from.At(x, 300) = 0x00FFFFFF - from.At(x, 300);
            }
            Buffer to(width * 6 / 5, 720);
            ScaleChangedRows(from.Rows(), to.Rows(), 1);
            const std::vector<uint32_t> before = from.pixels;
            change.apply(from, 300);
            ASSERT_NE(from.pixels, before) << name << ": the fixture changed nothing";
            const std::vector<RowBand> bands = ScaleChangedRows(from.Rows(), to.Rows(), 1);
            EXPECT_TRUE(InBands(bands, 360)) << name;  // output row 360 reads source row 300
            Buffer fresh(width * 6 / 5, 720);
            ASSERT_TRUE(ScalePicture(from.Rows(), fresh.Rows(), 1)) << name;
            EXPECT_EQ(to.pixels, fresh.pixels) << name;
        }
    }
}

// Rows told as not drawn on are not read: a change there is left out until a call reads it.
TEST(ScaleChangedRows, ReadsOnlyTheRowsToldDrawnOn) {
    Buffer from = Frame(800, 600, Pattern);
    Buffer to(960, 720);
    ScaleChangedRows(from.Rows(), to.Rows(), 1);
    const Buffer before = to;
    for (const int32_t y : {100, 300}) {
        for (int32_t x = 0; x < 800; ++x) {
            from.At(x, y) ^= 0x00FFFFFF;
        }
    }
    std::vector<uint64_t> drawn(600, 0);
    drawn[300] = ~uint64_t{0};
    const runtime::TileRows told{drawn.data(), runtime::TileWidthFor(800)};
    const std::vector<RowBand> bands = ScaleChangedRows(from.Rows(), to.Rows(), 1, &told);
    const Buffer afterTold = to;
    // Read again without a word on which rows were drawn: the change left out is made now.
    ScaleChangedRows(from.Rows(), to.Rows(), 1);
    Buffer fresh(960, 720);
    ASSERT_TRUE(ScalePicture(from.Rows(), fresh.Rows(), 1));
    EXPECT_EQ(to.pixels, fresh.pixels);
    for (int32_t y = 0; y < 720; ++y) {
        const bool readsTold = ReadsAnyOf(y, 1, 600, 720, 300, 300);
        const Buffer& want = readsTold ? fresh : before;
        const size_t row = static_cast<size_t>(y) * 960;
        ASSERT_TRUE(
            std::equal(&afterTold.pixels[row], &afterTold.pixels[row] + 960, &want.pixels[row]))
            << "row " << y;
        EXPECT_EQ(InBands(bands, y), readsTold) << "row " << y;
    }
}

// Tiles told as not drawn on are not read either; told in tiles of another width, a row told
// any is read whole.
TEST(ScaleChangedRows, ReadsOnlyTheTilesToldDrawnOn) {
    const int32_t tile = runtime::TileWidthFor(800);
    ASSERT_EQ(tile, 32);
    struct Told {
        const char* name;
        int32_t tileWidth;
        bool farTileRead;  // whether the change in tile 20 is made at once
    } const cases[] = {{"in the scaler's tiles", tile, false}, {"in wider tiles", 2 * tile, true}};
    for (const Told& c : cases) {
        Buffer from = Frame(800, 600, Pattern);
        Buffer to(960, 720);
        ScaleChangedRows(from.Rows(), to.Rows(), 1);
        for (const int32_t x : {2 * tile + 5, 20 * tile + 5}) {  // in tiles 2 and 20 of row 300
            from.At(x, 300) ^= 0x00FFFFFF;
        }
        std::vector<uint64_t> drawn(600, 0);
        drawn[300] = uint64_t{1} << 2;  // tile 2 only
        const runtime::TileRows told{drawn.data(), c.tileWidth};
        const std::vector<RowBand> bands = ScaleChangedRows(from.Rows(), to.Rows(), 1, &told);
        ASSERT_FALSE(bands.empty()) << c.name;
        const int32_t farColumn = (20 * tile + 5) * 960 / 800;
        EXPECT_EQ(InBands(bands, 360) && bands[0].left <= farColumn &&
                      farColumn < bands[0].left + bands[0].width,
                  c.farTileRead)
            << c.name;
        // Read again without a word on which tiles were drawn: the change left out is made now.
        ScaleChangedRows(from.Rows(), to.Rows(), 1);
        Buffer fresh(960, 720);
        ASSERT_TRUE(ScalePicture(from.Rows(), fresh.Rows(), 1));
        EXPECT_EQ(to.pixels, fresh.pixels) << c.name;
    }
}

// A change to a few columns of a few rows: at the left edge, across a tile's edge (tiles are
// 32 source columns or more), a single column, the last column.
struct ColumnChange {
    const char* name;
    int32_t first, last;  // the source columns changed, on rows 280 .. 289 (of 600)
};

const ColumnChange kColumnChanges[] = {
    {"left edge", 0, 2},    {"across a tile edge", 30, 33}, {"one column", 400, 400},
    {"two tiles", 96, 159}, {"last column", -1, -1},
};

bool InBandRect(const std::vector<RowBand>& bands, int32_t x, int32_t y) {
    return std::any_of(bands.begin(), bands.end(), [x, y](const RowBand& band) {
        return y >= band.top && y < band.top + band.height && x >= band.left &&
               x < band.left + band.width;
    });
}

TEST(ScaleChangedRows, RemakesOnlyTheColumnsNearAChangeAndSaysWhich) {
    struct Size {
        int32_t fromW, fromH, toW, toH, factor;
    };
    // The window's sizes, odd widths, a source wide enough for tiles of more than 32 columns,
    // and shrinking.
    const Size sizes[] = {{800, 600, 960, 720, 1},   {800, 600, 1440, 1080, 1},
                          {800, 600, 1600, 1200, 2}, {803, 600, 1001, 720, 1},
                          {3000, 600, 3600, 720, 1}, {800, 600, 400, 300, 1}};
    for (const Size& size : sizes) {
        for (const ColumnChange& change : kColumnChanges) {
            const int32_t first = change.first < 0 ? size.fromW - 1 : change.first;
            const int32_t last = change.last < 0 ? size.fromW - 1 : change.last;
            const std::string name =
                std::to_string(size.fromW) + " to " + std::to_string(size.toW) + ", " + change.name;
            Buffer from = Frame(size.fromW, size.fromH, Pattern);
            Buffer to(size.toW, size.toH, 2);
            ScaleChangedRows(from.Rows(), to.Rows(), size.factor);
            Buffer before = to;
            for (int32_t y = 280; y < 290; ++y) {
                for (int32_t x = first; x <= last; ++x) {
                    from.At(x, y) ^= 0x00FFFFFF;
                }
            }
            const std::vector<RowBand> bands =
                ScaleChangedRows(from.Rows(), to.Rows(), size.factor);
            Buffer fresh(size.toW, size.toH, 2);
            ASSERT_TRUE(ScalePicture(from.Rows(), fresh.Rows(), size.factor)) << name;
            EXPECT_EQ(to.pixels, fresh.pixels) << name;  // as if scaled whole, sentinels too
            ASSERT_FALSE(bands.empty()) << name;
            int32_t untold = 0;
            for (int32_t y = 0; y < size.toH; ++y) {
                for (int32_t x = 0; x < size.toW; ++x) {
                    untold += to.At(x, y) != before.At(x, y) && !InBandRect(bands, x, y) ? 1 : 0;
                }
            }
            EXPECT_EQ(untold, 0) << name << ": changed pixels outside every band";
            // What is told spans the changed columns' tiles and one tile either side at most.
            const double scale = static_cast<double>(size.toW) / size.fromW;
            const int32_t tile = std::max(32, (size.fromW + 63) / 64);
            for (const RowBand& band : bands) {
                EXPECT_LE(band.width, (last - first + 1 + 3 * tile) * scale + 2) << name;
            }
        }
    }
}

}  // namespace
