// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The two present paths: an accelerated renderer's streaming texture, and the window's own
// surface (shared memory on X11) with nearest and bilinear scaling done on the CPU.
#include "runtime/screen/present.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/backbuffer/backbuffer.h"
#include "runtime/platform/platform.h"
#include "runtime/screen/pacing.h"
#include "runtime/screen/scale.h"
#include "runtime/screen/screen_testing.h"

namespace runtime {
namespace {

struct PresentState {
    PresentPath chosen = PresentPath::None;
    PresentPath forced = PresentPath::None;
    PresentPath path = PresentPath::None;
    // Texture path.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* upload = nullptr;  // the back buffer's copy on the renderer
    SDL_Texture* scaled = nullptr;  // the upload scaled by a whole factor, nearest
    int32_t scaledFactor = 0;
    // Window surface path.
    SDL_Surface* shownOn = nullptr;  // the window surface the borders were last drawn on
    PictureLayout shownLayout{};
    bool prepared = false;          // a frame is scaled into the surface, not yet sent
    bool sendWhole = false;         // borders too: they were drawn for it
    std::vector<SDL_Rect> changed;  // the parts of the prepared frame that changed
    SDL_Surface* staged = nullptr;  // the picture in the layout's size, where formats differ
};

PresentState present;

void FreeSurface(SDL_Surface*& surface) {
    if (surface != nullptr) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
}

void DestroyTexture(SDL_Texture*& texture) {
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
    }
}

void ReleaseRenderer() {
    DestroyTexture(present.scaled);
    DestroyTexture(present.upload);
    if (present.renderer != nullptr) {
        SDL_DestroyRenderer(present.renderer);
        present.renderer = nullptr;
    }
    present.scaledFactor = 0;
}

// ---- Texture path ----

// The GL_RENDERER text of the renderer's current context, or "" when it cannot be read.
const char* RendererName() {
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString != nullptr ? getString(kGlRenderer) : nullptr;
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

bool OpenTexturePath(SDL_Window* window, int32_t width, int32_t height) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    present.renderer = SDL_CreateRenderer(
        window, -1,
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (present.renderer == nullptr) {
        return false;
    }
    if (present.forced != PresentPath::Texture && IsSoftwareRasteriser(RendererName())) {
        ReleaseRenderer();
        return false;
    }
    SDL_RenderSetLogicalSize(present.renderer, width, height);
    present.upload = SDL_CreateTexture(present.renderer, SDL_PIXELFORMAT_XRGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, width, height);
    if (present.upload == nullptr) {
        ReleaseRenderer();
        return false;
    }
    return true;
}

// Makes (or remakes) the render target for the whole-factor scaling step.
void EnsureScaledTarget(int32_t factor, int32_t width, int32_t height) {
    if (present.scaled != nullptr && factor == present.scaledFactor) {
        return;
    }
    DestroyTexture(present.scaled);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    present.scaled = SDL_CreateTexture(present.renderer, SDL_PIXELFORMAT_XRGB8888,
                                       SDL_TEXTUREACCESS_TARGET, width * factor, height * factor);
    present.scaledFactor = factor;
}

bool ClearRenderer() {
    SDL_SetRenderDrawColor(present.renderer, 0, 0, 0, 255);
    return SDL_RenderClear(present.renderer) == 0;
}

// The uploaded picture drawn letterboxed; false when a renderer call failed.
bool DrawTexture(const SDL_Surface* back, bool wholeFactorsOnly) {
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(present.renderer, &outW, &outH);
    const PictureLayout layout = LayOutPicture(outW, outH, back->w, back->h, wholeFactorsOnly);
    if (wholeFactorsOnly) {
        const SDL_Rect target{layout.x, layout.y, layout.width, layout.height};
        SDL_RenderSetLogicalSize(present.renderer, 0, 0);
        const bool cleared = ClearRenderer();
        const bool drawn = SDL_RenderCopy(present.renderer, present.upload, nullptr, &target) == 0;
        SDL_RenderSetLogicalSize(present.renderer, back->w, back->h);
        return cleared && drawn;
    }
    EnsureScaledTarget(layout.factor, back->w, back->h);
    if (present.scaled != nullptr && SDL_SetRenderTarget(present.renderer, present.scaled) == 0) {
        const bool scaled = SDL_RenderCopy(present.renderer, present.upload, nullptr, nullptr) == 0;
        const bool retargeted = SDL_SetRenderTarget(present.renderer, nullptr) == 0;
        const bool cleared = ClearRenderer();
        return SDL_RenderCopy(present.renderer, present.scaled, nullptr, nullptr) == 0 && scaled &&
               retargeted && cleared;
    }
    const bool cleared = ClearRenderer();
    return SDL_RenderCopy(present.renderer, present.upload, nullptr, nullptr) == 0 && cleared;
}

// Makes every present hold `refreshes` retraces, where the renderer draws through OpenGL.
bool HoldRefreshes(int32_t refreshes) {
    SDL_RendererInfo info{};
    if (present.renderer == nullptr || SDL_GetRendererInfo(present.renderer, &info) != 0 ||
        std::strncmp(info.name, "opengl", 6) != 0) {
        return false;
    }
    return SDL_GL_SetSwapInterval(refreshes) == 0;
}

bool PrepareTexture(SDL_Surface* back, bool wholeFactorsOnly) {
    const bool uploaded =
        SDL_UpdateTexture(present.upload, nullptr, back->pixels, back->pitch) == 0;
    return DrawTexture(back, wholeFactorsOnly) && uploaded;
}

void ShowTexture() {
    const int64_t called = PacingClock();
    SDL_RenderPresent(present.renderer);
    NoteVsyncPresent(called, PacingClock(), HoldRefreshes);
}

// ---- Window surface path ----

// A surface of the given size and format, kept while they still fit.
SDL_Surface* Keep(SDL_Surface*& kept, int32_t width, int32_t height, Uint32 format) {
    if (kept != nullptr &&
        (kept->w != width || kept->h != height || kept->format->format != format)) {
        FreeSurface(kept);
    }
    if (kept == nullptr) {
        kept = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    }
    return kept;
}

// Black outside the picture: the surface keeps its pixels, so they are drawn again only
// when the surface or the layout changed. True when they were drawn. Under the picture
// nothing is filled: the scaled frame covers it.
bool DrawBorders(SDL_Surface* out, const PictureLayout& layout) {
    const PictureLayout& last = present.shownLayout;
    if (out == present.shownOn && layout.x == last.x && layout.y == last.y &&
        layout.width == last.width && layout.height == last.height) {
        return false;
    }
    const int32_t right = layout.x + layout.width;
    const int32_t bottom = layout.y + layout.height;
    const SDL_Rect bars[] = {
        {0, 0, out->w, layout.y},
        {0, bottom, out->w, out->h - bottom},
        {0, layout.y, layout.x, layout.height},
        {right, layout.y, out->w - right, layout.height},
    };
    SDL_FillRects(out, bars, 4, 0);
    present.shownOn = out;
    present.shownLayout = layout;
    return true;
}

PixelRows RowsOf(SDL_Surface* surface, const SDL_Rect& part) {
    auto* first =
        static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(part.y) * surface->pitch;
    return PixelRows{reinterpret_cast<uint32_t*>(first) + part.x, surface->pitch, part.w, part.h};
}

// The back buffer scaled into `into` of `surface` (same format): nearest to the whole factor,
// then bilinear to its size. Only the parts of rows that changed since the last frame are made
// again, unless `whole` (the surface holds no picture there yet). Notes the rows written as parts
// of the window's picture at `shownAt`.
void Scale(SDL_Surface* back, SDL_Surface* surface, const SDL_Rect& into, const SDL_Rect& shownAt,
           int32_t factor, bool whole) {
    const PixelRows from = RowsOf(back, SDL_Rect{0, 0, back->w, back->h});
    const PixelRows to = RowsOf(surface, into);
    present.changed.clear();
    // The tiles of the published back buffer drawn on since its last scaling; the others are
    // as that scaling read them.
    const TileRows told = back == BackBufferUntold() ? TakeTilesDrawn() : TileRows{nullptr, 0};
    const TileRows* drawn = told.rows != nullptr ? &told : nullptr;
    if (whole) {
        ScalePicture(from, to, factor);
        present.changed.push_back(shownAt);
        return;
    }
    for (const RowBand& band : ScaleChangedRows(from, to, factor, drawn)) {
        present.changed.push_back(
            SDL_Rect{shownAt.x + band.left, shownAt.y + band.top, band.width, band.height});
    }
}

bool PrepareWindowSurface(SDL_Window* window, SDL_Surface* back, bool wholeFactorsOnly) {
    SDL_Surface* out = SDL_GetWindowSurface(window);
    if (out == nullptr) {
        return false;
    }
    const PictureLayout layout = LayOutPicture(out->w, out->h, back->w, back->h, wholeFactorsOnly);
    const bool bordersDrawn = DrawBorders(out, layout);
    const SDL_Rect target{layout.x, layout.y, layout.width, layout.height};
    if (out->format->format == back->format->format) {
        Scale(back, out, target, target, layout.factor, bordersDrawn);
    } else {
        // Another window format: scale in ours, then let SDL convert while copying.
        SDL_Surface* staged =
            Keep(present.staged, layout.width, layout.height, back->format->format);
        if (staged == nullptr) {
            return false;
        }
        const SDL_Rect all{0, 0, layout.width, layout.height};
        Scale(back, staged, all, target, layout.factor, bordersDrawn);
        for (const SDL_Rect& part : present.changed) {
            SDL_Rect from{0, part.y - target.y, part.w, part.h};
            SDL_Rect to = part;
            if (SDL_BlitSurface(staged, &from, out, &to) != 0) {
                return false;
            }
        }
    }
    present.prepared = true;
    present.sendWhole = present.sendWhole || bordersDrawn;
    return true;
}

// The borders go to the server once, after they were drawn; then only what changed.
bool ShowWindowSurface(SDL_Window* window) {
    if (!present.prepared) {
        return false;
    }
    present.prepared = false;
    const bool whole = present.sendWhole;
    present.sendWhole = false;
    if (whole) {
        return SDL_UpdateWindowSurface(window) == 0;
    }
    if (present.changed.empty()) {
        return true;  // the server holds this very picture already
    }
    return SDL_UpdateWindowSurfaceRects(window, present.changed.data(),
                                        static_cast<int>(present.changed.size())) == 0;
}

}  // namespace

PictureLayout LayOutPicture(int32_t outWidth, int32_t outHeight, int32_t width, int32_t height,
                            bool wholeFactorsOnly) {
    PictureLayout layout{};
    layout.factor = std::max(1, std::min(outWidth / width, outHeight / height));
    if (wholeFactorsOnly) {
        layout.width = width * layout.factor;
        layout.height = height * layout.factor;
    } else if (int64_t{outWidth} * height <= int64_t{outHeight} * width) {
        layout.width = outWidth;
        layout.height = static_cast<int32_t>(int64_t{outWidth} * height / width);
    } else {
        layout.width = static_cast<int32_t>(int64_t{outHeight} * width / height);
        layout.height = outHeight;
    }
    layout.x = (outWidth - layout.width) / 2;
    layout.y = (outHeight - layout.height) / 2;
    return layout;
}

bool IsSoftwareRasteriser(const char* glRenderer) {
    static const char* const kSoftware[] = {"llvmpipe", "softpipe", "swrast", "Software Rasterizer",
                                            "SWR",      "lavapipe"};
    if (glRenderer == nullptr) {
        return true;
    }
    for (const char* name : kSoftware) {
        if (std::strstr(glRenderer, name) != nullptr) {
            return true;
        }
    }
    return false;
}

uint32_t ChoosePresentPath() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "dummy") == 0) {
        present.chosen = PresentPath::None;
    } else if (present.forced != PresentPath::None) {
        present.chosen = present.forced;
    } else {
        present.chosen =
            platform::HasGraphicsDevice() ? PresentPath::Texture : PresentPath::WindowSurface;
    }
    // SDL would otherwise back a window surface with a renderer of its own. Wayland has no
    // other way to show a window surface: there it is that renderer or no picture.
    const bool wayland = driver != nullptr && std::strcmp(driver, "wayland") == 0;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, wayland ? "1" : "0");
    return present.chosen == PresentPath::Texture ? SDL_WINDOW_OPENGL : 0;
}

