/*
 * Draws buttons in their various looks into a frame prefilled with a marker colour, then reads
 * pixels back to see what was painted and what was left alone. A test takes a look by its number,
 * sets flags, labels, colours or hover on a button, clears the frame and draws again, so each
 * check sees a single drawing. The hovered button, the shown pages, the glow ray and the maneuver
 * pictures are globals that the drawing code reads, so tests set them before drawing. Pictures are
 * small solid-colour frames, which lets one pixel identify the frame that was chosen.
 */
#include <gtest/gtest.h>

#include <string>

#include "combat/combat_maneuvers.h"
#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/pixel_format.h"
#include "engine/text_box.h"
#include "support/ui_harness.h"
#include "support/ui_pictures.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/page_manager.h"

using uitest::CountPixels;
using uitest::OutlineIs;
using uitest::Pixel;

namespace {

constexpr uint16_t Marker = 0x1234;  // background no look draws in
// Both corners are inclusive, so this is 80 pixels wide and 20 high. Inside is the same area
// without its one-pixel outline, which keeps frame pixels out of the label counts.
const Rect Area = {100, 100, 179, 119};
const Rect Inside = {101, 101, 178, 118};

class LookTest : public ::testing::Test {
protected:
    void SetUp() override {
        uitest::PrepareDrawing();
        uitest::ClearFrame(Marker);
    }
    // Builds a button that fills Area exactly; the + 1 turns inclusive corners into sizes, 179 -
    // 100 + 1 = 80. Without a label the text stays null, as picture and owner-drawn looks need.
    Button* Make(int32_t look, const char* label = nullptr) {
        Button* b = CreateButton(GetButtonLook(look), Area.x0, Area.y0, Area.x1 - Area.x0 + 1, Area.y1 - Area.y0 + 1);
        b->labels[0].text = label;
        return b;
    }
    // Clears first, because a state that paints less than the previous one would otherwise seem to
    // keep its frame or background.
    void Redraw(Button* b) {
        uitest::ClearFrame(Marker);
        DrawButton(b, 0);
    }
};

// Scans column by column, so the first match is the leftmost one. A colour that is absent gives
// -1, which falls below the lower bounds the callers test.
int LeftmostColumn(const Rect& r, uint16_t colour) {
    for (int x = r.x0; x <= r.x1; ++x)
        for (int y = r.y0; y <= r.y1; ++y)
            if (Pixel(x, y) == colour) return x;
    return -1;
}

}  // namespace

TEST_F(LookTest, PlainButtonStates) {
    Button* b = Make(6, "OK");
    DrawButton(b, 0);
    EXPECT_TRUE(OutlineIs(Area, UiColours[Charcoal]));
    EXPECT_EQ(Pixel(102, 102), 0);  // opaque: backed in black
    EXPECT_GT(CountPixels(Inside, UiColours[White]), 0);

    // The button stays hovered through the rest of this test, so the states below also show which
    // of them ignore hover.
    SetHoverButton(b);
    Redraw(b);
    EXPECT_TRUE(OutlineIs(Area, UiColours[White]));

    b->flags = ButtonDisplayOnly;  // hovered, but never shown as such
    Redraw(b);
    EXPECT_TRUE(OutlineIs(Area, UiColours[Charcoal]));
    EXPECT_GT(CountPixels(Inside, UiColours[DarkGrey]), 0);
    EXPECT_EQ(CountPixels(Inside, UiColours[White]), 0);

    b->flags = ButtonDisabled;  // labels, but no frame and no background
    Redraw(b);
    EXPECT_TRUE(OutlineIs(Area, Marker));
    EXPECT_EQ(Pixel(102, 102), Marker);
    EXPECT_GT(CountPixels(Inside, UiColours[White]), 0);

    b->flags = ButtonDim;
    Redraw(b);
    EXPECT_TRUE(OutlineIs(Area, UiColours[NearBlack]));
    EXPECT_GT(CountPixels(Inside, UiColours[NearBlack]), 0);
    EXPECT_EQ(CountPixels(Inside, UiColours[White]), 0);

    b->flags = 0;
    // A colour set on the button replaces the usual white of its label.
    b->colours[0] = UiColours[Lime];
    Redraw(b);
    EXPECT_GT(CountPixels(Inside, UiColours[Lime]), 0);

    // With this switch off, the plain look leaves out its black backing and the marker shows
    // through.
    OpaqueButtons = 0;
    Redraw(b);
    EXPECT_EQ(Pixel(102, 102), Marker);
}

