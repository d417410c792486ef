/*
 * Lets the player choose a research project from a scrolling list, with the selection, scroll
 * position and layout kept in file statics that outlast a closed popup. Clicks mostly just change
 * gSelected or the research state; Draw then compares the state's version and the selection with
 * the ones it last built for, and lays out the page and rebuilds the buttons only where they
 * differ. In between, Draw refreshes each button so that colours, blinking and the pause label
 * follow the game. LayOut has to run before BuildButtons, because the button positions come from
 * gRows and the page's top.
 */
#include "screens/research_popup.h"

#include <cstdio>
#include <memory>

#include "engine/app.h"
#include "engine/display.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "engine/sound.h"
#include "players/players.h"
#include "screens/popup_frame.h"
#include "screens/popups/popup_rows.h"
#include "screens/tech_help_popup.h"
#include "shell/attention_cycle.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/key_commands.h"
#include "shell/prompts.h"
#include "shell/sound_table.h"
#include "shell/tips.h"
#include "technology/research.h"
#include "technology/research_choice.h"
#include "technology/research_state.h"
#include "technology/tech_ages.h"
#include "technology/technology.h"
#include "ui/button.h"
#include "ui/button_handler.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "ui/skin.h"

namespace {

// Height of the list when it scrolls: nine technologies and a tenth row for the two scroll
// buttons. Exactly ten technologies still fit without scrolling.
constexpr int32_t VisibleRows = 10;
constexpr int32_t TextFont = 2;
constexpr int32_t AlignLeft = 2;
constexpr int32_t AlignCentre = 0;
constexpr int32_t OutlineColour = 21;

std::unique_ptr<ResearchProjectsPopup> gPopup;
// Serial of the selected technology, or -1 for none. Closing the popup leaves it alone, so the
// selection is still there on the next Open.
int32_t gSelected = -1;
// Selection the buttons were last built for. It starts at -2, which differs from the -1 of no
// selection, so the first Draw with research builds them.
int32_t gLastSelected = -2;
// The research stateVersion the buttons were last built for; Open and ScrollResearchProjects set
// it to -1 to force a new layout and build.
int64_t gListVersion = -1;
int32_t gScrollTop = 0;
int32_t gScrolling = 0;
// Rows in the list plus 3 for the Details, "Research this!" and Close buttons, which BuildButtons
// makes from the last three row numbers.
int32_t gRows = 1;


ResearchState* HumanResearch() {
    Player* const human = GetHumanPlayer();
    return human ? human->research.get() : nullptr;
}


uint16_t Colour(int32_t index) { return UiColours[index]; }

void Click() { PlaySample(SoundTable[SoundClick], 0); }

// Help on Shift; false when the click should go no further.
bool ClickGoesOn(Button* button, const char* help) {
    // Shift is tested first, so help appears even for an unavailable button or when no game is in
    // progress. Callers play the click sound only after this returns true.
    if (IsShiftDown()) {
        ShowHelpText(help);
        return false;
    }
    return IsGameInProgress() && !IsButtonUnavailable(button);
}

void ShowTechnologyHelp(int32_t index) {
    const ResearchState* const research = HumanResearch();
    // Selecting the technology as well means that the popup shows the same one when the help
    // returns to it. Without a research state the topic is set with null state tables.
    gSelected = index;
    SetTechHelpTopic(index, research ? research->techStates.data() : nullptr,
                     research ? research->itemStates.data() : nullptr);
    SetPopupLevel(0);
    ShowPage(TechHelpPageId, -1);
}

// Keeps no state of its own: the technology is looked up from the button's user value at each
// event, so the same handler objects can serve whatever rows the next build gives them.
class ResearchTopicRowHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        const ResearchState* const research = HumanResearch();
        const Technology* const t = TechnologyByIndex(static_cast<int32_t>(button->userValue));
        if (!research || !t) return 0;
        if (type == EventLeftClick) {
            if (IsShiftDown()) {
                ShowHelpText(
                    "Selects as a possible research project.\nSelect the 'Research this!' button to start "
                    "researching.\nRight click for more info.");
                return 0;
            }
            Click();
            // Changing the selection is enough to update the popup, as the next Draw sees that it
            // differs from gLastSelected and rebuilds.
            gSelected = t->serial;
            return 1;
        }
        if (type == EventRightClick) ShowTechnologyHelp(t->serial);
        return 0;
    }
    uint32_t Refresh(Button* button) override {
        const ResearchState* const research = HumanResearch();
        const Technology* const t = TechnologyByIndex(static_cast<int32_t>(button->userValue));
        if (!t) return 1;
        button->labels[0].text = t->name.c_str();
        const bool selected = t->serial == gSelected;
        const uint16_t category = CategoryColour(t->category.c_str());
        button->selected = selected ? 1 : 0;
        // The running project blinks between white and its category colour; other rows keep the
        // category colour.
        if (research && research->project == t) SetLabelColour(button, Blink(0) ? Colour(White) : category);
        else SetLabelColour(button, category);
        return 1;
    }
};

class ChooseForMeHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick ||
            !ClickGoesOn(button, "Has your advisors choose a research project for your people."))
            return 0;
        Click();
        ResearchState* const research = HumanResearch();
        if (!IsHumanFlagged() || !research) return 0;
        ChooseResearchProject(research);
        // Moves the selection to the project just chosen, so the lines under the list describe it.
        if (research->project) gSelected = research->project->serial;
        return 1;
    }
    uint32_t Refresh(Button* button) override {
        const ResearchState* const research = HumanResearch();
        const bool enabled = IsHumanFlagged() && research && !research->project;
        SetLabelColour(button, enabled ? 0 : Colour(DarkGrey));
        return 0;
    }
};

class PauseResearchHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick || !ClickGoesOn(button, "Allows you to suspend research.")) return 0;
        Click();
        if (!IsHumanFlagged()) return 0;
        ResearchSuspended = ResearchSuspended ? 0 : 1;
        // Only suspending does this: a prompt of attention kind 2 that is waiting or showing is
        // passed over. Resuming leaves the prompts as they are.
        if (ResearchSuspended && (PromptWaiting || PromptState.state != PromptIdle) && AttentionKind == 2)
            AdvanceToNextPrompt(1);
        Refresh(button);
        return 1;
    }
    uint32_t Refresh(Button* button) override {
        const ResearchState* const research = HumanResearch();
        const bool enabled = IsHumanFlagged() && research && !research->project;
        button->labels[0].text = ResearchSuspended ? "Restart Paused Research" : "Pause Research";
        // Grey while a project is set, whether or not research is suspended. Yellow needs both no
        // project and suspended research.
        SetLabelColour(button, !enabled ? Colour(DarkGrey) : (ResearchSuspended ? Colour(Yellow) : 0));
        return 1;
    }
};

class ResearchDetailsHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick ||
            !ClickGoesOn(button,
                         "Gets more information about the selected technology.\nYou can also right click on a "
                         "technology to get the same effect."))
            return 0;
        // With nothing selected the click ends here, before the sound.
        if (!IsHumanFlagged() || !TechnologyByIndex(gSelected)) return 0;
        Click();
        ShowTechnologyHelp(gSelected);
        return 0;
    }
    uint32_t Refresh(Button* button) override {
        SetLabelColour(button, IsHumanFlagged() && TechnologyByIndex(gSelected) ? Colour(Aqua) : Colour(DarkGrey));
        return 1;
    }
};

class ResearchThisHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick ||
            !ClickGoesOn(button,
                         "Starts your people researching the selected project.\nThe more scientists you have, the "
                         "faster the project\ngets completed. Laboratories on your worlds also helps."))
            return 0;
        const Technology* const t = TechnologyByIndex(gSelected);
        if (!IsHumanFlagged() || !t) return 0;
        Click();
        // The project is set before the popup closes. t was looked up beforehand and is still used
        // for the tip afterwards, so the later steps do not depend on gSelected.
        SelectResearchProjectByCode(HumanResearch(), t->code);
        CloseModalPopup(0);
        SetPopupLevel(2);
        if (t->group != 0) QueueTip(36, 1);
        return 0;
    }
    uint32_t Refresh(Button* button) override {
        const ResearchState* const research = HumanResearch();
        const Technology* const t = TechnologyByIndex(gSelected);
        // techStates is indexed by serial. A technology already discovered, or already the current
        // project, cannot be started.
        const bool enabled = IsHumanFlagged() && research && t && research->techStates[t->serial] < TechDiscovered &&
                             research->project != t;
        SetLabelColour(button, enabled ? Colour(Aqua) : Colour(DarkGrey));
        // A selection discovered meanwhile by other means goes.
        if (!enabled && IsHumanFlagged() && (!research || !t || research->project != t)) gSelected = -1;
        return 1;
    }
};

ResearchTopicRowHandler gRowHandlers[VisibleRows];

