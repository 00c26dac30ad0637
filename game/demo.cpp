// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Demo recording and playback: the hooks around the frame loop, the random stream, the
// ActiveZombies reads and the music rotation, and the checksums that tie a file to a game.
#include "game/demo.h"

#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "game/command_line.h"
#include "game/demo_io.h"
#include "game/demo_testing.h"
#include "game/state.h"
#include "music/rotation.h"
#include "runtime/input/input.h"
#include "runtime/process/process.h"
#include "runtime/screen/screen.h"
#include "runtime/text/text.h"

namespace game {
namespace {

constexpr uint64_t kCheckEvery = 60;
constexpr int32_t kKeyEscape = 1;

// 64-bit FNV-1a over the values a part is made of.
class PartSum {
  public:
    void Add(int64_t value) {
        for (int shift = 0; shift < 64; shift += 8) {
            sum_ = runtime::Fnv1aByte(sum_,
                                      static_cast<uint8_t>(static_cast<uint64_t>(value) >> shift));
        }
    }
    void Add(const std::string& text) {
        Add(static_cast<int64_t>(text.size()));
        for (const char c : text) {
            sum_ = runtime::Fnv1aByte(sum_, static_cast<uint8_t>(c));
        }
    }
    void Add(const ZombieColumn& column) {
        for (const int32_t value : column) {
            Add(value);
        }
    }
    void Add(const std::vector<std::string>& list) {
        Add(static_cast<int64_t>(list.size()));
        for (const std::string& text : list) {
            Add(text);
        }
    }
    uint64_t sum() const { return sum_; }