TEST_F(LookTest, HighlightFollowsHover) {
    Button* b = Make(6, "OK");
    SetHoverButton(b);
    DrawButtonHighlight(b);
    EXPECT_TRUE(OutlineIs(Area, UiColours[White]));
    // The highlight is painted outside a full redraw, so it has to report the area it changed.
    EXPECT_GT(DirtyRectCount(), 0);
    // No clear in between: the same call must paint the normal frame over the white one once hover
    // has gone.
    SetHoverButton(nullptr);
    DrawButtonHighlight(b);
    EXPECT_TRUE(OutlineIs(Area, UiColours[Charcoal]));
    b->flags = ButtonDim;
    uitest::ClearFrame(Marker);
    DrawButtonHighlight(b);  // only normal buttons are highlighted
    EXPECT_TRUE(OutlineIs(Area, Marker));
}

TEST_F(LookTest, KeyLetterMarks) {
    Button* b = Make(6, "Load");
    b->markColour = UiColours[Red];
    // Marks the first letter, the L of "Load".
    b->markIndex = 0;
    DrawButton(b, 0);
    EXPECT_GT(CountPixels(Inside, UiColours[Red]), 0);

    b->flags = ButtonDisplayOnly;  // a coloured mark is dropped from a grey label
    Redraw(b);
    EXPECT_EQ(CountPixels(Inside, UiColours[Red]), 0);

    b->markColour = MarkUnderline;  // the underline stays, in the label's colour
    Redraw(b);
    // The two counts differ only by the underline, since label and colour stay the same, so the
    // marked label must have more grey pixels.
    const int underlined = CountPixels(Inside, UiColours[DarkGrey]);
    b->markColour = 0;
    Redraw(b);
    EXPECT_GT(underlined, CountPixels(Inside, UiColours[DarkGrey]));
}

// The second argument of DrawButton tells a draw that follows an event from an ordinary one. In
// the first case, with a popup hovered, drawing is put off and both pages are flagged for redraw,
// so the button cannot be painted on its own across the popup.
TEST_F(LookTest, AfterAnEventOverAPopupTheWholePopupIsRedrawnInstead) {
    uitest::TestPage console(5, PageKindBase, {0, 90, 799, 599});
    // The button's area, 100 to 179 by 100 to 119, lies inside both pages, so the popup overlaps
    // the place where it would be drawn.
    uitest::TestPage popup(14, PageKindPopup, {90, 90, 300, 300});
    Button* b = Make(6, "OK");
    ShownPages.baseId = 5;
    ShownPages.popupId = 14;
    ShownPages.hovered = &popup;
    console.lastDrawnFrame = GetFrameCount() - 1;
    DrawButton(b, 1);
    EXPECT_TRUE(OutlineIs(Area, Marker));  // nothing drawn now
    EXPECT_EQ(popup.redraw, 1u);
    EXPECT_EQ(console.redraw, 1u);
    DrawButton(b, 0);  // an ordinary draw is not held back
    EXPECT_TRUE(OutlineIs(Area, UiColours[Charcoal]));
}

