// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Demos recorded from scripted games through the harness: they play back as recorded, a
// changed rule or a changed file is caught at the frame where it shows, a cut file plays
// to its last whole frame.
#include "game/demo.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/demo_file.h"
#include "game/demo_testing.h"
#include "game/horde_testing.h"
#include "game/state.h"
#include "tests/support/demo_session.h"
#include "tests/support/game_snapshot.h"
#include "tests/support/harness.h"

namespace {

// The run's own folder for its demo files, so that runs side by side never write one file;
// removed when the run ends.
class DemoFolder {
  public:
    DemoFolder() {
        std::string pattern = ::testing::TempDir() + "vexmoor_demo_XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern + "/";
        }
    }
    ~DemoFolder() {
        std::error_code ignored;
        if (!path_.empty()) {
            std::filesystem::remove_all(path_, ignored);
        }
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

std::string TempPath(const std::string& name) {
    static const DemoFolder folder;
    EXPECT_FALSE(folder.path().empty()) << "no folder for the demo files";
    return folder.path() + name + ".vxd";
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

game::Demo ReadBack(const std::string& path) {
    std::string error;
    game::Demo demo = game::ReadDemo(FileBytes(path), error);
    EXPECT_EQ(error, "");
    return demo;
}

// ActiveZombies as the game last read it in a demo (0 before any raise).
int32_t LastRaiseRead(const game::Demo& demo) {
    int32_t value = 0;
    for (const game::DemoFrame& frame : demo.frames) {
        for (const game::DemoRaise& raise : frame.raises) {
            value = raise.value;
        }
    }
    return value;
}

struct GameCase {
    const char* name;
    harness::ScriptedGame game;
};

void PrintTo(const GameCase& c, std::ostream* os) { *os << c.name; }

class RecordedGameTest : public ::testing::TestWithParam<GameCase> {};

// Recorded and played back in one process: the same frames, every checksum matched, the same
// game at the end.
TEST_P(RecordedGameTest, PlaysBackAsRecorded) {
    const std::string path = TempPath(GetParam().name);
    const int64_t frames = harness::RecordScriptedGame(path, GetParam().game);
    ASSERT_GT(frames, 0);
    harness::GameSnapshot recorded = harness::TakeGameSnapshot();

    const game::Demo demo = ReadBack(path);
    // Raises the game never read (the spawner goes on while the game is over) are no part
    // of the recorded game.
    EXPECT_GE(recorded.activeZombies, LastRaiseRead(demo));
    recorded.activeZombies = LastRaiseRead(demo);
    EXPECT_TRUE(demo.ended);
    EXPECT_EQ(static_cast<int64_t>(demo.frames.size()), frames);
    EXPECT_EQ(demo.checks.size(), static_cast<size_t>(frames / 60 + 1));

    std::string error;
    const game::DemoResult result = harness::PlayDemoBack(path, error);
    EXPECT_EQ(error, "");
    EXPECT_FALSE(result.diverged) << result.divergence;
    EXPECT_FALSE(result.cutShort);
    EXPECT_EQ(static_cast<int64_t>(result.frames), frames);
    EXPECT_EQ(result.checked, demo.checks.size());
    harness::ExpectSameGame(recorded, harness::TakeGameSnapshot(), GetParam().name);
}

harness::ScriptedGame Game(int64_t frames, bool spawner, int64_t awayFrom = 0, int64_t awayTo = 0) {
    harness::ScriptedGame game;
    game.frames = frames;
    game.spawner = spawner;
    game.awayFrom = awayFrom;
    game.awayTo = awayTo;
    return game;
}

INSTANTIATE_TEST_SUITE_P(
    Games, RecordedGameTest,
    ::testing::Values(GameCase{"WalkingAndShooting", Game(700, false)},
                      GameCase{"WithTheSpawner", Game(1500, true)},
                      GameCase{"AwayFromTheWindow", Game(900, true, 200, 330)}),
    [](const ::testing::TestParamInfo<GameCase>& info) { return std::string(info.param.name); });

// A game ended while the window is not the player's: the frames played away carry no pixel
// checksum (nothing was drawn in them), up to the end mark's, and the demo verifies.
TEST(DemoRecording, EndedAwayKeepsNoPixelsOfItsAwayFrames) {
    const std::string path = TempPath("ended_away");
    ASSERT_GT(harness::RecordScriptedGame(path, Game(500, true, 430, 100000)), 0);
    const game::Demo demo = ReadBack(path);
    ASSERT_TRUE(demo.ended);
    for (const game::DemoChecksums& checks : demo.checks) {
        const bool away = demo.frames[checks.frame - 1].away;
        EXPECT_EQ((checks.parts >> game::kPartPixels) & 1, away ? 0u : 1u) << checks.frame;
    }
    EXPECT_TRUE(demo.frames.back().away);
    std::string error;
    const game::DemoResult result = harness::PlayDemoBack(path, error);
    EXPECT_FALSE(result.diverged) << result.divergence;
    EXPECT_EQ(result.frames, demo.frames.size());
    EXPECT_EQ(result.checked, demo.checks.size());
}

// The spawner's draws and raises are in the file, so playback needs no thread of its own.
TEST(DemoRecording, KeepsTheSpawnersDrawsAndRaises) {
    const std::string path = TempPath("spawner_events");
    // 600 frames: the game is still on, so the game reads every raise.
    ASSERT_GT(harness::RecordScriptedGame(path, Game(600, true)), 0);
    ASSERT_EQ(game::State.GameOver, 0);
    const int32_t active = game::ActiveZombiesNow();
    const game::Demo demo = ReadBack(path);
    size_t draws = 0;
    for (const game::DemoFrame& frame : demo.frames) {
        draws += frame.workerDraws.size();
    }
    EXPECT_GT(active, 0);
    EXPECT_EQ(LastRaiseRead(demo), active);
    // One draw before the first raise, one after each.
    EXPECT_EQ(static_cast<int32_t>(draws), active / 6 + 1);
}

// The frame of the recorded game where the count of arm contacts first reaches `contacts`,
// as its playback under the game's own rule shows; -1 when it never does.
int64_t FrameReaching(const std::string& path, int32_t contacts) {
    int32_t total = 0;
    int32_t before = 0;
    int64_t frame = 0;
    int64_t reached = -1;
    std::string error;
    harness::PlayDemoBack(path, error, [&] {
        ++frame;
        // Fewer than 100 contacts a frame here: the counter's wrap at a bite is counted right.
        total += (game::State.BiteCounter - before + 100) % 100;
        before = game::State.BiteCounter;
        if (total >= contacts && reached < 0) {
            reached = frame;
        }
    });
    return reached;
}

// With one contact fewer per bite, the game parts from the recording at the first checksum
// after the 99th contact, and the line names health and bites.
TEST(DemoVerify, ChangedBiteRuleDivergesWhereItShows) {
    harness::ScriptedGame game = Game(3000, false);
    game.style = {0, 0, 0, false};  // stands still: the horde comes to the figure
    const std::string path = TempPath("bite_rule");
    ASSERT_GT(harness::RecordScriptedGame(path, game), 0);
    const int64_t reached = FrameReaching(path, 99);
    ASSERT_GT(reached, 0) << "no zombie reached the figure";

    game::SetBiteContacts(99);
    std::string error;
    const game::DemoResult result = harness::PlayDemoBack(path, error);
    game::SetBiteContacts(0);
    const int64_t expected = (reached + 59) / 60 * 60;
    ASSERT_TRUE(result.diverged);
    EXPECT_EQ(static_cast<int64_t>(result.frames), expected);
    EXPECT_NE(result.divergence.find("frame " + std::to_string(expected) + ","), std::string::npos)
        << result.divergence;
    EXPECT_NE(result.divergence.find("health, bites"), std::string::npos) << result.divergence;
}

// One recorded checksum changed: the line names that frame and only that part.
TEST(DemoVerify, ChangedChecksumNamesItsFrameAndPart) {
    const std::string path = TempPath("changed_sum");
    ASSERT_GT(harness::RecordScriptedGame(path, Game(400, true)), 0);
    const game::Demo demo = ReadBack(path);
    struct PartCase {
        uint32_t part;
        const char* named;
    };
    for (const PartCase c :
         {PartCase{game::kPartPixels, "pixels"}, PartCase{game::kPartHorde, "horde"},
          PartCase{game::kPartFigure, "figure"}}) {
        // Rewrite the file with the third checksum set's part changed.
        std::string bytes = game::EncodeDemoHeader(demo.header);
        game::DemoCoder coder;
        size_t check = 0;
        for (size_t f = 0; f < demo.frames.size(); ++f) {
            bytes += game::EncodeDemoFrame(coder, demo.frames[f]);
            if (check < demo.checks.size() && demo.checks[check].frame == f + 1) {
                game::DemoChecksums sums = demo.checks[check];
                sums.sums[c.part] ^= check == 2 ? 1 : 0;
                bytes += check + 1 == demo.checks.size() ? game::EncodeDemoEnd(sums.frame, sums)
                                                         : game::EncodeDemoChecksums(sums);
                ++check;
            }
        }
        const std::string changed = TempPath("changed_sum_part");
        WriteBytes(changed, bytes);
        std::string error;
        const game::DemoResult result = harness::PlayDemoBack(changed, error);
        ASSERT_TRUE(result.diverged) << c.named;
        EXPECT_EQ(result.frames, demo.checks[2].frame) << c.named;
        EXPECT_NE(result.divergence.find(c.named), std::string::npos) << result.divergence;
        EXPECT_EQ(result.divergence.find(';'), std::string::npos) << result.divergence;
    }
}

// A file cut anywhere after its header plays to its last whole frame and says so; every
// checksum up to there matches.
TEST(DemoVerify, CutFilePlaysToItsLastWholeFrame) {
    const std::string path = TempPath("whole");
    ASSERT_GT(harness::RecordScriptedGame(path, Game(300, true)), 0);
    const std::string bytes = FileBytes(path);
    for (const double share : {0.97, 0.5, 0.2}) {
        const std::string cut = TempPath("cut");
        WriteBytes(cut, bytes.substr(0, static_cast<size_t>(bytes.size() * share)));
        std::string error;
        const game::Demo demo = game::ReadDemo(FileBytes(cut), error);
        ASSERT_EQ(error, "");
        ASSERT_FALSE(demo.ended);
        const game::DemoResult result = harness::PlayDemoBack(cut, error);
        EXPECT_TRUE(result.cutShort) << share;
        EXPECT_FALSE(result.diverged) << result.divergence;
        EXPECT_EQ(result.frames, demo.frames.size()) << share;
        EXPECT_EQ(result.checked, demo.checks.size()) << share;
    }
}

// A disk that fills up during a recording: the writes of some frames fail halfway. Freed in
// time, the file holds the whole game; staying full, the recording stops once, saying so, and
// the file keeps every frame before the disk filled. Either way it ends on a whole chunk and
// verifies.
struct DiskFullCase {
    const char* name;
    uint64_t firstFrame;
    uint64_t frames;
    bool stops;
};

class DiskFullTest : public ::testing::TestWithParam<DiskFullCase> {};

TEST_P(DiskFullTest, LeavesADemoThatVerifies) {
    const DiskFullCase& c = GetParam();
    const std::string path = TempPath(c.name);
    game::SetDemoDiskFull(c.firstFrame, c.frames);
    ::testing::internal::CaptureStderr();
    // Longer than the 600 frames of failures after which a recording stops.
    const int64_t played = harness::RecordScriptedGame(path, Game(800, true));
    const std::string said = ::testing::internal::GetCapturedStderr();
    game::SetDemoDiskFull(0, 0);
    ASSERT_GT(played, static_cast<int64_t>(c.firstFrame));

    const std::string stopped = "stopped at frame " + std::to_string(c.firstFrame - 1) + "\n";
    const size_t at = said.find(stopped);
    EXPECT_EQ(at != std::string::npos, c.stops) << said;
    EXPECT_EQ(said.find("stopped", at == std::string::npos ? 0 : at + 1), std::string::npos)
        << "said more than once: " << said;
    std::string error;
    const game::Demo demo = game::ReadDemo(FileBytes(path), error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(demo.ended, !c.stops);
    const uint64_t kept = c.stops ? c.firstFrame - 1 : static_cast<uint64_t>(played);
    EXPECT_EQ(demo.frames.size(), kept);
    const game::DemoResult result = harness::PlayDemoBack(path, error);
    EXPECT_EQ(error, "");
    EXPECT_FALSE(result.diverged) << result.divergence;
    EXPECT_EQ(result.frames, kept);
    EXPECT_EQ(result.checked, demo.checks.size());
}

INSTANTIATE_TEST_SUITE_P(Disks, DiskFullTest,
                         ::testing::Values(DiskFullCase{"FreedAfterAMoment", 100, 45, false},
                                           DiskFullCase{"FreedAcrossAChecksum", 50, 200, false},
                                           DiskFullCase{"StaysFull", 100, 1000000, true}),
                         [](const ::testing::TestParamInfo<DiskFullCase>& info) {
                             return std::string(info.param.name);
                         });

// A recording may replace a demo (or an empty file) but nothing else; what it refuses keeps
// every byte.
TEST(DemoRecording, ReplacesOnlyADemoOrAnEmptyFile) {
    struct Standing {
        const char* name;
        std::string bytes;
        bool replaced;
    };
    for (const Standing& standing :
         {Standing{"demo", std::string(game::kDemoMagic) + "old", true},
          Standing{"empty", "", true}, Standing{"notes", "VXDEM: shopping list\n", false}}) {
        const std::string path = TempPath(std::string("standing_") + standing.name);
        WriteBytes(path, standing.bytes);
        const int64_t played = harness::RecordScriptedGame(path, Game(30, false));
        if (standing.replaced) {
            EXPECT_GT(played, 0) << standing.name;
            EXPECT_TRUE(ReadBack(path).ended) << standing.name;
        } else {
            EXPECT_EQ(played, -1) << standing.name;
            EXPECT_EQ(FileBytes(path), standing.bytes) << standing.name;
        }
    }
}

}  // namespace
