// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Runtime-internal report of presented frames for end-to-end tests, which wait on frames
// instead of guessing how long the program takes.
//
// Where VEXMOOR_FRAME_REPORT names a FIFO that a reader holds open, every PresentFrame
// writes one line to it: the number of presents since the program started (1 first) and
// what the display got, "shown" (the new frame), "held" (the window is away; the last frame
// stays), or "again" (the last frame shown again where the window was uncovered). Closing the
// screen writes "<n> closed". Nothing else is opened: a path that is not a FIFO (or a link),
// or a FIFO without a reader, means no report. Writes never wait; a line that does not fit
// the FIFO is dropped, which the count in the next line makes up for. Nothing the player
// sees or hears changes.
#pragma once

namespace runtime {

enum class PresentedAs { kShown, kHeld, kAgain };

// After each present.
void ReportFrame(PresentedAs what);

// When the game's screen closes.
void ReportScreenClosed();

}  // namespace runtime
