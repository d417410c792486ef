/*
 * Keeps the ids of the shown pages in ShownPages and looks the pages up through GetPage at each
 * use, passing over ids that yield null. ShowPage first makes room in the page's layer, then calls
 * Open. A popup takes two steps: ShowPage records the request, and UpdateShownPages opens it once
 * its pass over the pages is done. That pass runs from the base page up, so higher layers draw
 * over lower ones, while mouse events are offered from the popup down. Both walks keep their place
 * in ShownPages, so a page's Draw or Update must not start another walk.
 */
#include "ui/page_manager.h"

#include "engine/app.h"
#include "engine/input_events.h"
#include "ui/button.h"
#include "ui/page.h"
#include "ui/text_input.h"

ShownPagesState ShownPages;
int16_t MouseX = 0;
int16_t MouseY = 0;

namespace {

// The two walks go through these phases in opposite directions, so each sets the next phase itself
// instead of adding one. PhaseDone has no case of its own: it falls to the default and keeps
// returning null.
enum IterationPhase : int32_t { PhasePopup, PhaseOverlays, PhaseFullPages, PhaseBase, PhaseDone };

bool Overlap(const Page* a, const Page* b) { return RectsOverlap(&a->outer, &b->outer) != 0; }

void RemoveAt(int32_t* ids, int32_t* count, int32_t index) {
    for (int32_t i = index; i + 1 < *count; ++i) ids[i] = ids[i + 1];
    --*count;
}

// Closes and removes the pages of one layer that overlap `page` (all of them for null), keeping
// the order of the rest; overlays have what lay under them drawn again.
void CloseLayer(int32_t* ids, int32_t* count, Page* page, bool redrawUnder) {
    // The index moves on only past a page that stays; after a removal the next id has slid into
    // slot i. The id leaves the list before Close runs, so code called from there no longer finds
    // the page shown.
    for (int32_t i = 0; i < *count;) {
        Page* const shown = GetPage(ids[i]);
        if (page && shown && !Overlap(shown, page)) {
            ++i;
            continue;
        }
        RemoveAt(ids, count, i);
        if (!shown) continue;
        shown->Close();
        if (redrawUnder) RedrawUnderPage(shown);
    }
}

bool ValidLevel(int32_t level) { return level >= 0 && level < PopupStackSize; }

}  // namespace

void ShowPage(int32_t id, int32_t argument) {
    Page* const page = GetPage(id);
    if (!page) return;
    // Cancelling runs the input's callback with an empty text, and this happens before any layer
    // has changed.
    EndTextInput(1);
    // Drops an old redraw request; unless the flag is set again, the next pass calls Update
    // instead of Draw.
    page->redraw = 0;
    ShownPagesState& s = ShownPages;
    switch (page->kind) {
        case PageKindBase:
            if (Page* const old = GetPage(s.baseId)) old->Close();
            s.baseId = id;
            // A new base page starts the popup levels afresh: the argument at level 0 is cleared,
            // while entries at higher levels stay until overwritten.
            s.popupLevel = 0;
            s.popupArgStack[0] = 0;
            CloseModalPopup(1);
            CloseFullPages(nullptr);
            CloseOverlays(nullptr);
            break;
        case PageKindPopup:
            if (argument != -1) s.popupArgStack[s.popupLevel] = argument;
            s.popupIdStack[s.popupLevel] = id;
            // Outside the opening step the request is only noted, and a second one before the pass
            // ends replaces the first. The argument is already on the stack by now, so a popup
            // shown with argument 5 is opened later with -1 and GetPopupArg still returns 5.
            if (!s.opening) {
                s.deferredPopupId = static_cast<int16_t>(id);
                return;
            }
            // popupId still names the old popup here, so what lay under it is redrawn before the
            // new one opens.
            CloseModalPopup(0);
            s.popupId = id;
            break;
        case PageKindFull:
            // Closing the overlapping pages first keeps the pages of this layer apart, so
            // appending at the end covers nothing. With eight others left the new page is not
            // opened, though the overlapping ones are already closed.
            CloseFullPages(page);
            if (s.fullCount >= MaxFullPages) return;
            s.fullIds[s.fullCount++] = id;
            break;
        case PageKindOverlay:
            CloseOverlays(page);
            if (s.overlayCount >= MaxOverlays) return;
            s.overlayIds[s.overlayCount++] = id;
            RedrawUnderPage(page);
            break;
        default: break;
    }
    page->Open();
}

