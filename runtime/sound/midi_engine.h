// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The MIDI music engine: reads songs from the player's folder and plays one at a time on its
// own thread (sequencer and synthesiser), handing finished frames to the mixer's music hook.
// The main thread only swaps short buffers with it and never waits for rendering.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/files/files.h"
#include "runtime/sound/midi_file.h"

namespace runtime {

// Reads the MIDI file `fd` (opened by OpenRegularFileIn as `name`, with that stamp) up to
// kMaxMidiFileBytes; the caller closes it. Nothing when it is too big or not a song; such a
// file is remembered by name, size and modification time and refused again without being
// read until one of them changes.
std::shared_ptr<const MidiSong> LoadMidiSong(const std::string& name, int fd,
                                             const FileStamp& stamp);

// True once the engine's thread found that no synthesiser can be made (logged once): a song
// played then ends at once, and MIDI songs are to be refused as unreadable files.
bool MidiSynthFailed();

// Starts the engine's thread for the mixer's rate and channel count (16-bit samples). The
// thread makes the synthesiser and loads the soundfont once, in the background; a song
// played before that is done starts when it is. Does nothing while the thread runs.
void PrepareMidiEngine(int32_t rate, int32_t channels);

// The mixer's music hook (Mix_HookMusic) while a MIDI song owns the music stream.
void MidiMusicHook(void* unused, uint8_t* stream, int bytes);

// Plays `song` from fromMillis to toMillis (-1: its end), replacing what played before.
void PlayMidiSong(std::shared_ptr<const MidiSong> song, int32_t fromMillis, int32_t toMillis);
void StopMidiSong();
void PauseMidiSong(bool paused);

// Scales the song's frames as they go to the mixer: 0 silent .. 1 as rendered.
void SetMidiVolume(double gain);

// True from PlayMidiSong until StopMidiSong or until the song's last frame went to the mixer.
bool MidiSongActive();

// The song's position by the frames handed to the mixer, in milliseconds from its start.
int32_t MidiSongPositionMillis();

// Stops the song and the thread, and frees the synthesiser (part of ShutdownMedia).
void ShutdownMidiEngine();

}  // namespace runtime
