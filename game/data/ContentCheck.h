#pragma once
// Start-up checks of the content the game cannot run without: the built-in stage tables, the
// unlock table, the localisation table and the item catalogue. A broken one is a ContentError
// naming the file, the line and what is wrong (the app exits with 3), instead of a game in
// which every stage stays inactive or no weapon exists.

#include <string>
#include <string_view>

class GameData;

namespace ContentCheck {

// Each throws engine::ContentError(file, "line N", problem) on the first problem found.
void StageTable(std::string_view text, const std::string& file);
void UnlockTable(std::string_view text, const std::string& file);
void LocalisationTable(std::string_view text, const std::string& file);

// Every item's templates exist: a weapon's model (with something to draw), its sound object and
// the clips that object plays, its tracers; a skin's materials; a dance's avatar state and
// clip; the items' pictures. Throws naming the file and the object path of the first gap.
void Catalogue(const GameData& catalogue);

// Reads every built-in table from the resources and the catalogue, and checks them all.
void ShippedContent();

}  // namespace ContentCheck
