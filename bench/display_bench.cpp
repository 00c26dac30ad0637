// The real program on a real display (tools/bench.sh starts an Xvfb at 1280 x 720 for it):
// start-up to the first presented frame against a minimal SDL program, and the whole
// process's CPU per presented frame in idle play at 60 fps against one memset plus one
// memcpy of a whole 800 x 600 frame, all measured in this one run.
//   display_bench          every measurement (skipped without a display)
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/child_process.h"
#include "game/loop.h"
#include "runtime/screen/screen.h"
#include "runtime/screen/screen_testing.h"

namespace {

using bench::Median;
using bench::MonotonicNs;
using bench::Ms;
using bench::RunChild;

constexpr int32_t kStartupRuns = 10;
constexpr int32_t kIdleSeconds = 6;
constexpr size_t kFrameBytes = 800 * 600 * 4;

int64_t ProcessCpuNs() {
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    return static_cast<int64_t>(cpu.tv_sec) * 1000000000 + cpu.tv_nsec;
}

// Child: what a minimal SDL program does to show something: a borderless window covering
// the display, its surface filled and shown once. `shared` turns off SDL's habit of backing
// the window surface with a renderer of its own, as the game does.
int MinimalChild(int64_t atMain, bool shared) {
    if (shared) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Rect bounds{0, 0, 800, 600};
    SDL_GetDisplayBounds(0, &bounds);
    SDL_Window* window =
        SDL_CreateWindow("minimal", bounds.x, bounds.y, bounds.w, bounds.h, SDL_WINDOW_BORDERLESS);
    SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr) {
        return 1;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 30, 30, 30));
    SDL_UpdateWindowSurface(window);
    std::printf("%lld %lld\n", static_cast<long long>(atMain),
                static_cast<long long>(MonotonicNs()));
    std::fflush(nullptr);
    std::_Exit(0);
}

// Child: the program's start-up, its first iteration and the present that shows that frame.
int FirstFrameChild(int64_t atMain) {
    game::StartOptions options;
    options.framePacing = false;
    game::StartUp(options);
    game::RunIteration();
    runtime::PresentFrame();
    std::printf("%lld %lld\n", static_cast<long long>(atMain),
                static_cast<long long>(MonotonicNs()));
    std::fflush(nullptr);
    std::_Exit(0);
}

// Child: the program as it runs, idle (nobody touches a key) for kIdleSeconds, on the
// present path `path` chose ("auto" lets the machine decide). Prints frames and CPU.
int IdleChild(const char* path) {
    if (std::strcmp(path, "texture") == 0) {
        runtime::ForcePresentPath(runtime::PresentPath::Texture);
    } else if (std::strcmp(path, "surface") == 0) {
        runtime::ForcePresentPath(runtime::PresentPath::WindowSurface);
    }
    game::StartOptions options;
    game::StartUp(options);
    for (int32_t i = 0; i < 30; ++i) {  // settle: the first frames make their textures
        game::RunIteration();
    }
    const char* chosen = runtime::CurrentPresentPath() == runtime::PresentPath::Texture ? "texture"
                         : runtime::CurrentPresentPath() == runtime::PresentPath::WindowSurface
                             ? "window-surface"
                             : "none";
    const int64_t cpuStart = ProcessCpuNs();
    const int64_t start = MonotonicNs();
    int64_t frames = 0;
    while (MonotonicNs() - start < int64_t{kIdleSeconds} * 1000000000 && game::RunIteration()) {
        ++frames;
    }
    const int64_t wall = MonotonicNs() - start;
    std::printf("%lld %lld %lld %s\n", static_cast<long long>(frames),
                static_cast<long long>(ProcessCpuNs() - cpuStart), static_cast<long long>(wall),
                chosen);
    std::fflush(nullptr);
    std::_Exit(0);
}

// Median over runs of the time from spawning a child to the moment it printed last.
double MedianStartup(const std::string& mode) {
    std::vector<double> totals;
    for (int32_t run = 0; run < kStartupRuns; ++run) {
        const bench::ChildResult child = RunChild(mode);
        long long atMain = 0;
        long long shown = 0;
        if (std::sscanf(child.output.c_str(), "%lld %lld", &atMain, &shown) != 2) {
            std::fprintf(stderr, "unexpected child output: %s\n", child.output.c_str());
            std::exit(1);
        }
        totals.push_back(Ms(shown - child.spawnedAt));
    }
    return Median(totals);
}

