// Commander: the decision maker of a ship unit or a world (captain, pirate captain, governor).
// The base record holds what every kind shares: the service plan, the current and pending
// targets and missions, the request bits, the energy sums and priorities, the combat settings.
// The unit's base steps ask it whether it allows an attack and give it its combat turn. The
// commander classes derive from it; each saves the base piece first, then its own fields.
#pragma once
#include <cstdint>

#include "command/destination.h"
#include "command/missions.h"
#include "engine/growable_arrays.h"

class FieldReader;
class FieldWriter;
class PirateCaptain;
class SpaceObject;
class World;

// The service plan's code lists: what to install, the installed type each entry replaces (or
// none), what to remove. Entries are item type codes (the type's own text) or none.
constexpr int32_t CommanderInstallCodes = 0;
constexpr int32_t CommanderReplacedCodes = 1;
constexpr int32_t CommanderRemovalCodes = 2;
constexpr int32_t CommanderTargetLists = 3;
constexpr int32_t MissionWorkBytes = 40;
constexpr int32_t MissionMarkBytes = 8;
constexpr int32_t RefitProfileBytes = 12;
// Plan operations, one per install code.
constexpr uint8_t PlanAdd = 0;
// An item the service world builds for the unit (a Rescue's assault pods).
constexpr uint8_t PlanBuild = 1;
constexpr uint8_t PlanReplace = 2;

class Commander {
public:
    // mode goes into the combat settings as given (area of concern 0); a Defensive play style (0)
    // starts with defence priority 2.
    explicit Commander(int32_t mode = 0, int32_t style = 0);
    virtual ~Commander();
    Commander(const Commander&) = delete;
    Commander& operator=(const Commander&) = delete;

    // The commander as a pirate captain, or none: the conversations and the navigator ask this of
    // every unit, where a cast would compare type names.
    virtual PirateCaptain* AsPirate() { return nullptr; }
    const PirateCaptain* AsPirate() const { return const_cast<Commander*>(this)->AsPirate(); }
    // Whether the commander lets its unit attack the target; the default attack rule.
    virtual int32_t MayAttack(SpaceObject* unit, SpaceObject* target);
    // The commander's turn in a battle, after the unit's battle step.
    virtual void CombatThink(SpaceObject*) {}
    // Finishes the destruction of a unit the game has given up (life state 2) once its last
    // attack is over.
    virtual void OnUnitDestroyed(SpaceObject*) {}
    // After a hit: a captain whose ship has lost its whole crew lets it drift in limbo; a
    // stranded one drops its mission.
    virtual void CheckStranded(SpaceObject*) {}
    // Ammunition and supplies: a ship short of them goes home.
    virtual void CheckSupplies(SpaceObject*) {}
    // First encounters and hails of computer-run units.
    virtual void DiplomacyStep(SpaceObject*) {}
    // The object the unit would hail now, or none.
    virtual SpaceObject* TryHail(SpaceObject*) { return nullptr; }
    // The per-date step: the pending and current mission.
    virtual void RunMission(SpaceObject* unit);
    // The commander piece: the code lists, the service world, both targets and the two raw runs
    // (124 and 16 bytes). A kind with fields of its own writes them after it.
    virtual void Save(FieldWriter& io);
    // False for a service world that is not a World, lists that do not agree in length, a plan
    // operation other than add, build or replace, or a state, priority or mission out of range.
    virtual bool Load(FieldReader& io);
    // The service plan goes and, with it, the service world (and the world's reservation of the
    // unit); an empty plan changes nothing.
    virtual void ClearServicePlan(SpaceObject* unit);
    // Mission 0 ends the current errand at once; any other only waits as the pending mission for
    // the commander's next step (at once while the player answers this unit's prompt).
    virtual void SetMission(SpaceObject* unit, int32_t kind, int32_t flag);
    // A navigation order the commander carries out itself: start 1 when it begins, 0 each step.
    virtual void OnNavOrder(SpaceObject*, int32_t /*start*/) {}
    // Plans and runs a service visit of the unit at world; 1 while one is under way.
    virtual int32_t PlanService(SpaceObject*, int32_t /*forMission*/, int32_t /*planOnly*/, World*,
                                int32_t /*nested*/) {
        return 0;
    }

