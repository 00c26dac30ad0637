// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Whole-factor nearest, then bilinear scaling in two separable passes: each source row is
// stretched across once (a blend of two source pixels per column, from tables made once per
// size), and each output row is a blend of two stretched rows, or a plain copy of one. The
// whole-factor picture is never made: its pixel pairs are looked up in the source directly.
// Integer arithmetic only, so the same input gives the same output on every machine; the
// blends and the hash are the fastest kernels of runtime/screen/blend.h that the CPU runs.
// Each source row is cut into at most 64 tiles of columns, and a 64-bit hash of each tile as
// last scaled tells which changed (a missed change needs a hash collision), so that a frame
// where only the figures moved makes only the parts of their rows that read them again.
#include "runtime/screen/scale.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <vector>

namespace runtime {
namespace {

// Where each output column (or row) samples: the blend of source pixels `near` and `far`,
// `weight` 256ths of the way to `far` (0 where both are the same pixel).
struct Taps {
    std::vector<uint16_t> near;
    std::vector<uint16_t> far;
    std::vector<uint8_t> weight;
};

// How plain the columns' taps are: blends, one source pixel each, or the source's own.
enum class Columns { Blended, Picked, Same };

// A set of column tiles, tile t as bit t.
using TileSet = uint64_t;
constexpr int32_t kMostTiles = 64;

// A stretched source row, and the column groups of it made so far.
struct Stretched {
    std::vector<uint32_t> pixels;
    int32_t row = -1;
    TileSet made = 0;
};

struct Scaler {
    PixelRows from{}, to{};  // the sizes and target the tables are for (not from.pixels)
    int32_t factor = 0;
    Taps columns;
    Taps rows;
    Columns columnKind = Columns::Blended;
    std::vector<uint8_t> columnWeights;  // each column's weight once per byte of its pixel
    int32_t tileWidth = 0;               // source columns per tile (the last may be narrower)
    int32_t tiles = 0;
    // Output column group g, the columns whose near tap lies in tile g: [groupStart[g],
    // groupStart[g + 1]). A group reads tile g, and where its last columns' far taps pass
    // into tile g + 1, that tile too.
    std::vector<int32_t> groupStart;
    Stretched stretched[2];            // stretched source rows, by the row number's parity
    std::vector<uint64_t> lastHashes;  // per source row and tile: its hash as last scaled
    bool haveLast = false;
    std::vector<TileSet> changed;  // per source row: the tiles whose hash differs from before
    std::vector<RowBand> bands;    // what the last call wrote
};

Scaler scaler;
const BlendKernels* kernels = &BlendKernelsHere().front();

// The taps of `outSize` output pixels over `size` source pixels, each first made `factor`
// pixels wide: bilinear sampling of that whole-factor picture with pixel centres on pixel
// centres and its edges held. A pair of whole-factor pixels inside one source pixel is that
// pixel alone.
Taps MakeTaps(int32_t size, int32_t factor, int32_t outSize) {
    const int64_t whole = int64_t{size} * factor;
    Taps taps;
    taps.near.resize(static_cast<size_t>(outSize));
    taps.far.resize(static_cast<size_t>(outSize));
    taps.weight.resize(static_cast<size_t>(outSize));
    for (int32_t out = 0; out < outSize; ++out) {
        // The output pixel's centre in whole-factor pixels, 16.16 fixed point, less half a
        // pixel: the left sample's index and the fraction towards the right one.
        const int64_t at = ((2 * int64_t{out} + 1) * whole << 16) / (2 * int64_t{outSize}) - 32768;
        const int64_t left = std::clamp<int64_t>(at >> 16, 0, whole - 1);
        const int64_t right = std::clamp<int64_t>((at >> 16) + 1, 0, whole - 1);
        const auto index = static_cast<size_t>(out);
        taps.near[index] = static_cast<uint16_t>(left / factor);
        taps.far[index] = static_cast<uint16_t>(right / factor);
        taps.weight[index] =
            taps.near[index] == taps.far[index] ? 0 : static_cast<uint8_t>((at & 0xFFFF) >> 8);
    }
    return taps;
}

const uint32_t* RowOf(const PixelRows& rows, int32_t row) {
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(rows.pixels) +
                                             static_cast<ptrdiff_t>(row) * rows.pitch);
}

// Output columns [first, last) of a run of column groups.
struct ColumnRun {
    int32_t first, last;
};

// The runs of consecutive groups in `groups`, each as the output columns it holds, to `use`.
template <typename Use>
void ForEachRun(TileSet groups, Use use) {
    ForEachTileRun(groups, [&](int32_t first, int32_t end) {
        const ColumnRun run{scaler.groupStart[static_cast<size_t>(first)],
                            scaler.groupStart[static_cast<size_t>(end)]};
        if (run.first < run.last) {
            use(run);
        }
    });
}

// Output columns `run` of source row `source` stretched across into `out`.
void Stretch(const uint32_t* source, ColumnRun run, uint32_t* out) {
    const Taps& taps = scaler.columns;
    const auto first = static_cast<size_t>(run.first);
    const auto count = static_cast<size_t>(run.last - run.first);
    switch (scaler.columnKind) {
        case Columns::Same:
            std::copy_n(source + first, count, out + first);
            return;
        case Columns::Picked:
            for (size_t x = first; x < first + count; ++x) {
                out[x] = source[taps.near[x]];
            }
            return;
        case Columns::Blended:
            break;
    }
    const ColumnTaps columns{taps.near.data() + first, taps.far.data() + first,
                             scaler.columnWeights.data() + first * 4,
                             static_cast<size_t>(scaler.from.width)};
    kernels->stretch(source, columns, out + first, count);
}

// Source row `row` of `from` stretched across, at least in the column groups `groups`.
const std::vector<uint32_t>& StretchedRow(const PixelRows& from, int32_t row, TileSet groups) {
    Stretched& stretched = scaler.stretched[static_cast<size_t>(row) & 1];
    if (stretched.row != row) {
        stretched.row = row;
        stretched.made = 0;
    }
    const uint32_t* source = RowOf(from, row);
    ForEachRun(groups & ~stretched.made,
               [&](ColumnRun run) { Stretch(source, run, stretched.pixels.data()); });
    stretched.made |= groups;
    return stretched.pixels;
}

// How plain `taps` over `size` source pixels are.
Columns KindOf(const Taps& taps, size_t size) {
    if (std::any_of(taps.weight.begin(), taps.weight.end(), [](uint8_t w) { return w != 0; })) {
        return Columns::Blended;
    }
    bool same = taps.near.size() == size;
    for (size_t x = 0; same && x < size; ++x) {
        same = taps.near[x] == x;
    }
    return same ? Columns::Same : Columns::Picked;
}

// The tiles of a source row `width` wide, and the output column group of each.
void MakeGroups(int32_t width) {
    scaler.tileWidth = TileWidthFor(width);
    scaler.tiles = (width + scaler.tileWidth - 1) / scaler.tileWidth;
    const std::vector<uint16_t>& near = scaler.columns.near;
    scaler.groupStart.assign(static_cast<size_t>(scaler.tiles) + 1, 0);
    size_t x = 0;
    for (int32_t g = 0; g <= scaler.tiles; ++g) {
        while (x < near.size() && near[x] < g * scaler.tileWidth) {
            ++x;
        }
        scaler.groupStart[static_cast<size_t>(g)] = static_cast<int32_t>(x);
    }
}

bool SameShape(const PixelRows& a, const PixelRows& b) {
    return a.pitch == b.pitch && a.width == b.width && a.height == b.height;
}

// Makes the tables and rows for these sizes and this target, unless they are made already;
// true when they were (so the target may still hold the last picture).
bool Prepare(const PixelRows& from, const PixelRows& to, int32_t factor) {
    if (SameShape(scaler.from, from) && SameShape(scaler.to, to) && scaler.to.pixels == to.pixels &&
        scaler.factor == factor) {
        return true;
    }
    scaler = Scaler{};
    scaler.from = from;
    scaler.to = to;
    scaler.factor = factor;
    scaler.columns = MakeTaps(from.width, factor, to.width);
    scaler.rows = MakeTaps(from.height, factor, to.height);
    scaler.columnKind = KindOf(scaler.columns, static_cast<size_t>(from.width));
    const auto width = static_cast<size_t>(to.width);
    scaler.columnWeights.resize(width * 4);
    for (size_t x = 0; x < width; ++x) {
        std::fill_n(scaler.columnWeights.begin() + static_cast<ptrdiff_t>(x * 4), 4,
                    scaler.columns.weight[x]);
    }
    scaler.stretched[0].pixels.resize(width);
    scaler.stretched[1].pixels.resize(width);
    MakeGroups(from.width);
    scaler.lastHashes.resize(static_cast<size_t>(from.height) * static_cast<size_t>(scaler.tiles));
    scaler.changed.resize(static_cast<size_t>(from.height));
    return false;
}

// Of the tiles `read` of source row `y`, those whose hash differs from the one last scaled (all
// of them, without `compare`); keeps the new hashes.
TileSet ChangedTiles(const PixelRows& from, int32_t y, bool compare, TileSet read) {
    const uint32_t* row = RowOf(from, y);
    uint64_t* last = scaler.lastHashes.data() + static_cast<size_t>(y) * scaler.tiles;
    TileSet changed = 0;
    for (int32_t t = 0; t < scaler.tiles; ++t) {
        if ((read >> t & 1) == 0) {
            continue;
        }
        const int32_t first = t * scaler.tileWidth;
        const int32_t width = std::min(scaler.tileWidth, from.width - first);
        const uint64_t hash = kernels->hash(row + first, static_cast<size_t>(width));
        if (!compare || hash != last[t]) {
            changed |= TileSet{1} << t;
        }
        last[t] = hash;
    }
    return changed;
}

// Every tile of a source row.
TileSet AllTiles() {
    return scaler.tiles >= kMostTiles ? ~TileSet{0} : (TileSet{1} << scaler.tiles) - 1;
}

// The tiles of source row `y` that `drawn` says may have been drawn on.
TileSet TilesTold(const TileRows& drawn, int32_t y) {
    const uint64_t told = drawn.rows[y];
    return drawn.tileWidth == scaler.tileWidth ? told & AllTiles() : told != 0 ? AllTiles() : 0;
}

// Marks the tiles of each source row that changed since last scaled; a tile that `drawn` says
// was not drawn on is the same.
void MarkChangedRows(const PixelRows& from, bool compare, const TileRows* drawn) {
    for (int32_t y = 0; y < from.height; ++y) {
        const TileSet read = compare && drawn != nullptr ? TilesTold(*drawn, y) : AllTiles();
        scaler.changed[static_cast<size_t>(y)] =
            read == 0 ? 0 : ChangedTiles(from, y, compare, read);
    }
    scaler.haveLast = true;
}

// The column groups of output row `y` made from the stretched source rows it reads.
void ScaleRow(const PixelRows& from, const PixelRows& to, int32_t y, TileSet groups) {
    const auto index = static_cast<size_t>(y);
    auto* out = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(to.pixels) +
                                            static_cast<ptrdiff_t>(y) * to.pitch);
    const uint32_t* near = StretchedRow(from, scaler.rows.near[index], groups).data();
    const uint32_t weight = scaler.rows.weight[index];
    if (weight == 0) {
        ForEachRun(groups, [&](ColumnRun run) {
            std::memcpy(out + run.first, near + run.first,
                        static_cast<size_t>(run.last - run.first) * 4);
        });
        return;
    }
    const uint32_t* far = StretchedRow(from, scaler.rows.far[index], groups).data();
    ForEachRun(groups, [&](ColumnRun run) {
        kernels->blend(near + run.first, far + run.first, weight, out + run.first,
                       static_cast<size_t>(run.last - run.first));
    });
}

