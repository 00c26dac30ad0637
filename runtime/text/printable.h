// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Text that came from a file, made safe to print: no control characters reach a terminal.
#pragma once
#include <string>
#include <string_view>

namespace runtime {

// `text` with every control character (below 0x20, and 0x7F) replaced by '?', so that
// escapes, carriage returns and line feeds from a file cannot move or recolour a terminal.
// Bytes of 0x80 and above pass unchanged (UTF-8 text stays readable).
std::string PrintableText(std::string_view text);

}  // namespace runtime
