// Process services: random numbers, pauses, worker threads, message boxes, number/text
// conversion and the orderly end of the runtime.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace runtime {

// Readies the runtime's general services (start-up step 2).
void PrepareRuntime();

// A random integer 0..n (both included), -2147483648 for n < 0. Thread-safe; seeded on
// first use from the milliseconds since boot unless SeedRandom ran first.
int32_t RandomUpTo(int32_t n);

// Seeds the generator with a fixed value (tests and benchmarks), replacing any state.
void SeedRandom(uint32_t seed);

// Demo recording and playback watch the generator's steps, numbered from the last seeding
// (0 first). The hook runs under the generator's lock before each step a draw takes, with
// that step's number and the worker number of the drawing thread (0: not a worker), and
// returns how many steps to take and throw away first (playback puts back the draws of a
// thread it does not run); the thrown-away steps are numbered but not shown to the hook.
// Once SetRandomStepHook returns, no draw is still running the hook it replaced.
using RandomStepHook = uint32_t (*)(uint64_t step, int32_t worker);
void SetRandomStepHook(RandomStepHook hook);

// 64-bit FNV-1a, the checksum of demos and of frames: the sum of no bytes, and a sum with one
// byte more.
constexpr uint64_t kFnv1aStart = 14695981039346656037ull;
constexpr uint64_t Fnv1aByte(uint64_t sum, uint8_t byte) { return (sum ^ byte) * 1099511628211ull; }

// Microseconds on a steady clock since some fixed moment (measurements, never game rules).
int64_t SteadyMicroseconds();

// Pauses the calling thread about ms milliseconds.
void SleepFor(int32_t ms);

// Starts a thread running procedure(parameter); returns its worker number (1, 2, ...), 0 on
// failure. Workers are never stopped; they end with the process.
int32_t StartWorker(int32_t (*procedure)(int32_t), int32_t parameter);

// Shows a modal message box with one OK button and returns when it is closed (1). Where no
// box can be shown the text goes to standard error. A hook set by SetMessageHook takes
// the message instead (tests).
int32_t ShowMessage(const char* title, const char* text);
using MessageHook = void (*)(const char* title, const char* text);
void SetMessageHook(MessageHook hook);

// Decimal text of n ("-5", "0", "-2147483648").
std::string NumberToText(int32_t n);

// text filled on the left with the first character of fill (a blank when fill is null) to
// width characters, or cut to its first width characters; a negative width counts as 0.
std::string PadTextLeft(const std::string& text, int32_t width, const char* fill);

// Latin-1 text (the game's single-byte texts) as UTF-8: each byte is the code point of the
// same number.
std::string Utf8FromLatin1(std::string_view text);

// Leading blanks and tabs skipped, optional sign, decimal digits in wrapping 32-bit
// arithmetic; 0 for a null text or no digits.
int32_t TextToNumber(const char* text);

// The folder holding the running program's file, links resolved, ending in a separator;
// empty where the system cannot tell. The installed data folder is found from it.
std::string ProgramFolder();

// Releases every runtime service at program end, in order: workers' handles, quads,
// sound, preferences, mouse, sprites and screen, keyboard, files.
void ShutdownRuntime();

}  // namespace runtime
