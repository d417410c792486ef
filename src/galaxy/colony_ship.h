// ColonyShip: the ship a world's finished colony-ship order launches toward a free planet; it
// flies there on its own, lands its shuttle and founds a new World ("%s: %s founded!"). Ships
// that are done or destroyed wait in ColonyShipPool for the next launch. The colony-ship item
// types, the object loader and the player upkeep use it.
#pragma once
#include <cstdint>

#include "engine/growable_arrays.h"
#include "galaxy/civilian_ship.h"

class World;

extern PtrList ColonyShipPool;

// Game steps at the target before the World is made: the shuttle's landing, one date unit at
// every game speed.
constexpr int32_t ColonyLandingSteps = 20;

class ColonyShip : public CivilianShip {
public:
    ColonyShip();
    // Leaves its owner's list and the pool too.
    ~ColonyShip() override;

    void Draw(uint16_t* canvas, int32_t mode) override;
    const char* GetName() const override { return SpaceObject::GetName(); }
    const char* GetKindName() const override { return "Colony"; }
    // Self-repair, then the base tick.
    void Tick() override;
    // Flies to the target, lands, founds the World (FoundColony).
    void PeriodicUpdate() override;
    void MoveStep(uint32_t elapsed, uint32_t periodStart) override;
    int32_t GetInfoText() override;
    // The end of the attack that killed it frees its claim and retires it.
    void ClearAttacker(AttackEvent* attack) override;
    // "Colony Ship %s" with the target planet's name.
    void BuildName() override;
    void Save(FieldWriter& io) override;
    bool Load(FieldReader& io) override;
    const int32_t* AgeFactors() const override;
    const RlsRay* Ray() const override;

    void SetType(int32_t typeIndex);
    int32_t TargetPlanet() const { return targetPlanet; }

    int16_t colonyType = 0;
    int16_t targetPlanet = 0;  // planet record index
    int32_t arrivalTime = 0;  // game time less one at the first date unit at the target; 0 none
    int32_t spare[2] = {};
};

// A finished colony-ship order of the world for the planet record in ItemContextArg: the ship, or
// none when the planet may no longer be settled. Unless withoutColonists, up to 50 people leave
// the world (never its last one).
ColonyShip* LaunchColonyShip(World* world, int32_t withoutColonists);
// A ship of that type from the pool (or new) at the world, bound for the planet record.
ColonyShip* SpawnColonyShip(World* world, int32_t targetPlanet, int32_t typeIndex);
// Out of play into the pool; nothing for none or one already retired.
void RetireColonyShip(ColonyShip* ship);
// n x n x 200 + 2000, n the player's worlds and the colony ships they have queued; 0 without a
// player.
int32_t ColonyShipCost(int32_t playerId);
// The range of the colony-ship type in parsecs (6 + type).
int32_t ColonyShipRange(int32_t typeIndex);
// None for any other object.
ColonyShip* AsColonyShip(SpaceObject* object);
// The pool's ships are deleted (the galaxy's reset; the ships in play went with their systems).
void DestroyColonyShipPool();
// After a whole saved game has loaded: the loaded colony ships in play leave the pool; false when one
// is in play outside every system.
bool SettleLoadedColonyShips();
