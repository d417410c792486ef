// The one 16-bit linear congruential generator shared by engine and game. Its sequence is part of
// the game: galaxy generation seeds it so that a seed always yields the same galaxy.
#pragma once
#include <cstdint>

extern uint32_t RandomSeed;

uint32_t NextRandom();
int32_t Random(int32_t n);
// The same draw from a sequence of the caller's own: pictures chosen once for the run draw here,
// so the game's sequence does not depend on when (or whether) they are first drawn.
int32_t RandomFrom(uint32_t* seed, int32_t n);
int32_t RandomPercent();
uint32_t SeedRandomFromTime();
// Tests: SeedRandomFromTime takes this seed instead of the clock while it is set.
void FixTimeSeedForTests(bool fixed, uint32_t seed);
void SetRandomSeed(uint32_t value);
