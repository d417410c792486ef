// The Diplomacy screen over a booted game: its layout with nobody, one and several opponents met,
// the opponent's hidden details, the unrest colour, the sabotage world list's paging and the
// espionage panel's gates; then its controls: spies, the block switch, opponent cycling, the
// sabotage world choice.
#include <set>

#include "diplomacy_fixture.h"
#include "engine/pixel_format.h"
#include "galaxy/space_object.h"
#include "players/espionage.h"
#include "players/hail_state.h"
#include "players/player_colours.h"
#include "players/player_names.h"
#include "players/player_survival.h"

namespace {

// Adds nothing to DiplomacyGame; the empty class gives these tests their own suite name while
// Boot, Open, Meet and the `human` and `opponents` members come from the base.
class DiplomacyScreenTest : public DiplomacyGame {};

TEST_F(DiplomacyScreenTest, NobodyMetShowsOnlyTheHumansSideAndTheFixedButtons) {
    Boot(2);
    human->spyLevel = 3;
    Page* const page = Open();
    ASSERT_TRUE(IsPageShown(DiplomacyPageId));
    std::vector<std::string> labels;
    int32_t areas = 0, topMenu = 0;
    // Buttons are told apart by their look: look 12 is counted as an area, look 18 as top menu,
    // and the rest leave their text in list order. A stray button of another look therefore fails
    // the label comparison below.
    for (Button* b = page->buttons; b; b = b->next) {
        if (b->look == GetButtonLook(12)) ++areas;
        else if (b->look == GetButtonLook(18)) ++topMenu;
        else labels.push_back(Text(b));
    }
    EXPECT_EQ(areas, 1);
    EXPECT_EQ(topMenu, 4);
    EXPECT_EQ(labels, (std::vector<std::string>{"... Technologies ...", "... Special Abilities ...", "Done"}));
    // With nobody met there is no player to select, and the selection is 0.
    EXPECT_EQ(SelectedOpponentId, 0);
    headless::DumpFrame("diplomacy_nobody_met");
}

TEST_F(DiplomacyScreenTest, SelectorsAppearFromTwoOpponentsAndShareTheWidth) {
    Boot(5);
    ASSERT_GE(opponents.size(), 4u);
    // A single opponent gets the area but no selector buttons, since there is nothing to choose
    // between, and opening the screen selects that opponent.
    Meet(opponents[0]);
    Page* page = Open();
    EXPECT_NE(DiplomacyRefs.opponentArea, nullptr);
    EXPECT_EQ(DiplomacyRefs.firstSelector, nullptr);
    EXPECT_EQ(SelectedOpponentId, opponents[0]);

    for (size_t i = 1; i < 4; ++i) Meet(opponents[i]);
    // Chosen before the opening, so the second selector has to come up grey at once.
    SelectedOpponentId = opponents[1];
    page = Open();
    const std::vector<Button*> selectors = ButtonsAt(page, 315);
    ASSERT_EQ(selectors.size(), 4u);
    // Four selectors share the width in steps of 199, so a selector ends where the next one
    // starts.
    const int32_t xs[4] = {0, 199, 398, 597};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(selectors[i]->rect.x0, xs[i]);
        // The third runs from 398 to 597. The fourth would end at 597 + 199 = 796, so it is
        // stretched to 799 and leaves no gap at the right edge.
        EXPECT_EQ(selectors[i]->rect.x1, i < 3 ? xs[i] + 199 : 799);
        EXPECT_EQ(selectors[i]->userValue, opponents[i]);
        EXPECT_EQ(Grey(selectors[i]), opponents[i] == SelectedOpponentId) << i;
    }
    // The same Button objects are checked after the click: the grey state moves from the second
    // selector to the fourth without the page being opened again.
    playtest::ClickOn(selectors[3]);
    EXPECT_EQ(SelectedOpponentId, opponents[3]);
    EXPECT_TRUE(Grey(selectors[3]));
    EXPECT_FALSE(Grey(selectors[1]));
}

