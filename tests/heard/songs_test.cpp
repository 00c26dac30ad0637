// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Every shipped song rendered through the MIDI engine's sequencer and synthesiser, measured:
// headroom below full scale, a length that agrees with the song tools' own tempo-map sum, and
// an end soon after the last sound.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/sound/midi_engine_testing.h"
#include "runtime/sound/midi_file.h"
#include "tests/support/music_fixture.h"

namespace {

constexpr int32_t kRate = 44100;
constexpr double kAudible = 0.001 * 32768;  // -60 dBFS
constexpr double kTailSeconds = 0.3;

// The length of a song as the asset checker (tools/sound/test_assets.py) sums its tempo map,
// or -1 when it cannot be had.
double ToolLength(const std::filesystem::path& song) {
    const std::filesystem::path tools = music_test::RepositoryRoot() / "tools" / "sound";
    const std::string command = "python3 -c \"import sys; sys.path.insert(0, '" + tools.string() +
                                "'); import test_assets as t; print(t.song_report(open('" +
                                song.string() + "', 'rb').read())[1])\" 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    double seconds = -1;
    if (std::fscanf(pipe, "%lf", &seconds) != 1) seconds = -1;
    pclose(pipe);
    return seconds;
}

struct Measured {
    double peakDb = -200;
    int64_t fullScale = 0;
    double lastAudibleSeconds = 0;
    double renderedSeconds = 0;
};

Measured Measure(const std::vector<int16_t>& pcm) {
    Measured m;
    int32_t peak = 0;
    size_t lastAudible = 0;
    for (size_t i = 0; i < pcm.size(); ++i) {
        const int32_t magnitude = std::abs(int32_t{pcm[i]});
        peak = std::max(peak, magnitude);
        if (pcm[i] == INT16_MAX || pcm[i] == INT16_MIN) ++m.fullScale;
        if (magnitude > kAudible) lastAudible = i;
    }
    if (peak > 0) m.peakDb = 20 * std::log10(peak / 32768.0);
    m.lastAudibleSeconds = static_cast<double>(lastAudible / 2) / kRate;
    m.renderedSeconds = static_cast<double>(pcm.size() / 2) / kRate;
    return m;
}

TEST(ShippedSongs, RenderWithHeadroomAndEndWhereTheirTempoMapSays) {
    const std::vector<std::string> songs = music_test::ShippedSongs();
    ASSERT_FALSE(songs.empty());
    std::printf("%-16s %9s %9s %12s %11s %9s %10s\n", "song", "length s", "tools' s",
                "last sound s", "rendered s", "peak dB", "full-scale");
    for (const std::string& name : songs) {
        const std::filesystem::path path = music_test::RepositoryRoot() / "SFX" / name;
        const std::vector<uint8_t> bytes = music_test::ReadFile(path);
        const std::optional<runtime::MidiSong> song =
            runtime::ReadMidiSong(bytes.data(), bytes.size());
        ASSERT_TRUE(song) << name;
        const Measured m = Measure(runtime::RenderMidiSong(*song, 0, kRate));
        const double length = static_cast<double>(song->lengthMicros) / 1e6;
        const double toolLength = ToolLength(path);
        std::printf("%-16s %9.3f %9.3f %12.3f %11.3f %9.2f %10lld\n", name.c_str(), length,
                    toolLength, m.lastAudibleSeconds, m.renderedSeconds, m.peakDb,
                    static_cast<long long>(m.fullScale));
        EXPECT_LE(m.peakDb, -1.0) << name;
        EXPECT_EQ(m.fullScale, 0) << name;
        ASSERT_GT(toolLength, 0) << name << ": the asset checker gave no length";
        EXPECT_NEAR(length, toolLength, 0.1) << name;
        // The render plays into the song's last bars, stops soon after its last sound, and
        // never runs past its end by more than the tail.
        EXPECT_GT(m.lastAudibleSeconds, length - 3.0) << name;
        EXPECT_LE(m.renderedSeconds - m.lastAudibleSeconds, 0.5) << name;
        EXPECT_LE(m.renderedSeconds, length + kTailSeconds + 0.01) << name;
    }
}

}  // namespace
