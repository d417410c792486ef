// The combat tables of the default data archive: the maneuvers ("man") read from their list of
// legs in data/, and the criteria's weight tables ("sit") derived from those legs by the rule in
// data/tables/situations.txt. The manifest asks for them by source; the tests read the result.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace builder {

// The "man" body of a list of legs (data/tables/maneuvers.txt); throws on a malformed line or a
// facing, direction or length out of range.
std::vector<uint8_t> BuildManeuverTable(const std::string& legsPath);

// The "sit" body of a rule file, whose "legs" line names the maneuvers in the same folder.
std::vector<uint8_t> BuildSituationTable(const std::string& rulesPath);

}  // namespace builder
