// The system overlay and the drag map over a booted game, time held: clicks that move the solar
// view, the facts about a system or the colonisable planet under the pointer, a unit beyond the
// map pinned inside it, and the drag map's "Unexplored".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/new_game_fixture.h"
#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "galaxy/planets.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/system_value.h"
#include "players/focus_unit.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "screens/system_overlay.h"
#include "screens/view_state.h"
#include "support/headless.h"
#include "support/ui_harness.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

// Each test boots its own game and then works straight on the engine's globals: the pointer, the
// selected system and the frame buffer. These outlive the fixture, so whatever a test needs of
// them it sets itself.
class Overlay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootCivilizationGame(2, 0x5EED));
        // With time held nothing moves on its own, so a position read from the game still matches
        // what is drawn a few lines later.
        TimeStopped = 1;
        human = GetPlayer(HumanPlayerId);
        ASSERT_NE(human, nullptr);
        homeStar = PlayerWorldAt(human, 0)->GetStarIndex();
        if (!IsPageShown(MainViewPageId)) ShowPage(MainViewPageId, -1);
        headless::StepFrames(2);
        // The page comes back as its base type and is cast by its id alone, so the null check and
        // the shown check must pass before a test uses it.
        overlay = static_cast<SystemOverlayPage*>(GetPage(OverlayPageId));
        ASSERT_NE(overlay, nullptr);
        ASSERT_TRUE(IsPageShown(OverlayPageId));
    }
    void TearDown() override {
        // The hold on time, the text box and the focus are lifted while the game still exists;
        // only then does the game end and the engine shut down.
        TimeStopped = 0;
        HideTextBox();
        ClearFocusUnits();
        testgame::EndStartedGame();
        Shutdown();
    }
    // Drawing comes first because the facts are read from globals that belong to the last Draw.
    // The texts are copied into strings, so a later call leaves an earlier result as it was.
    std::vector<std::string> Facts() {
        MakeScreenViewCurrent();
        overlay->Draw();
        std::vector<std::string> texts;
        for (int32_t i = 0; i < OverlayFactCount; ++i) texts.push_back(OverlayFacts[i].text);
        return texts;
    }
    // A known system without a world within the human's colony range, with a planet.
    Planet* ColonisablePlanet() {
        for (int32_t s = 0; s < GetStarTableCount(); ++s) {
            StarSystem* const system = GetStarSystem(s);
            // Three things rule a system out: a world in it, an owner other than 0, or a distance
            // from the home star above the human's colony range. A distance equal to the range
            // still counts.
            if (system->world || StarSystemOwner(system) != 0 || StarDistance(s, homeStar) > human->colonyRange) continue;
            for (int32_t i = 0; i < PtrListCount(&system->stationary); ++i) {
                SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->stationary, i);
                if (!IsKind(o, "Planet") || static_cast<Planet*>(o)->Record().planetType < 1) continue;
                // Discovery changes the game, so it is done just for the system that is returned,
                // once a planet of type 1 or higher has been found there.
                StarSystemDiscover(system, HumanPlayerId);
                return static_cast<Planet*>(o);
            }
        }
        // The galaxy may hold no such planet; callers must check for null before they use the
        // result.
        return nullptr;
    }

    Player* human = nullptr;
    int32_t homeStar = -1;
    SystemOverlayPage* overlay = nullptr;
};

TEST_F(Overlay, AClickPutsTheViewOnTheSystemNinetyThreeUnitsAPixel) {
    StarSystem* const system = GetStarSystem(CurrentStarSystem);
    const int32_t cx = system->extent[0], cy = system->extent[1];
    // A system's orientation turns both axes of its map, so the expected offset changes sign with
    // it.
    const int32_t sign = system->orientation ? 1 : -1;
    struct Case {
        int16_t x, y;
        int32_t dx, dy;
    };
    // The map's centre is pixel 723, 103. A click at x 733 is 10 pixels to the right, 10 * 93 =
    // 930 units; a click at y 93 is 10 pixels up, -930. The third case expects x back at the
    // centre, so a click sets the view from the centre and does not add to the last one.
    for (const Case c : {Case{723, 103, 0, 0}, Case{733, 103, 930, 0}, Case{723, 93, 0, -930}}) {
        // Set again for each case, so that the 0 checked below can only come from this click.
        AutoCenterOnFocus = 1;
        MouseX = c.x;
        MouseY = c.y;
        overlay->OnEvent(EventLeftClick, nullptr);
        EXPECT_EQ(AutoCenterOnFocus, 0);
        EXPECT_EQ(system->viewOrigin[0], cx + sign * c.dx) << c.x << "," << c.y;
        EXPECT_EQ(system->viewOrigin[1], cy + sign * c.dy) << c.x << "," << c.y;
    }
}

