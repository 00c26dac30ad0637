// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Every shipped song played whole in the game (mixer, master bus, default volumes), recorded
// on the disk driver and on a PulseAudio server, and measured: the song sits at a game's
// music bed, a shot after it stands out of that bed, nothing reaches full scale, and the song
// played without gaps.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "game/loop.h"
#include "runtime/sound/master_bus_testing.h"
#include "runtime/sound/media.h"
#include "runtime/sound/sound.h"
#include "tests/heard/audio_out.h"
#include "tests/heard/recording.h"
#include "tests/support/harness.h"
#include "tests/support/music_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int64_t kRate = 44100;
constexpr int32_t kShot = 0;
// A game's music bed, whole songs, dBFS RMS.
constexpr double kBedLowDb = -20.0;
constexpr double kBedHighDb = -16.0;
// A shot's first 50 ms over the bed.
constexpr double kShotOverBedDb = 6.0;
// The recording may run this much longer than the song (its tail, the device's buffers);
// more is a gap where the music engine fell behind the mixer.
constexpr double kSlackSeconds = 0.5;

struct SongCase {
    heard::Output output;
    std::string song;
};

void PrintTo(const SongCase& c, std::ostream* out) {
    *out << heard::Name(c.output) << " " << c.song;
}

bool Send(const std::string& command) {
    char reply[64] = {};
    return runtime::SendMediaCommand(command.c_str(), reply, sizeof reply) == runtime::kMediaOk;
}

std::string Reply(const std::string& command) {
    char reply[64] = {};
    return runtime::SendMediaCommand(command.c_str(), reply, sizeof reply) == runtime::kMediaOk
               ? reply
               : "";
}

int64_t Frames(double seconds) { return std::llround(seconds * kRate); }

