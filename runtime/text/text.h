// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Number and text conversion, text from files made printable, and the checksum of demos and
// frames: pure helpers that every layer may use; they depend on nothing else of the runtime.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace runtime {

// 64-bit FNV-1a, the checksum of demos and of frames: the sum of no bytes, and a sum with one
// byte more.
constexpr uint64_t kFnv1aStart = 14695981039346656037ull;
constexpr uint64_t Fnv1aByte(uint64_t sum, uint8_t byte) { return (sum ^ byte) * 1099511628211ull; }

// Decimal text of n ("-5", "0", "-2147483648").
std::string NumberToText(int32_t n);

// text filled on the left with the first character of fill (a blank when fill is null) to
// width characters, or cut to its first width characters; a negative width counts as 0.
std::string PadTextLeft(const std::string& text, int32_t width, const char* fill);

// Latin-1 text (the game's single-byte texts) as UTF-8: each byte is the code point of the
// same number.
std::string Utf8FromLatin1(std::string_view text);

// Leading blanks and tabs skipped, optional sign, decimal digits in wrapping 32-bit
// arithmetic; 0 for a null text or no digits.
int32_t TextToNumber(const char* text);

// `text` with every control character (below 0x20, and 0x7F) replaced by '?', so that
// escapes, carriage returns and line feeds from a file cannot move or recolour a terminal.
// Bytes of 0x80 and above pass unchanged (UTF-8 text stays readable).
std::string PrintableText(std::string_view text);

}  // namespace runtime
