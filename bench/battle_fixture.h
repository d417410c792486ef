// Two fleets at war in one star system of a started game, and one round of their battle as a
// date unit runs it: the dying ships go for deletion, the others tick and take their periodic
// update (contacts), every ship retargets its weapons and fires each ready one at its first target
// through the weapon's own OpenFire (as a captain's combat turn will), every attack resolves at
// once, then the frames of the date unit move the ships (their weapons' targeting). Also two
// fleets sent to meet in a running game. The battle tests, the battle benchmark and the fuzz
// seeds of games saved mid-battle share it.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "combat/attack_lists.h"
#include "combat/attacks.h"
#include "combat/weapon_type.h"
#include "command/destination.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "engine/app.h"
#include "engine/text_box.h"
#include "galaxy/object_list.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/conversations.h"
#include "players/players.h"
#include "players/relation_transitions.h"
#include "players/relations.h"
#include "shell/attention_cycle.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/prompts.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/hulls.h"
#include "technology/components/power.h"
#include "technology/weapon_set.h"
#include "ui/page_manager.h"

namespace battle {

// Beams, bolts, a wave, guns: each ship mounts five or six of them.
constexpr const char* FleetWeapons[] = {"LaBe", "PlBo", "RaWa", "PaGu", "MaCa", "PhBe"};
constexpr const char* FleetDefences[] = {"MpDe", "CeAr"};
// Enough power to charge them all between rounds.
constexpr const char* FleetGenerators[] = {"FuGe", "FuGe", "FuGe"};

inline void DeclareWar(int32_t a, int32_t b) { StartWar(GetPlayer(a)->relations.get(), b, a, b); }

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

// The player's home world; none when it has no world.
inline World* HomeWorld(int32_t owner) {
    const Player* const player = GetPlayer(owner);
    return player && PlayerWorldCount(player) ? static_cast<World*>(PlayerWorldAt(player, 0)) : nullptr;
}

// The n-th ship of a fleet built at the world: shielded and armored unless not defended, armed
// with five or six weapons (hull and weapons vary with n) and charged; none when it cannot be built.
inline Starship* ArmShip(World* home, int32_t n, bool defended = true) {
    Starship* const ship = BuildStarshipOfHull(home, 3 + n % 3, 1);
    if (!ship) return nullptr;
    ComponentSet* const set = ship->componentSet.get();
    for (const char* code : FleetGenerators) AddComponentByCode(set, code, 0, 0, 0);
    if (defended)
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
    return ship;
}

// The ship moved into the star system at (dx, dy) from its star. Galaxy coordinates near the
// star, so the commit of a move keeps the ship in its system; placed by hand, its navigator plans
// to stay there.
inline void PlaceShip(Starship* ship, int32_t star, int32_t dx, int32_t dy) {
    ship->SpaceObjectChangeStar(star);
    const StarRecord* const record = GetStarRecord(star);  // none: the map's record
    ship->SetPosition((record ? record->x : 0) + dx, (record ? record->y : 0) + dy);
    ship->GetPosition(&ship->navigator->nextX, &ship->navigator->nextY);
    ship->UpdateObjectBeneath();
}

// count ships armed at the player's home world, in a column at x of the battle system, spacing
// units apart; false when the player has no home world.
inline bool ArmFleet(int32_t owner, int32_t count, int32_t star, int32_t x, int32_t spacing = 40) {
    World* const home = HomeWorld(owner);
    if (!home) return false;
    for (int32_t n = 0; n < count; ++n) {
        Starship* const ship = ArmShip(home, n);
        if (!ship) return false;
        PlaceShip(ship, star, x, 400 + spacing * n);
    }
    return true;
}

// Two fleets that meet: a system without a world to set out from and the nearest other one to
// meet in; each side's fleet is armed at its home world, set out in a column on its side of the
// start system and sent by cruise orders to the same column in the meeting system. Both sides go
// equally far, so they come in together, and in the end every ship is in reach of some of the
// enemy's.
struct FleetMeeting {
    int32_t start = -1, star = -1;
    double alongX = 0, alongY = 0;  // from the start toward the meeting system, one unit long

    // False when the galaxy has no two systems without worlds.
    bool Choose() {
        const auto worldless = [](int32_t s) {
            const StarSystem* const system = GetStarSystem(s);
            return system && !system->hasWorld;
        };
        for (int32_t s = 0; s < GetStarTableCount() && start < 0; ++s)
            if (worldless(s)) start = s;
        for (int32_t s = 0; s < GetStarTableCount(); ++s)
            if (s != start && worldless(s) && (star < 0 || StarDistance(start, s) < StarDistance(start, star))) star = s;
        if (star < 0) return false;
        const StarRecord* const from = GetStarRecord(start);
        const StarRecord* const to = GetStarRecord(star);
        const double dx = to->x - from->x, dy = to->y - from->y, length = std::hypot(dx, dy);
        alongX = dx / length;
        alongY = dy / length;
        return true;
    }
    // The point `along` units toward the meeting system and `across` units across from star s.
    Destination PointBy(int32_t s, int32_t along, int32_t across) const {
        const StarRecord* const record = GetStarRecord(s);
        Destination place;
        place.x = record->x + static_cast<int32_t>(alongX * along - alongY * across);
        place.y = record->y + static_cast<int32_t>(alongY * along + alongX * across);
        place.star = s;
        return place;
    }
    // The owner's fleet of count ships on its side (-1 or 1): 1500 units across at the start,
    // 150 in the meeting system; shorter when ships cannot be built.
    std::vector<Starship*> SendFleet(int32_t owner, int32_t side, int32_t count) const {
        std::vector<Starship*> fleet;
        const StarRecord* const record = GetStarRecord(start);
        for (int32_t n = 0; n < count; ++n) {
            Starship* const ship = ArmShip(HomeWorld(owner), n);
            if (!ship) return fleet;
            const int32_t along = 30 * (n - count / 2);
            const Destination from = PointBy(start, along, side * 1500);
            PlaceShip(ship, start, from.x - record->x, from.y - record->y);
            SetNavOrder(ship->navigator.get(), NavOrderCruiseTo, PointBy(star, along, side * 150));
            fleet.push_back(ship);
        }
        return fleet;
    }
};

// Before a frame of a running game: the prompts the shell shows for the human's own units are
// passed over, as a player would.
inline void PassHumanPrompts() {
    HideTextBox();
    Player* const human = GetPlayer(HumanPlayerId);
    for (int32_t i = 0; i < PlayerStarshipCount(human); ++i)
        if (Starship* const ship = AsStarship(PlayerStarshipAt(human, i))) {
            ship->awaitsConfiguration = 0;
            ship->crewAdvicePending = 0;
        }
    // A talk waiting for the human's answer: the computer answers for the human, as it plays it.
    for (int32_t turn = 0; turn < 64 && IsHumanInConversation(); ++turn) {
        const SpaceObject* const speaker = CurrentSpeaker();
        if (!speaker || speaker->owner != HumanPlayerId || ComputerReply() == 1) break;
    }
    if (AttentionKind != 0 || PromptWaiting) {
        CloseModalPopup(0);
        AdvanceToNextPrompt(1);
    }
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
