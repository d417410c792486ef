// Starships on the booted game's main screen: a new game's scout drawn over its home world with
// its hull-class marks, its status badges and refit hammer over it and its name beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "command/commander.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_stop.h"
#include "command/ship_captain.h"
#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "galaxy/object_list.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/starship_draw.h"
#include "galaxy/unit_sprites.h"
#include "galaxy/world.h"
#include "players/focus_unit.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "screens/front_end_pages.h"
#include "screens/solar_view_nav.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/genesis.h"
#include "shell/new_game_setup.h"
#include "support/headless.h"
#include "support/ui_pictures.h"
#include "technology/component_set.h"
#include "technology/components/condition.h"
#include "technology/components/tractor.h"
#include "technology/technology_item.h"
#include "ui/page_manager.h"

namespace {

// Edges are inclusive and clipped to the screen, so a rectangle may hang over the border; one
// wholly outside counts 0.
int CountColour(const Rect& r, uint16_t colour) {
    int n = 0;
    for (int y = std::max(r.y0, 0); y <= std::min(r.y1, ScreenHeight - 1); ++y)
        for (int x = std::max(r.x0, 0); x <= std::min(r.x1, ScreenWidth - 1); ++x)
            n += FrameBuffer[y * ScreenWidth + x] == colour ? 1 : 0;
    return n;
}

// Returns a copy, since the next frame draws over FrameBuffer.
std::vector<uint16_t> Frame() { return std::vector<uint16_t>(FrameBuffer, FrameBuffer + ScreenWidth * ScreenHeight); }

// Unlike CountColour this does not clip, so r must lie within the screen.
int CountDifferent(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b, const Rect& r) {
    int n = 0;
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) n += a[y * ScreenWidth + x] != b[y * ScreenWidth + x] ? 1 : 0;
    return n;
}

// Makes a galaxy and its players directly with GenerateGalaxy and Genesis, then holds time still,
// so that a test can set the scout's fields by hand and see them drawn unchanged.
class ShipsInView : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        FreeUnitSprites();
        headless::StepFrames(2);
        HideTextBox();
        MouseX = 150;
        MouseY = 450;
        // A plain 9 by 9 sprite takes the place of the nebula picture. The fixture owns it, so the
        // old pointer is kept for TearDown to put back.
        nebula = uitest::SolidSprite(9, 9, {40, 40, 40});
        savedNebula = NebulaSprite;
        NebulaSprite = nebula.get();
        // Seed, shape and star count are fixed ahead of GenerateGalaxy, so each test starts from
        // the same settings.
        GalaxySeed = 0x5EED;
        GalaxyShape = 0;
        SetChoiceIndex(GetStarCountChoice(), 0);
        GenerateGalaxy(nullptr);
        PlayerCount = static_cast<uint8_t>(GameCivilizations + 1);
        Genesis();
        // The scout exists only once Genesis has run, and the pointer is borrowed: it must not be
        // used after DeleteAllPlayers.
        scout = static_cast<Starship*>(PlayerStarshipAt(GetPlayer(HumanPlayerId), 0));
        ASSERT_NE(scout, nullptr);
        // Time held: nothing but the drawing changes the units.
        TimeStopped = 1;
        CenterViewOnObject(scout);
        if (!IsPageShown(4)) ShowPage(4, -1);
        headless::StepFrames(2);
    }
    // Puts back the globals that SetUp and the tests changed. NebulaSprite is restored before
    // Shutdown, and before the fixture's own sprite is destroyed with it.
    void TearDown() override {
        TimeStopped = 0;
        ClutterShown = 1;
        HideTextBox();
        ClearFocusUnits();
        DeleteAllPlayers();
        ResetGalaxy();
        NebulaSprite = savedNebula;
        Shutdown();
    }
    // Two frames keep the blink phase of the frame before.
    static void Redraw() { headless::StepFrames(2); }
    // Calls HitTest at the ship's own position just for the rectangle it fills in. The call also
    // wraps iconValue, which the first test checks.
    Rect Box() {
        Rect box{};
        scout->HitTest(scout->screenX, scout->screenY, &box);
        return box;
    }

    uitest::Owned<RLSprite> nebula;
    RLSprite* savedNebula = nullptr;
    Starship* scout = nullptr;
};

