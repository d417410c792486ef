// A walk through the Diplomacy screen as a player would take it: two computer civilizations met,
// D opens the screen, the selector picks the second, a spy is recruited and sent on a mission
// whose news reaches the event line, and "Done" leaves for the main view. Pictures of the screen
// are written beside the test.
#include "../screens/diplomacy_fixture.h"
#include "engine/platform/platform.h"
#include "engine/virtual_keys.h"
#include "players/espionage.h"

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

}  // namespace
