// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Media-control string commands by alias: a small interpreter over the two backends of
// media_backend.h (MIDI songs, and every other song through SDL_mixer); one music stream for
// both.
#include "runtime/sound/media.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/files/files.h"
#include "runtime/sound/media_backend.h"
#include "runtime/sound/media_testing.h"

namespace runtime {
namespace {

struct MediaDevice {
    const MediaBackend* backend = nullptr;  // the backend that plays the song
    BackendSong song;
    int32_t volume = 1000;  // 0..1000 as the commands give it
    int32_t speed = 1000;   // stored and reported only
    int32_t startMs = 0;    // where the next play begins (seek)
    int32_t endMs = -1;     // where the current play ends ("to"), -1 at the end of the file
    bool paused = false;
};

struct MediaState {
    MediaCommandHandler handler = nullptr;
    std::map<std::string, MediaDevice> devices;  // by lower-case alias
    std::string streamAlias;                     // the device the mixer's stream belongs to
    bool mixerComing = false;    // a song was opened while the mixer was still opening
    int32_t playerVolume = 100;  // the player's settings, over every device's own volume
    bool muted = false;
};
MediaState state;

constexpr const MediaBackend* kBackends[] = {&kMidiBackend, &kMixerBackend};

struct Token {
    std::string text;   // as written, quotes removed
    std::string lower;  // lower case, for keywords and aliases
};
using Tokens = std::vector<Token>;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
    return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Words split at blanks; a double quote runs to the next one. Nothing for an unclosed quote.
std::optional<Tokens> Tokenize(const char* command) {
    Tokens tokens;
    const char* p = command;
    while (*p) {
        if (IsBlank(*p)) {
            ++p;
            continue;
        }
        std::string word;
        if (*p == '"') {
            const char* close = std::strchr(p + 1, '"');
            if (!close) return std::nullopt;
            word.assign(p + 1, close);
            p = close + 1;
        } else {
            const char* start = p;
            while (*p && !IsBlank(*p) && *p != '"') ++p;
            word.assign(start, p);
        }
        tokens.push_back({word, Lower(word)});
    }
    return tokens;
}

std::optional<int32_t> ParseNumber(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || last != end) return std::nullopt;
    return value;
}

// A time value: a non-negative integer, or an error code.
int32_t ParseTime(const std::string& text, int32_t& ms) {
    const std::optional<int32_t> value = ParseNumber(text);
    if (!value) return kMediaBadNumber;
    if (*value < 0) return kMediaOutOfRange;
    ms = *value;
    return kMediaOk;
}

int32_t WriteReply(const std::string& text, char* reply, int32_t replyLength) {
    if (!reply || replyLength <= static_cast<int32_t>(text.size())) return kMediaReplyTooSmall;
    std::memcpy(reply, text.c_str(), text.size() + 1);
    return kMediaOk;
}

bool HasMidiName(const std::string& path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string extension = Lower(path.substr(dot + 1));
    return extension == "mid" || extension == "midi" || extension == "kar" || extension == "rmi";
}

bool StreamActive(const MediaDevice& device) { return device.backend->active(); }

bool OwnsStream(const std::string& alias) {
    if (state.streamAlias != alias) return false;
    const auto found = state.devices.find(alias);
    return found != state.devices.end() && StreamActive(found->second);
}

// The device's volume (0..1000) under the player's volume and mute, 0..1.
double StreamGain(int32_t volume) {
    if (state.muted) return 0;
    return std::clamp(volume, 0, 1000) * state.playerVolume / (1000.0 * 100.0);
}

void ApplyVolume(const MediaDevice& device) { device.backend->setGain(StreamGain(device.volume)); }

// Applies the player's volume to the stream that is playing now.
void ApplyPlayerVolume() {
    const auto owner = state.devices.find(state.streamAlias);
    if (owner != state.devices.end()) ApplyVolume(owner->second);
}

int32_t PositionMs(const MediaDevice& device) { return device.backend->positionMs(device.song); }

// Brings a device up to date with the stream: a finished or lost stream, a passed "to".
void Refresh(const std::string& alias, MediaDevice& device) {
    if (!OwnsStream(alias)) {
        if (state.streamAlias == alias) state.streamAlias.clear();
        device.paused = false;
        return;
    }
    if (!device.backend->sequencesItsEnd && device.endMs >= 0 &&
        PositionMs(device) >= device.endMs) {
        device.backend->stop();
        state.streamAlias.clear();
        device.paused = false;
    }
}

MediaDevice* FindDevice(const std::string& alias) {
    const auto found = state.devices.find(alias);
    if (found == state.devices.end()) return nullptr;
    Refresh(alias, found->second);
    return &found->second;
}

void HaltIfOwner(const std::string& alias, MediaDevice& device) {
    if (state.streamAlias == alias) {
        device.backend->stop();
        state.streamAlias.clear();
    }
    device.paused = false;
}

void CloseDevice(std::map<std::string, MediaDevice>::iterator entry) {
    HaltIfOwner(entry->first, entry->second);
    state.devices.erase(entry);
}

// Starts the device's file at fromMs, taking the stream from whichever device had it.
int32_t StartStream(const std::string& alias, MediaDevice& device, int32_t fromMs) {
    for (const MediaBackend* backend : kBackends) backend->release();
    state.streamAlias.clear();
    ApplyVolume(device);
    if (const int32_t error = device.backend->play(device.song, fromMs, device.endMs)) {
        return error;
    }
    state.streamAlias = alias;
    device.paused = false;
    device.startMs = 0;
    return kMediaOk;
}

int32_t OpenSong(const std::string& path, int fd, const FileStamp& stamp, MediaDevice* device) {
    // A MIDI song needs the mixer only once it is to be heard; SDL_mixer's own songs need it
    // to be read.
    const bool midi = HasMidiName(path);
    if (!(midi ? MixerOpenOrComing() : EnsureMixer())) return kMediaNoAudioDevice;
    state.mixerComing = state.mixerComing || OpenPendingSound(false);
    device->backend = midi ? &kMidiBackend : &kMixerBackend;
    return device->backend->open(path, fd, stamp, &device->song);
}

// Before every command: once a mixer that was still opening is open, the song played on it is
// handed to it; where it could not open, the song stops, as it cannot play without a device.
void SettleMixer() {
    if (!state.mixerComing || OpenPendingSound(false)) return;
    state.mixerComing = false;
    if (EnsureMixer()) return;
    const auto owner = state.devices.find(state.streamAlias);
    if (owner != state.devices.end()) HaltIfOwner(owner->first, owner->second);
}

int32_t Open(const Tokens& t, char*, int32_t) {
    if (t.size() < 2) return kMediaBadSyntax;
    std::optional<std::string> alias;
    for (size_t i = 2; i < t.size(); i += 2) {
        if (i + 1 >= t.size()) return kMediaBadSyntax;
        if (t[i].lower == "alias") {
            alias = t[i + 1].lower;
        } else if (t[i].lower != "type") {
            return kMediaBadSyntax;
        }
    }
    if (!alias || *alias == "all") return kMediaBadSyntax;
    if (state.devices.count(*alias)) return kMediaAliasInUse;
    // The file is opened once, here; every reader below gets this descriptor, never the name.
    const std::string path = PosixPath(t[1].text);
    FileStamp stamp;
    const int fd = OpenRegularFileIn(kWorkingFolder, path, &stamp);
    if (fd < 0) return kMediaFileNotFound;
    MediaDevice device;
    const int32_t result = OpenSong(path, fd, stamp, &device);
    CloseDescriptor(fd);
    if (result == kMediaOk) state.devices[*alias] = std::move(device);
    return result;
}

int32_t Play(const Tokens& t, char*, int32_t) {
    if (t.size() < 2) return kMediaBadSyntax;
    MediaDevice* const device = FindDevice(t[1].lower);
    if (!device) return kMediaAliasNotOpen;
    std::optional<int32_t> from;
    int32_t to = -1;
    for (size_t i = 2; i < t.size(); i += 2) {
        if (i + 1 >= t.size()) return kMediaBadSyntax;
        int32_t ms = 0;
        if (const int32_t error = ParseTime(t[i + 1].text, ms)) return error;
        if (t[i].lower == "from") {
            from = ms;
        } else if (t[i].lower == "to") {
            to = ms;
        } else {
            return kMediaBadSyntax;
        }
    }
    const bool newEnd = device->endMs != to;
    device->endMs = to;
    if (OwnsStream(t[1].lower) && !from) {
        // The engine takes a new end by re-sequencing from where the song is.
        if (device->backend->sequencesItsEnd && newEnd)
            return StartStream(t[1].lower, *device, PositionMs(*device));
        // Playing goes on; a paused device continues where it stopped.
        if (device->paused) device->backend->pause(false);
        device->paused = false;
        return kMediaOk;
    }
    return StartStream(t[1].lower, *device, from.value_or(device->startMs));
}

// pause, resume, stop: "<command> <alias>".
int32_t Transport(const Tokens& t, char*, int32_t) {
    if (t.size() != 2) return kMediaBadSyntax;
    const std::string& alias = t[1].lower;
    MediaDevice* const device = FindDevice(alias);
    if (!device) return kMediaAliasNotOpen;
    if (t[0].lower == "stop") {
        HaltIfOwner(alias, *device);
        device->startMs = 0;
    } else if (OwnsStream(alias)) {
        const bool pause = t[0].lower == "pause";
        device->backend->pause(pause);
        device->paused = pause;
    }
    return kMediaOk;
}

int32_t Close(const Tokens& t, char*, int32_t) {
    if (t.size() != 2) return kMediaBadSyntax;
    if (t[1].lower == "all") {
        while (!state.devices.empty()) CloseDevice(state.devices.begin());
        return kMediaOk;
    }
    const auto entry = state.devices.find(t[1].lower);
    if (entry == state.devices.end()) return kMediaAliasNotOpen;
    CloseDevice(entry);
    return kMediaOk;
}

// setaudio <alias> volume to <n>
int32_t SetAudio(const Tokens& t, char*, int32_t) {
    if (t.size() != 5 || t[2].lower != "volume" || t[3].lower != "to") return kMediaBadSyntax;
    MediaDevice* const device = FindDevice(t[1].lower);
    if (!device) return kMediaAliasNotOpen;
    const std::optional<int32_t> volume = ParseNumber(t[4].text);
    if (!volume) return kMediaBadNumber;
    device->volume = *volume;
    if (OwnsStream(t[1].lower)) ApplyVolume(*device);
    return kMediaOk;
}

// set <alias> speed <n>
int32_t Set(const Tokens& t, char*, int32_t) {
    if (t.size() != 4 || t[2].lower != "speed") return kMediaBadSyntax;
    MediaDevice* const device = FindDevice(t[1].lower);
    if (!device) return kMediaAliasNotOpen;
    const std::optional<int32_t> speed = ParseNumber(t[3].text);
    if (!speed) return kMediaBadNumber;
    device->speed = *speed;
    return kMediaOk;
}

int32_t LengthMs(const MediaDevice& device) { return device.backend->lengthMs(device.song); }

// seek <alias> to <ms>|start|end: stops the device; the next play begins there.
int32_t Seek(const Tokens& t, char*, int32_t) {
    if (t.size() != 4 || t[2].lower != "to") return kMediaBadSyntax;
    MediaDevice* const device = FindDevice(t[1].lower);
    if (!device) return kMediaAliasNotOpen;
    int32_t ms = 0;
    if (t[3].lower == "end") {
        ms = LengthMs(*device);
    } else if (t[3].lower != "start") {
        if (const int32_t error = ParseTime(t[3].text, ms)) return error;
    }
    HaltIfOwner(t[1].lower, *device);
    device->startMs = ms;
    return kMediaOk;
}

std::string StatusText(const std::string& alias, const MediaDevice& device,
                       const std::string& item) {
    const bool owns = OwnsStream(alias);
    if (item == "mode") return owns ? (device.paused ? "paused" : "playing") : "stopped";
    if (item == "volume") return std::to_string(device.volume);
    if (item == "speed") return std::to_string(device.speed);
    if (item == "length") return std::to_string(LengthMs(device));
    if (item != "position") return {};
    if (!owns) return std::to_string(device.startMs);
    return std::to_string(PositionMs(device));
}

// status <alias> mode|volume|speed|length|position
int32_t Status(const Tokens& t, char* reply, int32_t replyLength) {
    if (t.size() != 3) return kMediaBadSyntax;
    MediaDevice* const device = FindDevice(t[1].lower);
    if (!device) return kMediaAliasNotOpen;
    const std::string text = StatusText(t[1].lower, *device, t[2].lower);
    if (text.empty()) return kMediaBadSyntax;
    return WriteReply(text, reply, replyLength);
}

using CommandFunction = int32_t (*)(const Tokens&, char*, int32_t);
struct Command {
    const char* name;
    CommandFunction run;
};
constexpr Command kCommands[] = {
    {"open", Open},      {"play", Play},     {"pause", Transport},   {"resume", Transport},
    {"stop", Transport}, {"close", Close},   {"setaudio", SetAudio}, {"set", Set},
    {"seek", Seek},      {"status", Status},
};

int32_t RunCommand(const char* command, char* reply, int32_t replyLength) {
    if (!command) return kMediaBadSyntax;
    const std::optional<Tokens> tokens = Tokenize(command);
    if (!tokens) return kMediaBadSyntax;
    if (tokens->empty()) return kMediaUnknownCommand;
    SettleMixer();
    for (const Command& entry : kCommands) {
        if (tokens->front().lower == entry.name) return entry.run(*tokens, reply, replyLength);
    }
    return kMediaUnknownCommand;
}

}  // namespace

int32_t SendMediaCommand(const char* command, char* reply, int32_t replyLength) {
    if (state.handler) return state.handler(command, reply, replyLength);
    return RunCommand(command, reply, replyLength);
}

void SetMediaCommandHandler(MediaCommandHandler handler) { state.handler = handler; }

void SetMusicVolume(int32_t percent) {
    state.playerVolume = std::clamp(percent, 0, 100);
    ApplyPlayerVolume();
}

void SetMusicMuted(bool muted) {
    state.muted = muted;
    ApplyPlayerVolume();
}

bool MusicMuted() { return state.muted; }

void ShutdownMedia() {
    while (!state.devices.empty()) CloseDevice(state.devices.begin());
    for (const MediaBackend* backend : kBackends) backend->shutdown();
    state.mixerComing = false;
}

}  // namespace runtime
