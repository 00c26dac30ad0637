// TEMPORARY link placeholder until the process service lands; delete with the real code.
#include "runtime/process/process.h"
namespace runtime {
void PrepareRuntime() {}
int32_t RandomUpTo(int32_t) { return 0; }
void SeedRandom(uint32_t) {}
void SleepFor(int32_t) {}
int32_t StartWorker(int32_t (*)(int32_t), int32_t) { return 0; }
int32_t ShowMessage(const char*, const char*) { return 1; }
void SetMessageHook(MessageHook) {}
std::string NumberToText(int32_t n) { return std::to_string(n); }
std::string PadTextLeft(const std::string& text, int32_t, const char*) { return text; }
int32_t TextToNumber(const char*) { return 0; }
void ShutdownRuntime() {}
}  // namespace runtime
