/*
 * Shows a list of special abilities, taken either from a player or from the focus unit, as a
 * column of buttons that ends in Close. AbilitiesSourcePage decides which source is used, and with
 * it the popup's horizontal place and what Close does. LayOutRows turns the ability count into a
 * row count and a page top, and Draw then builds the buttons from these. The "... More ..."
 * handler only moves AbilitiesFirstShown on and asks for a redraw; the next LayOutRows brings the
 * value back into range.
 */
#include "screens/popups/abilities_popup.h"

#include <memory>

#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "engine/sound.h"
#include "galaxy/space_object.h"
#include "players/focus_unit.h"
#include "players/player_facts.h"
#include "players/players.h"
#include "screens/focus_popup.h"
#include "screens/popup_frame.h"
#include "screens/popups/popup_rows.h"
#include "shell/game.h"
#include "shell/sound_table.h"
#include "technology/artifacts.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "ui/skin.h"

// Index of the first ability listed. It may run past the end between a click on "... More ..." and
// the next LayOutRows.
int32_t AbilitiesFirstShown = 0;
// 1 while the list is paged, which makes the row above Close the "... More ..." row.
int32_t AbilitiesHasMore = 0;

namespace {

constexpr int32_t RowStep = 15;
constexpr int32_t PageSize = 19;
// Twenty abilities and Close take 21 rows, the same as a page of 19 with "... More ..." and Close,
// so paging at 20 would save no space.
constexpr int32_t UnpagedLimit = 20;

std::unique_ptr<SpecialAbilitiesPopup> gPopup;

bool ListsPlayer() { return AbilitiesSourcePage == DiplomacyPageId; }

// The unit whose abilities are listed; none when the player's own are, or when the focus unit is
// a kind that has none to show.
const SpaceObject* ListedUnit() {
    // The kinds are compared as whole values, not tested as bits, so a unit with further flags set
    // is still listed.
    const SpaceObject* const focus = GetFocusUnit();
    if (!focus) return nullptr;
    const uint32_t kind = focus->kindFlags;
    return kind == 2 || kind == KindFreighter || kind == KindColonyShip ? nullptr : focus;
}

// False when nothing is listed at all (no owner, or no unit to list).
bool AbilityList(int32_t* count) {
    *count = 0;
    const Player* const owner = GetPlayer(AbilitiesPlayerId);
    if (!owner) return false;
    if (ListsPlayer()) {
        *count = SpecialAbilityCount(owner);
        return true;
    }
    const SpaceObject* const unit = ListedUnit();
    if (!unit) return false;
    *count = UnitSpecialAbilityCount(unit);
    return true;
}

// Gives -1 when the focus unit has gone since the count was taken.
int32_t AbilityAt(int32_t index) {
    if (ListsPlayer()) return SpecialAbilityAt(GetPlayer(AbilitiesPlayerId), index);
    const SpaceObject* const unit = ListedUnit();
    return unit ? UnitGetSpecialAbility(unit, index) : -1;
}

// Sets rowCount, the paging state and the page top together, so it must run before rows are
// placed. With 25 abilities the first index goes 0, then 19 pulled back to 6 so that the last page
// is full (6 to 24), then 25, which wraps to 0.
void LayOutRows(SpecialAbilitiesPopup* popup, int32_t n) {
    if (n == 0) {
        AbilitiesHasMore = AbilitiesFirstShown = 0;
        popup->rowCount = 1;
    } else {
        if (AbilitiesFirstShown >= n) AbilitiesFirstShown = 0;
        if (n <= UnpagedLimit) {
            AbilitiesHasMore = AbilitiesFirstShown = 0;
            popup->rowCount = n + 1;
        } else {
            AbilitiesHasMore = 1;
            if (AbilitiesFirstShown + PageSize > n) AbilitiesFirstShown = n - PageSize;
            popup->rowCount = PageSize + 2;
        }
    }
    // The top rises by 15 for each row: 5 abilities make 6 rows and a top of 434, a paged list
    // makes 21 rows and a top of 209.
    SetPageTop(popup, 539 - RowStep * (popup->rowCount + 1));
}

AbilitiesCloseHandler& CloseHandler() {
    static AbilitiesCloseHandler handler;
    return handler;
}

}  // namespace

uint32_t AbilityRowHandler::OnEvent(Button* button, uint32_t type) {
    if (type != EventLeftClick && type != EventRightClick) return 0;
    if (const Artifact* const ability = GetSpecialAbility(static_cast<int32_t>(button->userValue)))
        ShowHelpText(ability->description());
    return 0;
}

