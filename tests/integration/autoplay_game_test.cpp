// The computer plays a whole galaxy: a 150-star game of 8 civilizations with AutoPlay set runs
// headless for 600 date units, twice in one process from the same seed, and both runs save to
// the same bytes. At every date unit each mission that is registered stands on its owner's
// table under its key, and every table entry holds only live units of its player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "../support/new_game_fixture.h"
#include "command/commander.h"
#include "command/mission_targets.h"
#include "engine/app.h"
#include "engine/field_io.h"
#include "engine/platform/platform.h"
#include "engine/random.h"
#include "engine/text_box.h"
#include "engine/virtual_keys.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "shell/attention_cycle.h"
#include "players/player_save.h"
#include "players/players.h"
#include "screens/view_state.h"
#include "shell/calendar.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/game_options.h"
#include "shell/game_update.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "shell/prompts.h"
#include "shell/saved_game.h"
#include "shell/tips.h"
#include "engine/program_entry.h"
#include "galaxy/object_refs.h"
#include "galaxy/stars.h"
#include "support/headless.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

constexpr uint32_t DateUnits = 600;

// Empty when the tables agree with the commanders, else what is wrong.
std::string TableFaults() {
    std::string faults;
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
        Player* const player = GetPlayer(id);
        if (!player || !player->missionTargets) continue;
        MissionTargetTable* const table = player->missionTargets.get();
        for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) {
            SpaceObject* const ship = PlayerStarshipAt(player, i);
            const Commander* const c = ship ? ship->commander.get() : nullptr;
            if (!c || c->mission < MissionRescue || c->mission > MissionCapture) continue;
            const MissionTargetEntry* const entry =
                FindMissionTargetEntry(table, c->mission, static_cast<int32_t>(c->missionTargetKey));
            if (!entry || !PtrListIndexOf(&entry->units, reinterpret_cast<uintptr_t>(ship)))
                faults += std::string(ship->GetName()) + " not on its target; ";
        }
        for (const auto& bucket : table->buckets)
            for (const MissionTargetEntry& entry : bucket)
                for (int32_t u = 0; u < MissionTargetUnitCount(&entry); ++u) {
                    const SpaceObject* const unit = MissionTargetUnit(&entry, u);
                    if (!IsLiveObject(unit) || unit->owner != id)
                        faults += "entry " + std::to_string(entry.kind) + "/" + std::to_string(entry.key) +
                                  " holds a unit that is dead or another player's; ";
                }
    }
    return faults;
}

class AutoPlayGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        headless::StepFrames(2);
        HideTextBox();
    }
    void TearDown() override {
        AutoPlay = 0;
        CloseModalPopup(0);
        testgame::EndStartedGame();
        Shutdown();
    }

    // One game from the same start; its saved bytes after the date units, or empty on a fault.
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<uint8_t> Play(uint32_t units = DateUnits) {
        // The switches are set the same way before each game: genesis reads AutoPlay.
        AutoPlay = 0;
        GameSpeed = 2;
        ResearchSuspended = 1;
        ResetForNewGame();
        DeleteAllPlayers();
        // The strength graphs of the last game are not cleared by the reset (outside the
        // commanders): both games start without them.
        std::memset(GraphHistory, 0, sizeof GraphHistory);
        std::memset(GraphRange, 0, sizeof GraphRange);
        GraphStartDate = GraphFirstSample = GraphSampleCount = 0;
        // Nor is the solar view: both games start looking at the same place.
        CurrentStarSystem = 0;
        ViewCentreX = ViewCentreY = 0;
        AutoCenterOnFocus = 0;
        SetRandomSeed(4242);
        FrameCount = 0;
        GameTicks = 0;
        // Tips are shown once per run of the program: both games go without them.
        TipsOption = 0;
        std::fill(std::begin(TipStates), std::end(TipStates), static_cast<uint8_t>(0));
        TipQueue.clear();
        SetChoiceIndex(GetStarCountChoice(), 3);
        testgame::GenerateGame(8, 4242);
        // The front end's galaxy preview leaves its view star behind only in the game right after
        // the boot; it is no part of what the computer plays.
        GalaxyRecord()->focusObject = nullptr;
        AutoPlay = 1;
        ResearchSuspended = 1;
        uint32_t checked = UINT32_MAX;
        for (int guard = 0; guard < 40 * static_cast<int>(units) && GetCurrentDate() < units; ++guard) {
            HideTextBox();
            testgame::PassOverHumanPrompts();
            headless::StepFrames(1);
            if (GetCurrentDate() != checked) {
                checked = GetCurrentDate();
                const std::string faults = TableFaults();
                EXPECT_EQ(faults, "") << "at " << CurrentDateText();
                if (!faults.empty()) return {};
            }
        }
        EXPECT_GE(GetCurrentDate(), units)
            << "the game held at " << CurrentDateText() << " prompt " << int(PromptState.state) << " waiting "
            << int(PromptWaiting) << " attention " << int(AttentionKind) << " front end " << int(FrontEndOpen)
            << " stopped " << int(TimeStopped) << " game time " << GameTime;
        // Where the solar view of each system was last centred follows the player's focus through
        // screen state that outlives a game (outside the commanders): both saves are taken with
        // every view centred on its star as generation leaves it.
        for (int32_t star = 0; star < GetStarTableCount(); ++star)
            StarSystemSetOrigin(GetStarSystem(star), GetStarRecord(star)->x, GetStarRecord(star)->y);
        std::vector<uint8_t> bytes;
        FieldWriter io(&bytes);
        WriteSavedGame(io);
        blocks.clear();
        for (const SaveBlock& block : SaveBlocks) {
            std::vector<uint8_t> one;
            FieldWriter b(&one);
            block.save(b);
            blocks.push_back(one);
        }
        return bytes;
    }
};

TEST_F(AutoPlayGame, TwoRunsFromOneSeedSaveTheSameBytesWithTablesInStep) {
    // The first game after the boot starts from state the boot left in the players' research
    // (outside the commanders): one date unit of a game first, so both runs follow a reset.
    Play(1);
    const std::vector<uint8_t> first = Play();
    ASSERT_FALSE(first.empty());
    int32_t missions = 0;
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
        for (int32_t i = 0; i < PlayerStarshipCount(GetPlayer(id)); ++i) {
            const SpaceObject* const ship = PlayerStarshipAt(GetPlayer(id), i);
            missions += ship && ship->commander && ship->commander->mission != MissionNone;
        }
    EXPECT_GT(missions, 0) << "the computer sent ships on missions";
    const auto firstBlocks = blocks;
    const std::vector<uint8_t> second = Play();
    for (size_t b = 0; b < blocks.size(); ++b) {
        size_t at = 0;
        while (at < blocks[b].size() && at < firstBlocks[b].size() && blocks[b][at] == firstBlocks[b][at]) ++at;
        EXPECT_TRUE(blocks[b] == firstBlocks[b]) << SaveBlocks[b].name << " differs at " << at << " sizes " << firstBlocks[b].size() << " " << blocks[b].size();
    }
    ASSERT_EQ(first.size(), second.size());
    size_t differs = 0;
    while (differs < first.size() && first[differs] == second[differs]) ++differs;
    EXPECT_EQ(differs, first.size()) << "first difference at byte " << differs;
}

}  // namespace
