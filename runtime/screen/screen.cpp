// The display: an SDL window covering the display (or 800 x 600 when asked) that shows the
// 800 x 600 back buffer letterboxed (present.cpp), one frame per refresh period (pacing.cpp).
#include "runtime/screen/screen.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "runtime/drawing/drawing.h"
#include "runtime/events/events.h"
#include "runtime/input/input.h"  // PrepareSprites sets the keyboard up
#include "runtime/process/process.h"
#include "runtime/screen/backbuffer.h"
#include "runtime/screen/frame_report.h"
#include "runtime/screen/pacing.h"
#include "runtime/screen/present.h"
#include "runtime/screen/screen_testing.h"
#include "runtime/screen/window_manager.h"
#include "runtime/sprites/quads.h"
#include "runtime/sprites/sprite_store.h"

namespace runtime {
namespace {

// The back buffer's layout: XRGB8888, blue in the lowest byte.
constexpr int32_t kBackBufferFormatCode = 7;

// What the window manager says of the window: the player is there while all three hold.
struct WindowPresence {
    bool focus = true;
    bool shown = true;
    bool minimised = false;
};

struct ScreenState {
    bool videoReady = false;
    SDL_Window* window = nullptr;
    SDL_Surface* backBuffer = nullptr;
    bool open = false;
    bool active = false;                // open and present (see WindowPresence)
    WindowPresence presence;
    bool exposed = false;               // the window manager asked for the picture again
    bool unfinished = false;            // the back buffer holds a frame begun before a leave
    int32_t width = 0;
    int32_t height = 0;
    int32_t formatCode = 0;
    bool pacing = true;
    bool clearPending = false;          // ClearFrame's fill, left until the buffer is next used
    uint32_t clearPixel = 0;
    bool covering = false;  // full screen by covering the display, where no manager runs
    ScreenOptions options;
    std::string videoFailure;           // why video or the window could not be made
    void (*presentObserver)(bool shown) = nullptr;
};

ScreenState screen;

// The display's refresh rate as SDL reports it, 0 when unknown.
double ReportedRefreshRate() {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(screen.window, &mode) != 0 || mode.refresh_rate <= 0) {
        return 0;
    }
    return mode.refresh_rate;
}

void SetMouseCaptured(bool captured) {
    SDL_ShowCursor(captured ? SDL_DISABLE : SDL_ENABLE);
    SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

// Releases what a (possibly half-made) screen holds, with every sprite and the quad device.
void ReleaseScreen() {
    FreeAllSprites();
    ReleaseQuadDevice();
    ClosePresent();
    if (screen.backBuffer != nullptr) {
        SDL_FreeSurface(screen.backBuffer);
        screen.backBuffer = nullptr;
    }
    if (screen.window != nullptr) {
        SDL_SetWindowFullscreen(screen.window, 0);
        SDL_HideWindow(screen.window);
    }
    SetMouseCaptured(false);
    screen.clearPending = false;
    screen.covering = false;
    screen.open = false;
    screen.active = false;
    screen.width = 0;
    screen.height = 0;
    screen.formatCode = 0;
}

// Sizes the window to its whole display before it goes full screen: where no window manager
// carries out the full-screen request (a bare X server), the window still covers the screen.
void CoverDisplay() {
    SDL_Rect bounds{0, 0, screen.width, screen.height};
    const int display = SDL_GetWindowDisplayIndex(screen.window);
    if (display >= 0) {
        SDL_GetDisplayBounds(display, &bounds);
    }
    SDL_SetWindowSize(screen.window, bounds.w, bounds.h);
    SDL_SetWindowPosition(screen.window, bounds.x, bounds.y);
}

// Covers the display; a full-screen request goes out only where a window manager can answer
// it (SDL waits for the answer).
bool GoFullscreen() {
    CoverDisplay();
    screen.covering = !WindowManagerRuns(screen.window);
    return screen.covering ||
           SDL_SetWindowFullscreen(screen.window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

// Covers the display, or opens an 800 x 600 window in its middle if the player asked for one.
bool PlaceWindow() {
    if (screen.options.windowed) {
        SDL_SetWindowSize(screen.window, screen.width, screen.height);
        SDL_SetWindowPosition(screen.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        return true;
    }
    return GoFullscreen();
}

void ToggleFullscreen() {
    if (!screen.open || screen.window == nullptr) {
        return;
    }
    const bool fullscreen =
        screen.covering || (SDL_GetWindowFlags(screen.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (fullscreen) {
        SDL_SetWindowFullscreen(screen.window, 0);
        screen.covering = false;
        SDL_SetWindowSize(screen.window, screen.width, screen.height);
        SDL_SetWindowPosition(screen.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    } else {
        GoFullscreen();
    }
}

// Follows the window's focus, visibility and minimising; the screen is active while the
// window has the focus and is shown, not minimised.
void HandleWindowEvent(const SDL_WindowEvent& event) {
    if (!screen.open) {
        return;
    }
    WindowPresence& presence = screen.presence;
    switch (event.event) {
        case SDL_WINDOWEVENT_EXPOSED:
            screen.exposed = true;
            ResendWholeWindow();
            return;
        case SDL_WINDOWEVENT_FOCUS_GAINED: presence.focus = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST: presence.focus = false; break;
        case SDL_WINDOWEVENT_SHOWN: presence.shown = true; break;
        case SDL_WINDOWEVENT_HIDDEN: presence.shown = false; break;
        case SDL_WINDOWEVENT_MINIMIZED: presence.minimised = true; break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED: presence.minimised = false; break;
        default: return;
    }
    const bool active = presence.focus && presence.shown && !presence.minimised;
    if (active != screen.active) {
        screen.active = active;
        SetMouseCaptured(active);
    }
    // Focus may go in the middle of a frame (the input polls pump events too): what was
    // drawn of it is never shown.
    screen.unfinished = screen.unfinished || !active;
}

bool IsAltEnter(const SDL_KeyboardEvent& event) {
    return event.type == SDL_KEYDOWN && event.repeat == 0 &&
           event.keysym.scancode == SDL_SCANCODE_RETURN && (event.keysym.mod & KMOD_ALT) != 0;
}

// The window's share of the events: focus changes, and Alt+Enter, which the game never sees.
// Close requests go on to input, where they count as Escape.
bool WindowListener(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT) {
        HandleWindowEvent(event.window);
    } else if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && IsAltEnter(event.key)) {
        ToggleFullscreen();
        return true;
    }
    return false;
}

// The video drivers that show a picture, in SDL's order. Left to itself SDL falls back to
// its invisible offscreen driver when no display answers, and the game would run unseen.
std::string VisibleDrivers() {
    std::string list;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (name != "offscreen" && name != "dummy" && name != "evdev") {
            list += (list.empty() ? "" : ",") + name;
        }
    }
    return list;
}

// Starts SDL's video on a driver the player can see, unless SDL_VIDEODRIVER names one.
bool StartVideo() {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);  // also read from the environment
    if (asked == nullptr || asked[0] == '\0') {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, VisibleDrivers().c_str());
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        return true;
    }
    screen.videoFailure = "none of the video drivers " + std::string(SDL_GetHint(SDL_HINT_VIDEODRIVER)) +
                          " could start";
    return false;
}

// Fills the back buffer with plain cached stores: SDL_FillRect streams past the cache, which
// makes the background copy that follows in every frame run at memory speed.
void FillBackBuffer(uint32_t pixel) {
    SDL_Surface* back = screen.backBuffer;
    auto* rows = static_cast<uint8_t*>(back->pixels);
    if (pixel == 0) {
        std::memset(rows, 0, static_cast<size_t>(back->pitch) * back->h);
        return;
    }
    for (int y = 0; y < back->h; ++y) {
        std::fill_n(reinterpret_cast<uint32_t*>(rows + static_cast<size_t>(y) * back->pitch), back->w,
                    pixel);
    }
}

void ObservePresent(bool shown) {
    if (screen.presentObserver != nullptr) {
        screen.presentObserver(shown);
    }
}

// Does the clear that ClearFrame left for later, before anything reads or draws the buffer.
void FinishClear() {
    if (screen.clearPending) {
        screen.clearPending = false;
        FillBackBuffer(screen.clearPixel);
    }
}

// One line for the player: where the screen was looked for and what went wrong.
std::string DescribeFailure(const std::string& reason) {
    const char* display = std::getenv("DISPLAY");
    const std::string where = (display != nullptr && display[0] != '\0')
                                  ? "on DISPLAY=" + std::string(display)
                                  : "(DISPLAY is not set)";
    return "no screen could be opened " + where + ": " + (reason.empty() ? "unknown error" : reason);
}

}  // namespace

uint32_t ColourToPixel(int32_t colour, int32_t formatCode, int32_t depth) {
    const uint32_t value = static_cast<uint32_t>(colour);
    const uint32_t r = value & 0xFF;
    const uint32_t g = (value >> 8) & 0xFF;
    const uint32_t b = (value >> 16) & 0xFF;
    if (depth == 32 || depth == 24) {
        if (formatCode == 6 || formatCode == 4) {
            return r + g * 256 + b * 65536;
        }
        return b + g * 256 + r * 65536;
    }
    if (depth == 16 && formatCode == 3) {
        return ((r / 8) << 11) + ((g / 4) << 5) + (b / 8);
    }
    if (depth == 16 || depth == 15) {
        return ((r / 8) << 10) + ((g / 8) << 5) + (b / 8);
    }
    return value;  // 8 bits: the colour value is the palette index
}

int32_t PrepareSprites() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Raw device units: the renderer must not scale relative motion by the picture's size.
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_SCALING, "0");
    PrepareSpriteTable();
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) {
        SDL_InitSubSystem(SDL_INIT_EVENTS);
    }
    ListenToEvents(EventStage::Window, WindowListener);
    if (!screen.videoReady) {
        screen.videoReady = StartVideo();
    }
    if (screen.videoReady && screen.window == nullptr) {
        // Made once, with what its present path needs: a renderer's window made without
        // them would be torn down and made again.
        const Uint32 flags = SDL_WINDOW_HIDDEN | ChoosePresentPath();
        screen.window = SDL_CreateWindow("", 0, 0, 1, 1, flags);
        screen.videoFailure = screen.window == nullptr ? SDL_GetError() : "";
    }
    PrepareKeyboard();
    return screen.window != nullptr ? 1 : 0;
}

