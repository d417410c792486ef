// The Star Map on the booted game: M opens it over the new galaxy with the home star in the
// human's colour under the cross hairs, the header and the overlay; two clicks on another revealed
// star fly the solar view there; the two display modes survive a save and a load.
#include <gtest/gtest.h>

#include <string>

#include "../support/new_game_fixture.h"
#include "../support/player_clicks.h"
#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/pixel_format.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "engine/virtual_keys.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "players/focus_unit.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "screens/bridge_blocks.h"
#include "screens/star_map_page.h"
#include "screens/star_map_state.h"
#include "screens/status_area.h"
#include "screens/system_overlay.h"
#include "screens/view_state.h"
#include "shell/game.h"
#include "shell/saved_game.h"
#include "support/headless.h"
#include "support/ui_harness.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

int CountIn(const Rect& r, uint16_t colour) {
    int n = 0;
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) n += FrameBuffer[y * ScreenWidth + x] == colour ? 1 : 0;
    return n;
}

class StarMapGame : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the saving test writes files; the others play sounds from the built archive.
        const bool writes = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()).find("Save") == 0;
        ASSERT_TRUE(writes ? testgame::BootGameInTempFolder(2, 0x5EED) : testgame::BootCivilizationGame(2, 0x5EED));
        human = GetPlayer(HumanPlayerId);
        ASSERT_NE(human, nullptr);
        ASSERT_GT(PlayerWorldCount(human), 0);
        homeStar = PlayerWorldAt(human, 0)->GetStarIndex();
        if (!IsPageShown(MainViewPageId)) ShowPage(MainViewPageId, -1);
        headless::StepFrames(2);
        uitest::Move(300, 500);
    }
    void TearDown() override {
        ClearFocusUnits();
        testgame::EndStartedGame();
        headless::RemoveTempInstallFolder();
        Shutdown();
    }
    void OpenMap() {
        uitest::Key(LetterKey('M'));
        headless::StepFrames(3);
        ASSERT_TRUE(IsPageShown(StarMapPageId));
    }
    // A revealed star other than the home star, away from the map's edges and the panel.
    Star* OtherRevealedStar() {
        for (int32_t i = 0; i < GetStarTableCount(); ++i) {
            Star* const star = GetStarObject(i);
            if (i == homeStar || !star || !GetStarSystem(i)->revealed) continue;
            if (star->screenX > 20 && star->screenX < 540 && star->screenY > 30 && star->screenY < 520) return star;
        }
        return nullptr;
    }

    Player* human = nullptr;
    int32_t homeStar = -1;
};

TEST_F(StarMapGame, MOpensTheMapOnTheHomeStarWithHeaderAndOverlay) {
    OpenMap();
    const Star* const home = GetStarObject(homeStar);
    ASSERT_NE(home, nullptr);
    EXPECT_STREQ(home->GetName(), "Sol");
    EXPECT_EQ(StarMapSystem, homeStar);
    EXPECT_EQ(GetViewStar(), home);
    EXPECT_TRUE(IsPageShown(OverlayPageId));
    EXPECT_EQ(SystemOverlayShown, 1);
    headless::StepFrames(1);
    headless::DumpFrame("star_map_opened");
    const uint16_t colour = PlayerColour(HumanPlayerId, -1);
    // The home star's disc in the human's colour.
    const Rect disc{home->screenX - 4, home->screenY - 4, home->screenX + 4, home->screenY + 4};
    EXPECT_GT(CountIn(disc, colour), 4);
    // The header "Sol System" in the owner's colour.
    EXPECT_GT(CountIn(Rect{647, 17, ScreenWidth - 1, 28}, colour), 10);
    // Cross hairs along the star's row, grey or dark grey by the blink.
    const Rect row{20, home->screenY, 540, home->screenY};
    EXPECT_GT(CountIn(row, UiColours[Grey]) + CountIn(row, UiColours[DarkGrey]), 300);
    // The overlay's frame in the top right corner.
    EXPECT_TRUE(uitest::OutlineIs(Rect{647, 16, 798, 178}, UiColours[Charcoal]));
}

TEST_F(StarMapGame, TwoClicksOnAnotherStarShowTheMainViewThere) {
    OpenMap();
    Star* const star = OtherRevealedStar();
    ASSERT_NE(star, nullptr);
    const int32_t index = static_cast<int32_t>(star->starIndex);
    uitest::Click(star->screenX, star->screenY);
    headless::StepFrames(2);
    EXPECT_EQ(GetSelectedMapObject(), star);
    EXPECT_EQ(OverlayFollowsFocus, 0);
    EXPECT_EQ(GetPlayerHook()->star, index);
    EXPECT_EQ(StarMapSystem, index);
    headless::DumpFrame("star_map_selected");
    EXPECT_TRUE(IsPageShown(StarMapPageId));
    uitest::Click(star->screenX, star->screenY);
    headless::StepFrames(2);
    EXPECT_TRUE(IsPageShown(MainViewPageId));
    EXPECT_FALSE(IsPageShown(StarMapPageId));
    EXPECT_EQ(CurrentStarSystem, index);
    EXPECT_EQ(GetViewStar(), star);
    headless::DumpFrame("star_map_flown_to");
}

TEST_F(StarMapGame, SaveAndLoadKeepTheDisplayModes) {
    FreighterRouteMode = 1;
    StarNamesMode = 0;
    ASSERT_TRUE(SaveGame("Map"));
    FreighterRouteMode = 2;
    StarNamesMode = 1;
    ASSERT_TRUE(StartLoadGame("Map"));
    headless::StepFrames(2);
    HideTextBox();
    EXPECT_EQ(FreighterRouteMode, 1);
    EXPECT_EQ(StarNamesMode, 0);
    OpenMap();
    headless::DumpFrame("star_map_few_names");
}

}  // namespace
