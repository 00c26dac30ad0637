// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The mixer's output of scripted runs, recorded by SDL's disk audio driver and measured with
// sox and sample by sample: each effect sounds at the moment it was triggered, the quiet
// stretches are silent, and no sample clips, not even with every effect at once over music.
// Frames are paced by the recorded samples (one frame per 1/60 s of sound written) and the
// windows are placed by them, so a slow machine moves both with the sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "game/loop.h"
#include "game/state.h"
#include "music/player.h"
#include "runtime/sound/master_bus_testing.h"
#include "runtime/sound/sound.h"
#include "runtime/sound/sound_testing.h"
#include "tests/heard/audio_out.h"
#include "tests/heard/recording.h"
#include "tests/support/harness.h"
#include "tests/support/music_fixture.h"

namespace {

namespace fs = std::filesystem;
using game::State;
using game::Zombies;

// The mixer's output as the disk driver writes it: 44100 Hz, signed 16 bits, stereo.
constexpr int64_t kRate = 44100;
constexpr int64_t kFrameBytes = 4;
// One device buffer: a sound started while the driver sleeps is mixed into the next buffer,
// written where the file ends; started while it mixes, one buffer later.
constexpr int64_t kBufferFrames = 1024;
// One game frame of sound: 1/60 s.
constexpr int64_t kGameFrameSamples = kRate / 60;
constexpr const char* kRawFormat = "-t raw -r 44100 -e signed -b 16 -c 2";

constexpr int32_t kShot = 0;
constexpr int32_t kFirstCry = 10;
constexpr int32_t kBite = 14;
constexpr int32_t kKillZombie = 0;
constexpr int32_t kBiteZombie = 1;
constexpr int32_t kArmsRight = 36;

// Loud is well above anything but an effect (heard 4 dB below its image, through the bus);
// quiet is what a silent mix gives (nothing).
constexpr double kEffectHeadroomDb = 9.0;
constexpr double kLoudDb = -30.0 - kEffectHeadroomDb;
constexpr double kQuietDb = -60.0;
constexpr double kOnsetRiseDb = 6.0;

// Where an effect was triggered: the recording's length in sample frames before and after
// the game frame that triggered it, and that frame's number since the game started.
struct Moment {
    int64_t from = 0;
    int64_t to = 0;
    int64_t frame = 0;
};

int64_t Frames(double seconds) { return std::llround(seconds * kRate); }
double Seconds(int64_t frames) { return static_cast<double>(frames) / kRate; }

// Runs the scripted game while the disk driver records it.
class Recorder {
  public:
    explicit Recorder(fs::path file) : file_(std::move(file)) {}

    void Start() {
        harness::StartGame();
        // The mixer opens on a thread of its own after start-up: the recording begins then.
        recording::WaitForFile(file_);
        frames_ = 0;
        origin_ = Written();
    }

    int64_t Written() const { return recording::Written(file_); }

    // One iteration at the game's pace in the recording (pacing is off in the harness): the
    // k-th frame runs once k/60 s of sound has been written since the start.
    Moment Frame() {
        const int64_t due = origin_ + frames_ * kGameFrameSamples;
        stalled_ = stalled_ || !recording::WaitForWritten(file_, due);
        Moment moment{.from = Written(), .frame = frames_};
        harness::Frame();
        ++frames_;
        moment.to = Written();
        return moment;
    }

    void FramesUntil(int64_t written) {
        while (!stalled_ && Written() < written) {
            Frame();
        }
    }

    // Frames until `heard` counts one more than before (at most `limit` frames); the frame
    // that did it gives the moment. False when it never happened.
    bool FramesUntilHeard(const std::function<int32_t()>& heard, int32_t limit, Moment* moment) {
        const int32_t before = heard();
        for (int32_t k = 0; k < limit; ++k) {
            *moment = Frame();
            if (heard() > before) {
                return true;
            }
        }
        return false;
    }

    // Whether the recording stopped growing while a frame waited for it; frames then run
    // without waiting, and the test fails.
    bool Stalled() const { return stalled_; }

