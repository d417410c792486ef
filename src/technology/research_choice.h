// How a civilization picks its next research project: a weight for every available technology
// from its category and the player's situation, then one weighted draw. Computer players run it
// every month they have no project; the human's "Choose one for me" runs it too.
#pragma once
#include <cstdint>
#include <vector>

struct ResearchState;

// 1 when a project was selected, 0 when every weight was 0.
int32_t ChooseResearchProject(ResearchState* research);
// The weights of every technology index (0 past the available ones), without drawing.
std::vector<int32_t> ResearchChoiceWeights(ResearchState* research);
// The index the draw r picks over the weights: the first whose running sum passes r.
int32_t WeightedPick(const std::vector<int32_t>& weights, int32_t r);
// Of groups 1 and 2, the first whose order value is the argument: 1 when some available
// technology belongs to it; 0 when neither group has it.
int32_t FamilyHasAvailableTechnology(const ResearchState* research, int32_t orderValue);