    PtrList targets[CommanderTargetLists];
    ByteArray planOperations{};
    SpaceObject* serviceWorld = nullptr;  // a World; not owned
    Destination destination;              // the current mission's target
    Destination pendingTarget;            // the pending mission's target
    // Rebuilt on the first request of a date (and after a load), so neither is saved.
    uint32_t hailListDate = UINT32_MAX;
    PtrList hailCandidates{};

    // The first raw run, in this order and these widths.
    uint32_t reservedWord = 0;
    int32_t serviceHold = 0;
    uint8_t missionWork[MissionWorkBytes] = {};
    uint8_t missionMarks[MissionMarkBytes] = {};
    uint32_t lastInterceptDate = 0;
    uint32_t researchStamp = 0;  // the owner's research count when the unit last left a dock
    uint32_t missionTargetKey = 0;
    // Repair bit c and replacement bit 2c per category c: 1 armor, shield or cloak, 4 weapons,
    // 16 drives, 64 generators, 256 computers, 1024 crew.
    uint32_t requestMask = 0;
    // Sums of ChargeNeeded of the mounted weapons, drives, shields and cloaks, and what they lack.
    int16_t weaponCharge = 0, driveCharge = 0, shieldCharge = 0, cloakCharge = 0;
    int16_t weaponUnmet = 0, driveUnmet = 0, shieldUnmet = 0, cloakUnmet = 0;
    int16_t repairCountdown = 0;
    int16_t tacticsCountdown = 5;
    int16_t alertStar = 0;
    int8_t playStyle = 0;  // 0 Defensive, 1 Balanced, 2 Aggressive, 3 Berserk
    int8_t drivePriority = 0;
    uint8_t ignoreRequests = 0;
    uint8_t reservedBytes[3] = {};
    int8_t defencePriority = 1;
    int8_t weaponPriority = 1;
    uint8_t resortEnergy = 0;
    uint8_t reselectRequest = 0;
    uint8_t fightersOut = 0;
    uint8_t energyCycle = 0;
    uint8_t alertFlag = 0;  // keep out of the system of alertStar
    uint8_t refitProfile[RefitProfileBytes] = {};
    uint8_t atServiceWorld = 0;
    uint8_t missionFlag = 0;
    uint8_t pendingFlag = 0;
    uint8_t captureReady = 0;  // the engaged marker of the raid, attack and capture missions
    uint8_t keepFit = 0;       // the attack missions keep the present fit
    // The second raw run.
    uint32_t lastHailTime = 0;
    uint16_t startPending = 0;
    int16_t pendingMission = MissionNone;
    int16_t mission = MissionNone;
    int8_t hailRequest = 0;
    uint8_t hailCandidateCount = 0;
    uint8_t combatSettings = 0;  // bits 0-2 combat-handling mode, 3-7 area of concern
    uint8_t reservedByte = 0;
    uint8_t userEnergyOrder = 0;
    uint8_t userCloakControl = 0;

    // Not saved: the component code's per-tick energy counters and hit mark.
    int16_t energyCounters[4] = {};
    uint8_t shieldHitMark = 0;
    uint8_t firedThisTick = 0;  // a weapon of the unit spent charge
};

// The unit's combat-handling mode: 0 the player handles combat, 1 its commander does, 2 a
// captain also chooses missions. Without a commander 0 for a human owner, else 2.
int32_t GetCombatMode(const SpaceObject* unit);
// Through the commander, only when it changes (-1 means 1); a change takes the launch bays off
// standby.
void SetCombatMode(SpaceObject* unit, int32_t mode);
// The play style a captain or governor keeps (0 Defensive .. 3 Berserk); none for other kinds.
int8_t* CommanderPlayStyle(Commander* commander);
// value -999 reads; otherwise stores it. Returns the area.
int32_t AreaOfConcern(Commander* commander, int32_t value);