bool OpenPresent(SDL_Window* window, int32_t width, int32_t height) {
    ClosePresent();
    present.path = present.chosen;
    if (present.path == PresentPath::Texture && !OpenTexturePath(window, width, height)) {
        present.path =
            present.forced == PresentPath::Texture ? PresentPath::None : PresentPath::WindowSurface;
    }
    return present.chosen == PresentPath::None || present.path != PresentPath::None;
}

bool PrepareFrame(SDL_Window* window, SDL_Surface* back, bool wholeFactorsOnly) {
    switch (present.path) {
        case PresentPath::Texture:
            return PrepareTexture(back, wholeFactorsOnly);
        case PresentPath::WindowSurface:
            return PrepareWindowSurface(window, back, wholeFactorsOnly);
        case PresentPath::None:
            break;
    }
    return false;
}

bool ShowPreparedFrame(SDL_Window* window) {
    switch (present.path) {
        case PresentPath::Texture:
            ShowTexture();
            return true;
        case PresentPath::WindowSurface:
            return ShowWindowSurface(window);
        case PresentPath::None:
            break;
    }
    return true;  // no path (the dummy driver): nothing is shown, and nothing failed
}

bool ShowLastFrameAgain(SDL_Window* window, const SDL_Surface* back, bool wholeFactorsOnly) {
    switch (present.path) {
        case PresentPath::Texture:
            // The texture still holds the last upload.
            {
                const bool drawn = DrawTexture(back, wholeFactorsOnly);
                SDL_RenderPresent(present.renderer);
                return drawn;
            }
        case PresentPath::WindowSurface:
            // The window's surface still holds the last scaled picture; the whole window goes,
            // borders too, since the server lost what was covered.
            return present.shownOn != nullptr && SDL_GetWindowSurface(window) == present.shownOn &&
                   SDL_UpdateWindowSurface(window) == 0;
        case PresentPath::None:
            break;
    }
    return true;
}

void ResendWholeWindow() { present.sendWhole = true; }

void ClosePresent() {
    ReleaseRenderer();
    ReleaseScaling();
    FreeSurface(present.staged);
    present.shownOn = nullptr;
    present.shownLayout = PictureLayout{};
    present.prepared = false;
    present.sendWhole = false;
    present.path = PresentPath::None;
}

PresentPath CurrentPresentPath() { return present.path; }

void ForcePresentPath(PresentPath path) { present.forced = path; }

}  // namespace runtime
