// The Research Projects popup and the technology help popup on the headless engine, over the
// game's own technology table: list rows and scrolling, the buttons' states and actions, and the
// help popup's topic moves, links and its way back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/players_fixture.h"
#include "engine/engine_config.h"
#include "engine/pixel_format.h"
#include "engine/text_box.h"
#include "screens/message_log.h"
#include "screens/research_popup.h"
#include "screens/tech_help_popup.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/prompts.h"
#include "shell/tips.h"
#include "support/ui_harness.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/technology.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

namespace {

// Sets up both popups afresh for each test on top of the civilizations fixture. The tests act
// through real clicks or direct calls and then read back the buttons, the research state and the
// global prompt and topic variables. Because those globals outlive a test, SetUp and TearDown put
// them back.
class ResearchPopups : public testplayers::Civilizations {
protected:
    void SetUp() override {
        ClearTechnologies();
        Civilizations::SetUp();
        uitest::StartUi();
        ArchivePath = ::testing::TempDir() + "no_such_archive.ga";
        HumanPlayerId = 1;
        // Not owned: the human player keeps the research state, so this can be taken only after
        // the base SetUp and is no longer good after the base TearDown.
        r = human->research.get();
        popup = ResearchProjectsPopupInit(ResearchProjectsPageId);
        help = TechHelpPopupInit(TechHelpPageId);
        popup->Reset();
        ResetTipStates();
        ResearchSuspended = 0;
    }
    void TearDown() override {
        // The popup is closed and two frames run while the players and their research still exist.
        // The base TearDown therefore has to come last.
        CloseModalPopup(0);
        uitest::Frames(2);
        ClearPromptState();
        AttentionKind = 0;
        ResearchSuspended = 0;
        HideTextBox();
        Civilizations::TearDown();
    }
    static Technology* Tech(const char* code) { return FindTechnology(code); }
    // Exactly the first n technologies of the table open.
    void OpenFirst(int32_t n) {
        // availableCount must equal the number of TechAvailable entries, so it is counted again
        // from zero along with the states.
        r->availableCount = 0;
        for (int32_t i = 0; i < static_cast<int32_t>(r->techStates.size()); ++i) {
            uint8_t& state = r->techStates[i];
            // Every available entry is closed first, then reopened if it lies below n. Entries in
            // other states are left alone, so one of those among the first n makes the count
            // smaller than n.
            if (state == TechAvailable) state = TechUnknown;
            if (i < n && state == TechUnknown) {
                state = TechAvailable;
                ++r->availableCount;
            }
        }
        // The states were written directly, so the version has to be raised by hand to mark the
        // change.
        ++r->stateVersion;
    }
    void Show(int32_t id) {
        ShowPage(id, -1);
        uitest::Frames(2);
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(IsPageShown(id));
    }
    // Returns the first button with exactly this text, or null if there is none. Tests use the
    // null to check that a button is absent, and look a button up again when its label may have
    // changed.
    static Button* Labelled(Page* page, const char* label) {
        for (Button* b = page->buttons; b; b = b->next)
            if (b->labelKind == LabelText && b->labels[0].text && std::strcmp(b->labels[0].text, label) == 0) return b;
        return nullptr;
    }
    static void ClickOn(const Button* b) {
        // A label that was not found fails here instead of being dereferenced below.
        ASSERT_NE(b, nullptr);
        uitest::Click((b->rect.x0 + b->rect.x1) / 2, (b->rect.y0 + b->rect.y1) / 2);
    }
    // Counts by comparing look pointers, adding 1 for each match. Look 16 is the one the
    // technology rows use.
    static int32_t CountLook(Page* page, int32_t look) {
        int32_t n = 0;
        for (Button* b = page->buttons; b; b = b->next) n += b->look == GetButtonLook(look);
        return n;
    }
    ResearchState* r = nullptr;
    ResearchProjectsPopup* popup = nullptr;
    TechHelpPopup* help = nullptr;
};

TEST_F(ResearchPopups, TenTechnologiesFitElevenScroll) {
    const struct {
        int32_t available;
        int32_t rows;
        bool scroll;
    } cases[] = {{10, 10, false}, {11, 9, true}, {25, 9, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.available);
        // The case before may have left the list scrolled, so each one starts from the top.
        popup->Reset();
        OpenFirst(c.available);
        Show(ResearchProjectsPageId);
        EXPECT_EQ(CountLook(popup, 16), c.rows);
        EXPECT_EQ(Labelled(popup, "... Up ...") != nullptr, c.scroll);
        EXPECT_EQ(ResearchPopupScrolls(), c.scroll ? 1 : 0);
        EXPECT_EQ(popup->inner.y0 + 2, 179);  // 13 rows either way
        if (c.scroll) {
            EXPECT_EQ(Labelled(popup, "... Up ...")->colours[0], UiColours[DarkGrey]);
            ClickOn(Labelled(popup, "... Down ..."));
            uitest::Frames(2);
            // Down moves by the nine rows shown but stops where the last nine begin: 11
            // technologies give 11 - 9 = 2, while 25 give the full step of 9.
            EXPECT_EQ(ResearchPopupScrollTop(), c.available <= 18 ? c.available - 9 : 9);
        }
        CloseModalPopup(0);
        uitest::Frames(2);
    }
}

TEST_F(ResearchPopups, ChoosingAndPausingAreGreyedWhileAProjectRuns) {
    OpenFirst(5);
    Show(ResearchProjectsPageId);
    EXPECT_EQ(Labelled(popup, "Choose one for me")->colours[0], 0u);
    SelectResearchProject(r, NthTechnologyInState(r, 0, 1));
    ASSERT_NE(r->project, nullptr);
    // The project was chosen by a direct call, so the buttons are redrawn here before their
    // colours are read.
    popup->Draw();
    EXPECT_EQ(Labelled(popup, "Choose one for me")->colours[0], UiColours[DarkGrey]);
    EXPECT_EQ(Labelled(popup, "Pause Research")->colours[0], UiColours[DarkGrey]);
    // A click on a disabled button does nothing.
    ClickOn(Labelled(popup, "Pause Research"));
    EXPECT_EQ(ResearchSuspended, 0);
    EXPECT_EQ(EstimateResearchMonths(r, r->project), 99999);  // no worlds, no points: "On hold"
}

TEST_F(ResearchPopups, ResearchThisStartsTheProjectClosesAndMovesThePromptOn) {
    // Closes every available technology, so the one opened next is the only row in the list and
    // the search below can find no other.
    OpenFirst(0);
    r->techStates[Tech("DlBe")->serial] = TechAvailable;  // a technology of weapon group 1
    r->availableCount = 1;
    ++r->stateVersion;
    Show(ResearchProjectsPageId);
    // The research pick holds the cycle.
    PromptState.state = PromptDateUnit;
    // Set by hand as if the research prompt were waiting, so that the 0 at the end shows that
    // starting the project cleared it.
    AttentionKind = 2;
    Button* techRow = nullptr;
    for (Button* b = popup->buttons; b; b = b->next)
        if (b->look == GetButtonLook(16)) techRow = b;
    ClickOn(techRow);
    EXPECT_EQ(ResearchPopupSelection(), Tech("DlBe")->serial);
    EXPECT_EQ(Labelled(popup, "Research this!")->colours[0], UiColours[Aqua]);
    ClickOn(Labelled(popup, "Research this!"));
    uitest::Frames(2);
    EXPECT_EQ(r->project, Tech("DlBe"));
    EXPECT_FALSE(IsPageShown(ResearchProjectsPageId));
    EXPECT_NE(TipStates[36], TipNew);
    EXPECT_EQ(AttentionKind, 0);
}

TEST_F(ResearchPopups, PauseShowsRestartAndStopsThePrompt) {
    OpenFirst(3);
    Show(ResearchProjectsPageId);
    PromptState.state = PromptDateUnit;
    AttentionKind = 2;
    ClickOn(Labelled(popup, "Pause Research"));
    EXPECT_EQ(ResearchSuspended, 1);
    EXPECT_EQ(AttentionKind, 0);
    // The button is searched for by its new label, since the click changed what it offers. A
    // second click undoes the pause.
    Button* const restart = Labelled(popup, "Restart Paused Research");
    ASSERT_NE(restart, nullptr);
    EXPECT_EQ(restart->colours[0], UiColours[Yellow]);
    ClickOn(restart);
    EXPECT_EQ(ResearchSuspended, 0);
}

TEST_F(ResearchPopups, HelpPreviousAndNextStopAtTheEndsOfTheTable) {
    const int32_t last = GetTechnologyCount() - 1;
    const struct {
        int32_t topic;
        const char* ignored;
        const char* other;
    } cases[] = {{0, "Previous", "Next"}, {last, "Next", "Previous"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ignored);
        SetTechHelpTopic(c.topic, nullptr, nullptr);
        Show(TechHelpPageId);
        // Compared for equality rather than masked, so the button must carry this flag and no
        // other, while the opposite button must carry none.
        EXPECT_EQ(Labelled(help, c.ignored)->flags, ButtonDisplayOnly);
        EXPECT_EQ(Labelled(help, c.other)->flags, 0u);
        ClickOn(Labelled(help, c.ignored));
        // The click at the end of the table must leave the topic as it was, neither wrapping round
        // nor running past the end.
        EXPECT_EQ(GetTechHelpTopic(), TechnologyByIndex(c.topic));
        CloseModalPopup(0);
        uitest::Frames(2);
    }
}

TEST_F(ResearchPopups, HelpBackTwiceSwapsTheTopics) {
    // The last topic is global and may be left from another test. Back is display-only just when
    // there is none, as checked below.
    SetTechHelpLastTopic(nullptr);
    SetTechHelpTopic(5, nullptr, nullptr);
    Show(TechHelpPageId);
    EXPECT_EQ(Labelled(help, "Back")->flags, ButtonDisplayOnly);
    ClickOn(Labelled(help, "Next"));
    uitest::Frames(1);
    EXPECT_EQ(GetTechHelpTopic(), TechnologyByIndex(6));
    // Back exchanges the topic and the last topic instead of walking down a history. After Next
    // the pair is 6 and 5, the first Back makes it 5 and 6, and the second 6 and 5 again.
    ClickOn(Labelled(help, "Back"));
    EXPECT_EQ(GetTechHelpTopic(), TechnologyByIndex(5));
    EXPECT_EQ(GetTechHelpLastTopic(), TechnologyByIndex(6));
    ClickOn(Labelled(help, "Back"));
    EXPECT_EQ(GetTechHelpTopic(), TechnologyByIndex(6));
    EXPECT_EQ(GetTechHelpLastTopic(), TechnologyByIndex(5));
}

TEST_F(ResearchPopups, HelpLinkRowsShowAtMostTheirPlaces) {
    Technology* const t = Tech("FuGe");
    // These are copies, not references, because the test overwrites the lists of a technology in
    // the shared table and puts them back at the end. The checks in between are EXPECTs, so a
    // failure does not skip the restoring.
    const auto keepRequired = t->required, keepObsolete = t->makesObsolete;
    t->required = {"FiGe", "ElCo", "RoDr", "LaSc", "DlBe"};
    t->makesObsolete = {"FuGe"};
    SetTechHelpTopic(t->serial, nullptr, nullptr);
    Show(TechHelpPageId);
    // The twelve link buttons come first: four per row.
    std::vector<int32_t> shown(3, 0);
    int32_t i = 0;
    // The limit of 12 keeps i / 4 within the three counters: buttons 0 to 3 are the first row, 4
    // to 7 the second and 8 to 11 the third.
    for (Button* b = help->buttons; b && i < 12; b = b->next, ++i)
        if (!(b->flags & ButtonHidden)) ++shown[i / 4];
    EXPECT_EQ(shown[0], 4);  // five requires, four places
    EXPECT_EQ(shown[1], 1);  // leads to "AmGe"
    EXPECT_EQ(shown[2], 0);  // only its own code: "  Nothing"
    t->required = keepRequired;
    t->makesObsolete = keepObsolete;
}

TEST_F(ResearchPopups, RightClickOpensHelpAndCloseGoesBackToTheProjects) {
    OpenFirst(4);
    Show(ResearchProjectsPageId);
    Button* techRow = nullptr;
    for (Button* b = popup->buttons; b && !techRow; b = b->next)
        if (b->look == GetButtonLook(16)) techRow = b;
    ASSERT_NE(techRow, nullptr);
    // userValue is the technology's index in the table. It is copied before the click, because the
    // help popup then takes the place of the list this button belongs to.
    const int32_t index = static_cast<int32_t>(techRow->userValue);
    uitest::Click((techRow->rect.x0 + techRow->rect.x1) / 2, techRow->rect.y0 + 5, true);
    uitest::Frames(2);
    ASSERT_TRUE(IsPageShown(TechHelpPageId));
    EXPECT_EQ(GetTechHelpTopic(), TechnologyByIndex(index));
    ClickOn(Labelled(help, "Close"));
    uitest::Frames(2);
    EXPECT_TRUE(IsPageShown(ResearchProjectsPageId));
    // The row that was right-clicked is the selected one after the way back, so the visit to the
    // help does not lose the player's place.
    EXPECT_EQ(ResearchPopupSelection(), index);
}

}  // namespace