// Works out gRows, the scroll state and the page's top. Five available technologies give gRows 8
// and a top of 539 - 15 * 19 = 254; fourteen give 10 + 3 = 13 rows, scrolling, and a top of 179.
void LayOut(ResearchProjectsPopup* page) {
    const ResearchState* const research = HumanResearch();
    if (!research) {
        gRows = 1;
    } else {
        const int32_t available = static_cast<int32_t>(research->availableCount);
        gRows = available;
        if (gRows >= VisibleRows + 1) {
            gScrolling = 1;
            // Keeps the nine visible technologies inside the list when it has shrunk: with 14
            // available the top is at most 5, which shows numbers 5 to 13.
            if (gScrollTop > available - 9) gScrollTop = available - 9;
            if (gScrollTop < 0) gScrollTop = 0;
            gRows = VisibleRows;
        } else {
            gScrolling = 0;
            gScrollTop = 0;
        }
        gRows += 3;
    }
    // The 11 lines beyond gRows are the nine above the list (seven of text, two buttons) and two
    // more below, since the three button rows counted in gRows make way for three text lines and
    // then need only two lines themselves.
    SetPageTop(page, 539 - 15 * (gRows + 11));
}

int32_t RowY(const Page* page, int32_t row) { return page->inner.y0 + 15 * (9 + row); }

Button* Append(Page* page, Button*** tail, int32_t look, int32_t x, int32_t y, int32_t width) {
    (void)page;
    return AppendButton(*tail, GetButtonLook(look), x, y, width, 16);
}

// Replaces the whole button list. The four handlers are static because the buttons keep pointing
// at them after this returns.
void BuildButtons(ResearchProjectsPopup* page) {
    static ChooseForMeHandler chooseHandler;
    static PauseResearchHandler pauseHandler;
    static ResearchDetailsHandler detailsHandler;
    static ResearchThisHandler researchHandler;
    FreeButtonList(page->buttons);
    page->buttons = nullptr;
    Button** tail = &page->buttons;
    const int32_t x0 = page->inner.x0;
    const int32_t width = page->inner.x1 - page->inner.x0 + 1;
    Button* const pause = Append(page, &tail, 7, x0, page->inner.y0 + 15 * 7, width);
    pause->handler = &pauseHandler;
    pause->labels[0].text = "Pause Research";
    Button* const choose = Append(page, &tail, 7, x0, page->inner.y0 + 15 * 8, width);
    choose->handler = &chooseHandler;
    choose->labels[0].text = "Choose one for me";
    const ResearchState* const research = HumanResearch();
    const int32_t rows = gRows;
    int32_t techRow = 0;
    for (int32_t r = 0; r < rows; ++r) {
        if (r == rows - 1) {
            // The last three values of r only say which button to make; their places come from
            // rows. With gRows 8, Details and "Research this!" sit at list row 8 and Close at row
            // 9, which leaves rows 5 to 7 for the selected technology's text.
            MakeCloseButton(Append(page, &tail, 6, x0, RowY(page, rows + 1), width));
        } else if (r == rows - 2) {
            // Starts at 60 while Details is 61 wide, so the two share one pixel column at the
            // border.
            Button* const start = Append(page, &tail, 7, x0 + 60, RowY(page, rows), width - 60);
            start->handler = &researchHandler;
            start->labels[0].text = "Research this!";
        } else if (r == rows - 3) {
            Button* const details = Append(page, &tail, 7, x0, RowY(page, rows), 61);
            details->handler = &detailsHandler;
            details->labels[0].text = "Details";
        } else if (gScrolling && r == rows - 4) {
            // The second button takes width - half, so an odd width loses no pixel.
            const int32_t half = width / 2;
            const int32_t available = research ? static_cast<int32_t>(research->availableCount) : 0;
            MakeScrollButton(Append(page, &tail, 6, x0, RowY(page, r), half), ScrollResearchProjects, 0,
                             gScrollTop < 1);
            // The last argument turns true at the end of the list: with 14 available and the top
            // at 5, 14 < 15 holds. The other button does the same with the top at 0.
            MakeScrollButton(Append(page, &tail, 6, x0 + half, RowY(page, r), width - half), ScrollResearchProjects, 1,
                             available < gScrollTop + 10);
        } else if (research) {
            // The scroll top shifts the row number into the available list, so with a top of 5,
            // row 0 shows the sixth entry. A row without a technology gets no button, and techRow
            // keeps the handler index inside gRowHandlers.
            const int32_t index = NthTechnologyInState(research, gScrollTop + r, 1);
            if (index < 0 || techRow >= VisibleRows) continue;
            Button* const row = Append(page, &tail, 16, x0, RowY(page, r), width);
            row->handler = &gRowHandlers[techRow++];
            row->userValue = index;
        }
    }
}

