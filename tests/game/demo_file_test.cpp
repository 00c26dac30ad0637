// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The demo file's coding: frames read back as written, a cut file keeps its whole frames,
// and damaged files are refused with one line.
#include "game/demo_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

game::DemoFrame Frame(int32_t x, int32_t y, std::vector<uint8_t> keysDown, int32_t buttons) {
    game::DemoFrame frame;
    frame.input.x = x;
    frame.input.y = y;
    for (const uint8_t key : keysDown) {
        frame.input.keys[key] = 128;
    }
    for (size_t b = 0; b < 3; ++b) {
        frame.input.buttons[b] = (buttons >> b) & 1;
    }
    frame.input.keyboardRead = true;
    frame.input.mouseRead = true;
    return frame;
}

// Frames that between them use every part a frame can carry.
std::vector<game::DemoFrame> SampleFrames() {
    std::vector<game::DemoFrame> frames = {Frame(400, 300, {}, 0), Frame(400, 300, {32}, 0),
                                           Frame(391, 310, {32, 17}, 1), Frame(0, 599, {30}, 3),
                                           Frame(799, 0, {}, 4)};
    frames[1].raises = {{0, 6}};
    frames[2].raises = {{3, 12}, {7, 18}};
    frames[2].workerDraws = {40, 41, 900};
    frames[3].workerDraws = {901};
    frames[3].away = true;
    frames[4].songPicked = true;
    frames[4].songFile = "Nacht.mid";
    frames[0].input.mouseRead = false;
    return frames;
}

game::DemoHeader SampleHeader() { return {"2.0", 4000000000u, "3", "5"}; }

game::DemoChecksums Sums(uint64_t frame, bool pixels) {
    game::DemoChecksums checks;
    checks.frame = frame;
    for (uint32_t part = 0; part < game::kDemoParts; ++part) {
        checks.sums[part] = 0x0123456789ABCDEFull * (part + 1) + frame;
    }
    checks.parts = pixels ? 0x3F : 0x1F;
    return checks;
}

// The whole sample: header, five frames, a checksum set after frame 2, the end mark.
std::string SampleFile(std::vector<size_t>* frameEnds = nullptr) {
    std::string bytes = game::EncodeDemoHeader(SampleHeader());
    game::DemoCoder coder;
    const std::vector<game::DemoFrame> frames = SampleFrames();
    for (size_t f = 0; f < frames.size(); ++f) {
        bytes += game::EncodeDemoFrame(coder, frames[f]);
        if (frameEnds != nullptr) {
            frameEnds->push_back(bytes.size());
        }
        if (f == 1) {
            bytes += game::EncodeDemoChecksums(Sums(2, true));
        }
    }
    return bytes + game::EncodeDemoEnd(frames.size(), Sums(frames.size(), false));
}

void ExpectSameFrame(const game::DemoFrame& a, const game::DemoFrame& b, size_t f) {
    EXPECT_EQ(a.input.keys, b.input.keys) << f;
    EXPECT_EQ(a.input.x, b.input.x) << f;
    EXPECT_EQ(a.input.y, b.input.y) << f;
    EXPECT_EQ(a.input.buttons, b.input.buttons) << f;
    EXPECT_EQ(a.input.keyboardRead, b.input.keyboardRead) << f;
    EXPECT_EQ(a.input.mouseRead, b.input.mouseRead) << f;
    EXPECT_EQ(a.away, b.away) << f;
    ASSERT_EQ(a.raises.size(), b.raises.size()) << f;
    for (size_t r = 0; r < a.raises.size(); ++r) {
        EXPECT_EQ(a.raises[r].read, b.raises[r].read) << f;
        EXPECT_EQ(a.raises[r].value, b.raises[r].value) << f;
    }
    EXPECT_EQ(a.workerDraws, b.workerDraws) << f;
    EXPECT_EQ(a.songPicked, b.songPicked) << f;
    EXPECT_EQ(a.songFile, b.songFile) << f;
}

TEST(DemoFile, ReadsBackWhatWasWritten) {
    std::string error;
    const game::Demo demo = game::ReadDemo(SampleFile(), error);
    ASSERT_EQ(error, "");
    EXPECT_TRUE(demo.ended);
    EXPECT_EQ(demo.header.programVersion, "2.0");
    EXPECT_EQ(demo.header.seed, 4000000000u);
    EXPECT_EQ(demo.header.headChoice, "3");
    EXPECT_EQ(demo.header.bodyChoice, "5");
    const std::vector<game::DemoFrame> frames = SampleFrames();
    ASSERT_EQ(demo.frames.size(), frames.size());
    for (size_t f = 0; f < frames.size(); ++f) {
        ExpectSameFrame(frames[f], demo.frames[f], f);
    }
    ASSERT_EQ(demo.checks.size(), 2u);
    for (const auto& [read, written] :
         {std::pair{demo.checks[0], Sums(2, true)}, std::pair{demo.checks[1], Sums(5, false)}}) {
        EXPECT_EQ(read.frame, written.frame);
        EXPECT_EQ(read.parts, written.parts);
        for (uint32_t part = 0; part < game::kDemoParts; ++part) {
            if ((written.parts & (1u << part)) != 0) {
                EXPECT_EQ(read.sums[part], written.sums[part]) << part;
            }
        }
    }
}