int32_t OpenGameScreen(int32_t width, int32_t height, int32_t depth, const char* title) {
    const int16_t w = static_cast<int16_t>(width);
    const int16_t h = static_cast<int16_t>(height);
    static_cast<void>(depth);  // the back buffer is always 32-bit XRGB8888
    CloseGameScreen();
    if (screen.window == nullptr || w <= 0 || h <= 0) {
        return 0;
    }
    screen.width = w;
    screen.height = h;
    SDL_SetWindowTitle(screen.window, title != nullptr ? title : "");
    screen.backBuffer = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_XRGB8888);
    if (screen.backBuffer == nullptr || !PlaceWindow()) {
        ReleaseScreen();
        return 0;
    }
    SDL_ShowWindow(screen.window);
    SDL_RaiseWindow(screen.window);
    if (!OpenPresent(screen.window, w, h)) {
        ReleaseScreen();
        return 0;
    }
    SDL_FillRect(screen.backBuffer, nullptr, 0);
    screen.formatCode = kBackBufferFormatCode;
    screen.open = true;
    screen.active = true;
    screen.presence = WindowPresence{};
    screen.exposed = false;
    screen.unfinished = false;
    StartPacing(ReportedRefreshRate());
    SetMouseCaptured(true);
    return 1;
}

void PresentFrame() {
    EndDrawing();
    PumpEvents();
    const bool show = screen.open && screen.active && !screen.unfinished;
    if (show) {
        FinishClear();
        PrepareFrame(screen.window, screen.backBuffer, screen.options.wholeFactorsOnly);
    }
    // The finished frame, already scaled, waits for its deadline and is handed over as soon
    // as the sleep wakes: how long it took to build never shifts when it appears. The next
    // frame is built after.
    if (screen.pacing) {
        PaceFrame();
    }
    PresentedAs presented = PresentedAs::kHeld;
    if (show) {
        ObservePresent(false);
        ShowPreparedFrame(screen.window);
        ObservePresent(true);
        presented = PresentedAs::kShown;
    } else if (screen.open && screen.exposed) {
        // While away the last frame shown stays; where another window uncovered part of
        // it, it is shown again, so the frozen picture never shows holes.
        ShowLastFrameAgain(screen.window, screen.backBuffer, screen.options.wholeFactorsOnly);
        presented = PresentedAs::kAgain;
    }
    ReportFrame(presented);
    screen.exposed = false;
    // The frame drawn from here on is drawn whole, unless the player leaves again meanwhile.
    screen.unfinished = screen.unfinished && !screen.active;
}

