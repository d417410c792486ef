// The interface through the whole chain: SDL events -> input translator -> ring -> page manager ->
// page -> button -> handler, on the headless engine, checking what the handlers did and what was
// drawn.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/ga_archive.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "engine/platform/platform.h"
#include "engine/rl_sprite.h"
#include "engine/text_box.h"
#include "engine/vfont.h"
#include "engine/virtual_keys.h"
#include "support/headless.h"
#include "support/ui_harness.h"
#include "support/ui_pictures.h"
#include "ui/button.h"
#include "ui/button_handler.h"
#include "ui/button_looks.h"
#include "ui/page_manager.h"
#include "ui/skin.h"
#include "ui/text_input.h"
#include "support/test_paths.h"

using uitest::Click;
using uitest::Frames;
using uitest::TestPage;

namespace {

// Rects hold their last column and row, so this strip is 800 wide and 56 high. The full page in
// these tests ends at row 543, just above it, and the two share no pixel.
const Rect ConsoleRect = {0, 544, 799, 599};
// The index here is the choice handler's current value: 0 is Small, 1 Medium, 2 Large.
const char* const Sizes[] = {"Small", "Medium", "Large"};

// The tests keep the returned pointer to set flags and handlers and to tell which button an event
// carried.
Button* PlainButton(TestPage& page, int32_t x, int32_t y, int32_t w, int32_t h, const char* label) {
    Button* b = page.AddButton(CreateButton(GetButtonLook(6), x, y, w, h));
    b->labels[0].text = label;
    return b;
}

// Pixels are read row by row with both edges included, so two regions compare equal only if they
// hold the same number of pixels in the same order.
std::vector<uint16_t> Region(const Rect& r) {
    std::vector<uint16_t> out;
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) out.push_back(uitest::Pixel(x, y));
    return out;
}

// The button as its look draws it on its own, for comparing with what the chain left on screen.
std::vector<uint16_t> Reference(const Button& b, bool hovered) {
    // A copy is moved, not the button itself, so the page's button keeps its place. Columns and
    // height stay the same; a button starting at row 560 is drawn again from row 10, clear of the
    // pixels it is compared with.
    Button copy = b;
    copy.rect = {b.rect.x0, 10, b.rect.x1, 10 + (b.rect.y1 - b.rect.y0)};
    Button* const saved = GetHoverButton();
    // The hover state is held as a pointer to a button, so the copy must itself be the hovered one
    // to be drawn so. The old pointer is put back before returning, because the copy dies with
    // this function.
    ButtonLayer.hovered = hovered ? &copy : nullptr;
    DrawButton(&copy, 0);
    ButtonLayer.hovered = saved;
    return Region(copy.rect);
}

// Keeps the order of arrival, so comparing with a list also catches a missing, extra or misplaced
// event.
std::vector<uint32_t> Types(const TestPage& page) {
    std::vector<uint32_t> types;
    for (const auto& e : page.events) types.push_back(e.type);
    return types;
}

// Searches everything the page has recorded so far, not just the last click. A null button matches
// an event that arrived with no button under the pointer.
bool Received(const TestPage& page, uint32_t type, const Button* button) {
    for (const auto& e : page.events)
        if (e.type == type && e.button == button) return true;
    return false;
}

class RecordingDrop : public ButtonHandler {
public:
    uint32_t OnEvent(Button*, uint32_t) override { return 0; }
    // Pairs are stored as dragged first, target second, the order the drag test compares them in.
    void OnDrop(Button* dragged, Button* target) override { drops.push_back({dragged, target}); }
    std::vector<std::pair<Button*, Button*>> drops;
};

// The callback is given nothing but the text, so what it collects has to live in a global. The
// test clears it before typing.
std::vector<std::string> gTyped;
void RecordTyped(const char* text) { gTyped.push_back(text); }

}  // namespace