// Cut at every byte after the header: no error, not ended, exactly the frames wholly kept.
TEST(DemoFile, CutAnywhereKeepsTheWholeFrames) {
    std::vector<size_t> frameEnds;
    const std::string bytes = SampleFile(&frameEnds);
    const size_t headerEnd = game::EncodeDemoHeader(SampleHeader()).size();
    for (size_t length = headerEnd; length < bytes.size(); ++length) {
        std::string error;
        const game::Demo demo = game::ReadDemo(bytes.substr(0, length), error);
        ASSERT_EQ(error, "") << length;
        EXPECT_FALSE(demo.ended) << length;
        size_t whole = 0;
        while (whole < frameEnds.size() && frameEnds[whole] <= length) {
            ++whole;
        }
        EXPECT_EQ(demo.frames.size(), whole) << length;
    }
    for (size_t length = 0; length < headerEnd; ++length) {
        std::string error;
        game::ReadDemo(bytes.substr(0, length), error);
        EXPECT_NE(error, "") << "a header cut at " << length << " was taken";
    }
}

struct BadCase {
    const char* name;
    std::string bytes;
    const char* says;  // a piece of the one-line error
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

std::string Header() { return game::EncodeDemoHeader(SampleHeader()); }

std::string WithFormat(uint8_t format) {
    std::string bytes = Header();
    bytes[6] = static_cast<char>(format);
    return bytes;
}

std::vector<BadCase> BadFiles() {
    const std::string file = SampleFile();
    std::string wrongFrameCheck = Header();
    game::DemoCoder coder;
    wrongFrameCheck += game::EncodeDemoFrame(coder, SampleFrames()[0]);
    wrongFrameCheck += game::EncodeDemoChecksums(Sums(7, true));
    std::string lyingKeys = Header() + "F\x03\x02\x05\x20";  // 5 key changes, 2 bytes follow
    return {
        {"Empty", "", "not a demo"},
        {"OtherMagic", "VXDEMX" + file.substr(6), "not a demo"},
        {"RandomBytes", std::string("\x8f\x12\xff\x00\x41\x99\x07\x10\x22", 9), "not a demo"},
        {"OtherFormat", WithFormat(2), "format 2"},
        {"HugeChunk", Header() + "F\xff\xff\xff\x7f", "claims"},
        {"UnknownChunk", Header() + std::string("Z\x01\x00", 3), "damaged or misplaced"},
        {"ChecksumOfAFrameNotPlayed", wrongFrameCheck, "damaged or misplaced"},
        {"ChecksumBeforeAnyFrame", Header() + game::EncodeDemoChecksums(Sums(0, true)),
         "damaged or misplaced"},
        {"CountLargerThanTheChunk", lyingKeys, "frame 1 is damaged"},
        {"BytesAfterTheEnd", file + std::string("F\x01\x00", 3), "follow the demo's end"},
        {"OverlongVarint", Header() + "F\x0b\x02" + std::string(10, '\xff'), "frame 1"},
    };
}

class BadDemoFileTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadDemoFileTest, IsRefusedWithOneLine) {
    std::string error;
    game::ReadDemo(GetParam().bytes, error);
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Files, BadDemoFileTest, ::testing::ValuesIn(BadFiles()),
                         [](const ::testing::TestParamInfo<BadCase>& info) {
                             return std::string(info.param.name);
                         });

