// A starship's crew taken from the world beneath it: each kind brought up to the ship's wanted
// mix, the world retraining its people to match, and the exchange of people that makes room.
// The hull construction of worlds and the configuration and crew popups call it.
#pragma once
#include <cstdint>

class SpaceObject;
class Starship;
class World;

// The live planet or world a unit is at (through the city or dock it is over); none elsewhere.
SpaceObject* GetPlanetBeneath(const SpaceObject* unit);
// Every kind, Scientists to Unskilled, brought up to the ship's crew mix.
void StarshipRedistributeCrew(Starship* ship);
// One kind brought up toward target from an own world beneath; a shortfall is left for next time.
void StarshipCrewKindUpdate(Starship* ship, int32_t kind, int32_t target);
// n people of the kind come aboard from a world of at least 50; crew of other kinds, Unskilled
// first, go down to make room.
void StarshipTakeCrewFromWorld(Starship* ship, World* world, int32_t kind, int32_t n);
