// Talks played through the booted game with the game's own dialogue, as a player would: a
// computer's ship meets the human's scout, the scout hooks it, H asks for a hail, Space opens the
// Communications popup, the hail is made, a save in the middle of the talk resumes at the same
// place, the proposal is answered and the end of the talk waits for the continue; and a
// computer's hail brings the popup up on the hailed scout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../bench/battle_fixture.h"
#include "../support/new_game_fixture.h"
#include "../support/player_clicks.h"
#include "command/commander.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "engine/text_box.h"
#include "engine/virtual_keys.h"
#include "galaxy/object_refs.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "players/conversations.h"
#include "players/focus_unit.h"
#include "players/hail_state.h"
#include "players/players.h"
#include "players/relations.h"
#include "shell/attention_cycle.h"
#include "shell/calendar.h"
#include "shell/game_update.h"
#include "shell/prompts.h"
#include "shell/saved_game.h"
#include "support/headless.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

using playtest::ClickOn;
using playtest::Labelled;
using playtest::LineText;

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

class CommsWalkthrough : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootGameInTempFolder(2, 0x5EED));
        ResearchSuspended = 1;
        ShowPage(MainViewPageId, -1);
        headless::StepFrames(2);
    }
    // Out exploring, the scout meets the computer's ship in a system without a world; the next
    // date has begun when this returns.
    void MeetInEmptySystem() {
        int32_t star = -1;
        for (int32_t s = 0; s < GetStarCount() - 1 && star < 0; ++s)
            if (GetStarSystem(s) && !SystemHasWorld(GetStarSystem(s))) star = s;
        ASSERT_GE(star, 0);
        battle::PlaceShip(Scout(), star, 1500, 0);
        battle::PlaceShip(Stranger(), star, 1700, 0);
        EncounterUnit(GetPlayer(2)->relations.get(), Scout(), Stranger());
        EncounterUnit(GetPlayer(HumanPlayerId)->relations.get(), Stranger(), Scout());
        SetPendingStatement(GetPlayer(2)->relations.get(), HumanPlayerId, 0);
        SetFocusUnit(Scout());
        const uint32_t met = GetCurrentDate();
        for (int32_t i = 0; i < 400 && GetCurrentDate() == met; ++i) StepUntilLine(nullptr, 1);
        StepUntilLine(nullptr, 5);
        ASSERT_NE(GetCurrentDate(), met);
    }
    void TearDown() override {
        ResearchSuspended = 0;
        HideTextBox();
        EndConversation();
        testgame::EndStartedGame();
        headless::RemoveTempInstallFolder();
        Shutdown();
    }
    static Starship* Scout() { return AsStarship(PlayerStarshipAt(GetPlayer(HumanPlayerId), 0)); }
    static Starship* Stranger() { return AsStarship(PlayerStarshipAt(GetPlayer(2), 0)); }
    // Frames until the event line reads the text (none: all frames of the limit); other prompts
    // are passed over on the way, as a player would.
    static bool StepUntilLine(const char* text, int32_t limit = 400) {
        for (int32_t i = 0; i < limit; ++i) {
            if (text && Contains(LineText(), text)) return true;
            HideTextBox();
            if (Starship* const scout = Scout()) scout->awaitsConfiguration = 0;
            if ((AttentionKind != 0 && AttentionKind != 6) || (AttentionKind == 0 && PromptWaiting)) {
                CloseModalPopup(0);
                AdvanceToNextPrompt(1);
            }
            headless::StepFrames(1);
        }
        return text && Contains(LineText(), text);
    }
    // The reply button saying the statement, as the speaking unit words it.
    static Button* Reply(SpaceObject* speaker, const char* statement) {
        char text[StatementTextSize];
        FormatStatementText(FindStatement(statement), static_cast<int32_t>(speaker->hailState->value), text,
                            sizeof text);
        for (Button* b = GetPage(CommunicationsPageId)->buttons; b; b = b->next)
            if (b->labels[0].text && std::string(b->labels[0].text) == text) return b;
        return nullptr;
    }
    static void Press(uint32_t key) {
        PlatformInjectKey(key, true, 0);
        PlatformInjectKey(key, false, 0);
        headless::StepFrames(3);
    }
};

