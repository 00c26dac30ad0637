// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Hostile files and calls, as an attacker or a careless player would make them, through the
// real services: each case gives its plain result, nothing hangs, aborts or balloons, and a
// file open under another number and the message box are left as they were.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "music/player.h"
#include "music/rotation.h"
#include "music/rotation_testing.h"
#include "music/tags.h"
#include "runtime/drawing/drawing.h"
#include "runtime/files/files.h"
#include "runtime/files/prefs.h"
#include "runtime/files/prefs_testing.h"
#include "runtime/input/input.h"
#include "runtime/process/process.h"
#include "runtime/process/process_testing.h"
#include "runtime/screen/screen.h"
#include "runtime/sound/media.h"
#include "runtime/sound/sound.h"
#include "runtime/sprites/sprites.h"
#include "tests/sound/mpeg_frames.h"
#include "tests/sprites/pixels.h"
#include "tests/support/music_fixture.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

constexpr int32_t kSentinel = 5;  // a file number that no case uses
constexpr size_t kMiB = size_t{1} << 20;
constexpr int32_t kGreyColour = 0x808080;
constexpr uint32_t kGrey = 0x808080;

int32_t messages = 0;

// Opens the writing end of a FIFO (if the path is one) after a grace period for as long as
// someone waits to read it: a service that blocks on it comes back, and the case fails
// instead of hanging.
class FifoRescue {
  public:
    explicit FifoRescue(fs::path fifo) : fifo_(std::move(fifo)), thread_([this] { Watch(); }) {}
    ~FifoRescue() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    bool Rescued() const { return rescued_; }

  private:
    void Watch() {
        std::unique_lock<std::mutex> lock(mutex_);
        std::chrono::milliseconds wait(3000);
        while (!wake_.wait_for(lock, wait, [this] { return done_; })) {
            if (!fs::is_fifo(fifo_)) continue;
            const int fd = open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);  // fails without a reader
            if (fd >= 0) {
                rescued_ = true;
                close(fd);
            }
            wait = std::chrono::milliseconds(50);
        }
    }

    fs::path fifo_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::atomic<bool> rescued_{false};
    std::thread thread_;
};

void MakeFifo(const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }

// A file of `size` bytes that starts with `head` and then repeats `line`, written in blocks.
void WriteRepeated(const fs::path& path, const std::string& head, const std::string& line,
                   size_t size) {
    std::ofstream out(path, std::ios::binary);
    out << head;
    std::string block;
    while (block.size() < kMiB) block += line;
    for (size_t left = size - head.size(); left > 0;) {
        const size_t n = std::min(left, block.size());
        out.write(block.data(), static_cast<std::streamsize>(n));
        left -= n;
    }
}

// --- what each case does, and what it reports ------------------------------------------------

std::string Prefs() {
    const int32_t opened = runtime::OpenPrefs("FIGURE.pref");
    const bool small = runtime::PrefsBytesHeld() <= kMiB + 4096;
    return "open " + std::to_string(opened) + ", KOPF " + runtime::ReadPrefString("KOPF", "1") +
           (small ? "" : ", more than 1 MiB held");
}

void PrefFifo(const fs::path& folder) { MakeFifo(folder / "FIGURE.pref"); }

void PrefSparseTerabyte(const fs::path& folder) {
    { std::ofstream(folder / "FIGURE.pref") << "KOPF=3\n"; }
    std::error_code error;
    fs::resize_file(folder / "FIGURE.pref", uintmax_t{1} << 40, error);
    if (error) GTEST_SKIP() << "no 1 TB sparse file here: " << error.message();
}

void PrefHundredMegabytesOfLines(const fs::path& folder) {
    WriteRepeated(folder / "FIGURE.pref", "KOPF=4\n", "x\n", 100'000'000);
}

// The key stands after the first MiB: only that much of the file is read.
void PrefKeyPastTheCap(const fs::path& folder) {
    WriteRepeated(folder / "FIGURE.pref", "", "x\n", kMiB);
    std::ofstream(folder / "FIGURE.pref", std::ios::app) << "KOPF=2\n";
}

void PrefLinkToDevice(const fs::path& folder) {
    fs::create_symlink("/dev/zero", folder / "FIGURE.pref");
}

