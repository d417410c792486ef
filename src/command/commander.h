// Commander: the decision maker of a ship unit or a world (captain, pirate captain, governor).
// This holds what the unit's base steps ask of it: whether it allows an attack, its combat turn,
// its current target and destination. The commander classes derive from it.
#pragma once
#include <cstdint>

#include "command/destination.h"

class FieldReader;
class FieldWriter;
class SpaceObject;

class Commander {
public:
    Commander() = default;
    virtual ~Commander() = default;
    Commander(const Commander&) = delete;
    Commander& operator=(const Commander&) = delete;

    // Whether the commander lets its unit attack the target; the default attack rule.
    virtual int32_t MayAttack(SpaceObject* unit, SpaceObject* target);
    // The commander's turn in a battle, after the unit's battle step.
    virtual void CombatThink(SpaceObject*) {}
    virtual void Save(FieldWriter& io) = 0;
    virtual bool Load(FieldReader& io) = 0;

    SpaceObject* target = nullptr;  // not owned
    Destination destination;
};

// The unit's commander decides, or the default attack rule without one.
int32_t UnitMayAttack(SpaceObject* unit, SpaceObject* other);