TEST_F(LookTest, RowLooks) {
    // 7: framed and black even when disabled; 16: filled with colour a when selected, no frame;
    // 17: framed and black, small font.
    Button* row = Make(7, "Row");
    row->flags = ButtonDisabled;
    DrawButton(row, 0);
    EXPECT_TRUE(OutlineIs(Area, UiColours[Charcoal]));
    EXPECT_EQ(Pixel(102, 102), 0);

    Button* pick = Make(16, "Pick");
    Redraw(pick);
    EXPECT_TRUE(OutlineIs(Area, Marker));
    pick->selected = 1;
    Redraw(pick);
    // The fill reaches the corner, which shows that a selected row is filled edge to edge and not
    // framed.
    EXPECT_EQ(Pixel(Area.x0, Area.y0), UiColours[Charcoal]);
    EXPECT_EQ(Pixel(102, 102), UiColours[Charcoal]);

    Button* nav = Make(17, "Nav");
    SetHoverButton(nav);
    Redraw(nav);
    EXPECT_TRUE(OutlineIs(Area, UiColours[White]));
    EXPECT_EQ(Pixel(102, 102), 0);

    // The ghost of a row without text is a Charcoal frame one pixel in from the sides.
    Button* empty = Make(7, nullptr);
    uitest::ClearFrame(Marker);
    DrawButtonGhost(empty, 0);
    EXPECT_TRUE(OutlineIs({Area.x0 + 1, Area.y0, Area.x1 - 1, Area.y1}, UiColours[Charcoal]));
    uitest::ClearFrame(Marker);
    DrawButtonGhost(row, 0);
    // A row that has text gets no frame in its ghost, only its label, and the label is white even
    // though the row is disabled.
    EXPECT_TRUE(OutlineIs({Area.x0 + 1, Area.y0, Area.x1 - 1, Area.y1}, Marker));
    EXPECT_GT(CountPixels(Inside, UiColours[White]), 0);
}

TEST_F(LookTest, ColumnRowFirstColumnWidth) {
    Button* b = CreateButton(GetButtonLook(11), 100, 100, 300, 20);
    b->labels[0].text = "Name";
    // In this look markColour carries the width of the first column instead of a colour. A
    // negative width asks for left alignment and a positive one for centring; the cast is needed
    // because the field is unsigned.
    b->markColour = static_cast<uint32_t>(-124);
    DrawButton(b, 0);
    // 101 to 224 is 124 pixels, the width given above.
    const Rect first = {101, 101, 224, 118};
    const int leftAligned = LeftmostColumn(first, UiColours[White]);
    EXPECT_GE(leftAligned, 103);
    EXPECT_LE(leftAligned, 105);
    b->markColour = 124;
    uitest::ClearFrame(Marker);
    DrawButton(b, 0);
    const int centred = LeftmostColumn(first, UiColours[White]);
    // (125 - 24) / 2 is 50, so the centred text must begin between 149 and 152, well clear of the
    // 103 to 105 allowed for the left-aligned one.
    EXPECT_GE(centred, 100 + (125 - 24) / 2 - 1);
    EXPECT_LE(centred, 100 + (125 - 24) / 2 + 2);

    // Display-only greys the first label; any flags grey the other two.
    b->labels[1].text = "9";
    b->labels[2].text = "x";
    b->markIndex = 20;
    b->flags = ButtonDim;
    uitest::ClearFrame(Marker);
    DrawButton(b, 0);
    EXPECT_GT(CountPixels(first, UiColours[White]), 0);
    EXPECT_GT(CountPixels({226, 101, 398, 118}, UiColours[DarkGrey]), 0);
}

// Works inwards through nested rectangles: outer frame, hover ring, inner frame, a black margin
// and the bar. userValue is the bar's length in pixels.
TEST_F(LookTest, SliderBar) {
    Button* b = CreateButton(GetButtonLook(15), 100, 100, 100, 14);  // x1 199, y1 113
    const Rect bar = {104, 104, 195, 109};
    b->userValue = 0;
    DrawButton(b, 0);
    EXPECT_TRUE(OutlineIs({100, 100, 199, 113}, UiColours[Charcoal]));
    EXPECT_TRUE(OutlineIs({102, 102, 197, 111}, UiColours[Charcoal]));
    // The inside of the inner frame is 103 to 196 by 103 to 110, which is 94 x 8 pixels, all black
    // while the value is 0.
    EXPECT_EQ(CountPixels({103, 103, 196, 110}, 0), 94 * 8);  // an empty bar

    b->userValue = 1000;  // beyond the width: the whole inner bar
    Redraw(b);
    // A value of 1000 is cut to the 92 columns from 104 to 195, 6 rows high. The two checks below
    // make sure that it does not spill into the black margin.
    EXPECT_EQ(CountPixels(bar, UiColours[White]), 92 * 6);
    EXPECT_EQ(Pixel(103, 105), 0);
    EXPECT_EQ(Pixel(196, 105), 0);

    b->userValue = 10;
    b->colours[0] = UiColours[Red];
    SetHoverButton(b);
    Redraw(b);
    EXPECT_EQ(CountPixels(bar, UiColours[Red]), 10 * 6);
    // Hover adds a white ring in the gap between the two frames and leaves the bar's colour alone.
    EXPECT_TRUE(OutlineIs({101, 101, 198, 112}, UiColours[White]));
    b->flags = ButtonDisplayOnly;
    Redraw(b);
    EXPECT_TRUE(OutlineIs({100, 100, 199, 113}, 0));
}