std::string Tag() {
    const int32_t before = messages;
    const std::string title = music::ReadTagField("SONGTITLE", "song.mp3");
    return "'" + title + "', " + std::to_string(messages - before) + " messages";
}

void SongFifo(const fs::path& folder) { MakeFifo(folder / "song.mp3"); }

void SongLinkToDevice(const fs::path& folder) {
    fs::create_symlink("/dev/null", folder / "song.mp3");
}

std::string OpenSong() {
    return "open " + std::to_string(runtime::OpenFileForReading(0, "song.mp3"));
}

void Song(const fs::path& folder) { music_test::WriteFile(folder / "song.mp3", Bytes(200, 'a')); }

std::string OpenNumbers(int32_t number) {
    return "open " + std::to_string(runtime::OpenFileForReading(number, "song.mp3")) +
           ", listing " + std::to_string(runtime::ListDirectory(number, ".", "*.mp3"));
}

// A song listed under a name that the game's "\" would turn into a way out of SFX\Menu\,
// leading to a real song in the game's folder.
void SongNamedOutOfItsFolder(const fs::path& folder) {
    const Bytes song = music_test::TinyMidi(8);
    music_test::WriteFile(folder / "SFX" / "..\\..\\outside.mid", song);
    fs::create_directories(folder / "SFX" / "Menu");
    music_test::WriteFile(folder / "outside.mid", song);
}

std::string Rotation() {
    music_test::UseDummyAudio();
    music::ResetMusicRotation();
    runtime::SeedRandom(20260101);
    runtime::PrepareKeyboard();
    int32_t playing = 0;
    for (int32_t step = 0; step < 200; ++step) {
        music::BackgroundMusicStep();
        playing += music::MP3_Status(0) == 1 ? 1 : 0;
    }
    const std::string picked = music::MusicRotationState().SongFile;
    runtime::ShutdownMedia();
    return "picked " + picked + ", played in " + std::to_string(playing) + " steps";
}

// Counts what reaches standard error while it lives: whatever a library prints there itself,
// and our own log lines.
class StderrCapture {
  public:
    StderrCapture() : saved_(dup(STDERR_FILENO)), file_(memfd_create("stderr", MFD_CLOEXEC)) {
        std::fflush(stderr);
        dup2(file_, STDERR_FILENO);
    }
    ~StderrCapture() {
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        close(file_);
    }
    off_t Written() const { return lseek(file_, 0, SEEK_END); }

  private:
    int saved_;
    int file_;
};

