// A world's people on demand: retraining them from one skill to another at the owner's expense,
// converting enough of them into one skill to crew a ship, and the city where a new unit appears.
// Ship crews, assault pods and fighters call it before they take people from the world.
#pragma once
#include <cstdint>

class Player;
class SpaceObject;
class World;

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