TEST_F(ShipsInView, TheScoutWithMarksBadgesAndName) {
    scout->hullClass = 3;  // three marks on its line
    // Out of range on purpose: drawing must bring it to 5 - 3 = 2, as checked after the redraw.
    scout->iconValue = 5;
    SetFocusUnit(scout);
    CenterViewOnObject(scout);
    // Drives asked for and held, computers asked for, the crew under half, a refit queued.
    Commander* const captain = scout->commander.get();
    // Multiplication binds tighter than |, so only the drives bit is doubled, into its held form;
    // computers stay merely asked for.
    captain->requestMask = RequestDrives * 2 | RequestComputers;
    for (int32_t& k : scout->crew) k = 0;
    // With the other crew slots at zero this is the whole crew, one below half: a capacity of 100
    // gives 49.
    scout->crew[4] = scout->crewCapacity / 2 - 1;
    TechnologyItem* const item = FindTechnologyItem("LaSc");
    ASSERT_NE(item, nullptr);
    PtrListAppendPtr(&captain->targets[CommanderInstallCodes], item);
    Redraw();
    ASSERT_EQ(scout->displayState, 3);
    EXPECT_EQ(scout->iconValue, 2);
    // A value from a saved game may be anything, negative too: it wraps into the three sets.
    for (const auto& [value, wrapped] : {std::pair{-4, 2}, {-3, 0}, {-1, 2}, {3, 0}, {32767, 1}}) {
        // The wrap is a true modulo, where % would keep the sign: -4 becomes -4 + 6 = 2, not -1.
        // At the top end 32767 = 3 * 10922 + 1 gives 1.
        scout->iconValue = static_cast<int16_t>(value);
        Rect ignored{};
        scout->HitTest(scout->screenX, scout->screenY, &ignored);
        EXPECT_EQ(scout->iconValue, wrapped) << value;
    }
    scout->iconValue = 2;

    const uint16_t colour = PlayerColour(HumanPlayerId, -1);
    // With screenY 300 and sortY 340 the middle is 320, so the marks lie on rows 318, 320 and 322,
    // and the gaps checked below are 321 and 323.
    const int32_t middle = (scout->screenY + scout->sortY) / 2;
    // The marks at middle - 2, middle and middle + 2; the ship's picture may cover the first.
    for (const int32_t y : {middle, middle + 2}) {
        EXPECT_EQ(FrameBuffer[y * ScreenWidth + scout->screenX - 1], colour) << y;
        EXPECT_EQ(FrameBuffer[y * ScreenWidth + scout->screenX + 1], colour) << y;
    }
    for (const int32_t y : {middle + 1, middle + 3})
        EXPECT_NE(FrameBuffer[y * ScreenWidth + scout->screenX - 1], colour);

    StatusBadge lit[5];
    const int32_t n = StarshipStatusBadges(scout, 0, lit);
    // Whether the scout carries usable weapons depends on its design, so the fourth badge, W, is
    // demanded only when it has none.
    const bool armed = CountUsableWeapons(scout->componentSet.get(), 1) > 0;
    ASSERT_GE(n, 3);
    EXPECT_EQ(lit[0].letter, 'C');
    EXPECT_EQ(lit[0].colour, UiColours[Red]);
    EXPECT_EQ(lit[0].blink, 0);
    EXPECT_EQ(lit[1].letter, 'D');
    EXPECT_EQ(lit[1].blink, 1);
    EXPECT_EQ(lit[2].letter, 'P');
    EXPECT_EQ(lit[2].colour, UiColours[Yellow]);
    if (!armed) {
        ASSERT_EQ(n, 4);
        EXPECT_EQ(lit[3].letter, 'W');
        EXPECT_EQ(lit[3].colour, UiColours[Red]);
    }
    // No badges while a popup covers the view.
    EXPECT_EQ(StarshipStatusBadges(scout, 1, lit), 0);

    const Rect box = Box();
    // The badges are sought in the 14 rows right above the ship's box, with 60 pixels to spare on
    // either side as the row may be wider than the ship. The label is sought from 5 pixels right
    // of the box.
    const Rect badges{box.x0 - 60, box.y0 - 14, box.x1 + 60, box.y0 - 1};
    const Rect label{box.x1 + 5, box.y0, std::min(box.x1 + 120, ScreenWidth - 1), box.y1};
    const int red = CountColour(badges, UiColours[Red]);
    EXPECT_GT(red, 10);
    EXPECT_GT(CountColour(badges, UiColours[Yellow]), 10);
    EXPECT_GT(CountColour(badges, UiColours[Grey]), 3);  // the hammer
    // Kept while the clutter still shows, to compare with the frame drawn without it.
    const std::vector<uint16_t> shown = Frame();
    const std::string png = headless::DumpFrame("starship_badges");
    std::printf("picture: %s\n", png.c_str());

    // Clutter hidden: neither badges nor label.
    ClutterShown = 0;
    Redraw();
    // Red has to drop by more than 10 rather than to zero, since other things in that strip may be
    // red as well.
    EXPECT_LT(CountColour(badges, UiColours[Red]), red - 10);
    EXPECT_GT(CountDifferent(shown, Frame(), badges), 40);
    EXPECT_GT(CountDifferent(shown, Frame(), label), 10);
}

