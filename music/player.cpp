// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The MP3_* procedures: each builds one media command from its literals and reads the answer.
#include "music/player.h"

#include <cstring>

#include "runtime/screen/screen.h"
#include "runtime/sound/media.h"
#include "runtime/text/text.h"

namespace music {
namespace {

using runtime::NumberToText;

// The literal alias prefix plus the slot's decimal text.
std::string Alias(int32_t slot) { return "MP3_" + NumberToText(slot); }

int32_t Send(const std::string& command) {
    return runtime::SendMediaCommand(command.c_str(), nullptr, 0);
}

// A status query with the reply buffer of 260 blanks; the reply is the text up to its zero.
int32_t Query(const std::string& command, std::string& reply) {
    reply.assign(260, ' ');
    return runtime::SendMediaCommand(command.c_str(), reply.data(), 260);
}

int32_t QueryNumber(int32_t slot, const char* item) {
    std::string reply;
    Query("status " + Alias(slot) + item, reply);  // a failed query leaves blanks: 0
    return runtime::TextToNumber(reply.c_str());
}

std::string TwoDigits(int32_t n) { return runtime::PadTextLeft(NumberToText(n), 2, "0"); }

}  // namespace

int32_t MP3_Load(int32_t slot, const std::string& file) {
    if (file.find('"') != std::string::npos) return 0;
    const int32_t error =
        Send("OPEN " + std::string("\"") + file + "\"" + " Type MPEGVIDEO ALIAS " + Alias(slot));
    return error == 0 ? 1 : 0;
}

int32_t MP3_Play(int32_t slot) { return Send("play " + Alias(slot)); }

int32_t MP3_PlayFromStart(int32_t slot) { return Send("play " + Alias(slot) + " from " + "0"); }

int32_t MP3_PlayRange(int32_t slot, int32_t from, int32_t to) {
    return Send("play " + Alias(slot) + " from " + NumberToText(from) + " to " + NumberToText(to));
}

int32_t MP3_Pause(int32_t slot) { return Send("pause " + Alias(slot)); }
int32_t MP3_Resume(int32_t slot) { return Send("resume " + Alias(slot)); }
int32_t MP3_Stop(int32_t slot) { return Send("stop " + Alias(slot)); }
int32_t MP3_Close(int32_t slot) { return Send("close " + Alias(slot)); }

int32_t MP3_SetVolume(int32_t slot, int32_t volume) {
    return Send("SetAudio " + Alias(slot) + " volume to " + NumberToText(volume));
}

int32_t MP3_SetSpeed(int32_t slot, int32_t speed) {
    return Send("set " + Alias(slot) + " Speed " + NumberToText(speed));
}

int32_t MP3_Seek(int32_t slot, int32_t position) {
    return Send("Seek " + Alias(slot) + " to " + NumberToText(position));
}

int32_t MP3_Status(int32_t slot) {
    std::string reply;
    if (Query("status " + Alias(slot) + " mode", reply) != 0) return 0;
    const char* const mode = reply.c_str();
    if (std::strcmp(mode, "stopped") == 0) return 0;
    if (std::strcmp(mode, "playing") == 0) return 1;
    if (std::strcmp(mode, "paused") == 0) return -1;
    return 0;
}

int32_t MP3_GetVolume(int32_t slot) { return QueryNumber(slot, " volume"); }
int32_t MP3_GetSpeed(int32_t slot) { return QueryNumber(slot, " Speed"); }
int32_t MP3_GetLength(int32_t slot) { return QueryNumber(slot, " length"); }
int32_t MP3_GetPosition(int32_t slot) { return QueryNumber(slot, " position"); }

std::string MP3_FormatTime(int32_t ms) {
    const int32_t seconds = (ms / 1000) % 60;
    const int32_t minutes = (ms / 60000) % 60;
    const int32_t hours = ms / 3600000;
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

int32_t MP3_ShowVolume(int32_t volume) {
    runtime::SetControlText(1, ("Volume:" + NumberToText(volume)).c_str());
    runtime::SetControlValue(1, volume);
    return 0;
}

int32_t MP3_ShowSpeed(int32_t speed) {
    runtime::SetControlText(1, ("Speed:" + NumberToText(speed)).c_str());
    runtime::SetControlValue(1, speed);
    return 0;
}

int32_t MP3_ShowPosition(int32_t position, int32_t length) {
    const std::string text =
        "Position:" + MP3_FormatTime(position) + " : " + MP3_FormatTime(length);
    const int64_t perMille = length > 0 ? int64_t{position} * 1000 / length : 0;
    runtime::SetControlText(1, text.c_str());
    runtime::SetControlValue(1, static_cast<int32_t>(perMille));
    return 0;
}

}  // namespace music
