#include "shell/new_game.h"

#include "combat/attack_lists.h"
#include "galaxy/race_profiles.h"
#include "galaxy/space_object.h"
#include "players/focus_unit.h"
#include "players/mission_destinations.h"
#include "screens/news.h"
#include "screens/view_state.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/prompts.h"
#include "shell/tips.h"
#include "technology/components/power.h"
#include "technology/research_state.h"
#include "ui/page_manager.h"

void ResetForNewGame() {
    // The attacks of the game before go first: nothing of them may reach a unit being freed.
    ReleaseAttacks();
    ResetGalaxy();
    // The replacement options and the battle warning belong to the game before.
    ResetSpaceObjectGlobals();
    ClearRaceProfiles();
    // The last game's discovery dates would cheapen this game's research.
    ResetTechDiscoveryStamps();
    PowerRecomputeFlag = 0;
    GameInit();
    ClearTipQueue();
    // The pages forget the game before, the frame counts they drew at among it.
    ResetAllPages();
    ClearEventLine();
    MessageLogReset();
    ClearFocusUnits();
    ResetDestinationLists();
    ResetEdgeScroll();
    ClearGameOverFlag();
    AttentionKind = 0;
    SavedTimeStop = 0;
    SkipCleanupOnce = 0;
    ResearchPromptPending = 0;
    ResearchSuspended = 0;
    ConfigurationPrompted = 0;
    PromptSoundPending = 0;
}
