// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Number and text conversion.
#include "runtime/text/text.h"

#include <algorithm>

namespace runtime {

std::string Utf8FromLatin1(std::string_view text) {
    std::string result;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            result += c;
        } else {
            result += static_cast<char>(0xC0 | (byte >> 6));
            result += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return result;
}

std::string NumberToText(int32_t n) { return std::to_string(n); }

std::string PadTextLeft(const std::string& text, int32_t width, const char* fill) {
    const size_t wanted = static_cast<size_t>(std::max(width, 0));
    if (wanted < text.size()) {
        return text.substr(0, wanted);
    }
    // An empty fill pads with nothing: the text comes back as it is.
    if (fill != nullptr && fill[0] == '\0') {
        return text;
    }
    const char filler = fill != nullptr ? fill[0] : ' ';
    return std::string(wanted - text.size(), filler) + text;
}

int32_t TextToNumber(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    const char* c = text;
    while (*c == ' ' || *c == '\t') {
        ++c;
    }
    const bool negative = *c == '-';
    if (*c == '-' || *c == '+') {
        ++c;
    }
    // Unsigned arithmetic wraps at 2^32 exactly as the 32-bit rule asks, without overflow.
    uint32_t value = 0;
    for (; *c >= '0' && *c <= '9'; ++c) {
        value = value * 10u + static_cast<uint32_t>(*c - '0');
    }
    return static_cast<int32_t>(negative ? 0u - value : value);
}

std::string PrintableText(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) c = '?';
    }
    return out;
}

}  // namespace runtime
