/*
 * Feeds events and pointer positions straight into the button functions and compares return
 * values, handler state and shared globals with worked results. ButtonEvent passes an event to the
 * button's handler, and a nonzero answer makes the button's look draw it again; a button without a
 * handler answers 0. Pointer position, hover, focus, drag and the shown pages are globals, so a
 * test sets them before the call that reads them. Opening a popup takes two steps, a request and
 * then UpdateShownPages, while a full page opens within the request.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "engine/text_box.h"
#include "support/ui_harness.h"
#include "ui/button.h"
#include "ui/button_handler.h"
#include "ui/button_looks.h"
#include "ui/page_manager.h"

using uitest::TestPage;

namespace {

// Shared by the choice tests; a handler with a smaller count uses only the front of the array, so
// count 1 knows just "Small".
const char* const Names[] = {"Small", "Medium", "Large"};

// Records every draw it is asked for.
class RecordingLook : public ButtonLook {
public:
    explicit RecordingLook(int32_t id) : ButtonLook(id) {}
    // Keeps the button pointer as well as the argument, so a test can tell a drag ghost from its
    // source and a draw after an event from a plain one.
    void Draw(Button* b, uint32_t afterEvent) override { draws.push_back({b, afterEvent}); }
    void DrawHighlight(Button* b) override { highlights.push_back(b); }
    std::vector<std::pair<Button*, uint32_t>> draws;
    std::vector<Button*> highlights;
};

// Claims each event, which triggers the redraw in ButtonEvent, and refuses dragging, which
// CanDragButton must respect unless told to skip the handler.
class VetoHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button*, uint32_t) override { return 1; }
    uint32_t CanDrag(Button*) override { return 0; }
};

int gCallbacks = 0;
void CountCallback() { ++gCallbacks; }
// Not reset between tests, so each test that checks it passes its own number: 17 for the slider, 3
// for the page button.
int32_t gLastArgument = 0;
void RecordArgument(int32_t argument) { gLastArgument = argument; }

void PressShift(bool down) { PushInputEvent(down ? EventKeyDown : EventKeyUp, 0, 16); }

}  // namespace

TEST(ChoiceButton, CyclesThroughItsNames) {
    struct Case {
        int32_t count, start;
        uint32_t type;
        int32_t expected;
        uint32_t handled;
    };
    // Left steps forward and right steps back, a double click moves two, and both wrap. With three
    // names, a right double from 1 gives 1 - 2 = -1, which wraps to 2, and a left double from 2
    // gives 4, which wraps to 1. Drags and key releases are not handled and leave the choice
    // alone.
    const Case cases[] = {
        {3, 0, EventRightClick, 2, 1}, {3, 1, EventRightDouble, 2, 1}, {3, 2, EventLeftDouble, 1, 1},
        {3, 2, EventLeftClick, 0, 1},  {1, 0, EventLeftClick, 0, 1},   {1, 0, EventRightDouble, 0, 1},
        {1, 0, EventLeftDouble, 0, 1}, {2, 0, EventRightDouble, 0, 1}, {3, 1, EventLeftDrag, 1, 0},
        {3, 1, EventKeyUp, 1, 0},
    };
    for (const Case& c : cases) {
        ChoiceButtonHandler handler(c.count, Names, c.start, CountCallback, nullptr);
        Button b;
        b.handler = &handler;
        gCallbacks = 0;
        EXPECT_EQ(ButtonEvent(&b, c.type), c.handled) << c.count << " " << c.start << " " << c.type;
        EXPECT_EQ(handler.current, c.expected) << c.count << " " << c.start << " " << c.type;
        // One callback per handled event, even when a double click moves two steps or a
        // single-name button ends where it began.
        EXPECT_EQ(gCallbacks, static_cast<int>(c.handled));
        if (c.handled) {
            EXPECT_STREQ(b.labels[0].text, Names[c.expected]);
        }
    }
}

TEST(ChoiceButton, ShiftShowsHelpOnlyOnTheLeftClickAndUnavailableIgnoresClicks) {
    uitest::StartUi();
    ChoiceButtonHandler handler(3, Names, 0, nullptr, "Picks the size.");
    Button b;
    b.handler = &handler;
    PressShift(true);
    EXPECT_EQ(ButtonEvent(&b, EventRightClick), 1u);  // the right click still changes the value
    EXPECT_EQ(handler.current, 2);
    EXPECT_EQ(IsTextBoxShown(), 0);
    // Showing help counts as not handled: the result is 0 and the value stays at the 2 left by the
    // right click.
    EXPECT_EQ(ButtonEvent(&b, EventLeftClick), 0u);
    EXPECT_EQ(handler.current, 2);
    EXPECT_EQ(IsTextBoxShown(), 1);
    EXPECT_STREQ(TextBox.title, "What does this do?");
    EXPECT_STREQ(TextBox.body[0], "Picks the size.");
    EXPECT_STREQ(TextBox.footer, "--Press any Key to Continue--");
    EXPECT_EQ(TextBoxTimeout, 0);
    PressShift(false);

    // DarkGrey as the first colour marks a button as unavailable. It is put back to 0 before the
    // disabled flag is set, so that the flag alone has to stop the second click.
    b.colours[0] = UiColours[DarkGrey];
    EXPECT_EQ(ButtonEvent(&b, EventLeftClick), 0u);
    EXPECT_EQ(handler.current, 2);
    b.colours[0] = 0;
    b.flags = ButtonDisabled;
    EXPECT_EQ(ButtonEvent(&b, EventLeftClick), 0u);
}

TEST(ChoiceButton, HelpTextIsShownAsWritten) {
    uitest::StartUi();
    PressShift(true);
    ChoiceButtonHandler handler(2, Names, 0, nullptr, "100% of it\nsecond line");
    // The percent sign has to survive: text passed on as a printf format would lose it. The line
    // break splits the help over two body lines.
    Button b;
    ButtonEvent(&b, EventLeftClick);  // no handler: nothing
    EXPECT_EQ(IsTextBoxShown(), 0);
    b.handler = &handler;
    ButtonEvent(&b, EventLeftClick);
    EXPECT_STREQ(TextBox.body[0], "100% of it");
    EXPECT_STREQ(TextBox.body[1], "second line");
}

TEST(Slider, PositionFollowsThePointerWithinItsRange) {
    BuildUiColours();
    // Starts outside the slider's range, so the 0 expected first proves that the handler wrote
    // through the pointer.
    int32_t value = -1;
    SliderHandler handler(&value, RecordArgument, 17, nullptr);
    Button b;
    b.handler = &handler;
    SetButtonRect(&b, 0, 0, 100, 12);  // x0 0, x1 99
    // The value is the pointer's distance from the left edge less 3, held to 0..92. So 50 gives
    // 47, 95 gives 92, and 99 would give 96 but stops at 92.
    const std::pair<int16_t, int32_t> cases[] = {{-20, 0}, {0, 0},   {3, 0},   {4, 1},
                                                 {50, 47}, {95, 92}, {99, 92}, {400, 92}};
    for (const auto& [x, expected] : cases) {
        MouseX = x;
        EXPECT_EQ(ButtonEvent(&b, EventLeftDrag), 1u);
        EXPECT_EQ(b.userValue, expected) << x;
        EXPECT_EQ(value, expected) << x;
    }
    // The callback gets the fixed argument from the constructor, not the slider's value.
    EXPECT_EQ(gLastArgument, 17);
    // Moved before the right click, so an unchanged 92 shows that the click was ignored; the left
    // click then gives 10 - 3 = 7.
    MouseX = 10;
    EXPECT_EQ(ButtonEvent(&b, EventRightClick), 0u);
    EXPECT_EQ(value, 92);
    EXPECT_EQ(ButtonEvent(&b, EventLeftClick), 1u);
    EXPECT_EQ(value, 7);
    b.colours[0] = UiColours[DarkGrey];
    MouseX = 40;
    EXPECT_EQ(ButtonEvent(&b, EventLeftClick), 0u);
    EXPECT_EQ(value, 7);
}

TEST(OpenPageButton, OpensClosesAndReopensPages) {
    uitest::PrepareDrawing();
    TestPage console(5, PageKindBase, {0, 544, 799, 599});
    TestPage popup(12, PageKindPopup, {0, 413, 260, 540});
    TestPage view(4, PageKindFull, {0, 0, 799, 543});
    ShowPage(5, -1);
    OpenPageHandler openPopup(12, 0, "Research", RecordArgument, 3);
    Button b;
    b.handler = &openPopup;
    SetPopupLevel(1);
    // A leftover argument at the current level, so that the 0 written by mode 0 can be seen.
    ShownPages.popupArgStack[1] = 9;
    // The click returns 0 although it ran the callback and requested the page. The popup is only
    // recorded here; it becomes the modal one in UpdateShownPages.
    EXPECT_EQ(ButtonEvent(&b, EventLeftClick), 0u);
    EXPECT_EQ(gLastArgument, 3);
    EXPECT_EQ(ShownPages.deferredPopupId, 12);
    EXPECT_EQ(GetPopupArg(), 0);  // mode 0 records 0
    UpdateShownPages();
    EXPECT_EQ(GetModalPopupId(), 12);
    ButtonEvent(&b, EventLeftClick);  // shown: closed, with a redraw under it
    EXPECT_EQ(GetModalPopupId(), 0);
    EXPECT_EQ(popup.closes, 1);
    EXPECT_EQ(ShownPages.deferredPopupId, 0);

    // Mode 1 leaves the argument already recorded at the popup level, so the 9 survives the click.
    OpenPageHandler keepArgument(12, 1, nullptr);
    b.handler = &keepArgument;
    ShownPages.popupArgStack[1] = 9;
    ButtonEvent(&b, EventLeftClick);
    EXPECT_EQ(GetPopupArg(), 9);

    OpenPageHandler openView(4, 0, nullptr);
    b.handler = &openView;
    ButtonEvent(&b, EventLeftClick);
    ButtonEvent(&b, EventLeftClick);  // shown: it overlaps itself, so it is closed and opened again
    EXPECT_EQ(view.opens, 2);
    EXPECT_EQ(view.closes, 1);
    EXPECT_EQ(IsPageShown(4), 1u);

    ButtonEvent(&b, EventRightClick);  // only left clicks
    b.colours[0] = UiColours[DarkGrey];
    ButtonEvent(&b, EventLeftClick);
    EXPECT_EQ(view.opens, 2);
    // The handler has to accept a null button: it returns 0 and opens nothing.
    EXPECT_EQ(openView.OnEvent(nullptr, EventLeftClick), 0u);
    EXPECT_EQ(view.opens, 2);
}

TEST(ButtonPool, GivingBackForgetsHoverTooltipFocusAndDrag) {
    Button* list = CreateButton(nullptr, 10, 20, 30, 40);
    EXPECT_EQ(list->rect.x0, 10);
    // Corners are inclusive: 20 + 40 - 1 = 59.
    EXPECT_EQ(list->rect.y1, 59);
    list->tooltip = "Tip";
    list->dragMask = 1;
    Button* second = CreateButton(nullptr, -1, 0, 5, 5);
    EXPECT_EQ(second->rect.x1, 0);  // x -1 leaves the rectangle unset
    list->next = second;

    SetHoverButton(list);
    EXPECT_EQ(ButtonLayer.tooltipButton, list);
    EXPECT_EQ(ButtonLayer.tooltipCountdown, TooltipFrames);
    SetHoverButton(second);  // no tooltip: cleared
    EXPECT_EQ(ButtonLayer.tooltipButton, nullptr);
    EXPECT_EQ(ButtonLayer.tooltipCountdown, 0);
    SetHoverButton(list);
    // Focus goes to the second record, so freeing has to follow the next links and not just look
    // at the head.
    SetFocusedButton(second);
    StartDrag(list);
    EXPECT_EQ(GetDragButton(), list);
    EXPECT_EQ(ButtonLayer.dragGhost->rect.y1, 59);

    // The pool hands these records out again, so a hover, focus or drag pointer left behind would
    // soon refer to an unrelated button.
    FreeButtonList(list);
    EXPECT_EQ(GetHoverButton(), nullptr);
    EXPECT_EQ(ButtonLayer.tooltipButton, nullptr);
    EXPECT_EQ(ButtonLayer.tooltipCountdown, 0);
    EXPECT_EQ(GetFocusedButton(), nullptr);
    EXPECT_EQ(GetDragButton(), nullptr);
    // The records come back from the pool, cleared.
    Button* again = AllocButton();
    Button* againSecond = AllocButton();
    // Records come back in list order, the head first.
    EXPECT_EQ(again, list);
    EXPECT_EQ(againSecond, second);
    EXPECT_EQ(again->tooltip, nullptr);
    EXPECT_EQ(again->next, nullptr);
    EXPECT_EQ(again->rect.x0, 0);
}

TEST(ButtonDrawing, EventsRedrawHandledButtonsAndHighlightsFollowFocus) {
    RecordingLook look(40);
    VetoHandler handler;
    Button a, b;
    a.look = b.look = &look;
    a.handler = &handler;
    EXPECT_EQ(ButtonEvent(&a, EventLeftClick), 1u);
    ASSERT_EQ(look.draws.size(), 1u);
    EXPECT_EQ(look.draws[0].second, 1u);             // drawn as after an event
    EXPECT_EQ(ButtonEvent(&b, EventLeftClick), 0u);  // no handler
    // Hidden stops both the draw and the highlight; the highlight list compared below would
    // otherwise start with an extra entry.
    a.flags = ButtonHidden;
    DrawButton(&a, 0);
    DrawButtonHighlight(&a);
    EXPECT_EQ(look.draws.size(), 1u);
    a.flags = 0;

    SetFocusedButton(&a);
    SetFocusedButton(&b);
    // Taking focus highlights a; moving it highlights the old button again, then the new one.
    EXPECT_EQ(look.highlights, (std::vector<Button*>{&a, &a, &b}));
    Button bare;
    DrawButton(&bare, 0);  // no look: never drawn
    DrawButtonHighlight(&bare);

    a.dragMask = 6;
    EXPECT_EQ(CanDragButton(&a, 0), 0u);  // the handler refuses
    // A nonzero second argument skips the handler's refusal and returns the drag mask as it is.
    EXPECT_EQ(CanDragButton(&a, 1), 6u);
    a.handler = nullptr;
    EXPECT_EQ(CanDragButton(&a, 0), 6u);
}

TEST(ButtonDrawing, DragGhostStaysOnScreen) {
    uitest::PrepareDrawing();
    RecordingLook look(41);
    Button source;
    source.look = &look;
    SetButtonRect(&source, 700, 500, 80, 30);
    EXPECT_EQ(DrawDragGhost(0), 0u);  // nothing dragged
    MouseX = 710;
    MouseY = 510;
    // The pointer grabs the button 10 pixels in from its left and top edges, and the ghost keeps
    // that offset.
    ButtonLayer.dragStartX = 710;
    ButtonLayer.dragStartY = 510;
    StartDrag(&source);
    const struct {
        int16_t x, y;
        Rect expected;
    } cases[] = {
        {730, 520, {720, 510, 799, 539}},  // pushed back from the right edge
        {600, 400, {590, 390, 669, 419}},
        {0, 0, {0, 0, 79, 29}},            // and from the top-left
        {790, 598, {720, 570, 799, 599}},  // and from the bottom
    };
    // Pointer 790, 598 would put the 80 x 30 ghost at 780, 588, reaching 859, 617; it is moved
    // back to 720, 570 so that it ends at 799, 599.
    for (const auto& c : cases) {
        MouseX = c.x;
        MouseY = c.y;
        EXPECT_EQ(DrawDragGhost(5), 1u);
        const Rect r = ButtonLayer.dragGhost->rect;
        EXPECT_EQ(r.x0, c.expected.x0) << c.x;
        EXPECT_EQ(r.y0, c.expected.y0) << c.y;
        EXPECT_EQ(r.x1, c.expected.x1) << c.x;
        EXPECT_EQ(r.y1, c.expected.y1) << c.y;
    }
    ASSERT_FALSE(look.draws.empty());
    // The look is handed the ghost, not the source button, though it is the source's look that
    // draws.
    EXPECT_EQ(look.draws.back().first, ButtonLayer.dragGhost);
    EXPECT_EQ(look.draws.back().second, 5u);  // the base ghost draws with the argument
}
