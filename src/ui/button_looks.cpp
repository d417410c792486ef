/*
 * Draws buttons in a set of styles, each an object found by id in a registry of plain pointers.
 * CreateButtonLooks builds the objects and keeps ownership, while the ButtonLook constructor
 * registers them and the destructor takes them out again. A Draw call goes from state checks to
 * background and frame, then to the labels, mostly through the shared DrawButtonFace. The looks
 * keep no per-button state: the same button fields are read differently by different looks, so a
 * button's fields must be filled for the look it uses. The interface colours have to exist before
 * the looks are built.
 */
#include "ui/button_looks.h"

#include <memory>
#include <vector>

#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/fonts.h"
#include "engine/growable_arrays.h"
#include "engine/lines.h"
#include "engine/messages.h"
#include "engine/pixel_format.h"
#include "engine/rl_mask.h"
#include "engine/rl_sprite.h"
#include "ui/button.h"
#include "ui/page_manager.h"

uint32_t OpaqueButtons = 0;
const RlsRay* ConsoleGlowRay = nullptr;
void (*DrawManeuverIcon)(const CombatManeuver*, uint16_t*, const Rect*, uint16_t) = nullptr;

namespace {
PtrArray gLookRegistry;
bool gRegistryReady = false;
// Owns the looks, whereas the registry only points to them. Being declared after the registry, it
// is destroyed first at exit, so the look destructors can still reach the registry.
std::vector<std::unique_ptr<ButtonLook>> gBuiltLooks;

PtrArray& Registry() {
    if (!gRegistryReady) {
        PtrArrayInit16(&gLookRegistry);
        gRegistryReady = true;
    }
    return gLookRegistry;
}

// DrawString alignments.
constexpr int32_t AlignCentre = 0;
constexpr int32_t AlignRight = 1;
constexpr int32_t AlignLeft = 2;

bool IsHovered(const Button* b) { return GetHoverButton() == b; }

// A stored colour of 0 means "not set" and selects the fallback, so a button cannot ask for black
// this way.
uint16_t OwnColour(const Button* b, int32_t i, uint16_t fallback) {
    return b->colours[i] ? static_cast<uint16_t>(b->colours[i]) : fallback;
}

// The text looks' colour of label i: DarkGrey for display-only, NearBlack for dim, else its own.
uint16_t LabelColour(const Button* b, int32_t i, uint16_t fallback) {
    if (b->flags == ButtonDisplayOnly) return UiColours[DarkGrey];
    if (b->flags == ButtonDim) return UiColours[NearBlack];
    return OwnColour(b, i, fallback);
}

bool IsEmptyText(const char* text) { return !text || !*text; }

struct LabelStyle {
    int32_t slot = 2;
    int32_t shadow = 1;
    int32_t captionRows = 14;  // height of the caption band above the bottom edge
};

// The three text labels in a rectangle: centre, left, right; the first two carry the key mark.
void DrawTextLabels(const Button* b, const Rect& r, const LabelStyle& style, uint16_t fallback) {
    static constexpr int32_t Align[3] = {AlignCentre, AlignLeft, AlignRight};
    for (int32_t i = 0; i < 3; ++i) {
        const char* const text = b->labels[i].text;
        if (!text) continue;
        const uint16_t colour = LabelColour(b, i, fallback);
        uint32_t mark = 0;
        int32_t markIndex = 0;
        // Only the centre and left labels can carry the mark. A dark grey label loses it unless
        // the mark is an underline, so a coloured key letter does not stand out on a greyed
        // button.
        if (i < 2 && b->markColour != 0 && (b->markColour == MarkUnderline || colour != UiColours[DarkGrey])) {
            mark = b->markColour;
            markIndex = b->markIndex;
        }
        DrawString(&r, colour, style.slot, Align[i], text, style.shadow, 0, mark, markIndex, 0);
    }
}

int32_t CentreX(const Rect& r) { return (r.x0 + r.x1) / 2; }
int32_t CentreY(const Rect& r) { return (r.y0 + r.y1) / 2; }

// Labels and pictures by label kind, shared by the text looks.
void DrawButtonFace(const Button* b, const LabelStyle& style, uint16_t fallback) {
    const Rect& r = b->rect;
    switch (b->labelKind) {
        case LabelSpriteCaption: {
            if (!b->labels[0].sprite) break;
            const char* const caption = b->labels[1].text;
            // With a caption the picture moves up 5 pixels to make room: for y0 = 0 and y1 = 60
            // its centre is 25 instead of 30, and the default caption band covers 46 to 60.
            const int32_t y = caption ? (r.y0 + r.y1 - 10) / 2 : CentreY(r);
            DrawSprite(FrameBuffer, CentreX(r), y, b->labels[0].sprite, 0);
            if (caption) {
                const Rect band = {r.x0, r.y1 - style.captionRows, r.x1, r.y1};
                DrawString(&band, LabelColour(b, 1, fallback), style.slot, AlignCentre, caption, style.shadow);
            }
            break;
        }
        case LabelSpriteText: {
            // In this label kind the third colour field holds the width of the picture column, not
            // a colour. With x0 = 100 and width 40 the picture is centred on 120 and the text
            // starts at 140. A zero width draws neither.
            const int32_t width = static_cast<int32_t>(b->colours[2]);
            if (!b->labels[0].sprite || !width) break;
            DrawSprite(FrameBuffer, r.x0 + width / 2, CentreY(r), b->labels[0].sprite, 0);
            if (b->labels[1].text) {
                const Rect text = {r.x0 + width, r.y0, r.x1, r.y1};
                DrawString(&text, LabelColour(b, 1, fallback), style.slot, AlignLeft, b->labels[1].text, style.shadow);
            }
            break;
        }
        case LabelMask:
            // The mask takes the button's own colour directly, so unlike the text labels it does
            // not change for display-only or dim buttons.
            if (b->labels[0].mask)
                DrawRLMask(FrameBuffer, CentreX(r), CentreY(r), b->labels[0].mask, OwnColour(b, 0, fallback));
            break;
        default: {
            const Rect narrowed = {r.x0 + 5, r.y0, r.x1 - 5, r.y1};
            DrawTextLabels(b, narrowed, style, fallback);
            break;
        }
    }
}

// Frame colour of the two-colour looks: b when hovered (normal buttons only), NearBlack when dim.
uint16_t FrameColour(const TwoColourLook* look, const Button* b) {
    if (b->flags == 0 && IsHovered(b)) return look->colourB;
    if (b->flags == ButtonDim) return UiColours[NearBlack];
    return look->colourA;
}

// Differs from FrameColour in leaving a dim button's frame at the normal colour.
uint16_t HoverFrameColour(const TwoColourLook* look, const Button* b) {
    return b->flags == 0 && IsHovered(b) ? look->colourB : look->colourA;
}

void Outline(const Rect& r, uint16_t colour) { DrawRectOutline(FrameBuffer, &r, colour, 0); }
void FillBlack(const Rect& r) { FillRect(FrameBuffer, &r, 0); }

// A highlight drawn after an event over a popup waits for the popup's full redraw instead.
bool AfterEventAllowsDrawing(uint32_t afterEvent) { return !afterEvent || RedrawUnderHoveredPopup(); }

// Ghost of the row looks: the labels in White over a frame only when there is no text.
void DrawRowGhost(const Button* b, int32_t slot) {
    // The frame is inset by 1 pixel on each side and the text by 3 more, so for x0 = 10 they start
    // at 11 and 14.
    const Rect r = {b->rect.x0 + 1, b->rect.y0, b->rect.x1 - 1, b->rect.y1};
    // Picture rows carry a picture in their first label, never an empty one.
    if (b->labelKind != LabelText) return;
    if (IsEmptyText(b->labels[0].text) && IsEmptyText(b->labels[1].text)) Outline(r, UiColours[Charcoal]);
    const Rect text = {r.x0 + 3, r.y0, r.x1 - 3, r.y1};
    static constexpr int32_t Align[3] = {AlignCentre, AlignLeft, AlignRight};
    for (int32_t i = 0; i < 3; ++i)
        if (b->labels[i].text) DrawString(&text, UiColours[White], slot, Align[i], b->labels[i].text);
}

const RLSprite* RayFrame(const RlsRay* ray, int32_t frame) { return ray ? RlsRayFrame(ray, frame) : nullptr; }

}  // namespace

