// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The figure the player steers; every speed and time here is per frame.
#include "game/player.h"

#include <algorithm>
#include <iterator>

#include "game/catalogue.h"
#include "game/shots.h"
#include "game/state.h"
#include "runtime/input/input.h"
#include "runtime/input/keys.h"
#include "runtime/sound/sound.h"
#include "runtime/sprites/quads.h"
#include "runtime/sprites/sprites.h"

namespace game {
namespace {

using runtime::kKeyA;
using runtime::kKeyD;
using runtime::kKeyW;

constexpr int32_t kLeftButton = 1;
constexpr int32_t kRightButton = 2;
constexpr int32_t kGroundY = 450;

// The whole degrees of a slope's angle as the single-precision arctangent rounds them,
// nearbyint(float(atan(slope)) * 180 / pi), found without a C library's last bit: that
// count rises with the slope, so it is the number of these slopes at or below |slope|,
// the least single-precision slope of 1, 2, ... 90 degrees (found by bisecting every
// float with glibc's correctly rounded atan; the tests check each step both ways).
constexpr float kDegreeSteps[] = {
    0x1.1df648p-7f, 0x1.ad07b8p-6f, 0x1.65aba4p-5f, 0x1.f50b5p-5f,  0x1.425cbap-4f, 0x1.8a6662p-4f,
    0x1.d2ae26p-4f, 0x1.0d9fd4p-3f, 0x1.32136p-3f,  0x1.56b7bap-3f, 0x1.7b930ap-3f, 0x1.a0ab9ap-3f,
    0x1.c607dap-3f, 0x1.ebae6ap-3f, 0x1.08d30ep-2f, 0x1.1bfaf8p-2f, 0x1.2f5298p-2f, 0x1.42ddb2p-2f,
    0x1.56a02ap-2f, 0x1.6a9e1p-2f,  0x1.7edbap-2f,  0x1.935d46p-2f, 0x1.a8279ap-2f, 0x1.bd3f74p-2f,
    0x1.d2a9e8p-2f, 0x1.e86c46p-2f, 0x1.fe8c2ep-2f, 0x1.0a87c6p-1f, 0x1.15fe4cp-1f, 0x1.21acf8p-1f,
    0x1.2d975p-1f,  0x1.39c108p-1f, 0x1.462e12p-1f, 0x1.52e2aap-1f, 0x1.5fe34cp-1f, 0x1.6d34cp-1f,
    0x1.7adc2ep-1f, 0x1.88df18p-1f, 0x1.97436p-1f,  0x1.a60f6cp-1f, 0x1.b54a12p-1f, 0x1.c4fab6p-1f,
    0x1.d5295ep-1f, 0x1.e5deb2p-1f, 0x1.f72418p-1f, 0x1.0481ecp+0f, 0x1.0dc48ap+0f, 0x1.175ffep+0f,
    0x1.215afap+0f, 0x1.2bbccep+0f, 0x1.368d86p+0f, 0x1.41d60cp+0f, 0x1.4da03p+0f,  0x1.59f6d2p+0f,
    0x1.66e616p+0f, 0x1.747b7cp+0f, 0x1.82c618p+0f, 0x1.91d6eap+0f, 0x1.a1c10ap+0f, 0x1.b29a1p+0f,
    0x1.c47a8p+0f,  0x1.d77e48p+0f, 0x1.ebc57ap+0f, 0x1.00ba7p+1f,  0x1.0c5b8cp+1f, 0x1.18ded2p+1f,
    0x1.26614p+1f,  0x1.3504fp+1f,  0x1.44f268p+1f, 0x1.565ap+1f,   0x1.6975fcp+1f, 0x1.7e8d3ep+1f,
    0x1.95f6d6p+1f, 0x1.b01ee6p+1f, 0x1.cd8d94p+1f, 0x1.eef074p+1f, 0x1.0a9448p+2f, 0x1.20af76p+2f,
    0x1.3a91f4p+2f, 0x1.595022p+2f, 0x1.7e72e8p+2f, 0x1.ac3be6p+2f, 0x1.e620dap+2f, 0x1.18dc48p+3f,
    0x1.4c5538p+3f, 0x1.96992cp+3f, 0x1.0598fcp+4f, 0x1.6e75dp+4f,  0x1.318202p+5f, 0x1.ca5b3cp+6f,
};
static_assert(std::size(kDegreeSteps) == 90);

// Facing left (FacingLeft 1) picks a side's pictures by arithmetic on the right-facing ones.
static_assert(kSpriteHeadLeft == kSpriteHeadRight - 1 && kSpriteBodyLeft == kSpriteBodyRight - 1);
static_assert(kSpriteLegsLeft == kSpriteLegsRight + kLegFrames);
static_assert(kSpriteGunLeft == kSpriteGunRight + 1 && kSpriteRecoilLeft == kSpriteRecoilRight + 1);
constexpr int32_t kRecoilStep = kSpriteRecoilRight - kSpriteGunRight;

// One walking move: position, step count and, on the ground, the next leg frame.
void WalkOneWay(int32_t move, int32_t threshold) {
    State.PlayerX += move;
    State.StepCounter += 1;
    if (State.StepCounter > threshold && State.JumpState == 0) {
        State.LegFrame = (State.LegFrame + 1) % 4;
        State.StepCounter = 0;
    }
}

}  // namespace

int32_t DegreesOfSlope(float slope) {
    const float size = slope < 0 ? -slope : slope;
    const auto steps = std::upper_bound(std::begin(kDegreeSteps), std::end(kDegreeSteps), size);
    const auto degrees = static_cast<int32_t>(steps - std::begin(kDegreeSteps));
    return slope < 0 ? -degrees : degrees;
}

int32_t AngleTo(int16_t dy, int16_t dx) {
    if (dx == 0 && dy == 0) {
        return 0;
    }
    // dx = 0 gives an infinite quotient, whose arctangent is +-90 degrees as wanted.
    const float quotient = static_cast<float>(static_cast<double>(dy) / static_cast<double>(dx));
    int32_t degrees = DegreesOfSlope(quotient);
    if (dx < 0) {
        degrees += 180;
    }
    if (degrees < 0) {
        degrees += 360;
    }
    return degrees;
}

void AimStep() {
    State.AimDY =
        static_cast<int16_t>(runtime::MouseYPos() - State.ScreenHeight / 2 - State.PlayerY / 2);
    State.AimDX =
        static_cast<int16_t>(runtime::MouseXPos() - State.ScreenWidth / 2 - State.PlayerX / 2);
    State.AimAngle = AngleTo(State.AimDY, State.AimDX);
    State.FacingLeft = (State.AimAngle > 100 && State.AimAngle < 250) ? 1 : 0;
}

void MouseLimits() {
    if (runtime::MouseYPos() > 550) {
        runtime::PlaceMouse(runtime::MouseXPos(), 550);
    }
    if (runtime::MouseXPos() < 100) {
        runtime::PlaceMouse(100, runtime::MouseYPos());
    }
    if (runtime::MouseYPos() < 5) {
        runtime::PlaceMouse(runtime::MouseXPos(), 5);
    }
}

void WalkingStep() {
    const bool running = runtime::MouseButtonHeld(kRightButton) != 0;
    const int32_t speed = running ? 4 : 2;
    const int32_t threshold = running ? 4 : 9;
    if (runtime::KeyHeld(kKeyD) != 0) {
        WalkOneWay(speed, threshold);
    }
    if (runtime::KeyHeld(kKeyA) != 0) {
        WalkOneWay(-speed, threshold);
    }
}

void JumpStep() {
    // KeyTapped is asked every frame so that its tap memory follows the key.
    if (runtime::KeyTapped(kKeyW) != 0 && State.JumpState == 0) {
        State.JumpState = 1;
        State.DoubleJumpUsed = 0;
    }
    if (State.JumpState == 1) {
        State.PlayerY -= 3;
        if (runtime::KeyHeld(kKeyW) != 0) {
            State.JumpState = 3;
        }
        if (State.PlayerY < 300) {
            State.JumpState = 2;
        }
    }
    if (State.JumpState == 3) {
        State.DoubleJumpUsed = 1;
        State.PlayerY -= 3;
        if (State.PlayerY < 200) {
            State.JumpState = 2;
        }
    }
    if (State.JumpState == 2) {
        State.PlayerY += 4;
        if (runtime::KeyHeld(kKeyW) != 0 && State.DoubleJumpUsed == 0) {
            State.JumpState = 3;
        }
        if (State.PlayerY > kGroundY) {
            State.PlayerY = kGroundY;
            State.JumpState = 0;
        }
    }
}

void DrawFigure() {
    const int32_t left = State.FacingLeft;
    runtime::DrawSpriteKeyed(kSpriteBodyRight - left, State.PlayerX + 20, State.PlayerY - 30);
    runtime::DrawSpriteKeyed(kSpriteHeadRight - left, State.PlayerX + 20, State.PlayerY - 100);
    runtime::DrawSpriteKeyed(kSpriteLegsRight + kLegFrames * left + State.LegFrame,
                             State.PlayerX + 25 - 5 * left, State.PlayerY + 60);
    runtime::BeginQuads();
    // Both guns of the side are turned, so the recoil pose is ready whenever it is shown.
    if (left == 1) {
        runtime::RotateQuad(kSpriteGunLeft, State.AimAngle - 200, 0);
        runtime::RotateQuad(kSpriteRecoilLeft, State.AimAngle - 200, 0);
    } else {
        runtime::RotateQuad(kSpriteGunRight, State.AimAngle, 0);
        runtime::RotateQuad(kSpriteRecoilRight, State.AimAngle, 0);
    }
    runtime::DrawQuad(kSpriteGunRight + left + kRecoilStep * State.FiringPose,
                      State.PlayerX - 20 * left, State.PlayerY);
    runtime::EndQuads();
}

void ShotStep() {
    const bool triggerHeld = runtime::MouseButtonHeld(kLeftButton) != 0;
    if (triggerHeld && State.FiringPose == 0 && State.ShotLock == 0) {
        runtime::PlayEffect(kSoundShot);
        FireShot();
        State.FiringPose = 1;
        State.ShotLock = 1;
    }
    if (State.FiringPose == 1 || State.ShotLock == 1) {
        State.ShotTimer += 1;
        if (State.ShotTimer == 25) {
            State.FiringPose = 0;
        }
        if (State.ShotTimer == 55) {
            State.ShotTimer = 0;
            State.ShotLock = 0;
        }
    }
    // While the button stays down after a shot the timer stays at 0: one shot per press.
    if (triggerHeld && State.FiringPose == 1 && State.ShotTimer < 5) {
        State.ShotTimer = 0;
    }
}

}  // namespace game