namespace {
// The draw routine is a plain function pointer and cannot capture anything, so it reports the
// button it was given through this global.
Button* gOwnerDrawn = nullptr;
void DrawOwner(Button* b) { gOwnerDrawn = b; }
}  // namespace

TEST_F(LookTest, OwnerDrawnCallsItsRoutine) {
    Button* b = Make(12);
    b->labels[0].draw = DrawOwner;
    DrawButton(b, 0);
    EXPECT_EQ(gOwnerDrawn, b);
    EXPECT_TRUE(OutlineIs(Area, UiColours[Charcoal]));
    b->flags = ButtonHidden;
    uitest::ClearFrame(Marker);
    // Calls the look directly instead of going through DrawButton, so this tests what the look
    // itself does with a hidden button.
    b->look->Draw(b, 0);
    EXPECT_TRUE(OutlineIs(Area, Marker));
}

// Uses no fixture because it is about the registry and not about drawing, so it starts the
// interface itself.
TEST(LookRegistry, ALookRegisteredTwiceReplacesTheFirst) {
    uitest::StartUi();
    ButtonLook* const first = GetButtonLook(6);
    ASSERT_NE(first, nullptr);
    // Constructing a look is what registers it: no other call is made, yet the lookup below
    // already returns this object.
    PlainButtonLook replacement(6, UiColours[Red], UiColours[Blue]);
    EXPECT_EQ(GetButtonLook(6), &replacement);
    EXPECT_STREQ(TextBox.title, "Info");
    EXPECT_STREQ(TextBox.body[0], "Button look 6 already defined!");
    EXPECT_EQ(GetButtonLook(99), nullptr);
    EXPECT_EQ(GetButtonLook(-1), nullptr);
    // By now number 6 is answered by the replacement; the other numbers must still have their own
    // looks.
    for (int32_t id : {6, 7, 9, 11, 12, 15, 16, 17, 18, 19, 20}) EXPECT_NE(GetButtonLook(id), nullptr) << id;
}

// The three labels hold the normal, grey and glow rays, and markIndex picks the frame, here 1.
// Every frame has its own colour, so the centre pixel tells which ray and frame were used and
// whether the glow was added.
TEST_F(LookTest, PictureButtonFramesAndGlow) {
    const auto normal = uitest::SolidRay(10, 10, {{200, 0, 0}, {0, 160, 0}, {0, 0, 160}});
    const auto grey = uitest::SolidRay(10, 10, {{40, 40, 40}, {80, 80, 80}});
    const auto glow = uitest::SolidRay(6, 6, {{0, 0, 64}, {64, 0, 0}});
    Button* b = Make(18);
    b->labels[0].ray = normal.get();
    b->labels[1].ray = grey.get();
    b->labels[2].ray = glow.get();
    b->markIndex = 1;
    const int cx = (Area.x0 + Area.x1) / 2, cy = (Area.y0 + Area.y1) / 2;
    DrawButton(b, 0);
    EXPECT_EQ(Pixel(cx, cy), uitest::Pixel565({0, 160, 0}));
    EXPECT_TRUE(OutlineIs(Area, Marker));  // no frame, no background

    SetHoverButton(b);  // frame 0 of the glow added on top
    Redraw(b);
    // The glow is added to the picture channel by channel: (0, 160, 0) plus (0, 0, 64) is (0, 160,
    // 64).
    EXPECT_EQ(Pixel(cx, cy), uitest::Pixel565({0, 160, 64}));
    // Four pixels from the centre is still on the 10-pixel picture but beyond the 6-pixel glow.
    EXPECT_EQ(Pixel(cx + 4, cy), uitest::Pixel565({0, 160, 0}));  // the glow is smaller
    b->selected = 1;  // and frame 1 for a selected button: the glow ray has two frames
    Redraw(b);
    EXPECT_EQ(Pixel(cx, cy), uitest::Pixel565({64, 160, 64}));

    b->colours[0] = UiColours[DarkGrey];  // unavailable: the grey ray, no glow
    Redraw(b);
    EXPECT_EQ(Pixel(cx, cy), uitest::Pixel565({80, 80, 80}));
    b->colours[0] = 0;
    // The second way to be unavailable: the flag alone brings up the grey ray, with the colour
    // back at 0.
    b->flags = ButtonDisplayOnly;
    Redraw(b);
    EXPECT_EQ(Pixel(cx, cy), uitest::Pixel565({80, 80, 80}));
    b->flags = ButtonDisabled;
    Redraw(b);
    EXPECT_EQ(Pixel(cx, cy), Marker);

    // Without a glow of its own the console's is used.
    b->flags = 0;
    b->selected = 0;
    b->labels[2].ray = nullptr;
    Redraw(b);
    // The button is still hovered, but with neither its own glow nor a console glow the plain
    // picture is drawn.
    EXPECT_EQ(Pixel(cx, cy), uitest::Pixel565({0, 160, 0}));
    ConsoleGlowRay = glow.get();
    Redraw(b);
    EXPECT_EQ(Pixel(cx, cy), uitest::Pixel565({0, 160, 64}));
    b->markIndex = 7;  // a frame the ray does not have: nothing
    Redraw(b);
    EXPECT_EQ(Pixel(cx, cy), Marker);
    // The global points at a ray owned by this test, so it is cleared before that ray is freed.
    ConsoleGlowRay = nullptr;
}

