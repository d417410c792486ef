// What a computer player demands of an opponent under threat and what it asks an opponent to add
// to an agreement: the texts the talk shows for them and their carrying out. The kind of each is
// kept per opponent in the owner's relations: 0 cash ($1000), 1 the wanted technology, 2 the
// wanted star system, 3 nothing.
#pragma once
#include <cstdint>

struct Relations;

// The text of the owner's demand of opp, in a buffer of this function that the next call
// overwrites; outAvailable (may be none) says whether it can be made. Empty without opp.
const char* DemandText(Relations* relations, int32_t opp, int32_t* outAvailable);
// The same for what the owner asks opp to add.
const char* RequestText(Relations* relations, int32_t opp, int32_t* outAvailable);
// opp hands over what the owner demanded; the war between them ends, or the owner's grudge does.
void ApplyDemand(Relations* relations, int32_t opp);
// opp hands over what the owner asked for.
void ApplyRequest(Relations* relations, int32_t opp);
