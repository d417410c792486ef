/*
 * Keeps the pool of buttons and the state they share in ButtonLayer: hover, tooltip, focus and
 * drag. Records come from AllocButton, are chained through next, and go back as a whole chain
 * through FreeButtonList, which first clears the shared pointers to them. Events and drawing are
 * passed on to the button's handler and look, either of which may be absent. A drag runs from
 * StartDrag through DragAndDropStep to EndDrag, with DrawDragGhost drawing a copy of the source at
 * the pointer.
 */
#include "ui/button.h"

#include <memory>
#include <vector>

#include "engine/engine_config.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "ui/button_handler.h"
#include "ui/button_looks.h"
#include "ui/page_manager.h"

ButtonLayerState ButtonLayer;

namespace {
// Every record ever made; the free list threads through the ones given back.
std::vector<std::unique_ptr<Button>> gButtonStore;
}  // namespace

Button* AllocButton() {
    Button* button = ButtonLayer.freeList;
    if (button) {
        ButtonLayer.freeList = button->next;
    } else {
        // The store owns each record through its own pointer, so growth of the vector does not
        // move buttons that others point to.
        gButtonStore.push_back(std::make_unique<Button>());
        button = gButtonStore.back().get();
    }
    // Clearing also cuts the link into the free list, which is why next is read before this.
    ClearButton(button);
    return button;
}

void ClearButton(Button* button) { *button = Button{}; }

Button* CreateButton(ButtonLook* look, int32_t x, int32_t y, int32_t width, int32_t height) {
    Button* button = AllocButton();
    button->look = look;
    if (x != -1) SetButtonRect(button, x, y, width, height);
    return button;
}

void SetButtonRect(Button* button, int32_t x, int32_t y, int32_t width, int32_t height) {
    // The corners are inclusive: x 10 with width 20 gives x1 = 29. Code that wants the width back
    // must add 1.
    button->rect = {x, y, x + width - 1, y + height - 1};
}

// The caller starts with tail at the address of its list head, so the first button needs no
// special case.
Button* AppendButton(Button**& tail, ButtonLook* look, int32_t x, int32_t y, int32_t width, int32_t height) {
    Button* const button = CreateButton(look, x, y, width, height);
    *tail = button;
    tail = &button->next;
    return button;
}

void SetLabelColour(Button* button, uint16_t colour) { button->colours[0] = button->colours[1] = colour; }

// This includes the third entry, so for label kind 3 it overwrites the width kept there; set that
// width afterwards.
void SetAllColours(Button* button, uint16_t colour) {
    for (uint32_t& c : button->colours) c = colour;
}

// Give a chain back once only: a second time would link the end of the free list to its own head
// and close it into a ring.
void FreeButtonList(Button* first) {
    if (!first) return;
    Button* last = first;
    for (Button* b = first; b; b = b->next) {
        if (b == ButtonLayer.hovered) ButtonLayer.hovered = nullptr;
        if (b == ButtonLayer.tooltipButton) {
            ButtonLayer.tooltipButton = nullptr;
            ButtonLayer.tooltipCountdown = 0;
        }
        // A focus left on a pooled record would later be redrawn as whatever button reuses it.
        if (b == ButtonLayer.focused) ButtonLayer.focused = nullptr;
        if (b == ButtonLayer.dragSource) EndDrag();
        last = b;
    }
    last->next = ButtonLayer.freeList;
    ButtonLayer.freeList = first;
}

Rect GetButtonRect(const Button* button) { return button->rect; }
ButtonLabel* GetButtonLabels(Button* button) { return button->labels; }

void SetButtonDragMasks(Button* button, uint32_t dragMask, uint32_t dropMask) {
    button->dragMask = dragMask;
    button->dropMask = dropMask;
}

uint32_t GetDropMask(const Button* button) { return button->dropMask; }

bool IsButtonUnavailable(const Button* button) {
    // Compares the low 16 bits, where the pixel is. A colour of 0 means the look's default and
    // never counts as unavailable.
    return button && button->colours[0] != 0 && static_cast<uint16_t>(button->colours[0]) == UiColours[DarkGrey];
}

void DrawButton(Button* button, uint32_t afterEvent) {
    if (!button || (button->flags & ButtonHidden) || !button->look) return;
    button->look->Draw(button, afterEvent);
}

void DrawButtonGhost(Button* button, uint32_t argument) {
    if (!button || (button->flags & ButtonHidden) || !button->look) return;
    button->look->DrawGhost(button, argument);
}

void DrawButtonHighlight(Button* button) {
    if (!button || (button->flags & ButtonHidden) || !button->look) return;
    button->look->DrawHighlight(button);
}

uint32_t ButtonEvent(Button* button, uint32_t type) {
    if (!button || (button->flags & ButtonDisabled)) return 0;
    const uint32_t handled = button->handler ? button->handler->OnEvent(button, type) : 0;
    if (handled) DrawButton(button, 1);
    return handled;
}