// Nanoseconds of one memset plus one memcpy of a whole 800 x 600 frame (median of runs).
double FloorNs() {
    std::vector<uint8_t> frame(kFrameBytes);
    std::vector<uint8_t> picture(kFrameBytes, 0x40);
    std::vector<double> runs;
    for (int32_t run = 0; run < 400; ++run) {
        const int64_t start = MonotonicNs();
        std::memset(frame.data(), 0, kFrameBytes);
        std::memcpy(frame.data(), picture.data(), kFrameBytes);
        asm volatile("" : : "r"(frame.data()) : "memory");
        runs.push_back(static_cast<double>(MonotonicNs() - start));
    }
    return Median(runs);
}

struct IdleFigures {
    double cpuPerFrameNs = 0;
    double fps = 0;
    std::string path;
};

IdleFigures MeasureIdle(const char* path) {
    const bench::ChildResult child = RunChild(std::string("--idle=") + path);
    long long frames = 0;
    long long cpu = 0;
    long long wall = 0;
    char chosen[32] = {};
    if (std::sscanf(child.output.c_str(), "%lld %lld %lld %31s", &frames, &cpu, &wall, chosen) !=
            4 ||
        frames == 0) {
        std::fprintf(stderr, "unexpected child output: %s\n", child.output.c_str());
        std::exit(1);
    }
    return IdleFigures{static_cast<double>(cpu) / frames, frames * 1e9 / wall, chosen};
}

void PrintRatio(const char* label, double value, double target) {
    std::printf("%-66s %7.2fx  (target <= %.1fx: %s)\n", label, value, target,
                value <= target ? "met" : "MISSED");
}

int Measure() {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Rect bounds{};
    const bool haveDisplay = SDL_GetDisplayBounds(0, &bounds) == 0 &&
                             std::strcmp(SDL_GetCurrentVideoDriver(), "dummy") != 0;
    const std::string driver = haveDisplay ? SDL_GetCurrentVideoDriver() : "";
    SDL_Quit();
    if (!haveDisplay) {
        std::printf("skipped: no display (run through tools/bench.sh, which starts an Xvfb)\n");
        return 0;
    }
    std::printf("display %dx%d, video driver %s\n", bounds.w, bounds.h, driver.c_str());
    const double floor = FloorNs();
    std::printf("floor: one memset + one memcpy of an 800x600x4 frame: %.1f us\n", floor / 1000);
    const double minimal = MedianStartup("--minimal");
    const double game = MedianStartup("--first-frame");
    std::printf(
        "start-up to first presented frame (median of %d): minimal SDL program %.1f ms, "
        "game %.1f ms\n",
        kStartupRuns, minimal, game);
    PrintRatio("start-up / minimal SDL program", game / minimal, 2.5);
    const double shared = MedianStartup("--minimal-shared");
    std::printf(
        "  the minimal program without SDL's renderer behind its window surface: %.1f ms; "
        "the game takes %.2fx that\n",
        shared, game / shared);
    const IdleFigures chosen = MeasureIdle("auto");
    std::printf(
        "idle play, present path chosen here: %s, %.1f fps, CPU %.3f ms per presented "
        "frame (%.1f %% of a core)\n",
        chosen.path.c_str(), chosen.fps, chosen.cpuPerFrameNs / 1e6,
        chosen.cpuPerFrameNs * chosen.fps / 1e7);
    PrintRatio("CPU per presented frame / floor", chosen.cpuPerFrameNs / floor, 40);
    for (const char* other : {"texture", "surface"}) {
        const IdleFigures forced = MeasureIdle(other);
        std::printf(
            "  forced path %-14s %.1f fps, CPU %.3f ms per frame = %.1fx floor "
            "(%.1f %% of a core)\n",
            forced.path.c_str(), forced.fps, forced.cpuPerFrameNs / 1e6,
            forced.cpuPerFrameNs / floor, forced.cpuPerFrameNs * forced.fps / 1e7);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int64_t atMain = MonotonicNs();
    if (argc > 1 && std::strcmp(argv[1], "--minimal") == 0) {
        return MinimalChild(atMain, false);
    }
    if (argc > 1 && std::strcmp(argv[1], "--minimal-shared") == 0) {
        return MinimalChild(atMain, true);
    }
    if (argc > 1 && std::strcmp(argv[1], "--first-frame") == 0) {
        return FirstFrameChild(atMain);
    }
    if (argc > 1 && std::strncmp(argv[1], "--idle=", 7) == 0) {
        return IdleChild(argv[1] + 7);
    }
    // The children start where an installed game starts: beside FIGURE.pref and SFX.
    std::filesystem::current_path(std::filesystem::path(__FILE__).parent_path().parent_path());
    return Measure();
}
