// Commander: the decision maker of a ship unit or a world (captain, pirate captain, governor).
// This holds what the unit's base steps ask of it: whether it allows an attack, its combat turn,
// its current target and destination. The commander classes derive from it.
#pragma once
#include <cstdint>

#include "command/destination.h"
#include "engine/growable_arrays.h"

class FieldReader;
class FieldWriter;
class SpaceObject;
class World;

constexpr int32_t MissionNone = 0;
constexpr int32_t MissionCapture = 8;
constexpr int32_t CommanderTargetLists = 2;

class Commander {
public:
    Commander();
    virtual ~Commander();
    Commander(const Commander&) = delete;
    Commander& operator=(const Commander&) = delete;

    // Whether the commander lets its unit attack the target; the default attack rule.
    virtual int32_t MayAttack(SpaceObject* unit, SpaceObject* target);
    // The commander's turn in a battle, after the unit's battle step.
    virtual void CombatThink(SpaceObject*) {}
    // Pursues the unit's mission; a unit of a human player without one asks for orders.
    virtual void RunMission(SpaceObject* unit);
    // The commander kinds save their own records; the base keeps nothing of its own on disk yet.
    virtual void Save(FieldWriter&) {}
    virtual bool Load(FieldReader&) { return true; }
    // The service plan goes (install and replaced codes) and, with it, the service world; an
    // empty plan changes nothing.
    void ClearTargetLists();
    // Mission 0 ends the current errand at once; any other only waits as the pending mission for
    // the commander's next step.
    virtual void SetMission(SpaceObject* unit, int32_t kind, int32_t flag);

    SpaceObject* target = nullptr;  // not owned
    Destination destination;
    int32_t mission = MissionNone;
    int32_t pendingMission = MissionNone;
    uint8_t captureReady = 0;
    PtrList targets[CommanderTargetLists];
    // Repair bit c and replacement bit 2c per category c: 1 armor, shield or cloak, 4 weapons,
    // 16 drives, 64 generators, 256 computers.
    uint32_t requestMask = 0;
    // Per tick: the charge the energy users could not get, and three more counters.
    int16_t energyCounters[4] = {};
    // Sums of ChargeNeeded of the mounted weapons, drives and shields, and per tick what they lacked.
    int16_t weaponCharge = 0, weaponUnmet = 0;
    int16_t driveCharge = 0, driveUnmet = 0;
    int16_t shieldCharge = 0, shieldUnmet = 0;
    uint8_t shieldHitMark = 0;

    // used by the focus and configuration popups
    // The world whose spacedock serves the docking requests (targets[0]); not owned.
    SpaceObject* serviceWorld = nullptr;
    // Holds back docking requests: 12 after the player cancels an auto-build.
    int32_t serviceHold = 0;
    // 0 None, 1 Exploration, 2 Pirates, 3 Resource systems, 4 World defense.
    uint8_t areaOfConcern = 0;
    // 1 while the player, not the captain, switches the cloaks.
    uint8_t userCloakControl = 0;
};

// The unit's combat-handling mode: 0 the player handles combat, 1 its commander does, 2 a
// captain also chooses missions. Without a commander 0 for a human owner, else 2.
int32_t GetCombatMode(const SpaceObject* unit);
// Through the commander, only when it changes (-1 means 1); a change takes the launch bays off
// standby.
void SetCombatMode(SpaceObject* unit, int32_t mode);
// The play style a captain or governor keeps (0 Defensive .. 3 Berserk); none for other kinds.
int32_t* CommanderPlayStyle(Commander* commander);
// value -999 reads; otherwise stores it. Returns the area.
int32_t AreaOfConcern(Commander* commander, int32_t value);

// The unit's commander decides, or the default attack rule without one.
int32_t UnitMayAttack(SpaceObject* unit, SpaceObject* other);

constexpr uint32_t RequestProtection = 1;
constexpr uint32_t RequestWeapons = 4;
constexpr uint32_t RequestDrives = 16;
constexpr uint32_t RequestGenerators = 64;
constexpr uint32_t RequestComputers = 256;
// Sets the replacement bit 2c and clears the repair bit c.
void AddUpgradeRequest(Commander* commander, uint32_t category);
// After a component of that type was destroyed: the replacement bit of its category once the
// category is missing from the unit.
void RaiseServiceRequests(Commander* commander, SpaceObject* unit, int32_t typeIndex);