// The output columns from the first group of `groups` to the end of its last.
ColumnRun Span(TileSet groups) {
    const int32_t first = std::countr_zero(groups);
    const int32_t last = kMostTiles - 1 - std::countl_zero(groups);
    return ColumnRun{scaler.groupStart[static_cast<size_t>(first)],
                     scaler.groupStart[static_cast<size_t>(last) + 1]};
}

// Adds columns `run` of output row `y` to the bands written; a band also takes the few
// unchanged rows between it and `y`, and the columns between, so that a picture with
// scattered changes is still sent in a few pieces.
void AddToBands(int32_t y, ColumnRun run) {
    constexpr int32_t kGapTaken = 16;
    std::vector<RowBand>& bands = scaler.bands;
    if (!bands.empty() && y - (bands.back().top + bands.back().height) <= kGapTaken) {
        RowBand& band = bands.back();
        const int32_t left = std::min(band.left, run.first);
        const int32_t right = std::max(band.left + band.width, run.last);
        band = RowBand{band.top, y + 1 - band.top, left, right - left};
    } else {
        bands.push_back(RowBand{y, 1, run.first, run.last - run.first});
    }
}

}  // namespace

const std::vector<RowBand>& ScaleChangedRows(const PixelRows& from, const PixelRows& to,
                                             int32_t factor, const TileRows* drawn) {
    scaler.bands.clear();
    if (from.width <= 0 || from.height <= 0 || to.width <= 0 || to.height <= 0) {
        return scaler.bands;
    }
    const bool kept = Prepare(from, to, std::max(1, factor)) && scaler.haveLast;
    MarkChangedRows(from, kept, drawn);
    // Rows stretched for an earlier picture are stale.
    scaler.stretched[0].row = scaler.stretched[1].row = -1;
    for (int32_t y = 0; y < to.height; ++y) {
        const auto index = static_cast<size_t>(y);
        const TileSet tiles =
            scaler.changed[scaler.rows.near[index]] | scaler.changed[scaler.rows.far[index]];
        if (tiles != 0) {
            // A group reads its own tile and the first columns of the next.
            const TileSet groups = tiles | (tiles >> 1);
            ScaleRow(from, to, y, groups);
            AddToBands(y, Span(groups));
        }
    }
    return scaler.bands;
}

bool ScalePicture(const PixelRows& from, const PixelRows& to, int32_t factor) {
    scaler.haveLast = false;
    return !ScaleChangedRows(from, to, factor).empty();
}

void ReleaseScaling() { scaler = Scaler{}; }

void UseBlendKernels(const BlendKernels& chosen) { kernels = &chosen; }

}  // namespace runtime
