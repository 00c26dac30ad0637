// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Our own SoundFont synthesiser against libfluidsynth: every shipped song rendered through the
// engine's sequencer by both at the game's rate and gain, with the same font, and compared by
// integrated loudness (EBU R 128, libebur128), sample peak, and the level of each octave band
// from 63 Hz to 16 kHz; with the CPU each takes per second of music.
//   synth_compare_bench              the table
//   synth_compare_bench --keep DIR   the renders too, as DIR/<fluidsynth|own>-<song>.f32
// The distance set before measuring: loudness within 1 LU, every band within 3 dB.
#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/thread_cpu.h"
#include "runtime/sound/own_synth.h"
#include "runtime/sound/sequencer.h"
#include "runtime/sound/synth.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kRate = 44100;
constexpr double kGameGain = 0.1;
constexpr int32_t kBlock = 512;
constexpr double kLoudnessDistance = 1.0;  // LU
constexpr double kBandDistance = 3.0;      // dB
const double kBands[] = {63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
constexpr size_t kBandCount = std::size(kBands);
constexpr double kPi = 3.14159265358979323846;

struct Render {
    std::vector<float> stereo;
    double cpuMsPerSecond = 0;
};

Render RenderSong(runtime::MidiSynth& synth, std::shared_ptr<const runtime::MidiSong> song) {
    runtime::Sequencer sequencer(synth, kRate);
    sequencer.Start(std::move(song), 0, -1);
    Render render;
    std::vector<float> block(2 * kBlock);
    const int64_t start = ThreadCpuNs();
    while (!sequencer.Finished()) {
        const int32_t frames = sequencer.Render(block.data(), kBlock);
        render.stereo.insert(render.stereo.end(), block.begin(), block.begin() + 2 * frames);
    }
    const double seconds = static_cast<double>(render.stereo.size() / 2) / kRate;
    render.cpuMsPerSecond = static_cast<double>(ThreadCpuNs() - start) / 1e6 / seconds;
    return render;
}

struct Figures {
    double lufs = 0;
    double peakDb = 0;
    double bandDb[kBandCount] = {};
};

double Db(double amplitude) { return 20 * std::log10(std::max(amplitude, 1e-10)); }

// The RMS level in one octave around `centre`, the mean power of both channels (the mono sum
// would hide a reverb's wide stereo): a band-pass biquad of one octave's bandwidth.
double BandDb(const std::vector<float>& stereo, double centre) {
    const double w = 2 * kPi * centre / kRate;
    const double alpha = std::sin(w) * std::sinh(std::log(2.0) / 2 * w / std::sin(w));
    const double a0 = 1 + alpha;
    const double b0 = alpha / a0, b2 = -alpha / a0, a1 = -2 * std::cos(w) / a0,
                 a2 = (1 - alpha) / a0;
    double sum = 0;
    for (size_t channel = 0; channel < 2; ++channel) {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (size_t i = channel; i < stereo.size(); i += 2) {
            const double x = stereo[i];
            const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            sum += y * y;
        }
    }
    return Db(std::sqrt(sum / static_cast<double>(stereo.size())));
}

Figures Measure(const std::vector<float>& stereo) {
    Figures f;
    ebur128_state* meter = ebur128_init(2, kRate, EBUR128_MODE_I | EBUR128_MODE_SAMPLE_PEAK);
    ebur128_add_frames_float(meter, stereo.data(), stereo.size() / 2);
    ebur128_loudness_global(meter, &f.lufs);
    double left = 0, right = 0;
    ebur128_sample_peak(meter, 0, &left);
    ebur128_sample_peak(meter, 1, &right);
    ebur128_destroy(&meter);
    f.peakDb = Db(std::max(left, right));
    for (size_t b = 0; b < kBandCount; ++b) f.bandDb[b] = BandDb(stereo, kBands[b]);
    return f;
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::shared_ptr<const runtime::MidiSong> ReadSong(const fs::path& path) {
    const std::vector<uint8_t> bytes = ReadBytes(path);
    auto song = runtime::ReadMidiSong(bytes.data(), bytes.size());
    return song ? std::make_shared<const runtime::MidiSong>(std::move(*song)) : nullptr;
}

std::shared_ptr<const runtime::SoundFont> ReadFont(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadBytes(path);
    std::string why;
    auto font = runtime::SoundFont::Read(bytes.data(), bytes.size(), &why);
    if (!font) std::fprintf(stderr, "%s: %s\n", path.c_str(), why.c_str());
    return font ? std::make_shared<const runtime::SoundFont>(std::move(*font)) : nullptr;
}

void Keep(const char* folder, const std::string& name, const std::vector<float>& stereo) {
    if (folder == nullptr) return;
    std::ofstream out(fs::path(folder) / (name + ".f32"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(stereo.data()),
              static_cast<std::streamsize>(stereo.size() * sizeof(float)));
}

void PrintRow(const char* synth, const std::string& song, const Render& r, const Figures& f) {
    std::printf("%-10s %-12s %7.2f %7.2f %8.2f", synth, song.c_str(), f.lufs, f.peakDb,
                r.cpuMsPerSecond);
    for (const double band : f.bandDb) std::printf(" %6.1f", band);
    std::printf("\n");
}

// Prints the differences (own minus fluidsynth) and whether they lie within the distance.
bool PrintDistance(const std::string& song, const Figures& fluid, const Figures& own) {
    const double loudness = own.lufs - fluid.lufs;
    bool within = std::fabs(loudness) <= kLoudnessDistance;
    std::printf("%-10s %-12s %7.2f %7.2f %8s", "difference", song.c_str(), loudness,
                own.peakDb - fluid.peakDb, "");
    for (size_t b = 0; b < kBandCount; ++b) {
        const double d = own.bandDb[b] - fluid.bandDb[b];
        within = within && std::fabs(d) <= kBandDistance;
        std::printf(" %6.1f", d);
    }
    std::printf("  %s\n", within ? "within" : "OUTSIDE");
    return within;
}

}  // namespace

int main(int argc, char** argv) {
    const char* keep = argc > 2 && std::strcmp(argv[1], "--keep") == 0 ? argv[2] : nullptr;
    const auto root = fs::path(__FILE__).parent_path().parent_path();
    std::vector<fs::path> songs;
    for (const auto& entry : fs::directory_iterator(root / "SFX")) {
        if (entry.path().extension() == ".mid") songs.push_back(entry.path());
    }
    std::sort(songs.begin(), songs.end());
    const auto font = ReadFont(runtime::FindSoundFont());
    if (font == nullptr) return 1;

    std::printf("%-10s %-12s %7s %7s %8s", "synth", "song", "LUFS", "peak", "CPU ms/s");
    for (const double band : kBands) std::printf(" %6.0f", band);
    std::printf("   (octave bands, dB)\n");
    bool allWithin = true;
    double cpu[2] = {}, seconds = 0;
    for (const fs::path& path : songs) {
        const auto song = ReadSong(path);
        if (song == nullptr) continue;
        const std::string name = path.stem().string();
        auto fluid = runtime::MakeGeneralMidiSynth(kRate);
        auto own = runtime::MakeSoundFontSynth(font, kRate, kGameGain);
        const Render a = RenderSong(*fluid, song), b = RenderSong(*own, song);
        Keep(keep, "fluidsynth-" + name, a.stereo);
        Keep(keep, "own-" + name, b.stereo);
        const Figures fa = Measure(a.stereo), fb = Measure(b.stereo);
        PrintRow("fluidsynth", name, a, fa);
        PrintRow("own", name, b, fb);
        allWithin = PrintDistance(name, fa, fb) && allWithin;
        const double length = static_cast<double>(a.stereo.size() / 2) / kRate;
        cpu[0] += a.cpuMsPerSecond * length;
        cpu[1] += b.cpuMsPerSecond * length;
        seconds += length;
    }
    std::printf("CPU ms per second of music, all songs: fluidsynth %.2f, own %.2f\n",
                cpu[0] / seconds, cpu[1] / seconds);
    std::printf("all songs within %.0f LU and %.0f dB per band: %s\n", kLoudnessDistance,
                kBandDistance, allWithin ? "yes" : "no");
    return 0;
}