  private:
    uint64_t sum_ = runtime::kFnv1aStart;
};

uint64_t FigureSum() {
    PartSum s;
    for (const int64_t v :
         {State.PlayerX, State.PlayerY, State.ScreenWidth, State.ScreenHeight, State.FacingLeft,
          int32_t{State.AimDX}, int32_t{State.AimDY}, State.AimAngle, State.JumpState,
          State.DoubleJumpUsed, State.StepCounter, State.LegFrame, State.FiringPose}) {
        s.Add(v);
    }
    s.Add(State.HeadChoice);
    s.Add(State.BodyChoice);
    return s.sum();
}

uint64_t HealthSum() {
    PartSum s;
    for (const int64_t v : {State.Health, State.BiteCounter, State.HealthColour, State.Kills,
                            State.DeadInRound, State.GameOver}) {
        s.Add(v);
    }
    return s.sum();
}

uint64_t ShotSum() {
    PartSum s;
    for (const int64_t v : {State.ShotLock, State.ShotTimer, State.ShotTargetX, State.ShotTargetY,
                            State.PelletsGone}) {
        s.Add(v);
    }
    s.Add(PelletGone);
    for (const auto* list : {&Pellets.PelletX, &Pellets.PelletY, &Pellets.PelletStepX,
                             &Pellets.PelletStepY, &Pellets.PelletAimY}) {
        s.Add(*list);
    }
    return s.sum();
}

uint64_t HordeSum(int32_t activeSeen) {
    PartSum s;
    s.Add(activeSeen);
    for (const ZombieColumn* column :
         {&Zombies.ZombieX, &Zombies.ZombieHP, &Zombies.ZombieCounted, &Zombies.ZombieHeadVariant,
          &Zombies.ZombieTorsoVariant, &Zombies.ZombieHeadSprite, &Zombies.ZombieTorsoSprite,
          &Zombies.ZombieArmSprite, &Zombies.ZombieLegSprite, &Zombies.ZombieStepFrame,
          &Zombies.ZombieStepTicks, &Zombies.ZombieTorsoOffset, &Zombies.ZombieArmOffset}) {
        s.Add(*column);
    }
    return s.sum();
}

uint64_t MusicSum() {
    PartSum s;
    s.Add(State.SongCounter);
    s.Add(State.SongPick);
    s.Add(State.SongFile);
    return s.sum();
}

// --- recording --------------------------------------------------------------------------

// Frames in a row whose writes may fail (a full disk) before the recording stops.
constexpr uint64_t kRetryFrames = 600;

struct Recording {
    int fd = -1;
    std::string path;
    uint32_t seed = 0;
    bool headerWritten = false;
    DemoCoder coder;
    DemoFrame frame;  // the frame being played
    uint64_t frames = 0;
    bool lastAway = false;  // the last frame written was played away from the window
    int32_t activeSeen = 0;
    uint32_t reads = 0;
    std::mutex drawLock;  // the spawner thread adds its draws, the main thread takes them
    std::vector<uint64_t> draws;
    std::string pending;       // whole chunks not yet in the file
    uint64_t written = 0;      // where the file's last whole chunk ends
    uint64_t wholeFrames = 0;  // frames wholly in the file
    uint64_t failing = 0;      // frames in a row whose writes failed
    bool stopped = false;      // the disk stayed full: nothing more is written
};

std::unique_ptr<Recording> recording;

// Frames whose writes fail on purpose (demo_testing.h): [diskFullFrom, diskFullTo).
uint64_t diskFullFrom = 0;
uint64_t diskFullTo = 0;

bool WriteAt(Recording& r, std::string_view bytes, uint64_t offset) {
    if (r.frames >= diskFullFrom && r.frames < diskFullTo) {
        WriteRecordingAt(r.fd, bytes.substr(0, bytes.size() / 2), offset);  // a part, then full
        return false;
    }
    return WriteRecordingAt(r.fd, bytes, offset);
}

// Writes the pending chunks after the last whole one. A write that failed before is undone
// first (the file cut back to that chunk's end), so the file always ends on a whole chunk.
bool WritePending(Recording& r) {
    if (r.pending.empty()) {
        return true;
    }
    if ((r.failing > 0 && !CutRecording(r.fd, r.written)) || !WriteAt(r, r.pending, r.written)) {
        return false;
    }
    r.written += r.pending.size();
    r.pending.clear();
    r.wholeFrames = r.frames;
    r.failing = 0;
    return true;
}

// The disk stays full: the file keeps its whole chunks, the game goes on unrecorded.
void StopRecording(Recording& r) {
    CutRecording(r.fd, r.written);
    r.pending.clear();
    r.stopped = true;
    std::fprintf(stderr,
                 "vexmoor: %s: the disk takes no more: the recording stopped at frame %llu\n",
                 r.path.c_str(), static_cast<unsigned long long>(r.wholeFrames));
}

void Write(Recording& r) {
    if (WritePending(r)) {
        return;
    }
    if (++r.failing >= kRetryFrames) {
        StopRecording(r);
    }
}

uint32_t RecordStep(uint64_t step, int32_t worker) {
    if (worker != 0) {
        const std::lock_guard<std::mutex> lock(recording->drawLock);
        recording->draws.push_back(step);
    }
    return 0;
}

int32_t RecordRead(int32_t read) {
    Recording& r = *recording;
    if (read != r.activeSeen) {
        r.frame.raises.push_back({r.reads, read});
        r.activeSeen = read;
    }
    ++r.reads;
    return read;
}

bool RecordSongStopped(bool stopped) {
    recording->frame.songPicked = stopped;
    return stopped;
}

void RecordPick(std::string& songFile) { recording->frame.songFile = songFile; }

bool RecordAfterPolls(bool away) {
    Recording& r = *recording;
    if (!r.headerWritten) {
        r.pending +=
            EncodeDemoHeader({ProgramVersion(), r.seed, State.HeadChoice, State.BodyChoice});
        r.headerWritten = true;
    }
    r.frame.input = runtime::LastPolledInput();
    r.frame.away = away;
    return away;
}

void RecordFrameEnd() {
    Recording& r = *recording;
    {
        const std::lock_guard<std::mutex> lock(r.drawLock);
        r.frame.workerDraws.swap(r.draws);
    }
    if (!r.stopped) {
        r.pending += EncodeDemoFrame(r.coder, r.frame);
        ++r.frames;
        if (r.frames % kCheckEvery == 0) {
            r.pending += EncodeDemoChecksums(GameChecksums(r.frames, r.activeSeen, !r.frame.away));
        }
        // Written at once: a crash or a kill loses at most the frame being played.
        Write(r);
    }
    r.lastAway = r.frame.away;
    r.frame = DemoFrame{};
    r.reads = 0;
}

// --- playback ---------------------------------------------------------------------------

// Runs of the spawner's recorded draws not yet reached, kept at most this many: a game that
// follows its recording leaves one run, plus the gaps its own draws of one frame fill.
constexpr size_t kMostDrawRuns = size_t{1} << 16;

// Draws at the steps first .. first + count - 1.
struct DrawRun {
    uint64_t first = 0;
    uint64_t count = 0;
    uint64_t end() const { return first + count; }
};

struct Playback {
    DemoInput file;
    std::unique_ptr<DemoReader> reader;
    DemoMode mode = DemoMode::kPlay;
    DemoFrame current;                  // the frame being played
    std::vector<DemoChecksums> checks;  // the sets recorded after it
    bool haveFrame = false;
    uint64_t frame = 0;         // frames played
    std::deque<DrawRun> draws;  // the recorded draws ahead, in step order
    size_t nextRaise = 0;
    uint32_t reads = 0;
    int32_t activeSeen = 0;
    bool escape = false;
    DemoResult result;
};

std::unique_ptr<Playback> playback;

// The frame being played; past the last one (a caller that plays on), a frame of nothing.
const DemoFrame& CurrentFrame() {
    static const DemoFrame kNothing;
    const Playback& p = *playback;
    return p.haveFrame ? p.current : kNothing;
}

void AddDraws(Playback& p, const std::vector<uint64_t>& steps) {
    for (const uint64_t step : steps) {
        if (!p.draws.empty() && p.draws.back().end() == step) {
            ++p.draws.back().count;
            continue;
        }
        p.draws.push_back({step, 1});
        if (p.draws.size() > kMostDrawRuns) {
            p.draws.pop_front();  // the game left the recorded stream long ago
        }
    }
}

// The next frame from the file, its draws ahead of the game; a fault (the file changed
// since it was checked) ends the playback as damaged.
void TakeNextFrame(Playback& p) {
    std::string error;
    p.haveFrame = p.reader->NextFrame(p.current, p.checks, error);
    if (!error.empty()) {
        p.result.damage = error;
    }
    if (p.haveFrame) {
        AddDraws(p, p.current.workerDraws);
    }
}

// The spawner's recorded draws that fall at this place in the stream go in first.
uint32_t ReplayStep(uint64_t step, int32_t) {
    std::deque<DrawRun>& draws = playback->draws;
    while (!draws.empty() && draws.front().end() <= step) {
        draws.pop_front();  // passed by already: the game has left the recorded stream
    }
    if (draws.empty() || draws.front().first > step) {
        return 0;
    }
    const uint64_t skip = draws.front().end() - step;
    draws.pop_front();
    return static_cast<uint32_t>(skip);
}

int32_t ReplayRead(int32_t) {
    Playback& p = *playback;
    const std::vector<DemoRaise>& raises = CurrentFrame().raises;
    if (p.nextRaise < raises.size() && raises[p.nextRaise].read == p.reads) {
        p.activeSeen = raises[p.nextRaise++].value;
        State.ActiveZombies.store(p.activeSeen, std::memory_order_relaxed);
    }
    ++p.reads;
    return p.activeSeen;
}

bool ReplaySongStopped(bool) { return CurrentFrame().songPicked; }

void ReplayPick(std::string& songFile) { songFile = CurrentFrame().songFile; }

bool ReplayAfterPolls(bool) {
    Playback& p = *playback;
    p.escape = runtime::KeyHeld(kKeyEscape) != 0;  // the live keyboard, before the replay
    runtime::ReplacePolledInput(CurrentFrame().input);
    p.nextRaise = 0;
    p.reads = 0;
    return CurrentFrame().away;
}

// The recorded checksums of this frame against the game's; the line names what differs.
void CompareChecksums(const DemoChecksums& recorded) {
    Playback& p = *playback;
    const bool pixels = (recorded.parts & (1u << kPartPixels)) != 0 && runtime::ScreenAway() == 0;
    const DemoChecksums now = GameChecksums(recorded.frame, p.activeSeen, pixels);
    std::string differing;
    for (uint32_t part = 0; part < kDemoParts; ++part) {
        const uint32_t bit = 1u << part;
        if ((recorded.parts & now.parts & bit) != 0 && recorded.sums[part] != now.sums[part]) {
            differing += (differing.empty() ? "" : "; ") + DemoPartName(part);
        }
    }
    if (differing.empty()) {
        ++p.result.checked;
        return;
    }
    p.result.diverged = true;
    p.result.divergence = "the demo diverges at frame " + std::to_string(recorded.frame) +
                          ", where these differ from the recording: " + differing;
}

void ReplayFrameEnd() {
    Playback& p = *playback;
    if (!p.haveFrame) {
        return;
    }
    ++p.frame;
    for (const DemoChecksums& checks : p.checks) {
        if (p.mode != DemoMode::kTime && !p.result.diverged) {
            CompareChecksums(checks);
        }
    }
    TakeNextFrame(p);
}

// The whole file read once before anything is played: a fault anywhere refuses it.
bool CheckWholeDemo(Playback& p, std::string& error) {
    DemoReader reader(p.file.FromStart());
    DemoHeader header;
    if (!reader.ReadHeader(header, error)) {
        return false;
    }
    DemoFrame frame;
    std::vector<DemoChecksums> checks;
    while (reader.NextFrame(frame, checks, error)) {
    }
    if (error.empty() && reader.frames() == 0) {
        error = "the demo holds no whole frame";
    }
    p.result.recordedFrames = reader.frames();
    p.result.cutShort = !reader.ended();
    return error.empty();
}

void RemoveHooks() {
    runtime::SetRandomStepHook(nullptr);
    ActiveZombiesWatch = nullptr;
    music::SetRotationHooks({});
}

}  // namespace

DemoChecksums GameChecksums(uint64_t frame, int32_t activeSeen, bool withPixels) {
    DemoChecksums checks;
    checks.frame = frame;
    checks.sums[kPartFigure] = FigureSum();
    checks.sums[kPartHealth] = HealthSum();
    checks.sums[kPartShot] = ShotSum();
    checks.sums[kPartHorde] = HordeSum(activeSeen);
    checks.sums[kPartMusic] = MusicSum();
    checks.parts = (1u << kPartPixels) - 1;
    const uint64_t pixels = withPixels ? runtime::FrameChecksum() : 0;  // 0: no screen
    if (pixels != 0) {
        checks.sums[kPartPixels] = pixels;
        checks.parts |= 1u << kPartPixels;
    }
    return checks;
}

std::string DemoPartName(uint32_t part) {
    switch (part) {
        case kPartFigure:
            return "the figure (position, aim, jump, pose)";
        case kPartHealth:
            return "health, bites and kills";
        case kPartShot:
            return "the shot and its pellets";
        case kPartHorde:
            return "the horde (ActiveZombies, ZombieTable)";
        case kPartMusic:
            return "the music rotation";
        case kPartPixels:
            return "the frame's pixels";
        default:
            return "part " + std::to_string(part);
    }
}

bool BeginDemoRecording(const std::string& path, StartOptions& options, std::string& error) {
    auto r = std::make_unique<Recording>();
    r->fd = OpenRecordingFile(path, error);
    if (r->fd < 0) {
        return false;
    }
    r->path = path;
    if (!options.fixedSeed) {
        // The seed the generator would have taken anyway: the clock's milliseconds.
        options.fixedSeed = true;
        options.seed = static_cast<uint32_t>(runtime::SteadyMicroseconds() / 1000);
    }
    r->seed = options.seed;
    recording = std::move(r);
    runtime::SetRandomStepHook(RecordStep);
    ActiveZombiesWatch = RecordRead;
    music::SetRotationHooks({RecordSongStopped, RecordPick});
    options.hooks.afterPolls = RecordAfterPolls;
    options.hooks.frameEnd = RecordFrameEnd;
    return true;
}

bool EndDemoRecording(std::string& error) {
    if (!recording) {
        return true;
    }
    RemoveHooks();
    Recording& r = *recording;
    if (r.frames > 0 && !r.stopped) {
        r.pending += EncodeDemoEnd(r.frames, GameChecksums(r.frames, r.activeSeen, !r.lastAway));
    }
    if (!r.stopped && !WritePending(r)) {
        StopRecording(r);
    }
    const bool closed = CloseRecording(r.fd);
    recording.reset();
    if (!closed) {
        error = "some of the demo could not be written";
    }
    return closed;
}

void SetDemoDiskFull(uint64_t firstFrame, uint64_t frames) {
    diskFullFrom = firstFrame;
    diskFullTo = firstFrame + frames;
}

bool BeginDemoPlayback(const std::string& path, DemoMode mode, StartOptions& options,
                       std::string& error) {
    auto p = std::make_unique<Playback>();
    if (!p->file.Open(path)) {
        error = "cannot read the demo file " + path;
        return false;
    }
    DemoHeader header;
    if (CheckWholeDemo(*p, error)) {
        p->reader = std::make_unique<DemoReader>(p->file.FromStart());
        p->reader->ReadHeader(header, error);
    }
    if (!error.empty()) {
        error = path + ": " + error;
        return false;
    }
    p->mode = mode;
    p->result.programVersion = header.programVersion;
    options.fixedSeed = true;
    options.seed = header.seed;
    options.startSpawner = false;
    options.finalMessage = false;
    options.framePacing = mode == DemoMode::kPlay;
    options.figureGiven = true;
    options.headChoice = header.headChoice;
    options.bodyChoice = header.bodyChoice;
    options.hooks.afterPolls = ReplayAfterPolls;
    options.hooks.frameEnd = ReplayFrameEnd;
    TakeNextFrame(*p);  // its draws may fall among those of the start-up
    playback = std::move(p);
    runtime::SetRandomStepHook(ReplayStep);
    ActiveZombiesWatch = ReplayRead;
    music::SetRotationHooks({ReplaySongStopped, ReplayPick});
    return true;
}

bool DemoPlaybackGoesOn() {
    const Playback& p = *playback;
    return p.haveFrame && !p.result.diverged && !p.escape;
}

DemoResult EndDemoPlayback() {
    RemoveHooks();
    if (!playback) {
        return {};
    }
    DemoResult result = playback->result;
    result.frames = playback->frame;
    result.stoppedEarly =
        !result.diverged && result.damage.empty() && result.frames < result.recordedFrames;
    playback.reset();
    return result;
}

}  // namespace game
