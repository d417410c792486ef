#include "command/commander.h"

#include "combat/attack_rules.h"
#include "galaxy/space_object.h"
#include "players/players.h"
#include "shell/prompts.h"

int32_t Commander::MayAttack(SpaceObject* unit, SpaceObject* target) { return DefaultMayAttack(unit, target); }

int32_t UnitMayAttack(SpaceObject* unit, SpaceObject* other) {
    if (!unit) return 0;
    return unit->commander ? unit->commander->MayAttack(unit, other) : DefaultMayAttack(unit, other);
}

Commander::Commander() {
    for (PtrList& list : targets) PtrListDefaultInit(&list);
}

Commander::~Commander() {
    for (PtrList& list : targets) PtrListFree(&list);
}

void Commander::RunMission(SpaceObject* unit) {
    const Player* const owner = unit ? GetPlayer(unit->owner) : nullptr;
    if (mission == MissionNone && pendingMission == MissionNone && owner && owner->human) SetPromptDoneState3(1);
}

void Commander::ClearTargetLists() {
    for (PtrList& list : targets) PtrListClear(&list);
}

void Commander::SetMission(SpaceObject*, int32_t kind, int32_t) {
    if (kind == MissionNone) {
        mission = MissionNone;
        pendingMission = MissionNone;
        return;
    }
    pendingMission = kind;
}
