// The type catalogue: makes, once, every type singleton of the game in its fixed order (missions,
// item and weapon types with serial indices 0..193, artifact kinds, native-task kinds). The game
// frame runs it on the first frame, after the "techs" table has been loaded.
#pragma once
#include <cstdint>

constexpr int32_t CatalogueTypeCount = 194;

void BuildTypeCatalogue();
// True once the catalogue has been built; a second call builds nothing.
bool IsTypeCatalogueBuilt();
