// A ship built at the home world on the booted game: what the hull fits once research has
// replaced the first computer and drive, what the ship's configuration and weapons popup then
// list, and that a dock visit at home takes none of it away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/new_game_fixture.h"
#include "engine/program_entry.h"
#include "galaxy/build_queue.h"
#include "shell/calendar.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "support/headless.h"
#include "support/player_clicks.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/technology.h"
#include "technology/technology_item.h"
#include "ui/button.h"
#include "ui/page.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

using playtest::ClickOn;
using playtest::Labelled;
using Codes = std::vector<std::string>;

Codes Carried(Starship* ship) {
    Codes codes;
    ComponentSet* const set = ship->componentSet.get();
    for (int32_t i = 0; i < GetComponentCount(set); ++i)
        if (const Component* const c = GetComponent(set, i); c && c->inUse) codes.push_back(ComponentType(*c)->Code());
    return codes;
}

// The label lines of a popup shown for the ship, from the first that begins with the prefix.
Codes Lines(Starship* ship, int32_t pageId) {
    CloseModalPopup(0);
    SetFocusUnit(ship);
    ShowPage(pageId, -1);
    headless::StepFrames(2);
    Codes lines;
    for (Button* b = GetPage(pageId)->buttons; b; b = b->next)
        if (b->labelKind == LabelText && b->labels[0].text && *b->labels[0].text) lines.push_back(b->labels[0].text);
    CloseModalPopup(0);
    return lines;
}

bool Lists(const Codes& lines, const std::string& prefix) {
    for (const std::string& line : lines)
        if (line.rfind(prefix, 0) == 0) return true;
    return false;
}

class ShipFitGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootCivilizationGame(2, 41));
        ShowPage(MainViewPageId, -1);
        headless::StepFrames(2);
    }
    void TearDown() override {
        CloseModalPopup(0);
        testgame::EndStartedGame();
        Shutdown();
    }
};

TEST_F(ShipFitGame, AScoutBuiltAfterNewComputersAndDrivesCarriesThemAndKeepsThemAtTheDock) {
    Player* const human = GetPlayer(HumanPlayerId);
    ASSERT_NE(human, nullptr);
    Starship* const scout = AsStarship(PlayerStarshipAt(human, 0));
    ASSERT_NE(scout, nullptr);
    World* const home = static_cast<World*>(PlayerWorldAt(human, 0));
    EXPECT_EQ(Carried(scout), (Codes{"FiGe", "ElCo", "RoDr", "PaRo"}));
    EXPECT_TRUE(Lists(Lines(scout, ConfigurationPageId), "Fwd Pack Rockets"));

    // Research of the first age replaces the computer and the drive by ones of the same age.
    for (const char* code : {"OpCo", "ElDr"}) DiscoverTechnology(human->research.get(), code, 0, 0, 0);
    ASSERT_EQ(ItemStateOf(human->research.get(), "ElCo"), ItemObsolete);
    ASSERT_EQ(ItemStateOf(human->research.get(), "RoDr"), ItemObsolete);
    // A project under way, so the research prompt holds no time.
    for (int32_t i = 0; i < GetTechnologyCount() && !human->research->project; ++i)
        if (human->research->techStates[static_cast<size_t>(i)] == TechAvailable)
            SelectResearchProject(human->research.get(), i);

    // "Scout Starship" from the home world's production popup, its work nearly done.
    human->cash = 100000;
    CloseModalPopup(0);
    SetFocusUnit(home);
    ShowPage(ProductionPageId, -1);
    headless::StepFrames(2);
    Page* const production = GetPage(ProductionPageId);
    ClickOn(Labelled(production, "Add"));
    for (int k = 0; k < 30 && !Labelled(production, "Scout Starship"); ++k) ClickOn(Labelled(production, "... More ..."));
    ClickOn(Labelled(production, "Scout Starship"));
    ASSERT_EQ(home->productionQueue.count, 1);
    home->productionQueue.entries[0].workLeft = 1;
    CloseModalPopup(0);
    for (int i = 0; i < 4000 && PlayerStarshipCount(human) < 2; ++i) playtest::StepAnswering(human);
    ASSERT_EQ(PlayerStarshipCount(human), 2) << CurrentDateText() << " queue " << int(home->productionQueue.count);
    Starship* const built = AsStarship(PlayerStarshipAt(human, 1));
    ASSERT_NE(built, nullptr);

    const Codes fitted{"FiGe", "OpCo", "ElDr"};
    EXPECT_EQ(Carried(built), fitted);
    const int32_t free = GetFreeSpace(built->componentSet.get());
    // The configuration's first draw records what the ship carries and keeps all of it.
    EXPECT_FALSE(Lists(Lines(built, ConfigurationPageId), "Fwd Pack Rockets"));
    EXPECT_EQ(built->designCount, 3);
    EXPECT_FALSE(Lists(Lines(built, WeaponsPageId), "Fwd Pack Rockets")) << "the hull fits no weapon";
    EXPECT_TRUE(Lists(Lines(scout, WeaponsPageId), "Fwd Pack Rockets"));

    // Months at the home dock scrap nothing the hull fitted.
    for (int i = 0; i < 3000; ++i) playtest::StepAnswering(human);
    EXPECT_EQ(Carried(built), fitted);
    EXPECT_EQ(GetFreeSpace(built->componentSet.get()), free);
}

}  // namespace