size_t OpenDescriptors() {
    return static_cast<size_t>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// Opens song.mp3 through the media commands and plays it for half a second.
std::string MediaSong() {
    music_test::UseDummyAudio();
    const size_t descriptors = OpenDescriptors();
    off_t written = 0;
    int32_t loaded = 0;
    bool played = false;
    {
        const StderrCapture capture;
        loaded = music::MP3_Load(0, "song.mp3");
        music::MP3_Play(0);
        for (int poll = 0; poll < 50; ++poll) {
            played = played || music::MP3_Status(0) == 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        music::MP3_Close(0);
        written = capture.Written();
    }
    runtime::ShutdownMedia();
    const long extra = static_cast<long>(OpenDescriptors()) - static_cast<long>(descriptors);
    return "open " + std::to_string(loaded) + (played ? ", played" : ", silent") + ", stderr " +
           std::to_string(written) + " bytes, descriptors " + std::to_string(extra);
}

void SilentMp3(const fs::path& folder) {
    music_test::WriteFile(folder / "song.mp3", mpeg_test::SilentFrames(400));
}

// Valid frame headers over frames of 0xFF, which the decoder reports frame by frame.
void Mp3SyncFrames(const fs::path& folder, size_t size) {
    std::string frame(reinterpret_cast<const char*>(mpeg_test::kHeader), 4);
    frame.append(mpeg_test::kFrameBytes - 4, '\xFF');
    WriteRepeated(folder / "song.mp3", "", frame, size);
}

void Mp3HugeSparse(const fs::path& folder) {
    SilentMp3(folder);
    fs::resize_file(folder / "song.mp3", uintmax_t{1} << 30);
}

// The rotation's one song is listed as a file but stands in SFX\Menu\ as a FIFO.
void ListedSongIsFifo(const fs::path& folder) {
    music_test::WriteFile(folder / "SFX" / "song.mid", music_test::TinyMidi(8));
    fs::create_directories(folder / "SFX" / "Menu");
    MakeFifo(folder / "SFX" / "Menu" / "song.mid");
}

// A box drawn on a grey screen; how many pixels changed and the colour at (5, 5).
std::string Box(int32_t mode, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (runtime::PrepareSprites() == 0 || runtime::OpenGameScreen(800, 600, 32, "t") != 1) {
        return "no screen";
    }
    runtime::SetFramePacing(false);
    runtime::ClearFrame(kGreyColour);
    runtime::BeginDrawing(runtime::ScreenTarget());
    runtime::SetDrawingMode(mode);
    runtime::DrawBox(x, y, width, height, runtime::MakeColour(255, 0, 0));
    runtime::EndDrawing();
    const int32_t changed = testpix::CountScreenNot(kGrey);
    char at[16];
    std::snprintf(at, sizeof at, "%06X", testpix::Screen(5, 5));
    runtime::CloseGameScreen();
    return "changed " + std::to_string(changed) + ", (5,5) " + at;
}

void Nothing(const fs::path&) {}

void PutLe32(Bytes* image, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        image->push_back(static_cast<uint8_t>(value >> shift));
}

void PutChunk(Bytes* image, const char* id, const Bytes& body) {
    image->insert(image->end(), id, id + 4);
    PutLe32(image, static_cast<uint32_t>(body.size()));
    image->insert(image->end(), body.begin(), body.end());
}

// An 8-bit mono 11025 Hz image whose RIFF size says 0, with `between` chunks before "data".
std::string WaveWithRiffSizeZero(const std::vector<const char*>& between) {
    Bytes image = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    Bytes format;
    for (const uint32_t v : {1u | 1u << 16, 11025u, 11025u, 1u | 8u << 16}) PutLe32(&format, v);
    PutChunk(&image, "fmt ", format);
    for (const char* id : between) PutChunk(&image, id, {1, 2, 3, 4});
    PutChunk(&image, "data", Bytes(400, 128));
    const int32_t made = runtime::EffectFromWave(9, image.data(), image.size());
    runtime::ShutdownSound();
    return "made " + std::to_string(made);
}

struct HostileCase {
    const char* name;
    void (*prepare)(const fs::path& folder);
    std::string (*act)();
    const char* expected;
};

const HostileCase kCases[] = {
    {"PrefIsFifo", PrefFifo, Prefs, "open 0, KOPF 1"},
    {"PrefIsSparseTerabyte", PrefSparseTerabyte, Prefs, "open 1, KOPF 3"},
    {"PrefIsHundredMegabytesOfLines", PrefHundredMegabytesOfLines, Prefs, "open 1, KOPF 4"},
    {"PrefKeyPastTheFirstMebibyte", PrefKeyPastTheCap, Prefs, "open 1, KOPF 1"},
    {"PrefLinksToDevZero", PrefLinkToDevice, Prefs, "open 0, KOPF 1"},
    {"TagOfFifo", SongFifo, Tag, "'', 0 messages"},
    {"TagOfDevNull", SongLinkToDevice, Tag, "'', 0 messages"},
    {"OpenFifo", SongFifo, OpenSong, "open 0"},
    {"OpenDevNull", SongLinkToDevice, OpenSong, "open 0"},
    {"NumberInt32Max", Song, [] { return OpenNumbers(INT32_MAX); }, "open 0, listing 0"},
    {"NumberPastTheLargest", Song, [] { return OpenNumbers(65536); }, "open 0, listing 0"},
    {"NumberTheLargest", Song, [] { return OpenNumbers(65535); }, "open 1, listing 1"},
    {"NumberNegative", Song, [] { return OpenNumbers(INT32_MIN); }, "open 0, listing 0"},
    {"MediaOpenOfFifo", SongFifo, MediaSong, "open 0, silent, stderr 0 bytes, descriptors 0"},
    {"MediaOpenOfSilentMp3", SilentMp3, MediaSong, "open 1, played, stderr 0 bytes, descriptors 0"},
    {"MediaOpenOfTenMegabytesOfMp3SyncFrames",
     [](const fs::path& f) { Mp3SyncFrames(f, 10 * kMiB); }, MediaSong,
     "open 0, silent, stderr 0 bytes, descriptors 0"},
    {"MediaOpenOfMp3SyncFramesWithinTheCap", [](const fs::path& f) { Mp3SyncFrames(f, kMiB); },
     MediaSong, "open 0, silent, stderr 0 bytes, descriptors 0"},
    {"MediaOpenOfGigabyteMp3", Mp3HugeSparse, MediaSong,
     "open 0, silent, stderr 0 bytes, descriptors 0"},
    {"ListedSongIsFifoInItsFolder", ListedSongIsFifo, Rotation,
     "picked song.mid, played in 0 steps"},
    {"ListedNameLeadsOutOfItsFolder", SongNamedOutOfItsFolder, Rotation,
     "picked ..\\..\\outside.mid, played in 0 steps"},
    {"BoxFarBelowInOutlineMode", Nothing, [] { return Box(4, 0, 2147483000, 10, 2147483000); },
     "changed 0, (5,5) 808080"},
    {"BoxFarRightInOutlineMode", Nothing, [] { return Box(4, 2147483000, 0, 2147483000, 10); },
     "changed 0, (5,5) 808080"},
    {"BoxOverTheWholeRange", Nothing, [] { return Box(0, -10, -10, INT32_MAX, INT32_MAX); },
     "changed 480000, (5,5) FF0000"},
    {"BoxOutlineOverTheWholeRange", Nothing, [] { return Box(4, -10, -10, INT32_MAX, INT32_MAX); },
     "changed 0, (5,5) 808080"},
    {"BoxEndingPastInt32", Nothing, [] { return Box(0, 790, 5, INT32_MAX, 1); },
     "changed 10, (5,5) 808080"},
    {"OnePixelBoxInInvertMode", Nothing, [] { return Box(2, 5, 5, 1, 1); },
     "changed 1, (5,5) FF0000"},
    {"OnePixelBoxOffTheScreen", Nothing, [] { return Box(2, 800, 5, 1, 1); },
     "changed 0, (5,5) 808080"},
    {"WaveRiffSizeZeroDataAfterFmt", Nothing, [] { return WaveWithRiffSizeZero({}); }, "made 1"},
    {"WaveRiffSizeZeroChunkBeforeData", Nothing, [] { return WaveWithRiffSizeZero({"fact"}); },
     "made 0"},
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class Hostile : public ::testing::TestWithParam<HostileCase> {
  protected:
    void SetUp() override {
        messages = 0;
        runtime::SetMessageHook([](const char*, const char*) { ++messages; });
        music_test::WriteFile(folder_.path() / "sentinel.bin", Sentinel());
        ASSERT_NE(runtime::OpenFileForReading(kSentinel, "sentinel.bin"), 0);
        ASSERT_EQ(runtime::ReadFileBytes(kSentinel, Bytes(10).data(), 10), 10);
    }
    void TearDown() override {
        runtime::CloseAllFiles();
        runtime::ClosePrefs();
        runtime::SetMessageHook(nullptr);
    }
    static Bytes Sentinel() {
        Bytes bytes(300);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 13);
        return bytes;
    }

    music_test::ScratchFolder folder_;
};

TEST_P(Hostile, GivesItsPlainResultAndTouchesNothingElse) {
    const HostileCase& c = GetParam();
    c.prepare(folder_.path());
    if (IsSkipped()) return;
    ASSERT_FALSE(HasFatalFailure());
    const FifoRescue prefRescue(folder_.path() / "FIGURE.pref");
    const FifoRescue songRescue(folder_.path() / "song.mp3");
    const FifoRescue listedRescue(folder_.path() / "SFX" / "Menu" / "song.mid");
    EXPECT_EQ(c.act(), c.expected);
    EXPECT_FALSE(prefRescue.Rescued() || songRescue.Rescued() || listedRescue.Rescued())
        << "a service waited on a FIFO";

    // The file under another number still reads on where it was; no message came unasked.
    const Bytes sentinel = Sentinel();
    Bytes next(10);
    EXPECT_EQ(runtime::ReadFileBytes(kSentinel, next.data(), 10), 10);
    EXPECT_EQ(next, Bytes(sentinel.begin() + 10, sentinel.begin() + 20));
    EXPECT_EQ(runtime::OpenFileLength(kSentinel), 300);
    EXPECT_EQ(messages, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Hostile, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