// Lines are 15 pixels high, counted from the inner top, with the text inset by 4 on both sides.
void DrawLine(const Page* page, int32_t line, uint16_t colour, const char* text, int32_t align = AlignLeft) {
    const Rect rect = {page->inner.x0 + 4, page->inner.y0 + 15 * line, page->inner.x1 - 4,
                       page->inner.y0 + 15 * line + 14};
    DrawString(&rect, colour, TextFont, align, text, 1);
}

}  // namespace

ResearchProjectsPopup::ResearchProjectsPopup(int32_t pageId)
    : Page(pageId, PageKindPopup, 0, 413, 260, 540, 3, 416, 257, 537, 0xFFFFFFFFu) {}

uint32_t ResearchProjectsPopup::OnEvent(uint32_t type, Button* button) {
    // A button that closed the popup ("Research this!") leaves nothing to draw.
    return PopupEvent(
        this, type, button,
        {.help =
             "This popup gives you the opportunity to choose your\npeople's next research project. It lists all "
             "the\ntechnologies available. 'N Techs' at the top refers to\ndiscovered current-age technologies. What "
             "you choose\ndetermines what you can build and research in the future.\n\nTechnologies are colored to "
             "reflect the group they\nbelong to. Weapons are divided into families. Every\nnew family researched "
             "brings increased research\ntimes so as to encourage weapon specialization.\n\nThe game divides "
             "technologies into 4 ages. You can\nonly research technologies from you current age.\n\nTo reach the "
             "next technological age you must:  \n-research at least 15 topics from this age     \n-find 100% Wisdom "
             "by exploring the galaxy      \n-have enough cash to build a new Age Laboratory\n\nNote that the "
             "estimated months for your current project\nmay differ from the one shown at the bottom of the popup.",
         .afterButton = RedrawWhenShown});
}

void ResearchProjectsPopup::Open() {
    // Makes the Draw below rebuild the buttons even if nothing has changed since the popup was
    // last open.
    gListVersion = -1;
    LayOut(this);
    // The technology help can be opened from other popups too, so each has to name itself as the
    // page to go back to.
    PointTechHelpReturnAt(id);
    Draw();
}

void ResearchProjectsPopup::Close() {
    Page::Close();
    SetFocusedButton(nullptr);
}

