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
};

// The unit's commander decides, or the default attack rule without one.
int32_t UnitMayAttack(SpaceObject* unit, SpaceObject* other);