TEST(UiChain, ClicksCycleAChoiceButtonAndRedrawIt) {
    uitest::FrameApp& app = uitest::StartUi();
    TestPage console(5, PageKindBase, ConsoleRect, UiColours[Navy]);
    ChoiceButtonHandler choice(3, Sizes, 0, nullptr, "The size.");
    Button* size = nullptr;
    console.build = [&](TestPage& page) {
        // The button exists once the page has been built, so the pointer stays null until then and
        // is first used after the frames have run.
        size = PlainButton(page, 20, 560, 100, 20, Sizes[0]);
        size->handler = &choice;
    };
    ShowPage(5, -1);
    Frames(2);
    // Two frames have run but the page drew once: a page that nobody asks to redraw is left as it
    // is on screen.
    ASSERT_EQ(console.draws, 1);
    EXPECT_EQ(Region(size->rect), Reference(*size, false));

    Click(70, 570);
    EXPECT_EQ(choice.current, 1);
    EXPECT_STREQ(size->labels[0].text, "Medium");
    EXPECT_EQ(GetHoverButton(), size);
    // Press and click both reach the page, with the button under the pointer.
    EXPECT_TRUE(Received(console, EventLeftPress, size));
    EXPECT_TRUE(Received(console, EventLeftClick, size));
    EXPECT_EQ(Region(size->rect), Reference(*size, true));

    // With the last argument true the click steps backwards. From 1, two steps go to 0 and then
    // wrap to 2, Large; two steps forwards would have wrapped to 0, Small.
    Click(70, 570, true);
    Click(70, 570, true);
    EXPECT_STREQ(size->labels[0].text, "Large");
    EXPECT_EQ(Region(size->rect), Reference(*size, true));

    // Off the button: the hover frame goes back to Charcoal through the highlight.
    uitest::Move(400, 580);
    EXPECT_EQ(GetHoverButton(), nullptr);
    EXPECT_TRUE(uitest::OutlineIs(size->rect, UiColours[Charcoal]));
    EXPECT_FALSE(app.eventTypes.empty());
}

TEST(UiChain, EventsGoToTheTopmostPageUnderThePointer) {
    uitest::StartUi();
    TestPage console(5, PageKindBase, ConsoleRect);
    TestPage view(4, PageKindFull, {0, 0, 799, 543});
    // This popup lies wholly inside the full page's rect, so a point such as (500, 450) is in both
    // and the test can tell which one is preferred.
    TestPage popup(14, PageKindPopup, {415, 398, 735, 540});
    ShowPage(5, -1);
    ShowPage(4, 0);
    ShowPage(14, 0);
    Frames(2);
    ASSERT_EQ(GetModalPopupId(), 14);

    Click(100, 100);  // outside the popup: it does not capture input
    EXPECT_EQ(Types(view), (std::vector<uint32_t>{EventMove, EventLeftPress, EventLeftClick}));
    EXPECT_TRUE(popup.events.empty());
    Click(500, 450);
    // Exactly three events also shows that the earlier click outside left nothing in the popup.
    EXPECT_EQ(Types(popup), (std::vector<uint32_t>{EventMove, EventLeftPress, EventLeftClick}));

    uitest::Key(LetterKey('k'));  // keys go to the page under the pointer
    EXPECT_EQ(popup.events.back().type, EventKeyUp);
    EXPECT_EQ(popup.events[popup.events.size() - 2].type, EventKeyDown);
    uitest::Move(300, 570);
    // Counted after the pointer has moved to the console, so that only the key press that follows
    // could change it.
    const size_t viewEvents = view.events.size();
    uitest::Key(LetterKey('k'));
    EXPECT_EQ(console.events.back().type, EventKeyUp);
    EXPECT_EQ(view.events.size(), viewEvents);
}

TEST(UiChain, WhichButtonsAreHit) {
    uitest::StartUi();
    TestPage console(5, PageKindBase, ConsoleRect);
    Button *hidden = nullptr, *label = nullptr, *behind = nullptr, *off = nullptr;
    console.build = [&](TestPage& page) {
        // The flags are set one way per button: hidden alone still takes the click, display-only
        // lets it through, and disabled with display-only is passed over as well.
        hidden = PlainButton(page, 10, 550, 50, 20, "Hidden");
        hidden->flags = ButtonHidden;
        label = PlainButton(page, 100, 550, 50, 20, "Label");
        label->flags = ButtonDisplayOnly;
        // Has the same rect as the label and is added after it, so a click at (120, 560) lands on
        // both and must fall through the label to this one.
        behind = PlainButton(page, 100, 550, 50, 20, "Behind");
        off = PlainButton(page, 200, 550, 50, 20, "Off");
        off->flags = ButtonDisabled | ButtonDisplayOnly;
    };
    ShowPage(5, -1);
    Frames(2);
    Click(30, 560);
    EXPECT_TRUE(Received(console, EventLeftClick, hidden));
    EXPECT_EQ(GetHoverButton(), hidden);
    Click(120, 560);
    EXPECT_TRUE(Received(console, EventLeftClick, behind));
    EXPECT_FALSE(Received(console, EventLeftClick, label));
    Click(220, 560);
    // The page still gets the click, but with no button. The two clicks before it each carried a
    // button, so this event can come only from the third.
    EXPECT_TRUE(Received(console, EventLeftClick, nullptr));
    EXPECT_FALSE(Received(console, EventLeftClick, off));
}

