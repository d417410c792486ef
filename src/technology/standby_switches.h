// The standby switches of a unit's launch bays and its point-defence restriction: the flags the
// player sets from the unit popups and the launching code and commanders read. Each takes -99 to
// read, any other value to set, and returns the flag.
#pragma once
#include <cstdint>

struct ComponentSet;

constexpr int32_t ReadSwitch = -99;
constexpr uint8_t PointDefenseRestrictedFlag = 1;

int32_t FightersStandby(ComponentSet* set, int32_t value);
int32_t StandoffsStandby(ComponentSet* set, int32_t value);
int32_t InterstellarsStandby(ComponentSet* set, int32_t value);
int32_t AssaultPodsStandby(ComponentSet* set, int32_t value);
int32_t PointDefenseRestriction(ComponentSet* set, int32_t value);
// After a switch changed: the human's unit the battle prompt waits on re-plans its fire at once.
void ReplanPromptedFire(ComponentSet* set);
