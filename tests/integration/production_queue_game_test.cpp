// A new game on the booted engine: the human's home world, asked to tell when its queue runs
// empty, orders an item of some months' work; at the last month boundary the item is installed,
// the queue is empty, the news names it and the "build" sound plays.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../support/new_game_fixture.h"
#include "command/destination.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "engine/app.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/sound.h"
#include "engine/text_box.h"
#include "engine/virtual_keys.h"
#include "galaxy/build_queue.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "screens/message_log.h"
#include "shell/calendar.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "shell/prompts.h"
#include "shell/sound_table.h"
#include "support/headless.h"
#include "technology/component_set.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/technology.h"
#include "technology/technology_item.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

bool Playing(SoundBuffer* sound) { return sound && (GetSampleStatus(sound) & SampleStatusPlaying); }

int32_t SoundNumber(const char* name) {
    for (int32_t i = 0; i < GameSoundCount; ++i)
        if (SoundNames[i] && std::strcmp(SoundNames[i], name) == 0) return i;
    return -1;
}

// Every text the step announced: the log, the event line and what waits in the queue.
std::string AllNews() {
    std::string all;
    for (int32_t i = 0; i < MessageLogCount(); ++i) {
        uint16_t colour = 0;
        if (const char* text = MessageLogGetText(i, &colour)) all += std::string(text) + "\n";
    }
    uint16_t colour = 0;
    if (const char* text = GetEventLineText(&colour)) all += std::string(text) + "\n";
    if (!MessageLogQueueEmpty()) all += std::string(MessageLogPeekText()) + "\n";
    return all;
}

void PressSpace() {
    PlatformInjectKey(KeySpace, true, 0);
    PlatformInjectKey(KeySpace, false, 0);
    headless::StepFrames(3);
}

class ProductionQueueGame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless::BootGame());
        headless::StepFrames(2);
        HideTextBox();
        ResetForNewGame();
        SetChoiceIndex(GetCivilizationsChoice(), 1);
        GalaxySeed = 57;
        GenerateGalaxy(nullptr);
        PlayerCount = static_cast<uint8_t>(GameCivilizations + 1);
        Genesis();
        ShowPage(MainViewPageId, -1);
        headless::StepFrames(2);
    }
    void TearDown() override {
        CloseModalPopup(0);
        testgame::EndStartedGame();
        Shutdown();
    }
};

TEST_F(ProductionQueueGame, TheHomeWorldInstallsItsOrderAtTheLastMonthAndAnnouncesTheEmptyQueue) {
    Player* const human = GetPlayer(HumanPlayerId);
    ASSERT_NE(human, nullptr);
    ASSERT_GE(PlayerWorldCount(human), 1);
    World* const home = static_cast<World*>(PlayerWorldAt(human, 0));
    // A project picked, so research holds no time.
    for (int32_t i = 0; i < GetTechnologyCount() && !human->research->project; ++i)
        if (human->research->techStates[static_cast<size_t>(i)] == TechAvailable)
            SelectResearchProject(human->research.get(), i);

    // An item the world may order that takes two months or more.
    const int32_t prod = WorldProductionOutput(home, 0);
    ASSERT_GT(prod, 0);
    human->cash = 1000000;
    const TechnologyItem* item = nullptr;
    int32_t fewest = 0;
    for (int32_t i = 0; i < GetTechnologyItemCount(); ++i) {
        const TechnologyItem* const candidate = TechnologyItemByIndex(i);
        int32_t cost = 0, months = 0;
        char reason = 0;
        if (!candidate || candidate->IsStandalone() || candidate->Size() < 1 ||
            candidate->Size() > GetFreeSpace(home->componentSet.get()) ||
            std::strcmp(candidate->CategoryName(), "Ship") == 0)
            continue;
        if (WorldCanBuild(home, candidate, &cost, &months, &reason) && months >= 2 && (!item || months < fewest)) {
            item = candidate;
            fewest = months;
        }
    }
    ASSERT_NE(item, nullptr) << "production " << prod;
    BuildQueue* const queue = &home->productionQueue;
    queue->flags = QueueTellWhenEmpty;
    const int32_t cash = human->cash;
    int32_t reason = -1;
    ASSERT_EQ(WorldQueueItemIfAllowed(home, item->Code(), Destination{}, &reason), 1);
    EXPECT_LT(human->cash, cash);
    ASSERT_EQ(queue->count, 1);
    const int32_t free = GetFreeSpace(home->componentSet.get());
    const std::string name = queue->entries[0].name;

    // Play on, answering every prompt, until the queue runs empty.
    const uint32_t monthsNeeded = static_cast<uint32_t>(item->Durability() / prod) + 2;
    const uint32_t giveUp = GetCurrentDate() + 5 * monthsNeeded + 5;
    int32_t monthSteps = 0;
    bool doneAtMonthStep = false;
    for (int i = 0; i < 20000 && queue->count && GetCurrentDate() < giveUp; ++i) {
        const uint32_t monthBefore = home->nextMonthDate;
        if (AttentionKind != 0) {
            for (int32_t s = 0; s < PlayerStarshipCount(human); ++s)
                if (Starship* const ship = AsStarship(PlayerStarshipAt(human, s))) ship->awaitsConfiguration = 0;
            // With the navigation popup open the orders prompt waits for an order: the unit is
            // told to hold where it is, and the next continue passes on.
            if (GetModalPopupId() == NavigationPageId) {
                SpaceObject* const unit = GetPromptObject();
                if (unit && unit->navigator) {
                    Destination here;
                    unit->GetPosition(&here.x, &here.y);
                    here.star = unit->GetStarIndex();
                    SetNavOrder(unit->navigator.get(), NavOrderHoldPosition, here);
                }
            } else {
                CloseModalPopup(0);
            }
            PressSpace();
        } else {
            headless::StepFrames(1);
        }
        const bool monthStep = home->nextMonthDate != monthBefore;
        monthSteps += monthStep ? 1 : 0;
        if (queue->count == 0) doneAtMonthStep = monthStep;
        else EXPECT_EQ(GetFreeSpace(home->componentSet.get()), free) << "installed early at " << CurrentDateText();
    }
    ASSERT_EQ(queue->count, 0) << "still queued at " << CurrentDateText();
    // Done at a month step, after some months.
    EXPECT_TRUE(doneAtMonthStep);
    EXPECT_GE(monthSteps, 2);
    EXPECT_EQ(GetFreeSpace(home->componentSet.get()), free - item->Size());
    EXPECT_TRUE(Playing(SoundTable[SoundNumber("build")]));
    const std::string news = AllNews();
    const std::string expected = std::string(": ") + home->GetName() + " builds " + name + ", production queue empty";
    EXPECT_NE(news.find(expected), std::string::npos) << news;
    EXPECT_EQ(queue->flags & QueueTellWhenEmpty, 0);
    headless::DumpFrame("production_queue_empty");
}

}  // namespace
