// The figure the player steers; every speed and time here is per frame.
#include "game/player.h"

#include <cmath>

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
constexpr double kDegreesPerRadian = 57.29577951308232;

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

int32_t AngleTo(int16_t dy, int16_t dx) {
    if (dx == 0 && dy == 0) {
        return 0;
    }
    // dx = 0 gives an infinite quotient, whose arctangent is +-90 degrees as wanted.
    const float quotient = static_cast<float>(static_cast<double>(dy) / static_cast<double>(dx));
    const float radians = static_cast<float>(std::atan(static_cast<double>(quotient)));
    int32_t degrees = static_cast<int32_t>(std::nearbyint(radians * kDegreesPerRadian));
    if (dx < 0) {
        degrees += 180;
    }
    if (degrees < 0) {
        degrees += 360;
    }
    return degrees;
}

void AimStep() {
    State.AimDY = static_cast<int16_t>(runtime::MouseYPos() - State.ScreenHeight / 2 -
                                       State.PlayerY / 2);
    State.AimDX = static_cast<int16_t>(runtime::MouseXPos() - State.ScreenWidth / 2 -
                                       State.PlayerX / 2);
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