TEST_F(DiplomacyScreenTest, HiddenDetailsLeaveNamesAndPhilosophyOnly) {
    Boot(2);
    const int32_t opp = opponents.at(0);
    Meet(opp);
    // Tier 4 without a spy or an alliance is the case that hides the figures; the end of the test
    // compares it with tier 0.
    SetComputerSkill(4);
    EXPECT_FALSE(OpponentDetailsVisible(human, opp));
    Open();
    const uint16_t colour = PlayerColour(opp, -1);
    // The opponent's rows: names at x 6, philosophy at x 76, the header from x 146; the third row.
    const Rect names = {6, 270, 140, 299};
    // Text is found by counting pixels of one colour in a rectangle. The names must show the
    // opponent's colour, while the header strip beside them must hold none of it.
    const Rect header = {146, 270, 798, 284};
    const Rect third = {6, 300, 798, 314};
    EXPECT_GT(uitest::CountPixels(names, colour), 0);
    EXPECT_EQ(uitest::CountPixels(header, colour), 0);
    EXPECT_GT(uitest::CountPixels(third, UiColours[White]), 0);
    headless::DumpFrame("diplomacy_hidden_details");

    // A spy, the alliance or the easiest tier each show the figures.
    AddSpy(human->relations.get(), opp);
    // The spy was added behind the page's back, so frames must pass before the picture can be
    // counted again.
    headless::StepFrames(2);
    EXPECT_GT(uitest::CountPixels(header, colour), 0);
    // The spy goes before the alliance is tried, so that the alliance alone explains the visible
    // details.
    RemoveSpy(human->relations.get(), opp);
    human->relations->allyId = static_cast<int16_t>(opp);
    EXPECT_TRUE(OpponentDetailsVisible(human, opp));
    // The alliance is cleared for the same reason: what follows rests on the skill tier alone.
    human->relations->allyId = 0;
    SetComputerSkill(0);
    EXPECT_TRUE(OpponentDetailsVisible(human, opp));
}

TEST_F(DiplomacyScreenTest, UnrestTurnsRedAboveHalf) {
    Boot(2);
    Open();
    // The human's unrest value: column c3 of the values row.
    const Rect unrest = {418, 135, 470, 149};
    // The two values sit on either side of the limit: 501 is drawn in red with no white, 500 still
    // in white with no red. Half itself does not count as unrest.
    for (const auto& [turmoil, red] : {std::pair{501, true}, std::pair{500, false}}) {
        human->turmoil = turmoil;
        headless::StepFrames(2);
        EXPECT_EQ(uitest::CountPixels(unrest, UiColours[Red]) > 0, red) << turmoil;
        EXPECT_EQ(uitest::CountPixels(unrest, UiColours[White]) > 0, !red) << turmoil;
    }
}

TEST_F(DiplomacyScreenTest, NineWorldsPageSevenAtATimeAndStopAtTheLastPage) {
    Boot(3);
    const int32_t opp = opponents.at(0);
    Meet(opp);
    Player* const rival = GetPlayer(opp);
    PadWorldList(rival, 9);
    human->spyLevel = 7;
    AddSpy(human->relations.get(), opp);
    Open();
    // The list must hold exactly nine worlds, because the offsets expected below are worked out
    // from that number.
    ASSERT_EQ(ByteArrayCount(&SabotageWorldList), 9);
    ASSERT_TRUE(SabotageListScrolls);
    std::vector<Button*> rows;
    // Takes the seven world rows and the paging button, which follows them directly in the page's
    // list. The size limit ends the walk before it reaches unrelated buttons.
    for (Button* b = DiplomacyRefs.firstWorldRow; b && rows.size() < 8; b = b->next) rows.push_back(b);
    ASSERT_EQ(rows.size(), 8u);
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(rows[i]->userValue, i);
        EXPECT_EQ(Text(rows[i]), PlayerWorldAt(rival, i)->GetName());
    }
    EXPECT_EQ(Text(rows[7]), "... More ...");
    EXPECT_FALSE(rows[7]->flags & ButtonHidden);
    // Nine worlds in seven rows leave 9 - 7 = 2 as the last offset. The first click goes from 0 to
    // 2, not to 7, so the page stays full, and the next two clicks change nothing.
    for (int32_t click = 0; click < 3; ++click) {
        playtest::ClickOn(rows[7]);
        EXPECT_EQ(SabotageListOffset, 2);
        EXPECT_EQ(rows[0]->userValue, 2);
        // The last row shows offset 2 plus row 6, index 8, which is the ninth and last world.
        EXPECT_EQ(rows[6]->userValue, 8);
    }
    // The next opening starts at the first page again.
    Open();
    EXPECT_EQ(SabotageListOffset, 0);
}

