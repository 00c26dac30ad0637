// Test hooks of the sprite service.
#pragma once

namespace runtime {

// With `on` false, DrawSpritesKeyed draws every draw of a batch one by one, as separate
// DrawSpriteKeyed calls would: the reference a test compares the batch's picture with.
void SetCoveredDrawsDropped(bool on);

}  // namespace runtime
