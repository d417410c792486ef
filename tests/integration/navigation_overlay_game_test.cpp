// The navigation marks of the focus scout on the booted game's main screen, time held: its
// dashed course line, the rotate handle and the point where it ends, another player's ship
// drawing none of its marks, a previewed maneuver flashing over the prompted one, and the jump
// sound playing once however often the held picture is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../support/new_game_fixture.h"
#include "command/navigation/nav_angles.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_combat.h"
#include "command/navigation/navigator_overlay.h"
#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/pixel_format.h"
#include "engine/program_entry.h"
#include "engine/sound.h"
#include "engine/text_box.h"
#include "engine/trig.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "screens/front_end_pages.h"
#include "screens/solar_view_nav.h"
#include "shell/calendar.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/genesis.h"
#include "shell/key_commands.h"
#include "shell/new_game_setup.h"
#include "shell/prompts.h"
#include "shell/sound_table.h"
#include "support/headless.h"
#include "technology/component_set.h"
#include "ui/page_manager.h"

namespace {

int CountColour(const uint16_t* pixels, uint16_t colour) {
    return static_cast<int>(std::count(pixels, pixels + ScreenWidth * ScreenHeight, colour));
}

class OverlayInView : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootTwoCivilizationGame(0x5EED));
        MouseX = 20;
        MouseY = 500;
        scout = static_cast<Starship*>(PlayerStarshipAt(GetPlayer(HumanPlayerId), 0));
        ASSERT_NE(scout, nullptr);
        nav = scout->navigator.get();
        ASSERT_NE(nav, nullptr);
        // Time held: only the drawing looks at the orders set here.
        TimeStopped = 1;
        SetFocusUnit(scout);
        CenterViewOnObject(scout);
        if (!IsPageShown(4)) ShowPage(4, -1);
        headless::StepFrames(2);
        scout->GetPosition(&x, &y);
    }
    void TearDown() override {
        TimeStopped = 0;
        ClutterShown = 1;
        DebugDisplay = 0;
        ManeuverPreviewStore.maneuver = -1;
        ClearPromptState();
        HideTextBox();
        ClearFocusUnits();
        testgame::EndStartedGame();
        Shutdown();
    }
    // The order as the navigator holds it once taken over.
    void Give(int32_t kind, int32_t dx, int32_t dy) {
        nav->orderKind = nav->requestedKind = static_cast<int16_t>(kind);
        nav->destination = Destination{};
        nav->destination.x = x + dx;
        nav->destination.y = y + dy;
        nav->destination.star = scout->GetStarIndex();
        nav->requested = nav->destination;
    }
    // The cycle stopped at the scout for its orders.
    void PromptScout() {
        ClearPromptQueue();
        AppendToPromptQueue(scout);
        PromptState.state = PromptOrders;
        PromptState.ordersWaiting = 1;
        PromptState.index = 0;
        PromptState.object = scout;
    }
    // Pictures until the slow blink is on or off both before and after a frame, so the
    // picture of that frame saw it so.
    void DrawWithSlowBlink(int32_t on) {
        int32_t before = Blink(1);
        for (int i = 0; i < 24; ++i) {
            headless::StepFrames(1);
            const int32_t after = Blink(1);
            if (before == on && after == on) return;
            before = after;
        }
        FAIL() << "the slow blink never turned " << on;
    }
    // Pixels the overlay alone changes in a picture of one colour (black is one of its blink
    // colours).
    int OverlayPixels() {
        constexpr uint16_t Ground = 0x1234;
        std::vector<uint16_t> canvas(static_cast<size_t>(ScreenWidth * ScreenHeight), Ground);
        NavigatorDrawOverlay(nav, canvas.data());
        return ScreenWidth * ScreenHeight - CountColour(canvas.data(), Ground);
    }

    Starship* scout = nullptr;
    Navigator* nav = nullptr;
    int32_t x = 0, y = 0;
};

TEST_F(OverlayInView, TheRotateHandleReachesFortyUnitsAndDragsTheHeading) {
    Give(NavOrderRotateToNewHeading, 0, 0);
    struct Case {
        int32_t dx, dy, hit;
    };
    for (const Case c : {Case{40, 0, 1}, {0, -40, 1}, {-40, 0, 1}, {0, 40, 1}, {28, 28, 1}, {41, 0, 0}, {0, -41, 0},
                         {29, 29, 0}})
        EXPECT_EQ(IsRotateHandleHit(nav, x + c.dx, y + c.dy), c.hit) << c.dx << "," << c.dy;
    nav->orderKind = NavOrderGoTo;
    EXPECT_EQ(IsRotateHandleHit(nav, x + 1, y), 0);
    nav->orderKind = NavOrderRotateToNewHeading;

    // Dragged to due +y (90 degrees) from heading 0 with a 30-degree turn limit.
    nav->heading = 0;
    nav->turnLimit = 30;
    DragRotateHeading(nav, x, y + 30);
    EXPECT_EQ(nav->targetHeading, DegreesToAngle(90));
    EXPECT_EQ(nav->desiredHeading, DegreesToAngle(30));
    // Off the handle nothing moves.
    DragRotateHeading(nav, x - 60, y);
    EXPECT_EQ(nav->targetHeading, DegreesToAngle(90));
    int32_t px = 0, py = 0;
    HandlePoint(nav->targetHeading, x, y, &px, &py);
    EXPECT_EQ(px, x);
    EXPECT_EQ(py, y + 40);

    // Prompted, the handle shows; with the pointer on it the prompt target hides the focus marker.
    PromptScout();
    EXPECT_EQ(PromptTargetAt(x + 40, y), 1);
    EXPECT_EQ(PromptTargetAt(x + 41, y), 0);
    // The ring of some 250 pixels and the 40-unit heading line.
    EXPECT_GT(OverlayPixels(), 200);
    PromptState.ordersWaiting = 0;
    EXPECT_EQ(PromptTargetAt(x + 40, y), 0);
    EXPECT_EQ(OverlayPixels(), 0);
}

