// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vexmoor 2 developers
// The game's shared data, created once and kept for the whole run.
#include "game/state.h"

#include "runtime/text/text.h"

namespace game {

GameState State;
ZombieTable Zombies;
ZombieColumn PelletGone;
PelletLists Pellets;
ActiveZombiesHook ActiveZombiesWatch = nullptr;

namespace {

constexpr size_t kPelletsPerShot = 31;

void ResetList(std::vector<std::string>& list) {
    list.clear();
    list.reserve(kPelletsPerShot);
}

}  // namespace

void ZeroFillGameState() {
    static_cast<GameScalars&>(State) = GameScalars{};
    State.ActiveZombies.store(0, std::memory_order_relaxed);
    State.HeadChoice.clear();
    State.BodyChoice.clear();
    State.SongFile.clear();
}

void CreateTables() {
    ResetList(Pellets.PelletX);
    ResetList(Pellets.PelletY);
    ResetList(Pellets.PelletStepX);
    ResetList(Pellets.PelletStepY);
    ResetList(Pellets.PelletAimY);
    Zombies = ZombieTable{};
    PelletGone.fill(0);
}

int32_t PelletValue(const std::vector<std::string>& list, int32_t k) {
    return runtime::TextToNumber(list[static_cast<size_t>(k)].c_str());
}

void SetPelletValue(std::vector<std::string>& list, int32_t k, int32_t value) {
    list[static_cast<size_t>(k)] = runtime::NumberToText(value);
}

void AppendPelletValue(std::vector<std::string>& list, int32_t value) {
    list.push_back(runtime::NumberToText(value));
}

}  // namespace game
