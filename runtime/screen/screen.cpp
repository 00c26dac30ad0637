// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The display: an SDL window covering the display (or 800 x 600 when asked) that shows the
// 800 x 600 back buffer letterboxed (present.cpp), one frame per refresh period (pacing.cpp).
#include "runtime/screen/screen.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/backbuffer/backbuffer.h"
#include "runtime/drawing/drawing.h"
#include "runtime/events/events.h"
#include "runtime/input/input.h"  // PrepareSprites sets the keyboard up
#include "runtime/platform/platform.h"
#include "runtime/screen/frame_report.h"
#include "runtime/screen/pacing.h"
#include "runtime/screen/present.h"
#include "runtime/screen/screen_testing.h"
#include "runtime/screen/screenshot.h"
#include "runtime/screen/window_manager.h"
#include "runtime/sprites/quads.h"
#include "runtime/sprites/sprites.h"
#include "runtime/text/text.h"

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
    bool active = false;  // open and present (see WindowPresence)
    WindowPresence presence;
    bool exposed = false;          // the window manager asked for the picture again
    bool screenshotAsked = false;  // F12: the next frame shown is written as a PNG
    int32_t width = 0;
    int32_t height = 0;
    int32_t formatCode = 0;
    bool pacing = true;
    bool covering = false;  // full screen by covering the display, where no manager runs
    ScreenOptions options;
    std::string videoFailure;  // why video or the window could not be made
    void (*presentObserver)(bool shown) = nullptr;
};

ScreenState screen;

// Tells the drawing services what they draw on and whether the player sees it.
void Publish() {
    PublishScreen(screen.window, screen.open ? screen.backBuffer : nullptr,
                  screen.open && screen.active);
}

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
    screen.covering = false;
    screen.open = false;
    screen.active = false;
    screen.width = 0;
    screen.height = 0;
    screen.formatCode = 0;
    Publish();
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
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            presence.focus = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            presence.focus = false;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            presence.shown = true;
            break;
        case SDL_WINDOWEVENT_HIDDEN:
            presence.shown = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            presence.minimised = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            presence.minimised = false;
            break;
        default:
            return;
    }
    const bool active = presence.focus && presence.shown && !presence.minimised;
    if (active != screen.active) {
        screen.active = active;
        Publish();
        SetMouseCaptured(active);
    }
}

bool IsAltEnter(const SDL_KeyboardEvent& event) {
    return event.type == SDL_KEYDOWN && event.repeat == 0 &&
           event.keysym.scancode == SDL_SCANCODE_RETURN && (event.keysym.mod & KMOD_ALT) != 0;
}

// The window's share of the events: focus changes, and Alt+Enter and F12, which the game
// never sees (so no demo records them). Close requests go on to input, where they count as
// Escape.
bool WindowListener(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT) {
        HandleWindowEvent(event.window);
    } else if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && IsAltEnter(event.key)) {
        ToggleFullscreen();
        return true;
    } else if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) &&
               event.key.keysym.scancode == SDL_SCANCODE_F12) {
        screen.screenshotAsked |= event.type == SDL_KEYDOWN && event.key.repeat == 0;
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
    screen.videoFailure = "none of the video drivers " +
                          std::string(SDL_GetHint(SDL_HINT_VIDEODRIVER)) + " could start";
    return false;
}

// Where the screen was looked for: the display variable of the video driver in use.
std::string WhereLooked() {
    const char* driver = screen.videoReady ? SDL_GetCurrentVideoDriver() : nullptr;
    const bool wayland = driver != nullptr && std::strcmp(driver, "wayland") == 0;
    const std::string variable = wayland ? "WAYLAND_DISPLAY" : "DISPLAY";
    const char* display = std::getenv(variable.c_str());
    return (display != nullptr && display[0] != '\0') ? "on " + variable + "=" + display
                                                      : "(" + variable + " is not set)";
}

void ObservePresent(bool shown) {
    if (screen.presentObserver != nullptr) {
        screen.presentObserver(shown);
    }
}

// One line for the player: where the screen was looked for and what went wrong.
std::string DescribeFailure(const std::string& reason) {
    return "no screen could be opened " + WhereLooked() + ": " +
           (reason.empty() ? "unknown error" : reason);
}