// Waits while `busy` holds and the recording grows; false when the recording stalled.
template <typename Busy>
bool WaitWhile(const fs::path& file, Busy busy) {
    while (busy()) {
        if (!recording::WaitForWritten(file, recording::Written(file) + 1)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// After the song, kShots shots a second of recording apart; nothing else sounds then, so
// every rise above the bed in the stretch after the first call is one of them, however long a
// loaded machine's sound server held the stream back.
constexpr int32_t kShots = 3;
const int64_t kShotSpacing = Frames(1.0);
const int64_t kShotSearch = Frames(10.0);

// Where in the recording the song and the shot after it are.
struct Played {
    int64_t songFrom = 0;
    int64_t songTo = 0;
    int64_t shotAt = 0;  // where the first shot was asked for
    int32_t shotsPlayed = 0;
    double lengthSeconds = 0;
    bool whole = false;
};

Played PlaySongThenShot(const fs::path& file) {
    Played p;
    if (!Send("open \"song.mid\" alias heard") || !Send("play heard")) return p;
    const bool started =
        WaitWhile(file, [] { return std::atoi(Reply("status heard position").c_str()) <= 0; });
    const int64_t position = std::atoi(Reply("status heard position").c_str());
    p.songFrom = recording::Written(file) - position * kRate / 1000;
    p.lengthSeconds = std::atoi(Reply("status heard length").c_str()) / 1000.0;
    const bool ended = WaitWhile(file, [] { return Reply("status heard mode") == "playing"; });
    p.songTo = recording::Written(file);
    Send("close heard");
    p.shotAt = recording::Written(file);
    bool waited = true;
    for (int32_t shot = 0; shot < kShots; ++shot) {
        waited = waited && recording::WaitForWritten(file, p.shotAt + shot * kShotSpacing);
        p.shotsPlayed += runtime::PlayEffect(kShot);
    }
    p.whole = started && ended && waited &&
              recording::WaitForWritten(file, p.shotAt + kShotSearch + Frames(0.5));
    return p;
}

class SongInPlay : public testing::TestWithParam<SongCase> {};

TEST_P(SongInPlay, SitsAtAGameMusicBedUnderAShotThatStandsOut) {
    const SongCase& c = GetParam();
    music_test::ScratchFolder folder;
    ASSERT_FALSE(folder.path().empty()) << "no temporary folder";
    music_test::WriteFile(folder.path() / "song.mid",
                          music_test::ReadFile(music_test::RepositoryRoot() / "SFX" / c.song));
    heard::AudioOut out(c.output, folder.path(), /*fast=*/true);
    ASSERT_TRUE(out.Ready()) << out.Problem();
    harness::StartGame();  // no SFX/ in the folder: the game's own rotation stays silent
    const Played p = PlaySongThenShot(out.File());
    const std::string serverView = out.ServerView();  // while the game's stream is there
    game::ShutDown();
    out.StopRecording();
    const double reductionDb = runtime::DeepestBusReductionDb();
    ASSERT_TRUE(p.whole) << "the song did not play to its end, or the recording stalled";

    const std::vector<int16_t> samples = recording::Samples(out.File());
    const double songDb = recording::RmsDb(samples, p.songFrom, p.songTo - p.songFrom);
    const std::vector<int16_t> song(samples.begin() + 2 * p.songFrom,
                                    samples.begin() + 2 * p.songTo);
    const int64_t window = Frames(0.05);
    const int64_t shotStart =
        recording::LoudestStart(samples, p.shotAt, p.shotAt + kShotSearch, window);
    const double shotDb = recording::RmsDb(samples, shotStart, window);
    const std::vector<int64_t> shotsHeard =
        recording::Onsets(samples, p.shotAt, p.shotAt + kShotSearch, window,
                          songDb + kShotOverBedDb, kShotSpacing / 2);
    const double recorded = static_cast<double>(p.songTo - p.songFrom) / kRate;
    const recording::FullScale fullScale = recording::FullScaleSamples(samples);
    std::printf(
        "%-6s %-16s whole song %.2f dB RMS, peak %.2f dBFS over %.1f s (song %.1f s); "
        "shot's first 50 ms %.2f dB RMS (%.2f dB above), %zu of %d shots heard, the first "
        "%.3f s after the call; limiter at most %.2f dB; full-scale samples %lld\n",
        heard::Name(c.output), c.song.c_str(), songDb, recording::PeakDb(song), recorded,
        p.lengthSeconds, shotDb, shotDb - songDb, shotsHeard.size(), kShots,
        shotsHeard.empty() ? -1.0 : static_cast<double>(shotsHeard[0] - p.shotAt) / kRate,
        reductionDb, static_cast<long long>(fullScale.count));
    EXPECT_GE(songDb, kBedLowDb) << "the music is buried";
    EXPECT_LE(songDb, kBedHighDb) << "the music is louder than a bed";
    EXPECT_EQ(p.shotsPlayed, kShots) << "the mixer refused a shot";
    EXPECT_GE(shotDb, songDb + kShotOverBedDb) << "the shot does not stand out of the music";
    // The mixer's own output loses nothing; a sound server may drop a stretch of a stream
    // (then the server's view of the game's stream is printed), but not all of it.
    if (c.output == heard::Output::kDisk) {
        EXPECT_EQ(shotsHeard.size(), static_cast<size_t>(kShots)) << "a shot was lost";
    } else if (shotsHeard.size() < static_cast<size_t>(kShots)) {
        std::printf("%s", serverView.c_str());
    }
    EXPECT_LE(recorded, p.lengthSeconds + kSlackSeconds) << "the song played with gaps";
    EXPECT_EQ(fullScale.count, 0) << "clipped samples";
    if (HasFailure()) {
        folder.Keep();
        std::printf("recording kept in %s\n", folder.path().c_str());
    }
}

std::vector<SongCase> Cases() {
    std::vector<SongCase> cases;
    for (const heard::Output output : {heard::Output::kDisk, heard::Output::kPulse}) {
        for (const std::string& song : music_test::ShippedSongs()) cases.push_back({output, song});
    }
    return cases;
}

std::string CaseName(const testing::TestParamInfo<SongCase>& info) {
    return std::string(heard::Name(info.param.output)) + "_" +
           fs::path(info.param.song).stem().string();
}

INSTANTIATE_TEST_SUITE_P(ShippedSongs, SongInPlay, testing::ValuesIn(Cases()), CaseName);

}  // namespace
