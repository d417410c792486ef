// The starship's design record: the component types it is meant to carry with their sides, the
// template the configuration popup edits and the spacedocks refit the ship from.
#pragma once
#include <cstdint>

class Starship;

// Builds the record from the installed components when it is empty; a human player's new ship
// with free places then waits for its configuration. 1 when the record changed.
int32_t StarshipUpdateDesignRecord(Starship* ship);
// Entries in use that name no type, or more than the record holds: a saved record not to trust.
bool DesignRecordHolds(const Starship* ship);
