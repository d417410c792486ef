#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input_events.h"
#include "support/ui_harness.h"
#include "ui/page.h"
#include "ui/page_manager.h"
#include "ui/text_input.h"

using uitest::TestPage;

namespace {

const Rect ConsoleRect = {0, 544, 799, 599};

std::vector<int32_t> TopDownIds() {
    std::vector<int32_t> ids;
    for (Page* p = FirstPageTopDown(); p; p = NextPageTopDown()) ids.push_back(p->id);
    return ids;
}

std::vector<int32_t> BottomUpIds() {
    std::vector<int32_t> ids;
    for (Page* p = FirstPageBottomUp(); p; p = NextPageBottomUp()) ids.push_back(p->id);
    return ids;
}

// Opens a popup the way the frame does: recorded now, opened at the end of the pass.
void OpenPopup(int32_t id, int32_t argument) {
    ShowPage(id, argument);
    UpdateShownPages();
}

}  // namespace

TEST(PageManager, ShowingTheConsoleClosesEveryOtherPage) {
    TestPage console(5, PageKindBase, ConsoleRect);
    TestPage left(3, PageKindFull, {0, 0, 399, 543});
    TestPage right(4, PageKindFull, {400, 0, 799, 543});
    TestPage overlay(6, PageKindOverlay, {600, 500, 799, 560});  // reaches over the console
    TestPage popup(9, PageKindPopup, {334, 398, 639, 560});      // so does the popup
    ShowPage(5, -1);
    ShowPage(3, 0);
    ShowPage(4, 0);
    ShowPage(6, 0);
    SetPopupLevel(2);
    OpenPopup(9, 7);
    ASSERT_EQ(GetModalPopupId(), 9);
    ASSERT_EQ(ShownPages.fullCount, 2);
    ASSERT_EQ(ShownPages.overlayCount, 1);
    const int consoleDraws = console.draws;
    const int leftDraws = left.draws, rightDraws = right.draws;

    ShowPage(5, -1);
    EXPECT_EQ(popup.closes, 1);
    EXPECT_EQ(left.closes, 1);
    EXPECT_EQ(right.closes, 1);
    EXPECT_EQ(overlay.closes, 1);
    EXPECT_EQ(console.closes, 1);
    EXPECT_EQ(console.opens, 2);
    EXPECT_EQ(GetModalPopupId(), 0);
    EXPECT_EQ(ShownPages.fullCount, 0);
    EXPECT_EQ(ShownPages.overlayCount, 0);
    EXPECT_EQ(GetPopupStackDepth(), 0);
    EXPECT_EQ(ShownPages.popupArgStack[0], 0);
    // Only the overlay has what lay under it drawn again; the popup goes without, and the full
    // pages are gone before the overlay closes.
    EXPECT_EQ(console.draws, consoleDraws + 1);
    EXPECT_EQ(left.draws, leftDraws);
    EXPECT_EQ(right.draws, rightDraws);
}

TEST(PageManager, TwoPopupsInOneFrameOpenOnlyTheLaterAtTheEndOfThePass) {
    TestPage console(5, PageKindBase, ConsoleRect);
    TestPage old(20, PageKindPopup, {1, 398, 456, 540});
    TestPage first(21, PageKindPopup, {556, 398, 798, 540});
    TestPage second(25, PageKindPopup, {418, 398, 798, 540});
    ShowPage(5, -1);
    OpenPopup(20, 0);
    UpdateShownPages();
    ASSERT_EQ(old.draws, 1);

    SetPopupLevel(2);
    ShowPage(21, 7);
    ShowPage(25, 9);
    EXPECT_EQ(ShownPages.popupIdStack[2], 25);
    EXPECT_EQ(ShownPages.popupArgStack[2], 9);
    EXPECT_EQ(ShownPages.deferredPopupId, 25);
    EXPECT_EQ(GetModalPopupId(), 20);

    // Until the pass opens the new one, the old popup still takes events.
    DispatchPageMouse({EventLeftClick, 0, PackPosition(100, 450)});
    ASSERT_EQ(old.events.size(), 1u);
    EXPECT_EQ(old.events[0].type, EventLeftClick);

    old.redraw = 1;
    UpdateShownPages();
    EXPECT_EQ(old.draws, 1);  // neither drawn nor updated while the new one waits
    EXPECT_EQ(old.closes, 1);
    EXPECT_EQ(first.opens, 0);
    EXPECT_EQ(second.opens, 1);
    EXPECT_EQ(GetModalPopupId(), 25);
    EXPECT_EQ(ShownPages.deferredPopupId, 0);
    EXPECT_EQ(second.draws, 0);
    UpdateShownPages();
    EXPECT_EQ(second.draws, 1);
    EXPECT_EQ(GetPopupArg(), 9);
    EXPECT_EQ(GetPopupLevelPage(), 25);
}

