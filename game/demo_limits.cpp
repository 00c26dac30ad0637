// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The rules a demo's values keep: the ranges of the polls, the spawner, the horde loops, the
// music rotation's listing and the preference reader, as the game produces them.
#include "game/demo_limits.h"

#include <algorithm>
#include <string_view>

#include "game/state.h"
#include "runtime/files/files.h"

namespace game {
namespace {

constexpr uint8_t kKeyDown = 128;
constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
// The spawner stops at the count where ActiveZombies + 5 is the table's last entry.
constexpr int32_t kMostZombies = kTableSize - 6;
// The main thread reads ActiveZombies in the horde's three loops per frame, once per entry
// in play and once more to end each loop: at most 3 x 502 reads.
constexpr uint32_t kReadsPerFrame = 3 * (kTableSize + 1);
// Further than the random generator steps in centuries of play.
constexpr uint64_t kLastDrawStep = uint64_t{1} << 56;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A value as the preference reader returns it: one line, without blanks at either end.
bool IsPrefValue(std::string_view text) {
    return text.find_first_of("\r\n") == std::string_view::npos &&
           (text.empty() || (!IsBlank(text.front()) && !IsBlank(text.back())));
}

bool EndsWithMid(std::string_view name) {
    constexpr std::string_view kEnd = ".mid";
    return name.size() >= kEnd.size() &&
           std::equal(kEnd.begin(), kEnd.end(), name.end() - kEnd.size(), [](char e, char c) {
               return e == (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
           });
}

// A name the rotation can pick: an entry of "SFX\" that "*.mid" matches, or none yet.
bool IsPickableSong(const std::string& name, bool songNamed) {
    if (name.empty()) {
        return !songNamed;  // a pick past the listing keeps the last name, once there is one
    }
    return EndsWithMid(name) && runtime::IsPlainEntryName(name) &&
           name.find('\0') == std::string::npos;
}

std::string InputFault(const runtime::PolledInput& input) {
    if (input.x < 0 || input.x >= kScreenWidth || input.y < 0 || input.y >= kScreenHeight) {
        return "the cursor at " + std::to_string(input.x) + "," + std::to_string(input.y) +
               " is off the screen";
    }
    for (size_t code = 0; code < input.keys.size(); ++code) {
        const uint8_t key = input.keys[code];
        if ((key != 0 && key != kKeyDown) || (code == 0 && key != 0)) {
            return "key " + std::to_string(code) + " reads " + std::to_string(key);
        }
    }
    return "";
}

std::string RaisesFault(DemoLimits& limits, const DemoFrame& frame) {
    if (frame.away && !frame.raises.empty()) {
        return "a raise of the horde in a frame played away";  // play waits: no horde loop
    }
    for (const DemoRaise& raise : frame.raises) {
        if (raise.read >= kReadsPerFrame) {
            return "a raise at read " + std::to_string(raise.read) + " of the horde's count";
        }
        if (raise.value < limits.zombies || raise.value > kMostZombies) {
            return "the horde's count goes from " + std::to_string(limits.zombies) + " to " +
                   std::to_string(raise.value);
        }
        limits.zombies = raise.value;
    }
    return "";
}

std::string DrawsFault(const DemoFrame& frame) {
    if (!frame.workerDraws.empty() && frame.workerDraws.back() > kLastDrawStep) {
        return "a draw at step " + std::to_string(frame.workerDraws.back());
    }
    return "";
}

std::string SongFault(DemoLimits& limits, const DemoFrame& frame) {
    if (!frame.songPicked) {
        return "";
    }
    if (!IsPickableSong(frame.songFile, limits.songNamed)) {
        return "the song pick names no song of the listing";
    }
    limits.songNamed = limits.songNamed || !frame.songFile.empty();
    return "";
}

}  // namespace

std::string DemoHeaderFault(const DemoHeader& header) {
    if (!IsPrefValue(header.headChoice) || !IsPrefValue(header.bodyChoice)) {
        return "the figure's choice is no value of FIGURE.pref";
    }
    return "";
}

std::string DemoFrameFault(DemoLimits& limits, const DemoFrame& frame) {
    for (const std::string& fault :
         {InputFault(frame.input), RaisesFault(limits, frame), DrawsFault(frame)}) {
        if (!fault.empty()) {
            return fault;
        }
    }
    return SongFault(limits, frame);
}

}  // namespace game