// A popup that is still waiting to be opened does not count as shown, because popupId changes only
// when it opens.
uint32_t IsPageShown(int32_t id) {
    const Page* const page = GetPage(id);
    if (!page) return 0;
    const ShownPagesState& s = ShownPages;
    if (id == s.baseId || id == s.popupId) return 1;
    if (page->kind == PageKindFull) {
        for (int32_t i = 0; i < s.fullCount; ++i)
            if (s.fullIds[i] == id) return 1;
    } else if (page->kind == PageKindOverlay) {
        for (int32_t i = 0; i < s.overlayCount; ++i)
            if (s.overlayIds[i] == id) return 1;
    }
    return 0;
}

void CloseModalPopup(uint32_t keep) {
    if (!ShownPages.popupId) return;
    Page* const popup = GetPage(ShownPages.popupId);
    // Cleared before Close, so a nested call from there returns at once. The level and the return
    // stack are left alone for whoever opens the next popup.
    ShownPages.popupId = 0;
    if (!popup) return;
    popup->Close();
    if (!keep) RedrawUnderPage(popup);
}

void CloseFullPages(Page* page) { CloseLayer(ShownPages.fullIds, &ShownPages.fullCount, page, false); }

void CloseOverlays(Page* page) { CloseLayer(ShownPages.overlayIds, &ShownPages.overlayCount, page, true); }

void CloseOverlay(int32_t id) {
    ShownPagesState& s = ShownPages;
    for (int32_t i = 0; i < s.overlayCount; ++i) {
        if (s.overlayIds[i] != id) continue;
        RemoveAt(s.overlayIds, &s.overlayCount, i);
        if (Page* const overlay = GetPage(id)) {
            overlay->Close();
            RedrawUnderPage(overlay);
        }
        return;
    }
}

void CloseOverlaysExcept(int32_t id) {
    ShownPagesState& s = ShownPages;
    for (int32_t i = 0; i < s.overlayCount;) {
        const int32_t shownId = s.overlayIds[i];
        if (shownId == id) {
            ++i;
            continue;
        }
        RemoveAt(s.overlayIds, &s.overlayCount, i);
        if (Page* const overlay = GetPage(shownId)) {
            overlay->Close();
            RedrawUnderPage(overlay);
        }
    }
}

void RedrawUnderPage(Page* page) {
    if (!page || (page->kind != PageKindOverlay && page->kind != PageKindPopup)) return;
    // Draws at once instead of setting the redraw flag, the base page first so that full pages
    // land on top of it. Other overlays are not drawn here.
    if (Page* const base = GetPage(ShownPages.baseId); base && Overlap(base, page)) base->Draw();
    for (int32_t i = 0; i < ShownPages.fullCount; ++i) {
        Page* const full = GetPage(ShownPages.fullIds[i]);
        if (full && Overlap(full, page)) full->Draw();
    }
}

void MarkPopupsForRedraw() {
    if (Page* const popup = GetPage(ShownPages.popupId)) popup->redraw = 1;
    for (int32_t i = 0; i < ShownPages.overlayCount; ++i)
        if (Page* const overlay = GetPage(ShownPages.overlayIds[i])) overlay->redraw = 1;
}

uint32_t RedrawUnderHoveredPopup() {
    Page* const popup = ShownPages.hovered;
    if (!popup || popup->kind != PageKindPopup) return 1;
    popup->redraw = 1;
    const uint32_t frame = GetFrameCount();
    uint32_t drawnThisFrame = 0;
    auto mark = [&](Page* under) {
        if (!under || !Overlap(under, popup)) return;
        // A page already drawn in this frame is not marked again, and the result becomes 1 to
        // report it. Otherwise the page is left for the next pass to draw.
        if (under->lastDrawnFrame == frame) drawnThisFrame = 1;
        else under->redraw = 1;
    };
    mark(GetPage(ShownPages.baseId));
    for (int32_t i = 0; i < ShownPages.fullCount; ++i) mark(GetPage(ShownPages.fullIds[i]));
    return drawnThisFrame;
}

