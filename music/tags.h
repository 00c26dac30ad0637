// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The ID3v1 tag at the end of an audio file: one field read or rewritten by name.
#pragma once
#include <string>

namespace music {

// One field of the file's ID3v1 tag: "SONGTITLE", "ARTIST", "ALBUM", "YEAR" or "COMMENT"
// (any case; Latin-1 letters too), blanks trimmed from both ends. Empty for a missing file
// (no message), an unknown field name, or a file whose last 128 bytes do not begin with
// "TAG" (after the message box "Achtung" / "Die Datei konnte nicht gefunden werden").
// Uses file number 0 and leaves it open.
std::string ReadTagField(const std::string& field, const std::string& file);

// Rewrites one field of the tag in place: value padded with blanks or cut to the field's
// width (30, YEAR 4); the rest of the tag stays as it was. Shows the same message when the
// file has no tag; writes nothing for an unknown field or a file shorter than a tag.
// Uses file number 0 and closes it. Always returns the empty text.
std::string SetTagField(const std::string& field, const std::string& file,
                        const std::string& value);

}  // namespace music
