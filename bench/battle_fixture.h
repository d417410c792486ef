// Two fleets at war in one star system of a started game, and one round of their battle as a
// date unit runs it: the dying ships go for deletion, the others tick and take their periodic
// update (contacts), every ship retargets its weapons and fires each ready one at its first target
// through the weapon's own OpenFire (as a captain's combat turn will), every attack resolves at
// once, then the frames of the date unit move the ships (their weapons' targeting). The battle
// tests, the battle benchmark and the fuzz seeds of games saved mid-battle share it.
#pragma once
#include <cstdint>
#include <vector>

#include "combat/attack_lists.h"
#include "combat/attacks.h"
#include "combat/weapon_type.h"
#include "command/navigation/navigator.h"
#include "engine/app.h"
#include "galaxy/object_list.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "players/relations.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/hulls.h"
#include "technology/components/power.h"
#include "technology/weapon_set.h"

namespace battle {

// Beams, bolts, a wave, guns: each ship mounts five or six of them.
constexpr const char* FleetWeapons[] = {"LaBe", "PlBo", "RaWa", "PaGu", "MaCa", "PhBe"};
constexpr const char* FleetDefences[] = {"MpDe", "CeAr"};
// Enough power to charge them all between rounds.
constexpr const char* FleetGenerators[] = {"FuGe", "FuGe", "FuGe"};

inline void DeclareWar(int32_t a, int32_t b) {
    SetRelation(GetPlayer(a)->relations.get(), b, RelationAtWar);
    SetRelation(GetPlayer(b)->relations.get(), a, RelationAtWar);
}

inline std::vector<Starship*> ShipsIn(int32_t star) {
    std::vector<Starship*> ships;
    const StarSystem* const system = GetStarSystem(star);
    for (int32_t i = 0; system && i < PtrListCount(&system->mobile); ++i)
        if (Starship* const ship = AsStarship(PtrListGetPtr<SpaceObject>(&system->mobile, i))) ships.push_back(ship);
    return ships;
}

// The player's ships in the system still able to fight.
inline int32_t Fighting(int32_t owner, int32_t star) {
    int32_t n = 0;
    for (const Starship* ship : ShipsIn(star)) n += ship->owner == owner && ship->lifeState == LifeNormal;
    return n;
}

// count ships built at the player's home world, shielded, armored, armed and charged, in a column
// at x of the battle system, spacing units apart; false when the player has no home world.
inline bool ArmFleet(int32_t owner, int32_t count, int32_t star, int32_t x, int32_t spacing = 40) {
    const Player* const player = GetPlayer(owner);
    World* const home = player && PlayerWorldCount(player) ? static_cast<World*>(PlayerWorldAt(player, 0)) : nullptr;
    if (!home) return false;
    for (int32_t n = 0; n < count; ++n) {
        Starship* const ship = BuildStarshipOfHull(home, 3 + n % 3, 1);
        if (!ship) return false;
        ComponentSet* const set = ship->componentSet.get();
        for (const char* code : FleetGenerators) AddComponentByCode(set, code, 0, 0, 0);
        for (const char* code : FleetDefences) AddComponentByCode(set, code, 0, 0, 0);
        for (int32_t w = 0; w < 5 + n % 2; ++w) AddComponentByCode(set, FleetWeapons[(n + w) % 6], 0, 0, w % 2);
        // Weapons and shields take the generator's power before the drives do.
        ShieldsBeforeDrives(set);
        WeaponsBeforeDrives(set);
        RecomputePower(set, 0);
        for (int32_t i = 0; i < set->installed; ++i)
            if (Component* const c = GetComponent(set, i); c && c->inUse)
                if (const WeaponType* const weapon = ComponentWeaponType(*c)) {
                    c->charge = weapon->ChargeNeeded();
                    c->inactive = 0;
                }
        ship->SpaceObjectChangeStar(star);
        // Galaxy coordinates near the star, so the commit of a move keeps the ship in its system;
        // placed by hand, its navigator plans to stay there.
        const StarRecord* const record = GetStarRecord(star);  // none: the map's record
        ship->SetPosition((record ? record->x : 0) + x, (record ? record->y : 0) + 400 + spacing * n);
        ship->GetPosition(&ship->navigator->nextX, &ship->navigator->nextY);
        ship->UpdateObjectBeneath();
    }
    return true;
}

// Two computer civilizations at war and the star of their battle.
struct Battle {
    int32_t a = 0, b = 0, star = 0;
};

// The first two computer players with home worlds, at war, to fight in the system next to the
// first one's home; false when the game has no two such players.
inline bool ChooseBattle(Battle* fight) {
    *fight = Battle{};
    for (int32_t id = 1; id < GetPlayerIdLimit() && fight->b == 0; ++id) {
        const Player* const player = GetPlayer(id);
        if (!player || player->human || !PlayerWorldCount(player)) continue;
        (fight->a == 0 ? fight->a : fight->b) = id;
    }
    if (fight->b == 0) return false;
    fight->star = (PlayerWorldAt(GetPlayer(fight->a), 0)->GetStarIndex() + 1) % GetStarCount();
    DeclareWar(fight->a, fight->b);
    return true;
}

// The ships in the battle system go; each side brings a fresh fleet of that size, 50 units
// apart. False when either fleet cannot be built.
inline bool StageBattle(const Battle& fight, int32_t fleetSize) {
    for (Starship* ship : ShipsIn(fight.star)) AddToDeleteList(ship);
    DeletePendingObjects(1);
    DeletePendingObjects(1);
    return ArmFleet(fight.a, fleetSize, fight.star, 1000) && ArmFleet(fight.b, fleetSize, fight.star, 1050);
}

// The unit's turn: every ready weapon opens fire at the first target its weapons found.
inline int32_t FireReadyWeapons(Starship* ship) {
    ComponentSet* const set = ship->componentSet.get();
    if (!set || ship->lifeState != LifeNormal || ship->GetComponentSetState() == 0) return 0;
    SpaceObject* const target = PtrListGetPtr<SpaceObject>(&set->targets, 0);
    int32_t fired = 0;
    for (int32_t i = 0; i < set->installed && target && target->lifeState == LifeNormal; ++i) {
        Component* const c = GetComponent(set, i);
        const WeaponType* const weapon = c && c->inUse ? ComponentWeaponType(*c) : nullptr;
        if (!weapon || c->inactive || c->charge < weapon->ChargeNeeded()) continue;
        ship->SetCombatTarget(target);
        // Resolved at once when nobody watches, the attack leaves no record: the spent charge
        // tells that the weapon fired.
        const int32_t before = c->charge;
        const bool stepped = ComponentCanFireAt(set, i, target);
        const Component* const after = GetComponent(set, i);
        fired += stepped || (after && after->charge != before) ? 1 : 0;
    }
    return fired;
}

// One date unit of the battle in the system; the shots fired.
inline int32_t Round(int32_t star) {
    DeletePendingObjects(1);
    std::vector<Starship*> ships;
    for (Starship* ship : ShipsIn(star)) {
        if (ship->lifeState == LifeBeingDestroyed) AddToDeleteList(ship);
        else if (ship->lifeState >= LifeHidden) ships.push_back(ship);
    }
    for (Starship* ship : ships) ship->Tick();
    for (Starship* ship : ships) ship->PeriodicUpdate();
    int32_t fired = 0;
    for (Starship* ship : ships) fired += FireReadyWeapons(ship);
    for (int32_t guard = 0; guard < 4000 && (GetAttackCount() != 0 || CountQueuedDamage() != 0); ++guard)
        StepBattle(nullptr);
    const uint32_t start = GameTime;
    for (uint32_t frame = 0; frame < FramesPerSecond; ++frame, ++GameTime)
        for (Starship* ship : ships)
            if (ship->lifeState >= LifeHidden && !IsPendingDelete(ship)) ship->MoveStep(GameTime - start, start);
    return fired;
}

// Rounds until one side has no ship that fights, at most limit; the rounds taken.
inline int32_t FightToTheEnd(int32_t a, int32_t b, int32_t star, int32_t limit) {
    int32_t rounds = 0;
    for (; rounds < limit && Fighting(a, star) && Fighting(b, star); ++rounds) Round(star);
    return rounds;
}

}  // namespace battle
