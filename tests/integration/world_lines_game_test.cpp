// A new game's home world in the booted game: its status lines and ratings as the flyover shows
// them under the pointer, looked at in a picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "combat/attack_lists.h"
#include "combat/hit_result.h"
#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "galaxy/cities.h"
#include "galaxy/object_list.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/unit_sprites.h"
#include "galaxy/world.h"
#include "galaxy/world_personnel.h"
#include "galaxy/world_texts.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "screens/solar_view_nav.h"
#include "screens/status_area.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/genesis.h"
#include "shell/new_game_setup.h"
#include "support/headless.h"
#include "support/ui_pictures.h"
#include "ui/page_manager.h"

namespace {

// Boots the game headless, builds a galaxy from a fixed seed and keeps the human player's first
// world, centred in the view, for both tests. One test checks the world's text lines against
// values read from the world, then compares frames before and after the pointer moves onto it. The
// other draws the world into a private canvas and counts pixels of one colour. Both work on engine
// globals, so whatever is swapped in must be put back before its storage goes.
class HomeWorldLines : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        FreeUnitSprites();
        headless::StepFrames(2);
        HideTextBox();
        // The pointer is parked at row 450, well below the top left area of 150 rows that the
        // flyover check compares.
        MouseX = 150;
        MouseY = 450;
        nebula = uitest::SolidSprite(9, 9, {40, 40, 40});
        savedNebula = NebulaSprite;
        // Set before the galaxy is generated, as are the seed, shape and star count choice below.
        NebulaSprite = nebula.get();
        GalaxySeed = 0x5EED;
        GalaxyShape = 0;
        SetChoiceIndex(GetStarCountChoice(), 0);
        GenerateGalaxy(nullptr);
        PlayerCount = static_cast<uint8_t>(GameCivilizations + 1);
        Genesis();
        home = static_cast<World*>(PlayerWorldAt(GetPlayer(HumanPlayerId), 0));
        ASSERT_NE(home, nullptr);
        CenterViewOnObject(home);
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
};

TEST_F(HomeWorldLines, TheHomeWorldsLinesAndItsPeopleInItsCities) {
    // The people live in the cities, all of them counted once.
    int32_t housed = 0;
    for (int32_t i = 0; i < PtrListCount(&home->cities); ++i) housed += PtrListGetPtr<City>(&home->cities, i)->people;
    EXPECT_EQ(housed, home->PopulationCount());

    const int32_t n = home->GetInfoText();
    // Copied into strings, so later use of the shared line buffer cannot change what is checked.
    const std::vector<std::string> lines(InfoTextLines, InfoTextLines + n);
    ASSERT_EQ(lines.size(), 7u);  // the owner sees its Nets line
    EXPECT_EQ(lines[0].rfind("Integrity: ", 0), 0u) << lines[0];
    char population[64];
    const int32_t limit = home->PopulationCapacity();
    // Planet type doubles as the number of years in the growth rate: growth 3 on type 2 reads
    // "(3/2 years)", while type 1 reads "(3/year)".
    if (home->PlanetType() == 1)
        std::snprintf(population, sizeof population, "Population: %d/%d (%d/year)", home->PopulationCount(), limit,
                      WorldGrowthAmount(home));
    else
        std::snprintf(population, sizeof population, "Population: %d/%d (%d/%d years)", home->PopulationCount(), limit,
                      WorldGrowthAmount(home), home->PlanetType());
    // A world at or over its limit shows no growth part, so 100 people of 100 read just "100/100".
    if (home->PopulationCount() >= limit)
        std::snprintf(population, sizeof population, "Population: %d/%d", home->PopulationCount(), limit);
    EXPECT_EQ(lines[1], population);
    EXPECT_EQ(lines[4].rfind("Nets ", 0), 0u) << lines[4];
    EXPECT_EQ(lines[6].rfind("Sensor Level ", 0), 0u) << lines[6];
    EXPECT_STREQ(home->GetMissionText(), "Production Queue empty");

    // The flyover under the pointer shows them: the picture changes at the top left.
    const std::vector<uint16_t> before(FrameBuffer, FrameBuffer + ScreenWidth * ScreenHeight);
    MouseX = static_cast<int16_t>(home->screenX);
    MouseY = static_cast<int16_t>(home->screenY);
    headless::StepFrames(2);
    int changed = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 300; ++x) changed += before[y * ScreenWidth + x] != FrameBuffer[y * ScreenWidth + x];
    // More than 200 of the 45,000 compared pixels must differ.
    EXPECT_GT(changed, 200);
    std::printf("picture: %s\n", headless::DumpFrame("home_world_lines").c_str());
}

