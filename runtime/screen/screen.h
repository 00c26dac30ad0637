// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The full-screen display: window, 800 x 600 back buffer, frame presentation and pacing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace runtime {

// Sets up video, the hidden window, the sprite table and the keyboard. Must precede
// OpenGameScreen and every sprite operation. Non-zero on success, 0 on failure.
int32_t PrepareSprites();

// Opens the game's display (width x height, depth bits, titled `title`); a screen that is
// already open is closed first, with all its sprites. 1 on success, 0 on failure; the
// program stays usable without a screen (drawing then does nothing).
int32_t OpenGameScreen(int32_t width, int32_t height, int32_t depth, const char* title);

// Called once per frame at the top of the loop: ends open drawing, services the window's
// events, waits for the frame's deadline (one refresh period per frame, never shorter than
// 1/60 s; also while the window is inactive) and then shows the back buffer at once.
void PresentFrame();

// Fills the whole back buffer with a colour (0x00BBGGRR). Nothing without a drawable screen.
void ClearFrame(int32_t colour);

// Leaves the display and frees every sprite and the quad device. No-op without a screen.
void CloseGameScreen();

// Pixel format code of the open screen (7), 0 while none is open.
int32_t ScreenPixelFormatCode();

// 1 while the open screen is not the player's (its window lost the focus, was minimised or
// hidden): drawing does nothing and the game's play waits. 0 while active or with no screen.
int32_t ScreenAway();

// A checksum of the colours in the back buffer (64-bit FNV-1a over each pixel's red, green
// and blue bytes, row by row); 0 while no screen is open. Demos compare frames with it.
uint64_t FrameChecksum();

// One line saying why no screen is open (naming the DISPLAY that was tried), for the
// program to report before it gives up; "" while a screen is open.
std::string ScreenFailure();

// Turns frame pacing on (the default) or off; the test harness and benchmarks switch it off.
void SetFramePacing(bool on);

// Window controls do not exist in this program; these accept their calls and do nothing.
void SetControlText(int32_t control, const char* text);
void SetControlValue(int32_t control, int32_t value);

// Gives the window an icon from a BMP image in memory (pure black see-through). 1 on success.
int32_t SetWindowIcon(const uint8_t* bytes, size_t length);

// How the picture is shown, from the player's settings and the command line. `windowed`
// opens an 800 x 600 window instead of covering the display (read by the next
// OpenGameScreen); `wholeFactorsOnly` scales by whole factors alone, nearest, with black
// borders, instead of smoothing the rest of the way (read by every present).
struct ScreenOptions {
    bool windowed = false;
    bool wholeFactorsOnly = false;
};
void SetScreenOptions(const ScreenOptions& options);

// Runs without a window or sound device from here on (SDL's dummy video and audio drivers):
// the back buffer is drawn as usual and nobody sees it. Call before PrepareSprites.
void UseHeadlessDrivers();

// Whether the environment names a display to open a window on (X11 or Wayland).
bool DisplayNamed();

// Releases the display at program end (part of ShutdownRuntime).
void ShutdownScreen();

}  // namespace runtime