void ResetAllPages() {
    EndTextInput(1);
    for (int32_t id = 1; id <= RegisteredPageCount(); ++id) {
        Page* const page = GetPage(id);
        // The page ids have gaps, such as 21 and 27, so a missing page is skipped.
        if (!page) continue;
        page->redraw = 1;
        page->Reset();
    }
    // Runs after the Reset calls, so return entries recorded by them are wiped too. The lists of
    // shown pages and the current level are not touched.
    for (int32_t i = 0; i < PopupStackSize; ++i) {
        ShownPages.popupIdStack[i] = 0;
        ShownPages.popupArgStack[i] = 0;
    }
}

// A level out of range is ignored, which keeps popupLevel a valid index for ShowPage and the
// getters, as they use it without a test.
void SetPopupLevel(int32_t level) {
    // The stacks have 32 levels; the game uses 0 to 8.
    if (ValidLevel(level)) ShownPages.popupLevel = level;
}

// Writes an entry without changing the current level. After SetPageReturn(9, 0, 3) and
// SetPopupLevel(0), GetPopupLevelPage returns 9 and GetPopupArg returns 3.
void SetPageReturn(int32_t id, int32_t level, int32_t argument) {
    if (!ValidLevel(level)) return;
    ShownPages.popupIdStack[level] = id;
    ShownPages.popupArgStack[level] = argument;
}

int32_t GetPopupArg() { return ShownPages.popupArgStack[ShownPages.popupLevel]; }
int32_t GetPopupLevelPage() { return ShownPages.popupIdStack[ShownPages.popupLevel]; }
int32_t GetModalPopupId() { return ShownPages.popupId; }
int32_t GetPopupStackDepth() { return ShownPages.popupLevel; }
Page* GetHoverPage() { return ShownPages.hovered; }

Page* FirstPageTopDown() {
    ShownPages.iterationPhase = PhasePopup;
    ShownPages.iterationIndex = 0;
    return NextPageTopDown();
}

// Phase and index are moved on before a page is returned, so the next call resumes behind it. A
// break leaves only the switch, and the loop then tries the next id or phase.
Page* NextPageTopDown() {
    ShownPagesState& s = ShownPages;
    for (;;) {
        switch (s.iterationPhase) {
            case PhasePopup:
                s.iterationPhase = PhaseOverlays;
                s.iterationIndex = 0;
                if (s.popupId)
                    if (Page* const popup = GetPage(s.popupId)) return popup;
                break;
            case PhaseOverlays:
                if (s.iterationIndex < s.overlayCount) {
                    if (Page* const overlay = GetPage(s.overlayIds[s.iterationIndex++])) return overlay;
                    break;
                }
                s.iterationPhase = PhaseFullPages;
                s.iterationIndex = 0;
                break;
            case PhaseFullPages:
                if (s.iterationIndex < s.fullCount) {
                    if (Page* const full = GetPage(s.fullIds[s.iterationIndex++])) return full;
                    break;
                }
                s.iterationPhase = PhaseBase;
                break;
            case PhaseBase:
                s.iterationPhase = PhaseDone;
                if (Page* const base = GetPage(s.baseId)) return base;
                break;
            default: return nullptr;
        }
    }
}

Page* FirstPageBottomUp() {
    ShownPages.iterationPhase = PhaseBase;
    ShownPages.iterationIndex = 0;
    return NextPageBottomUp();
}

