// Refit helpers: which installed component to give up for a type, and making room for one.
#pragma once
#include <cstdint>

class SpaceObject;
struct Component;
struct ComponentSet;

// The installed component of that type code. Worth replacing: the array component of the code
// in the worst shape (a weapon also counting its spent magazine), the first of equals; otherwise
// the first array component of the code, else the first such extra. None for no code.
Component* FindComponentByCode(ComponentSet* set, const char* code, int32_t worthReplacing);
// The installed component of that class most worth replacing. Mode 2 walks the energy users
// (with rate only types of nonzero size), any other mode the array, then without rate the extras.
// Without rate the first match; with rate the lowest score of rating less wear, worn below half,
// made obsolete for the owner and a spent magazine. None without a name or
// an owner player.
Component* FindReplaceableByClass(ComponentSet* set, const char* className, int32_t mode, int32_t rate);
// Same walk by category name; with rate a component worn below half only counts against itself
// in mode 2.
Component* FindReplaceableByCategory(ComponentSet* set, const char* category, int32_t mode, int32_t rate);
// Whether the set's owner (usually a world asked to build the code for the other unit) can do
// without one component of the code's category: it keeps the only generator, computer or drive
// and, unless a human's unthreatened world, two weapons, a shield per city or some armor. 1 or 0.
int32_t CanSpareComponent(ComponentSet* set, SpaceObject* other, const char* code);
// The array component of the code's category best handed to the other unit: the very type first
// (mode 2 nothing else), worn below half never, obsolete ones marked down (mode 0) or left out
// (mode 1); weapons by class, size, point defence and target class. Its index, or -1.
int32_t ChooseComponentToGive(ComponentSet* set, SpaceObject* other, const char* code, int32_t mode);
// The code of a component of the set the other unit could take in place of building the code,
// or none when the set cannot spare one.
const char* ComponentCodeToRefit(ComponentSet* set, SpaceObject* other, const char* code, int32_t mode);
// Which installed component the code should displace, passing over the excluded indices: the
// highest displacement score (returned; -999999 when none is chosen), its index and the room it
// frees (1 when a spare generator is given up instead). A code no type has rates 0; none (no
// code) rates for room alone. Flags bit 2 lets an assault pod go.
int32_t RateComponentForDesign(ComponentSet* set, const char* code, int32_t* outIndex, int32_t* outSize,
                               const int8_t* excluded, int32_t excludedCount, int32_t flags);
// Makes room on the set for the code. A world scraps the chosen component itself; a ship without
// a place removes it; at a place (a world) with scrap set the place scraps it; otherwise it goes
// into the place's stock, or, without room there, the place scraps it, or swaps it for a stocked
// component of the code of the same size and another class (then 0). 1 done, 0 not.
int32_t RefitUnitComponent(ComponentSet* set, const char* code, SpaceObject* other, int32_t flags, int32_t scrap);
// Moves the set's first array component of that code to the other unit, its state with it: 1
// done; 0 without one, when the other unit is the set's own, or when it has no room.
int32_t TransferComponentByCode(ComponentSet* set, SpaceObject* other, const char* code);