  private:
    fs::path file_;
    int64_t frames_ = 0;
    int64_t origin_ = 0;
    bool stalled_ = false;
};

// How often each of the three death cries (10, 11, 12) was asked for.
std::array<int32_t, 3> CriesHeard() {
    return {runtime::EffectPlayCount(kFirstCry), runtime::EffectPlayCount(kFirstCry + 1),
            runtime::EffectPlayCount(kFirstCry + 2)};
}

int32_t DeathCriesHeard() {
    const std::array<int32_t, 3> cries = CriesHeard();
    return cries[0] + cries[1] + cries[2];
}

// Only the two scripted entries are in play; both wait far off until their turn.
void ScriptedHorde() {
    harness::ClearHorde();
    harness::SetActiveZombies(kBiteZombie - 5);
}

// A zombie standing at the figure with its arms out, one contact short of a bite.
void PlaceBiter() {
    harness::PlaceZombie(kBiteZombie, State.PlayerX, 1000);
    Zombies.ZombieArmSprite[kBiteZombie] = kArmsRight;
    Zombies.ZombieArmOffset[kBiteZombie] = -5;
    State.BiteCounter = 99;
}

// sox's statistics of a stretch of the recording (the whole of it when duration is 0).
struct Levels {
    double rmsDb = 0;
    double peakDb = 0;
    double flatFactor = 0;
    double minLevel = 0;
    double maxLevel = 0;
    bool read = false;
};

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

bool SoxAvailable() { return std::system("sox --version >/dev/null 2>&1") == 0; }

std::string RunCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        output += buffer;
    }
    pclose(pipe);
    return output;
}

// The first figure after `label` on its line of sox's stats table (the channels overall).
double StatsValue(const std::string& table, const std::string& label, bool* found) {
    const size_t at = table.find("\n" + label);
    if (at == std::string::npos) {
        *found = false;
        return 0;
    }
    return std::strtod(table.c_str() + at + 1 + label.size(), nullptr);
}

// sox's stats of `length` sample frames from `start` (the whole recording for length 0).
Levels Measure(const fs::path& file, int64_t start, int64_t length) {
    std::string trim;
    if (length > 0) {
        trim = " trim " + std::to_string(start) + "s " + std::to_string(length) + "s";
    }
    const std::string table = "\n" + RunCommand(std::string("sox ") + kRawFormat + " " +
                                                Quoted(file) + " -n" + trim + " stats 2>&1");
    Levels levels;
    bool found = true;
    levels.rmsDb = StatsValue(table, "RMS lev dB", &found);
    levels.peakDb = StatsValue(table, "Pk lev dB", &found);
    levels.flatFactor = StatsValue(table, "Flat factor", &found);
    levels.minLevel = StatsValue(table, "Min level", &found);
    levels.maxLevel = StatsValue(table, "Max level", &found);
    levels.read = found;
    return levels;
}

recording::FullScale FullScaleSamples(const fs::path& file) {
    return recording::FullScaleSamples(recording::Samples(file));
}

// What a stretch must sound like: silent, or loud (and, where `above` names an earlier
// stretch of the table, at least kOnsetRiseDb louder than that one).
enum class Expect { kQuiet, kLoud };

// One measured stretch of the recording, in sample frames.
struct Window {
    const char* name;
    int64_t start;
    int64_t length;
    Expect expect;
    int32_t above = -1;
    Levels levels{};
};

void CheckWindows(const std::vector<Window>& windows) {
    for (const Window& w : windows) {
        EXPECT_TRUE(w.levels.read) << w.name << ": sox gave no statistics";
        if (w.expect == Expect::kQuiet) {
            EXPECT_LT(w.levels.rmsDb, kQuietDb) << w.name << ": sound where none should be";
        } else {
            EXPECT_GT(w.levels.rmsDb, kLoudDb) << w.name << ": no sound at its moment";
        }
        if (w.above >= 0) {
            const Window& earlier = windows[static_cast<size_t>(w.above)];
            EXPECT_GT(w.levels.rmsDb, earlier.levels.rmsDb + kOnsetRiseDb)
                << w.name << ": not clearly louder than " << earlier.name;
        }
    }
}