// An enemy's attack that brings the world down burns it out with twelve beams; a world falling
// to its own owner's attack, or still standing, shows none.
TEST_F(HomeWorldLines, ADyingWorldIsBurntOutByBeams) {
    const Player* const enemy = GetPlayer(2);
    ASSERT_NE(enemy, nullptr);
    ASSERT_GT(PlayerStarshipCount(enemy), 0);
    SpaceObject* const attacker = PlayerStarshipAt(enemy, 0);
    AttackEvent* const attack = NewAttackEvent(attacker, home, 0, 0, 0, nullptr);
    ASSERT_NE(attack, nullptr);
    attack->attackerTimer = 5;
    // The world refers to its attack by this id, which is cleared again before the event is
    // released.
    home->lastAttackId = GetAttackId(attack);
    CenterViewOnObject(home);
    ASSERT_TRUE(IsObjectDisplayed(home));
    // Converted to the display's pixel format, so that it can be compared directly with canvas
    // pixels.
    const uint16_t beam = ToDisplayPixel(Rgb565(255, 60, 255));
    ClipView* const savedView = CurrentClipView;
    std::vector<uint16_t> canvas(ScreenWidth * ScreenHeight, 0);
    ClipView whole{
        0, 0, ScreenWidth - 1, ScreenHeight - 1, canvas.data(), canvas.data(), canvas.data() + canvas.size()};
    CurrentClipView = &whole;
    // Draws the world once with the given life state and attacker's owner, puts both back, and
    // returns the number of beam-coloured pixels.
    const auto beamPixels = [&](int8_t state, int8_t attackerOwner) {
        std::fill(canvas.begin(), canvas.end(), 0);
        home->lifeState = state;
        const int8_t owner = attacker->owner;
        attacker->owner = attackerOwner;
        home->Draw(canvas.data(), 0);
        attacker->owner = owner;
        home->lifeState = LifeNormal;
        int n = 0;
        for (const uint16_t p : canvas) n += p == beam;
        // Only the burning case under the attacker's real owner reaches the frame buffer, for the
        // picture dumped after the first call.
        if (state == LifeHidden && attackerOwner == owner) std::copy(canvas.begin(), canvas.end(), FrameBuffer);
        return n;
    };
    // More than 480 pixels, an average above 40 for each of the twelve beams.
    EXPECT_GT(beamPixels(LifeHidden, attacker->owner), 12 * 40);
    std::printf("picture: %s\n", headless::DumpFrame("home_world_death_beams").c_str());
    // From here each case changes one condition of the first: the life state, then the attacker's
    // owner, then the timer.
    EXPECT_EQ(beamPixels(LifeNormal, attacker->owner), 0);
    EXPECT_EQ(beamPixels(LifeHidden, home->owner), 0);
    attack->attackerTimer = 0;
    EXPECT_EQ(beamPixels(LifeHidden, attacker->owner), 0);
    // The view and its canvas are locals, so the global must be restored before returning; only
    // non-fatal checks run while it is swapped.
    CurrentClipView = savedView;
    home->lastAttackId = 0;
    ReleaseAttackEvent(attack);
}

}  // namespace
