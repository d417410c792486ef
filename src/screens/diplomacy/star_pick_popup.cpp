/*
 * Lists the star systems one side of a conversation can hand over and stores the clicked one in
 * the human's Relations. CurrentList looks up both players and the list size afresh on each use,
 * so only the scroll state and the popup itself persist between events. Open sizes the popup, Draw
 * sizes it again and binds a row handler to each line it fills, and a click on a row stores the
 * pick and shows the return page. StarPickPlayer and StarPickReturnPage have to be set before
 * opening, because they decide whose systems are listed and where the popup returns.
 */
#include "screens/diplomacy/star_pick_popup.h"

#include <cstdio>
#include <memory>

#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/system_value.h"
#include "players/conversations.h"
#include "players/player_names.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/trade_lists.h"
#include "screens/diplomacy/diplomacy_screen.h"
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

int32_t StarPickListScrolls = 0;
// Index of the first entry shown. SizeStarPickPopup holds it at 0 for a short list and at no more
// than size - 9 for a scrolling one.
int32_t StarPickListOffset = 0;

namespace {

std::unique_ptr<StarSystemPickPopup> gPopup;

struct PickList {
    Player* human = nullptr;
    Player* partner = nullptr;
    Relations* relations = nullptr;
    int32_t partnerId = 0;
    bool own = false;
    int32_t size = 0;
};

// The size stays 0 unless both players are found, so a missing partner looks like an empty list to
// the callers.
PickList CurrentList() {
    PickList list;
    list.own = StarPickPlayer == HumanPlayerId;
    list.partnerId = OtherPartyPlayerId(HumanPlayerId);
    list.human = GetPlayer(HumanPlayerId);
    // With no other party the id equals the human's own, and the partner is left null rather than
    // trading with oneself.
    list.partner = list.partnerId != HumanPlayerId ? GetPlayer(list.partnerId) : nullptr;
    list.relations = list.human ? list.human->relations.get() : nullptr;
    if (list.human && list.partner)
        list.size = list.own ? OfferableSystemCount(list.relations, list.partnerId)
                             : WantedSystemCount(list.relations, list.partnerId);
    return list;
}

// Entries are a star index plus 1, with 0 for none: entry 8 means star 7. The row handler stores
// picks in the same form.
int32_t EntryAt(const PickList& list, int32_t i) {
    return list.own ? OfferableSystemAt(list.relations, list.partnerId, i)
                    : WantedSystemAt(list.relations, list.partnerId, i);
}

}  // namespace

uint32_t StarPickRowHandler::OnEvent(Button*, uint32_t type) {
    const PickList list = CurrentList();
    if (!list.human || !list.partner || type != EventLeftClick) return 0;
    // The side comes from the owner the row was labelled with, so the pick goes to the side that
    // was on display.
    const bool own = ownerId == HumanPlayerId;
    if (IsShiftDown()) {
        ShowHelpText(
            own ? "Chooses the Deal-Away Star Systems.\nIf an '*' is to the left of the name\nthen the star is "
                  "in dispute. The value\nto the right is the resources per year\nthat the star system can "
                  "produce."
                : "Chooses the Deal-For Star Systems.\nIf an '*' is to the left of the name\nthen the star is "
                  "in dispute. The value\nto the right is the resources per year\nthat the star system can "
                  "produce.");
        return 0;
    }
    PlayGameSound(SoundClick);
    if (own) SetOfferedSystem(list.relations, list.partnerId, starIndex + 1);
    else SetWantedSystem(list.relations, list.partnerId, starIndex + 1);
    ShowPage(StarPickReturnPage, -1);
    return 0;
}

// The button keeps pointers into the handler's buffers, so the handler must outlive the button's
// use of them; the popup's rows array provides that.
void LabelStarPickRow(StarPickRowHandler* handler, Button* button, int32_t ownerId, int32_t starIndex) {
    handler->ownerId = ownerId;
    handler->starIndex = starIndex;
    button->handler = handler;
    button->userValue = 0;
    button->colours[0] = button->colours[1] = button->colours[2] = 0;
    button->labels[0].text = handler->name;
    button->labels[1].text = handler->mark;
    button->labels[2].text = handler->value;
    StarSystem* const system = GetStarSystem(starIndex);
    std::snprintf(handler->name, sizeof handler->name, "%s", StarSystemName(system));
    // The longest result, "$-2147483648/yr", takes 15 characters and the terminator, exactly the
    // 16 bytes of the buffer.
    std::snprintf(handler->value, sizeof handler->value, "$%d/yr", StarSystemValue(system, 1, 0));
    // Disputed for the other side: the partner for the human's own systems, the human for the partner's.
    const int32_t otherSide = ownerId == HumanPlayerId ? OtherPartyPlayerId(HumanPlayerId) : HumanPlayerId;
    std::snprintf(handler->mark, sizeof handler->mark, "%s", StarSystemPresentTo(system, otherSide) ? "*" : "");
}