TEST_F(LookTest, ConsoleButtonFrames) {
    const auto first = uitest::SolidRay(8, 8, {{200, 0, 0}, {0, 160, 0}, {0, 0, 160}, {200, 200, 0}});
    const auto lit = uitest::SolidRay(8, 8, {{0, 200, 200}, {200, 0, 200}, {100, 100, 100}, {20, 20, 20}});
    const int cx = (Area.x0 + Area.x1) / 2, cy = (Area.y0 + Area.y1) / 2;
    Button* b = Make(19);
    b->labels[0].ray = first.get();
    b->labels[1].ray = lit.get();
    b->markIndex = 1;
    b->userValue = 1;
    DrawButton(b, 0);
    // With markIndex and userValue both 1, frame 2 is drawn, which is their sum. Hover uses the
    // same frame number in the second ray.
    EXPECT_EQ(Pixel(cx, cy), uitest::Pixel565({0, 0, 160}));
    SetHoverButton(b);
    Redraw(b);
    EXPECT_EQ(Pixel(cx, cy), uitest::Pixel565({100, 100, 100}));

    Button* c = Make(20);
    c->labels[0].ray = first.get();
    c->userValue = 1;
    SetHoverButton(nullptr);
    Redraw(c);
    EXPECT_EQ(Pixel(cx, cy), uitest::Pixel565({0, 160, 0}));
    // The ray has four frames, so its second half starts at 2 and userValue 1 leads to frame 3.
    c->selected = 1;  // the second half of the ray
    Redraw(c);
    EXPECT_EQ(Pixel(cx, cy), uitest::Pixel565({200, 200, 0}));
    c->flags = ButtonDim;
    Redraw(c);
    EXPECT_EQ(Pixel(cx, cy), Marker);
}

