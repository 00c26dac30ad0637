// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The music engine under the real frame loop: the worst and mean loop iteration over a run
// with 20 song changes (the shipped songs, headless, paced at 60 frames a second), the same
// for the refused and the heaviest accepted hostile song, and the CPU the synthesiser takes
// per second of music.
//   music_bench
#include <fluidsynth.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "game/loop.h"
#include "music/player.h"
#include "runtime/sound/midi_engine_testing.h"
#include "runtime/sound/midi_file.h"

namespace {

namespace fs = std::filesystem;
constexpr int32_t kSongChanges = 20;
constexpr int32_t kIterationsPerSong = 45;
constexpr auto kFramePeriod = std::chrono::microseconds(16667);

double NowMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A scratch folder holding the given songs in SFX/ and SFX/Menu/, made the current one.
fs::path MusicFolder(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& songs) {
    std::string pattern = (fs::temp_directory_path() / "vexmoor_bench_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return {};
    const fs::path folder = pattern;
    for (const auto& [name, bytes] : songs) {
        WriteAll(folder / "SFX" / name, bytes);
        WriteAll(folder / "SFX" / "Menu" / name, bytes);
    }
    fs::current_path(folder);
    return folder;
}

struct LoopFigures {
    double worst = 0;
    double sum = 0;
    int32_t iterations = 0;
    double worstAtChange = 0;
    int32_t changes = 0;
};

// Iterations at the game's pace; every `perSong` of them the song is closed, as F does, so
// that the next iteration's music step picks and opens another.
LoopFigures RunLoop(int32_t songs, int32_t perSong) {
    game::StartOptions options;
    options.framePacing = false;
    options.startSpawner = false;
    options.fixedSeed = true;
    options.seed = 7;
    options.pauseBeforeMessage = false;
    game::StartUp(options);
    LoopFigures f;
    double deadline = NowMs();
    for (int32_t song = 0; song < songs; ++song) {
        const bool change = song > 0;
        if (change) music::MP3_Close(0);
        for (int32_t k = 0; k < perSong; ++k) {
            const double start = NowMs();
            game::RunIteration();
            const double took = NowMs() - start;
            f.worst = std::max(f.worst, took);
            f.sum += took;
            ++f.iterations;
            if (k == 0 && change) {
                f.worstAtChange = std::max(f.worstAtChange, took);
                ++f.changes;
            }
            deadline += std::chrono::duration<double, std::milli>(kFramePeriod).count();
            std::this_thread::sleep_for(
                std::chrono::duration<double, std::milli>(std::max(0.0, deadline - NowMs())));
        }
    }
    game::ShutDown();
    return f;
}

void PrintLoop(const char* name, const LoopFigures& f) {
    std::printf(
        "%-40s %6d iterations, mean %.3f ms, worst %.3f ms; %d song changes, worst "
        "change iteration %.3f ms\n",
        name, f.iterations, f.sum / std::max(f.iterations, 1), f.worst, f.changes, f.worstAtChange);
}

std::vector<uint8_t> NotesAtTickZero(size_t count) {
    std::vector<uint8_t> body;
    for (size_t i = 0; i < count; ++i) {
        body.insert(body.end(), {0x00, 0x90, static_cast<uint8_t>(36 + i % 60), 100});
    }
    body.insert(body.end(), {0x83, 0x60, 0xFF, 0x2F, 0x00});
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd',  0,    0,   0,   6,   0,
                                 0,   0,   1,   0x01, 0xE0, 'M', 'T', 'r', 'k'};
    for (int shift = 24; shift >= 0; shift -= 8)
        file.push_back(static_cast<uint8_t>(body.size() >> shift));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// CPU of the sequencer and synthesiser per second of music, rendering a song at once.
void PrintSynthCpu(const fs::path& song) {
    const std::vector<uint8_t> bytes = ReadAll(song);
    const std::optional<runtime::MidiSong> parsed =
        runtime::ReadMidiSong(bytes.data(), bytes.size());
    if (!parsed) return;
    const double cpuBefore = ThreadCpuMs();
    const double wallBefore = NowMs();
    const std::vector<int16_t> pcm = runtime::RenderMidiSong(*parsed, 0, 44100);
    const double cpu = ThreadCpuMs() - cpuBefore;
    const double seconds = static_cast<double>(pcm.size() / 2) / 44100;
    std::printf(
        "synthesiser: %s, %.1f s of music in %.0f ms CPU (%.0f ms wall, soundfont load "
        "included): %.1f ms CPU per second of music\n",
        song.filename().c_str(), seconds, cpu, NowMs() - wallBefore, cpu / seconds);
}

}  // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::printf("libfluidsynth %s\n", fluid_version_str());
    const fs::path root = fs::path(__FILE__).parent_path().parent_path();
    std::vector<std::pair<std::string, std::vector<uint8_t>>> shipped;
    for (const auto& entry : fs::directory_iterator(root / "SFX")) {
        if (entry.path().extension() == ".mid") {
            shipped.emplace_back(entry.path().filename().string(), ReadAll(entry.path()));
        }
    }
    const fs::path previous = fs::current_path();
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::vector<uint8_t>>> songs;
    } runs[] = {
        {"shipped songs", shipped},
        {"350,000 events at tick 0 (refused)", {{"hostile.mid", NotesAtTickZero(350000)}}},
        {"90,000 notes at tick 0 (played)", {{"heavy.mid", NotesAtTickZero(90000)}}},
    };
    for (const auto& run : runs) {
        const fs::path folder = MusicFolder(run.songs);
        if (folder.empty()) return 1;
        PrintLoop(run.name, RunLoop(kSongChanges + 1, kIterationsPerSong));
        fs::current_path(previous);
        fs::remove_all(folder);
    }
    PrintSynthCpu(root / "SFX" / "nachtwache.mid");
    return 0;
}