TEST_F(ShipsInView, AnEngagedTractorBeamDrawsItsThreeLinesWithTheShip) {
    // Away from the world, a crewless drifter beside the scout is stranded and within reach.
    scout->x += 3000;
    // Writing x directly does not update what the ship knows to be beneath it, so that is worked
    // out again here, and for the drifter below.
    scout->UpdateObjectBeneath();
    NavigatorStop(scout->navigator.get(), scout);
    Starship* const drifter = StarshipInit("Drifter", 1, scout->starIndex, scout->x + 60, scout->y, 0, 0, 0);
    drifter->UpdateObjectBeneath();
    ComponentSet* const set = scout->componentSet.get();
    // The same call is made without and with the beam component, so only the component can turn
    // the refusal into success.
    EXPECT_EQ(EngageTractorBeam(set, drifter), 0) << "no beam yet";
    AddComponentByCode(set, "TrBe", 0, 0, 0);
    ASSERT_EQ(EngageTractorBeam(set, drifter), 1);
    CenterViewOnObject(scout);
    Redraw();
    ASSERT_EQ(scout->displayState, 3);
    // Spans both ships with 8 pixels around them; min and max make it hold whichever ship is
    // further left or higher up.
    const Rect between{std::min(scout->screenX, drifter->screenX) - 8, std::min(scout->screenY, drifter->screenY) - 8,
                       std::max(scout->screenX, drifter->screenX) + 8, std::max(scout->screenY, drifter->screenY) + 8};
    // Both beam colours are added up. The same sum must be 0 once the beam is off, which shows
    // that the pixels counted here belong to the beam.
    const int32_t beam = CountColour(between, UiColours[Aqua]) + CountColour(between, UiColours[Teal]);
    std::printf("picture: %s, beam pixels %d\n", headless::DumpFrame("tractor_beam").c_str(), beam);
    EXPECT_GT(beam, 6);
    DisengageTractorBeam(set);
    EXPECT_EQ(GetTractoredObject(set), nullptr);
    Redraw();
    EXPECT_EQ(CountColour(between, UiColours[Aqua]) + CountColour(between, UiColours[Teal]), 0);
}

}  // namespace
