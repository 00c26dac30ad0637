// Demo recording and playback: the hooks around the frame loop, the random stream, the
// ActiveZombies reads and the music rotation, and the checksums that tie a file to a game.
#include "game/demo.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "game/command_line.h"
#include "game/state.h"
#include "music/rotation.h"
#include "runtime/files/files.h"
#include "runtime/input/input.h"
#include "runtime/process/process.h"
#include "runtime/screen/screen.h"

namespace game {
namespace {

constexpr uint64_t kCheckEvery = 60;
constexpr int32_t kKeyEscape = 1;

// 64-bit FNV-1a over the values a part is made of.
class PartSum {
public:
    void Add(int64_t value) {
        for (int shift = 0; shift < 64; shift += 8) {
            sum_ = runtime::Fnv1aByte(sum_, static_cast<uint8_t>(static_cast<uint64_t>(value) >> shift));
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
    for (const int64_t v : {State.PlayerX, State.PlayerY, State.ScreenWidth, State.ScreenHeight,
                            State.FacingLeft, int32_t{State.AimDX}, int32_t{State.AimDY},
                            State.AimAngle, State.JumpState, State.DoubleJumpUsed,
                            State.StepCounter, State.LegFrame, State.FiringPose}) {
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
    for (const int64_t v : {State.ShotLock, State.ShotTimer, State.ShotTargetX,
                            State.ShotTargetY, State.PelletsGone}) {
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

struct Recording {
    std::FILE* file = nullptr;
    uint32_t seed = 0;
    bool headerWritten = false;
    bool writeFailed = false;
    DemoCoder coder;
    DemoFrame frame;  // the frame being played
    uint64_t frames = 0;
    bool lastAway = false;  // the last frame written was played away from the window
    int32_t activeSeen = 0;
    uint32_t reads = 0;
    std::mutex drawLock;  // the spawner thread adds its draws, the main thread takes them
    std::vector<uint64_t> draws;
};

std::unique_ptr<Recording> recording;

void Write(const std::string& bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), recording->file) != bytes.size()) {
        recording->writeFailed = true;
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
        Write(EncodeDemoHeader({ProgramVersion(), r.seed, State.HeadChoice, State.BodyChoice}));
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
    Write(EncodeDemoFrame(r.coder, r.frame));
    ++r.frames;
    if (r.frames % kCheckEvery == 0) {
        Write(EncodeDemoChecksums(GameChecksums(r.frames, r.activeSeen, !r.frame.away)));
    }
    // A crash or a kill loses at most the frame being played.
    std::fflush(r.file);
    r.lastAway = r.frame.away;
    r.frame = DemoFrame{};
    r.reads = 0;
}

// --- playback ---------------------------------------------------------------------------

struct Playback {
    Demo demo;
    DemoMode mode = DemoMode::kPlay;
    size_t frame = 0;  // index of the frame being played
    size_t nextCheck = 0;
    std::vector<uint64_t> draws;  // every worker draw of the file, in order
    size_t nextDraw = 0;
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
    return p.frame < p.demo.frames.size() ? p.demo.frames[p.frame] : kNothing;
}

// The spawner's recorded draws that fell at this place in the stream go in first.
uint32_t ReplayStep(uint64_t step, int32_t) {
    Playback& p = *playback;
    while (p.nextDraw < p.draws.size() && p.draws[p.nextDraw] < step) {
        ++p.nextDraw;  // passed by already: the game has left the recorded stream
    }
    uint32_t skip = 0;
    while (p.nextDraw < p.draws.size() && p.draws[p.nextDraw] == step + skip) {
        ++p.nextDraw;
        ++skip;
    }
    return skip;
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
    ++p.frame;
    const std::vector<DemoChecksums>& checks = p.demo.checks;
    while (p.mode != DemoMode::kTime && p.nextCheck < checks.size() &&
           checks[p.nextCheck].frame == p.frame && !p.result.diverged) {
        CompareChecksums(checks[p.nextCheck++]);
    }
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
    r->file = std::fopen(path.c_str(), "wb");
    if (r->file == nullptr) {
        error = "cannot write the demo file " + path;
        return false;
    }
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
    if (r.frames > 0) {
        Write(EncodeDemoEnd(r.frames, GameChecksums(r.frames, r.activeSeen, !r.lastAway)));
    }
    const bool closed = std::fclose(r.file) == 0;
    const bool ok = closed && !r.writeFailed;
    recording.reset();
    if (!ok) {
        error = "some of the demo could not be written";
    }
    return ok;
}

bool BeginDemoPlayback(const std::string& path, DemoMode mode, StartOptions& options,
                       std::string& error) {
    std::vector<uint8_t> bytes;
    bool whole = false;
    if (!runtime::ReadRegularFile(path, kDemoMaxBytes + 1, &bytes, &whole)) {
        error = "cannot read the demo file " + path;
        return false;
    }
    auto p = std::make_unique<Playback>();
    p->demo = ReadDemo({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, error);
    if (!error.empty()) {
        error = path + ": " + error;
        return false;
    }
    if (p->demo.frames.empty()) {
        error = path + ": the demo holds no whole frame";
        return false;
    }
    for (const DemoFrame& frame : p->demo.frames) {
        p->draws.insert(p->draws.end(), frame.workerDraws.begin(), frame.workerDraws.end());
    }
    p->mode = mode;
    p->result.recordedFrames = p->demo.frames.size();
    p->result.cutShort = !p->demo.ended;
    p->result.programVersion = p->demo.header.programVersion;
    options.fixedSeed = true;
    options.seed = p->demo.header.seed;
    options.startSpawner = false;
    options.finalMessage = false;
    options.framePacing = mode == DemoMode::kPlay;
    options.figureGiven = true;
    options.headChoice = p->demo.header.headChoice;
    options.bodyChoice = p->demo.header.bodyChoice;
    options.hooks.afterPolls = ReplayAfterPolls;
    options.hooks.frameEnd = ReplayFrameEnd;
    playback = std::move(p);
    runtime::SetRandomStepHook(ReplayStep);
    ActiveZombiesWatch = ReplayRead;
    music::SetRotationHooks({ReplaySongStopped, ReplayPick});
    return true;
}

bool DemoPlaybackGoesOn() {
    const Playback& p = *playback;
    return p.frame < p.demo.frames.size() && !p.result.diverged && !p.escape;
}

DemoResult EndDemoPlayback() {
    RemoveHooks();
    if (!playback) {
        return {};
    }
    DemoResult result = playback->result;
    result.frames = playback->frame;
    result.stoppedEarly = !result.diverged && result.frames < result.recordedFrames;
    playback.reset();
    return result;
}

}  // namespace game