// Registration happens while only the base part exists, so the look must not be fetched and drawn
// until the derived constructor has finished.
ButtonLook::ButtonLook(int32_t lookId) : id(lookId) { ButtonLookInit(this, lookId); }

ButtonLook::~ButtonLook() {
    // The slot is cleared only if it still holds this look, so destroying a replaced look does not
    // remove its successor.
    if (gRegistryReady && PtrArrayGetAt(&gLookRegistry, id) == this) PtrArraySetAtGrow(&gLookRegistry, id, nullptr);
}

// By default the ghost is the normal drawing, and the argument arrives in Draw as its afterEvent
// flag.
void ButtonLook::DrawGhost(Button* button, uint32_t argument) { Draw(button, argument); }
void ButtonLook::DrawHighlight(Button*) {}

void ButtonLookInit(ButtonLook* look, int32_t id) {
    look->id = id;
    PtrArray& registry = Registry();
    if (PtrArrayGetAt(&registry, id)) InfoMessage("Button look %d already defined!", id);
    PtrArraySetAtGrow(&registry, id, look);
}

ButtonLook* GetButtonLook(int32_t id) { return static_cast<ButtonLook*>(PtrArrayGetAt(&Registry(), id)); }

TwoColourLook::TwoColourLook(int32_t lookId, uint16_t a, uint16_t b) : ButtonLook(lookId), colourA(a), colourB(b) {}

