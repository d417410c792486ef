#include "technology/research_state.h"

int32_t NeedsResearchProject(const ResearchState* research) {
    return research && research->currentProject == 0 && !research->openTopics.empty() ? 1 : 0;
}
