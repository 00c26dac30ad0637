// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Where a heard test's sound goes and is recorded, as players have it: SDL's disk audio
// driver writing the mixer's output to a file, or a PulseAudio server of the test's own whose
// null sink's monitor parec records into a file. Either way the file grows as the sound
// plays, in 44100 Hz signed 16-bit stereo.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/heard/recording.h"

extern char** environ;

// LeakSanitizer's own hook, read when a program built with it starts; one test program
// includes this header once. libpulse keeps a small allocation of its own past SDL's close
// of the audio device (SDL has unloaded the library by then, so the report cannot name our
// caller).
extern "C" const char* __lsan_default_suppressions() { return "leak:libpulse.so\n"; }

namespace heard {

enum class Output { kDisk, kPulse };

inline const char* Name(Output output) { return output == Output::kDisk ? "disk" : "pulse"; }

inline void PrintTo(Output output, std::ostream* out) { *out << Name(output); }

// A program started without a shell (the arguments are words, never parsed), with `env`
// over the test's environment, its standard output into `out` and its errors into `err`
// where they are named; 0 when it could not start.
inline pid_t Spawn(const std::vector<std::string>& words, const std::vector<std::string>& env,
                   const std::filesystem::path& out, const std::filesystem::path& err = {}) {
    std::vector<char*> argv;
    for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> own;
    for (char** e = environ; *e != nullptr; ++e) own.emplace_back(*e);
    own.insert(own.end(), env.begin(), env.end());  // later entries win in getenv's search
    std::vector<char*> envp;
    for (auto it = own.rbegin(); it != own.rend(); ++it) envp.push_back(it->data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!err.empty()) {
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
    }
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : 0;
}

inline int WaitFor(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline void Stop(pid_t* pid) {
    if (*pid > 0) {
        kill(*pid, SIGTERM);
        WaitFor(*pid);
    }
    *pid = 0;
}

class AudioOut {
  public:
    // Points SDL at the output and starts recording into folder/out.raw. `fast` lets the disk
    // driver write faster than the sound would play (a whole song in a fraction of its
    // length); the PulseAudio server keeps its own clock.
    AudioOut(Output output, const std::filesystem::path& folder, bool fast = false)
        : file_(folder / "out.raw") {
        if (output == Output::kDisk) {
            setenv("SDL_AUDIODRIVER", "disk", 1);
            setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
            if (fast) setenv("SDL_DISKAUDIODELAY", "5", 1);  // 23 ms of sound each 5 ms
            ready_ = true;
            return;
        }
        StartPulse(folder / "pulse");
    }

    ~AudioOut() {
        StopRecording();
        Stop(&server_);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
        unsetenv("PULSE_SERVER");
    }

    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    // False (and why) when the output could not be set up.
    bool Ready() const { return ready_; }
    const std::string& Problem() const { return problem_; }
    const std::filesystem::path& File() const { return file_; }

    // Ends the recording (after the game closed its audio device): the file is whole.
    void StopRecording() { Stop(&recorder_); }

    // For a failure's message: the PulseAudio server's playback streams as it sees them now,
    // and the end of its log (empty on the disk driver).
    std::string ServerView() const {
        if (server_ == 0) return {};
        const std::filesystem::path streams = dir_ / "streams.txt";
        const pid_t probe = Spawn({"pactl", "list", "short", "sink-inputs"}, env_, streams);
        if (probe != 0) WaitFor(probe);
        return "the server's playback streams:\n" + Tail(streams, 20) + "the server's log ends:\n" +
               Tail(dir_ / "server.log", 40);
    }

  private:
    // The server in a private runtime folder and home, one null sink, clients admitted on
    // its socket alone; as root it warns and runs all the same.
    void StartPulse(const std::filesystem::path& dir) {
        dir_ = dir;
        std::error_code error;
        std::filesystem::create_directories(dir / "run", error);
        std::filesystem::create_directories(dir / "home", error);
        std::filesystem::permissions(dir / "run", std::filesystem::perms::owner_all, error);
        const std::string socket = (dir / "run" / "native").string();
        env_ = {"XDG_RUNTIME_DIR=" + (dir / "run").string(), "HOME=" + (dir / "home").string(),
                "PULSE_SERVER=unix:" + socket};
        server_ =
            Spawn({"pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "-n", "--use-pid-file=no",
                   "--disallow-exit", "--log-target=stderr", "--log-level=info",
                   "--load=module-null-sink sink_name=heard rate=44100 channels=2",
                   "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket},
                  env_, "/dev/null", dir / "server.log");
        if (server_ == 0 || !ServerAnswers()) {
            problem_ =
                "no PulseAudio server could be started (see " + (dir / "server.log").string() + ")";
            return;
        }
        recorder_ = Spawn({"parec", "--device=heard.monitor", "--format=s16le", "--rate=44100",
                           "--channels=2", "--raw", "--latency-msec=20"},
                          env_, file_);
        if (recorder_ == 0 || !recording::WaitForWritten(file_, 1)) {
            problem_ = "parec did not record the null sink's monitor";
            return;
        }
        setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
        setenv("PULSE_SERVER", ("unix:" + socket).c_str(), 1);
        ready_ = true;
    }

    bool ServerAnswers() const {
        for (int tries = 0; tries < 200; ++tries) {
            const pid_t probe = Spawn({"pactl", "info"}, env_, "/dev/null", "/dev/null");
            if (probe != 0 && WaitFor(probe) == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // The last `lines` lines of a text file.
    static std::string Tail(const std::filesystem::path& file, size_t lines) {
        std::ifstream in(file);
        std::vector<std::string> kept;
        for (std::string line; std::getline(in, line);) {
            kept.push_back(line + "\n");
            if (kept.size() > lines) kept.erase(kept.begin());
        }
        std::string text;
        for (const std::string& line : kept) text += line;
        return text;
    }

    std::filesystem::path file_;
    std::filesystem::path dir_;  // the server's folder
    std::vector<std::string> env_;
    pid_t server_ = 0;
    pid_t recorder_ = 0;
    bool ready_ = false;
    std::string problem_;
};

}  // namespace heard