TEST_F(DiplomacyScreenTest, TheEspionagePanelNeedsSpiesAndAWorldOfTheHuman) {
    Boot(2);
    const int32_t opp = opponents.at(0);
    Meet(opp);
    AddSpy(human->relations.get(), opp);
    // A spy is in place, so spy level 0 is what keeps the recruit button, the missions and the
    // world rows from being made.
    human->spyLevel = 0;
    Open();
    EXPECT_EQ(DiplomacyRefs.recruit, nullptr);
    EXPECT_EQ(DiplomacyRefs.firstMissionRow, nullptr);
    EXPECT_EQ(DiplomacyRefs.firstWorldRow, nullptr);

    // The opponent's technologies wait for a world of the human's own, spies or not.
    Page* page = Open();
    Button* const theirs = ButtonsAt(page, 270).at(0);
    EXPECT_EQ(Text(theirs), "... Technologies ...");
    EXPECT_FALSE(Grey(theirs));
    // Once the human has no worlds to show, the button is still there but grey, although the spy
    // is still in place.
    HideWorlds(human);
    page = Open();
    EXPECT_TRUE(Grey(ButtonsAt(page, 270).at(0)));
}

TEST_F(DiplomacyScreenTest, RecruitingCostsTwentyFiveAndNeedsAHundred) {
    Boot(2);
    const int32_t opp = opponents.at(0);
    Meet(opp);
    human->spyLevel = 1;
    // Exactly the least amount that allows recruiting. The click leaves 100 - 25 = 75, which is
    // below the limit, so the button greys and the second click buys nothing.
    human->cash = 100;
    Open();
    Button* const recruit = DiplomacyRefs.recruit;
    ASSERT_NE(recruit, nullptr);
    EXPECT_FALSE(Grey(recruit));
    playtest::ClickOn(recruit);
    EXPECT_EQ(human->cash, 75);
    EXPECT_EQ(SpiesOn(human->relations.get(), opp), 1);
    EXPECT_TRUE(Grey(recruit));
    playtest::ClickOn(recruit);
    EXPECT_EQ(SpiesOn(human->relations.get(), opp), 1);

    // Thirty spies still allow one more; the thirty-first is the last.
    human->cash = 10000;
    while (SpiesOn(human->relations.get(), opp) < 30) AddSpy(human->relations.get(), opp);
    // The spies were added straight to the relations and the cash was raised by hand; the button
    // shows both after the frames have run.
    headless::StepFrames(2);
    EXPECT_FALSE(Grey(recruit));
    playtest::ClickOn(recruit);
    // Cash is still far above 100 here, so the grey button can come only from the number of spies.
    EXPECT_EQ(SpiesOn(human->relations.get(), opp), 31);
    EXPECT_TRUE(Grey(recruit));
}

TEST_F(DiplomacyScreenTest, RetiringTheLastSpyHidesTheMissions) {
    Boot(2);
    const int32_t opp = opponents.at(0);
    Meet(opp);
    human->spyLevel = 8;
    AddSpy(human->relations.get(), opp);
    Open();
    // Kept from before the spy retires. The walk at the end uses the same pointer, so the rows
    // must be hidden in place and not taken off the page.
    Button* const first = DiplomacyRefs.firstMissionRow;
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->flags & ButtonHidden);
    EXPECT_FALSE(Text(first, 1).empty());
    playtest::ClickOn(DiplomacyRefs.retire);
    EXPECT_EQ(SpiesOn(human->relations.get(), opp), 0);
    EXPECT_TRUE(Grey(DiplomacyRefs.retire));
    int32_t rows = 0;
    // Counts rows instead of testing for the end of the list; it relies on the eight mission rows
    // standing one after another.
    for (Button* b = first; rows < 8; b = b->next, ++rows) EXPECT_TRUE(b->flags & ButtonHidden) << rows;
}

TEST_F(DiplomacyScreenTest, TheBlockSwitchFlipsAndWaitsWithTheHail) {
    Boot(2);
    const int32_t opp = opponents.at(0);
    Meet(opp);
    Open();
    Button* const block = DiplomacyRefs.block;
    Button* const hail = DiplomacyRefs.hail;
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Text(hail), std::string("Hail ") + PlayerRaceName(GetPlayer(opp), 0) + " Homeworld");
    // The first click already gives "blocked", so the switch starts out open; three clicks leave
    // it blocked.
    for (const char* expected : {"Incomming blocked", "Incomming not blocked", "Incomming blocked"}) {
        playtest::ClickOn(block);
        EXPECT_EQ(Text(block), expected);
    }
    // The value -99 asks for the setting without changing it.
    EXPECT_EQ(IncomingCallsBlocked(human->relations.get(), opp, -99), 1);
    SpaceObject* const home = FirstWorldKnownTo(human, HumanPlayerId);
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->hailState, nullptr);
    // Written by hand to stand for a hail under way. While it is set, both buttons must be grey,
    // and the click on the block switch below must not flip it.
    home->hailState->hailedUnit = FirstWorldKnownTo(GetPlayer(opp), HumanPlayerId);
    headless::StepFrames(2);
    EXPECT_TRUE(Grey(hail));
    EXPECT_TRUE(Grey(block));
    playtest::ClickOn(block);
    EXPECT_EQ(Text(block), "Incomming blocked");
    home->hailState->hailedUnit = nullptr;

    // Unblocked and idle, the hail button asks the homeworld to hail the opponent's.
    playtest::ClickOn(block);
    ASSERT_FALSE(Grey(hail));
    playtest::ClickOn(hail);
    EXPECT_EQ(home->hailState->hailedUnit, FirstWorldKnownTo(GetPlayer(opp), HumanPlayerId));
    EXPECT_TRUE(Grey(hail));
    home->hailState->hailedUnit = nullptr;
}

