#include "command/commander.h"

#include "combat/attack_rules.h"
#include "command/ship_captain.h"
#include "command/world_governor.h"
#include "galaxy/space_object.h"
#include "players/players.h"
#include "shell/prompts.h"
#include "technology/component_set.h"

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
    // A captain that handles missions chooses its own: nothing to ask the player.
    if (GetCombatMode(unit) == 2) return;
    const Player* const owner = unit ? GetPlayer(unit->owner) : nullptr;
    if (mission == MissionNone && pendingMission == MissionNone && owner && owner->human) SetPromptDoneState3(1);
}

void Commander::ClearTargetLists() {
    if (PtrListCount(&targets[0]) == 0) return;
    for (PtrList& list : targets) PtrListClear(&list);
    serviceWorld = nullptr;
}

namespace {

int32_t* StoredCombatMode(Commander* commander) {
    if (auto* const captain = dynamic_cast<ShipCaptain*>(commander)) return &captain->combatMode;
    if (auto* const governor = dynamic_cast<WorldGovernor*>(commander)) return &governor->combatMode;
    return nullptr;
}

}  // namespace

int32_t* CommanderPlayStyle(Commander* commander) {
    if (auto* const captain = dynamic_cast<ShipCaptain*>(commander)) return &captain->playStyle;
    if (auto* const governor = dynamic_cast<WorldGovernor*>(commander)) return &governor->playStyle;
    return nullptr;
}

int32_t GetCombatMode(const SpaceObject* unit) {
    if (!unit) return 0;
    if (int32_t* const mode = StoredCombatMode(unit->commander.get())) return *mode;
    const Player* const owner = GetPlayer(unit->owner);
    return owner && owner->human ? 0 : 2;
}

void SetCombatMode(SpaceObject* unit, int32_t mode) {
    if (!unit) return;
    int32_t* const stored = StoredCombatMode(unit->commander.get());
    if (!stored) return;
    if (mode == -1) mode = 1;
    // A governor knows only 0 and 1.
    if (dynamic_cast<WorldGovernor*>(unit->commander.get()) && mode > 1) mode = 1;
    mode &= 7;
    if (*stored == mode) return;
    *stored = mode;
    if (mode == 0 && unit->stance == 2) unit->stance = 1;
    if (ComponentSet* const set = unit->componentSet.get()) {
        set->fightersOnStandby = 0;
        set->standoffsOnStandby = 0;
        if (unit->kindFlags == KindWorld && mode != 0) set->interstellarsOnStandby = 0;
    }
}

int32_t AreaOfConcern(Commander* commander, int32_t value) {
    if (!commander) return 0;
    if (value != -999) commander->areaOfConcern = static_cast<uint8_t>(value & 31);
    return commander->areaOfConcern;
}

void Commander::SetMission(SpaceObject*, int32_t kind, int32_t) {
    if (kind == MissionNone) {
        mission = MissionNone;
        pendingMission = MissionNone;
        return;
    }
    pendingMission = kind;
}
