// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The player's configuration folder, and files written there once for the player to edit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace runtime {

// "$XDG_CONFIG_HOME/<program>" when that variable holds an absolute path, otherwise
// "$HOME/.config/<program>"; empty when neither gives one (then nothing is read or written).
std::string ConfigFolder(const char* program);

// Creates the file `path` holding `text`, only if nothing stands under that name yet: an
// existing file is never overwritten and a symbolic link is never followed, not even a
// dangling one, nor is the folder it is written into (then nothing is written). Missing
// folders on the way are made, private to the user, and never followed either. 1 when the whole
// text was written; 0 otherwise (a file that could not be written whole is removed again).
int32_t WriteNewFile(const std::string& path, const std::string& text);

// Opens the absolute `folder` to make files in, as WriteNewFile does: the folders above it
// taken as the system has them, missing ones made with `mode` (less the umask) and then never
// followed, the folder itself never a link. The open folder (a platform folder handle; the
// caller closes it with platform::CloseFolder), or -1.
int OpenFolderToWriteIn(const std::string& folder, uint32_t mode);

// The largest preference file read from the configuration folder.
inline constexpr size_t kMostConfigBytes = 64 * 1024;

// Opens the preference file at the POSIX `path` (runtime/files/prefs.h) the safe way for a
// file in the player's folder: only a regular file, opened without waiting (a FIFO or a
// device is refused), only when it holds at most kMostConfigBytes, and only from a folder
// that is no symbolic link (as WriteNewFile writes there). Anything else is
// treated as a missing file: 0, and every lookup gives its default. Non-zero when read.
int32_t OpenConfigPrefs(const std::string& path);

}  // namespace runtime