void Report(const std::vector<Window>& windows, const Levels& whole, int64_t length,
            const recording::FullScale& fullScale) {
    std::printf("%-34s %8s %8s %9s %9s\n", "window", "start s", "length s", "RMS dB", "peak dB");
    for (const Window& w : windows) {
        std::printf("%-34s %8.3f %8.3f %9.2f %9.2f\n", w.name, Seconds(w.start), Seconds(w.length),
                    w.levels.rmsDb, w.levels.peakDb);
    }
    std::printf("%-34s %8.3f %8.3f %9.2f %9.2f\n", "whole recording", 0.0, Seconds(length),
                whole.rmsDb, whole.peakDb);
    std::printf("min level %.6f, max level %.6f, flat factor %.2f, full-scale samples %lld",
                whole.minLevel, whole.maxLevel, whole.flatFactor,
                static_cast<long long>(fullScale.count));
    if (fullScale.count > 0) {
        std::printf(", the first at %.4f s", Seconds(fullScale.first));
    }
    std::printf("\n");
}

void PrintMoment(const char* name, const Moment& m) {
    std::printf("%-5s triggered with %.3f..%.3f s written, in frame %lld\n", name, Seconds(m.from),
                Seconds(m.to), static_cast<long long>(m.frame));
}

// The effects' moments in the recording.
struct Moments {
    Moment bite;
    Moment shot;
    Moment kill;
    int32_t cry = -1;  // the death cry's sound number
};

// Half a second of silence, a bite, a second later a shot whose pellets kill a zombie on
// the right, and 0.6 s of its death cry. False when an effect was never triggered.
bool ScriptedRun(Recorder& recorder, Moments* moments) {
    harness::MouseAt(600, 450);  // aim right, level with the gun
    ScriptedHorde();
    recorder.FramesUntil(Frames(0.5));
    PlaceBiter();
    if (!recorder.FramesUntilHeard([] { return runtime::EffectPlayCount(kBite); }, 5,
                                   &moments->bite)) {
        return false;
    }
    harness::PlaceZombie(kBiteZombie, -3000, 1000);  // one bite only
    recorder.FramesUntil(moments->bite.to + Frames(1.0));
    // Far enough that the pellets reach it when the shot has faded; one hit point.
    harness::PlaceZombie(kKillZombie, 680, 1);
    harness::ButtonDown(1);
    const bool shot = recorder.FramesUntilHeard([] { return runtime::EffectPlayCount(kShot); }, 1,
                                                &moments->shot);
    harness::ButtonUp(1);
    const std::array<int32_t, 3> criesBefore = CriesHeard();
    if (!shot || !recorder.FramesUntilHeard(DeathCriesHeard, 120, &moments->kill)) {
        return false;
    }
    for (int32_t k = 0; k < 3; ++k) {
        moments->cry = CriesHeard()[k] > criesBefore[k] ? kFirstCry + k : moments->cry;
    }
    recorder.FramesUntil(moments->kill.to + Frames(0.6));
    return true;
}

