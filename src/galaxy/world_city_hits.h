// What a hit on one of a world's cities does to the world: its armor and that city's shields
// take what they can, random bites fall on its components, the rest kills the city's people,
// and a fallen city takes its shields with it.
#pragma once
#include <cstdint>

struct AttackEvent;
class World;

// The world's extra armor and shields first, then its armor and the shields mounted on that
// city's side, lower the hit's damage.
void WorldCityShieldsAbsorb(World* world, int32_t cityIndex, AttackEvent* attack);
// Bites of 1..5 on random components; unless exact, no more than the world's remaining hit
// points shared over its active cities. Returns the damage not taken.
int32_t WorldDamageComponents(World* world, int32_t damage, int32_t exact);
// Kills up to n people of that city; with keepOne, the last active city facing assault troops
// keeps one. Returns the part of n not killed.
int32_t WorldKillPopulation(World* world, int32_t cityIndex, int32_t n, int32_t attackerOwner, int32_t keepOne);
// The fallen city's shields go.
void WorldCityFallen(World* world, int32_t cityIndex);
// Losses booked between the two players' relation counters (nothing for the owner itself); a
// component's loss weighs 1, people's 2, the raw blow 0.
void BookHitLosses(int32_t owner, int32_t attackerOwner, int32_t amount, int32_t severity);
// The people a boarding cost the world's owner before it, `before` its population then. A won
// boarding has handed the world over already: all the former owner's people were lost.
void BookBoardingLosses(const World* world, int32_t formerOwner, int32_t attackerOwner, int32_t before);