// Up to 10 systems are listed whole: 5 systems give 5 + 1 = 6 rows. From 11 on the count is fixed
// at 10 + 1 = 11, with 9 systems to a page. An empty list or a missing player leaves a single row.
void SizeStarPickPopup() {
    if (!gPopup) return;
    gPopup->rowCount = 1;
    const PickList list = CurrentList();
    if (list.human && list.partner && list.size > 0) {
        gPopup->rowCount = list.size;
        if (StarPickListOffset < 0) StarPickListOffset = 0;
        if (list.size < 11) {
            StarPickListScrolls = 0;
            StarPickListOffset = 0;
        } else {
            StarPickListScrolls = 1;
            // A list that shrank since the last draw would leave the offset past the end; with 12
            // systems it is pulled back to 3.
            if (StarPickListOffset + 9 > list.size) StarPickListOffset = list.size - 9;
            gPopup->rowCount = 10;
        }
        gPopup->rowCount += 1;
    }
    // Each row is 15 high and one more is added for the title, so the popup grows upward: 6 rows
    // put the top at 539 - 105 = 434.
    SetPageTop(gPopup.get(), 539 - 15 * (gPopup->rowCount + 1));
}

// Moves by a page of 9 and clamps at both ends, so the last page is full and may overlap the one
// before. With 20 systems the offsets run 0, 9, 11.
void ScrollStarPickList(int32_t down) {
    const PickList list = CurrentList();
    if (!StarPickListScrolls || !list.human || !list.partner || list.size == 0) return;
    if (down) {
        StarPickListOffset += 9;
        if (StarPickListOffset + 9 >= list.size) StarPickListOffset = list.size - 9;
    } else {
        StarPickListOffset -= 9;
        if (StarPickListOffset < 0) StarPickListOffset = 0;
    }
    if (gPopup) gPopup->redraw = 1;
}

StarSystemPickPopup::StarSystemPickPopup(int32_t pageId)
    : PickListPopup(pageId, {55, 383, 300, 540}, {58, 386, 297, 537}, TradeOffersPageId) {}

uint32_t StarSystemPickPopup::OnEvent(uint32_t type, Button* button) {
    return PopupEvent(this, type, button, {.screenView = true, .afterButton = RedrawWhenModal});
}

void StarSystemPickPopup::Open() {
    // The constructor can only give a default page, so the return button is pointed at the actual
    // opener each time.
    returnHandler.pageId = StarPickReturnPage;
    SizeStarPickPopup();
    Draw();
}

uint32_t StarSystemPickPopup::Draw() {
    MakeScreenViewCurrent();
    const PickList list = CurrentList();
    // With nothing to trade the popup leaves at once for its return page instead of drawing an
    // empty frame.
    if (!list.human || PlayerWorldCount(list.human) == 0 || !list.partner || PlayerWorldCount(list.partner) == 0 ||
        list.size == 0) {
        ShowPage(StarPickReturnPage, -1);
        return 0;
    }
    // The list may have changed since Open, so the row count and offset are brought up to date
    // before the rows are read.
    SizeStarPickPopup();
    DrawSkinBorder(FrameBuffer, &outer);
    DrawSplashBackground(FrameBuffer, &inner);
    DrawOutline(inner, UiColours[Charcoal]);
    char title[96];
    if (list.own) std::snprintf(title, sizeof title, "Star Systems available to %s", PlayerRaceName(list.partner, 1));
    else std::snprintf(title, sizeof title, "%s Star Systems available to us", PlayerRaceName(list.partner, 0));
    DrawDashedTitle({inner.x0, inner.y0, inner.x1, inner.y0 + 14}, 4, title);

    // The last two values are true at the top and at the bottom. With 20 systems the bottom is
    // offset 11, as 11 + 10 > 20.
    const PickListScroll scroll = {ScrollStarPickList, 1, StarPickListOffset < 1, StarPickListOffset + 10 > list.size};
    Button* lines[StarPickRows] = {};
    AppendPickList(this, RestartButtons(this), inner.y0 + 15, rowCount, StarPickListScrolls ? &scroll : nullptr,
                   &returnHandler, lines);
    // The last row is left out as it holds no system. The row count is at most 11, so i stays
    // below StarPickRows.
    for (int32_t i = 0; i + 1 < rowCount; ++i) {
        if (!lines[i]) continue;
        const int32_t entry = EntryAt(list, StarPickListOffset + i);
        if (entry != 0 && GetStarObject(entry - 1))
            LabelStarPickRow(&rows[i], lines[i], list.own ? HumanPlayerId : list.partnerId, entry - 1);
    }
    DrawOwnButtons(this);
    return 1;
}

void StarSystemPickPopup::Reset() {
    StarPickPlayer = 1;
    StarPickReturnPage = TradeOffersPageId;
    StarPickListScrolls = StarPickListOffset = 0;
}

StarSystemPickPopup* StarSystemPickPopupInit(int32_t pageId) {
    // The popup is made once and stays owned by gPopup; a later call returns the same one and
    // ignores its pageId.
    if (!gPopup) gPopup = std::make_unique<StarSystemPickPopup>(pageId);
    return gPopup.get();
}