TEST_F(CommsWalkthrough, AHailIsAnsweredOnTheCommunicationsPopupAndSurvivesASave) {
    Starship* const scout = Scout();
    Starship* const stranger = Stranger();
    ASSERT_TRUE(scout && stranger);
    MeetInEmptySystem();
    Destination hook;
    hook.object = stranger;
    hook.serial = 1;
    RefreshDestination(&hook);
    SetHumanHook(hook);
    // The scout hooks the stranger and H asks for a hail; the hail prompt comes at the next date.
    Press(LetterKey('H'));
    ASSERT_EQ(UnitHailFlag(scout->commander.get(), -99), 1) << "someone to hail";
    ASSERT_TRUE(StepUntilLine("is Hailing ...")) << LineText();
    const uint32_t date = GetCurrentDate();
    Press(KeySpace);
    ASSERT_EQ(GetModalPopupId(), CommunicationsPageId);
    Page* const page = GetPage(CommunicationsPageId);
    headless::StepFrames(2);
    headless::DumpFrame("comms_hail");
    Button* const hail = Labelled(page, "Hail ");
    ASSERT_NE(hail, nullptr);
    EXPECT_EQ(std::string(hail->labels[0].text), std::string("Hail ") + stranger->GetName());
    EXPECT_EQ(UnitHailFlag(scout->commander.get(), -99), 0) << "the popup took the hail over";

    // The hail opens the talk; the scout speaks first, offering the game's proposals.
    ClickOn(hail);
    headless::StepFrames(3);
    ASSERT_EQ(Hailer(), scout);
    ASSERT_EQ(CurrentSpeaker(), scout);
    ASSERT_NE(Reply(scout, "SwapWorldInfo"), nullptr);
    EXPECT_FALSE(IsButtonUnavailable(Reply(scout, "SwapWorldInfo"))) << "neither knows the other's worlds";
    ASSERT_NE(Reply(scout, "NeverMind"), nullptr);
    headless::DumpFrame("comms_replies");
    EXPECT_EQ(GetCurrentDate(), date) << "time waits for the talk";
    const uint32_t node = TheConversation.node;

    // Saved in the middle of the talk, it resumes at the same node and speaker.
    ASSERT_TRUE(SaveGame("Talk"));
    HideTextBox();
    EndConversation();
    ASSERT_TRUE(StartLoadGame("Talk"));
    HideTextBox();
    ASSERT_EQ(TheConversation.node, node);
    ASSERT_EQ(CurrentSpeaker(), Scout());
    EXPECT_EQ(Hailed(), Stranger());
    SetFocusUnit(Scout());
    ShowPage(CommunicationsPageId, -1);
    headless::StepFrames(2);

    // The proposal is answered at once; a counter asking for a sweetener is turned down.
    ClickOn(Reply(Scout(), "SwapWorldInfo"));
    headless::StepFrames(3);
    if (!IsConversationIdle() && CurrentSpeaker() == Scout()) {
        ASSERT_NE(Reply(Scout(), "ForgetIt"), nullptr);
        ClickOn(Reply(Scout(), "ForgetIt"));
        headless::StepFrames(2);
    }

    // The answer ends the talk; the line waits for the continue.
    EXPECT_TRUE(IsConversationIdle());
    EXPECT_GE(TransmissionLogCount(), 3);
    EXPECT_STREQ(TransmissionLogLine(TransmissionLogCount() - 1), EndOfTransmission);
    EXPECT_TRUE(Contains(LineText(), "Transmission ends, select to continue")) << LineText();
    headless::DumpFrame("comms_ended");
    Press(KeySpace);
    EXPECT_NE(GetModalPopupId(), CommunicationsPageId);
    EXPECT_EQ(PromptState.conversationWaiting, 0);
}

TEST_F(CommsWalkthrough, AComputersHailOpensThePopupOnTheHailedUnit) {
    MeetInEmptySystem();
    Starship* const scout = Scout();
    Starship* const stranger = Stranger();
    // The stranger has a proposal for the human and it is time to make it.
    Relations* const relations = GetPlayer(2)->relations.get();
    SetPendingStatement(relations, HumanPlayerId, FindStatement("SwapWorldInfo"));
    relations->nextContact[HumanPlayerId] = 0;
    World* const home = static_cast<World*>(PlayerWorldAt(GetPlayer(HumanPlayerId), 0));
    SetFocusUnit(home);
    ASSERT_TRUE(StepUntilLine("is being hailed by")) << LineText();
    EXPECT_EQ(Hailer(), stranger);
    EXPECT_EQ(CurrentSpeaker(), scout) << "the stranger spoke first";
    Press(KeySpace);
    ASSERT_EQ(GetModalPopupId(), CommunicationsPageId);
    EXPECT_EQ(GetFocusUnit(), scout) << "the hailed unit answers";
    EXPECT_EQ(GetPlayer(HumanPlayerId)->hook.object, stranger);
    EXPECT_EQ(TransmissionLogCount(), 1) << "the proposal";
    ASSERT_NE(Reply(scout, "AcceptSwapWorldInfo"), nullptr);
    ASSERT_NE(Reply(scout, "WeDecline"), nullptr);
    ClickOn(Reply(scout, "WeDecline"));
    EXPECT_TRUE(IsConversationIdle());
    EXPECT_EQ(TransmissionLogCount(), 3);
    EXPECT_TRUE(Contains(LineText(), "Transmission ends, select to continue")) << LineText();
    Press(KeySpace);
    EXPECT_NE(GetModalPopupId(), CommunicationsPageId);
    EXPECT_EQ(PromptState.conversationWaiting, 0);
}

// Passing over the hail prompt without its popup (as the popups' done buttons do) ends the talk
// and lets time run on.
TEST_F(CommsWalkthrough, AHailPassedOverEndsTheTalk) {
    MeetInEmptySystem();
    Relations* const relations = GetPlayer(2)->relations.get();
    SetPendingStatement(relations, HumanPlayerId, FindStatement("SwapWorldInfo"));
    relations->nextContact[HumanPlayerId] = 0;
    ASSERT_TRUE(StepUntilLine("is being hailed by")) << LineText();
    ASSERT_EQ(AttentionKind, 6);
    AdvanceToNextPrompt(1);
    EXPECT_NE(GetModalPopupId(), CommunicationsPageId);
    EXPECT_TRUE(IsConversationIdle());
    EXPECT_EQ(PromptState.conversationWaiting, 0);
}

}  // namespace
