// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The MIDI music engine: song loading with a memory of refused files, the render thread and
// the ring of rendered frames that the mixer's music hook drains.
#include "runtime/sound/midi_engine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/files/files.h"
#include "runtime/platform/platform.h"
#include "runtime/sound/library_log.h"
#include "runtime/sound/midi_engine_testing.h"
#include "runtime/sound/sequencer.h"
#include "runtime/sound/synth.h"

namespace runtime {
namespace {

// The ring holds up to kRingFrames rendered frames; the thread keeps about kAheadFrames
// (190 ms at 44100 Hz) ready, enough to ride out a busy machine, and renders kChunkFrames
// at a time outside every lock.
constexpr size_t kRingFrames = 16384;
constexpr size_t kAheadFrames = 8192;
constexpr int32_t kChunkFrames = 512;
constexpr size_t kRememberedRefusals = 256;

struct Loader {
    std::mutex mutex;
    std::map<std::string, FileStamp> refused;
    std::atomic<int64_t> filesRead{0};
};

struct Engine {
    std::mutex mutex;  // guards everything below; held only for copies, never for rendering
    std::condition_variable wake;
    std::thread thread;
    bool running = false;
    bool quit = false;
    bool synthReady = false;   // the render thread has made its synthesiser
    bool synthFailed = false;  // or found that none can be made
    int32_t rate = 44100;
    int32_t channels = 2;
    // What the main thread asked for; every new request has a new generation.
    uint64_t generation = 0;
    std::shared_ptr<const MidiSong> song;
    int32_t fromMillis = 0;
    int32_t toMillis = -1;
    bool paused = false;
    int32_t gainQ15 = 1 << 15;
    // Rendered frames of the current generation, interleaved stereo.
    std::vector<int16_t> ring = std::vector<int16_t>(2 * kRingFrames);
    size_t ringStart = 0;
    size_t ringFrames = 0;
    bool endInRing = false;        // the song's last frame has been rendered
    bool finished = false;         // and handed to the mixer
    int64_t playedFrames = 0;      // handed to the mixer since the song started
    uint64_t takenGeneration = 0;  // the request the thread last took up
};

// Never destroyed: the mixer's thread may call the hook until the process ends.
Engine& TheEngine() {
    static Engine* engine = new Engine;
    return *engine;
}

Loader& TheLoader() {
    static Loader* loader = new Loader;
    return *loader;
}

// A process that ends without ShutdownMedia (a test program) still joins the thread.
struct JoinAtExit {
    ~JoinAtExit() { ShutdownMidiEngine(); }
} joinAtExit;

bool RefusedBefore(const std::string& path, const FileStamp& stamp) {
    Loader& loader = TheLoader();
    const std::lock_guard<std::mutex> lock(loader.mutex);
    const auto found = loader.refused.find(path);
    return found != loader.refused.end() && found->second == stamp;
}

void Remember(const std::string& path, const FileStamp& stamp) {
    Loader& loader = TheLoader();
    const std::lock_guard<std::mutex> lock(loader.mutex);
    if (loader.refused.size() >= kRememberedRefusals) loader.refused.clear();
    loader.refused[path] = stamp;
}

int16_t ToSample(float value) {
    return static_cast<int16_t>(std::lrint(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

void ToSamples(const float* in, int16_t* out, size_t count) {
    for (size_t i = 0; i < count; ++i) out[i] = ToSample(in[i]);
}

void ClearRing(Engine& e) {
    e.ringStart = 0;
    e.ringFrames = 0;
    e.endInRing = false;
    e.finished = false;
    e.playedFrames = 0;
}

// Appends rendered frames; the thread never renders more than the ring has room for.
void PushFrames(Engine& e, const int16_t* stereo, size_t frames) {
    for (size_t i = 0; i < frames; ++i) {
        const size_t slot = (e.ringStart + e.ringFrames + i) % kRingFrames;
        e.ring[2 * slot] = stereo[2 * i];
        e.ring[2 * slot + 1] = stereo[2 * i + 1];
    }
    e.ringFrames += frames;
}

// One frame of the ring into the mixer's frame layout, scaled.
void PutFrame(const Engine& e, size_t slot, int16_t* out) {
    const int32_t left = e.ring[2 * slot] * e.gainQ15 >> 15;
    const int32_t right = e.ring[2 * slot + 1] * e.gainQ15 >> 15;
    if (e.channels == 1) {
        out[0] = static_cast<int16_t>((left + right) / 2);
        return;
    }
    out[0] = static_cast<int16_t>(left);
    out[1] = static_cast<int16_t>(right);
    std::fill(out + 2, out + e.channels, int16_t{0});
}

// Takes up the main thread's latest request: a new song and stretch, or silence. The lock
// is let go while the sequencer starts (a seek sends every controller before the point).
void TakeRequest(Engine& e, Sequencer& sequencer, std::unique_lock<std::mutex>& lock) {
    const std::shared_ptr<const MidiSong> song = e.song;
    const int32_t from = e.fromMillis;
    const int32_t to = e.toMillis;
    e.takenGeneration = e.generation;
    lock.unlock();
    if (song) {
        sequencer.Start(song, from, to);
    } else {
        sequencer.Stop();
    }
    lock.lock();
}

// Renders one chunk outside the lock and hands it to the ring, unless a new request came
// in meanwhile (then the chunk belongs to nothing and is dropped).
void RenderChunk(Engine& e, Sequencer& sequencer, std::unique_lock<std::mutex>& lock,
                 uint64_t generation) {
    static thread_local std::vector<float> rendered(2 * kChunkFrames);
    static thread_local std::vector<int16_t> samples(2 * kChunkFrames);
    lock.unlock();
    const int32_t frames = sequencer.Render(rendered.data(), kChunkFrames);
    ToSamples(rendered.data(), samples.data(), 2 * static_cast<size_t>(frames));
    const bool ended = sequencer.Finished();
    lock.lock();
    if (e.generation != generation) return;
    PushFrames(e, samples.data(), static_cast<size_t>(frames));
    e.endInRing = ended;
    if (ended && e.ringFrames == 0) e.finished = true;
}

// Said once in the program's life, however often the engine starts again.
void ReportNoSynth() {
    static std::once_flag reported;
    std::call_once(reported, [] {
        LogLibraryMessage("synthesiser", true,
                          "no synthesiser could be made; MIDI songs are skipped");
    });
}

// The render thread: the synthesiser is made here, so the soundfont never loads on the main
// thread; then it follows the requests, keeping the ring filled ahead, until quit.
void RenderLoop(int32_t rate) {
    Engine& e = TheEngine();
    std::unique_ptr<MidiSynth> synth = MakeGeneralMidiSynth(rate);
    if (!synth) ReportNoSynth();
    std::unique_lock<std::mutex> lock(e.mutex);
    e.synthReady = synth != nullptr;
    e.synthFailed = synth == nullptr;
    if (!synth) {
        e.wake.wait(lock, [&] { return e.quit; });
        return;
    }
    Sequencer sequencer(*synth, rate);
    uint64_t seen = e.generation - 1;
    while (!e.quit) {
        if (e.generation != seen) {
            seen = e.generation;
            TakeRequest(e, sequencer, lock);
        } else if (!e.song || e.endInRing || e.ringFrames >= kAheadFrames) {
            e.wake.wait(lock);
        } else {
            RenderChunk(e, sequencer, lock, seen);
        }
    }
}

// A new request for the thread; the frames rendered for the old one are dropped.
void Request(std::shared_ptr<const MidiSong> song, int32_t from, int32_t to) {
    Engine& e = TheEngine();
    {
        const std::lock_guard<std::mutex> lock(e.mutex);
        ++e.generation;
        e.song = std::move(song);
        e.fromMillis = from;
        e.toMillis = to;
        e.paused = false;
        ClearRing(e);
    }
    e.wake.notify_all();
}

// Ctrl+C and SIGTERM are for the main thread: the render thread, and the synthesiser's own
// threads that it starts, are made with them blocked (a new thread inherits the mask).
std::thread StartRenderThread(int32_t rate) {
    return platform::StartQuietThread([rate] { RenderLoop(rate); });
}

}  // namespace

std::shared_ptr<const MidiSong> LoadMidiSong(const std::string& name, int fd,
                                             const FileStamp& stamp) {
    if (RefusedBefore(name, stamp)) return nullptr;
    std::vector<uint8_t> bytes;
    bool whole = false;
    std::optional<MidiSong> song;
    if (stamp.size <= static_cast<int64_t>(kMaxMidiFileBytes)) {
        ++TheLoader().filesRead;
        if (ReadOpenFile(fd, kMaxMidiFileBytes, &bytes, &whole) && whole) {
            song = ReadMidiSong(bytes.data(), bytes.size());
        }
    }
    if (!song) {
        Remember(name, stamp);
        return nullptr;
    }
    return std::make_shared<const MidiSong>(std::move(*song));
}

bool MidiSynthFailed() {
    Engine& e = TheEngine();
    const std::lock_guard<std::mutex> lock(e.mutex);
    return e.synthFailed;
}

void PrepareMidiEngine(int32_t rate, int32_t channels) {
    Engine& e = TheEngine();
    const std::lock_guard<std::mutex> lock(e.mutex);
    if (e.running) return;
    e.running = true;
    e.quit = false;
    e.rate = rate;
    e.channels = std::max(channels, 1);
    e.song.reset();
    ClearRing(e);
    e.thread = StartRenderThread(rate);
}

void MidiMusicHook(void*, uint8_t* stream, int bytes) {
    Engine& e = TheEngine();
    std::memset(stream, 0, static_cast<size_t>(bytes));
    {
        const std::lock_guard<std::mutex> lock(e.mutex);
        if (!e.song || e.paused || e.finished) return;
        auto* out = reinterpret_cast<int16_t*>(stream);
        const size_t wanted = static_cast<size_t>(bytes) / (2 * static_cast<size_t>(e.channels));
        const size_t frames = std::min(wanted, e.ringFrames);
        for (size_t i = 0; i < frames; ++i) {
            PutFrame(e, (e.ringStart + i) % kRingFrames, out + i * static_cast<size_t>(e.channels));
        }
        e.ringStart = (e.ringStart + frames) % kRingFrames;
        e.ringFrames -= frames;
        e.playedFrames += static_cast<int64_t>(frames);
        if (e.endInRing && e.ringFrames == 0) e.finished = true;
    }
    e.wake.notify_all();
}

void PlayMidiSong(std::shared_ptr<const MidiSong> song, int32_t fromMillis, int32_t toMillis) {
    Request(std::move(song), std::max(fromMillis, 0), toMillis);
}

void StopMidiSong() { Request(nullptr, 0, -1); }

void PauseMidiSong(bool paused) {
    Engine& e = TheEngine();
    const std::lock_guard<std::mutex> lock(e.mutex);
    e.paused = paused;
}

void SetMidiVolume(double gain) {
    Engine& e = TheEngine();
    const std::lock_guard<std::mutex> lock(e.mutex);
    e.gainQ15 = static_cast<int32_t>(std::lround(std::clamp(gain, 0.0, 1.0) * (1 << 15)));
}

bool MidiSongActive() {
    Engine& e = TheEngine();
    const std::lock_guard<std::mutex> lock(e.mutex);
    return e.song != nullptr && !e.finished && !e.synthFailed;
}

int32_t MidiSongPositionMillis() {
    Engine& e = TheEngine();
    const std::lock_guard<std::mutex> lock(e.mutex);
    const int64_t millis = e.fromMillis + e.playedFrames * 1000 / e.rate;
    return static_cast<int32_t>(std::min<int64_t>(millis, INT32_MAX));
}

void ShutdownMidiEngine() {
    Engine& e = TheEngine();
    std::thread thread;
    {
        const std::lock_guard<std::mutex> lock(e.mutex);
        if (!e.running) return;
        e.quit = true;
        e.running = false;
        e.synthReady = false;
        e.synthFailed = false;
        e.song.reset();
        ClearRing(e);
        thread = std::move(e.thread);
    }
    e.wake.notify_all();
    thread.join();
}

std::vector<int16_t> RenderMidiSong(const MidiSong& song, int32_t fromMillis, int32_t rate) {
    std::vector<int16_t> out;
    std::unique_ptr<MidiSynth> synth = MakeGeneralMidiSynth(rate);
    if (!synth) return out;
    Sequencer sequencer(*synth, rate);
    sequencer.Start(std::make_shared<const MidiSong>(song), fromMillis, -1);
    std::vector<float> rendered(2 * kChunkFrames);
    while (!sequencer.Finished()) {
        const int32_t frames = sequencer.Render(rendered.data(), kChunkFrames);
        const size_t at = out.size();
        out.resize(at + 2 * static_cast<size_t>(frames));
        ToSamples(rendered.data(), out.data() + at, 2 * static_cast<size_t>(frames));
    }
    return out;
}

bool MidiSynthReady() {
    Engine& e = TheEngine();
    const std::lock_guard<std::mutex> lock(e.mutex);
    return e.synthReady;
}

bool MidiEngineRenderedAhead() {
    Engine& e = TheEngine();
    const std::lock_guard<std::mutex> lock(e.mutex);
    return e.synthFailed || (e.synthReady && e.takenGeneration == e.generation &&
                             (!e.song || e.endInRing || e.ringFrames >= kAheadFrames));
}

int64_t MidiFilesRead() { return TheLoader().filesRead.load(); }

}  // namespace runtime
