/*
 * Lists the human player's artifacts as clickable rows in a popup that grows upward as rows are
 * added. Both opening and drawing run the layout first, which settles the row count, the paging
 * state and the page top; the draw then discards the old buttons and builds new ones from those
 * values. The scroll position sits in globals shared by the layout, the scroll callback and the
 * draw, and a different focus unit sends it back to the start.
 */
#include "screens/popups/artifacts_popup.h"

#include <memory>

#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "galaxy/space_object.h"
#include "players/focus_unit.h"
#include "players/player_artifacts.h"
#include "players/players.h"
#include "screens/popup_frame.h"
#include "screens/popups/popup_rows.h"
#include "shell/key_commands.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "ui/skin.h"

int32_t ArtifactsScrolling = 0;
int32_t FirstArtifactShown = 0;
uint32_t ArtifactsLastFocus = 0;

namespace {

constexpr int32_t RowStep = 15;
constexpr int32_t RowHeight = 16;
constexpr uint32_t KindFighter = 2;

std::unique_ptr<ArtifactsPopup> gPopup;

}  // namespace

uint32_t ArtifactEntryHandler::OnEvent(Button* button, uint32_t type) { return ArtifactListOnEvent(button, type); }

ArtifactsPopup::ArtifactsPopup(int32_t pageId)
    : Page(pageId, PageKindPopup, 95, 443, 340, 540, 98, 446, 337, 537, 0xFFFFFFFFu) {
    ArtifactsPopup::Reset();
}

uint32_t ArtifactsPopup::OnEvent(uint32_t type, Button* button) {
    return PopupEvent(
        this, type, button,
        {.help =
             "Artifacts are collected by the race that finds them. Some\nartifacts are exclusively used by either "
             "starships or worlds.\n\nThis popup allows you to use an artifact. Right-click (or Shift+Click)\non an "
             "entry to display help text for that artifact. This text tells you\nwhat the artifact does and how to "
             "use it. Note that an artifact will\nonly be used under the right circumstances. This could include "
             "requiring\nyou be focused on a starship or world, selecting the appropriate target\nand not already "
             "having its benefits."});
}

void ArtifactsPopup::Open() {
    SetFocusedButton(nullptr);
    LayoutArtifactsPopup();
    Draw();
}

void ArtifactsPopup::Reset() {
    ArtifactsScrolling = 0;
    FirstArtifactShown = 0;
}

void LayoutArtifactsPopup() {
    ArtifactsPopup* const page = gPopup.get();
    const Player* const human = GetHumanPlayer();
    const SpaceObject* const focus = human ? GetFocusUnit() : nullptr;
    if (!page || !IsLiveObject(focus)) return;
    // Serials are compared rather than pointers, so the scroll position survives repeated layouts
    // for one unit and is dropped as soon as another takes the focus.
    if (focus->serial != ArtifactsLastFocus) {
        ArtifactsLastFocus = focus->serial;
        page->Reset();
    }
    const int32_t n = UnitArtifactCount(human);
    if (FirstArtifactShown < 0) FirstArtifactShown = 0;
    // With no artifacts only the close button is left.
    if (n == 0) {
        page->rowCount = 1;
    } else if (n <= ArtifactPageRows + 1) {
        // Fifteen artifacts still fit without paging, because the scroll row would take the place
        // of the fifteenth line anyway.
        ArtifactsScrolling = 0;
        FirstArtifactShown = 0;
        page->rowCount = n + 1;
    } else {
        ArtifactsScrolling = 1;
        // The list may have shrunk since the last layout. With 20 artifacts the first shown is at
        // most 6, so the last page is always full.
        if (FirstArtifactShown > n - ArtifactPageRows) FirstArtifactShown = n - ArtifactPageRows;
        page->rowCount = ArtifactPageRows + 2;
    }
    // The 2 added rows are the heading lines. Three artifacts give 4 rows and a top of 539 - 6 *
    // 15 = 449.
    SetPageTop(page, 539 - (page->rowCount + 2) * RowStep);
}

