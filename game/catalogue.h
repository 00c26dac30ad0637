// The asset catalogue: which embedded file each sprite and sound number is made from, and
// the figure's head and body chosen in FIGURE.pref.
#pragma once
#include <cstdint>
#include <string>

namespace game {

// The asset file of a fixed sprite number (0, 1, 4, 5, 20..27, 30..40, 50, 70..74, 100,
// 102), or nullptr for numbers without a fixed file (the figure's 10, 11, 14, 15; 103).
const char* SpriteFileName(int32_t sprite);

// The asset file of sound 0, 10, 11, 12 or 14, or nullptr.
const char* SoundFileName(int32_t sound);

// Makes sprite `sprite` from the embedded file `file` with mode flags; non-zero on success.
int32_t MakeSpriteFromAsset(int32_t sprite, const char* file, int32_t mode);

// Makes a catalogue sprite from its own file (SpriteFileName).
int32_t MakeCatalogueSprite(int32_t sprite, int32_t mode);

// Makes a catalogue sound from its own file (SoundFileName).
int32_t MakeCatalogueSound(int32_t sound);

// Makes sprites 10/11 from head variant 1..4 and 14/15 from body variant 1..5; a value out
// of range makes neither sprite of that part, which then stays undrawn.
void LoadFigureImages(int32_t head, int32_t body);

// Reads KOPF and BAUCH from FIGURE.pref in the current directory (default "1" each) into
// HeadChoice and BodyChoice and loads that figure. Where the current directory has no
// FIGURE.pref to read, the one in `settingsFolder` is read instead (empty: none).
void ReadFigureChoice(const std::string& settingsFolder);

// The figure from a choice made elsewhere (a demo's): KOPF and BAUCH as texts.
void SetFigureChoice(const std::string& head, const std::string& body);

}  // namespace game
