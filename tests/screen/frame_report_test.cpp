// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The presented-frames report: lines on a FIFO that a reader holds open, and nothing written
// anywhere else (each case is its own process: the program reads the variable once).
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/harness.h"
#include "tests/support/music_fixture.h"
#include "tests/support/scoped_variable.h"

namespace {

namespace fs = std::filesystem;

// What a reader of the FIFO gets, without waiting for more.
std::string Drain(int fd) {
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(got));
    return text;
}

TEST(FrameReport, EachPresentIsOneLineWithItsNumberAndWhatWasShown) {
    music_test::ScratchFolder folder;
    const fs::path fifo = folder.path() / "frames";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int fd = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    const harness::ScopedVariable report("VEXMOOR_FRAME_REPORT", fifo.string());
    harness::StartGame();
    ASSERT_TRUE(harness::Frames(2));
    harness::WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    ASSERT_TRUE(harness::Frames(2));
    game::ShutDown();
    EXPECT_EQ(Drain(fd), "1 shown\n2 shown\n3 held\n4 held\n4 closed\n");
    close(fd);
}

// The variable names something that is not a FIFO with a reader: the program writes nothing
// and plays on.
void PlaysWithoutAReportTo(const fs::path& path) {
    const harness::ScopedVariable report("VEXMOOR_FRAME_REPORT", path.string());
    harness::StartGame();
    EXPECT_TRUE(harness::Frames(3));
    game::ShutDown();
}

TEST(FrameReport, ARegularFileIsLeftAsItWas) {
    music_test::ScratchFolder folder;
    const fs::path file = folder.path() / "frames";
    music_test::WriteFile(file, {'x'});
    PlaysWithoutAReportTo(file);
    EXPECT_EQ(fs::file_size(file), 1u);
}

TEST(FrameReport, ALinkToAFifoIsNotFollowed) {
    music_test::ScratchFolder folder;
    const fs::path fifo = folder.path() / "frames";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int fd = open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    fs::create_symlink(fifo, folder.path() / "link");
    PlaysWithoutAReportTo(folder.path() / "link");
    EXPECT_EQ(Drain(fd), "");
    close(fd);
}

TEST(FrameReport, AMissingPathMakesNoFile) {
    music_test::ScratchFolder folder;
    PlaysWithoutAReportTo(folder.path() / "frames");
    EXPECT_FALSE(fs::exists(folder.path() / "frames"));
}

}  // namespace
