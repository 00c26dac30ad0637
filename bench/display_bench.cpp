// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The real program on a real display (tools/bench.sh runs it in an Xvfb at 1280 x 720 and
// again at 1920 x 1080) against the minimal SDL program beside it (minimal_peer), the two
// interleaved in this one run: start-up to the first presented frame, the whole process's
// CPU per presented frame in idle play at 60 fps with the default settings, how evenly the
// frames are presented against bare sleeps on the same grid, and peak memory.
//   display_bench          every measurement (skipped without a display)
//   display_bench --startup   only start-up to the first present
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/child_process.h"
#include "game/loop.h"
#include "runtime/screen/screen.h"
#include "runtime/screen/screen_testing.h"

namespace {

using bench::ChildResult;
using bench::Median;
using bench::MonotonicNs;
using bench::Ms;
using bench::RunChild;

constexpr int32_t kStartupRuns = 10;
// Play is measured in one round per shipped song, each round's game playing that song alone,
// since the songs' cost to synthesise differs by up to 0.2 ms a frame: the medians are then
// over the same music in every run rather than over whatever the random pick chose.
constexpr const char* kSongVariable = "DISPLAY_BENCH_SONG_FOLDER";
constexpr int32_t kIdleSeconds = 6;
constexpr int64_t kPeriod = 1000000000 / 60;
constexpr size_t kFrameBytes = 800 * 600 * 4;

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

std::vector<int64_t> handOverTimes;
std::vector<int64_t> shownTimes;

void NotePresent(bool shown) { (shown ? shownTimes : handOverTimes).push_back(MonotonicNs()); }

const char* PathName(runtime::PresentPath path) {
    switch (path) {
        case runtime::PresentPath::Texture:
            return "texture";
        case runtime::PresentPath::WindowSurface:
            return "window-surface";
        case runtime::PresentPath::None:
            break;
    }
    return "none";
}

// Child: the program as it runs with the default settings, idle (nobody touches a key) for
// kIdleSeconds, on the present path `path` chose ("auto" lets the machine decide). Prints
// frames, CPU ns, wall ns, the p99 stray ns of the intervals between hand-overs to the display
// and between their returns (the X server done), and the path.
int IdleChild(const char* path) {
    if (std::strcmp(path, "texture") == 0) {
        runtime::ForcePresentPath(runtime::PresentPath::Texture);
    } else if (std::strcmp(path, "surface") == 0) {
        runtime::ForcePresentPath(runtime::PresentPath::WindowSurface);
    }
    game::StartOptions options;
    options.fixedSeed = true;  // the same idle game in every round and run
    options.seed = 1;
    const char* songs = std::getenv(kSongVariable);
    options.songFolder = songs != nullptr ? songs : "";
    game::StartUp(options);
    for (int32_t i = 0; i < 30; ++i) {  // settle: the first frames make their textures
        game::RunIteration();
    }
    handOverTimes.reserve(kIdleSeconds * 61);
    shownTimes.reserve(kIdleSeconds * 61);
    runtime::ObservePresents(NotePresent);
    const int64_t cpuStart = bench::ProcessCpuNs();
    const int64_t start = MonotonicNs();
    while (MonotonicNs() - start < int64_t{kIdleSeconds} * 1000000000 && game::RunIteration()) {
    }
    const int64_t wall = MonotonicNs() - start;
    std::printf("%zu %lld %lld %.0f %.0f %s\n", shownTimes.size(),
                static_cast<long long>(bench::ProcessCpuNs() - cpuStart),
                static_cast<long long>(wall), bench::IntervalStrayP99(handOverTimes, kPeriod),
                bench::IntervalStrayP99(shownTimes, kPeriod),
                PathName(runtime::CurrentPresentPath()));
    std::fflush(nullptr);
    std::_Exit(0);
}

std::string PeerPath() {
    return (std::filesystem::path(bench::SelfPath()).parent_path() / "minimal_peer").string();
}

[[noreturn]] void Unexpected(const ChildResult& child) {
    std::fprintf(stderr, "unexpected child output: %s\n", child.output.c_str());
    std::exit(1);
}

// Milliseconds from spawning the child to the moment it printed that its first frame was shown.
double StartupMs(const ChildResult& child) {
    long long atMain = 0;
    long long shown = 0;
    if (std::sscanf(child.output.c_str(), "%lld %lld", &atMain, &shown) != 2) {
        Unexpected(child);
    }
    return Ms(shown - child.spawnedAt);
}

// One run of play at 60 fps, the game's or the peer's.
struct RunFigures {
    double cpuPerFrameMs = 0;
    double fps = 0;
    double handOverP99Ms = 0;  // intervals between hand-overs to the display
    double shownP99Ms = 0;     // intervals between their returns, the X server done
    double peakMiB = 0;
    std::string path;
};

RunFigures ReadRun(const ChildResult& child) {
    long long frames = 0;
    long long cpu = 0;
    long long wall = 0;
    double handOver = 0;
    double shown = 0;
    char path[32] = "peer";
    const int read = std::sscanf(child.output.c_str(), "%lld %lld %lld %lf %lf %31s", &frames, &cpu,
                                 &wall, &handOver, &shown, path);
    if (read < 5 || frames == 0 || wall == 0) {
        Unexpected(child);
    }
    return RunFigures{static_cast<double>(cpu) / 1e6 / frames,
                      frames * 1e9 / wall,
                      handOver / 1e6,
                      shown / 1e6,
                      child.usage.ru_maxrss / 1024.0,
                      path};
}

RunFigures GameRun(const char* path) { return ReadRun(RunChild(std::string("--idle=") + path)); }

// A folder whose SFX/ and SFX/Menu/ hold `song` alone, for a game that must play it.
std::string FolderWithOnly(const std::filesystem::path& song, const std::filesystem::path& under) {
    const std::filesystem::path folder = under / song.stem();
    std::filesystem::create_directories(folder / "SFX" / "Menu");
    for (const auto& place : {folder / "SFX", folder / "SFX" / "Menu"}) {
        std::filesystem::copy_file(song, place / song.filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    return folder.string() + "/";
}

// The shipped songs, each in a folder of its own under a new temporary folder.
std::vector<std::pair<std::string, std::string>> SongFolders(std::filesystem::path& under) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "display_bench.XXXXXX").string();
    under = mkdtemp(pattern.data()) != nullptr ? pattern : "";
    std::vector<std::filesystem::path> songs;
    for (const auto& entry : std::filesystem::directory_iterator("SFX/Menu")) {
        if (entry.path().extension() == ".mid") {
            songs.push_back(entry.path());
        }
    }
    std::sort(songs.begin(), songs.end());
    std::vector<std::pair<std::string, std::string>> folders;
    for (const auto& song : songs) {
        if (!under.empty()) {
            folders.emplace_back(song.stem().string(), FolderWithOnly(song, under));
        }
    }
    return folders;
}

RunFigures PeerRun() {
    return ReadRun(bench::RunProgram(PeerPath(), "--run=" + std::to_string(kIdleSeconds)));
}

double BareSleepP99Ms() {
    const ChildResult child =
        bench::RunProgram(PeerPath(), "--bare=" + std::to_string(kIdleSeconds));
    long long frames = 0;
    double p99 = 0;
    if (std::sscanf(child.output.c_str(), "%lld %lf", &frames, &p99) != 2) {
        Unexpected(child);
    }
    return p99 / 1e6;
}

// Nanoseconds of one memset plus one memcpy of a whole 800 x 600 frame (median of runs),
// back to back, or each after sleeping `pause` ns as a frame does before it is drawn.
double FloorNs(int64_t pause, int32_t runCount) {
    std::vector<uint8_t> frame(kFrameBytes);
    std::vector<uint8_t> picture(kFrameBytes, 0x40);
    std::vector<double> runs;
    for (int32_t run = 0; run < runCount; ++run) {
        if (pause > 0) {
            bench::SleepUntilNs(MonotonicNs() + pause);
        }
        const int64_t start = MonotonicNs();
        std::memset(frame.data(), 0, kFrameBytes);
        std::memcpy(frame.data(), picture.data(), kFrameBytes);
        asm volatile("" : : "r"(frame.data()) : "memory");
        runs.push_back(static_cast<double>(MonotonicNs() - start));
    }
    return Median(runs);
}

double Min(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

// "min A / median B" of a figure over its runs.
void PrintSpread(const char* label, const std::vector<double>& game,
                 const std::vector<double>& peer, const char* unit) {
    std::printf("%-34s game min %7.3f / median %7.3f %s   peer min %7.3f / median %7.3f %s\n",
                label, Min(game), Median(game), unit, Min(peer), Median(peer), unit);
}

void PrintRatio(const char* label, double value, double target) {
    std::printf("%-58s %6.2fx  (target <= %.2fx: %s)\n", label, value, target,
                value <= target ? "met" : "MISSED");
}

void MeasureStartup() {
    std::vector<double> game;
    std::vector<double> peer;
    for (int32_t run = 0; run < kStartupRuns; ++run) {
        peer.push_back(StartupMs(bench::RunProgram(PeerPath(), "--first-frame")));
        game.push_back(StartupMs(RunChild("--first-frame")));
    }
    PrintSpread("start-up to first present:", game, peer, "ms");
    PrintRatio("start-up, median game / median peer", Median(game) / Median(peer), 1.5);
}

// One figure of the game and of the peer over the rounds.
struct Series {
    std::vector<double> game, peer;
    void Add(double g, double p) {
        game.push_back(g);
        peer.push_back(p);
    }
};

// Rounds of peer, game and bare sleeps, one after another, so load changes hit them alike.
void MeasurePlay() {
    Series cpu, handOver, shown, memory;
    std::vector<double> bare;
    std::filesystem::path under;
    const auto songs = SongFolders(under);
    for (size_t round = 0; round < songs.size(); ++round) {
        const RunFigures peer = PeerRun();
        setenv(kSongVariable, songs[round].second.c_str(), 1);
        const RunFigures game = GameRun("auto");
        unsetenv(kSongVariable);
        bare.push_back(BareSleepP99Ms());
        std::printf(
            "  round %zu, %s: game (%s) %.1f fps, CPU %.3f ms per present, p99 %.3f / %.3f ms, "
            "peak "
            "%.1f MiB; peer %.1f fps, CPU %.3f ms, p99 %.3f / %.3f ms, peak %.1f MiB; bare sleep "
            "p99 %.3f ms\n",
            round + 1, songs[round].first.c_str(), game.path.c_str(), game.fps, game.cpuPerFrameMs,
            game.handOverP99Ms, game.shownP99Ms, game.peakMiB, peer.fps, peer.cpuPerFrameMs,
            peer.handOverP99Ms, peer.shownP99Ms, peer.peakMiB, bare.back());
        cpu.Add(game.cpuPerFrameMs, peer.cpuPerFrameMs);
        handOver.Add(game.handOverP99Ms, peer.handOverP99Ms);
        shown.Add(game.shownP99Ms, peer.shownP99Ms);
        memory.Add(game.peakMiB, peer.peakMiB);
    }
    if (!under.empty()) {
        std::filesystem::remove_all(under);
    }
    if (songs.empty()) {
        std::printf("play not measured: no songs in SFX/Menu/ or no temporary folder\n");
        return;
    }
    PrintSpread("CPU per present:", cpu.game, cpu.peer, "ms");
    PrintRatio("CPU per present, median game / median peer", Median(cpu.game) / Median(cpu.peer),
               1.25);
    PrintRatio("CPU per present, min game / min peer", Min(cpu.game) / Min(cpu.peer), 1.25);
    PrintSpread("p99 stray, hand-over intervals:", handOver.game, handOver.peer, "ms");
    PrintSpread("p99 stray, intervals X done:", shown.game, shown.peer, "ms");
    const double over = Median(handOver.game) - Median(bare);
    std::printf(
        "%-34s bare sleep min %.3f / median %.3f ms; game hand-over median - bare median %.3f ms "
        "(target <= 0.5 ms: %s)\n",
        "", Min(bare), Median(bare), over, over <= 0.5 ? "met" : "MISSED");
    PrintSpread("peak memory (max RSS):", memory.game, memory.peer, "MiB");
    PrintRatio("peak memory, median game / median peer", Median(memory.game) / Median(memory.peer),
               2.5);
}

int Measure(bool startupOnly) {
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
    MeasureStartup();
    if (startupOnly) {
        return 0;
    }
    MeasurePlay();
    const double floor = FloorNs(0, 400);
    std::printf(
        "floor: one memset + one memcpy of an 800x600x4 frame: %.1f us back to back, "
        "%.1f us each after a 1/60 s sleep (the caches others filled meanwhile)\n",
        floor / 1000, FloorNs(kPeriod, 120) / 1000);
    for (const char* other : {"texture", "surface"}) {
        const RunFigures forced = GameRun(other);
        std::printf("  forced path %-14s %.1f fps, CPU %.3f ms per present = %.1fx floor\n",
                    forced.path.c_str(), forced.fps, forced.cpuPerFrameMs,
                    forced.cpuPerFrameMs * 1e6 / floor);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const int64_t atMain = MonotonicNs();
    if (argc > 1 && std::strcmp(argv[1], "--first-frame") == 0) {
        return FirstFrameChild(atMain);
    }
    if (argc > 1 && std::strncmp(argv[1], "--idle=", 7) == 0) {
        return IdleChild(argv[1] + 7);
    }
    // The children start where an installed game starts: beside FIGURE.pref and SFX.
    std::filesystem::current_path(std::filesystem::path(__FILE__).parent_path().parent_path());
    return Measure(argc > 1 && std::strcmp(argv[1], "--startup") == 0);
}