TEST(UiChain, UnavailableButtonsIgnoreClicksButShowTheirHelp) {
    uitest::StartUi();
    TestPage console(5, PageKindBase, ConsoleRect);
    console.helpText = "The console.";
    TestPage research(12, PageKindPopup, {0, 413, 260, 540});
    OpenPageHandler open(12, 0, "Opens the research projects.");
    Button* button = nullptr;
    console.build = [&](TestPage& page) {
        button = PlainButton(page, 300, 560, 80, 20, "Research");
        // The dark grey label colour alone makes the button unavailable; no flag is set. Putting
        // the colour back to 0 further down makes it work again.
        button->colours[0] = UiColours[DarkGrey];
        button->handler = &open;
    };
    ShowPage(5, -1);
    Frames(2);
    Click(320, 570);
    // A plain click on an unavailable button does nothing at all: no page opens and no help
    // appears.
    EXPECT_EQ(research.opens, 0);
    EXPECT_EQ(IsTextBoxShown(), 0);

    uitest::ShiftDown(true);
    Click(320, 570);
    uitest::ShiftDown(false);
    EXPECT_EQ(research.opens, 0);
    // Fatal on failure, since the title and body read next mean something only while the box is
    // shown.
    ASSERT_EQ(IsTextBoxShown(), 1);
    EXPECT_STREQ(TextBox.title, "What does this do?");
    EXPECT_STREQ(TextBox.body[0], "Opens the research projects.");

    // The click that closes the box reaches no page.
    const size_t seen = console.events.size();
    Click(500, 570);
    EXPECT_EQ(IsTextBoxShown(), 0);
    EXPECT_EQ(console.events.size(), seen);

    // Shift+click away from any button shows the page's own help.
    uitest::ShiftDown(true);
    Click(600, 570);
    uitest::ShiftDown(false);
    EXPECT_STREQ(TextBox.body[0], "The console.");
    // Closes the help box. Left open, it would swallow the next click, which is meant for the
    // button.
    Click(600, 570);

    button->colours[0] = 0;  // available again: the popup opens at the end of the pass
    Click(320, 570);
    EXPECT_EQ(research.opens, 1);
    EXPECT_EQ(GetModalPopupId(), 12);
}

TEST(UiChain, DragAndDropBetweenButtons) {
    uitest::StartUi();
    TestPage console(5, PageKindBase, ConsoleRect);
    TestPage view(4, PageKindFull, {0, 0, 799, 543});
    RecordingDrop handler;
    Button *source = nullptr, *target = nullptr, *other = nullptr;
    console.build = [&](TestPage& page) {
        source = PlainButton(page, 10, 550, 60, 20, "Crew");
        target = PlainButton(page, 100, 550, 60, 20, "Bay");
        other = PlainButton(page, 200, 550, 60, 20, "Hold");
        source->handler = target->handler = other->handler = &handler;
        // The first mask is what a button offers when dragged, the second what it accepts. The
        // source offers 1: the bay accepts 1, so 1 & 1 gives a drop; the hold accepts 2, so 1 & 2
        // is 0 and there is none. The source accepts 1 too, which lets it drop on itself.
        SetButtonDragMasks(source, 1, 1);
        SetButtonDragMasks(target, 0, 1);
        SetButtonDragMasks(other, 0, 2);
    };
    ShowPage(5, -1);
    ShowPage(4, 0);
    Frames(2);

    auto drag = [](int x0, int y0, int x1, int y1) {
        // The pointer is moved before the button goes down so that the press lands on the source.
        // A frame is run between the second move and the release so that the drag is seen over its
        // new place before it ends.
        PlatformInjectMouseMove(x0, y0);
        PlatformInjectMouseButton(false, true, x0, y0);
        Frames(4);  // held through two ticks: a press, then a drag
        PlatformInjectMouseMove(x1, y1);
        Frames(1);
        PlatformInjectMouseButton(false, false, x1, y1);
        Frames(2);
    };
    drag(30, 560, 120, 560);
    ASSERT_EQ(handler.drops.size(), 1u);
    // The pair shows both that the drop reached the handler and which way round the buttons were
    // passed.
    EXPECT_EQ(handler.drops[0], std::make_pair(source, target));
    EXPECT_EQ(GetDragButton(), nullptr);

    drag(30, 560, 220, 560);  // masks share no bit: no drop, and the drag ends
    EXPECT_EQ(handler.drops.size(), 1u);
    EXPECT_EQ(GetDragButton(), nullptr);

    drag(30, 560, 35, 562);  // released over itself: it drops on itself
    ASSERT_EQ(handler.drops.size(), 2u);
    EXPECT_EQ(handler.drops[1], std::make_pair(source, source));

    drag(30, 560, 120, 300);  // the pointer reached another page: cancelled
    EXPECT_EQ(handler.drops.size(), 2u);
    EXPECT_EQ(GetDragButton(), nullptr);
}