void ScrollArtifacts(int32_t down) {
    if (!ArtifactsScrolling) return;
    const int32_t n = UnitArtifactCount(GetHumanPlayer());
    if (down) {
        FirstArtifactShown += ArtifactPageRows;
        // With 20 artifacts, one step down from 0 gives 14, and 14 + 14 passes the end, so the
        // first shown becomes 6.
        if (FirstArtifactShown + ArtifactPageRows >= n) FirstArtifactShown = n - ArtifactPageRows;
    } else {
        FirstArtifactShown -= ArtifactPageRows;
        if (FirstArtifactShown < 0) FirstArtifactShown = 0;
    }
    MarkPopupsForRedraw();
}

uint32_t ArtifactsPopup::Draw() {
    const Player* const human = GetHumanPlayer();
    const SpaceObject* const focus = human ? GetFocusUnit() : nullptr;
    if (!IsLiveObject(focus)) return 0;
    const uint32_t kind = focus->kindFlags;
    // These kinds of focus unit get no popup at all; the draw stops before it touches the screen
    // or the buttons.
    if (kind == KindFighter || kind == KindFreighter || kind == KindColonyShip) return 0;
    MakeScreenViewCurrent();
    LayoutArtifactsPopup();
    DrawSplashBackground(FrameBuffer, &inner);
    DrawSkinBorder(FrameBuffer, &outer);
    DrawOutline(inner, UiColours[Charcoal]);
    const int32_t x0 = inner.x0;
    const int32_t w = inner.x1 - inner.x0 + 1;
    int32_t y = inner.y0;
    for (const char* line : {"Select an artifact to use it", "Right-click for details on use"}) {
        const Rect rect = {x0, y, inner.x1, y + RowStep - 1};
        DrawString(&rect, UiColours[Silver], 2, 0, line, 1);
        y += RowStep;
    }
    // The buttons are rebuilt on each draw, so the old list is freed first and the head cleared
    // before new ones are appended.
    FreeButtonList(buttons);
    buttons = nullptr;
    Button** tail = &buttons;
    const int32_t n = UnitArtifactCount(human);
    for (int32_t i = 0; i < rowCount; ++i, y += RowStep) {
        // The close button takes the last row and, when paging, the two scroll buttons share the
        // row above it.
        if (i == rowCount - 1) {
            MakeCloseButton(AppendButton(tail, GetButtonLook(6), x0, y, w, RowHeight));
        } else if (ArtifactsScrolling && i == rowCount - 2) {
            MakeScrollButton(AppendButton(tail, GetButtonLook(6), x0, y, w / 2, RowHeight), ScrollArtifacts, 0,
                             FirstArtifactShown < 1);
            // The second half takes w - w / 2, so an odd width leaves no gap. The flag is true
            // once the last artifact is on the page: 6 + 14 + 1 > 20.
            MakeScrollButton(AppendButton(tail, GetButtonLook(6), x0 + w / 2, y, w - w / 2, RowHeight),
                             ScrollArtifacts, 1, FirstArtifactShown + ArtifactPageRows + 1 > n);
        } else {
            Button* const line = AppendButton(tail, GetButtonLook(6), x0, y, w, RowHeight);
            line->handler = &entryHandler;
            ArtifactListFillEntry(line, FirstArtifactShown + i);
        }
    }
    for (Button* b = buttons; b; b = b->next) {
        RefreshButton(b, 1);
        DrawButton(b, 0);
    }
    if (Button* const hovered = GetHoverButton()) DrawButtonHighlight(hovered);
    return 1;
}

ArtifactsPopup* ArtifactsPopupInit(int32_t pageId) {
    // Later calls return the page already made and ignore their pageId.
    if (!gPopup) gPopup = std::make_unique<ArtifactsPopup>(pageId);
    return gPopup.get();
}