TEST(PageManager, PopupArgumentsAndReopeningTheShownPopup) {
    TestPage console(5, PageKindBase, ConsoleRect);
    TestPage popup(14, PageKindPopup, {415, 398, 735, 560});
    ShowPage(5, -1);
    SetPopupLevel(3);
    OpenPopup(14, 42);
    EXPECT_EQ(GetPopupArg(), 42);
    OpenPopup(14, -1);  // -1 keeps the argument recorded at the level
    EXPECT_EQ(GetPopupArg(), 42);

    // Showing it again closes it, with what lies under it drawn again, and opens it once more.
    EXPECT_EQ(popup.opens, 2);
    EXPECT_EQ(popup.closes, 1);
    const int consoleDraws = console.draws;
    OpenPopup(14, 5);
    EXPECT_EQ(popup.closes, 2);
    EXPECT_EQ(popup.opens, 3);
    EXPECT_EQ(console.draws, consoleDraws + 1);
    EXPECT_EQ(GetPopupArg(), 5);

    CloseModalPopup(1);  // keep: nothing is drawn under it
    EXPECT_EQ(console.draws, consoleDraws + 1);
    EXPECT_EQ(IsPageShown(14), 0u);
    SetPopupLevel(40);  // beyond the stack: ignored
    EXPECT_EQ(GetPopupStackDepth(), 3);
}

TEST(PageManager, FullPagesReplaceTheOnesTheyOverlapAndTheLayerHoldsEight) {
    std::vector<std::unique_ptr<TestPage>> strip;
    for (int32_t i = 0; i < 8; ++i) {
        strip.push_back(std::make_unique<TestPage>(1 + i, PageKindFull, Rect{i * 100, 0, i * 100 + 99, 99}));
        ShowPage(1 + i, 0);
    }
    TestPage apart(9, PageKindFull, {0, 200, 799, 300});
    ShowPage(9, 0);
    EXPECT_EQ(apart.opens, 0);
    EXPECT_EQ(IsPageShown(9), 0u);
    EXPECT_EQ(ShownPages.fullCount, 8);

    // A shown full page overlaps itself: it is closed and opened again, and listed once.
    ShowPage(3, 0);
    EXPECT_EQ(strip[2]->closes, 1);
    EXPECT_EQ(strip[2]->opens, 2);
    EXPECT_EQ(ShownPages.fullCount, 8);

    // A page across two of them replaces both, keeping the order of the rest.
    TestPage wide(10, PageKindFull, {150, 50, 250, 60});
    ShowPage(10, 0);
    EXPECT_EQ(strip[1]->closes, 1);
    EXPECT_EQ(strip[2]->closes, 2);
    EXPECT_EQ((std::vector<int32_t>(ShownPages.fullIds, ShownPages.fullIds + ShownPages.fullCount)),
              (std::vector<int32_t>{1, 4, 5, 6, 7, 8, 10}));
}

TEST(PageManager, OverlaysRedrawWhatLiesUnderThem) {
    TestPage console(5, PageKindBase, ConsoleRect);
    TestPage view(4, PageKindFull, {0, 0, 799, 543});
    TestPage system(6, PageKindOverlay, {647, 16, 798, 178});
    TestPage other(11, PageKindOverlay, {700, 100, 780, 200});
    TestPage far(12, PageKindOverlay, {10, 10, 50, 50});
    ShowPage(5, -1);
    ShowPage(4, 0);
    int viewDraws = view.draws;
    ShowPage(6, 0);
    EXPECT_EQ(view.draws, ++viewDraws);
    EXPECT_EQ(console.draws, 0);  // the console lies apart from it
    ShowPage(12, 0);
    ++viewDraws;
    ShowPage(11, 0);  // replaces the overlay it overlaps: drawn under once for it, once for itself
    viewDraws += 2;
    EXPECT_EQ(system.closes, 1);
    EXPECT_EQ(view.draws, viewDraws);
    EXPECT_EQ(IsPageShown(6), 0u);
    EXPECT_EQ(IsPageShown(11), 1u);

    CloseOverlay(6);  // not shown: nothing
    EXPECT_EQ(view.draws, viewDraws);
    ShowPage(6, 0);
    CloseOverlaysExcept(6);
    EXPECT_EQ(IsPageShown(12), 0u);
    EXPECT_EQ(IsPageShown(6), 1u);
    CloseOverlay(6);
    EXPECT_EQ(ShownPages.overlayCount, 0);

    ShowPage(6, 0);
    ShowPage(12, 0);
    system.redraw = far.redraw = view.redraw = 0;
    MarkPopupsForRedraw();
    EXPECT_EQ(system.redraw, 1u);
    EXPECT_EQ(far.redraw, 1u);
    EXPECT_EQ(view.redraw, 0u);
}