// Lists are walked from their last index to 0, so the top page of a layer comes last. With three
// full pages the indices are 2, 1, 0; then -1 fails the range test and the overlays follow.
Page* NextPageBottomUp() {
    ShownPagesState& s = ShownPages;
    for (;;) {
        switch (s.iterationPhase) {
            case PhaseBase:
                s.iterationPhase = PhaseFullPages;
                s.iterationIndex = s.fullCount - 1;
                if (Page* const base = GetPage(s.baseId)) return base;
                break;
            case PhaseFullPages:
                // The upper bound is checked on each call because a page's Draw or Update may have
                // closed others since, leaving the index beyond the list.
                if (s.iterationIndex >= 0 && s.iterationIndex < s.fullCount) {
                    if (Page* const full = GetPage(s.fullIds[s.iterationIndex--])) return full;
                    break;
                }
                s.iterationPhase = PhaseOverlays;
                s.iterationIndex = s.overlayCount - 1;
                break;
            case PhaseOverlays:
                if (s.iterationIndex >= 0 && s.iterationIndex < s.overlayCount) {
                    if (Page* const overlay = GetPage(s.overlayIds[s.iterationIndex--])) return overlay;
                    break;
                }
                s.iterationPhase = PhasePopup;
                break;
            case PhasePopup:
                s.iterationPhase = PhaseDone;
                if (s.popupId)
                    if (Page* const popup = GetPage(s.popupId)) return popup;
                break;
            default: return nullptr;
        }
    }
}

uint32_t DispatchPageMouse(const InputEvent& event) {
    // The position packs x in the low 16 bits and y in the high ones: 0x0064012C gives x 300 and y
    // 100.
    const Point16 point = {static_cast<int16_t>(event.position & 0xFFFF), static_cast<int16_t>(event.position >> 16)};
    MouseX = point.x;
    MouseY = point.y;
    for (Page* page = FirstPageTopDown(); page; page = NextPageTopDown()) {
        // A page whose mask lacks this event type lets it through to the pages below. The first
        // page that takes it ends the search, even if it then reports the event as not handled.
        if ((page->eventMask & event.type) && PointInRect(&page->outer, point))
            return PageHitButtons(page, point, event.type);
    }
    return 0;
}

uint32_t PageHitButtons(Page* page, Point16 point, uint32_t type) {
    Button* found = nullptr;
    for (Button* b = page->buttons; b; b = b->next) {
        // The first match in list order wins where buttons overlap.
        if (!(b->flags & ButtonDisabled) && b->flags != ButtonDisplayOnly && PointInRect(&b->rect, point)) {
            found = b;
            break;
        }
    }
    // The hovered page is updated only when the hovered button changes, so moving between pages
    // with no button under the pointer before or after leaves it as it was. When both buttons are
    // on one page, that page gets OnHoverChange twice.
    if (found != GetHoverButton()) {
        Button* const old = GetHoverButton();
        SetHoverButton(found);
        if (old) {
            if (ShownPages.hovered) ShownPages.hovered->OnHoverChange();
            DrawButtonHighlight(old);
        }
        ShownPages.hovered = page;
        page->OnHoverChange();
        if (found) DrawButtonHighlight(found);
    }
    const uint32_t handled = page->OnEvent(type, found);
    DragAndDropStep(type);
    return handled;
}

uint32_t UpdateShownPages() {
    uint32_t changed = 0;
    for (Page* page = FirstPageBottomUp(); page; page = NextPageBottomUp()) {
        // The current popup is about to be replaced, so it is neither drawn nor updated. The test
        // is made for each page, so a request from a lower page earlier in this pass counts.
        if (ShownPages.deferredPopupId && page->kind == PageKindPopup && page->id == ShownPages.popupId) continue;
        if (page->redraw) {
            // Cleared before Draw, so a request made while drawing survives until the next pass.
            page->redraw = 0;
            changed |= page->Draw();
            if (page == ShownPages.hovered && page->buttons) {
                // Drawing wiped the hover highlight: let hover and the page see the pointer again.
                const Point16 pointer = {static_cast<int16_t>(PositionX(LastPointerPos)),
                                         static_cast<int16_t>(PositionY(LastPointerPos))};
                PageHitButtons(page, pointer, EventMove);
            }
        } else {
            changed |= page->Update();
        }
    }
    if (ShownPages.deferredPopupId) {
        // The flag lets ShowPage go past its recording step, and -1 keeps the argument stored with
        // the request. Opening after the loop leaves the walk undisturbed.
        ShownPages.opening = 1;
        ShowPage(ShownPages.deferredPopupId, -1);
        ShownPages.opening = 0;
        ShownPages.deferredPopupId = 0;
    }
    DrawTextInput();
    return changed;
}
