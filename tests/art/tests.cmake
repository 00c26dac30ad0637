# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
# The art reduction tool and the committed images of assets/.
add_test(NAME art_reduce COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/art/test_reduce.py)
# The zombies as composed walking either way, the splashes and the pellet.
add_test(NAME art_horde COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/art/test_horde.py)