// The units a human's unit could hail, rebuilt once per date; their number.
int32_t ListHailCandidates(Commander* commander, SpaceObject* unit);
// The live contacts of the unit that would talk, then the first known world of every other
// player met; always empty for a computer's unit.
void RefreshHailCandidates(Commander* commander, SpaceObject* unit);

// The unit's commander decides, or the default attack rule without one.
int32_t UnitMayAttack(SpaceObject* unit, SpaceObject* other);

// While one lives, the unit's answers of UnitMayAttack are worked out once per other unit: a
// retargeting asks them per weapon and contact, and again as it aims, though nothing in the pass
// changes them. Only a pass that changes no life state, owner, relation or mission may hold one;
// one made while another lives leaves the first in charge.
class MayAttackScope {
public:
    explicit MayAttackScope(SpaceObject* unit);
    ~MayAttackScope();
    MayAttackScope(const MayAttackScope&) = delete;
    MayAttackScope& operator=(const MayAttackScope&) = delete;

private:
    bool owner_ = false;
};

constexpr uint32_t RequestProtection = 1;
constexpr uint32_t RequestWeapons = 4;
constexpr uint32_t RequestDrives = 16;
constexpr uint32_t RequestGenerators = 64;
constexpr uint32_t RequestComputers = 256;
// Sets the replacement bit 2c and clears the repair bit c.
void AddUpgradeRequest(Commander* commander, uint32_t category);
// Whether the unit should go for service now, by its request bits and play style; unless
// alsoAtOwnWorld, never while it is over a world of its owner.
int32_t NeedsService(SpaceObject* unit, int32_t alsoAtOwnWorld);
// The captain's weapons check: 0 nothing to do, 1 weapons repair wanted, 2 weapons replacement
// wanted, 3 nothing it carries can engage the hostile objects near it (go home).
int32_t CheckWeaponSupply(SpaceObject* unit);
// After a component of that type was destroyed: the replacement bit of its category once the
// category is missing from the unit.
void RaiseServiceRequests(Commander* commander, SpaceObject* unit, int32_t typeIndex);
// After a component of that type was worn below 30 percent: the repair bit of its category, once
// the category's average condition is below the play style's limit and the pair is free.
void RaiseRepairRequest(Commander* commander, SpaceObject* unit, int32_t typeIndex);

// A unit taken over by another player: an errand the captor can pursue goes with the unit (its
// registration moves to the captor), any other ends; the unit moves to the captor's lists.
// Nothing when either player is missing.
void CommanderMissionEvent(Commander* commander, SpaceObject* unit, int32_t captorId, int32_t formerOwnerId);

// Starts the pending mission when one waits: checks it, ends the old one and begins it.
void StartPendingMission(SpaceObject* unit);
// Zeroes the mission work and the mission marks.
void ResetMissionWork(Commander* commander);
// The base rule of every commander's SetMission.
void SetPendingMission(SpaceObject* unit, int32_t missionId, int32_t flag);

// A request is raised while its repair bit c is set and held while its replacement twin 2c is.
constexpr uint32_t RequestCrew = 0x400;
inline uint32_t TestRequestBits(const Commander* c, uint32_t mask) { return c ? c->requestMask & mask : 0; }
inline uint32_t IsRequestHeld(const Commander* c, uint32_t bit) { return c ? c->requestMask & (bit * 2) : 0; }
// A held request is not raised again.
inline void SetRequestBits(Commander* c, uint32_t bit) {
    if (c && !IsRequestHeld(c, bit)) c->requestMask |= bit;
}
inline void ClearRequestBits(Commander* c, uint32_t mask) {
    if (c) c->requestMask &= ~mask;
}
inline void ClearUpgradeRequest(Commander* c, uint32_t bit) {
    if (c) c->requestMask &= ~(bit * 2);
}