TEST_F(Overlay, AColonisablePlanetUnderThePointerReplacesTheSystemFacts) {
    Planet* const planet = ColonisablePlanet();
    ASSERT_NE(planet, nullptr);
    ASSERT_TRUE(planet->CanColonizePlanet(HumanPlayerId));
    StarSystem* const system = GetStarSystem(planet->GetStarIndex());
    SelectStarSystemView(planet->GetStarIndex(), system->extent[0], system->extent[1], 1);
    int32_t px, py;
    planet->GetPosition(&px, &py);
    // The pixel is worked out as an offset from the system's centre, turned to the map's
    // orientation, then scaled at 11 pixels per 1024 units. An offset of 4096 gives 4 * 11 = 44,
    // so x is 723 + 44 = 767. The extra 2 and -3 put the pointer slightly off the planet, which
    // must still be found.
    px -= system->extent[0];
    py -= system->extent[1];
    StarSystemFlipToScreen(system, &px, &py);
    MouseX = static_cast<int16_t>(px / 1024 * 11 + 723 + 2);
    MouseY = static_cast<int16_t>(py / 1024 * 11 + 103 - 3);
    const PlanetRecord& record = planet->Record();
    const std::string type = std::string(PlanetSizeName(record.sizeIndex)) + " Type-" + std::to_string(record.planetType);
    const std::string worth = "Capable of $" + std::to_string(PlanetYearlyValue(planet, 0)) + "/year";
    EXPECT_EQ(Facts(), (std::vector<std::string>{type, worth}));
    // Away from it the system's own facts come back; a planet owned elsewhere keeps them too.
    MouseX = 650;
    // This point lies 73 pixels left of the map's centre and 67 below it.
    MouseY = 170;
    const std::vector<std::string> facts = Facts();
    // An empty list must stop the test here, since the next line reads the first entry.
    ASSERT_FALSE(facts.empty());
    // Searching backwards from position 0 can only match at the very start, so the result 0 means
    // that the text begins with a dollar sign.
    EXPECT_EQ(facts[0].rfind("$", 0), 0u);
    EXPECT_EQ(OverlayFacts[0].colour, PlayerColour(0, -1));
}

TEST_F(Overlay, TurmoilIsNeverDisputed) {
    StarSystem* const system = GetStarSystem(homeStar);
    SelectStarSystemView(homeStar, system->extent[0], system->extent[1], 1);
    MouseX = 650;
    MouseY = 170;
    const int32_t rival = testgame::ComputerPlayers(1).at(0);
    // The rival stays present for the rest of the test. When the timer starts, both conditions
    // hold, and the count of two shows that turmoil takes the place of the dispute instead of
    // adding a third fact.
    StarSystemSetPresent(system, rival);
    std::vector<std::string> facts = Facts();
    ASSERT_EQ(facts.size(), 2u);
    EXPECT_EQ(facts[1], "Disputed");
    StarSystemStartTimer(system, 100);
    facts = Facts();
    ASSERT_EQ(facts.size(), 2u);
    EXPECT_EQ(facts[1], "In Turmoil");
}

