#include "galaxy/race_names.h"

#include <cstring>

namespace {

const char* const BuiltInRaceNames[RaceNameFieldCount] = {
    "Orvani",  "Orvani",   "Keth",    "Kethi",    "Solmari", "Solmari",  "Dravik",  "Draviks",
    "Ulunne",  "Ulunnes",  "Pashkar", "Pashkari", "Zenthi",  "Zenthis",  "Morwen",  "Morwenne",
    "Tiraxi",  "Tiraxi",   "Velquor", "Velquori",
};

}  // namespace

RaceNameBlock RaceNameTable = {};
uint8_t RaceNamesCustomised = 0;

namespace {
// The table holds the built-in names before anything else runs.
const bool gTableFilled = [] {
    ResetRaceNames();
    return true;
}();
}  // namespace

char* RaceNameField(int32_t race, int32_t plural) {
    if (race < 0 || race >= RaceCount) race = 0;
    return RaceNameTable[2 * race + (plural ? 1 : 0)];
}

char* GetRaceName(int32_t race, int32_t form) { return RaceNameField(race, form); }

const char* DefaultRaceName(int32_t field) {
    return field >= 0 && field < RaceNameFieldCount ? BuiltInRaceNames[field] : "";
}

void SetRaceNames(const RaceNameBlock& block, int32_t customised) {
    std::memcpy(RaceNameTable, block, sizeof RaceNameTable);
    // A field always ends inside itself, whatever the block held.
    for (auto& field : RaceNameTable) field[RaceNameFieldSize - 1] = '\0';
    if (customised) RaceNamesCustomised = 1;
}

void ResetRaceNames() {
    for (int32_t i = 0; i < RaceNameFieldCount; ++i) {
        std::memset(RaceNameTable[i], 0, RaceNameFieldSize);
        std::strncpy(RaceNameTable[i], BuiltInRaceNames[i], RaceNameFieldSize - 1);
    }
    RaceNamesCustomised = 0;
}
