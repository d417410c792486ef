// "sit" tables from whatever bytes the fuzzer makes, against 26 loaded maneuvers and the nine
// criteria: every table kept has one weight per choice, and a refused table changes nothing.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "combat/combat_maneuvers.h"
#include "fuzz_abandon.h"
#include "writers/maneuver_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzabandon::Install();
    static const std::vector<uint8_t> maneuvers = writers::WriteManeuverTable(std::vector<CombatManeuver>(26));
    FILE* table = fmemopen(const_cast<uint8_t*>(maneuvers.data()), maneuvers.size(), "rb");
    if (!table) return 0;
    ReadCombatManeuvers(table);
    std::fclose(table);
    CreateManeuverCriteria();

    FILE* f = size ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : nullptr;
    if (f) {
        bool refused = false;
        try {
            ReadManeuverCriterionWeights(f);
        } catch (const fuzzabandon::Abandoned&) {
            refused = true;
        }
        std::fclose(f);
        if (refused && !WeightedCriteria().empty()) std::abort();
        for (uint8_t c : WeightedCriteria())
            if (c >= CountManeuverCriteria()) std::abort();
        for (int32_t c = 0; c < CountManeuverCriteria(); ++c)
            for (const std::vector<uint8_t>& t : GetManeuverCriterion(c)->tables)
                if (!t.empty() && t.size() != 28) std::abort();
    }
    ReleaseCombatManeuvers();
    return 0;
}