TEST_F(OverlayInView, TheCourseLineIsDrawnForTheHumansShipOnly) {
    Give(NavOrderGoTo, 300, 200);
    headless::StepFrames(2);
    const std::string png = headless::DumpFrame("overlay_course_line");
    std::printf("picture: %s\n", png.c_str());
    // One dot in nine from the ship to the destination's screen point, some 300 pixels across
    // and 100 down, every dot on that segment.
    int32_t ex = nav->destination.x, ey = nav->destination.y;
    StarSystemToScreen(GetStarSystem(scout->GetStarIndex()), &ex, &ey);
    const int32_t sx = scout->screenX, sy = scout->screenY;
    int dots = 0, offLine = 0, farthest = 0;
    for (int py = 0; py < ScreenHeight; ++py)
        for (int px = 0; px < ScreenWidth; ++px) {
            if (FrameBuffer[py * ScreenWidth + px] != UiColours[Fuchsia]) continue;
            ++dots;
            const int64_t cross = int64_t{ex - sx} * (py - sy) - int64_t{ey - sy} * (px - sx);
            const int64_t length = PointDistance(sx, sy, ex, ey);
            offLine += std::abs(cross) > 2 * length ? 1 : 0;
            farthest = std::max(farthest, PointDistance(sx, sy, px, py));
        }
    EXPECT_GT(dots, 28);
    EXPECT_EQ(offLine, 0);
    EXPECT_GT(farthest, PointDistance(sx, sy, ex, ey) - 10);

    // The same ship of another player shows no course, no maneuver path and no captain's course.
    int32_t other = 0;
    for (int32_t p = 1; p < GetPlayerIdLimit() && !other; ++p)
        if (p != HumanPlayerId && GetPlayer(p)) other = p;
    ASSERT_NE(other, 0);
    const int8_t human = scout->owner;
    scout->owner = static_cast<int8_t>(other);
    for (const int32_t kind : {NavOrderGoTo, NavOrderThrustTo, NavOrderCruiseTo, NavOrderCommanderOrder}) {
        Give(kind, 300, 200);
        EXPECT_EQ(OverlayPixels(), 0) << kind;
    }
    Give(NavOrderCombatManeuver, 0, 0);
    nav->destination.x = 0;
    PlanCombatManeuver(nav, 0);
    PromptScout();
    EXPECT_EQ(OverlayPixels(), 0);
    // The diagnostic display shows every player's maneuvers.
    DebugDisplay = 1;
    EXPECT_GT(OverlayPixels(), 20);
    scout->owner = human;
}

TEST_F(OverlayInView, APreviewedManeuverFlashesOverThePromptedOne) {
    Give(NavOrderCombatManeuver, 0, 0);
    nav->destination.x = 0;
    nav->destination.param = 0;
    PlanCombatManeuver(nav, 0);
    PromptScout();
    ASSERT_EQ(GetPromptUnitState3(), scout);
    const auto pathPixels = [] {
        return CountColour(FrameBuffer, UiColours[Fuchsia]) + CountColour(FrameBuffer, ToDisplayPixel(Rgb565(128, 0, 128)));
    };
    DrawWithSlowBlink(1);
    const int own = pathPixels();
    EXPECT_GT(own, 20);
    EXPECT_GT(CountColour(FrameBuffer, UiColours[Yellow]), 0);  // the facing ticks
    DrawWithSlowBlink(0);
    EXPECT_NEAR(pathPixels(), own, 3);  // no preview chosen

    ManeuverPreviewStore.maneuver = 3;
    PlanCombatManeuver(nav, 1);
    DrawWithSlowBlink(0);
    const int withPreview = pathPixels();
    EXPECT_GT(withPreview, own + 10);
    const std::string png = headless::DumpFrame("overlay_maneuver_preview");
    std::printf("picture: %s\n", png.c_str());
    // Off again; the blinking focus marker may cover a pixel or two of the path.
    DrawWithSlowBlink(1);
    EXPECT_NEAR(pathPixels(), own, 3);
}

TEST_F(OverlayInView, TheJumpSoundPlaysOncePerJumpWhileTimeHolds) {
    SoundBuffer* const sound = SoundTable[SoundJump];
    ASSERT_NE(sound, nullptr);
    Give(NavOrderJumpTo, 5000, 0);
    nav->jumpState = 2;  // the jump has happened
    nav->jumpDate = GetCurrentDate();
    // Held on the jump date's first tick.
    GameTime = nav->jumpDate * GetFramesPerSecond() + GetSpeedStep();
    CurrentDate.nextDateUnitTime = GameTime + GetFramesPerSecond();
    StopSample(sound);
    const auto playing = [sound] { return (GetSampleStatus(sound) & SampleStatusPlaying) != 0; };
    headless::StepFrames(1);
    EXPECT_TRUE(playing());
    StopSample(sound);
    headless::StepFrames(10);
    EXPECT_FALSE(playing());

    // The next jump sounds again.
    nav->jumpDate = GetCurrentDate() + 1;
    CurrentDate.currentDate = nav->jumpDate;
    GameTime = nav->jumpDate * GetFramesPerSecond() + GetSpeedStep();
    CurrentDate.nextDateUnitTime = GameTime + GetFramesPerSecond();
    headless::StepFrames(1);
    EXPECT_TRUE(playing());
    StopSample(sound);
}

}  // namespace
