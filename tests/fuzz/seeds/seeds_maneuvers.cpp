/*
 * Builds maneuver tables of 4 and 26 entries and situation tables, for two targets from one
 * source.
 */
#include "seeds/seed_registry.h"
#include "writers/maneuver_writer.h"

namespace {
std::vector<CombatManeuver> Maneuvers(int n) {
    std::vector<CombatManeuver> list(n);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 4; ++k) {
            // The mask keeps facings and directions within 0 to 7: i = 6, k = 3 gives 9 & 7 = 1
            // and 21 & 7 = 5.
            list[i].facings[k] = static_cast<int16_t>((i + k) & 7);
            list[i].directions[k] = static_cast<int16_t>((i * 3 + k) & 7);
            list[i].lengths[k] = static_cast<int16_t>(4 + i);
        }
    return list;
}

writers::SituationRecord Record(const char* name) {
    writers::SituationRecord r{name, {}};
    // Fifteen tables of 28 bytes, filled with 0 to 6 in turn, so table 7 holds zeros again.
    for (int k = 0; k < 15; ++k) r.tables.push_back(std::vector<uint8_t>(28, static_cast<uint8_t>(k % 7)));
    return r;
}

SeedList ManeuverSeeds() {
    return {writers::WriteManeuverTable(Maneuvers(4)), writers::WriteManeuverTable(Maneuvers(26))};
}

SeedList SituationSeeds() {
    return {writers::WriteSituationTable(26, {Record("NUSF"), Record("BLIN"), Record("AWAY")}),
            writers::WriteSituationTable(26, {Record("FUSR")}), writers::WriteSituationTable(25, {})};
}
}  // namespace

QUORVANE_SEEDS(maneuvers, ManeuverSeeds);
QUORVANE_SEEDS(situations, SituationSeeds);