TEST_F(LookTest, PicturesAndMasksOnPlainButtons) {
    const int cx = (Area.x0 + Area.x1) / 2, cy = (Area.y0 + Area.y1) / 2;
    Button* b = Make(6);
    b->labelKind = LabelMask;
    const auto mask = uitest::SquareMask(4);
    const auto sprite = uitest::SolidSprite(6, 4, {250, 120, 0});
    b->labels[0].mask = mask.get();
    b->colours[0] = UiColours[Lime];
    DrawButton(b, 0);
    // A 4 x 4 mask covers 16 pixels, painted in the button's own colour.
    EXPECT_EQ(CountPixels(Inside, UiColours[Lime]), 16);
    EXPECT_EQ(Pixel(cx, cy), UiColours[Lime]);

    b->labelKind = LabelSpriteCaption;
    b->labels[0].sprite = sprite.get();
    Redraw(b);
    EXPECT_EQ(Pixel(cx, cy), uitest::Pixel565({250, 120, 0}));  // centred without a caption
    b->labels[1].text = "Cap";
    Redraw(b);
    // The caption moves the picture up by 5 pixels: (100 + 119 - 10) / 2 is 104, against 109
    // without it.
    EXPECT_EQ(Pixel(cx, (Area.y0 + Area.y1 - 10) / 2), uitest::Pixel565({250, 120, 0}));  // raised for it
    EXPECT_GT(CountPixels({Area.x0 + 1, Area.y1 - 14, Area.x1 - 1, Area.y1 - 1}, UiColours[White]), 0);

    b->labelKind = LabelSpriteText;
    // For this label kind the third colour slot is read as a width, so the picture is centred at x
    // 110 and the text starts from 120.
    b->colours[2] = 20;  // picture column width
    b->labels[1].text = "Txt";
    Redraw(b);
    EXPECT_EQ(Pixel(Area.x0 + 10, cy), uitest::Pixel565({250, 120, 0}));
    EXPECT_GT(CountPixels({Area.x0 + 20, Area.y0 + 1, Area.x0 + 40, Area.y1 - 1}, UiColours[White]), 0);
}

TEST_F(LookTest, ManeuverButtonsDrawTheirArrows) {
    // One-pixel arrows: bright and faint sets by facing, and the start mark.
    std::vector<uitest::Rgb> bright, faint;
    for (uint8_t f = 0; f < 8; ++f) {
        // Steps of 8 in green keep the eight facings distinct after the conversion to 565 pixels,
        // where green has steps of 4.
        bright.push_back({250, static_cast<uint8_t>(20 + 8 * f), 0});
        faint.push_back({0, static_cast<uint8_t>(20 + 8 * f), 250});
    }
    const auto arrows = uitest::SolidRay(1, 1, bright);
    const auto faintArrows = uitest::SolidRay(1, 1, faint);
    const auto start = uitest::SolidRay(1, 1, {{255, 255, 255}});
    ManeuverArrows = arrows.get();
    ManeuverFaintArrows = faintArrows.get();
    ManeuverStartMark = start.get();
    DrawManeuverIcon = DrawCombatManeuverIcon;
    CombatManeuver straight;
    for (int i = 0; i < 4; ++i) {
        straight.directions[i] = 2;  // to the right
        // The facing selects the arrow's frame, so the four steps must show frames 0 to 3 in turn.
        straight.facings[i] = static_cast<int16_t>(i);
    }
    Button* b = Make(9);
    b->labels[0].maneuver = &straight;
    b->colours[0] = UiColours[White];
    DrawButton(b, 0);
    EXPECT_TRUE(OutlineIs(Area, UiColours[Charcoal]));
    // A 20-pixel chain centred in the 80 x 20 button, starting on an even column and an odd row.
    EXPECT_EQ(Pixel(130, 109), UiColours[White]);
    // The chain starts at 100 + (80 - 20) / 2 = 130 and takes 5 pixels a step, which puts the
    // arrows at 135, 140, 145 and 150.
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(Pixel(130 + 5 * k, 109), uitest::Pixel565(bright[k - 1])) << k;

    b->flags = ButtonDisplayOnly;  // unavailable: faint start and faint arrows
    Redraw(b);
    EXPECT_EQ(Pixel(130, 109), uitest::Pixel565(faint[0]));
    // 145 is the third step, whose facing is 2.
    EXPECT_EQ(Pixel(145, 109), uitest::Pixel565(faint[2]));
    b->flags = ButtonHidden;
    uitest::ClearFrame(Marker);
    b->look->Draw(b, 0);
    EXPECT_EQ(Pixel(102, 102), Marker);  // no background for a hidden one
    EXPECT_TRUE(OutlineIs(Area, UiColours[Charcoal]));
    // These globals point at rays that are freed when the test ends, so they are reset here
    // together with the drawing hook.
    ManeuverArrows = ManeuverFaintArrows = ManeuverStartMark = nullptr;
    DrawManeuverIcon = nullptr;
}