TEST(Heard, ScriptedRunSoundsEachEffectAtItsMomentWithoutClipping) {
    if (!SoxAvailable()) {
        GTEST_SKIP() << "sox is not installed: the recording cannot be measured";
    }
    // A folder without SFX/ as the current directory: the music rotation stays silent.
    music_test::ScratchFolder folder;
    ASSERT_FALSE(folder.path().empty()) << "no temporary folder";
    const fs::path file = folder.path() / "mix.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);

    Recorder recorder(file);
    recorder.Start();
    const bool opened = fs::exists(file);
    Moments moments;
    const bool triggered = opened && ScriptedRun(recorder, &moments);
    game::ShutDown();  // closes the audio device and with it the recording
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");
    ASSERT_TRUE(opened) << "the disk audio driver did not open " << file;
    ASSERT_FALSE(recorder.Stalled()) << "the recording stopped growing";
    ASSERT_TRUE(triggered) << "the script did not trigger a bite, a shot and a kill";

    const Moment& bite = moments.bite;
    const Moment& shot = moments.shot;
    const Moment& kill = moments.kill;
    PrintMoment("bite", bite);
    PrintMoment("shot", shot);
    PrintMoment("kill", kill);
    std::printf("the kill's cry is sound %d\n", moments.cry);
    const auto length = static_cast<int64_t>(fs::file_size(file)) / kFrameBytes;
    // An effect starts no earlier than `from` and no later than one buffer after `to`; the
    // shot's attack is found in the recording itself.
    const int64_t late = kBufferFrames;
    const int64_t biteOver = bite.to + late + Frames(0.7);  // the bite lasts 0.66 s
    const int64_t shotStart =
        recording::LoudestStart(recording::Samples(file), shot.from, shot.to + late, Frames(0.05));
    std::vector<Window> windows = {
        {"silence before the bite", 0, bite.from, Expect::kQuiet},
        {"bite", bite.from, Frames(0.3), Expect::kLoud},
        {"silence between bite and shot", biteOver, shot.from - biteOver, Expect::kQuiet},
        {"shot, 50 ms a third of a second on", shotStart + Frames(0.3), Frames(0.05),
         Expect::kLoud},
        {"shot, first 50 ms", shotStart, Frames(0.05), Expect::kLoud, 3},  // a sharp attack
        // The tail just before the kill, but never later than 0.41 s into the shot (where the
        // kill falls when frames run at full speed): a slow machine runs more audio between
        // the two, and the tail would fade below the bar.
        {"shot's tail before the kill", std::min(kill.from, shotStart + Frames(0.51)) - Frames(0.1),
         Frames(0.1), Expect::kLoud},
        {"kill", kill.to + late, Frames(0.3), Expect::kLoud, 5},  // the cry over the tail
    };
    for (Window& w : windows) {
        w.levels = Measure(file, w.start, w.length);
    }
    const Levels whole = Measure(file, 0, 0);
    const recording::FullScale fullScale = FullScaleSamples(file);
    Report(windows, whole, length, fullScale);

    CheckWindows(windows);
    EXPECT_TRUE(whole.read) << "sox gave no statistics for the whole recording";
    EXPECT_LT(whole.peakDb, -0.1) << "the mix reaches full scale";
    EXPECT_EQ(fullScale.count, 0) << "clipped samples";
    if (HasFailure()) {
        folder.Keep();
        std::cout << "recording kept in " << folder.path() << "\n";
    }
}

// Frames until the music rotation plays and its song is `millis` in: the soundfont is
// loaded and the song sounds. False when that never came.
bool FramesUntilMusicAt(Recorder& recorder, int32_t millis) {
    for (int32_t k = 0; k < 2000; ++k) {
        if (music::MP3_Status(0) == 1 && music::MP3_GetPosition(0) >= millis) return true;
        recorder.Frame();
    }
    return false;
}

// Frames until the gun can fire again (the trigger is up): the pose and the lock of the last
// shot are over. False when that never came.
bool FramesUntilTheGunIsReady(Recorder& recorder) {
    for (int32_t k = 0; k < 600; ++k) {
        if (State.FiringPose == 0 && State.ShotLock == 0) return true;
        recorder.Frame();
    }
    return false;
}

// Zombies 1..6 standing at the figure with their arms out, the next contact a bite.
void Surround() {
    harness::SetActiveZombies(1);
    for (int32_t i = 1; i <= 6; ++i) {
        harness::PlaceZombie(i, State.PlayerX - 30 + 10 * i, 1000);
        Zombies.ZombieArmSprite[i] = kArmsRight;
        Zombies.ZombieArmOffset[i] = -5;
    }
    State.BiteCounter = 99;
}

// How much later than its trigger a sound may reach the recording: one device buffer on the
// disk driver; on the PulseAudio server also the server's buffering and parec's.
int64_t Latest(heard::Output output) {
    return output == heard::Output::kDisk ? kBufferFrames : Frames(0.3);
}

// The worst case a player meets: a song behind a lone shot, then behind everything at once
// (a bite while surrounded, a shot and all three death cries started in the same frame).
class WorstCase : public testing::TestWithParam<heard::Output> {};

