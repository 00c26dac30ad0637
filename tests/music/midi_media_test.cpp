// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// MIDI songs through the media commands, recorded by SDL's disk audio driver: the position
// follows the audio written, a seek sounds like a render from there, "play from to" plays
// that stretch, the end is reported soon after the last sound, and the player's volume and
// mute reach the song. Every wait is for a position in the recording, so machine load moves
// nothing but the clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "music/player.h"
#include "runtime/sound/media.h"
#include "runtime/sound/midi_engine_testing.h"
#include "runtime/sound/midi_file.h"
#include "runtime/sound/sound.h"
#include "tests/heard/recording.h"
#include "tests/support/music_fixture.h"

namespace {

namespace fs = std::filesystem;
using runtime::SendMediaCommand;

constexpr int64_t kRate = 44100;
constexpr int64_t kBufferFrames = 1024;
constexpr double kAudible = 0.001 * 32768;  // -60 dBFS

int32_t Send(const std::string& command) { return SendMediaCommand(command.c_str(), nullptr, 0); }

std::string Status(const std::string& item) {
    char reply[64] = {};
    return SendMediaCommand(("status a " + item).c_str(), reply, 64) == 0 ? reply : "error";
}

int64_t Frames(double seconds) { return std::llround(seconds * kRate); }
double Seconds(int64_t frames) { return static_cast<double>(frames) / kRate; }

// The first frame at or after `from` that is audible, -1 when none is.
int64_t FirstAudible(const std::vector<int16_t>& samples, int64_t from) {
    for (size_t i = static_cast<size_t>(2 * from); i < samples.size(); ++i) {
        if (std::abs(int32_t{samples[i]}) > kAudible) return static_cast<int64_t>(i / 2);
    }
    return -1;
}

int64_t LastAudible(const std::vector<int16_t>& samples) {
    for (size_t i = samples.size(); i-- > 0;) {
        if (std::abs(int32_t{samples[i]}) > kAudible) return static_cast<int64_t>(i / 2);
    }
    return -1;
}

class DiskMidi : public ::testing::Test {
  protected:
    void SetUp() override {
        file_ = folder_.path() / "out.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    }
    void TearDown() override {
        runtime::ShutdownMedia();
        // The player's volume and mute outlive the devices; the next test starts at full.
        runtime::SetMusicMuted(false);
        runtime::SetMusicVolume(100);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
    }

    int64_t Written() const { return recording::Written(file_); }

    // Waits until `seconds` more of sound were written (after the soundfont has loaded, the
    // engine renders no slower than the recording grows).
    bool SoundFor(double seconds) {
        return recording::WaitForWritten(file_, Written() + Frames(seconds));
    }

    // Opens `song` as alias a.
    void Open(const std::vector<uint8_t>& song) {
        music_test::WriteFile(folder_.path() / "song.mid", song);
        ASSERT_EQ(Send("open \"song.mid\" type mpegvideo alias a"), 0);
    }

    // Sound, a device buffer at a time, until done() holds; false when it did not within a
    // minute of sound for the soundfont to load, then `millis` and two seconds more.
    template <typename Done>
    bool SoundUntil(int32_t millis, Done done) {
        for (int64_t waited = 0; !runtime::MidiSynthReady(); waited += kBufferFrames) {
            if (waited > Frames(60.0) || !SoundFor(Seconds(kBufferFrames))) return false;
        }
        const int64_t until = Written() + Frames(millis / 1000.0 + 2.0);
        while (!done()) {
            if (Written() >= until || !SoundFor(Seconds(kBufferFrames))) return false;
        }
        return true;
    }

    // Sound until the song is at least `millis` in.
    bool WaitForPosition(int32_t millis) {
        return SoundUntil(millis,
                          [millis] { return std::atoi(Status("position").c_str()) >= millis; });
    }

    // Sound until the song of `millis` is no longer playing; whether it then says stopped.
    bool WaitForStop(int32_t millis) {
        SoundUntil(millis, [] { return Status("mode") != "playing"; });
        return Status("mode") == "stopped";
    }

    music_test::ScratchFolder folder_;
    fs::path file_;
};

TEST_F(DiskMidi, PositionFollowsTheAudioWrittenAndLengthIsTheTempoMaps) {
    Open(music_test::TinyMidi(12));  // 6 s
    EXPECT_EQ(Status("length"), "6000");
    ASSERT_EQ(Send("play a"), 0);
    ASSERT_TRUE(WaitForPosition(100));
    const int64_t writtenBefore = Written();
    const int32_t before = std::atoi(Status("position").c_str());
    ASSERT_TRUE(SoundFor(3.0));
    const int64_t writtenAfter = Written();
    const int32_t after = std::atoi(Status("position").c_str());
    const double heardMs = static_cast<double>(writtenAfter - writtenBefore) * 1000 / kRate;
    std::printf("position advanced %d ms while %.1f ms were written\n", after - before, heardMs);
    EXPECT_NEAR(after - before, heardMs, 50.0);
    EXPECT_EQ(Status("mode"), "playing");
}

// The audio player's own procedures read the engine's values.
// Start-up leaves the mixer to open later (its library loads on a thread): a song opened and
// played before it has opened is heard, and its position follows, as on an open mixer.
TEST_F(DiskMidi, SongPlayedBeforeTheMixerOpensIsHeard) {
    runtime::PrepareSoundAhead();
    Open(music_test::TinyMidi(8));
    ASSERT_EQ(Send("play a"), 0);
    EXPECT_TRUE(WaitForPosition(500));
    EXPECT_EQ(Status("mode"), "playing");
    EXPECT_GE(FirstAudible(recording::Samples(file_), 0), 0);
    runtime::ShutdownMedia();
    runtime::ShutdownSound();
}

TEST_F(DiskMidi, PlayerProceduresShowTrueLengthAndPosition) {
    music_test::WriteFile(folder_.path() / "song.mid", music_test::TinyMidi(12));
    ASSERT_EQ(music::MP3_Load(0, "song.mid"), 1);
    EXPECT_EQ(music::MP3_GetLength(0), 6000);
    EXPECT_EQ(music::MP3_FormatTime(music::MP3_GetLength(0)), "00:00:06");
    ASSERT_EQ(music::MP3_Play(0), 0);
    ASSERT_TRUE(SoundUntil(1200, [] { return music::MP3_GetPosition(0) >= 1200; }));
    const int32_t position = music::MP3_GetPosition(0);
    EXPECT_GE(position, 1200);
    EXPECT_LT(position, 6000);
    EXPECT_EQ(music::MP3_Status(0), 1);
    EXPECT_EQ(music::MP3_Close(0), 0);
}

TEST_F(DiskMidi, SeekThenPlaySoundsLikeARenderFromThere) {
    const std::vector<uint8_t> bytes =
        music_test::ReadFile(music_test::RepositoryRoot() / "SFX" / "nachtwache.mid");
    Open(bytes);
    ASSERT_EQ(Send("seek a to 20000"), 0);
    EXPECT_EQ(Status("position"), "20000");
    const int64_t start = Written();
    ASSERT_EQ(Send("play a"), 0);
    ASSERT_TRUE(WaitForPosition(21700));
    ASSERT_EQ(Send("stop a"), 0);
    const std::vector<int16_t> heard = recording::Samples(file_);

    // The same stretch rendered at once: the song cut at 22 s, rendered from 20 s.
    std::optional<runtime::MidiSong> song = runtime::ReadMidiSong(bytes.data(), bytes.size());
    ASSERT_TRUE(song);
    std::erase_if(song->events, [](const runtime::MidiEvent& e) { return e.micros >= 22000000; });
    song->lengthMicros = 22000000;
    const std::vector<int16_t> rendered = runtime::RenderMidiSong(*song, 20000, kRate);

    const int64_t heardOnset = FirstAudible(heard, start);
    const int64_t renderedOnset = FirstAudible(rendered, 0);
    ASSERT_GE(heardOnset, 0);
    ASSERT_GE(renderedOnset, 0);
    for (int w = 0; w < 5; ++w) {
        const int64_t at = Frames(0.3 * w);
        const double heardDb = recording::RmsDb(heard, heardOnset + at, Frames(0.3));
        const double renderedDb = recording::RmsDb(rendered, renderedOnset + at, Frames(0.3));
        std::printf("window %d: heard %.2f dB, rendered %.2f dB\n", w, heardDb, renderedDb);
        EXPECT_NEAR(heardDb, renderedDb, 3.0) << "window " << w;
    }
}

TEST_F(DiskMidi, StopsWithinHalfASecondOfTheLastSound) {
    Open(music_test::TinyMidi(2));  // 1 s
    ASSERT_EQ(Send("play a"), 0);
    ASSERT_TRUE(WaitForStop(1000));
    const int64_t stoppedAt = Written();
    ASSERT_TRUE(SoundFor(0.3));
    const int64_t lastSound = LastAudible(recording::Samples(file_));
    ASSERT_GE(lastSound, 0) << "nothing was heard";
    const double late = static_cast<double>(stoppedAt - lastSound) / kRate;
    std::printf("\"stopped\" %.3f s after the last audible sample\n", late);
    EXPECT_LE(late, 0.5);
    EXPECT_GE(stoppedAt - lastSound, -2 * kBufferFrames);  // not before the sound was handed on
}

TEST_F(DiskMidi, PlayFromToPlaysThatStretch) {
    Open(music_test::TinyMidi(12));
    const int64_t start = Written();
    ASSERT_EQ(Send("play a from 1000 to 2500"), 0);
    ASSERT_TRUE(WaitForPosition(1000));
    const int32_t during = std::atoi(Status("position").c_str());
    EXPECT_GE(during, 1000);
    EXPECT_LT(during, 2500);
    ASSERT_TRUE(WaitForStop(2500));
    const std::vector<int16_t> heard = recording::Samples(file_);
    const int64_t first = FirstAudible(heard, start);
    const int64_t last = LastAudible(heard);
    ASSERT_GE(first, 0);
    const double seconds = static_cast<double>(last - first) / kRate;
    std::printf("played %.3f s of a 1.5 s stretch\n", seconds);
    EXPECT_GT(seconds, 1.4);
    EXPECT_LT(seconds, 1.5 + 0.35);
}

TEST_F(DiskMidi, PlayerVolumeAndMuteReachTheSong) {
    Open(music_test::TinyMidi(12));
    ASSERT_EQ(Send("play a"), 0);
    ASSERT_TRUE(WaitForPosition(300));
    runtime::SetMusicMuted(true);
    EXPECT_TRUE(runtime::MusicMuted());
    const int64_t muted = Written();
    ASSERT_TRUE(SoundFor(0.4));
    runtime::SetMusicMuted(false);
    const int64_t unmuted = Written();
    ASSERT_TRUE(SoundFor(0.4));
    runtime::SetMusicVolume(10);
    const int64_t quiet = Written();
    ASSERT_TRUE(SoundFor(0.4));
    const int64_t end = Written();
    const std::vector<int16_t> heard = recording::Samples(file_);
    const int64_t settle = 3 * kBufferFrames;  // what the device already held plays out
    const double mutedDb = recording::RmsDb(heard, muted + settle, unmuted - muted - settle);
    const double loudDb = recording::RmsDb(heard, unmuted + settle, quiet - unmuted - settle);
    const double quietDb = recording::RmsDb(heard, quiet + settle, end - quiet - settle);
    std::printf("muted %.2f dB, full %.2f dB, 10 %% %.2f dB\n", mutedDb, loudDb, quietDb);
    EXPECT_LT(mutedDb, -90.0);
    EXPECT_GT(loudDb, -60.0);
    EXPECT_NEAR(quietDb, loudDb - 20.0, 4.0);
}

}  // namespace