uint32_t ResearchProjectsPopup::Draw() {
    const Player* const human = GetHumanPlayer();
    if (!human) return 0;
    ResearchState* const research = human->research.get();
    // Has to come before the painting, because a changed number of technologies moves the page's
    // top. gListVersion is left as it is here, since the test further down needs the same
    // difference to rebuild the buttons.
    if (research && static_cast<int64_t>(research->stateVersion) != gListVersion) LayOut(this);
    DrawSkinBorder(FrameBuffer, &outer);
    DrawSplashBackground(FrameBuffer, &inner);
    DrawOutline(inner, Colour(OutlineColour));
    char text[160];
    char title[96];
    std::snprintf(title, sizeof title, "%s Research Projects", AgeName(human->age, 1));
    const Rect titleRect = {inner.x0 + 4, inner.y0, inner.x1 - 4, inner.y0 + 14};
    char dashes[64];
    PadWithDashes(&titleRect, TextFont, title, dashes, sizeof dashes);
    std::snprintf(text, sizeof text, "%s %s %s", dashes, title, dashes);
    DrawLine(this, 0, Colour(Silver), text, AlignCentre);
    if (!research) {
        for (Button* button = buttons; button; button = button->next) {
            RefreshButton(button, 1);
            DrawButton(button, 0);
        }
        return 1;
    }
    const int32_t discoveries = research->ageDiscoveries;
    // A count of one prints a space in place of the "s", which keeps the text after it in the same
    // column.
    std::snprintf(text, sizeof text, "%d Tech%c       %d%% Wisdom", discoveries, discoveries == 1 ? ' ' : 's',
                  CurrentWisdomPercent(research));
    // Blinks yellow while an Age Laboratory can be built.
    DrawLine(this, 1, CanBuildAgeLaboratory(research) && Blink(0) ? Colour(Yellow) : Colour(Silver), text);
    const int32_t artifacts = research->researchArtifacts;
    std::snprintf(text, sizeof text, "%d Advanced Research Artifact%c", artifacts, artifacts == 1 ? ' ' : 's');
    DrawLine(this, 2, Colour(Silver), text);
    DrawLine(this, 3, Colour(Silver), "-- Current project --");
    if (research->project) {
        DrawLine(this, 4, CategoryColour(research->project->category.c_str()), research->project->name.c_str());
        const int32_t months = EstimateResearchMonths(research, research->project);
        // An estimate of 10000 months or more is shown as on hold.
        if (months < 10000) std::snprintf(text, sizeof text, "Estimated months to complete: %d", months);
        else std::snprintf(text, sizeof text, "Estimated months to complete: On hold");
        DrawLine(this, 5, Colour(Silver), text);
    } else {
        DrawLine(this, 4, Colour(Silver), "Nothing");
    }
    DrawLine(this, 6, Colour(Aqua), "Pick a research project");
    // gRows is exactly 3 when no technology is available, and then there is no list to frame.
    if (gRows > 3) {
        const Rect list = {inner.x0, RowY(this, 0) - 1, inner.x1, RowY(this, gRows - 3) - 1};
        FillRect(FrameBuffer, &list, 0);
        DrawOutline(list, Colour(OutlineColour));
    }
    // Either difference rebuilds the buttons. Both values are stored together, so later Draws only
    // refresh the buttons until one of them changes again.
    if (static_cast<int64_t>(research->stateVersion) != gListVersion || gSelected != gLastSelected) {
        gListVersion = research->stateVersion;
        gLastSelected = gSelected;
        BuildButtons(this);
    }
    if (const Technology* const t = TechnologyByIndex(gSelected)) {
        const int32_t first = gRows - 3;
        const Rect nameRect = {inner.x0 + 4, RowY(this, first), inner.x1 - 4, RowY(this, first) + 14};
        DrawString(&nameRect, CategoryColour(t->category.c_str()), TextFont, AlignLeft, t->name.c_str(), 1);
        const int32_t months = EstimateResearchMonths(research, t);
        if (months < 10000) std::snprintf(text, sizeof text, "Estimated months to complete (best): %d", months);
        else std::snprintf(text, sizeof text, "Estimated months to complete: On hold");
        DrawLine(this, 9 + first + 1, Colour(White), text);
        const char* const penalty = FamilyPenaltyText(research, t);
        std::snprintf(text, sizeof text, "Research penalty: %s", *penalty ? penalty : "None");
        DrawLine(this, 9 + first + 2, Colour(White), text);
    }
    for (Button* button = buttons; button; button = button->next) {
        RefreshButton(button, 1);
        DrawButton(button, 0);
    }
    // Painted last, as the loop above has just drawn over any earlier highlight.
    if (Button* const hovered = GetHoverButton()) DrawButtonHighlight(hovered);
    return 1;
}

// Clears the selection and scroll position, which Close keeps. The -2 makes the next Draw rebuild
// the buttons even if the new state's version is 0 as well.
void ResearchProjectsPopup::Reset() {
    gListVersion = 0;
    gScrollTop = 0;
    gScrolling = 0;
    gSelected = -1;
    gLastSelected = -2;
}

// Creates the popup on the first call; later calls return the same object and ignore pageId.
ResearchProjectsPopup* ResearchProjectsPopupInit(int32_t pageId) {
    if (!gPopup) gPopup = std::make_unique<ResearchProjectsPopup>(pageId);
    return gPopup.get();
}

int32_t ResearchPopupSelection() { return gSelected; }
// Takes the index unchecked. Nothing is redrawn here; the next Draw notices the new value, and one
// that matches no technology shows no details.
void SetResearchPopupSelection(int32_t index) { gSelected = index; }
int32_t ResearchPopupScrollTop() { return gScrollTop; }
int32_t ResearchPopupScrolls() { return gScrolling; }

// Direction 0 goes up and any other value goes down, nine entries at a time to match the nine
// technologies visible beside the scroll row. Does nothing while the list fits.
void ScrollResearchProjects(int32_t direction) {
    if (!gScrolling) return;
    const ResearchState* const research = HumanResearch();
    const int32_t available = research ? static_cast<int32_t>(research->availableCount) : 0;
    if (direction == 0) {
        gScrollTop -= 9;
        if (gScrollTop < 0) gScrollTop = 0;
    } else {
        const int32_t old = gScrollTop;
        gScrollTop += 9;
        // Stops on a full last page: with 30 available the top goes 0, 9, 18 and then 21, which
        // shows numbers 21 to 29, and stays there on further calls.
        if (available <= old + 18) gScrollTop = available - 9;
    }
    if (gPopup) gPopup->redraw = 1;
    // The scroll position is not part of what Draw compares, so the version is spoiled to get the
    // rows rebuilt.
    gListVersion = -1;
}
