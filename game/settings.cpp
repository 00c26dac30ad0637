// The player's settings: read key by key with the preference reader, each value checked on
// its own, so that one bad line costs only that setting.
#include "game/settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "runtime/config/config.h"
#include "runtime/files/prefs.h"
#include "runtime/input/input.h"
#include "runtime/screen/screen.h"
#include "runtime/sound/media.h"
#include "runtime/sound/sound.h"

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

int32_t WholeSetting(const char* key, int32_t fallback, int32_t least, int32_t most) {
    const std::optional<int64_t> value = ParseWhole(runtime::ReadPrefString(key, ""));
    return value ? static_cast<int32_t>(std::clamp<int64_t>(*value, least, most)) : fallback;
}

double DecimalSetting(const char* key, double fallback, double least, double most) {
    const std::optional<double> value = ParseDecimal(runtime::ReadPrefString(key, ""));
    return value ? std::clamp(*value, least, most) : fallback;
}

// One of two words: `no` gives false, `yes` true, anything else the fallback.
bool ChoiceSetting(const char* key, bool fallback, const char* no, const char* yes) {
    const std::string value = runtime::ReadPrefString(key, "");
    if (SameWord(value, no)) {
        return false;
    }
    return SameWord(value, yes) ? true : fallback;
}

}  // namespace

PlayerSettings ReadSettings(const std::string& path) {
    const PlayerSettings defaults;
    runtime::OpenConfigPrefs(path);  // a missing or refused file leaves every key at its default
    PlayerSettings read;
    read.musicVolume = WholeSetting("MUSIK", defaults.musicVolume, 0, 100);
    read.effectsVolume = WholeSetting("EFFEKTE", defaults.effectsVolume, 0, 100);
    read.windowed = ChoiceSetting("ANZEIGE", defaults.windowed, "VOLLBILD", "FENSTER");
    read.wholeFactorsOnly =
        ChoiceSetting("SKALIERUNG", defaults.wholeFactorsOnly, "GLATT", "GANZZAHLIG");
    read.mouseSensitivity =
        DecimalSetting("MAUS", defaults.mouseSensitivity, kLeastAimSpeed, kMostAimSpeed);
    read.padAimSpeed =
        DecimalSetting("GAMEPAD", defaults.padAimSpeed, kLeastAimSpeed, kMostAimSpeed);
    runtime::ClosePrefs();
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
