// The weapon candidate lists of a research state: known weapons sorted by rating, by what they
// can target, so that captains, governors, the pirates and new games pick a component for a
// design with one weighted draw instead of scanning the type catalogue.
#pragma once
#include <cstdint>

#include "engine/growable_arrays.h"

struct ResearchState;
class SpaceObject;

// Upkeep when the player learns (added 1) or loses (added 0) the item type of that serial index:
// weapons go to the lists they belong to, shields to the shield candidates; others are ignored.
void UpdateComponentCandidates(ResearchState* research, int32_t itemIndex, int32_t added);
// A weighted draw over list A (point defence), B or C: types larger than largestSize weigh 0; a
// fighter bay weighs 0 for a unit of 19 people or fewer; on lists B and C types of an earlier age
// than the player's weigh 1; halveEnergy halves the weight of types that need charge. Returns the
// code, or none when every weight is 0.
const char* PickCandidateFromListA(ResearchState* research, int32_t largestSize, int32_t halveEnergy,
                                   const SpaceObject* unit);
const char* PickCandidateFromListB(ResearchState* research, int32_t largestSize, int32_t halveEnergy,
                                   const SpaceObject* unit);
const char* PickCandidateFromListC(ResearchState* research, int32_t largestSize, int32_t halveEnergy,
                                   const SpaceObject* unit);
// A known shield type drawn by its rating; none without one.
const char* WeightedRandomPick(ResearchState* research);
// The first technology the code's type makes obsolete that exists and belongs to a group, named
// by its code; the code itself otherwise.
const char* PickObsoletedVariant(const char* code);
// Judges a newly learned weapon against a candidate list: an earlier-age weapon of another group
// and the same target class under half its power moves to the obsolete list and leaves the list
// (bit 0); a later-age one that leaves the new weapon under half of its power makes the new one
// obsolete (bit 1, also when it is already listed obsolete).
int32_t ObsoleteComponentTypes(ResearchState* research, const char* code, PtrList* list);
// 1 + the position of that very code text on the obsolete list, 0 when absent.
int32_t ResearchListContains(const ResearchState* research, const char* code);
// A weapon for a pirate ship of this research: list B first, then C, then A. With full choice
// (a computer's research or challenging pirates) the older variant a pick makes obsolete.
const char* PickPirateComponent(ResearchState* research);