TEST(PageManager, IterationOrders) {
    TestPage console(5, PageKindBase, ConsoleRect);
    TestPage map(3, PageKindFull, {0, 0, 399, 543});
    TestPage view(4, PageKindFull, {400, 0, 799, 543});
    TestPage system(6, PageKindOverlay, {647, 16, 798, 178});
    TestPage other(11, PageKindOverlay, {10, 10, 50, 50});
    TestPage popup(9, PageKindPopup, {334, 398, 639, 540});
    ShowPage(5, -1);
    ShowPage(3, 0);
    ShowPage(4, 0);
    ShowPage(6, 0);
    ShowPage(11, 0);
    OpenPopup(9, 0);
    EXPECT_EQ(TopDownIds(), (std::vector<int32_t>{9, 6, 11, 3, 4, 5}));
    EXPECT_EQ(BottomUpIds(), (std::vector<int32_t>{5, 4, 3, 11, 6, 9}));
}

TEST(PageManager, RedrawUnderTheHoveredPopup) {
    TestPage console(5, PageKindBase, ConsoleRect);
    TestPage view(4, PageKindFull, {0, 0, 799, 543});
    TestPage popup(14, PageKindPopup, {415, 398, 735, 560});
    ShowPage(5, -1);
    ShowPage(4, 0);
    OpenPopup(14, 0);
    UpdateShownPages();

    ShownPages.hovered = &view;  // not a popup: draw at once
    EXPECT_EQ(RedrawUnderHoveredPopup(), 1u);

    ShownPages.hovered = &popup;
    view.lastDrawnFrame = GetFrameCount() - 1;
    console.lastDrawnFrame = GetFrameCount() - 1;
    view.redraw = console.redraw = popup.redraw = 0;
    EXPECT_EQ(RedrawUnderHoveredPopup(), 0u);
    EXPECT_EQ(popup.redraw, 1u);
    EXPECT_EQ(view.redraw, 1u);
    EXPECT_EQ(console.redraw, 1u);

    view.redraw = console.redraw = 0;
    view.lastDrawnFrame = GetFrameCount();
    EXPECT_EQ(RedrawUnderHoveredPopup(), 1u);
    EXPECT_EQ(view.redraw, 0u);
    EXPECT_EQ(console.redraw, 1u);
}

namespace {
std::vector<std::string> gEnded;
void RecordEnd(const char* text) { gEnded.push_back(text); }
}  // namespace

TEST(PageManager, ResetAllPagesForgetsPerGameStateAndEndsTheInput) {
    uitest::PrepareDrawing();
    TestPage console(5, PageKindBase, ConsoleRect);
    TestPage popup(1, PageKindPopup, {679, 16, 789, 97});
    TestPage view(4, PageKindFull, {0, 0, 799, 543});
    SetPopupLevel(4);
    ShowPage(1, 33);
    BeginTextInput(10, 10, 20, RecordEnd, "Half typed", 0);
    ResetAllPages();
    EXPECT_EQ(gEnded, std::vector<std::string>{""});
    EXPECT_EQ(console.resets + popup.resets + view.resets, 3);
    EXPECT_EQ(console.redraw + popup.redraw + view.redraw, 3u);
    EXPECT_EQ(ShownPages.popupIdStack[4], 0);
    EXPECT_EQ(ShownPages.popupArgStack[4], 0);
}

TEST(PageManager, RegistryLookups) {
    TestPage console(5, PageKindBase, ConsoleRect);
    TestPage popup(7, PageKindPopup, {180, 398, 500, 540});
    EXPECT_EQ(GetPage(5), &console);
    EXPECT_EQ(GetPage(6), nullptr);  // a gap
    EXPECT_EQ(GetPage(8), nullptr);  // above the count
    EXPECT_EQ(GetPage(-3), nullptr);
    EXPECT_EQ(RegisteredPageCount(), 7);
    ShowPage(6, 0);    // nothing there: nothing happens
    ShowPage(300, 0);  // beyond the registry: nothing happens
    EXPECT_EQ(ShownPages.baseId, 0);
    EXPECT_TRUE(IsModalPage(&popup));
    EXPECT_FALSE(IsModalPage(&console));

    TestPage sized(8, PageKindPopup, {100, 300, 300, 540});
    SetPageTop(&sized, 250);
    EXPECT_EQ(sized.outer.y0, 245);
    EXPECT_EQ(sized.inner.y0, 248);

    // A page that is never registered leaves the registry as it was.
    TestPage loose(-1, PageKindPopup, {0, 0, 10, 10});
    EXPECT_EQ(RegisteredPageCount(), 8);
}
