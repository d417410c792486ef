// A talk played through the booted game as a player would: a computer's ship meets the human's
// scout, the scout hooks it, H asks for a hail, Space opens the Communications popup, the hail
// is made, the replies are given, a save in the middle of the talk resumes at the same place,
// and the end of the talk waits for the continue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../bench/battle_fixture.h"
#include "../support/dialog_bytes.h"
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
using testdialog::Node;

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

class CommsWalkthrough : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testgame::BootGameInTempFolder(2, 0x5EED));
        ResearchSuspended = 1;
        ShowPage(MainViewPageId, -1);
        headless::StepFrames(2);
        // A small talk of its own: the hailer greets or leaves, the other side proposes a swap
        // of world knowledge, which is accepted or refused.
        const auto hook = RegisterStatementsHook;
        RegisterStatementsHook = nullptr;
        const std::vector<std::string> names = {"none", "Hello", "SwapWorldInfo", "Accept", "Refuse", "NeverMind"};
        const std::vector<Node> nodes = {{1, 1, 2}, {5, -1, -1}, {2, -1, 3}, {3, 4, -1}, {4, -1, -1}};
        ASSERT_TRUE(testdialog::LoadDialog(testdialog::MakeDialog(names, 5, {{"Ship2Ship", 0}}, nodes)));
        RegisterStatementsHook = hook;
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
    // Out exploring, the scout meets the computer's ship in a system without a world.
    int32_t star = -1;
    for (int32_t s = 0; s < GetStarCount() - 1 && star < 0; ++s)
        if (GetStarSystem(s) && !SystemHasWorld(GetStarSystem(s))) star = s;
    ASSERT_GE(star, 0);
    battle::PlaceShip(scout, star, 1500, 0);
    battle::PlaceShip(stranger, star, 1700, 0);
    EncounterUnit(GetPlayer(2)->relations.get(), scout, stranger);
    EncounterUnit(GetPlayer(HumanPlayerId)->relations.get(), stranger, scout);
    // Nothing to say on the computer's side: the talk is the human's.
    SetPendingStatement(GetPlayer(2)->relations.get(), HumanPlayerId, 0);
    SetFocusUnit(scout);
    Destination hook;
    hook.object = stranger;
    hook.serial = 1;
    RefreshDestination(&hook);
    SetHumanHook(hook);

    // The scout sees the stranger at the next date, hooks it, and H asks for a hail; the hail
    // prompt comes at the date after.
    const uint32_t met = GetCurrentDate();
    for (int32_t i = 0; i < 400 && GetCurrentDate() == met; ++i) StepUntilLine(nullptr, 1);
    StepUntilLine(nullptr, 5);
    ASSERT_NE(GetCurrentDate(), met);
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

    // The hail opens the talk; the scout speaks first.
    ClickOn(hail);
    headless::StepFrames(3);
    ASSERT_EQ(Hailer(), scout);
    ASSERT_EQ(CurrentSpeaker(), scout);
    ASSERT_NE(Labelled(page, "Hello said"), nullptr);
    headless::DumpFrame("comms_replies");
    ClickOn(Labelled(page, "Hello said"));
    headless::StepFrames(3);
    // The stranger proposes the swap and waits for the answer.
    ASSERT_EQ(CurrentSpeaker(), scout) << "the computer answered at once";
    ASSERT_NE(Labelled(page, "Accept said"), nullptr);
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
    ClickOn(Labelled(GetPage(CommunicationsPageId), "Accept said"));
    headless::StepFrames(2);

    // The answer ends the talk; the line waits for the continue.
    EXPECT_TRUE(IsConversationIdle());
    EXPECT_STREQ(TransmissionLogLine(TransmissionLogCount() - 1), EndOfTransmission);
    EXPECT_TRUE(Contains(LineText(), "Transmission ends, select to continue")) << LineText();
    headless::DumpFrame("comms_ended");
    Press(KeySpace);
    EXPECT_NE(GetModalPopupId(), CommunicationsPageId);
    EXPECT_EQ(PromptState.conversationWaiting, 0);
}

}  // namespace
