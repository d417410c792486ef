// The prompt cycle's questions to the human: the research prompt at the start of a date unit, and
// the orders stage stopping at starships that await configuration, crew advice or orders.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>

#include "command/commander.h"
#include "command/navigation/navigator.h"
#include "engine/app.h"
#include "engine/trig.h"
#include "galaxy/object_list.h"
#include "galaxy/starship.h"
#include "players/players.h"
#include "screens/message_log.h"
#include "shell/attention_cycle.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/prompts.h"
#include "support/stub_units.h"
#include "technology/component_set.h"
#include "technology/research_state.h"
#include "technology/technology.h"
#include "technology/technology_item.h"
#include "technology/type_catalogue.h"

namespace {

class Researcher : public Player {
public:
    explicit Researcher(int32_t id) : Player(id) {
        human = 1;
        research = std::make_unique<ResearchState>(id);
        stubs::KeepInGame(this);
    }
    void PeriodicUpdate() override {}
    void InterimStep(uint32_t, uint32_t) override {}
};

TEST(ResearchPrompt, PostedOnlyWhenThePlayerMustPickAProject) {
    struct Case {
        const char* what;
        bool projectRunning;
        bool topicOpen;
        uint8_t suspended;
        bool prompted;
    };
    const Case cases[] = {
        {"no project, a topic open", false, true, 0, true},
        {"research suspended", false, true, 1, false},
        {"a project running", true, true, 0, false},
        {"nothing left to research", false, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramesPerSecond = 20;
        Game game;
        TheApp = &game;
        ClearEventLine();
        MessageLogReset();
        AttentionKind = 0;
        Researcher human(HumanPlayerId);
        Technology project;
        human.research->project = c.projectRunning ? &project : nullptr;
        human.research->techStates.assign(1, c.topicOpen ? TechAvailable : TechUnknown);
        ResearchSuspended = c.suspended;

        GameUpdate();
        const bool shown = EventLine.text && std::strstr(EventLine.text, ": Pick a Research Project");
        EXPECT_EQ(shown, c.prompted);
        EXPECT_EQ(AttentionKind, c.prompted ? 2 : 0);
        // The prompt holds the cycle before its battle stage; without it the unit ran through.
        EXPECT_EQ(PromptState.state, c.prompted ? PromptDateUnit : PromptIdle);
        EXPECT_EQ(ResearchPromptPending, 0);
        TheApp = nullptr;
    }
}

}  // namespace

namespace {

// A new ship with nothing awaited yet: the tests set what they ask about.
void Settle(Starship& ship) {
    ship.awaitsConfiguration = 0;
    ship.crewAdvicePending = 0;
}

void Install(Starship& ship, std::initializer_list<const char*> codes) {
    for (const char* code : codes) ASSERT_GE(AddComponentByCode(ship.componentSet.get(), code, 0, 0, 0), 0) << code;
}

// The orders stage over a queue of starships, stopped and continued as the player would.
class OrdersStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        FramesPerSecond = 20;
        game = std::make_unique<Game>();
        TheApp = game.get();
        ClearEventLine();
        MessageLogReset();
        BuildTrigTables();
        BuildTypeCatalogue();
    }
    void TearDown() override {
        ClearPromptQueue();
        TheApp = nullptr;
    }
    void StartOrders(std::initializer_list<Starship*> ships) {
        ClearPromptQueue();
        for (Starship* ship : ships) {
            AddSpaceObject(ship);
            AppendToPromptQueue(ship);
        }
        PromptState.state = PromptOrders;
        PromptState.index = 0;
    }
    static std::string Line() { return EventLine.text ? EventLine.text : ""; }
    static bool EndsWith(const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    }

    std::unique_ptr<Game> game;
    stubs::StubPlayer human{1, 1};
    stubs::StubPlayer rival{2, 0};
};

