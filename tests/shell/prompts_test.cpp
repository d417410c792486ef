// The research prompt at the start of a date unit: posted for a human player with no project
// and a topic open, and not while research is suspended, a project runs or nothing is open.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/app.h"
#include "players/players.h"
#include "screens/message_log.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/prompts.h"

namespace {

class Researcher : public Player {
public:
    explicit Researcher(int32_t id) : Player(id) {
        human = 1;
        research = std::make_unique<ResearchState>();
    }
    void PeriodicUpdate() override {}
    void InterimStep(uint32_t, uint32_t) override {}
};

TEST(ResearchPrompt, PostedOnlyWhenThePlayerMustPickAProject) {
    struct Case {
        const char* what;
        uint32_t project;
        bool topicOpen;
        uint8_t suspended;
        bool prompted;
    };
    const Case cases[] = {
        {"no project, a topic open", 0, true, 0, true},
        {"research suspended", 0, true, 1, false},
        {"a project running", 0x6F47694Bu, true, 0, false},
        {"nothing left to research", 0, false, 0, false},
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
        human.research->currentProject = c.project;
        if (c.topicOpen) human.research->openTopics.push_back(0x65476946u);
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
