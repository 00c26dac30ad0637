// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The player's settings: read line by line with the preference reader, each value checked on
// its own, so that one bad line costs only that setting and says so.
#include "game/settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>
#include <vector>

#include "runtime/config/config.h"
#include "runtime/files/prefs.h"
#include "runtime/input/input.h"
#include "runtime/screen/screen.h"
#include "runtime/sound/media.h"
#include "runtime/sound/sound.h"
#include "runtime/text/text.h"

namespace game {
namespace {

constexpr double kLeastAimSpeed = 0.1;
constexpr double kMostAimSpeed = 10.0;

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameWord(const std::string& text, const char* word) {
    return std::equal(text.begin(), text.end(), word, word + std::char_traits<char>::length(word),
                      [](char a, char b) { return AsciiUpper(a) == AsciiUpper(b); });
}

// A whole decimal number; one too long for 64 bits stands at the end of its sign.
std::optional<int64_t> ParseWhole(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (stop != end || text.empty()) {
        return std::nullopt;
    }
    if (error == std::errc::result_out_of_range) {
        return text.front() == '-' ? INT64_MIN : INT64_MAX;
    }
    return error == std::errc{} ? std::optional<int64_t>(value) : std::nullopt;
}

// A finite decimal number with "." or "," before its fraction; no exponent.
std::optional<double> ParseDecimal(std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
    if (stop != end || text.empty() || error != std::errc{} || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// What one line's value reads as: the value taken, and why it is not the one written ("" when
// it is).
template <typename T>
struct Reading {
    T value;
    std::string problem;
};

std::string Using(const std::string& why, const std::string& taken) {
    return why + ", using " + taken;
}

std::string ShownNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// A number held to [least, most]; one beyond it is taken at the nearest end, and says so.
template <typename T>
Reading<T> HeldToRange(T value, T least, T most) {
    if (value < least) {
        return {least, Using("below " + ShownNumber(least), ShownNumber(least))};
    }
    if (value > most) {
        return {most, Using("above " + ShownNumber(most), ShownNumber(most))};
    }
    return {value, ""};
}

Reading<int32_t> ReadWhole(const std::string& text, int32_t fallback, int32_t least, int32_t most) {
    const std::optional<int64_t> value = ParseWhole(text);
    if (!value) {
        return {fallback,
                Using(text.empty() ? "no value" : "not a whole number", std::to_string(fallback))};
    }
    const Reading<int64_t> held = HeldToRange<int64_t>(*value, least, most);
    return {static_cast<int32_t>(held.value), held.problem};
}

Reading<double> ReadDecimal(const std::string& text, double fallback, double least, double most) {
    const std::optional<double> value = ParseDecimal(text);
    if (!value) {
        return {fallback, Using(text.empty() ? "no value" : "not a number", ShownNumber(fallback))};
    }
    return HeldToRange(*value, least, most);
}

// One of two words: `no` gives false, `yes` true, anything else the fallback.
Reading<bool> ReadChoice(const std::string& text, bool fallback, const char* no, const char* yes) {
    if (SameWord(text, no) || SameWord(text, yes)) {
        return {SameWord(text, yes), ""};
    }
    const std::string why =
        text.empty() ? std::string("no value") : std::string("neither ") + no + " nor " + yes;
    return {fallback, Using(why, fallback ? yes : no)};
}

template <typename T>
std::string Take(const Reading<T>& reading, T& setting) {
    setting = reading.value;
    return reading.problem;
}

// Each key of the file: reads its value into the settings; what is wrong with it, or "".
struct SettingKey {
    const char* name;
    std::string (*read)(const std::string& value, PlayerSettings& settings);
};

const PlayerSettings kDefaults;

constexpr SettingKey kKeys[] = {
    {"MUSIK",
     [](const std::string& v, PlayerSettings& s) {
         return Take(ReadWhole(v, kDefaults.musicVolume, 0, 100), s.musicVolume);
     }},
    {"EFFEKTE",
     [](const std::string& v, PlayerSettings& s) {
         return Take(ReadWhole(v, kDefaults.effectsVolume, 0, 100), s.effectsVolume);
     }},
    {"ANZEIGE",
     [](const std::string& v, PlayerSettings& s) {
         return Take(ReadChoice(v, kDefaults.windowed, "VOLLBILD", "FENSTER"), s.windowed);
     }},
    {"SKALIERUNG",
     [](const std::string& v, PlayerSettings& s) {
         return Take(ReadChoice(v, kDefaults.wholeFactorsOnly, "GLATT", "GANZZAHLIG"),
                     s.wholeFactorsOnly);
     }},
    {"MAUS",
     [](const std::string& v, PlayerSettings& s) {
         return Take(ReadDecimal(v, kDefaults.mouseSensitivity, kLeastAimSpeed, kMostAimSpeed),
                     s.mouseSensitivity);
     }},
    {"GAMEPAD",
     [](const std::string& v, PlayerSettings& s) {
         return Take(ReadDecimal(v, kDefaults.padAimSpeed, kLeastAimSpeed, kMostAimSpeed),
                     s.padAimSpeed);
     }},
};

// The value without a trailing "; ..." or "# ..." comment.
std::string WithoutComment(const std::string& value) {
    std::string text = value.substr(0, value.find_first_of(";#"));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.pop_back();
    }
    return text;
}

// A line of the file as a message shows it: control characters replaced, a long one cut.
std::string ShownLine(const std::string& written) {
    constexpr size_t kMostShown = 60;
    if (written.size() <= kMostShown) {
        return runtime::PrintableText(written);
    }
    size_t cut = kMostShown;
    while (cut > 0 && (static_cast<unsigned char>(written[cut]) & 0xC0) == 0x80) {
        --cut;  // never inside a UTF-8 sequence
    }
    return runtime::PrintableText(written.substr(0, cut)) + "...";
}

std::string KeyNames() {
    std::string names;
    for (const SettingKey& key : kKeys) {
        names += (names.empty() ? "" : ", ") + std::string(key.name);
    }
    return names;
}

std::string Message(int32_t line, const std::string& written, const std::string& why) {
    return std::string(kSettingsFileName) + " line " + std::to_string(line) + ": " +
           ShownLine(written) + ": " + why;
}

// Reads the listed lines into `settings`; one message for each line that was not taken as
// written, in file order.
std::vector<std::string> ReadListing(const runtime::PrefKeyListing& listing,
                                     PlayerSettings& settings) {
    std::vector<std::string> messages;
    int32_t setOn[std::size(kKeys)] = {};  // the line each key was read from
    for (const runtime::PrefKeyLine& line : listing.keys) {
        const auto* key =
            std::find_if(std::begin(kKeys), std::end(kKeys),
                         [&](const SettingKey& k) { return SameWord(line.key, k.name); });
        std::string problem;
        if (key == std::end(kKeys)) {
            problem = "no such setting (" + KeyNames() + "), ignored";
        } else if (int32_t& set = setOn[key - std::begin(kKeys)]; set != 0) {
            problem = std::string(key->name) + " is set on line " + std::to_string(set) +
                      " already, ignored";
        } else {
            set = line.line;
            problem = key->read(WithoutComment(line.value), settings);
        }
        if (!problem.empty()) {
            messages.push_back(Message(line.line, line.written, problem));
        }
    }
    if (listing.sectionLine != 0) {
        messages.push_back(Message(listing.sectionLine, listing.section,
                                   "this file has no sections: this line and all below it are "
                                   "ignored"));
    }
    return messages;
}

// The messages on `err`: a file of nothing but errors says its first ones and how many more.
void PrintMessages(const std::vector<std::string>& messages, std::FILE* err) {
    constexpr size_t kMostMessages = 20;
    if (err == nullptr) {
        return;
    }
    for (size_t i = 0; i < messages.size() && i < kMostMessages; ++i) {
        std::fprintf(err, "%s\n", messages[i].c_str());
    }
    if (messages.size() > kMostMessages) {
        std::fprintf(err, "%s: %zu more lines ignored or corrected\n", kSettingsFileName,
                     messages.size() - kMostMessages);
    }
}

}  // namespace

PlayerSettings ReadSettings(const std::string& path, std::FILE* err) {
    PlayerSettings read;
    runtime::OpenConfigPrefs(path);  // a missing or refused file lists no lines
    const std::vector<std::string> messages = ReadListing(runtime::ListPrefKeys(), read);
    runtime::ClosePrefs();
    PrintMessages(messages, err);
    return read;
}

const std::string& DefaultSettingsText() {
    static const std::string text =
        "; SETTINGS.pref - Einstellungen von Vexmoor 2 / settings of Vexmoor 2.\n"
        ";\n"
        "; MUSIK      Musiklautstaerke / music volume: 0 bis / to 100 (Prozent / percent)\n"
        "; EFFEKTE    Lautstaerke der Effekte / effects volume: 0 bis / to 100\n"
        "; ANZEIGE    VOLLBILD (full screen) oder / or FENSTER (window);\n"
        ";            --window und / and --fullscreen gehen vor / take precedence\n"
        "; SKALIERUNG GLATT (smooth) oder / or GANZZAHLIG (nur ganze Faktoren, schwarzer\n"
        ";            Rand / whole factors only, black borders)\n"
        "; MAUS       Mausempfindlichkeit / mouse sensitivity: 0.1 bis / to 10;\n"
        ";            1 = ein Mausschritt ist ein Bildpunkt / one mouse unit is one pixel\n"
        "; GAMEPAD    Zielgeschwindigkeit des Sticks / stick aim speed: 0.1 bis / to 10\n"
        ";            Bildschirmbreiten pro Sekunde / screen widths per second at full tilt\n"
        "; Fehlt ein Wert oder ist er unlesbar, gilt der Standard. / A missing or unreadable\n"
        "; value gives the default shown here.\n"
        "MUSIK = 100\n"
        "EFFEKTE = 100\n"
        "ANZEIGE = VOLLBILD\n"
        "SKALIERUNG = GLATT\n"
        "MAUS = 1\n"
        "GAMEPAD = 1\n";
    return text;
}

void ApplySettings(const PlayerSettings& settings) {
    runtime::SetScreenOptions({settings.windowed, settings.wholeFactorsOnly});
    runtime::SetAimOptions(settings.mouseSensitivity, settings.padAimSpeed);
    runtime::SetEffectsVolume(settings.effectsVolume);
    runtime::SetMusicVolume(settings.musicVolume);
    runtime::SetMusicMuted(false);
}

}  // namespace game
