// Measures of a unit's components that combat, missions and the computer players read: the
// condition of the whole unit and of one class of components, the hits it can still take, and
// whether a side is shielded.
#pragma once
#include <cstdint>

struct ComponentSet;

// Percent of the places in working order: empty places count as lost. 0 for a set without
// places; 1 rather than 0 while some component still works.
int32_t UnitCondition(ComponentSet* set);
// The hits the array components can still take, armor left out when asked; at least 1 while
// the unit is live.
int32_t RemainingHitPoints(ComponentSet* set, int32_t withoutArmor);
// The mean condition of the components of that category on a side (-1 all sides); drives are
// counted on every side. 0 when none counts.
int32_t AverageComponentCondition(ComponentSet* set, const char* category, int32_t side);
// 1 when a charged, working shield guards the side, or the unit cannot be hurt at all.
int32_t HasShieldOnSide(ComponentSet* set, int32_t side);
// Weapons that can fire: not failed, taking space, and no fighter bay but the "DfFi" defence.
// withFighters also counts the fighters out in space (none fly yet).
int32_t CountUsableWeapons(ComponentSet* set, int32_t withFighters);