void TwoColourLook::DrawHighlight(Button* button) {
    // Buttons with any state flag do not react to hovering, so their frame stays as Draw left it.
    // For the others just the outline is repainted, without touching the labels, and the area is
    // marked dirty here.
    if (button->flags != 0) return;
    Outline(button->rect, IsHovered(button) ? colourB : colourA);
    AddDirtyRect(&button->rect);
}

void PlainButtonLook::Draw(Button* b, uint32_t afterEvent) {
    if (!AfterEventAllowsDrawing(afterEvent)) return;
    // Disabled and hidden buttons lose their background and frame, but the face below is still
    // drawn.
    if (!(b->flags & (ButtonDisabled | ButtonHidden))) {
        if (OpaqueButtons) FillBlack(b->rect);
        Outline(b->rect, FrameColour(this, b));
    }
    DrawButtonFace(b, LabelStyle{}, colourB);
}

void ListRowLook::Draw(Button* b, uint32_t afterEvent) {
    if (!AfterEventAllowsDrawing(afterEvent)) return;
    FillBlack(b->rect);
    Outline(b->rect, FrameColour(this, b));
    DrawButtonFace(b, LabelStyle{2, 0, 14}, colourB);
}

void ListRowLook::DrawGhost(Button* b, uint32_t) { DrawRowGhost(b, 2); }

// Reads the colour table at construction and stores the values, so the table must be filled by
// then.
ManeuverButtonLook::ManeuverButtonLook(int32_t lookId) : TwoColourLook(lookId, UiColours[Charcoal], UiColours[White]) {}

void ManeuverButtonLook::Draw(Button* b, uint32_t afterEvent) {
    if (!AfterEventAllowsDrawing(afterEvent)) return;
    if (b->flags != ButtonHidden) FillBlack(b->rect);
    Outline(b->rect, HoverFrameColour(this, b));
    // Any nonzero flag greys the icon, whereas the text looks grey only display-only labels and
    // use NearBlack for dim ones.
    const uint16_t colour = b->flags >= 1 ? UiColours[DarkGrey] : OwnColour(b, 0, colourB);
    if (DrawManeuverIcon) DrawManeuverIcon(b->labels[0].maneuver, FrameBuffer, &b->rect, colour);
}

void ColumnRowLook::Draw(Button* b, uint32_t afterEvent) {
    if (!AfterEventAllowsDrawing(afterEvent)) return;
    const Rect& r = b->rect;
    if (OpaqueButtons && b->flags != ButtonHidden) FillBlack(r);
    Outline(r, HoverFrameColour(this, b));

    // The mark colour field holds the first column's width; negative left-aligns its label.
    const int32_t field = static_cast<int32_t>(b->markColour);
    // Zero splits the row in half, and the sign only chooses the alignment. For x0 = 100 and x1 =
    // 299, field 0 gives a width of 100. Field -80 gives width 80 with a 3-pixel indent, so the
    // first column covers 103 to 183.
    const int32_t width = field == 0 ? (r.x1 - r.x0 + 1) / 2 : (field < 0 ? -field : field);
    const int32_t left = r.x0 + (field < 0 ? 3 : 0);
    // The name is greyed only on display-only rows, while the other two columns are greyed by any
    // nonzero flag.
    const uint16_t firstColour = b->flags == ButtonDisplayOnly ? UiColours[DarkGrey] : OwnColour(b, 0, colourB);
    const uint16_t otherGrey = UiColours[DarkGrey];
    const Rect first = {left, r.y0, left + width, r.y1};
    if (b->labels[0].text)
        DrawString(&first, firstColour, 2, field < 0 ? AlignLeft : AlignCentre, b->labels[0].text, 1);
    // The mark index serves as the middle column's width here: starting at 183 with an index of
    // 30, it ends at 213 and the value column takes the rest up to x1.
    const Rect middle = {first.x1, r.y0, first.x1 + b->markIndex, r.y1};
    if (b->labels[2].text)
        DrawString(&middle, b->flags >= 1 ? otherGrey : OwnColour(b, 2, colourB), 0, AlignCentre, b->labels[2].text, 1);
    const Rect last = {middle.x1, r.y0, r.x1, r.y1};
    if (b->labels[1].text)
        DrawString(&last, b->flags >= 1 ? otherGrey : OwnColour(b, 1, colourB), 0, AlignCentre, b->labels[1].text, 1, 0,
                   0, 0, 1);
}