uint32_t AbilitiesMoreHandler::OnEvent(Button*, uint32_t type) {
    if (type != EventLeftClick) return 0;
    PlaySample(SoundTable[SoundTick], 0);
    if (AbilitiesHasMore) {
        AbilitiesFirstShown += PageSize;
        if (popup) popup->redraw = 1;
    }
    return 1;
}

uint32_t AbilitiesCloseHandler::OnEvent(Button* button, uint32_t type) {
    if (type != EventLeftClick) return 0;
    if (IsShiftDown()) {
        ShowHelpText("Removes the popup from the screen. You can also\nright click outside a popup to remove it.");
        return 0;
    }
    // From the Diplomacy screen the popup is simply closed; for a unit the popup level is reset
    // and the focus unit's page shown again.
    if (!IsGameInProgress() || IsButtonUnavailable(button)) return 0;
    PlaySample(SoundTable[SoundClick], 0);
    if (ListsPlayer()) {
        CloseModalPopup(0);
    } else {
        SetPopupLevel(0);
        ShowPage(FocusUnitPageId, -1);
    }
    return 0;
}

SpecialAbilitiesPopup::SpecialAbilitiesPopup(int32_t pageId)
    : Page(pageId, PageKindPopup, 0, 398, 245, 540, 3, 401, 242, 537, 0xFFFFFFFFu) {
    // The handler is a member of the popup, so this pointer lives exactly as long as its target.
    moreHandler.popup = this;
}

uint32_t SpecialAbilitiesPopup::OnEvent(uint32_t type, Button* button) {
    return PopupEvent(this, type, button,
                      {.screenView = true,
                       .help = "Lists all the special abilities you have.\nSpecial abilities come from using certain "
                               "artifacts.\nClick on artifact to get information on it."});
}

void SpecialAbilitiesPopup::Open() {
    int32_t n = 0;
    AbilityList(&n);
    LayOutRows(this, n);
    Draw();
}

void SpecialAbilitiesPopup::Reset() { AbilitiesHasMore = AbilitiesFirstShown = 0; }

uint32_t SpecialAbilitiesPopup::Draw() {
    MakeScreenViewCurrent();
    int32_t n = 0;
    // With nothing to list the old buttons are freed and the pointer cleared, so no stale row can
    // be clicked.
    if (!AbilityList(&n)) {
        FreeButtonList(buttons);
        buttons = nullptr;
        return 0;
    }
    // Both places give the same width, 246 outside and 240 inside; for the player the popup keeps
    // to the right edge of the screen, for a unit it has a fixed place.
    if (ListsPlayer()) {
        outer.x0 = GetScreenWidth() - 247;
        outer.x1 = GetScreenWidth() - 2;
        inner.x0 = GetScreenWidth() - 244;
        inner.x1 = GetScreenWidth() - 5;
    } else {
        outer.x0 = 416;
        outer.x1 = 661;
        inner.x0 = 419;
        inner.x1 = 658;
    }
    LayOutRows(this, n);
    DrawSplashBackground(FrameBuffer, &inner);
    DrawSkinBorder(FrameBuffer, &outer);
    DrawPopupTitle(this, 0, "Select an ability for its details");
    Button** tail = RestartButtons(this);
    const int32_t width = inner.x1 - inner.x0 + 1;
    for (int32_t i = 0; i < rowCount; ++i) {
        // Rows are 16 high at a step of 15, so neighbours share a pixel line; the i + 1 leaves the
        // first step to the title.
        Button* const row = AppendButton(tail, GetButtonLook(6), inner.x0, inner.y0 + RowStep * (i + 1), width, 16);
        if (i == rowCount - 1) {
            row->handler = &CloseHandler();
            row->labels[0].text = "Close";
            SetLabelColour(row, UiColours[Aqua]);
        } else if (AbilitiesHasMore && i == rowCount - 2) {
            row->handler = &moreHandler;
            row->labels[0].text = "... More ...";
            SetLabelColour(row, UiColours[Aqua]);
        } else {
            const int32_t id = AbilityAt(AbilitiesFirstShown + i);
            const Artifact* const ability = GetSpecialAbility(id);
            row->handler = &rowHandler;
            // The row keeps the ability's id, not its position, so a click finds the right
            // description after paging.
            row->userValue = id;
            row->labels[0].text = ability ? ability->Name() : "";
            SetLabelColour(row, 0);
        }
    }
    DrawPopupButtons(this, true);
    return 1;
}

SpecialAbilitiesPopup* SpecialAbilitiesPopupInit(int32_t pageId) {
    if (!gPopup) gPopup = std::make_unique<SpecialAbilitiesPopup>(pageId);
    return gPopup.get();
}