// Readies the back buffer for showing; false where a window exists to show it in and it could
// not be readied.
bool PrepareBackBuffer() {
    SDL_ClearError();    // what is said of a failure is this frame's
    BackBufferUntold();  // a ClearFrame still pending is done
    return PrepareFrame(screen.window, screen.backBuffer, screen.options.wholeFactorsOnly) ||
           CurrentPresentPath() == PresentPath::None;
}

// Shows the back buffer at once (the first frame); false as PrepareBackBuffer.
bool ShowBackBuffer() { return PrepareBackBuffer() && ShowPreparedFrame(screen.window); }

std::string NoPictureReason() {
    const std::string error = SDL_GetError();
    return "the window shows no picture (" +
           (error.empty() ? std::string("SDL gives it no surface to draw on") : error) + ")";
}

// A frame that cannot be shown ends the program: it never plays on unseen.
[[noreturn]] void EndUnseen() {
    std::fprintf(stderr, "vexmoor: the picture cannot be shown %s: %s; ending\n",
                 WhereLooked().c_str(), NoPictureReason().c_str());
    std::fflush(nullptr);
    std::_Exit(1);
}

}  // namespace

int32_t PrepareSprites() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Full screen, Alt+Tab hands the display over: the game minimises (and comes back full
    // screen) instead of staying on top of the window switched to.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "1");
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
        Publish();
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
    SDL_FillRect(screen.backBuffer, nullptr, 0);
    // A first black frame: a window that cannot show one is no screen.
    if (!OpenPresent(screen.window, w, h) || !ShowBackBuffer()) {
        screen.videoFailure = NoPictureReason();
        ReleaseScreen();
        return 0;
    }
    screen.formatCode = kBackBufferFormatCode;
    screen.open = true;
    screen.active = true;
    screen.presence = WindowPresence{};
    screen.exposed = false;
    screen.screenshotAsked = false;
    Publish();
    StartPacing(ReportedRefreshRate());
    SetMouseCaptured(true);
    return 1;
}

void PresentFrame() {
    EndDrawing();
    // In the game's loop events arrive only here (the polls read this pump), so the player's
    // presence held still while the frame was drawn: it was drawn whole when the player was
    // there at the last pump.
    const bool drawnWhole = screen.active;
    PumpFrameEvents();
    const bool show = screen.open && screen.active && drawnWhole;
    if (show && !PrepareBackBuffer()) {
        EndUnseen();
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
        if (!ShowPreparedFrame(screen.window)) {
            EndUnseen();
        }
        ObservePresent(true);
        presented = PresentedAs::kShown;
        if (screen.screenshotAsked) {
            SaveScreenshot(screen.backBuffer, stderr);  // the frame just shown, as drawn
            screen.screenshotAsked = false;
        }
    } else if (screen.open && screen.exposed) {
        // While away the last frame shown stays; where another window uncovered part of
        // it, it is shown again, so the frozen picture never shows holes.
        ShowLastFrameAgain(screen.window, screen.backBuffer, screen.options.wholeFactorsOnly);
        presented = PresentedAs::kAgain;
    }
    ReportFrame(presented);
    screen.exposed = false;
}

void ClearFrame(int32_t colour) {
    if (!ScreenActive()) {
        return;
    }
    // Done when the buffer is next used, and not at all where an opaque draw covers all of
    // it first (the background of every frame).
    ClearBackBufferLater(ColourToPixel(colour, screen.formatCode, 32));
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
    const SDL_Surface* const back = BackBufferUntold();
    if (back == nullptr) {
        return 0;
    }
    uint64_t hash = kFnv1aStart;
    const auto* rows = static_cast<const uint8_t*>(back->pixels);
    for (int y = 0; y < back->h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(rows + static_cast<size_t>(y) * back->pitch);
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
    platform::SetEnvironment("SDL_VIDEODRIVER", "dummy");
    platform::SetEnvironment("SDL_AUDIODRIVER", "dummy");
}

bool DisplayNamed() { return platform::HasDesktop(); }

void ShutdownScreen() {
    CloseGameScreen();
    ListenToEvents(EventStage::Window, nullptr);
    if (screen.window != nullptr) {
        SDL_DestroyWindow(screen.window);
        screen.window = nullptr;
        Publish();
    }
    if (screen.videoReady) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        screen.videoReady = false;
    }
}

void ObservePresents(void (*observer)(bool shown)) { screen.presentObserver = observer; }

}  // namespace runtime
