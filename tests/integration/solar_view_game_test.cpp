// A new game on the booted game: the galaxy and players made the way a new game makes them, the
// view put on the home world, and the main screen's real frame checked: the home world at the
// view centre with the focus marker, the system's name in the human's colour, the flyover lines
// of the home world, and clicks on the scout moving the focus and the hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "galaxy/object_list.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/unit_sprites.h"
#include "galaxy/world.h"
#include "players/focus_unit.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "screens/main_view_input.h"
#include "screens/main_view_page.h"
#include "screens/solar_view_nav.h"
#include "screens/status_area.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/genesis.h"
#include "shell/new_game_setup.h"
#include "support/headless.h"
#include "support/ui_pictures.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"
#include "ui/page_manager.h"

namespace {

int CountColour(const Rect& r, uint16_t colour) {
    int n = 0;
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) n += FrameBuffer[y * ScreenWidth + x] == colour ? 1 : 0;
    return n;
}

int CountDifferent(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b, const Rect& r) {
    int n = 0;
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) n += a[y * ScreenWidth + x] != b[y * ScreenWidth + x] ? 1 : 0;
    return n;
}

std::vector<uint16_t> Frame() { return std::vector<uint16_t>(FrameBuffer, FrameBuffer + ScreenWidth * ScreenHeight); }

class NewGameView : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        FreeUnitSprites();  // loaded again from the game's archive
        headless::StepFrames(2);
        HideTextBox();
        // The pointer rests in the view, away from its edges and the objects.
        MouseX = 150;
        MouseY = 450;
        // A small nebula keeps the galaxy picture quick; the stars and planets are the seed's.
        nebula = uitest::SolidSprite(9, 9, {40, 40, 40});
        savedNebula = NebulaSprite;
        NebulaSprite = nebula.get();
        GalaxySeed = 0x5EED;
        GalaxyShape = 0;
        SetChoiceIndex(GetStarCountChoice(), 0);
        GenerateGalaxy(nullptr);
        PlayerCount = static_cast<uint8_t>(GameCivilizations + 1);
        Genesis();
        home = static_cast<World*>(PlayerWorldAt(GetPlayer(HumanPlayerId), 0));
        scout = static_cast<Starship*>(PlayerStarshipAt(GetPlayer(HumanPlayerId), 0));
        ASSERT_NE(home, nullptr);
        ASSERT_NE(scout, nullptr);
        // A new game opens on the focus unit.
        CenterViewOnObject(GetFocusUnit());
        if (!IsPageShown(4)) ShowPage(4, -1);
        headless::StepFrames(2);
    }
    void TearDown() override {
        HideTextBox();
        ClearFocusUnits();
        DeleteAllPlayers();
        ResetGalaxy();
        NebulaSprite = savedNebula;
        Shutdown();
    }

    uitest::Owned<RLSprite> nebula;
    RLSprite* savedNebula = nullptr;
    World* home = nullptr;
    Starship* scout = nullptr;
};

TEST_F(NewGameView, ShowsTheHomeSystemAroundTheHomeWorld) {
    ASSERT_EQ(GetFocusUnit(), home);
    EXPECT_EQ(CurrentStarSystem, home->GetStarIndex());
    EXPECT_EQ(home->displayState, 3);
    EXPECT_EQ(home->screenX, 400);
    EXPECT_EQ(home->screenY, 272);
    const std::string png = headless::DumpFrame("solar_view_home");
    std::printf("picture: %s\n", png.c_str());

    const Rect centre{380, 252, 420, 292};
    // "Sol System" in the human's colour.
    const Rect title{647, 17, ScreenWidth - 1, 28};
    EXPECT_GT(CountColour(title, PlayerColour(HumanPlayerId, -1)), 20);

    // The focus and hook markers: the same frames without them differ around the centre.
    const std::vector<uint16_t> marked = Frame();
    Player* const human = GetPlayer(HumanPlayerId);
    human->focusUnit = nullptr;
    const Destination hook = human->hook;
    human->hook.star = -1;
    headless::StepFrames(2);  // the same blink phase as the marked frame
    EXPECT_GT(CountDifferent(marked, Frame(), centre), 10);
    const Rect farAway{0, 300, 300, 540};
    EXPECT_EQ(CountDifferent(marked, Frame(), farAway), 0);
    // The world's sprite covers the centre: gone while the player does not know its system.
    const std::vector<uint16_t> unmarked = Frame();
    StarSystem* const system = GetStarSystem(home->GetStarIndex());
    const auto known = system->knownMask;
    system->knownMask &= ~(1u << HumanPlayerId);
    headless::StepFrames(2);
    EXPECT_GT(CountDifferent(unmarked, Frame(), centre), 200);
    system->knownMask = known;
    human->focusUnit = home;
    human->hook = hook;
}

