// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The player's settings file: music and effects volume, window or full screen, scaling, and
// the aim speed of mouse and gamepad. Read with the preference reader, keys in FIGURE.pref's
// style (upper case, German).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace game {

struct PlayerSettings {
    int32_t musicVolume = 100;      // MUSIK, percent 0..100
    int32_t effectsVolume = 100;    // EFFEKTE, percent 0..100
    bool windowed = false;          // ANZEIGE: VOLLBILD (false) or FENSTER (true)
    bool wholeFactorsOnly = false;  // SKALIERUNG: GLATT (false) or GANZZAHLIG (true)
    double mouseSensitivity = 1.0;  // MAUS, cursor pixels per mouse unit, 0.1..10
    double padAimSpeed = 1.0;       // GAMEPAD, screen widths per second at full tilt, 0.1..10

    bool operator==(const PlayerSettings&) const = default;
};

// The file's name inside the configuration folder.
inline constexpr const char* kSettingsFileName = "SETTINGS.pref";

// Reads the settings from the preference file at `path`. A missing or unreadable file, or
// one that is no regular file of at most 64 KiB (runtime::OpenConfigPrefs), gives the
// defaults; so does each key that is missing or whose value does not read as its kind
// (a whole number, a decimal number with "." or ",", or one of its two words, any case).
// Numbers beyond their range are taken at the nearest end of it. A value may be followed by
// a "; ..." or "# ..." comment. Each line not taken as written (a broken or out-of-range
// value, an unknown or repeated key, a section) gives one line on `err` (none where it is
// null) naming the file's line and what was used instead; at most 20, then a count.
PlayerSettings ReadSettings(const std::string& path, std::FILE* err = nullptr);

// The commented settings file that is written for the player where none exists. Read back,
// it gives the defaults.
const std::string& DefaultSettingsText();

// Hands the settings to the screen (read by the next OpenGameScreen and every present), the
// mouse and gamepad aim, and the effects and music volumes; the music starts unmuted.
void ApplySettings(const PlayerSettings& settings);

}  // namespace game
