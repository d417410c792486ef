/*
 * Keeps each player's table of mission targets in step with what its units are doing. A
 * registration is a mission kind plus a key, and the same pair is used later to take it out again.
 * Removing a strike also settles the notes other players hold about it and, for a shared war
 * target, can send a computer ally's units back to be decided anew. A captured starship passes
 * through both halves: it is unregistered with its old owner, moved, then registered with the
 * captor. The choice of a return world stands apart and only reads the player's worlds.
 */
#include "players/mission_registration.h"

#include "command/commander.h"
#include "command/destination.h"
#include "command/mission_targets.h"
#include "command/navigation/navigator.h"
#include "engine/trig.h"
#include "galaxy/object_refs.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "players/attack_detection.h"
#include "players/player_artifacts.h"
#include "players/player_services.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/unit_decision.h"
#include "technology/item_types.h"

namespace {

// Player id 0 counts as having no table, so adding or removing a registration for it does nothing
// at all, not even clearing a service plan.
bool HasTable(const Player* player) { return player && player->id != 0 && player->missionTargets; }

bool IsListedKind(int32_t kind) { return kind >= MissionRescue && kind <= MissionCapture; }

// A starship is served only by a world with a spacedock.
bool Serves(const World* world, const SpaceObject* unit) {
    return IsLiveObject(world) && (!(unit->kindFlags & KindStarship) || world->spacedock);
}

}  // namespace

int32_t PlayerAddMissionTarget(Player* player, SpaceObject* unit, int32_t kind, const Destination& target,
                               int32_t newOwner) {
    if (!HasTable(player) || !IsListedKind(kind)) return 0;
    // Spying depends on the order of the mission kinds: everything from MissionRaid up counts as a
    // strike, so a new kind must be placed with that in mind.
    const int32_t key = AddMissionTarget(player->missionTargets.get(), kind, &target, unit, newOwner);
    // The target's owner may hear of a new strike through its spies.
    if (key >= 0 && kind >= MissionRaid) SpyOnAttackMission(player, kind, key);
    return key;
}

void PlayerRemoveMissionTarget(Player* player, SpaceObject* unit, int32_t kind, int32_t key, int32_t newOwner) {
    if (!HasTable(player)) return;
    // An unlisted kind leaves this at 0, which skips the notes and the war target but still
    // reaches the service plan at the end.
    int32_t gone = 0;
    if (IsListedKind(kind)) gone = RemoveMissionTarget(player->missionTargets.get(), kind, key, unit);
    if (gone && kind >= MissionRaid) {
        // The others' notes of this strike follow the unit to its captor, or end with the mission.
        if (newOwner) HandOverAttackNoteEntries(player, kind, key, newOwner);
        else WithdrawAttackNoteEntries(player, kind, key);
    }
    // warTargetSystem holds the star plus one, with 0 for no target, so key 11 matches a stored
    // 12.
    if (gone && kind >= MissionAttack && player->warTargetSystem - 1 == key && player->warMissionKind == kind) {
        // A capture does not count as giving up the target, so only a plain removal by a human
        // makes the ally decide again.
        if (!newOwner && player->human && player->relations) {
            if (Player* const ally = AllyOf(player->relations.get())) RedecideTargetUnits(ally, key, kind);
        }
        player->warTargetSystem = 0;
    }
    if (!newOwner && unit && unit->commander) unit->commander->ClearServicePlan(unit);
}

void TransferStarship(Player* former, SpaceObject* unit, int32_t newOwner) {
    Commander* const c = unit ? unit->commander.get() : nullptr;
    if (!c) return;
    // Mission and key are copied first because they are needed again after the old registration is
    // gone.
    const int32_t kind = c->mission;
    const int32_t key = static_cast<int32_t>(c->missionTargetKey);
    Destination target;
    // The destination is rebuilt from what identifies the target: an object for rescue and
    // wormhole missions, a star for patrol to capture. A ship heading home has no registration to
    // move, and a mission of another kind ends the call before the ship changes hands.
    if (kind == MissionRescue || kind == MissionWormhole) {
        target.object = c->destination.object;
        RefreshDestination(&target);
    } else if (kind >= MissionPatrol && kind <= MissionCapture) {
        target.star = key;
    } else if (kind != MissionHome) {
        return;
    }
    // Passing the new owner here keeps the ship's service plan and hands the attack notes on
    // instead of withdrawing them.
    if (kind != MissionHome) PlayerRemoveMissionTarget(former, unit, kind, key, newOwner);
    PlayerRemoveStarship(former, unit);
    Player* const captor = GetPlayer(newOwner);
    PlayerAddStarship(captor, unit);
    if (kind != MissionHome) PlayerAddMissionTarget(captor, unit, kind, target, newOwner);
}

