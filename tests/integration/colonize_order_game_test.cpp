// A colony ordered as the player orders one: P opens the best planets, a listed planet is picked
// and "Colonize" clicked. The planet then reads as being colonized, the order is paid once as it
// reaches the home world's queue, and the colony ship built from it founds the world.
#include <gtest/gtest.h>

#include <string>

#include "../support/new_game_fixture.h"
#include "../support/player_clicks.h"
#include "engine/pixel_format.h"
#include "engine/program_entry.h"
#include "engine/virtual_keys.h"
#include "galaxy/build_queue.h"
#include "galaxy/colony_ship.h"
#include "galaxy/planets.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "players/colony_targets.h"
#include "players/players.h"
#include "screens/popups/best_planets_popup.h"
#include "shell/calendar.h"
#include "technology/research.h"
#include "technology/technology_item.h"

namespace {

class ColonizeOrderGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootCivilizationGame(2, 4711));
        ResearchSuspended = 1;
        ShowPage(MainViewPageId, -1);
        headless::StepFrames(2);
        human = GetPlayer(HumanPlayerId);
        ASSERT_NE(human, nullptr);
        home = static_cast<World*>(PlayerWorldAt(human, 0));
        human->cash = 1000000;
        // The list offers only planets of systems the human knows and has explored.
        for (int32_t s = 0; s < GetStarCount(); ++s) {
            StarSystem* const system = GetStarSystem(s);
            if (StarDistance(home->GetStarIndex(), s) > human->colonyRange) continue;
            MarkStarRevealed(system);
            StarSystemDiscover(system, human->id);
            StarSystemExploredBy(system, human->id, 1);
        }
    }
    void TearDown() override {
        ResearchSuspended = 0;
        CloseModalPopup(0);
        testgame::EndStartedGame();
        Shutdown();
    }

    Page* Popup() { return GetPage(BestPlanetsPageId); }
    Button* RowOf(const Planet* planet) {
        for (Button* b = Popup()->buttons; b; b = b->next)
            if (b->look == GetButtonLook(16) && b->labels[0].text &&
                std::string(b->labels[0].text).find(planet->GetName()) != std::string::npos)
                return b;
        return nullptr;
    }
    int32_t QueuedColonies(int32_t planet) const {
        int32_t n = 0;
        for (int32_t i = 0; i < home->productionQueue.count && i < BuildQueueSize; ++i) {
            const TechnologyItem* const item = TechnologyItemByIndex(home->productionQueue.entries[i].item);
            n += item && IsClass(item, "Colony") && home->productionQueue.entries[i].target == planet ? 1 : 0;
        }
        return n;
    }

    Player* human = nullptr;
    World* home = nullptr;
};

TEST_F(ColonizeOrderGame, TheBestPlanetsOrderIsPaidOnceQueuedAndFoundsTheWorld) {
    GamePaused(1);
    uitest::Key(LetterKey('P'));
    headless::StepFrames(2);
    ASSERT_EQ(GetModalPopupId(), BestPlanetsPageId);
    playtest::ClickOn(playtest::Labelled(Popup(), "Generate"));
    headless::StepFrames(2);
    ASSERT_GT(PtrListCount(&ColonizePlanets), 0);
    Planet* const planet = static_cast<Planet*>(
        GetPlanetRecord(static_cast<int32_t>(PtrListGetAt(&ColonizePlanets, 0)))->object);
    ASSERT_NE(planet, nullptr);
    const int32_t target = planet->planetIndex;
    playtest::ClickOn(RowOf(planet));
    headless::StepFrames(2);
    ASSERT_EQ(ColonizeSelectedPlanetObject(), planet);
    World* closest = nullptr;
    const int32_t cost = ColonyCost(planet, &closest, nullptr);
    ASSERT_EQ(closest, home);
    ASSERT_GT(cost, 0);
    const int32_t cashBefore = human->cash;
    playtest::ClickOn(playtest::Labelled(Popup(), "Colonize "));
    headless::StepFrames(2);
    // Ordered but not yet paid: the world takes it up when its production turns.
    EXPECT_TRUE(IsColonyTargetTaken(human, target));
    EXPECT_EQ(human->cash, cashBefore);

    // Picked again, the planet reads as being colonized, its row in aqua.
    playtest::ClickOn(RowOf(planet));
    headless::StepFrames(2);
    Button* const row = RowOf(planet);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->colours[0], UiColours[Aqua]);
    const Button* const state = playtest::Labelled(Popup(), planet->GetName());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(std::string(state->labels[0].text), std::string(planet->GetName()) + " is being colonized now");
    playtest::ClickOn(state);  // a second order is refused
    CloseModalPopup(0);
    headless::StepFrames(1);
    GamePaused(0);

    // Played on: the order reaches the queue once, paid at that moment, and nothing more.
    int paidFrames = 0;
    bool launched = false, founded = false;
    for (int frame = 0; frame < 40000 && !founded; ++frame) {
        const int32_t cash = human->cash;
        const int32_t queued = QueuedColonies(target);
        playtest::StepAnswering(human);
        if (QueuedColonies(target) > queued) {
            ++paidFrames;
            EXPECT_EQ(human->cash, cash - cost) << "on " << CurrentDateText();
            EXPECT_EQ(home->pendingItem, nullptr);
        }
        for (int32_t i = 0; i < PtrListCount(&human->colonyShips); ++i)
            launched = launched || PtrListGetPtr<ColonyShip>(&human->colonyShips, i)->TargetPlanet() == target;
        const SpaceObject* const object = GetPlanetRecord(target)->object;
        founded = object && object->kindLetter == 'w' && object->owner == human->id;
    }
    EXPECT_EQ(paidFrames, 1);
    EXPECT_TRUE(launched);
    EXPECT_TRUE(founded) << "at " << CurrentDateText();
    EXPECT_EQ(QueuedColonies(target), 0);
    EXPECT_FALSE(IsColonyTargetTaken(human, target));
}

}  // namespace
