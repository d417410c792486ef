// Block 10's reader (the attacks of a game saved mid-battle) from whatever bytes the fuzzer
// makes, over a few units in the object list. A block that loads must hold its lists and
// indexes in range, save back to the very bytes it was read from, and play out to its end.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "../support/stub_units.h"
#include "combat/attacks.h"
#include "combat/combat_log.h"
#include "combat/hit_labels.h"
#include "combat/shots_block.h"
#include "engine/field_io.h"
#include "fuzz_abandon.h"
#include "galaxy/object_list.h"

namespace {

stubs::StubUnit gUnits[4];

bool LoadedInRange() {
    bool ok = AttackStepCursor >= 0 && AttackStepCursor <= GetAttackCount();
    ok = ok && CombatLogLineCount(&CombatLog) >= 0 && CombatLogLineCount(&CombatLog) <= CombatLogLines;
    ok = ok && HitLabelRing < HitLabelCount;
    for (int32_t i = 0; i < GetAttackCount(); ++i) {
        const AttackEvent* const a = PtrListGetPtr<AttackEvent>(&AttackList, i);
        ok = ok && a->effectKind >= 0 && a->effectKind <= 10 &&
             (a->attacker || (a->damageSource && a->damageSource->object));
    }
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        fuzzabandon::Install();
        for (stubs::StubUnit& unit : gUnits) AddSpaceObject(&unit);
        return true;
    }();
    (void)ready;
    ReleaseAttacks();
    FieldReader io(data, size);
    if (LoadShots(io)) {
        if (!LoadedInRange()) std::abort();
        std::vector<uint8_t> again;
        FieldWriter out(&again);
        SaveShots(out);
        if (again.size() != io.Position() || !std::equal(again.begin(), again.end(), data)) std::abort();
        for (int32_t frame = 0; frame < 64 && GetAttackCount() > 0; ++frame) StepBattle(nullptr);
        for (int32_t frame = 0; frame < 8; ++frame) StepHitLabels();
    }
    ReleaseAttacks();
    for (stubs::StubUnit& unit : gUnits) unit.lastAttackId = 0;
    return 0;
}
