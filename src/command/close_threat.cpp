/*
 * Weighs the combat-ready contacts a unit may attack, adds a margin for its commander's play
 * style, takes off one for each live mine in the star system not hostile to the unit, and stores
 * the result, never below zero, in a global that the next call overwrites. A null unit leaves the
 * former count standing.
 */
#include "command/close_threat.h"

#include "command/commander.h"
#include "engine/random.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"

int32_t CloseThreatCount = 0;

void AssessCloseThreat(SpaceObject* unit) {
    if (!unit) return;
    int32_t friendlyMines = 0;
    if (const StarSystem* const system = GetStarSystem(unit->GetStarIndex())) {
        for (const PtrList* list : {&system->mobile, &system->stationary})
            for (int32_t i = 0; i < PtrListCount(list); ++i) {
                const SpaceObject* const o = PtrListGetPtr<SpaceObject>(list, i);
                if (o && IsKind(o, "Mine") && IsLiveObject(o) && !o->IsHostileTo(unit)) ++friendlyMines;
            }
    }
    int32_t count = 0;
    bool other = false;
    for (int32_t i = 0; i < PtrListCount(&unit->contacts); ++i) {
        SpaceObject* const contact = PtrListGetPtr<SpaceObject>(&unit->contacts, i);
        if (!contact || !UnitMayAttack(unit, contact) || !contact->IsCombatReady() || IsBlockedAgainst(contact, unit))
            continue;
        if (contact->kindLetter == 's') count += 2;
        else if (contact->kindLetter == 'c') count += 3;
        else if (!IsKind(contact, "Fighter")) {
            ++count;
            other = true;
        }
    }
    const int32_t style = unit->commander ? unit->commander->playStyle : 0;
    // Holds without contacts too. Style 3 passes both later tests: one 's' contact and two mines
    // give 2 + 1 + 5 - 2 = 6.
    if (!other) {
        if (style == 1 && RandomPercent() < 30) ++count;
        if (style == 2 || style == 3) ++count;
        if (style == 3) count += 5;
    }
    count -= friendlyMines;
    CloseThreatCount = count < 0 ? 0 : count;
}
