# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# Sound effects and songs: formats against the catalogue, levels, MIDI validity and length,
# and that the committed files match what tools/sound and tools/songs generate.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME audio_assets COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/sound/test_assets.py)
# The song tools' score notation, on small scores made in the test.
add_test(NAME song_scores COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/songs/test_make_songs.py)