TEST_F(Overlay, AUnitBeyondTheMapIsPinnedJustInsideItsEdge) {
    SpaceObject* const scout = PlayerStarshipAt(human, 0);
    ASSERT_NE(scout, nullptr);
    StarSystem* const system = GetStarSystem(scout->GetStarIndex());
    SelectStarSystemView(scout->GetStarIndex(), system->extent[0], system->extent[1], 1);
    const int32_t sign = system->orientation ? 1 : -1;
    // At about 93 units a pixel, 60000 units are some 645 pixels, while the edge is 75 pixels from
    // the centre. The sign puts the scout to the right in both orientations.
    scout->SetPosition(system->extent[0] + sign * 60000, system->extent[1]);
    // The counts below look at colours only, so pixels left from earlier drawing have to go first.
    uitest::ClearFrame(0);
    MakeScreenViewCurrent();
    DrawOverlayMap(FrameBuffer, 647, 16, scout->GetStarIndex());
    const uint16_t colour = PlayerColour(HumanPlayerId, -1);
    // The map's right edge is x 798: the dot sits at 796, not beyond the frame.
    EXPECT_GT(uitest::CountPixels(Rect{795, 102, 797, 104}, colour), 0);
    // This column lies just past the edge, where an unpinned dot or one cut off too late would
    // leave its colour.
    EXPECT_EQ(uitest::CountPixels(Rect{799, 90, 799, 115}, colour), 0);
}

TEST_F(Overlay, AnOrbitOfRadiusOneIsDrawnAsACircleOfOne) {
    StarSystem* const system = GetStarSystem(homeStar);
    Planet* planet = nullptr;
    for (int32_t i = 0; i < PtrListCount(&system->stationary) && !planet; ++i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->stationary, i);
        if (IsKind(o, "Planet") || IsKind(o, "World")) planet = static_cast<Planet*>(o);
    }
    ASSERT_NE(planet, nullptr);
    for (int32_t i = 0; i < PtrListCount(&system->stationary); ++i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->stationary, i);
        // The other orbits are set to 0 so that the grey pixels counted next to the centre belong
        // to the one planet under test.
        if (o != planet && (IsKind(o, "Planet") || IsKind(o, "World"))) static_cast<Planet*>(o)->Record().orbitRadius = 0;
    }
    planet->Record().orbitRadius = 1;
    uitest::ClearFrame(0);
    MakeScreenViewCurrent();
    DrawOverlayMap(FrameBuffer, 647, 16, homeStar);
    // Half of 1 is raised to 1: the circle's pixels lie one from the centre, over the sun's disc.
    const int32_t cx = 647 + 76, cy = 16 + 87;
    // Each rectangle is a single pixel: the left, right, upper and lower neighbour of the centre.
    const int ring = uitest::CountPixels(Rect{cx - 1, cy, cx - 1, cy}, UiColours[DarkGrey]) +
                     uitest::CountPixels(Rect{cx + 1, cy, cx + 1, cy}, UiColours[DarkGrey]) +
                     uitest::CountPixels(Rect{cx, cy - 1, cx, cy - 1}, UiColours[DarkGrey]) +
                     uitest::CountPixels(Rect{cx, cy + 1, cx, cy + 1}, UiColours[DarkGrey]);
    EXPECT_GE(ring, 2);
}

TEST_F(Overlay, TheDragMapSaysUnexploredInRedForAnUnknownSystem) {
    int32_t unknown = -1;
    // The loop ends at the first system the human doesn't know; the index stays -1 if all are
    // known, which the assertion catches.
    for (int32_t s = 0; s < GetStarTableCount() && unknown < 0; ++s)
        if (!StarSystemKnownTo(GetStarSystem(s), HumanPlayerId)) unknown = s;
    ASSERT_GE(unknown, 0);
    const StarSystem* const system = GetStarSystem(unknown);
    SelectStarSystemView(unknown, system->extent[0], system->extent[1], 1);
    uitest::ClearFrame(0);
    MakeScreenViewCurrent();
    DrawDragMap(FrameBuffer, 249, 120);
    // The strip covers the top 16 rows of the drag map. Asking for more than 20 red pixels calls
    // for a drawn text, not a stray dot, without fixing the shape of its letters.
    EXPECT_GT(uitest::CountPixels(Rect{249, 120, 550, 135}, UiColours[Red]), 20);
}

}  // namespace