void ClearFrame(int32_t colour) {
    if (!ScreenActive()) {
        return;
    }
    // Done when the buffer is next used, and not at all where an opaque draw covers all of
    // it first (the background of every frame).
    screen.clearPending = true;
    screen.clearPixel = ColourToPixel(colour, screen.formatCode, 32);
}

void CloseGameScreen() {
    if (screen.open) {
        ReleaseScreen();
        ReportScreenClosed();
    }
}

int32_t ScreenPixelFormatCode() { return screen.open ? screen.formatCode : 0; }

int32_t ScreenAway() { return screen.open && !screen.active ? 1 : 0; }

uint64_t FrameChecksum() {
    const SDL_Surface* const back = BackBuffer();
    if (back == nullptr) {
        return 0;
    }
    uint64_t hash = kFnv1aStart;
    const auto* rows = static_cast<const uint8_t*>(back->pixels);
    for (int y = 0; y < back->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(rows + static_cast<size_t>(y) * back->pitch);
        for (int x = 0; x < back->w; ++x) {
            for (int shift = 0; shift < 24; shift += 8) {
                hash = Fnv1aByte(hash, static_cast<uint8_t>(row[x] >> shift));
            }
        }
    }
    return hash;
}

std::string ScreenFailure() {
    if (screen.open) {
        return "";
    }
    return DescribeFailure(screen.videoFailure);
}