void RedecideTargetUnits(Player* player, int32_t key, int32_t kind) {
    if (!player || player->human || !player->relations) return;
    const Player* const ally = AllyOf(player->relations.get());
    if (!ally || !ally->human) return;
    MissionTargetEntry* const entry = FindMissionTargetEntry(player->missionTargets.get(), kind, key);
    const int32_t n = MissionTargetUnitCount(entry);
    if (n != 1 && n != 2) return;
    // Deciding may take units off the entry: decide on a copy.
    SpaceObject* units[2] = {MissionTargetUnit(entry, 0), MissionTargetUnit(entry, 1)};
    for (int32_t i = 0; i < n; ++i) {
        SpaceObject* const unit = units[i];
        if (!unit || !IsStateNormal(unit)) continue;
        const Navigator* const navigator = unit->navigator.get();
        // A unit without a navigator is left alone. The others are decided again while they have
        // not got under way or while they are still moving.
        if ((navigator && navigator->cruiseStage < CruiseStageUnderWay) || (navigator && navigator->speed > 0))
            PlayerDecideUnit(player, unit, 0);
    }
}

World* ChooseReturnWorld(Player* player, SpaceObject* unit, int32_t nearLimit, int32_t wantRepair, int32_t wantPeople) {
    if (!player || !unit || PlayerWorldCount(player) == 0) return nullptr;
    const StarSystem* const system = GetStarSystem(unit->GetStarIndex());
    World* here = system && system->world && system->world->kindLetter == 'w' ? static_cast<World*>(system->world)
                                                                               : nullptr;
    if (here && !Serves(here, unit)) here = nullptr;
    // The world here may belong to someone else. It is kept as the answer only if it is the
    // player's own, though its output still serves as the yardstick for repairs below.
    bool keep = here && system->hasWorld && here->owner == player->id;
    const int32_t hereOutput = here ? here->PeopleOutput(1) : 0;
    const bool weakHere = here && hereOutput < 150;
    // Sending the unit elsewhere needs a second world and a unit that can travel. It then leaves
    // for repairs when output here is below 150, or for people when there is room for more than
    // 50.
    if (here && keep && PlayerWorldCount(player) >= 2 && !IsStranded(unit, unit)) {
        if ((wantRepair && weakHere) || (wantPeople && here->PopulationCount() < here->PopulationCapacity() - 50))
            keep = false;
    }
    if (here && keep) {
        if (nearLimit) {
            int32_t ux = 0, uy = 0, wx = 0, wy = 0, distance = 0;
            unit->GetPosition(&ux, &uy);
            here->GetPosition(&wx, &wy);
            GetDirectionDistance(ux, uy, wx, wy, &distance);
            if (distance < nearLimit) return nullptr;
        }
        return here;
    }
    // A held "PoTo" can supply people by itself, so the search then goes by distance alone unless
    // repair is wanted.
    const bool peopleBonus = !wantRepair && wantPeople && !UnitFindArtifact(player, "PoTo");
    World* best = nullptr;
    int32_t bestCost = 999999;
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        SpaceObject* const object = PlayerWorldAt(player, i);
        World* const world = object && object->kindLetter == 'w' ? static_cast<World*>(object) : nullptr;
        if (!world || !Serves(world, unit)) continue;
        // The lowest cost wins. At distance 10 the base is 320; a repair output of 200 brings it
        // to -80, while a world of 100 people with room to spare comes to 320 - 1900 = -1580 when
        // people are wanted.
        int32_t cost = StarDistance(unit->GetStarIndex(), world->GetStarIndex()) * 32;
        const int32_t population = world->PopulationCount();
        if (wantRepair) {
            const int32_t output = world->PeopleOutput(1);
            cost -= 2 * output;
            if (output <= hereOutput && population < 50) cost += 1000;
        } else if (peopleBonus && population < world->PopulationCapacity() - 50) {
            cost -= 2000 - population;
        }
        // On equal costs the world listed first stays chosen.
        if (cost < bestCost) {
            bestCost = cost;
            best = world;
        }
    }
    return best;
}
