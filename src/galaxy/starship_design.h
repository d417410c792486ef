// The starship's design record: the component types it is meant to carry with their sides, the
// template the configuration popup edits and the spacedocks refit the ship from; and the travel
// estimates missions and computer players plan with.
#pragma once
#include <cstdint>

class Starship;
struct Destination;

// Builds the record from the installed components when it is empty; a human player's new ship
// with free places then waits for its configuration. For a human player's ship at home whose
// owner has researched since, obsolete types give way to their successors or leave the record.
// 1 when the record changed.
int32_t StarshipUpdateDesignRecord(Starship* ship);
// Entries in use that name no type, sides other than front, back and every side, or more than
// the record holds: a saved record not to trust.
bool DesignRecordHolds(const Starship* ship);
// Whether an entry's type is of that category; entries naming no type are passed over.
int32_t DesignHasCategory(const Starship* ship, const char* category);
// The type goes into the record in sort-key order with the side it is mounted on; 0 when the
// owner is gone, the type does not fit the free places or the record is full.
int32_t DesignAddType(Starship* ship, int32_t serial);
// The same by four-character code; 0 for a code that names no type.
int32_t DesignAddTypeByCode(Starship* ship, const char* code);
// Bit (side & 1) for every armour or shield entry.
int32_t StarshipArmoredSides(const Starship* ship);
// Date units to reach the star: 0 when there already or in the middle of a jump, 9999 without
// any speed.
int32_t StarshipTravelTime(Starship* ship, int32_t star);
// The summed route cost of up to ten legs toward the destination.
int32_t EstimatePathCost(Starship* ship, const Destination& destination);
