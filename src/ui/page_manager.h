// The page manager: which pages are shown in the four layers (one base page, up to 8 full pages,
// up to 8 overlays, one popup), the popup return stack, delivery of each input event to the
// topmost page under the pointer, and the per-frame pass that lets every shown page draw or
// update itself. The game's frame feeds it; pages and handlers show and close pages through it.
#pragma once
#include <cstdint>

#include "engine/clip_view.h"
#include "engine/input_events.h"

class Page;

constexpr int32_t MaxFullPages = 8;
constexpr int32_t MaxOverlays = 8;
constexpr int32_t PopupStackSize = 32;

struct ShownPagesState {
    int32_t baseId = 0;
    int32_t fullIds[MaxFullPages] = {};  // index 0 is the top of the layer
    int32_t fullCount = 0;
    int32_t overlayIds[MaxOverlays] = {};  // index 0 is the top of the layer
    int32_t overlayCount = 0;
    int32_t popupId = 0;
    int32_t popupLevel = 0;
    int32_t popupIdStack[PopupStackSize] = {};
    int32_t popupArgStack[PopupStackSize] = {};
    Page* hovered = nullptr;
    int16_t deferredPopupId = 0;
    int16_t opening = 0;
    int32_t iterationPhase = 0;
    int32_t iterationIndex = 0;
};

extern ShownPagesState ShownPages;

// Pointer position of the event being handled; buttons and drag and drop read it.
extern int16_t MouseX;
extern int16_t MouseY;

// Argument -1 keeps the popup argument already recorded at the current level. A popup is only
// recorded here and opens at the end of the next page pass.
void ShowPage(int32_t id, int32_t argument);
uint32_t IsPageShown(int32_t id);
void CloseModalPopup(uint32_t keep);
// Null closes the whole layer; a page closes only the pages of the layer that overlap it.
void CloseFullPages(Page* page);
void CloseOverlays(Page* page);
void CloseOverlay(int32_t id);
void CloseOverlaysExcept(int32_t id);
// For an overlay or a popup: draws the base page and the full pages that lie under it.
void RedrawUnderPage(Page* page);
void MarkPopupsForRedraw();
// For looks that draw a highlight after an event: 0 when the hovered popup was marked for a
// full redraw instead.
uint32_t RedrawUnderHoveredPopup();
void ResetAllPages();

void SetPopupLevel(int32_t level);
// Records the page (and its argument) to come back to at a popup level.
void SetPageReturn(int32_t id, int32_t level, int32_t argument);
int32_t GetPopupArg();
int32_t GetPopupLevelPage();
int32_t GetModalPopupId();
int32_t GetPopupStackDepth();
Page* GetHoverPage();

// Iterations over the shown pages; they share one state, so only one runs at a time.
Page* FirstPageTopDown();
Page* NextPageTopDown();
Page* FirstPageBottomUp();
Page* NextPageBottomUp();

uint32_t DispatchPageMouse(const InputEvent& event);
uint32_t PageHitButtons(Page* page, Point16 point, uint32_t type);
uint32_t UpdateShownPages();
