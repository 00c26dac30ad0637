// TEMPORARY link placeholder until the sound service lands; delete with the real code.
#include "runtime/sound/sound.h"
namespace runtime {
int32_t PrepareSound() { return 0; }
int32_t EffectFromWave(int32_t, const uint8_t*, size_t) { return 0; }
int32_t PlayEffect(int32_t) { return 0; }
int32_t SoundTableSize() { return 0; }
int32_t EffectPlayCount(int32_t) { return 0; }
void ShutdownSound() {}
}  // namespace runtime
