// Writers of the game's combat tables: "man" (the maneuvers) and "sit" (the criteria's weight
// tables), in the exact bytes ReadCombatManeuvers and ReadManeuverCriterionWeights read. Used by
// the archive builder, the tests and the fuzz seed maker.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "combat/combat_maneuvers.h"

namespace writers {

// u32 count, then the 25-byte records. Writes whatever it is given, so tests can make bad tables.
std::vector<uint8_t> WriteManeuverTable(const std::vector<CombatManeuver>& maneuvers);

// One record of a "sit" table: a name of up to four characters and 15 tables of stored bytes
// (each weight's cube root, 0..6), each maneuver count + 2 long.
struct SituationRecord {
    std::string name;
    std::vector<std::vector<uint8_t>> tables;
};

// u32 record count, u32 maneuver count, then the records. Throws for a longer name or a table of
// the wrong length or number.
std::vector<uint8_t> WriteSituationTable(uint32_t maneuverCount, const std::vector<SituationRecord>& records);

}  // namespace writers
