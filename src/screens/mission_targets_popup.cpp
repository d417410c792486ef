/*
 * Lists the mission destinations as clickable rows, nearest to hand above a row back to
 * Navigation, with a paging row when there are too many. Draw refreshes the destination list, lets
 * LayOutRows settle paging and height, then rebuilds the buttons from scratch. Rows act through
 * handlers held in the popup, which keep the text and a serial number for their object. A click
 * checks that object again before setting the player's hook and showing the Navigation page.
 */
#include "screens/mission_targets_popup.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "command/destination.h"
#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/sound.h"
#include "galaxy/object_refs.h"
#include "galaxy/object_registry.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "players/focus_unit.h"
#include "players/mission_destinations.h"
#include "players/players.h"
#include "screens/popup_frame.h"
#include "screens/popups/popup_rows.h"
#include "shell/game.h"
#include "shell/key_commands.h"
#include "shell/sound_table.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "ui/skin.h"

namespace {

constexpr int32_t RowLook = 6;
constexpr int32_t RowHeight = 16;
constexpr int32_t RowStep = 15;
constexpr int32_t PageSize = 15;          // destinations on a page that needs "... More ..."
constexpr int32_t UnpagedLimit = 16;      // this many or fewer fit without paging
constexpr int32_t TitleFont = 2;
constexpr int32_t AlignCentre = 0;
constexpr int32_t OutlineColour = Charcoal;

std::unique_ptr<MissionTargetsPopup> gPopup;


class BackToNavigationHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button*, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        if (IsShiftDown()) {
            ShowHelpText("Returns to the Navigation popup.");
            return 0;
        }
        SetPopupLevel(0);
        ShowPage(NavigationPageId, -1);
        return 0;
    }
};

// One handler serves the row in each rebuild, as it holds no state; being static, it outlives the
// buttons that point to it.
BackToNavigationHandler& BackHandler() {
    static BackToNavigationHandler handler;
    return handler;
}

// n destinations: how many rows, whether "... More ..." pages them, and the page shown.
void LayOutRows(MissionTargetsPopup* popup) {
    if (!GetHumanPlayer()) return;
    const int32_t n = DestinationCount();
    // Paging past the end, or a list that has shrunk, returns to the first page.
    if (popup->firstShown >= n) popup->firstShown = 0;
    if (n <= UnpagedLimit) {
        popup->hasMore = 0;
        popup->firstShown = 0;
        popup->rowCount = n + 1;
    } else {
        popup->hasMore = 1;
        // The last page is pulled back so that it is full. With 20 destinations the first click on
        // More asks for 15, which becomes 5 and shows 5 to 19; the next asks for 20 and wraps to
        // 0.
        if (popup->firstShown + PageSize > n) popup->firstShown = n - PageSize;
        popup->rowCount = PageSize + 2;
    }
    // The popup grows upwards from a fixed bottom, the extra 2 leaving room for the header lines.
    // The largest layout has 17 rows, from 16 destinations plus Back or 15 plus More and Back, and
    // puts the top at 539 - 15 * 19 = 254.
    SetPageTop(popup, 539 - RowStep * (popup->rowCount + 2));
}

// Needs the row count and position from LayOutRows. Destinations take the rows before More and
// Back, so the handler index i reaches at most 15.
void BuildRows(MissionTargetsPopup* popup) {
    FreeButtonList(popup->buttons);
    popup->buttons = nullptr;
    Button** tail = &popup->buttons;
    const int32_t width = popup->inner.x1 - popup->inner.x0 + 1;
    const SpaceObject* const focus = GetFocusUnit();
    // The focus unit is asked for its star only if it is live; -1 stands for no star, and the
    // distances are then shown as 0.
    const int32_t focusStar = IsLiveObject(focus) ? focus->GetStarIndex() : -1;
    for (int32_t i = 0; i < popup->rowCount; ++i) {
        Button* const row =
            CreateButton(GetButtonLook(RowLook), popup->inner.x0, popup->inner.y0 + 30 + RowStep * i, width, RowHeight);
        *tail = row;
        tail = &row->next;
        if (i == popup->rowCount - 1) {
            row->handler = &BackHandler();
            row->labels[0].text = "Back to Navigation";
            row->colours[0] = UiColours[Aqua];
        } else if (popup->hasMore && i == popup->rowCount - 2) {
            row->handler = &popup->moreHandler;
            row->labels[0].text = "... More ...";
        } else {
            const int32_t d = popup->firstShown + i;
            char text[80];
            DestinationText(d, text, sizeof text);
            SpaceObject* const object = DestinationObject(d);
            MissionTargetRow& handler = popup->rowHandlers[i];
            // The handler copies the text because the local buffer is gone after this pass, and
            // the labels are then given the handler's own arrays.
            handler.Set(text, object, focusStar < 0 ? 0 : DestinationDistance(d, focusStar));
            row->handler = &handler;
            row->labels[0].text = handler.text;
            row->labels[2].text = handler.distance;
            row->userValue = d;
            // A destination without an object is still listed, but in grey, and a click on it does
            // nothing.
            SetAllColours(row, object ? 0 : UiColours[DarkGrey]);
        }
    }
}

