// The fighters a unit's bays have out: the mask of launched fighters (only a loaded game sets
// bits: nothing launches yet), the bay count and the launch reserve the free space keeps for
// fighters coming home. Weapons, the free-space count and the commanders read them.
#pragma once
#include <cstdint>

struct ComponentSet;
class SpaceObject;
class TechnologyItem;
struct PtrList;

// A fighter bay: the Fighter class but the defence fighters.
bool IsFighterType(const TechnologyItem* type);

// Bays = the fighter components of the weapons list; reserve = 2 x (fighters out - bays), not
// below 0. Returns the reserve.
int32_t RecountFighters(ComponentSet* set);
// Clears launched fighter n (0..15) and recounts; nothing for any other n.
void ClearFighterOut(ComponentSet* set, int32_t n);
// After a recount: mode -1 the bays, 1 the reserve / 2, any other the reserve / 2 + the bays.
int32_t FighterCount(ComponentSet* set, int32_t mode);
int32_t GetLaunchSpace(const ComponentSet* set);
// Appends each bay's fighter object not yet in the list.
void ListLaunchedFighters(ComponentSet* set, PtrList* list);
