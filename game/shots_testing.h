// Test hooks of the shots.
#pragma once

namespace game {

// With `on` false, every pellet asks SpritesTouch about every zombie piece, without the box
// test done here first: the reference a test compares the hits and the picture with.
void SetHitBoxPretest(bool on);

}  // namespace game
