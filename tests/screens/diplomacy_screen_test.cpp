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

namespace {

class DiplomacyScreenTest : public DiplomacyGame {};

TEST_F(DiplomacyScreenTest, NobodyMetShowsOnlyTheHumansSideAndTheFixedButtons) {
    Boot(2);
    human->spyLevel = 3;
    Page* const page = Open();
    ASSERT_TRUE(IsPageShown(DiplomacyPageId));
    std::vector<std::string> labels;
    int32_t areas = 0, topMenu = 0;
    for (Button* b = page->buttons; b; b = b->next) {
        if (b->look == GetButtonLook(12)) ++areas;
        else if (b->look == GetButtonLook(18)) ++topMenu;
        else labels.push_back(Text(b));
    }
    EXPECT_EQ(areas, 1);
    EXPECT_EQ(topMenu, 4);
    EXPECT_EQ(labels, (std::vector<std::string>{"... Technologies ...", "... Special Abilities ...", "Done"}));
    EXPECT_EQ(SelectedOpponentId, 0);
    headless::DumpFrame("diplomacy_nobody_met");
}

}  // namespace