void DrawHeaderLine(const Page* page, int32_t line, const char* text) {
    const Rect rect = {page->inner.x0, page->inner.y0 + RowStep * line, page->inner.x1,
                       page->inner.y0 + RowStep * line + 14};
    DrawString(&rect, UiColours[Silver], TitleFont, AlignCentre, text, 1);
}

}  // namespace

void MissionTargetRow::Set(const char* destinationText, SpaceObject* destinationObject, int32_t distanceParsecs) {
    std::snprintf(text, sizeof text, "%s", destinationText);
    std::snprintf(distance, sizeof distance, "%d", distanceParsecs);
    object = destinationObject;
    // The serial is kept beside the pointer so that LiveObject can later tell whether the pointer
    // still means the same object.
    serial = destinationObject ? destinationObject->serial : 0;
}

SpaceObject* MissionTargetRow::LiveObject() const {
    // The serial first: the pointer may name a freed object, or a new one at the same address.
    if (!object || ObjectBySerial(serial) != object) return nullptr;
    return IsLiveObject(object) ? object : nullptr;
}

uint32_t MissionTargetRow::OnEvent(Button* button, uint32_t type) {
    if (type != EventLeftClick) return 0;
    if (IsShiftDown()) {
        ShowHelpText("Sets target to unit if applicable (not grayed out)");
        return 0;
    }
    // The object may have gone since the row was drawn, so it is looked up again at the click.
    SpaceObject* const target = LiveObject();
    if (IsButtonUnavailable(button) || !target) return 0;
    PlaySample(SoundTable[SoundClick], 0);
    Destination place = InitDestination();
    place.object = target;
    // The refresh has to come before the test below, which reads the star of the place.
    RefreshDestination(&place);
    // A unit in a system the player has not found gives away only the place.
    if (!StarSystemKnownTo(GetStarSystem(place.star), HumanPlayerId)) place.object = nullptr;
    if (GetHumanPlayer()) {
        SetHumanHook(place);
        ShowPage(NavigationPageId, -1);
    }
    return 0;
}

uint32_t MissionTargetsMoreHandler::OnEvent(Button*, uint32_t type) {
    // Shift pages too: the row has no help text of its own.
    if (type != EventLeftClick) return 0;
    PlaySample(SoundTable[SoundTick], 0);
    if (popup->hasMore) {
        // The start may run past the end here; LayOutRows corrects it when the requested redraw
        // takes place.
        popup->firstShown += PageSize;
        popup->redraw = 1;
    }
    return 1;
}

MissionTargetsPopup::MissionTargetsPopup(int32_t pageId)
    : Page(pageId, PageKindPopup, 418, 398, 798, 540, 421, 401, 795, 537, 0xFFFFFFFFu) {}

uint32_t MissionTargetsPopup::OnEvent(uint32_t type, Button* button) {
    return PopupEvent(this, type, button, {.screenView = true});
}

void MissionTargetsPopup::Open() {
    BuildDestinationList();
    LayOutRows(this);
    SetFocusedButton(nullptr);
    Draw();
}

void MissionTargetsPopup::Close() {
    Page::Close();
    SetFocusedButton(nullptr);
}

uint32_t MissionTargetsPopup::Draw() {
    MakeScreenViewCurrent();
    if (!GetHumanPlayer()) return 0;
    BuildDestinationList();
    // This comes before any painting because it moves the top of the page, and the border,
    // background and rows are placed by the resulting rectangles.
    LayOutRows(this);
    DrawSkinBorder(FrameBuffer, &outer);
    DrawSplashBackground(FrameBuffer, &inner);
    DrawRectOutline(FrameBuffer, &inner, UiColours[OutlineColour], 0);
    DrawHeaderLine(this, 0, "Select to make it your new mission target destination");
    DrawHeaderLine(this, 1, "The number to the right is the travel distance in parsecs");
    BuildRows(this);
    for (Button* button = buttons; button; button = button->next) DrawButton(button, 0);
    // The highlight goes on last, since the freshly drawn rows would cover it.
    if (Button* const hovered = GetHoverButton()) DrawButtonHighlight(hovered);
    return 1;
}

void MissionTargetsPopup::Reset() {
    hasMore = 0;
    firstShown = 0;
}

MissionTargetsPopup* MissionTargetsPopupInit(int32_t pageId) {
    if (!gPopup) gPopup = std::make_unique<MissionTargetsPopup>(pageId);
    return gPopup.get();
}