TEST_F(NewGameView, FlyoverLinesOfTheHomeWorld) {
    const std::vector<FlyoverLine> lines = FlyoverLines(home, 1);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].colour, PlayerColour(HumanPlayerId, -1));
    EXPECT_EQ(lines[0].text.rfind(home->GetName(), 0), 0u) << lines[0].text;
    EXPECT_NE(lines[0].text.find(" ("), std::string::npos) << lines[0].text;
    const ComponentSet* const set = home->componentSet.get();
    ASSERT_NE(set, nullptr);
    const int32_t free = GetFreeSpace(set);
    std::string freeLine;
    for (const FlyoverLine& line : lines)
        if (line.text.find("free slot") != std::string::npos) freeLine = line.text;
    const std::string expected = free == 0 ? "" : free == 1 ? "1 free slot" : std::to_string(free) + " free slots";
    EXPECT_EQ(freeLine, expected);
    // One row per installed component after the header; " n/a" for a type without charge.
    size_t header = 0;
    while (header < lines.size() && lines[header].text.rfind("Component ", 0) != 0) ++header;
    ASSERT_LT(header, lines.size());
    ASSERT_GT(set->installed, 0);
    for (int32_t i = 0; i < set->installed; ++i) {
        const Component& component = set->components[static_cast<size_t>(i)];
        const std::string& row = lines[header + 1 + static_cast<size_t>(i)].text;
        EXPECT_EQ(row.rfind(ComponentType(component)->Name(component.mountSide), 0), 0u) << row;
        if (ComponentType(component)->ChargeNeeded() == 0) {
            EXPECT_EQ(row.substr(row.size() - 4), " n/a") << row;
        }
    }
    // Without full detail: the heading and the world's own lines only.
    EXPECT_EQ(FlyoverLines(home, 0).size(), header - (free > 0 ? 1 : 0));
}

// The drawn block keeps its lines from frame to frame: after the full block, the shorter one
// without detail shows its own lines and nothing left of the longer.
TEST_F(NewGameView, FlyoverDrawnAfterALongerOneShowsOnlyItsOwnLines) {
    const size_t pixels = static_cast<size_t>(ScreenWidth) * ScreenHeight;
    std::vector<uint16_t> drawn(pixels, 0), expected(pixels, 0);
    ASSERT_EQ(DrawFlyoverInfo(drawn.data(), home, 1), 1u);
    const std::vector<uint16_t> full = drawn;
    std::fill(drawn.begin(), drawn.end(), 0);
    ASSERT_EQ(DrawFlyoverInfo(drawn.data(), home, 0), 1u);
    for (const FlyoverLine& line : FlyoverLines(home, 0))
        DrawStringEx(expected.data(), &line.box, line.colour, line.slot, -1, line.text.c_str(), 1, 0, 0, 0, line.codes);
    EXPECT_TRUE(drawn == expected);
    EXPECT_FALSE(drawn == full);
}

TEST_F(NewGameView, ClicksOnTheScoutMoveTheFocusAndTheHook) {
    // The scout waits at one of the home world's cities: the view goes to it.
    CenterViewOnObject(scout);
    headless::StepFrames(2);
    ASSERT_EQ(scout->displayState, 3);
    MouseX = static_cast<int16_t>(scout->screenX);
    MouseY = static_cast<int16_t>(scout->screenY);
    MainViewInput(EventLeftClick);
    EXPECT_EQ(GetFocusUnit(), scout);
    EXPECT_EQ(GetPreviousFocusUnit(), home);
    // Clicking the focus unit hooks it and gives the focus back to the home world.
    MainViewInput(EventLeftClick);
    EXPECT_EQ(GetPlayerHook()->object, scout);
    EXPECT_EQ(GetFocusUnit(), home);
    headless::StepFrames(2);
    headless::DumpFrame("solar_view_scout_hooked");
}

}  // namespace
