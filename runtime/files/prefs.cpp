// The preference file: read whole, cut into section, comment and key entries by length
// (no byte outside the text is ever looked at), looked up by case-insensitive key.
#include "runtime/files/prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

#include "runtime/files/files.h"
#include "runtime/process/process.h"

namespace runtime {
namespace {

constexpr int32_t kUtf8 = 65001;

enum class EntryKind { kKey, kSection, kComment };

// One line of the file; the texts point into PrefsState::text.
struct Entry {
    EntryKind kind = EntryKind::kKey;
    std::string_view key;  // the key, or the section's name, or the comment's text
    std::string_view value;
};

struct PrefsState {
    std::string keptName;        // only when the file did not open
    std::vector<char> text;      // the file's bytes after any byte-order mark
    int32_t encoding = 0;        // 0 single-byte, 65001 UTF-8
    std::vector<Entry> entries;  // in file order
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

// One line that starts with a non-blank, non-line-end character.
Entry ParseLine(std::string_view line) {
    if (line.front() == ';') {
        line.remove_prefix(1);
        if (!line.empty() && line.front() == ' ') {
            line.remove_prefix(1);
        }
        return {EntryKind::kComment, line, {}};
    }
    if (line.front() == '[') {
        line.remove_prefix(1);
        return {EntryKind::kSection, line.substr(0, line.find(']')), {}};
    }
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return {EntryKind::kKey, TrimTrailingBlanks(line), {}};
    }
    return {EntryKind::kKey, TrimTrailingBlanks(line.substr(0, equals)),
            SkipLeadingBlanks(line.substr(equals + 1))};
}

// Cuts the text into entries. Lines end at CR, LF or the end of the text; NUL bytes are
// ordinary bytes.
void Parse(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && IsBlank(text[pos])) {
            ++pos;
        }
        size_t end = pos;
        while (end < text.size() && !IsLineEnd(text[end])) {
            ++end;
        }
        if (end > pos) {
            prefs.entries.push_back(ParseLine(text.substr(pos, end - pos)));
        }
        pos = end;
        while (pos < text.size() && IsLineEnd(text[pos])) {
            ++pos;
        }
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

// The first key entry before the first section that equals `key`.
const Entry* FindKey(std::string_view key) {
    const std::string wanted = prefs.encoding == kUtf8 ? Utf8FromLatin1(key) : std::string(key);
    for (const Entry& entry : prefs.entries) {
        if (entry.kind == EntryKind::kSection) {
            break;
        }
        if (entry.kind == EntryKind::kKey && SameKey(entry.key, wanted)) {
            return &entry;
        }
    }
    return nullptr;
}

// The whole file, or false when it cannot be read as a regular file.
bool ReadWholeFile(const char* name, std::vector<uint8_t>* out) {
    const int fd = open(PosixPath(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok) {
        out->resize(static_cast<size_t>(info.st_size));
        size_t total = 0;
        while (total < out->size()) {
            const ssize_t got = read(fd, out->data() + total, out->size() - total);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                ok = got == 0;  // a file that shrank meanwhile keeps what was read
                break;
            }
            total += static_cast<size_t>(got);
        }
        out->resize(total);
    }
    close(fd);
    return ok;
}

}  // namespace

int32_t OpenPrefs(const char* name) {
    ClosePrefs();
    std::vector<uint8_t> bytes;
    if (name == nullptr || !ReadWholeFile(name, &bytes)) {
        prefs.keptName = name != nullptr ? name : "";
        return 0;
    }
    return OpenPrefsFromMemory(bytes.data(), bytes.size());
}

int32_t OpenPrefsFromMemory(const uint8_t* bytes, size_t length) {
    ClosePrefs();
    if (bytes == nullptr && length > 0) {
        return 0;
    }
    size_t start = 0;
    if (length >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
        prefs.encoding = kUtf8;
        start = 3;
    }
    prefs.text.assign(bytes + start, bytes + length);
    Parse(std::string_view(prefs.text.data(), prefs.text.size()));
    return 1;
}

std::string ReadPrefString(const char* key, const char* defaultText) {
    const Entry* entry = key != nullptr ? FindKey(key) : nullptr;
    if (entry == nullptr) {
        return defaultText != nullptr ? defaultText : "";
    }
    const std::string_view value = SkipLeadingBlanks(entry->value);
    const std::string text = prefs.encoding == kUtf8 ? Utf8ToLatin1(value) : std::string(value);
    return std::string(TrimTrailingBlanks(text));
}

void ClosePrefs() { prefs = PrefsState{}; }

}  // namespace runtime
