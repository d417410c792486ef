// A walk through the Diplomacy screen as a player would take it: two computer civilizations met,
// D opens the screen, the selector picks the second, a spy is recruited and sent on a mission
// whose news reaches the event line, and "Done" leaves for the main view; and during a hail the
// gift offer is changed through the deal popup and the technology list. Pictures of the screen
// are written beside the test.
#include "../screens/diplomacy_fixture.h"
#include "engine/platform/platform.h"
#include "engine/virtual_keys.h"
#include "players/espionage.h"
#include "players/focus_unit.h"
#include "players/statements.h"
#include "players/trade_lists.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/technology.h"

namespace {

class DiplomacyWalk : public DiplomacyGame {};

TEST_F(DiplomacyWalk, MeetSpyAndLeave) {
    Boot(3);
    ASSERT_GE(opponents.size(), 2u);
    Meet(opponents[0]);
    Meet(opponents[1]);
    human->spyLevel = 8;
    human->cash = 5000;
    ShowPage(MainViewPageId, -1);
    headless::StepFrames(2);

    uitest::Key(LetterKey('D'));
    headless::StepFrames(2);
    ASSERT_TRUE(IsPageShown(DiplomacyPageId));
    Page* const page = GetPage(DiplomacyPageId);
    EXPECT_EQ(SelectedOpponentId, opponents[0]);
    headless::DumpFrame("diplomacy_walk_opened");

    const std::vector<Button*> selectors = ButtonsAt(page, 315);
    ASSERT_EQ(selectors.size(), 2u);
    playtest::ClickOn(selectors[1]);
    EXPECT_EQ(SelectedOpponentId, opponents[1]);

    // Recruit three spies; the screen is laid out anew to show the missions.
    for (int32_t i = 0; i < 3; ++i) playtest::ClickOn(DiplomacyRefs.recruit);
    EXPECT_EQ(SpiesOn(human->relations.get(), opponents[1]), 3);
    EXPECT_EQ(human->cash, 5000 - 75);
    Button* mission = DiplomacyRefs.firstMissionRow;
    ASSERT_NE(mission, nullptr);
    ASSERT_FALSE(mission->flags & ButtonHidden);
    ASSERT_FALSE(Grey(mission)) << Text(mission, 1);
    const int32_t cash = human->cash;
    playtest::ClickOn(mission);
    EXPECT_LT(human->cash, cash);
    EXPECT_FALSE(playtest::LineText().empty());
    headless::DumpFrame("diplomacy_walk_spies");

    playtest::ClickOn(playtest::Labelled(page, "Done"));
    EXPECT_FALSE(IsPageShown(DiplomacyPageId));
    EXPECT_TRUE(IsPageShown(MainViewPageId) || IsPageShown(StarMapPageId));
}

TEST_F(DiplomacyWalk, AGiftOfferChangedDuringAHail) {
    Boot(2);
    const int32_t opp = opponents.at(0);
    Meet(opp);
    Player* const rival = GetPlayer(opp);
    AddSpy(human->relations.get(), opp);
    // A technology of the human's that the rival lacks, to give away.
    const int32_t index = NthTechnologyInState(human->research.get(), 0, -2);
    ASSERT_GE(index, 0);
    rival->research->techStates[static_cast<size_t>(index)] = TechAvailable;
    const Technology* const gift = TechnologyByIndex(index);

    SpaceObject* const home = FirstWorldKnownTo(human, HumanPlayerId);
    SetFocusUnit(home);
    Talk(opp);
    // Saying "Hello" consults a gift offer, as the game's gift statements do.
    RegisterStatement(
        "Hello", nullptr, nullptr,
        [] {
            OfferKindShown = 1;
            return int32_t{1};
        },
        nullptr);
    Page* const comms = Open(CommunicationsPageId);
    ASSERT_EQ(GetModalPopupId(), CommunicationsPageId);
    // The worlds' planets stay in the black portrait area, below the title.
    headless::DumpFrame("diplomacy_walk_comms_worlds");
    playtest::ClickOn(playtest::Labelled(comms, "Change Gift Offers..."));
    EXPECT_EQ(SelectedOpponentId, opp);
    ASSERT_EQ(GetModalPopupId(), GiftsPageId);

    Page* const gifts = GetPage(GiftsPageId);
    playtest::ClickOn(playtest::Labelled(gifts, "Change Tech..."));
    ASSERT_EQ(GetModalPopupId(), TechDealsPageId);
    playtest::ClickOn(playtest::Labelled(GetPage(TechDealsPageId), gift->name));
    ASSERT_EQ(GetModalPopupId(), GiftsPageId);
    EXPECT_EQ(OfferedTech(human->relations.get(), opp), gift);
    EXPECT_NE(playtest::Labelled(gifts, "The knowledge of " + gift->name), nullptr);
    headless::DumpFrame("diplomacy_walk_gift_offer");

    playtest::ClickOn(playtest::Labelled(gifts, "Close"));
    EXPECT_EQ(GetModalPopupId(), CommunicationsPageId);
}

}  // namespace
