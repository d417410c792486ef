// The installed copy of a type on a unit: its damage, charge, mount side and switch state. Types
// hold the rules, the component only its state; the shared condition and failure routines of the
// item types read and write these fields. Unit component sets hold them in sort-key order.
#pragma once
#include <cstdint>
#include <memory>

#include "galaxy/personnel.h"
#include "technology/component_set.h"

class SpaceObject;

// Mount sides: 0 "Fwd" (a world's city Alpha), 1 "Aft" (Beta), 2 Gamma, 3 Delta, 4 no side.
constexpr int16_t MountNotPlaced = -1;
constexpr int16_t MountNoSide = 4;

struct Component {
    uint8_t inUse = 0;
    uint8_t changed = 0;
    int16_t index = 0;       // 0.. in the array, -(e + 1) for extra e
    int32_t typeIndex = -1;  // serial index of the component's TechnologyItem
    int16_t mountSide = MountNotPlaced;
    int32_t valueA = 0, valueB = 0;
    // Weapons: the effective maximum range; drives: the jump number that claimed the drive (-1
    // none); single-phase deflector: the weapon class it adapted to in this tick.
    int32_t link = 0;
    // Facing, arc start, arc end, minimum range of a weapon; the uses left of a drive (word 1)
    // and the charges left of the Ram and Invincible Shields (word 0).
    int32_t geometry[4] = {};
    int16_t sortKey = 0;
    int32_t damage = 0;
    int32_t charge = 0;
    uint32_t lastCheckTime = 0;  // game time of the last failure roll without an amount
    uint8_t inactive = 0;
    uint8_t failed = 0;
    uint8_t destroyed = 0;
    ComponentSet* set = nullptr;
    int16_t targetingWord = 0;
    uint8_t hitChance = 0;
    int8_t roundsUsed = 0;
    int8_t shotsThisFiring = 0;
    uint8_t weaponState[2] = {};
    // Kept as they were read: nothing gives them a meaning yet.
    uint8_t reserved14[2] = {};
    uint8_t reserved24[4] = {};
    uint8_t reserved48[4] = {};
    uint8_t reserved57[3] = {};
    uint8_t reserved81[3] = {};
    SpaceObject* linkedObject = nullptr;  // a launched standoff or bomb, a tractor's catch; not owned
    std::shared_ptr<Personnel> troops;    // an assault pod's troops
    SpaceObject* fighter = nullptr;       // not owned
};
