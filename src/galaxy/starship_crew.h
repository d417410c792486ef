// A starship's crew taken from the world beneath it: each kind brought up to the ship's wanted
// mix, the world retraining its people to match, and the exchange of people that makes room; the
// ratings the crew gives the ship. The hull construction of worlds, the configuration and crew
// popups, the ship's date unit and its texts call it.
#pragma once
#include <cstdint>

#include "galaxy/personnel.h"

class SpaceObject;
class Starship;
class World;

// The live planet or world a unit is at (through the city or dock it is over); none elsewhere.
SpaceObject* GetPlanetBeneath(const SpaceObject* unit);
// The World of the unit's own owner that it is at, or none.
SpaceObject* OwnWorldBeneath(const SpaceObject* unit);
// Every kind, Scientists to Unskilled, brought up to the ship's crew mix.
void StarshipRedistributeCrew(Starship* ship);
// One kind brought up toward target from an own world beneath; a shortfall is left for next time.
void StarshipCrewKindUpdate(Starship* ship, int32_t kind, int32_t target);
// n people of the kind come aboard from a world of at least 50; crew of other kinds, Unskilled
// first, go down to make room.
void StarshipTakeCrewFromWorld(Starship* ship, World* world, int32_t kind, int32_t n);

int32_t StarshipCrewTotal(const Starship* ship);
// The crew as a personnel record of the ship's capacity, and back: the personnel operations
// work on the copy.
Personnel StarshipCrewRecord(const Starship* ship);
void StarshipStoreCrew(Starship* ship, const Personnel& crew);

// Ratings of the crew against the hull's crew capacity: research 0..20 (the "#msc" ability adds
// five Scientists' worth), naval, engineering and security 0..1600.
int32_t StarshipResearchRating(const Starship* ship);
int32_t StarshipNavalRating(const Starship* ship);
int32_t StarshipEngineeringRating(const Starship* ship);
int32_t StarshipSecurityRating(const Starship* ship);