TEST(UiChain, TypedKeysGoToTheTextInputOnly) {
    uitest::StartUi();
    TestPage console(5, PageKindBase, ConsoleRect);
    ShowPage(5, -1);
    Frames(2);
    // Keys go to the page under the pointer, so it has to rest on the console before typing
    // starts.
    uitest::Move(100, 570);
    gTyped.clear();
    BeginTextInput(100, 560, 12, RecordTyped, nullptr, 0);
    const size_t seen = console.events.size();
    for (const uint32_t key :
         std::initializer_list<uint32_t>{LetterKey('n'), LetterKey('e'), LetterKey('w'), KeySpace, LetterKey('w'),
                                         LetterKey('o'), LetterKey('r'), LetterKey('l'), LetterKey('d')})
        uitest::Key(key);
    // No Shift is held, yet the N and the W are capitals: the input raises the first letter and
    // the one after a space by itself.
    EXPECT_STREQ(TextInput.text, "New World");
    // Drawn over the page at the end of the pass.
    EXPECT_TRUE(uitest::OutlineIs(TextInput.rect, UiColours[Blue]));
    // Two pixels in from the top right corner is inside the outline and well away from the start
    // of the text, so it shows the box's own background.
    EXPECT_EQ(uitest::Pixel(TextInput.rect.x1 - 2, TextInput.rect.y0 + 2), UiColours[Navy]);
    uitest::Key(KeyReturn);
    EXPECT_EQ(gTyped, std::vector<std::string>{"New World"});
    // Every key event went through the page to the keyboard layer and was consumed there.
    EXPECT_GT(console.events.size(), seen);
    // The page has to paint itself again to cover the old box. With the entry finished, nothing
    // draws the box over it at the end of the pass, so the outline is gone.
    console.redraw = 1;
    Frames(1);
    EXPECT_FALSE(uitest::OutlineIs(TextInput.rect, UiColours[Blue]));
}

TEST(UiChain, AHoveredPageThatRedrawsSeesTheButtonUnderThePointer) {
    uitest::StartUi();
    TestPage console(5, PageKindBase, ConsoleRect);
    Button* button = nullptr;
    console.build = [&](TestPage& page) { button = PlainButton(page, 20, 560, 60, 20, "Here"); };
    ShowPage(5, -1);
    Frames(2);
    uitest::Move(30, 570);
    Frames(1);
    // Forgets the events of the real move, so that what is left can come only from the redraw.
    console.events.clear();
    console.redraw = 1;
    Frames(1);
    // The pointer has not moved, yet the redraw gives the page one move event, which puts the
    // hover highlight back on the freshly drawn button.
    ASSERT_EQ(console.events.size(), 1u);
    EXPECT_EQ(console.events[0].type, EventMove);
    EXPECT_EQ(console.events[0].button, button);
    EXPECT_TRUE(uitest::OutlineIs(button->rect, UiColours[White]));
}

TEST(UiChain, APageIdRegisteredTwiceKeepsTheLaterPage) {
    uitest::StartUi();
    TestPage first(9, PageKindPopup, {334, 398, 639, 540});
    // Pages register as they are constructed, so no ShowPage is needed. The clash is reported in
    // the text box and the later page takes the id.
    TestPage second(9, PageKindPopup, {334, 398, 639, 540});
    EXPECT_EQ(GetPage(9), &second);
    EXPECT_STREQ(TextBox.title, "Info");
    EXPECT_STREQ(TextBox.body[0], "Page 9 already defined!");
}