void SetFramePacing(bool on) {
    screen.pacing = on;
    RestartPacing();
}

void SetScreenOptions(const ScreenOptions& options) { screen.options = options; }

void SetControlText(int32_t, const char*) {}
void SetControlValue(int32_t, int32_t) {}

int32_t SetWindowIcon(const uint8_t* bytes, size_t length) {
    if (screen.window == nullptr || bytes == nullptr || length == 0 || length > INT32_MAX) {
        return 0;
    }
    SDL_Surface* icon = SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes, static_cast<int>(length)), 1);
    if (icon == nullptr) {
        return 0;
    }
    SDL_SetColorKey(icon, SDL_TRUE, SDL_MapRGB(icon->format, 0, 0, 0));
    SDL_SetWindowIcon(screen.window, icon);
    SDL_FreeSurface(icon);
    return 1;
}

void UseHeadlessDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

bool DisplayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && value[0] != '\0') {
            return true;
        }
    }
    return false;
}

void ShutdownScreen() {
    CloseGameScreen();
    ListenToEvents(EventStage::Window, nullptr);
    if (screen.window != nullptr) {
        SDL_DestroyWindow(screen.window);
        screen.window = nullptr;
    }
    if (screen.videoReady) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        screen.videoReady = false;
    }
}

void ObservePresents(void (*observer)(bool shown)) { screen.presentObserver = observer; }

SDL_Surface* BackBuffer() {
    if (!screen.open) {
        return nullptr;
    }
    FinishClear();
    return screen.backBuffer;
}

SDL_Surface* BackBufferToReplace(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (screen.open && x <= 0 && y <= 0 && int64_t{x} + width >= screen.backBuffer->w &&
        int64_t{y} + height >= screen.backBuffer->h) {
        screen.clearPending = false;
    }
    return BackBuffer();
}

bool ScreenActive() { return screen.open && screen.active; }

SDL_Window* GameWindow() { return screen.window; }

}  // namespace runtime