// The noDraw flag suppresses the drawing alone; the handler still refreshes the button.
uint32_t RefreshButton(Button* button, uint32_t noDraw) {
    const uint32_t changed = button->handler ? button->handler->Refresh(button) : 0;
    if (changed && !noDraw) DrawButton(button, 0);
    return changed;
}

Button* GetHoverButton() { return ButtonLayer.hovered; }

void SetHoverButton(Button* button) {
    // Repeated calls for the same button do not restart the tooltip countdown.
    if (button == ButtonLayer.hovered) return;
    ButtonLayer.hovered = button;
    SetTooltipButton(button);
}

void SetTooltipButton(Button* button) {
    if (button == ButtonLayer.tooltipButton) return;
    if (button && button->tooltip) {
        ButtonLayer.tooltipButton = button;
        ButtonLayer.tooltipCountdown = TooltipFrames;
    } else {
        ButtonLayer.tooltipButton = nullptr;
        ButtonLayer.tooltipCountdown = 0;
    }
}

Button* GetFocusedButton() { return ButtonLayer.focused; }

void SetFocusedButton(Button* button) {
    Button* const old = ButtonLayer.focused;
    // Changed before the redraws, so a look that reads the focus while drawing finds the new state
    // for both buttons.
    ButtonLayer.focused = button;
    if (old) DrawButtonHighlight(old);
    if (button) DrawButtonHighlight(button);
}

// Returns the drag mask, to be matched against a target's drop mask: 6 against 4 shares a bit and
// fits, 2 against 4 does not. A refusal by the handler gives 0, which fits nothing.
uint32_t CanDragButton(Button* button, uint32_t skipHandler) {
    const uint32_t mask = button->dragMask;
    if (mask && !skipHandler && button->handler && !button->handler->CanDrag(button)) return 0;
    return mask;
}

namespace {
void TakeDragGhost() {
    // The ghost is taken from the pool once and then reused for later drags.
    if (!ButtonLayer.dragGhost) ButtonLayer.dragGhost = AllocButton();
}
}  // namespace

void StartDrag(Button* button) {
    TakeDragGhost();
    ButtonLayer.dragSource = button;
    ButtonLayer.dragPage = ShownPages.hovered;
    *ButtonLayer.dragGhost = *button;
    // The copy also took the source's link; cutting it keeps the ghost out of the page's chain.
    ButtonLayer.dragGhost->next = nullptr;
}

void EndDrag() {
    ButtonLayer.dragSource = nullptr;
    ButtonLayer.dragPage = nullptr;
}

void DropOnButton(Button* button, Button* target) {
    if (button->handler) button->handler->OnDrop(button, target);
}

Button* GetDragButton() { return ButtonLayer.dragSource; }

void DragAndDropStep(uint32_t type) {
    TakeDragGhost();
    const bool shift = IsShiftDown() != 0;
    // A drag lasts only while the pointer stays over the page where it began and shift is up.
    if (ButtonLayer.dragSource && (ShownPages.hovered != ButtonLayer.dragPage || shift)) EndDrag();
    if (shift) return;
    Button* const hovered = ButtonLayer.hovered;
    if (type == EventLeftPress) {
        if (!ButtonLayer.dragSource && hovered && CanDragButton(hovered, 0)) {
            ButtonLayer.dragStartX = MouseX;
            ButtonLayer.dragStartY = MouseY;
            StartDrag(hovered);
        }
    } else if (type == EventLeftClick) {
        Button* const source = ButtonLayer.dragSource;
        if (source) {
            // The handler is asked again at the drop and can still refuse. The drag ends after
            // OnDrop, which can therefore still find the source through GetDragButton.
            if (hovered && (hovered->dropMask & CanDragButton(source, 0))) DropOnButton(source, hovered);
            EndDrag();
        }
    }
}

uint32_t DrawDragGhost(uint32_t argument) {
    const Button* const source = ButtonLayer.dragSource;
    if (!source) return 0;
    const int32_t width = source->rect.x1 - source->rect.x0 + 1;
    const int32_t height = source->rect.y1 - source->rect.y0 + 1;
    // Keeps the grip point: a button at 100 pressed at 105 is drawn at 200 when the pointer is at
    // 205.
    int32_t x = MouseX - ButtonLayer.dragStartX + source->rect.x0;
    int32_t y = MouseY - ButtonLayer.dragStartY + source->rect.y0;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    // Holds the ghost inside the screen: on a width of 640, a ghost 50 wide at 600 moves to 590.
    if (x + width - 1 >= ScreenWidth) x = ScreenWidth - width;
    if (y + height - 1 >= ScreenHeight) y = ScreenHeight - height;
    SetButtonRect(ButtonLayer.dragGhost, x, y, width, height);
    DrawButtonGhost(ButtonLayer.dragGhost, argument);
    return 1;
}
