// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The synthesiser's settings against the songs: renders every shipped song through
// libfluidsynth with the game's soundfont and gain under each candidate setting (polyphony,
// interpolation, sample rate), as fast as it goes on one thread, and prints the CPU per
// second of music and the most voices that sounded at once. bench/synth_settings.sh then
// compares the renders' levels and spectra with sox.
//   synth_bench                 the figures, renders discarded
//   synth_bench --keep DIR      the renders too, as DIR/<candidate>-<song>.f32 (stereo float)
#include <fluidsynth.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/thread_cpu.h"

namespace {

struct Candidate {
    const char* name;
    int polyphony;
    int interpolation;  // FLUID_INTERP_*
    int rate;
    int dynamicSamples;  // samples loaded when a preset is first used, not the whole font
};

// The first is what the game uses; each other one changes one choice.
const Candidate kCandidates[] = {
    {"game", 192, FLUID_INTERP_4THORDER, 44100, 1},
    {"poly256", 256, FLUID_INTERP_4THORDER, 44100, 1},  // the library's default
    {"wholefont", 192, FLUID_INTERP_4THORDER, 44100, 0},
    {"poly64", 64, FLUID_INTERP_4THORDER, 44100, 1},
    {"poly32", 32, FLUID_INTERP_4THORDER, 44100, 1},
    {"linear", 192, FLUID_INTERP_LINEAR, 44100, 1},
    {"none", 192, FLUID_INTERP_NONE, 44100, 1},
    {"rate22050", 192, FLUID_INTERP_4THORDER, 22050, 1},
    {"rate32000", 192, FLUID_INTERP_4THORDER, 32000, 1},
};

constexpr const char* kFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr double kGameGain = 0.1;
constexpr int kBlock = 512;

struct Render {
    double seconds = 0;
    double cpuNs = 0;
    double loadCpuNs = 0;  // the soundfont's load, on every thread of the process
    int mostVoices = 0;
};

int64_t ProcessCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Renders `song` whole; appends the samples to `out` when it is open.
Render RenderSong(const Candidate& c, fluid_synth_t* synth, const std::string& song, FILE* out) {
    fluid_player_t* player = new_fluid_player(synth);
    Render render;
    if (player == nullptr || fluid_player_add(player, song.c_str()) != FLUID_OK) {
        delete_fluid_player(player);
        return render;
    }
    fluid_player_play(player);
    std::vector<float> block(2 * kBlock);
    int64_t frames = 0;
    const int64_t start = ThreadCpuNs();
    while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING) {
        fluid_synth_write_float(synth, kBlock, block.data(), 0, 2, block.data(), 1, 2);
        render.mostVoices = std::max(render.mostVoices, fluid_synth_get_active_voice_count(synth));
        frames += kBlock;
        if (out != nullptr) {
            std::fwrite(block.data(), sizeof(float), block.size(), out);
        }
    }
    render.cpuNs = static_cast<double>(ThreadCpuNs() - start);
    render.seconds = static_cast<double>(frames) / c.rate;
    delete_fluid_player(player);
    return render;
}

Render RenderWith(const Candidate& c, const std::string& song, FILE* out) {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", c.rate);
    fluid_settings_setnum(settings, "synth.gain", kGameGain);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    fluid_settings_setint(settings, "synth.polyphony", c.polyphony);
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", c.dynamicSamples);
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_synth_t* synth = new_fluid_synth(settings);
    Render render;
    const int64_t loadStart = ProcessCpuNs();
    if (synth != nullptr && fluid_synth_sfload(synth, kFont, 1) != FLUID_FAILED) {
        const double load = static_cast<double>(ProcessCpuNs() - loadStart);
        fluid_synth_set_interp_method(synth, -1, c.interpolation);
        render = RenderSong(c, synth, song, out);
        render.loadCpuNs = load;
    }
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return render;
}

std::vector<std::filesystem::path> Songs(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> songs;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".mid") {
            songs.push_back(entry.path());
        }
    }
    std::sort(songs.begin(), songs.end());
    return songs;
}

}  // namespace

int main(int argc, char** argv) {
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    const char* keep = argc > 2 && std::strcmp(argv[1], "--keep") == 0 ? argv[2] : nullptr;
    const auto root = std::filesystem::path(__FILE__).parent_path().parent_path();
    const auto songs = Songs(root / "SFX" / "Menu");
    std::printf("%-10s %-12s %8s %14s %7s %12s\n", "candidate", "song", "seconds", "CPU ms per s",
                "voices", "font load ms");
    for (const Candidate& c : kCandidates) {
        double cpu = 0;
        double seconds = 0;
        for (const auto& song : songs) {
            FILE* out = nullptr;
            if (keep != nullptr) {
                const auto file = std::filesystem::path(keep) /
                                  (std::string(c.name) + "-" + song.stem().string() + ".f32");
                out = std::fopen(file.c_str(), "wb");
            }
            const Render r = RenderWith(c, song.string(), out);
            if (out != nullptr) {
                std::fclose(out);
            }
            std::printf("%-10s %-12s %8.1f %14.2f %7d %12.1f\n", c.name, song.stem().c_str(),
                        r.seconds, r.seconds > 0 ? r.cpuNs / 1e6 / r.seconds : 0, r.mostVoices,
                        r.loadCpuNs / 1e6);
            cpu += r.cpuNs;
            seconds += r.seconds;
        }
        std::printf("%-10s %-12s %8.1f %14.2f\n", c.name, "all songs", seconds,
                    seconds > 0 ? cpu / 1e6 / seconds : 0);
    }
    return 0;
}
