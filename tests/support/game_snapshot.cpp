// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// Snapshots of the whole game for field-by-field comparison.
#include "tests/support/game_snapshot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <type_traits>

#include "tests/support/harness.h"

namespace harness {

static_assert(std::has_unique_object_representations_v<game::GameScalars>,
              "compared byte for byte: no padding");

GameSnapshot TakeGameSnapshot() {
    GameSnapshot s{static_cast<const game::GameScalars&>(game::State),
                   game::ActiveZombiesNow(),
                   game::State.HeadChoice,
                   game::State.BodyChoice,
                   game::State.SongFile,
                   game::Zombies,
                   game::PelletGone,
                   {},
                   {}};
    for (const auto* list :
         {&game::Pellets.PelletX, &game::Pellets.PelletY, &game::Pellets.PelletStepX,
          &game::Pellets.PelletStepY, &game::Pellets.PelletAimY}) {
        s.pellets.insert(s.pellets.end(), list->begin(), list->end());
        s.pellets.push_back("|");
    }
    for (int32_t y = 0; y < 600; y += 3) {
        for (int32_t x = 0; x < 800; x += 3) {
            s.picture.push_back(PixelColour(x, y));
        }
    }
    return s;
}

GameSnapshot WithoutMusic(GameSnapshot snapshot) {
    snapshot.scalars.SongCounter = 0;
    snapshot.scalars.SongPick = 0;
    snapshot.song.clear();
    return snapshot;
}

void ExpectSameGame(const GameSnapshot& expected, const GameSnapshot& actual,
                    const std::string& what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(std::memcmp(&expected.scalars, &actual.scalars, sizeof expected.scalars), 0);
    EXPECT_EQ(expected.activeZombies, actual.activeZombies);
    EXPECT_EQ(expected.head, actual.head);
    EXPECT_EQ(expected.body, actual.body);
    EXPECT_EQ(expected.song, actual.song);
    EXPECT_EQ(std::memcmp(&expected.zombies, &actual.zombies, sizeof expected.zombies), 0);
    EXPECT_EQ(expected.pelletGone, actual.pelletGone);
    EXPECT_EQ(expected.pellets, actual.pellets);
    EXPECT_TRUE(expected.picture == actual.picture) << "the pictures differ";
}

}  // namespace harness
