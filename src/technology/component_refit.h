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
// A component of the set the other unit could take in place of building the code. None yet:
// the rules for sparing a component to another unit are not in the game.
const char* ComponentCodeToRefit(ComponentSet* set, SpaceObject* other, const char* code, int32_t mode);
// The installed component most worth removing for a refit, passing over the excluded indices:
// its index, or NoComponent. None is named yet: the design ratings are not in the game.
int32_t RateComponentForDesign(SpaceObject* unit, const int8_t* excluded, int32_t excludedCount, int32_t profileBits,
                               int32_t* outSecond);
// Makes room on the set for the code at the other unit (a world). Never done yet: choosing the
// component to give up needs the design ratings, which are not in the game. 1 done, 0 not.
int32_t RefitUnitComponent(ComponentSet* set, const char* code, SpaceObject* other, int32_t flags, int32_t scrap);
// Moves the set's first array component of that code to the other unit, its state with it: 1
// done; 0 without one, when the other unit is the set's own, or when it has no room.
int32_t TransferComponentByCode(ComponentSet* set, SpaceObject* other, const char* code);