void OwnerDrawnLook::Draw(Button* b, uint32_t afterEvent) {
    if (!AfterEventAllowsDrawing(afterEvent)) return;
    if (!(b->flags & (ButtonDisabled | ButtonHidden))) Outline(b->rect, FrameColour(this, b));
    // The routine runs after the frame and in every button state, so it can paint over the outline
    // and has to look at the flags itself if it should differ when disabled or hidden.
    if (b->labels[0].draw) b->labels[0].draw(b);
}

void SelectableRowLook::Draw(Button* b, uint32_t afterEvent) {
    if (!AfterEventAllowsDrawing(afterEvent)) return;
    // An unselected row paints no background, so whatever the frame buffer already holds stays
    // behind its labels.
    if (b->selected) FillRect(FrameBuffer, &b->rect, colourA);
    DrawButtonFace(b, LabelStyle{2, 0, 14}, colourB);
}

void NavigationRowLook::Draw(Button* b, uint32_t afterEvent) {
    if (!AfterEventAllowsDrawing(afterEvent)) return;
    FillBlack(b->rect);
    Outline(b->rect, FrameColour(this, b));
    // Uses font slot 0 and a 10-row caption band, where the other text looks use slot 2 and 14
    // rows. DrawGhost must pass the same slot to keep the dragged text alike.
    DrawButtonFace(b, LabelStyle{0, 0, 10}, colourB);
}

void NavigationRowLook::DrawGhost(Button* b, uint32_t) { DrawRowGhost(b, 0); }

SliderLook::SliderLook(int32_t lookId, uint16_t background, uint16_t fill, uint16_t frameColour, uint16_t hovered)
    : ButtonLook(lookId), barBackground(background), barFill(fill), frame(frameColour), hoveredFrame(hovered) {}

void SliderLook::DrawHighlight(Button* b) {
    uint16_t colour = frame;
    if (b->flags == 0 && IsHovered(b)) colour = hoveredFrame;
    else if (b->flags == ButtonDisplayOnly) colour = 0;
    // Three nested one-pixel rings make a 3-pixel border, which is why the bar area in Draw and
    // the range in SliderValueAt both start 3 pixels in.
    for (int32_t inset = 0; inset < 3; ++inset) {
        const Rect ring = {b->rect.x0 + inset, b->rect.y0 + inset, b->rect.x1 - inset, b->rect.y1 - inset};
        Outline(ring, colour);
    }
}

void SliderLook::Draw(Button* b, uint32_t) {
    DrawHighlight(b);
    const Rect& r = b->rect;
    const Rect inner = {r.x0 + 3, r.y0 + 3, r.x1 - 3, r.y1 - 3};
    FillRect(FrameBuffer, &inner, barBackground);
    intptr_t value = b->userValue;
    // Equals the largest position SliderValueAt returns, so the two must change together. For x0 =
    // 10 and x1 = 113 it is 96, and the fill then runs from 14 to 109, which is x1 - 4.
    const intptr_t full = r.x1 - r.x0 - 7;
    if (value > full) value = full;
    if (value < 0) value = 0;
    // Zero is skipped because the right edge, x0 + 3, would lie left of the left edge, x0 + 4.
    if (value)
        FillBox(FrameBuffer, r.x0 + 4, r.y0 + 4, r.x0 + 3 + static_cast<int32_t>(value), r.y1 - 4,
                OwnColour(b, 0, barFill));
}