TEST_F(DiplomacyScreenTest, TheOpponentAreaCyclesOverTheMetPlayersOnly) {
    Boot(5);
    ASSERT_GE(opponents.size(), 4u);
    // Met: the first, second and fourth computer players.
    const std::vector<int32_t> met = {opponents[0], opponents[1], opponents[3]};
    for (int32_t id : met) Meet(id);
    SelectedOpponentId = met[0];
    Open();
    Button* const area = DiplomacyRefs.opponentArea;
    ASSERT_NE(area, nullptr);
    // From met[0], three steps forward give met[1], met[2] and met[0] again, three steps back
    // met[2], met[1], met[0]. The third computer player is unmet and must be skipped both ways.
    std::vector<int32_t> forward, backward;
    for (int32_t i = 0; i < 3; ++i) {
        playtest::ClickOn(area);
        forward.push_back(SelectedOpponentId);
    }
    for (int32_t i = 0; i < 3; ++i) {
        // The true argument turns the click into the one that steps backward.
        playtest::ClickOn(area, true);
        backward.push_back(SelectedOpponentId);
    }
    EXPECT_EQ(forward, (std::vector<int32_t>{met[1], met[2], met[0]}));
    EXPECT_EQ(backward, (std::vector<int32_t>{met[2], met[1], met[0]}));

    // Nobody met any more: one full turn, and the selection stays.
    for (int32_t id : met) SetRelation(human->relations.get(), id, RelationUnknown);
    playtest::ClickOn(area);
    EXPECT_EQ(SelectedOpponentId, met[0]);
    playtest::ClickOn(area, true);
    EXPECT_EQ(SelectedOpponentId, met[0]);
}

TEST_F(DiplomacyScreenTest, ASabotageWorldRowIsMarkedAndNamedByTheSabotageMissions) {
    Boot(5);
    const int32_t opp = opponents.at(0);
    Meet(opp);
    Player* const rival = GetPlayer(opp);
    // Six worlds fit into the seven rows without paging, so a row's number is also its world's
    // index.
    PadWorldList(rival, 6);
    human->spyLevel = 8;
    for (int32_t i = 0; i < 3; ++i) AddSpy(human->relations.get(), opp);
    Open();
    Button* row = DiplomacyRefs.firstWorldRow;
    // Four steps from the first row lead to row 4, the fifth world.
    for (int32_t i = 0; i < 4; ++i) row = row->next;
    playtest::ClickOn(row);
    EXPECT_EQ(SabotageWorldIndex, 4);
    EXPECT_EQ(row->selected, 1);
    EXPECT_EQ(DiplomacyRefs.firstWorldRow->selected, 0);
    std::string name = PlayerWorldAt(rival, 4)->GetName();
    // The mission texts are searched without the leading "Colony ", which is seven characters
    // long.
    if (name.rfind("Colony ", 0) == 0) name = name.substr(7);
    Button* mission = DiplomacyRefs.firstMissionRow;
    // The rows follow the order of the mission kinds, so the counter doubles as the kind; kinds
    // before SpySabotageWorld are passed over.
    for (int32_t kind = 0; kind < 8; ++kind, mission = mission->next)
        if (kind >= SpySabotageWorld) EXPECT_NE(Text(mission, 1).find(name), std::string::npos) << kind;

    // Below spy level 7 the world rows stay hidden.
    human->spyLevel = 6;
    headless::StepFrames(2);
    int32_t rows = 0;
    // The eight buttons are the seven world rows and the paging button after them.
    for (Button* b = DiplomacyRefs.firstWorldRow; rows < 8; b = b->next, ++rows)
        EXPECT_TRUE(b->flags & ButtonHidden) << rows;
}

}  // namespace