TEST_F(OrdersStageTest, CaptureWithoutAssaultPodsNamesThePodsOnceThenAsksPlainly) {
    Starship ship("Vanguard", 1, -1, 0, 0, 0, 0, 0);
    Settle(ship);
    ship.commander->mission = MissionCapture;
    Install(ship, {"LaBe"});  // a laser only
    StartOrders({&ship});

    PromptWaitingUnits();
    EXPECT_TRUE(EndsWith(Line(), ": Scout Vanguard awaits Configuration Setup (Capture Mission needs Assault Pods)"))
        << Line();
    EXPECT_EQ(EventLine.kind, MessageStatus);
    EXPECT_EQ(AttentionKind, 3);
    EXPECT_EQ(ConfigurationPrompted, 1);
    EXPECT_EQ(GetPromptObject(), &ship);

    AdvanceToNextPrompt(1);  // dismissed without configuring
    EXPECT_EQ(ConfigurationPrompted, 0);
    EXPECT_EQ(Line(), "");
    PromptWaitingUnits();
    EXPECT_TRUE(EndsWith(Line(), ": Scout Vanguard awaits Configuration Setup")) << Line();

    // Configured: the stage passes the ship, whose mission needs no orders.
    ship.awaitsConfiguration = 0;
    Install(ship, {"AsPo"});
    AdvanceToNextPrompt(1);
    PromptWaitingUnits();
    EXPECT_EQ(Line(), "");
    EXPECT_EQ(PromptState.state, PromptIdle);
}

TEST_F(OrdersStageTest, ShipsWithoutAMissionAwaitOrdersOnlyFromTheHuman) {
    Starship theirs("Raider", 2, -1, 0, 0, 0, 0, 0);
    Settle(theirs);
    Starship ours("Pathfinder", 1, -1, 0, 0, 0, 0, 0);
    Settle(ours);
    // Crewed, with a drive and a generator: it can go. The drifter has no crew: stranded.
    ours.crew[0] = 5;
    Install(ours, {"RoDr", "FiGe"});
    Starship stranded("Drifter", 1, -1, 0, 0, 0, 0, 0);
    Settle(stranded);
    Install(stranded, {"RoDr", "FiGe"});
    // Under the captain a stranded ship waits for no order; under the player's hand it does.
    SetCombatMode(&stranded, 0);
    // Both can move: a ship without drives is never asked where to go.
    for (Starship* movable : {&ours, &stranded}) movable->navigator->speed = movable->navigator->manoeuvreSpeed = 10;
    // Its captain handles missions: it chooses its own and is passed.
    Starship delegated("Wanderer", 1, -1, 0, 0, 0, 0, 0);
    Settle(delegated);
    SetCombatMode(&delegated, 2);
    StartOrders({&theirs, &delegated, &ours, &stranded});

    PromptWaitingUnits();
    EXPECT_TRUE(EndsWith(Line(), ": Scout Pathfinder awaits Mission Selection")) << Line();
    EXPECT_EQ(PromptState.index, 2);
    EXPECT_EQ(GetPromptUnitState3(), &ours);
    EXPECT_EQ(AttentionKind, 4);

    AdvancePrompt();
    ClearEventLine();
    AttentionKind = 0;
    PromptWaitingUnits();
    EXPECT_TRUE(EndsWith(Line(), ": Scout Drifter awaits Navigational Order")) << Line();
    EXPECT_EQ(PromptState.index, 3);
}

TEST_F(OrdersStageTest, CrewAdviceIsPostedOnceAndNotAgainOnceAdvised) {
    Starship ship("Warden", 1, -1, 0, 0, 0, 0, 0);
    Settle(ship);
    ship.commander->mission = 2;
    ship.crewAdvicePending = 1;
    StartOrders({&ship});
    PromptWaitingUnits();
    EXPECT_TRUE(EndsWith(Line(), ": Scout Warden will benefit from having some trained crew members.")) << Line();
    EXPECT_EQ(ship.crewAdvicePending, 0);

    ClearEventLine();
    ship.crewAdvicePending = 1;
    ship.crewAdvised = 1;
    PromptWaitingUnits();
    EXPECT_EQ(Line(), "");
    EXPECT_EQ(ship.crewAdvicePending, 0);
}

}  // namespace
