// The mission targets popup over the main view of a started game on the booted engine: its rows
// for the human player's destinations, paging by "... More ...", choosing a destination for the
// hook, the back row, and rows whose object is gone by the time they are clicked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../support/new_game_fixture.h"
#include "../support/ui_harness.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "engine/program_entry.h"
#include "galaxy/debris.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "players/focus_unit.h"
#include "players/mission_destinations.h"
#include "players/players.h"
#include "screens/mission_targets_popup.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "ui/button.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

constexpr uint32_t Seed = 31;

class MissionTargetsGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        headless::StepFrames(2);
        HideTextBox();
        ResetForNewGame();
        testgame::GenerateGame(3, Seed);
        // The navigation popup the rows return to, when the game has none of its own.
        if (!GetPage(NavigationPageId))
            navigation = std::make_unique<uitest::TestPage>(NavigationPageId, PageKindPopup, Rect{508, 398, 798, 540});
        ShowPage(MainViewPageId, -1);
        GamePaused(1);
        headless::StepFrames(2);
        human = GetPlayer(HumanPlayerId);
        ASSERT_NE(human, nullptr);
        scout = AsStarship(PlayerStarshipAt(human, 0));
        ASSERT_NE(scout, nullptr);
        home = scout->GetStarIndex();
        popup = static_cast<MissionTargetsPopup*>(GetPage(MissionTargetsPageId));
        ASSERT_NE(popup, nullptr);
    }
    void TearDown() override {
        CloseModalPopup(0);
        navigation.reset();
        testgame::EndStartedGame();
        Shutdown();
    }

    // Seen debris in the home system, away from the scout.
    Debris* AddDebris() {
        Debris* const debris = LeaveDebris(scout, 10);
        debris->x = -6000 + 100 * DebrisCount();
        debris->y = -6000;
        debris->objectBeneath = nullptr;
        return debris;
    }
    void Open() {
        CloseModalPopup(0);
        ShowPage(MissionTargetsPageId, -1);
        headless::StepFrames(2);
        ASSERT_TRUE(IsPageShown(MissionTargetsPageId));
    }
    std::vector<Button*> Rows() const {
        std::vector<Button*> rows;
        for (Button* b = popup->buttons; b; b = b->next) rows.push_back(b);
        return rows;
    }
    static std::string Label(const Button* b, int32_t n = 0) {
        return b->labels[n].text ? b->labels[n].text : "";
    }
    static void ClickOn(const Button* b) {
        uitest::Click((b->rect.x0 + b->rect.x1) / 2, (b->rect.y0 + b->rect.y1) / 2);
        headless::StepFrames(2);
    }
    // The destination index of every destination row, in order.
    std::vector<intptr_t> Shown() const {
        std::vector<intptr_t> shown;
        for (const Button* b : Rows())
            if (b->handler != &popup->moreHandler && Label(b) != "Back to Navigation") shown.push_back(b->userValue);
        return shown;
    }
    static std::vector<intptr_t> Run(intptr_t first, intptr_t count) {
        std::vector<intptr_t> run;
        for (intptr_t i = 0; i < count; ++i) run.push_back(first + i);
        return run;
    }
    // The ally's home, attacked: a destination in a system the human has not found.
    SpaceObject* AttackedAllyHome() {
        Player* const ally = GetPlayer(2);
        human->relations->allyId = static_cast<int16_t>(ally->id);
        SpaceObject* const world = PlayerWorldAt(ally, 0);
        ally->attackNoteSystems.push_back(static_cast<uint8_t>(world->GetStarIndex()));
        ally->attackNotes.push_back({3u});
        TouchDestinationList();
        return world;
    }

    std::unique_ptr<uitest::TestPage> navigation;
    MissionTargetsPopup* popup = nullptr;
    Player* human = nullptr;
    Starship* scout = nullptr;
    int32_t home = -1;
};

TEST_F(MissionTargetsGame, SixteenFitAndMorePageFifteenAtATime) {
    for (int32_t i = 0; i < 16; ++i) AddDebris();
    Open();
    std::vector<Button*> rows = Rows();
    ASSERT_EQ(rows.size(), 17u);
    EXPECT_EQ(Shown(), Run(0, 16));
    EXPECT_EQ(Label(rows.back()), "Back to Navigation");
    EXPECT_EQ(rows.back()->colours[0], UiColours[Aqua]);
    EXPECT_EQ(popup->hasMore, 0);
    // The rows end on the inner bottom edge.
    EXPECT_EQ(popup->inner.y0, 539 - 15 * 19 - 2);
    EXPECT_EQ(rows.back()->rect.y1, popup->inner.y1);
    EXPECT_EQ(Label(rows[0]), std::string("Debris in ") + GetStarName(home) + " System");
    EXPECT_EQ(Label(rows[0], 2), "0");

    AddDebris();
    headless::StepFrames(2);
    rows = Rows();
    ASSERT_EQ(rows.size(), 17u);
    EXPECT_EQ(Shown(), Run(0, 15));
    EXPECT_EQ(Label(rows[15]), "... More ...");
    EXPECT_EQ(Label(rows[16]), "Back to Navigation");

    // Twenty: the second page shows the last fifteen, the next press the first again.
    for (int32_t i = 0; i < 3; ++i) AddDebris();
    headless::StepFrames(2);
    ClickOn(Rows()[15]);
    EXPECT_EQ(popup->firstShown, 5);
    EXPECT_EQ(Shown(), Run(5, 15));
    ClickOn(Rows()[15]);
    EXPECT_EQ(popup->firstShown, 0);
    EXPECT_EQ(Shown(), Run(0, 15));
}

