#include "shell/new_game.h"

#include "combat/attack_lists.h"
#include "command/commander.h"
#include "galaxy/beacons.h"
#include "galaxy/object_list.h"
#include "galaxy/space_object.h"
#include "galaxy/world.h"
#include "galaxy/race_profiles.h"
#include "galaxy/space_object.h"
#include "players/focus_unit.h"
#include "players/mission_destinations.h"
#include "players/players.h"
#include "screens/bridge_blocks.h"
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

namespace {

// Every ship gives its errand back while the galaxy it points into still stands: a mission left
// to the teardown would reach freed systems and targets.
void EndAllMissions() {
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
        const Player* const player = GetPlayer(id);
        if (!player) continue;
        for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) {
            SpaceObject* const ship = PlayerStarshipAt(player, i);
            if (ship && IsStateNormal(ship) && ship->commander && ship->commander->mission != MissionNone)
                ship->commander->SetMission(ship, MissionNone, 0);
        }
    }
}

}  // namespace

void ResetForNewGame() {
    GameResetting = 1;
    FlushRemoveList();
    DeletePendingObjects(0);
    EndAllMissions();
    GameResetting = 0;
    // The attacks of the game before go first: nothing of them may reach a unit being freed.
    ReleaseAttacks();
    ResetGalaxy();
    ClearBeaconList();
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
    ResetBridgeState();
    ClearFocusUnits();
    ResetDestinationLists();
    ResetEdgeScroll();
    ClearGameOverFlag();
    AttentionKind = 0;
    SavedTimeStop = 0;
    SkipCleanupOnce = 0;
    ForgetFailedAutosave();
    ResearchPromptPending = 0;
    ResearchSuspended = 0;
    ConfigurationPrompted = 0;
    PromptSoundPending = 0;
}
