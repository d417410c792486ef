// The selection popups over a booted game, time held: the target list's rows and scrolling, its
// fall-back with one target, a row whose unit died, the hail list's limit, and the allied units
// popup with and without an ally.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/new_game_fixture.h"
#include "command/commander.h"
#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/input_events.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "galaxy/object_list.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "players/relations.h"
#include "screens/selection_popups.h"
#include "screens/view_state.h"
#include "shell/calendar.h"
#include "support/headless.h"
#include "technology/component_set.h"
#include "ui/button.h"
#include "ui/button_handler.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

std::vector<std::string> Labels(const Page* page) {
    std::vector<std::string> labels;
    for (const Button* b = page->buttons; b; b = b->next) labels.push_back(b->labels[0].text ? b->labels[0].text : "");
    return labels;
}

class Selection : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootCivilizationGame(2, 0x5EED));
        TimeStopped = 1;
        human = GetPlayer(HumanPlayerId);
        scout = static_cast<Starship*>(PlayerStarshipAt(human, 0));
        ASSERT_NE(scout, nullptr);
        SetFocusUnit(scout);
        rival = GetPlayer(testgame::ComputerPlayers(1).at(0));
        ASSERT_NE(rival, nullptr);
        headless::StepFrames(2);
        MakeScreenViewCurrent();
    }
    void TearDown() override {
        TimeStopped = 0;
        if (scout->componentSet) PtrListClear(&scout->componentSet->targets);
        if (scout->commander) PtrListClear(&scout->commander->hailCandidates);
        HideTextBox();
        ClearFocusUnits();
        testgame::EndStartedGame();
        Shutdown();
    }
    // The rival's first unit, n times over.
    void FillList(PtrList* list, int32_t n) {
        PtrListClear(list);
        SpaceObject* const unit = PlayerWorldAt(rival, 0);
        for (int32_t i = 0; i < n; ++i) PtrListAppend(list, reinterpret_cast<uintptr_t>(unit));
    }

    Player* human = nullptr;
    Player* rival = nullptr;
    Starship* scout = nullptr;
};

TEST_F(Selection, TheTargetListShowsNineRowsAndScrollsByNine) {
    struct Case {
        int32_t targets, rows, scroll;
    };
    for (const Case c : {Case{2, 3, 0}, Case{9, 10, 0}, Case{10, 11, 1}, Case{20, 11, 1}}) {
        TargetFirstShown = 0;
        EXPECT_EQ(TargetPopupRows(c.targets), c.rows) << c.targets;
        EXPECT_EQ(TargetHasScroll, c.scroll) << c.targets;
    }
    // Down from the first page of 20: 9-17, then the last nine, 11-19.
    FillList(&scout->componentSet->targets, 20);
    TargetFirstShown = 0;
    Page* const popup = GetPage(TargetSelectPageId);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->Draw(), 1u);
    Button* down = nullptr;
    for (Button* b = popup->buttons; b; b = b->next)
        if (b->labels[0].text && std::string(b->labels[0].text) == "... Down ...") down = b;
    ASSERT_NE(down, nullptr);
    down->handler->OnEvent(down, EventLeftClick);
    EXPECT_EQ(TargetFirstShown, 9);
    ASSERT_EQ(popup->Draw(), 1u);
    for (Button* b = popup->buttons; b; b = b->next)
        if (b->labels[0].text && std::string(b->labels[0].text) == "... Down ...") down = b;
    down->handler->OnEvent(down, EventLeftClick);
    EXPECT_EQ(TargetFirstShown, 11);
    // Nine of them, the scroll pair and the back row.
    popup->Draw();
    EXPECT_EQ(Labels(popup).size(), 12u);
    EXPECT_EQ(Labels(popup).back(), "Back to Weapons");
}

