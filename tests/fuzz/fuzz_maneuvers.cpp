// "man" tables from whatever bytes the fuzzer makes: every maneuver kept must have its legs in
// range and packed to match, and a refused table must keep none.
#include <cstdio>
#include <cstdlib>

#include "combat/combat_maneuvers.h"
#include "fuzz_abandon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzabandon::Install();
    FILE* f = size ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : nullptr;
    if (!f) return 0;
    bool refused = false;
    try {
        ReadCombatManeuvers(f);
    } catch (const fuzzabandon::Abandoned&) {
        refused = true;
    }
    std::fclose(f);
    if (refused ? CountCombatManeuvers() != 0 : CountCombatManeuvers() < 4) std::abort();
    for (int32_t i = 0; i < CountCombatManeuvers(); ++i) {
        const CombatManeuver* m = GetCombatManeuver(i);
        for (int k = 0; k < 4; ++k) {
            if (m->facings[k] < 0 || m->facings[k] > 7 || m->directions[k] < 0 || m->directions[k] > 7) std::abort();
            if (m->packedLegs[k] != m->facings[k] * 16 + m->directions[k]) std::abort();
        }
    }
    ReleaseCombatManeuvers();
    return 0;
}
