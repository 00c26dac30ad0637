// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The figure the player steers: aim, facing, mouse limits, walking, the jump, drawing the
// figure from its pieces, and the trigger with its recoil and reload timing.
#pragma once
#include <cstdint>

namespace game {

// Direction of the offset (dx, dy) in whole degrees 0..359, clockwise from screen-right,
// rounded through single precision. dx = 0 gives 90 (dy > 0) or 270 (dy < 0); both offsets
// 0 give 0, facing right.
int32_t AngleTo(int16_t dy, int16_t dx);

// The angle of a slope dy/dx in whole degrees -90..90, as nearbyint(float(atan(slope)) * 180
// / pi) gives it with a correctly rounded atan, computed by our own code on every platform.
int32_t DegreesOfSlope(float slope);

// AimDX, AimDY, AimAngle and FacingLeft from this frame's mouse snapshot.
void AimStep();

// Keeps the mouse at x >= 100 and 5 <= y <= 550 (PlaceMouse), one limit after the other.
void MouseLimits();

// D and A move the figure 2 px (4 while the right button is held) and advance its legs.
void WalkingStep();

// The jump state machine: W released starts a jump, W held gives the second rise.
void JumpStep();

// Body, head, legs, then the gun turned to the aim.
void DrawFigure();

// Left button: one shot per press (sound 0 and FireShot), recoil and reload timing.
void ShotStep();

}  // namespace game
