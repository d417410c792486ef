// Space monsters in the booted game: the human's scout put 900 units from a guarded planet of
// another system wakes its guards at the next date unit; they stand in that system's view and
// the frame is written out to look at; a save and a load keep them and the planet's flags.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../support/new_game_fixture.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_stop.h"
#include "engine/engine_config.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "engine/virtual_keys.h"
#include "galaxy/planets.h"
#include "galaxy/sentry.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "players/players.h"
#include "screens/view_state.h"
#include "shell/calendar.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "shell/prompts.h"
#include "shell/saved_game.h"
#include "shell/star_planets.h"
#include "support/headless.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

class MonstersGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        ASSERT_TRUE(headless::UseTempInstallFolder());
        headless::StepFrames(2);
        HideTextBox();
        ResetForNewGame();
        SetChoiceIndex(GetCivilizationsChoice(), 1);
        GalaxySeed = 4711;
        GenerateGalaxy(nullptr);
        PlayerCount = static_cast<uint8_t>(GameCivilizations + 1);
        Genesis();
        PlaceRelics();
        ResearchSuspended = 1;
        ShowPage(MainViewPageId, -1);
        headless::StepFrames(2);
    }
    void TearDown() override {
        ResearchSuspended = 0;
        testgame::EndStartedGame();
        headless::RemoveTempInstallFolder();
        Shutdown();
    }

    // Runs frames until the next date unit has started, answering every prompt with Space.
    void RunDateUnit() {
        const uint32_t start = CurrentDate.periodStartTime;
        for (int i = 0; i < 600 && CurrentDate.periodStartTime == start; ++i) {
            if (Starship* const s = AsStarship(scout)) s->awaitsConfiguration = 0;
            if (AttentionKind != 0 || IsTextBoxShown()) {
                HideTextBox();
                PlatformInjectKey(KeySpace, true, 0);
                PlatformInjectKey(KeySpace, false, 0);
            }
            headless::StepFrames(1);
        }
        ASSERT_NE(CurrentDate.periodStartTime, start);
    }

    Starship* scout = nullptr;
};

TEST_F(MonstersGame, AScoutNearAGuardedPlanetWakesItsGuardsAndTheyAreSaved) {
    Player* const human = GetPlayer(HumanPlayerId);
    scout = AsStarship(PlayerStarshipAt(human, 0));
    ASSERT_NE(scout, nullptr);
    const int32_t home = PlayerWorldAt(human, 0)->GetStarIndex();
    int32_t guarded = -1;
    for (int32_t i = 0; i < GetPlanetRecordCount() && guarded < 0; ++i) {
        const PlanetRecord* const r = GetPlanetRecord(i);
        if (r->sentryKind != 0 && r->starIndex != home) guarded = i;
    }
    ASSERT_GE(guarded, 0);
    PlanetRecord* record = GetPlanetRecord(guarded);
    scout->SpaceObjectChangeStar(record->starIndex);
    scout->SetPosition(record->x + 900, record->y);
    NavigatorStop(scout->navigator.get(), scout);
    StarSystemDiscover(GetStarSystem(record->starIndex), HumanPlayerId);
    EXPECT_EQ(record->sentriesTriggered, 0);
    EXPECT_EQ(PtrListCount(&record->sentries), 0);

    RunDateUnit();
    EXPECT_EQ(record->sentriesTriggered, 1);
    EXPECT_EQ(record->sentriesAwake, 1);
    EXPECT_EQ(record->sentriesCleared, 0);
    const int32_t guards = PtrListCount(&record->sentries);
    ASSERT_GE(guards, 1);
    Sentry* const first = PtrListGetPtr<Sentry>(&record->sentries, 0);
    EXPECT_EQ(first->GetStarIndex(), record->starIndex);
    std::printf("guards: %d x %s\n", guards, first->GetName());

    // The guards in their system's view.
    CenterViewOnObject(first);
    headless::StepFrames(3);
    EXPECT_EQ(first->displayState, 3);
    std::printf("picture: %s\n", headless::DumpFrame("monsters_awake").c_str());

    const int32_t damage = first->damage = 30;
    const char letter = first->kindLetter;
    ASSERT_TRUE(SaveGame("Monsters"));
    ASSERT_TRUE(StartLoadGame("Monsters"));
    record = GetPlanetRecord(guarded);
    EXPECT_EQ(record->sentriesTriggered, 1);
    EXPECT_EQ(record->sentriesAwake, 1);
    ASSERT_EQ(PtrListCount(&record->sentries), guards);
    const Sentry* const loaded = PtrListGetPtr<Sentry>(&record->sentries, 0);
    EXPECT_EQ(loaded->damage, damage);
    EXPECT_EQ(loaded->kindLetter, letter);
}

}  // namespace