// Values the game never records, each in an otherwise well-formed file: refused with one line
// naming the frame that holds it (or the header).
struct ValueCase {
    const char* name;
    void (*change)(std::vector<game::DemoFrame>& frames, game::DemoHeader& header);
    const char* says;
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class ValueFaultTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueFaultTest, IsRefusedNamingWhere) {
    std::vector<game::DemoFrame> frames = SampleFrames();
    game::DemoHeader header = SampleHeader();
    GetParam().change(frames, header);
    std::string bytes = game::EncodeDemoHeader(header);
    game::DemoCoder coder;
    for (const game::DemoFrame& frame : frames) {
        bytes += game::EncodeDemoFrame(coder, frame);
    }
    std::string error;
    game::ReadDemo(bytes, error);
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

using Frames = std::vector<game::DemoFrame>;

INSTANTIATE_TEST_SUITE_P(
    Values, ValueFaultTest,
    ::testing::Values(
        ValueCase{"KeyHalfDown", [](Frames& f, game::DemoHeader&) { f[2].input.keys[30] = 1; },
                  "frame 3 is damaged: key 30"},
        ValueCase{"KeyZeroHeld", [](Frames& f, game::DemoHeader&) { f[1].input.keys[0] = 128; },
                  "frame 2 is damaged: key 0"},
        ValueCase{"CursorRightOfTheScreen",
                  [](Frames& f, game::DemoHeader&) { f[4].input.x = 800; }, "frame 5 is damaged"},
        ValueCase{"CursorAtInt32Min",
                  [](Frames& f, game::DemoHeader&) { f[0].input.y = INT32_MIN; },
                  "frame 1 is damaged"},
        ValueCase{"RaisePastTheHorde",
                  [](Frames& f, game::DemoHeader&) { f[2].raises[1].value = 496; },
                  "frame 3 is damaged: the horde's count goes from 12 to 496"},
        ValueCase{"RaiseThatFalls", [](Frames& f, game::DemoHeader&) { f[2].raises[0].value = 5; },
                  "frame 3 is damaged: the horde's count goes from 6 to 5"},
        ValueCase{"RaiseAtAReadNoFrameMakes",
                  [](Frames& f, game::DemoHeader&) { f[2].raises[1].read = 1506; },
                  "frame 3 is damaged: a raise at read 1506"},
        ValueCase{"RaiseWhileAway",
                  [](Frames& f, game::DemoHeader&) {
                      f[3].raises = {{0, 30}};
                  },
                  "frame 4 is damaged: a raise of the horde in a frame played away"},
        ValueCase{"DrawBeyondAnyGame",
                  [](Frames& f, game::DemoHeader&) { f[3].workerDraws = {uint64_t{1} << 60}; },
                  "frame 4 is damaged: a draw"},
        ValueCase{"SongOtherThanMidi",
                  [](Frames& f, game::DemoHeader&) { f[4].songFile = "Nacht.ogg"; },
                  "frame 5 is damaged: the song pick"},
        ValueCase{"SongOnAnotherDrive",
                  [](Frames& f, game::DemoHeader&) { f[4].songFile = "C:x.mid"; },
                  "frame 5 is damaged: the song pick"},
        ValueCase{"SongInAStreamOfAFile",
                  [](Frames& f, game::DemoHeader&) { f[4].songFile = "a.mid:b.mid"; },
                  "frame 5 is damaged: the song pick"},
        ValueCase{"SongOnAShare",
                  [](Frames& f, game::DemoHeader&) { f[4].songFile = "\\\\host\\x.mid"; },
                  "frame 5 is damaged: the song pick"},
        ValueCase{"SongWithANul",
                  [](Frames& f, game::DemoHeader&) { f[4].songFile = std::string("a\0.mid", 6); },
                  "frame 5 is damaged: the song pick"},
        ValueCase{"NoSongAfterOneWasNamed",
                  [](Frames& f, game::DemoHeader&) {
                      f[3].songPicked = true;
                      f[3].songFile = "a.MID";
                      f[4].songFile = "";
                  },
                  "frame 5 is damaged: the song pick"},
        ValueCase{"HeadWithATrailingBlank",
                  [](Frames&, game::DemoHeader& h) { h.headChoice = "3 "; }, "header is damaged"},
        ValueCase{"BodyOverTwoLines", [](Frames&, game::DemoHeader& h) { h.bodyChoice = "5\n1"; },
                  "header is damaged"}),
    [](const ::testing::TestParamInfo<ValueCase>& info) { return std::string(info.param.name); });

// The reader fed a few bytes at a time, as a file may come: the same frames, checksums and
// faults as from the whole bytes at once, for the whole file and every cut of it.
TEST(DemoReader, ReadsTheSameFromAnyPieces) {
    const std::string bytes = SampleFile();
    for (size_t length = 0; length <= bytes.size(); ++length) {
        const std::string file = bytes.substr(0, length);
        std::string wholeError;
        const game::Demo whole = game::ReadDemo(file, wholeError);
        size_t at = 0;
        game::DemoReader reader([&](char* out, size_t size) -> int64_t {
            const size_t count = std::min({size, file.size() - at, size_t{1} + at % 3});
            std::copy_n(file.data() + at, count, out);
            at += count;
            return static_cast<int64_t>(count);
        });
        std::string error;
        game::DemoHeader header;
        size_t frames = 0;
        size_t checks = 0;
        if (reader.ReadHeader(header, error)) {
            game::DemoFrame frame;
            std::vector<game::DemoChecksums> after;
            for (; reader.NextFrame(frame, after, error); ++frames) {
                ASSERT_LT(frames, whole.frames.size()) << length;
                ExpectSameFrame(whole.frames[frames], frame, frames);
                checks += after.size();
            }
        }
        EXPECT_EQ(error, wholeError) << length;
        EXPECT_EQ(frames, whole.frames.size()) << length;
        EXPECT_EQ(checks, whole.checks.size()) << length;
        EXPECT_EQ(reader.ended(), whole.ended) << length;
    }
}

}  // namespace
