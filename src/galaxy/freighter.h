// Freighter: the visible ship of a world's freighter route, shuttling between the planets of the
// route system and home. The Dealer's sites put one into space for raiders to hunt and retire it
// into FreighterPool; one destroyed on a foreign route destroys the route. Pirate raid sites, the
// captains and the object loader use it.
#pragma once
#include <cstdint>

#include "engine/growable_arrays.h"
#include "galaxy/civilian_ship.h"

class World;

extern PtrList FreighterPool;

// Half a galaxy grid cell and 200: how far from the route system's centre a freighter starts,
// and how far from home it may stray before its site lets it go.
constexpr int32_t FreighterPlacementDistance = 8392;
constexpr int32_t FreighterPlanetSlots = 4;

enum FreighterRouteState : int16_t {
    FreighterNextPlanet = 0,
    FreighterAtPlanet = 1,
    FreighterGoHome = 2,
    FreighterAtHome = 3,
    FreighterRestart = 4,
};

class Freighter : public CivilianShip {
public:
    Freighter();
    // Leaves its owner's list and the pool too.
    ~Freighter() override;

    void Draw(uint16_t* canvas, int32_t mode) override;
    const char* GetName() const override { return SpaceObject::GetName(); }
    const char* GetKindName() const override { return "Freighter"; }
    void Tick() override;
    // The route's steps (FreighterRouteStep).
    void PeriodicUpdate() override;
    void MoveStep(uint32_t elapsed, uint32_t periodStart) override;
    int32_t GetInfoText() override;
    // The end of the attack that killed it: on a foreign route the route goes with it.
    void ClearAttacker(AttackEvent* attack) override;
    // "Type-%d Freighter %s" with the star system it is in.
    void BuildName() override;
    void Save(FieldWriter& io) override;
    bool Load(FieldReader& io) override;
    const int32_t* AgeFactors() const override;
    const RlsRay* Ray() const override;
    // A raider on a Raid mission hitting it in its route system is noticed.
    void NoteAttacker(const AttackEvent* attack, int32_t attacker) override;

    // The planets of the route system still to visit.
    void PickPlanets();
    // Stores the type and rebuilds the name.
    void SetNumber(int32_t typeIndex);

    int16_t type = 0;
    int16_t spare = 0;
    int16_t homeRoute = 0;  // the route system is the home world's own
    int16_t routeStar = -1;
    int16_t returning = 0;  // left a foreign route system for home
    int16_t routeState = FreighterNextPlanet;
    int16_t routeTimer = 10;
    int16_t planetSlots[FreighterPlanetSlots] = {-1, -1, -1, -1};
    int32_t spare2 = 0;
    World* homeWorld = nullptr;  // not owned

private:
    void CruiseTo(int32_t x, int32_t y, int32_t star);
    void GoToPlanet(int32_t slot);
    void GoHome();
};

// A freighter (from the pool, or new) of the home world's owner working the route star, placed
// beside the route system on the side of home.
Freighter* AllocFreighter(int32_t routeStar, World* homeWorld, int32_t typeIndex);
// Out of play into the pool; nothing for none or one already retired.
void RetireFreighter(Freighter* freighter);
// The range of the freighter type in parsecs (4 + type).
int32_t FreighterRange(int32_t typeIndex);
// None for any other object.
Freighter* AsFreighter(SpaceObject* object);
// The pool's freighters are deleted (the galaxy's reset).
void DestroyFreighterPool();
// After a whole saved game has loaded: the loaded freighters in play leave the pool; false when one
// is in play outside every system.
bool SettleLoadedFreighters();