TEST_P(WorstCase, EveryEffectAtOnceOverMusicStaysBelowFullScaleAndTheShotCarries) {
    const heard::Output output = GetParam();
    music_test::ScratchFolder folder;
    ASSERT_FALSE(folder.path().empty()) << "no temporary folder";
    const std::vector<uint8_t> song =
        music_test::ReadFile(music_test::RepositoryRoot() / "SFX" / "nachtwache.mid");
    ASSERT_FALSE(song.empty());
    music_test::WriteFile(folder.path() / "SFX" / "nachtwache.mid", song);
    music_test::WriteFile(folder.path() / "SFX" / "Menu" / "nachtwache.mid", song);
    heard::AudioOut out(output, folder.path());
    ASSERT_TRUE(out.Ready()) << out.Problem();
    const fs::path& file = out.File();

    Recorder recorder(file);
    recorder.Start();
    harness::MouseAt(600, 450);
    ScriptedHorde();
    const bool musicPlays = FramesUntilMusicAt(recorder, 2000);
    const int64_t musicFrom = recorder.Written();
    recorder.FramesUntil(musicFrom + Frames(1.5));
    const int64_t musicTo = recorder.Written();
    Moment shot, worst;
    harness::ButtonDown(1);
    const bool shotHeard =
        recorder.FramesUntilHeard([] { return runtime::EffectPlayCount(kShot); }, 120, &shot);
    harness::ButtonUp(1);
    recorder.FramesUntil(shot.to + Frames(1.5));
    const bool gunReady = FramesUntilTheGunIsReady(recorder);
    Surround();
    harness::ButtonDown(1);
    const bool worstHeard =
        recorder.FramesUntilHeard([] { return runtime::EffectPlayCount(kBite); }, 120, &worst);
    for (int32_t cry = kFirstCry; cry < kFirstCry + 3; ++cry) runtime::PlayEffect(cry);
    harness::ButtonUp(1);
    const int32_t shotsFired = runtime::EffectPlayCount(kShot);
    recorder.FramesUntil(worst.to + Frames(2.0));
    game::ShutDown();
    out.StopRecording();
    const double reductionDb = runtime::DeepestBusReductionDb();
    ASSERT_FALSE(recorder.Stalled()) << "the recording stopped growing";
    ASSERT_TRUE(musicPlays) << "the song never started";
    ASSERT_TRUE(shotHeard && gunReady && worstHeard) << "the script did not shoot and bite";

    const std::vector<int16_t> samples = recording::Samples(file);
    const double musicDb = recording::RmsDb(samples, musicFrom, musicTo - musicFrom);
    const int64_t window = Frames(0.05);
    const int64_t shotStart =
        recording::LoudestStart(samples, shot.from, shot.to + Latest(output), window);
    const double shotDb = recording::RmsDb(samples, shotStart, window);
    const int64_t worstStart =
        recording::LoudestStart(samples, worst.from, worst.to + Latest(output), window);
    const double worstDb = recording::RmsDb(samples, worstStart, Frames(1.0));
    const recording::FullScale fullScale = recording::FullScaleSamples(samples);
    std::printf(
        "%s: music alone %.2f dB RMS; the shot's first 50 ms %.2f dB RMS (%.2f dB above); "
        "everything at once %.2f dB RMS over 1 s, %d shots; peak %.2f dBFS, full-scale "
        "samples %lld; the limiter's deepest reduction %.2f dB\n",
        heard::Name(output), musicDb, shotDb, shotDb - musicDb, worstDb, shotsFired,
        recording::PeakDb(samples), static_cast<long long>(fullScale.count), reductionDb);
    EXPECT_GT(musicDb, -45.0) << "the music is not heard";
    EXPECT_GE(shotDb, musicDb + 6.0) << "the shot does not stand out of the music";
    EXPECT_GT(shotsFired, 1) << "no second shot with the bite";
    EXPECT_GT(worstDb, shotDb - 12.0) << "the pile-up is not loud";
    EXPECT_EQ(fullScale.count, 0) << "clipped samples";
    EXPECT_GT(reductionDb, 0.0) << "the pile-up never reached the limiter";
    EXPECT_LE(reductionDb, 6.0) << "the limiter turns the pile-up down too far";
    if (HasFailure()) {
        folder.Keep();
        std::cout << "recording kept in " << folder.path() << "\n";
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, WorstCase,
                         testing::Values(heard::Output::kDisk, heard::Output::kPulse),
                         [](const testing::TestParamInfo<heard::Output>& info) {
                             return std::string(heard::Name(info.param));
                         });

}  // namespace
