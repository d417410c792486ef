#include "shell/attention_cycle.h"

#include "galaxy/starship.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "screens/event_line_query.h"
#include "screens/news.h"
#include "screens/view_state.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/prompts.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

void ClosePopupIfShown(int32_t id) {
    if (GetModalPopupId() == id) CloseModalPopup(0);
}

// Moves the line and the prompt cycle on once the shown message needs nothing more.
void MoveOn() {
    const int32_t kind = EventLineHasMessage() ? EventLineMessageKind() : 0;
    switch (PromptState.state) {
        case PromptIdle:
        case PromptDateUnit:
            PromptWaiting = 0;
            if (EventLineHasMessage() && EventLineMessageKind() != MessageQueued) {
                NextEventMessage(1);
                if (EventLineHasMessage() && EventLineMessageKind() != MessageQueued) PromptWaiting = 1;
            }
            break;
        case PromptOrders:
            if (ConfigurationPrompted) {
                ConfigurationPrompted = 0;
            } else if (kind > 1) {
                AdvancePrompt();
            }
            NextEventMessage(1);
            break;
        case PromptBattles:
            // No attack can be running or queued while the line waits here.
            ClosePopupIfShown(WeaponsPageId);
            if (kind > 1) {
                if (PromptState.manualFire) AdvancePrompt();
                else PromptState.hold = 0;
            }
            NextEventMessage(1);
            break;
        case PromptHailsStage:
            ClosePopupIfShown(CommunicationsPageId);
            if (kind > 1) AdvancePrompt();
            NextEventMessage(1);
            break;
        default: break;
    }
    PickResearchPrompt();
}

}  // namespace

void AdvanceToNextPrompt(int32_t skip) {
    if (AttentionKind == 0) {
        if (!EventLineHasMessage()) return;
        AttentionKind = 1;
    }
    const Player* const human = GetPlayer(HumanPlayerId);
    if (!human) return;
    // The research pick waits on the Research Projects popup while there is something to pick.
    if (AttentionKind == 2 && !skip && NeedsResearchProject(human->research.get())) {
        SetPopupLevel(2);
        ShowPage(ResearchProjectsPageId, -1);
        return;
    }
    // The configuration prompt waits on the ship configuration popup while the ship needs it.
    if (AttentionKind == 3 && !skip) {
        SpaceObject* const target = GetPromptObject();
        Starship* const ship = IsLiveObject(target) ? AsStarship(target) : nullptr;
        if (ship && ship->awaitsConfiguration) {
            if (ship->owner != HumanPlayerId) return;
            SetFocusUnit(ship);
            if (ship->starIndex != CurrentStarSystem || ship->displayState == 0) CenterViewOnObject(ship);
            SetPopupLevel(3);
            ShowPage(ConfigurationPageId, -1);
            return;
        }
    }
    // Without a popup to collect the answer, a prompt of category 2 to 6 ends skipped.
    AttentionKind = 0;
    MoveOn();
}