TEST_F(Selection, OneTargetFallsBackAndADeadOneIsNoLongerValid) {
    Page* const popup = GetPage(TargetSelectPageId);
    FillList(&scout->componentSet->targets, 1);
    EXPECT_EQ(popup->Draw(), 0u);
    FillList(&scout->componentSet->targets, 2);
    SpaceObject* const dying = StarshipInit("Doomed", static_cast<int8_t>(rival->id), scout->GetStarIndex(), 0, 0, 1, 0, 0);
    PtrListSetAtGrow(&scout->componentSet->targets, 1, reinterpret_cast<uintptr_t>(dying));
    dying->lifeState = LifeBeingDestroyed;
    ASSERT_EQ(popup->Draw(), 1u);
    const std::vector<std::string> labels = Labels(popup);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0], PlayerWorldAt(rival, 0)->GetName());
    EXPECT_EQ(labels[1], "No longer valid");
    // A click on it does nothing: the hook stays where it was.
    const Destination hookBefore = human->hook;
    Button* const row = popup->buttons->next;
    row->handler->OnEvent(row, EventLeftClick);
    EXPECT_EQ(human->hook.object, hookBefore.object);
    // A live one is hooked and the view goes to it.
    popup->buttons->handler->OnEvent(popup->buttons, EventLeftClick);
    EXPECT_EQ(human->hook.object, PlayerWorldAt(rival, 0));
    EXPECT_EQ(CurrentStarSystem, PlayerWorldAt(rival, 0)->GetStarIndex());
    PtrListClear(&scout->componentSet->targets);
    AddToDeleteList(dying);
}

TEST_F(Selection, TheHailListShowsAtMostTwentyFiveUnits) {
    ASSERT_NE(scout->commander, nullptr);
    ASSERT_NE(scout->hailState, nullptr);
    FillList(&scout->commander->hailCandidates, 30);
    // Today's list stands: the popup rebuilds it only on another date.
    scout->commander->hailListDate = GetCurrentDate();
    Page* const popup = GetPage(HailSelectPageId);
    ASSERT_EQ(popup->Draw(), 1u);
    const std::vector<std::string> labels = Labels(popup);
    ASSERT_EQ(labels.size(), 26u);
    char text[HailRowTextSize];
    HailRowText(PlayerWorldAt(rival, 0), text, HailRowTextSize);
    EXPECT_EQ(labels[0], text);
    EXPECT_NE(labels[0].find(" ("), std::string::npos);
    EXPECT_EQ(labels.back(), "Back to Communications");
}

TEST_F(Selection, WithoutAnAllyTheDiplomacyScreenAndWithOneItsUnits) {
    Page* const popup = GetPage(AlliedUnitsPageId);
    EXPECT_EQ(popup->Draw(), 0u);
    // Alliances are not made in play yet: the record names the ally as a treaty would.
    SetRelation(human->relations.get(), rival->id, RelationAlly);
    human->relations->allyId = static_cast<int16_t>(rival->id);
    ASSERT_EQ(popup->Draw(), 1u);
    const std::vector<std::string> labels = Labels(popup);
    ASSERT_EQ(labels.size(), static_cast<size_t>(PlayerWorldCount(rival) + PlayerStarshipCount(rival) + 1));
    EXPECT_EQ(labels[0], PlayerWorldAt(rival, 0)->GetName());
    EXPECT_EQ(labels.back(), "Close");
    SpaceObject* const world = PlayerWorldAt(rival, 0);

    // On the main view the click recentres and stops the auto-centring.
    ShowPage(MainViewPageId, -1);
    headless::StepFrames(2);
    ASSERT_TRUE(IsPageShown(MainViewPageId));
    AutoCenterOnFocus = 1;
    popup->Draw();
    popup->buttons->handler->OnEvent(popup->buttons, EventLeftClick);
    EXPECT_EQ(AutoCenterOnFocus, 0);
    EXPECT_EQ(CurrentStarSystem, world->GetStarIndex());
    // On the Star Map it moves the hook.
    ShowPage(StarMapPageId, -1);
    headless::StepFrames(2);
    ASSERT_TRUE(IsPageShown(StarMapPageId));
    popup->Draw();
    popup->buttons->handler->OnEvent(popup->buttons, EventLeftClick);
    EXPECT_EQ(human->hook.object, world);
}

}  // namespace
