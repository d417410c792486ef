#include "players/player_research.h"

#include "players/players.h"
#include "screens/event_line_query.h"
#include "shell/calendar.h"
#include "shell/game_update.h"
#include "shell/prompts.h"
#include "technology/research.h"
#include "technology/technology.h"

void Player::PeriodicUpdate() { PlayerResearchUpdate(this); }

void PlayerResearchUpdate(Player* player) {
    if (!player) return;
    ResearchState* const research = player->research.get();
    if (research && player->id == 1 && !research->project && !(EventLineHasMessage() && AttentionKind == 2))
        ResearchPromptPending = 1;
    if (!research || PlayerWorldCount(player) == 0 || player->monthStamp >= GetMonthBoundary()) return;
    ResearchStep(research);
    player->monthStamp = GetMonthBoundary();
    int32_t target = AgeBaseCost(player->age);
    target += target * player->researchHandicap / 100;
    player->lowResearch = research->points < target ? 1 : 0;
}
