// TEMPORARY link placeholder until the media-control service lands; delete with the real code.
#include "runtime/sound/media.h"
namespace runtime {
int32_t SendMediaCommand(const char*, char*, int32_t) { return 1; }
void SetMediaCommandHandler(MediaCommandHandler) {}
void ShutdownMedia() {}
}  // namespace runtime
