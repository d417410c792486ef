// A player's research: the project being researched and the topics open to research next. The
// players' periodic update advances it; the prompt cycle asks the human to pick a project when
// none runs and a topic is open.
#pragma once
#include <cstdint>
#include <vector>

struct ResearchState {
    // Four-character code of the current project; 0 while none runs.
    uint32_t currentProject = 0;
    // Codes of the technologies that can be researched now.
    std::vector<uint32_t> openTopics;
};

// 1 when no project runs and a topic is open.
int32_t NeedsResearchProject(const ResearchState* research);