TEST_F(MissionTargetsGame, ChoosingARowHooksItAndGoesBackToNavigation) {
    Debris* const debris = AddDebris();
    SpaceObject* const allyWorld = AttackedAllyHome();
    const int32_t allyStar = allyWorld->GetStarIndex();
    ASSERT_FALSE(StarSystemKnownTo(GetStarSystem(allyStar), HumanPlayerId));
    Open();
    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Label(Rows()[1], 2), std::to_string(StarDistance(allyStar, home)));

    ClickOn(Rows()[0]);
    EXPECT_EQ(GetPlayerHook()->object, debris);
    EXPECT_EQ(GetPlayerHook()->star, home);
    EXPECT_TRUE(IsPageShown(NavigationPageId));

    // A world in a system the human has not found: only the place is hooked.
    Open();
    ClickOn(Rows()[1]);
    EXPECT_EQ(GetPlayerHook()->object, nullptr);
    EXPECT_EQ(GetPlayerHook()->star, allyStar);
    int32_t x = 0, y = 0;
    allyWorld->GetPosition(&x, &y);
    EXPECT_EQ(GetPlayerHook()->x, x);
    EXPECT_EQ(GetPlayerHook()->y, y);
    EXPECT_TRUE(IsPageShown(NavigationPageId));

    // The back row hooks nothing.
    Open();
    ClickOn(Rows().back());
    EXPECT_EQ(GetPlayerHook()->star, allyStar);
    EXPECT_TRUE(IsPageShown(NavigationPageId));
    EXPECT_EQ(GetPopupStackDepth(), 0);
}

TEST_F(MissionTargetsGame, WithoutAFocusUnitEveryDistanceReadsZero) {
    const int32_t allyStar = AttackedAllyHome()->GetStarIndex();
    Open();
    ASSERT_NE(StarDistance(allyStar, home), 0);
    EXPECT_EQ(Label(Rows()[0], 2), std::to_string(StarDistance(allyStar, home)));
    human->focusUnit = nullptr;
    headless::StepFrames(2);
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Label(Rows()[0], 2), "0");
}

// The rows keep their objects from one frame to the next; an object freed in between is never
// read: the click does nothing, the row turns dark grey, and the next build drops it.
TEST_F(MissionTargetsGame, ARowWhoseObjectWasDestroyedSinceTheLastFrameIgnoresTheClick) {
    Debris* const debris = AddDebris();
    Starship* const other = StarshipInit("Drifter", static_cast<int8_t>(HumanPlayerId), home, 4000, 4000, 3, 0, 0);
    for (int32_t& count : other->crew) count = 0;
    other->objectBeneath = nullptr;
    TouchDestinationList();
    Open();
    ASSERT_EQ(Rows().size(), 3u);
    ASSERT_EQ(Label(Rows()[1]).rfind("Stranded ", 0), 0u);
    SetHumanHook(Destination{debris, 0, debris->x, debris->y, home, 0});
    const Destination before = *GetPlayerHook();

    AddToDeleteList(other);
    DeletePendingObjects(1);
    DeletePendingObjects(1);
    // The click reaches the page before it draws again.
    EXPECT_EQ(popup->OnEvent(EventLeftClick, Rows()[1]), 0u);
    headless::StepFrames(1);
    EXPECT_EQ(GetPlayerHook()->object, before.object);
    EXPECT_EQ(GetPlayerHook()->serial, before.serial);
    EXPECT_TRUE(IsPageShown(MissionTargetsPageId));
    EXPECT_FALSE(IsPageShown(NavigationPageId));
    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Rows()[1]->colours[0], UiColours[DarkGrey]);

    EXPECT_EQ(Label(Rows()[1]), "");

    // A dark-grey row stays deaf; the next draw drops it.
    popup->OnEvent(EventLeftClick, Rows()[1]);
    headless::StepFrames(1);
    EXPECT_FALSE(IsPageShown(NavigationPageId));
    EXPECT_EQ(Rows().size(), 2u);
}

}  // namespace
