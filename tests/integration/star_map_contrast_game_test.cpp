// The Star Map's names stay readable on every galaxy look: over a 150-star map with every star
// revealed and every name shown, each name's colour (and the darkest colour a name can take)
// keeps a contrast of at least 3 : 1 against the picture the map shows behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../support/new_game_fixture.h"
#include "../support/player_clicks.h"
#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/pixel_format.h"
#include "engine/program_entry.h"
#include "engine/virtual_keys.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "players/focus_unit.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "screens/bridge_blocks.h"
#include "screens/star_map_page.h"
#include "screens/star_map_state.h"
#include "shell/new_game_setup.h"
#include "support/headless.h"
#include "support/ui_harness.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

// Undoes the sRGB curve for one channel of 0 to 255, giving linear light from 0 to 1. Channels up
// to 10 take the straight branch (10 / 255 = 0.039); from 11 on the power applies.
double Linear(uint32_t channel8) {
    const double c = channel8 / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so channels within 0 to 255 give a luminance within 0 to 1.
double Luminance(uint16_t pixel) {
    uint32_t r = 0, g = 0, b = 0;
    UnpackPixel(pixel, &r, &g, &b);
    return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}

double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

class StarMapContrast : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        headless::StepFrames(2);
        // The star count and the shape must be set before the game starts, since the galaxy is
        // made from them. Choice 3 has to yield the 150 stars asserted at the top of the test.
        SetChoiceIndex(GetStarCountChoice(), 3);
        GalaxyShape = static_cast<int8_t>(GetParam());
        ASSERT_TRUE(testgame::StartBootedGame(2, 0xC0FFEE + GetParam()));
        if (!IsPageShown(MainViewPageId)) ShowPage(MainViewPageId, -1);
        headless::StepFrames(2);
        uitest::Move(300, 590);
    }
    void TearDown() override {
        ClearFocusUnits();
        testgame::EndStartedGame();
        Shutdown();
    }
};

TEST_P(StarMapContrast, EveryNameStandsOutFromThePictureBehindIt) {
    ASSERT_EQ(GetStarTableCount(), 150);
    for (int32_t i = 0; i < GetStarTableCount(); ++i) GetStarSystem(i)->revealed = 1;
    StarNamesMode = 1;
    const uint16_t* const galaxy = GetStarMapPicture();
    ASSERT_NE(galaxy, nullptr);
    // A copy from before the map opens, because opening it is what darkens a picture; comparing
    // later shows that the shared one was left alone.
    const std::vector<uint16_t> drawn(galaxy, galaxy + static_cast<size_t>(ScreenWidth) * ScreenHeight);
    uitest::Key(LetterKey('M'));
    headless::StepFrames(3);
    ASSERT_TRUE(IsPageShown(StarMapPageId));
    ASSERT_NE(TheScreenCanvas, nullptr);
    const uint16_t* const behind = TheScreenCanvas->secondBuffer;
    ASSERT_NE(behind, nullptr);
    headless::DumpFrame("star_map_contrast_look_" + std::to_string(GetParam()));
    // Only the map's copy darkens; the galaxy picture loads and the title screen use stays as drawn.
    EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), galaxy));
    // Both far edges belong to the page, hence the <= in the loops. Each count must end above
    // zero, so a map darkened nowhere fails, and so does one darkened everywhere.
    const Rect& outer = GetPage(StarMapPageId)->outer;
    int kept = 0, darkened = 0;
    for (int y = outer.y0; y <= outer.y1; ++y)
        for (int x = outer.x0; x <= outer.x1; ++x) {
            const size_t at = static_cast<size_t>(y) * ScreenWidth + x;
            EXPECT_LE(Luminance(behind[at]), Luminance(galaxy[at]) + 1e-9) << x << "," << y;
            kept += behind[at] == galaxy[at] ? 1 : 0;
            darkened += behind[at] != galaxy[at] ? 1 : 0;
        }
    EXPECT_GT(kept, 0);
    EXPECT_GT(darkened, 0);

    // The worst case for any name: the lowest luminance among grey and the player colours, tried
    // later against each measured background whoever owns the star.
    double darkestName = Luminance(UiColours[Grey]);
    for (int32_t id = 1; id <= PlayerColourChoices; ++id)
        darkestName = std::min(darkestName, Luminance(PlayerColour(id, -1)));
    const Rect overlay{647, 16, ScreenWidth - 1, 178};
    const Rect map = GetPage(StarMapPageId)->outer;
    int measured = 0;
    for (int32_t i = 0; i < GetStarTableCount(); ++i) {
        const Star* const star = GetStarObject(i);
        ASSERT_NE(star, nullptr);
        int32_t height = 0;
        const int32_t width = StringWidth(1, star->GetName(), &height);
        // The box starts 4 pixels right of the star and ends 8 past the text: a star at x 100 with
        // a name 30 wide gives 104 to 142.
        const Rect box{star->screenX + 4, star->screenY - height / 2, star->screenX + 12 + width,
                       star->screenY + height / 2};
        if (box.x0 < map.x0 || box.x1 > map.x1 || box.y0 < map.y0 || box.y1 > map.y1) continue;
        // The overlay reaches the right screen edge, so the box's right and top edges decide; a
        // name in the strip above the overlay is skipped too.
        if (box.x1 >= overlay.x0 && box.y0 <= overlay.y1) continue;
        const bool known = StarSystemKnownTo(GetStarSystem(i), HumanPlayerId) != 0;
        const uint16_t colour = PlayerColour(known ? star->ownerWord : 0, UiColours[Grey]);
        double background = 0;
        int namePixels = 0, pixels = 0;
        for (int y = box.y0; y <= box.y1; ++y)
            for (int x = box.x0; x <= box.x1; ++x) {
                const size_t at = static_cast<size_t>(y) * ScreenWidth + x;
                background += Luminance(behind[at]);
                ++pixels;
                // A pixel counts as the name's only if the picture behind it has another colour,
                // or a like-coloured background would pass for text.
                namePixels += FrameBuffer[at] == colour && behind[at] != colour ? 1 : 0;
            }
        if (namePixels < 4) continue;  // covered by a neighbour's star or name
        background /= pixels;
        ++measured;
        // The name is held against the mean luminance of its box, not its brightest pixel. For a
        // name of luminance 0.2 a darker background may reach 0.25 / 3 - 0.05, about 0.033.
        EXPECT_GE(Contrast(Luminance(colour), background), 3.0) << star->GetName() << " at " << star->screenX << ","
                                                                << star->screenY;
        EXPECT_GE(Contrast(darkestName, background), 3.0)
            << "the darkest player colour behind " << star->GetName() << " at " << star->screenX << ","
            << star->screenY;
    }
    // Guards against the skips above emptying the test: over 100 of the 150 names must have been
    // measured.
    EXPECT_GT(measured, 100);
}

INSTANTIATE_TEST_SUITE_P(Looks, StarMapContrast, ::testing::Values(0, 1, 2, 3));

}  // namespace
