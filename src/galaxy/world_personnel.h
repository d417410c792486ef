// A world's people on demand: retraining them from one skill to another at the owner's expense,
// converting enough of them into one skill to crew a ship, and the city where a new unit appears.
// Ship crews, assault pods and fighters call it before they take people from the world.
#pragma once
#include <cstdint>

class City;
class CityType;
class Player;
class SpaceObject;
class World;
struct Personnel;

// People taken out while pods and fighters are crewed; they join the next world that converts.
extern Personnel* SpareCrew;

// A city's constructor and destructor keep the world's list.
void WorldAddCity(World* world, City* city);
void WorldRemoveCity(World* world, City* city);
// The world's cities become those of the type's level ("Cit1".."Cit4" for 0..3).
void WorldSetCityType(World* world, const CityType* type);
World* GetHostWorld(const City* city);
// Where city i of n may stand: in its own sector of the ring round the planet, kept a ring's
// width from the cities already placed.
void WorldPlaceCity(const World* world, int32_t i, int32_t n, int32_t* x, int32_t* y);
// The cities in life state 5, a disrupted one set back to it first.
int32_t WorldActiveCityCount(World* world);
// Makes the cities' people add up to the world's: the last ones give back, a growing world opens
// more cities (one per 50 people while it has fewer than its size rating) and shares out evenly.
void WorldDistributePopulation(World* world);

// Per person: 5; for a computer owner above the easiest tier 5 - (skill - 1), at least 1.
int32_t WorldTrainingPrice(const Player* owner);
// Moves up to n people of one kind into another, paid by the owner (into Unskilled is free) as far
// as its cash reaches; the number moved.
int32_t WorldRetrainPersonnel(World* world, int32_t fromKind, int32_t toKind, int32_t n);
// Retrains people of the other kinds, Unskilled first, until the world holds `wanted` of the kind
// or the owner's cash runs out.
void WorldConvertPersonnel(World* world, int32_t kind, int32_t wanted);
// One of the world's cities that no visible vessel stands on, tried from a random one; none when
// all are taken.
SpaceObject* FindUnoccupiedObject(World* world);
// Uses a "PoTo" the owner carries on a world below 50 people.
void InstantPopulation(World* world);
// The owner's periodic chance (n / 2 percent for a human, n / 4 otherwise) that 2 to 5 skilled
// people (all of them when fewer than 6) fall back to Unskilled; a disrupted world otherwise
// recovers.
void WorldLoseSkills(World* world, int32_t n);