namespace {

// A popup framed and backed by the skin, as the game's popups draw themselves.
class SkinnedPopup : public TestPage {
public:
    using TestPage::TestPage;
    // Painted from back to front, each step over the last: plain fill, tiled backing, border,
    // title, then the buttons. Drawing the buttons any earlier would let the backing cover them.
    uint32_t Draw() override {
        FillRect(FrameBuffer, &outer, 0);
        // Stays 3 pixels inside the outer rect on each side; for a popup at 262 to 537 across, the
        // backing runs from 265 to 534.
        const Rect backing = {outer.x0 + 3, outer.y0 + 3, outer.x1 - 3, outer.y1 - 3};
        TileSkinBackgroundRect(FrameBuffer, &backing);
        DrawSkinBorder(FrameBuffer, &outer);
        const Rect title = {outer.x0, outer.y0 + 6, outer.x1, outer.y0 + 24};
        DrawString(&title, UiColours[Yellow], 2, 0, "Shipyard Orders", 1);
        for (Button* b = buttons; b; b = b->next) DrawButton(b, 0);
        return 1;
    }
};

// The game's own interface font from the built archive when it is there, for a readable picture.
void UseArchiveFont() {
    FILE* const file = OpenArchive(TestInstallTree() + "demo.ga");
    // Without the archive the font slot is left alone and the test goes on, so the picture looks
    // different but the checks still hold.
    if (!file) return;
    std::vector<GaEntry> directory;
    const int32_t count = LoadGAheader(file, &directory);
    Vfont* font = nullptr;
    if (LoadArchiveItemAs<Vfont>("std", &font, 1, directory.data(), count, ScreenWidth, file) && font)
        SetFontSlot(2, font);
    CloseArchive(file);
}

}  // namespace

TEST(UiChain, SkinnedPopupPicture) {
    uitest::StartUi();
    UseArchiveFont();
    const std::string archive = ::testing::TempDir() + "ui_chain_skin.ga";
    ASSERT_TRUE(uitest::WriteSkinArchive(archive));
    // The skin is loaded from whatever this path names, so it must be set after the archive is
    // written and before the load.
    ArchivePath = archive;
    LoadInterfaceSkin();
    ASSERT_EQ(InterfaceSkin.count, 1);

    TestPage console(5, PageKindBase, ConsoleRect, UiColours[Navy]);
    // 276 x 142: a border of 18 top pieces and the bottom fillers.
    SkinnedPopup popup(14, PageKindPopup, {262, 200, 537, 341});
    // Starts at 1 to agree with the button built below with the label Sizes[1]; the slider and its
    // button likewise both start from the same amount.
    ChoiceButtonHandler choice(3, Sizes, 1, nullptr, nullptr);
    int32_t amount = 40;
    SliderHandler slider(&amount, nullptr, 0, nullptr);
    popup.build = [&](TestPage& page) {
        Button* b = PlainButton(page, 290, 240, 100, 20, Sizes[1]);
        b->handler = &choice;
        PlainButton(page, 410, 240, 100, 20, "Build");
        Button* off = PlainButton(page, 410, 270, 100, 20, "Scrap");
        off->flags = ButtonDisplayOnly;
        Button* s = page.AddButton(CreateButton(GetButtonLook(15), 290, 300, 220, 14));
        s->userValue = amount;
        s->handler = &slider;
    };
    ShowPage(5, -1);
    ShowPage(14, 0);
    Frames(2);
    // Rests the pointer on the choice button so that the picture shows one button hovered.
    uitest::Move(300, 250);
    Frames(1);
    const std::string png = "ui_skinned_popup.png";
    ASSERT_TRUE(headless::WritePng565(png, FrameBuffer, ScreenWidth, ScreenHeight, ScreenWidth));
    // The border's corners reach 5 pixels beyond the popup: 262 - 5 and 200 - 5 give (257, 195),
    // and 537 + 5 and 341 + 5 give (542, 346).
    EXPECT_EQ(uitest::Pixel(257, 195), uitest::SkinMarker(SkinTopLeft));
    EXPECT_EQ(uitest::Pixel(542, 346), uitest::SkinMarker(SkinBottomRight));
    // Each top piece leaves one marker pixel, so counting that colour over the whole screen counts
    // the pieces.
    EXPECT_EQ(uitest::CountPixels({0, 0, 799, 599}, uitest::SkinMarker(SkinTop)), 18);
}

TEST(UiChain, TheGamesOwnSkinLoadsFromTheBuiltArchive) {
    uitest::PrepareDrawing();
    ArchivePath = TestInstallTree() + "demo.ga";
    // Opened just to learn whether the archive is there, and closed before the skin loader opens
    // it. A tree without one skips the test instead of failing it.
    FILE* const probe = std::fopen(ArchivePath.c_str(), "rb");
    if (!probe) GTEST_SKIP() << "no built archive";
    std::fclose(probe);
    InterfaceSkinInit();
    ASSERT_EQ(InterfaceSkin.count, 1);
    // Fatal on failure, because the next line reads through this pointer.
    ASSERT_NE(InterfaceSkin.skins[0], nullptr);
    EXPECT_EQ(InterfaceSkin.skins[0]->frameCount, 11u);
}
