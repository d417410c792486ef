// Button: the pooled record of every clickable or drawn control, with its labels, colours,
// rectangle, look and handler, plus the button layer's shared state: hover, tooltip, keyboard
// focus and drag and drop. Pages build their buttons in Open and give them back in Close.
#pragma once
#include <cstdint>

#include "engine/clip_view.h"

class ButtonLook;
class ButtonHandler;
class Page;
struct RLSprite;
struct RLMask;
struct RlsRay;
struct CombatManeuver;
struct Button;

// A label is a text, or for picture buttons a picture; the look decides which by the label kind.
union ButtonLabel {
    const char* text;
    const RLSprite* sprite;
    const RLMask* mask;
    const RlsRay* ray;
    const CombatManeuver* maneuver;
    void (*draw)(Button* button);
};

// Flag values.
constexpr uint32_t ButtonDisplayOnly = 1;  // exactly 1: never hit, labels in DarkGrey
constexpr uint32_t ButtonDisabled = 2;     // bit: never hit, no frame
constexpr uint32_t ButtonHidden = 4;       // bit: not drawn, still hit
constexpr uint32_t ButtonDim = 8;          // exactly 8: frame and labels in NearBlack

// Label kinds.
constexpr uint8_t LabelText = 0;
constexpr uint8_t LabelMask = 1;
constexpr uint8_t LabelSpriteCaption = 2;
constexpr uint8_t LabelSpriteText = 3;

// Mark colour that underlines the marked character instead of recolouring it.
constexpr uint32_t MarkUnderline = 0xFFFFFFFFu;

struct Button {
    uint32_t flags = 0;
    Button* next = nullptr;
    ButtonLabel labels[3] = {};
    // Display pixel in the low 16 bits; 0 is the look's default. Label kind 3 keeps a width in
    // the third one.
    uint32_t colours[3] = {};
    const char* tooltip = nullptr;
    ButtonLook* look = nullptr;
    ButtonHandler* handler = nullptr;
    uint32_t markColour = 0;
    int16_t markIndex = 0;
    uint8_t selected = 0;
    uint8_t labelKind = 0;
    // Free for the handler and the page; wide enough to hold an object.
    intptr_t userValue = 0;
    Rect rect{};
    uint32_t dragMask = 0;
    uint32_t dropMask = 0;
};

// Frames a tooltip stays after the pointer came to rest on its button.
constexpr int32_t TooltipFrames = 20;

struct ButtonLayerState {
    Button* freeList = nullptr;
    Button* hovered = nullptr;
    Button* tooltipButton = nullptr;
    int32_t tooltipCountdown = 0;  // the game's frame lowers it while above 0
    Button* focused = nullptr;
    Button* dragSource = nullptr;
    Button* dragGhost = nullptr;
    Page* dragPage = nullptr;
    int32_t dragStartX = 0;
    int32_t dragStartY = 0;
};

extern ButtonLayerState ButtonLayer;

// Pool and geometry.
Button* AllocButton();
void ClearButton(Button* button);
// x of -1 leaves the rectangle unset.
Button* CreateButton(ButtonLook* look, int32_t x, int32_t y, int32_t width, int32_t height);
void SetButtonRect(Button* button, int32_t x, int32_t y, int32_t width, int32_t height);
// A new button at the end of a chain: tail points at the chain's last next link and moves on.
Button* AppendButton(Button**& tail, ButtonLook* look, int32_t x, int32_t y, int32_t width, int32_t height);
// The label's two colours.
void SetLabelColour(Button* button, uint16_t colour);
// Every colour of the button, label and frame alike.
void SetAllColours(Button* button, uint16_t colour);
// Gives a whole chain back to the pool, first forgetting it as hovered, tooltip, focus or drag source.
void FreeButtonList(Button* first);
Rect GetButtonRect(const Button* button);
ButtonLabel* GetButtonLabels(Button* button);
void SetButtonDragMasks(Button* button, uint32_t dragMask, uint32_t dropMask);
uint32_t GetDropMask(const Button* button);
// The first colour is DarkGrey: the common handlers ignore clicks on the button.
bool IsButtonUnavailable(const Button* button);

// Drawing and events.
void DrawButton(Button* button, uint32_t afterEvent);
void DrawButtonGhost(Button* button, uint32_t argument);
void DrawButtonHighlight(Button* button);
// The handler's answer; a nonzero answer redraws the button. 0 for a disabled button.
uint32_t ButtonEvent(Button* button, uint32_t type);
uint32_t RefreshButton(Button* button, uint32_t noDraw);

// Hover, tooltip and focus.
Button* GetHoverButton();
void SetHoverButton(Button* button);
void SetTooltipButton(Button* button);
Button* GetFocusedButton();
void SetFocusedButton(Button* button);

// Drag and drop.
uint32_t CanDragButton(Button* button, uint32_t skipHandler);
void StartDrag(Button* button);
void EndDrag();
void DropOnButton(Button* button, Button* target);
Button* GetDragButton();
// Run by the page manager after every event a page received.
void DragAndDropStep(uint32_t type);
// Draws the dragged button's ghost under the pointer; 0 when nothing is dragged.
uint32_t DrawDragGhost(uint32_t argument);
