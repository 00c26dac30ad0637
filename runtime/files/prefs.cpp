// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The preference file: its first MiB kept in memory and walked line by line at each lookup
// as section, comment and key entries (no byte outside the text is ever looked at), keys
// compared without regard to case. Nothing but the text itself is kept per line.
#include "runtime/files/prefs.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/files/files.h"
#include "runtime/files/prefs_testing.h"
#include "runtime/text/text.h"

namespace runtime {
namespace {

constexpr int32_t kUtf8 = 65001;
// How much of a preference file is read; a longer one is taken as cut off there, so that a
// huge file (or one that claims to be huge) costs no more than this.
constexpr size_t kPrefsCap = size_t{1} << 20;

enum class EntryKind { kKey, kSection, kComment };

// One line of the file; the texts point into PrefsState::bytes.
struct Entry {
    EntryKind kind = EntryKind::kKey;
    std::string_view key;  // the key, or the section's name, or the comment's text
    std::string_view value;
    std::string_view written;  // the whole line, leading blanks skipped
    int32_t line = 0;          // counted from 1
};

struct PrefsState {
    std::string keptName;        // only when the file did not open
    std::vector<uint8_t> bytes;  // the file's bytes as read, byte-order mark included
    size_t textStart = 0;        // past the byte-order mark, if any
    int32_t encoding = 0;        // 0 single-byte, 65001 UTF-8
};

PrefsState prefs;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

std::string_view TrimTrailingBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

std::string_view SkipLeadingBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    return s;
}

// One line that starts with a non-blank, non-line-end character; `number` counts from 1.
Entry ParseLine(std::string_view line, int32_t number) {
    Entry entry{EntryKind::kKey, {}, {}, line, number};
    if (line.front() == ';') {
        line.remove_prefix(1);
        if (!line.empty() && line.front() == ' ') {
            line.remove_prefix(1);
        }
        entry.kind = EntryKind::kComment;
        entry.key = line;
    } else if (line.front() == '[') {
        line.remove_prefix(1);
        entry.kind = EntryKind::kSection;
        entry.key = line.substr(0, line.find(']'));
    } else if (const size_t equals = line.find('='); equals == std::string_view::npos) {
        entry.key = TrimTrailingBlanks(line);
    } else {
        entry.key = TrimTrailingBlanks(line.substr(0, equals));
        entry.value = SkipLeadingBlanks(line.substr(equals + 1));
    }
    return entry;
}

// The text after any byte-order mark.
std::string_view Text() {
    return std::string_view(reinterpret_cast<const char*>(prefs.bytes.data()), prefs.bytes.size())
        .substr(prefs.textStart);
}

// How many lines the run of line ends in `ends` closes: CR LF counts once.
int32_t LinesEnded(std::string_view ends) {
    int32_t lines = 0;
    for (size_t i = 0; i < ends.size(); ++i) {
        lines += ends[i] == '\n' || i + 1 == ends.size() || ends[i + 1] != '\n' ? 1 : 0;
    }
    return lines;
}

// Calls visit(entry) for each line of the text in file order while it returns true. Lines
// end at CR, LF or the end of the text; NUL bytes are ordinary bytes.
template <typename Visit>
void ForEachEntry(std::string_view text, Visit visit) {
    size_t pos = 0;
    int32_t line = 1;
    while (pos < text.size()) {
        while (pos < text.size() && IsBlank(text[pos])) {
            ++pos;
        }
        size_t end = pos;
        while (end < text.size() && !IsLineEnd(text[end])) {
            ++end;
        }
        if (end > pos && !visit(ParseLine(text.substr(pos, end - pos), line))) {
            return;
        }
        pos = end;
        while (pos < text.size() && IsLineEnd(text[pos])) {
            ++pos;
        }
        line += LinesEnded(text.substr(end, pos - end));
    }
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameKey(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

// Latin-1 text of a UTF-8 value; empty for a character above 255 or a broken sequence.
std::string Utf8ToLatin1(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out += s[i];
            continue;
        }
        // Only two-byte sequences can stay at or below 255; longer ones, stray
        // continuation bytes and leads from F8 up read as an empty value.
        if ((b & 0xE0) != 0xC0 || i + 1 >= s.size()) {
            return {};
        }
        const auto next = static_cast<unsigned char>(s[i + 1]);
        const unsigned code = (b & 0x1Fu) << 6 | (next & 0x3Fu);
        if ((next & 0xC0) != 0x80 || code > 0xFF) {
            return {};
        }
        out += static_cast<char>(code);
        ++i;
    }
    return out;
}

// The value of the first key entry before the first section that equals `key`.
std::optional<std::string_view> FindKey(std::string_view key) {
    const std::string wanted = prefs.encoding == kUtf8 ? Utf8FromLatin1(key) : std::string(key);
    std::optional<std::string_view> found;
    ForEachEntry(Text(), [&](const Entry& entry) {
        if (entry.kind == EntryKind::kKey && SameKey(entry.key, wanted)) {
            found = entry.value;
        }
        return entry.kind != EntryKind::kSection && !found;
    });
    return found;
}

// A key or value as the lookups give it: blanks trimmed, in Latin-1.
std::string DecodedText(std::string_view text) {
    const std::string_view trimmed = SkipLeadingBlanks(text);
    const std::string decoded =
        prefs.encoding == kUtf8 ? Utf8ToLatin1(trimmed) : std::string(trimmed);
    return std::string(TrimTrailingBlanks(decoded));
}

// Takes the bytes now in prefs.bytes as the file: a byte-order mark sets UTF-8.
void TakeBytes() {
    const std::vector<uint8_t>& b = prefs.bytes;
    if (b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) {
        prefs.encoding = kUtf8;
        prefs.textStart = 3;
    }
}

}  // namespace

int32_t OpenPrefs(const char* name) {
    ClosePrefs();
    bool whole = false;
    if (name == nullptr || !ReadRegularFile(PosixPath(name), kPrefsCap, &prefs.bytes, &whole)) {
        ClosePrefs();
        prefs.keptName = name != nullptr ? name : "";
        return 0;
    }
    prefs.bytes.shrink_to_fit();
    TakeBytes();
    return 1;
}

int32_t OpenPrefsFromMemory(const uint8_t* bytes, size_t length) {
    ClosePrefs();
    if (bytes == nullptr && length > 0) {
        return 0;
    }
    prefs.bytes.assign(bytes, bytes + std::min(length, kPrefsCap));
    TakeBytes();
    return 1;
}

size_t PrefsBytesHeld() { return prefs.bytes.capacity() + prefs.keptName.size(); }

std::string ReadPrefString(const char* key, const char* defaultText) {
    const std::optional<std::string_view> found =
        key != nullptr ? FindKey(key) : std::optional<std::string_view>();
    if (!found) {
        return defaultText != nullptr ? defaultText : "";
    }
    return DecodedText(*found);
}

PrefKeyListing ListPrefKeys() {
    PrefKeyListing listing;
    ForEachEntry(Text(), [&](const Entry& entry) {
        if (entry.kind == EntryKind::kSection) {
            listing.sectionLine = entry.line;
            listing.section = TrimTrailingBlanks(entry.written);
            return false;
        }
        if (entry.kind == EntryKind::kKey) {
            listing.keys.push_back({entry.line, DecodedText(entry.key), DecodedText(entry.value),
                                    std::string(TrimTrailingBlanks(entry.written))});
        }
        return true;
    });
    return listing;
}

void ClosePrefs() { prefs = PrefsState{}; }

}  // namespace runtime
