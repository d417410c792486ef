#include "players/proposal_scores.h"

// The weighing is not done yet: no proposal of these kinds is wanted and none accepted.
int32_t DemandSurrenderScore(Relations*, int32_t) { return 0; }
int32_t AcceptSurrenderScore(Relations*, int32_t) { return 0; }
int32_t AllianceNeed(Relations*) { return 0; }
int32_t WarWeariness(Relations*, int32_t, int32_t) { return 0; }
