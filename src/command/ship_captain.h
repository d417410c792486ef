// ShipCaptain and PirateCaptain: the commanders of starships. A captain is the commander record
// with the captain's decisions; missions and combat decisions build on it. Starship construction
// makes one per ship, a pirate captain for a ship of the pirates.
#pragma once
#include <cstdint>

#include "command/commander.h"

class ShipCaptain : public Commander {
public:
    // mode: 0 the human handles combat, 1 the captain does by default, 2 a computer player's.
    ShipCaptain(int32_t mode, int32_t style) : Commander(mode, style) {}
    // The per-date step: the pending mission starts, the navigator moves on, an idle ship runs its
    // mission's step (without one, in contact, a combat move) and, still idle, is decided again by
    // its owner.
    void RunMission(SpaceObject* unit) override;
    // Every tick: the service hold runs down away from home, the alert ends outside its system,
    // a ship left with a limited fold drive asks for new drives; last the energy tactics, damage
    // control and the cloak.
    void CombatThink(SpaceObject* unit) override;
    // The service visit: the plan made (a human-run ship by its design record, a computer-run one
    // by the refit planner), the trip to a dock world of the owner, the wait or a move on to a less
    // crowded one, the dock and the release. 1 while a visit is under way or just finished.
    int32_t PlanService(SpaceObject* unit, int32_t forMission, int32_t planOnly, World* world,
                        int32_t nested) override;
    // Short of weapons or in need of service, the ship is sent home.
    void CheckSupplies(SpaceObject* unit) override;
    // With no world left, the owner's pending statements are dropped. A computer's ship meets the
    // strangers close by and hails the first one its owner has something to say to (a pirate at
    // most once per 50 frames), else the system's world.
    void DiplomacyStep(SpaceObject* unit) override;
    // The first other player's ship or attackable pirate close by that would talk, else the
    // system's world of another player.
    SpaceObject* TryHail(SpaceObject* unit) override;
    // At war: freighters only by a raider in its raided system, spacedocks never while capturing.
    // In peace: nothing in a system with a world, no freighter, nothing of a neutral or an ally.
    int32_t MayAttack(SpaceObject* unit, SpaceObject* target) override;
    // A ship given up (life state 2) is destroyed: its mission goes, its money aboard with it, and
    // a human owner hears of the loss. Money aboard (or, by chance, an artifact) is left as debris.
    void OnUnitDestroyed(SpaceObject* unit) override;
    // A live ship left without any crew drifts in limbo; a stranded one drops its mission.
    void CheckStranded(SpaceObject* unit) override;
};

// The pirate's states, kept in the commander's mission field.
constexpr int16_t PiratePatrolling = 0;
constexpr int16_t PirateShadowing = 1;
constexpr int16_t PirateHunting = 2;
constexpr int16_t PirateLeaving = 3;

// The pirate's patrol route lives in the mission work: five route entries (a planet record, or
// -1 for the sun), the route position, the route length (-1 until the route is built), the
// mask of the civilizations it treats as hostile (bit 1 << id) and the wait count, 32 bits each.
constexpr int32_t PirateRouteEntries = 5;
constexpr int32_t PirateRoutePositionAt = 20;
constexpr int32_t PirateRouteLengthAt = 24;
constexpr int32_t PirateHostileMaskAt = 28;
constexpr int32_t PirateWaitCountAt = 32;
// From a system's centre to its edge.
constexpr int32_t PirateSystemRadius = 8192;

class PirateCaptain : public ShipCaptain {
public:
    // Handles its own combat and missions, aggressively; its route is not built yet.
    explicit PirateCaptain(int32_t star);
    PirateCaptain* AsPirate() override { return this; }
    // The commander piece, then the next upgrade date and the home star (u32 each).
    void Save(FieldWriter& io) override;
    // False also for a home star off the star table, a route length outside -1..5, a position
    // outside the route, or a route entry that is neither the sun nor a planet record.
    bool Load(FieldReader& io) override;
    // A pirate given up, or drifting without crew, goes without news, leaving its cargo.
    void OnUnitDestroyed(SpaceObject* unit) override;
    // The per-date step: the navigator moves on, then an idle pirate in battle makes its combat
    // move, or it patrols its system, shadows a freighter, hunts a warship or leaves.
    void RunMission(SpaceObject* unit) override;
    // Every tick: it leaves a system without owner, with a world or on alert, improves itself
    // now and then; last energy tactics, damage control, the cloak.
    void CombatThink(SpaceObject* unit) override;
    // Nothing it carries can hit what it meets: it asks for weapons; worn out, it leaves.
    void CheckSupplies(SpaceObject* unit) override;
    // Hails a hostile civilization's ship, or by chance a passing one.
    void DiplomacyStep(SpaceObject* unit) override;
    // Stranded, it is given up.
    void CheckStranded(SpaceObject* unit) override;
    // Never worlds or cities; otherwise the default rule.
    int32_t MayAttack(SpaceObject* unit, SpaceObject* target) override;

    int32_t RouteWord(int32_t at) const;
    void SetRouteWord(int32_t at, int32_t value);
    int32_t RouteLength() const { return RouteWord(PirateRouteLengthAt); }
    int32_t RouteEntry(int32_t i) const { return RouteWord(i * 4); }
    uint32_t HostileMask() const;
    void SetHostileMask(uint32_t mask);

    uint32_t nextUpgradeDate = 0;  // the next self-improvement pass may run from this date
    int32_t homeStar;

private:
    // The first ship of the home system that may attack the pirate and comes for it or fights;
    // it becomes the current target (cleared without one).
    SpaceObject* FindHostileWarship(SpaceObject* unit);
    void Follow(SpaceObject* unit, SpaceObject* ship, int32_t half, bool holdNear);
    void Patrol(SpaceObject* unit);
    void Shadow(SpaceObject* unit);
    void Hunt(SpaceObject* unit);
    void Leave(SpaceObject* unit);
};

// The route of the first five live bodies of the star's system, from position 0.
void BuildPirateRoute(SpaceObject* unit, int32_t star);
// The pirate refits itself with the technology of the player (or a weaker one where the
// player owns the system), and turns hostile to the source.
void PirateSelfImprove(SpaceObject* unit, int32_t playerId);

// The service plan of a human-run ship: what brings it back to its design record, made at the
// dock of world (or for an Attack or Capture mission); the entries in its install codes.
int32_t PlanDesignService(SpaceObject* unit, int32_t forMission, World* world);