void PictureButtonLook::Draw(Button* b, uint32_t) {
    if (b->flags >= 2 || !b->labels[0].sprite) return;
    const Rect& r = b->rect;
    const RLSprite* picture = nullptr;
    const bool available = b->flags != ButtonDisplayOnly && !IsButtonUnavailable(b);
    // For this look LabelText means that the labels hold rays rather than strings: normal picture,
    // unavailable picture and glow. Without an unavailable picture the normal one is used, and the
    // mark index picks the frame.
    if (b->labelKind == LabelText) {
        const RlsRay* ray = b->labels[0].ray;
        if (!available && b->labels[1].ray) ray = b->labels[1].ray;
        picture = RayFrame(ray, b->markIndex);
    } else {
        picture = b->labels[0].sprite;
    }
    if (!picture) return;
    // Translucent edges blend over whatever is in the frame: start from the clean background.
    if (!picture->blends.empty() && TheScreenCanvas && TheScreenCanvas->secondBuffer)
        CopyRect(FrameBuffer, TheScreenCanvas->secondBuffer, &r);
    DrawSprite(FrameBuffer, CentreX(r), CentreY(r), picture, 0);
    if (b->labelKind != LabelText || !available) return;
    const RlsRay* const glow = b->labels[2].ray ? b->labels[2].ray : ConsoleGlowRay;
    if (!glow) return;
    // The selected glow needs a ray of exactly two frames. It is drawn before the hover glow, and
    // a button that is both selected and hovered gets both added.
    if (b->selected && glow->frameCount == 2)
        DrawSpriteAdditive(FrameBuffer, CentreX(r), CentreY(r), RlsRayFrame(glow, 1), 1);
    if (IsHovered(b)) DrawSpriteAdditive(FrameBuffer, CentreX(r), CentreY(r), RlsRayFrame(glow, 0), 1);
}

void PictureButtonLook::DrawHighlight(Button* b) {
    // Single-sprite buttons have no glow, so hovering changes nothing and they are not redrawn.
    if (b->labelKind == LabelText && b->flags < 2) Draw(b, 0);
}

void ConsoleRayLook::Draw(Button* b, uint32_t afterEvent) {
    if (!AfterEventAllowsDrawing(afterEvent)) return;
    if (b->flags != 0) return;
    const bool lit = b->selected || IsHovered(b);
    const RlsRay* const ray = lit ? b->labels[1].ray : b->labels[0].ray;
    // The mark index is the button's base frame and the user value an offset from it; both rays
    // must therefore use the same frame order.
    DrawSprite(FrameBuffer, CentreX(b->rect), CentreY(b->rect),
               RayFrame(ray, b->markIndex + static_cast<int32_t>(b->userValue)), 0);
}

void ConsoleRayLook::DrawHighlight(Button* b) { Draw(b, 0); }

void ConsoleFrameLook::Draw(Button* b, uint32_t afterEvent) {
    if (!AfterEventAllowsDrawing(afterEvent)) return;
    const RlsRay* const ray = b->labels[0].ray;
    if (b->flags != 0 || !ray) return;
    int32_t frame = static_cast<int32_t>(b->userValue);
    // The second half of the ray holds the lit frames in the same order. With 8 frames and user
    // value 2, the normal frame is 2 and the lit one 6.
    if (b->selected || IsHovered(b)) frame += static_cast<int32_t>(ray->frameCount / 2);
    DrawSprite(FrameBuffer, CentreX(b->rect), CentreY(b->rect), RayFrame(ray, frame), 0);
}

// Passing 0 skips the popup test in Draw, so the hover change is painted at once.
void ConsoleFrameLook::DrawHighlight(Button* b) { Draw(b, 0); }

// Meant to run once: a second call would report each id as already defined and replace the
// registered looks, while the earlier objects stay in memory. Colours are copied into the looks,
// so later changes to the table do not reach these copies.
void CreateButtonLooks() {
    const uint16_t charcoal = UiColours[Charcoal];
    const uint16_t white = UiColours[White];
    gBuiltLooks.push_back(std::make_unique<SliderLook>(15, 0, white, charcoal, white));
    gBuiltLooks.push_back(std::make_unique<SelectableRowLook>(16, charcoal, white));
    gBuiltLooks.push_back(std::make_unique<PictureButtonLook>(18));
    gBuiltLooks.push_back(std::make_unique<ConsoleRayLook>(19));
    gBuiltLooks.push_back(std::make_unique<ConsoleFrameLook>(20));
    gBuiltLooks.push_back(std::make_unique<PlainButtonLook>(6, charcoal, white));
    gBuiltLooks.push_back(std::make_unique<ListRowLook>(7, charcoal, white));
    gBuiltLooks.push_back(std::make_unique<NavigationRowLook>(17, charcoal, white));
    gBuiltLooks.push_back(std::make_unique<ColumnRowLook>(11, charcoal, white));
    gBuiltLooks.push_back(std::make_unique<ManeuverButtonLook>(9));
    gBuiltLooks.push_back(std::make_unique<OwnerDrawnLook>(12, charcoal, white));
}
