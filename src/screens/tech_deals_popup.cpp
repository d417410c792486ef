/*
 * Lists the technologies a player has discovered and lets a click put one into a deal, as wanted
 * from another player or offered from the human's own. Draw checks that the list may be seen, and
 * rebuilds the row buttons only when a player or a research version differs from what was last
 * built. Whether each row can be dealt is worked out again at every draw and kept in the button's
 * userValue, which the row handler reads on a click. Scrolling only moves TechDealScrollTop and
 * voids the built version, leaving the rebuild to the next Draw.
 */
#include "screens/tech_deals_popup.h"

#include <cstdio>
#include <memory>

#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "players/diplomacy_state.h"
#include "players/player_names.h"
#include "players/player_survival.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/trade_lists.h"
#include "screens/diplomacy/diplomacy_screen.h"
#include "screens/popup_frame.h"
#include "screens/popups/popup_rows.h"
#include "screens/tech_help_popup.h"
#include "shell/game.h"
#include "shell/key_commands.h"
#include "shell/sound_table.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/tech_ages.h"
#include "technology/technology.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"
#include "ui/skin.h"

int32_t TechDealScrollTop = 0;
int32_t TechDealScrolls = 0;

namespace {

std::unique_ptr<TechDealListPopup> gPopup;

int32_t DiscoveredCount(const Player* player) {
    return player && player->research ? static_cast<int32_t>(player->research->discoveredCount) : 0;
}

// Answers 0 for whatever it can't look up: no player, no research, no technology or a serial
// outside the state table.
int32_t StateOf(const Player* player, const Technology* t) {
    if (!player || !player->research || !t || t->serial < 0 ||
        t->serial >= static_cast<int32_t>(player->research->techStates.size()))
        return 0;
    return player->research->techStates[static_cast<size_t>(t->serial)];
}

// Sets the row count, the scroll state and the page's top edge from the number of discoveries. It
// reads TechDealPlayer, so that must name the listed player first; if either player is missing
// nothing changes.
void LayOut(TechDealListPopup* popup) {
    const Player* const human = GetPlayer(HumanPlayerId);
    const Player* const listed = GetPlayer(TechDealPlayer);
    if (!human || !listed) return;
    int32_t rows = 1;
    if (human->research && listed->research) {
        rows = DiscoveredCount(listed);
        // Up to 10 technologies fit without scrolling. From 11 on, nine show at a time, so the
        // last valid top is the count less 9: 16 for 25 technologies.
        if (rows >= 11) {
            TechDealScrolls = 1;
            if (TechDealScrollTop > rows - 9) TechDealScrollTop = rows - 9;
            if (TechDealScrollTop < 0) TechDealScrollTop = 0;
            rows = 10;
        } else {
            TechDealScrolls = 0;
            TechDealScrollTop = 0;
        }
        // One row more than the technologies need; Draw's handler loop stops short of it.
        rows += 1;
    }
    popup->rowCount = rows;
    // The bottom stays put and the list grows upwards, 15 pixels a row plus two heading lines: 7
    // technologies make 8 rows and a top of 539 - 150 = 389.
    SetPageTop(popup, 539 - 15 * (rows + 2));
}

}  // namespace

// Sets a row's name, colour and userValue. A deal needs a partner the human has relations with,
// who has a world known to the human and is spied on or allied, and a receiver who has not
// discovered the technology.
void SetTechDealRow(Button* button, int32_t listedId, int32_t humanId, const Technology* technology) {
    button->labels[0].text = technology ? technology->name.c_str() : "";
    const Player* const human = GetPlayer(HumanPlayerId);
    const Player* const listed = GetPlayer(listedId);
    // The receiving side lacks it: the human for another's list, the partner for the human's own.
    const int32_t other = listedId == humanId ? SelectedOpponentId : listedId;
    const Player* const receiving = listedId == humanId ? GetPlayer(SelectedOpponentId) : human;
    const Relations* const relations = human ? human->relations.get() : nullptr;
    bool dealable = human && listed && technology && other != HumanPlayerId &&
                    GetRelation(relations, other, 0) != RelationUnknown &&
                    FirstWorldKnownTo(GetPlayer(other), HumanPlayerId) &&
                    (SpiesOn(relations, other) > 0 || GetRelation(relations, other, 0) == RelationAlly);
    if (dealable && (!receiving || StateOf(receiving, technology) >= TechDiscovered)) dealable = false;
    button->userValue = dealable ? 1 : 0;
    // The technology is read only for a dealable row, which has already ruled out null.
    const uint16_t colour =
        dealable ? CategoryColour(technology->category.c_str()) : static_cast<uint16_t>(UiColours[DarkGrey]);
    button->colours[0] = button->colours[1] = colour;
}

// Left click picks the technology for the deal, shifted left click shows help, and right click
// opens the technology's help page, for greyed rows too.
uint32_t TechDealRowHandler::OnEvent(Button* button, uint32_t type) {
    Player* const human = GetPlayer(humanId);
    const Player* const listed = GetPlayer(listedId);
    if (!human || !listed || !human->research || !listed->research || !technology) return 0;
    if (type == EventLeftClick) {
        if (IsShiftDown()) {
            ShowHelpText("Can't deal if Grayed out. Makes Deal Away/For Tech.\nRight click for more info.");
            return 0;
        }
        // The click sounds before the userValue test, so a greyed row is heard but does nothing.
        PlayGameSound(SoundClick);
        if (!button->userValue) return 0;
        // Another player's technology is one the human wants; one from the human's own list is
        // offered to the selected opponent.
        if (listedId != humanId) SelectWantedTech(human->relations.get(), listedId, technology);
        else SelectOfferedTech(human->relations.get(), SelectedOpponentId, technology);
        // Opened from the Diplomacy screen the list is its own return page: the pick closes it.
        if (TechDealReturnPage == TechDealsPageId) CloseModalPopup(0);
        else ShowPage(TechDealReturnPage, -1);
    } else if (type == EventRightClick) {
        // The help page gets the human's own research states, even when the row belongs to another
        // player's list.
        SetTechHelpTopic(technology->serial, human->research->techStates.data(), human->research->itemStates.data());
        SetPopupLevel(0);
        ShowPage(TechHelpPageId, -1);
    }
    return 0;
}

// Moves the list by a page of nine and holds it within its ends. Does nothing unless LayOut has
// found the list long enough to scroll.
void ScrollTechnologyDealList(int32_t down) {
    const Player* const listed = GetPlayer(TechDealPlayer);
    if (!TechDealScrolls || !listed) return;
    const int32_t count = DiscoveredCount(listed);
    if (!down) {
        TechDealScrollTop -= 9;
        if (TechDealScrollTop < 0) TechDealScrollTop = 0;
    } else {
        const int32_t old = TechDealScrollTop;
        TechDealScrollTop += 9;
        // With 25 technologies the top goes 0, 9, then 16: from 9, 25 <= 27 holds, so it stops at
        // 25 - 9 and the last page stays full.
        if (count <= old + 18) TechDealScrollTop = count - 9;
    }
    if (gPopup) {
        gPopup->redraw = 1;
        // Spoils the remembered version, as neither the ids nor the research change with a scroll
        // and Draw would otherwise keep the old rows.
        gPopup->builtVersions[0] = -1;
    }
}

// The top edges given here are only a start; LayOut moves them to suit the row count.
TechDealListPopup::TechDealListPopup(int32_t pageId)
    : PickListPopup(pageId, {0, 383, 245, 540}, {3, 386, 242, 537}, TechDealsPageId) {}

uint32_t TechDealListPopup::OnEvent(uint32_t type, Button* button) { return PopupEvent(this, type, button, {}); }

void TechDealListPopup::Open() {
    // The list stands in as its own return page here. The row handler and Draw test for that value
    // to close the popup on a pick and to place it at the right of the screen.
    if (TechDealReturnPage == DiplomacyPageId) TechDealReturnPage = TechDealsPageId;
    returnHandler.pageId = TechDealReturnPage;
    // Forces a full rebuild in the Draw below, whatever was listed when the popup was last open.
    builtVersions[0] = builtVersions[1] = -1;
    builtIds[0] = builtIds[1] = -1;
    LayOut(this);
    PointTechHelpReturnAt(TechDealsPageId);
    Draw();
}

uint32_t TechDealListPopup::Draw() {
    MakeScreenViewCurrent();
    const Player* const human = GetPlayer(HumanPlayerId);
    if (!human || PlayerWorldCount(human) == 0) {
        ShowPage(TechDealReturnPage, -1);
        return 0;
    }
    const Relations* const relations = human->relations.get();
    const Player* listed = GetPlayer(TechDealPlayer);
    if (!listed || PlayerWorldCount(listed) == 0) {
        listed = nullptr;
        // Falls back to the lowest id other than the human's with a known relation. TechDealPlayer
        // is updated as well because LayOut and the scrolling read it, not the local pointer.
        for (int32_t id = 1; id < GetPlayerIdLimit() && !listed; ++id)
            if (id != HumanPlayerId && GetPlayer(id) && GetRelation(relations, id, 0) != RelationUnknown) {
                listed = GetPlayer(id);
                TechDealPlayer = static_cast<uint16_t>(id);
            }
        if (!listed) {
            CloseModalPopup(0);
            return 0;
        }
    }
    // Tested at every draw, so the list closes once the last spy is gone or the alliance ends.
    const bool mayShow =
        listed == human || SpiesOn(relations, listed->id) > 0 || GetRelation(relations, listed->id, 0) == RelationAlly;
    if (!mayShow) {
        CloseModalPopup(0);
        return 0;
    }
    // Both places are 245 pixels wide, with the inner area 3 pixels inside at the left and right.
    if (TechDealReturnPage == TechDealsPageId) {
        outer.x0 = ScreenWidth - 247;
        outer.x1 = ScreenWidth - 2;
        inner.x0 = ScreenWidth - 244;
        inner.x1 = ScreenWidth - 5;
    } else {
        outer.x0 = 55;
        outer.x1 = 300;
        inner.x0 = 58;
        inner.x1 = 297;
    }
    const int64_t versions[2] = {human->research ? human->research->stateVersion : 0,
                                 listed->research ? listed->research->stateVersion : 0};
    const bool rebuild = versions[0] != builtVersions[0] || versions[1] != builtVersions[1] ||
                         builtIds[0] != human->id || builtIds[1] != listed->id;
    // Has to come before the frame is drawn, since the row count decides the page's top edge.
    if (rebuild) LayOut(this);

    DrawSkinBorder(FrameBuffer, &outer);
    DrawSplashBackground(FrameBuffer, &inner);
    DrawOutline(inner, UiColours[Charcoal]);
    char title[64], line[256];
    std::snprintf(title, sizeof title, "%s Technologies", PlayerRaceName(listed, 0));
    DrawDashedTitle({inner.x0, inner.y0, inner.x1, inner.y0 + 14}, 0, title);
    const int32_t ageCount = listed->research ? listed->research->ageDiscoveries : 0;
    // A count of 1 puts a space where the plural s would go; 0 takes the s.
    std::snprintf(line, sizeof line, "%d %s Tech%c", ageCount, AgeName(listed->age, 1), ageCount == 1 ? ' ' : 's');
    const Rect ageRect = {inner.x0, inner.y0 + 15, inner.x1, inner.y0 + 29};
    DrawString(&ageRect, UiColours[Silver], 2, 0, line, 1);

    if (rebuild) {
        builtVersions[0] = versions[0];
        builtVersions[1] = versions[1];
        builtIds[0] = human->id;
        builtIds[1] = listed->id;
        // The last two values mark the ends of the list. The lower end is reached when the top is
        // at least the count less 9: for 25, a top of 16 gives 25 < 26.
        const PickListScroll scroll = {ScrollTechnologyDealList, 0, TechDealScrollTop < 1,
                                       DiscoveredCount(listed) < TechDealScrollTop + 10};
        Button* lines[TechDealRows] = {};
        AppendPickList(this, RestartButtons(this), inner.y0 + 30, rowCount, TechDealScrolls ? &scroll : nullptr,
                       &returnHandler, lines);
        // Without research on either side rowCount is 1 and the loop doesn't run, so the listed
        // player's research is not read while missing.
        for (int32_t r = 0; r + 1 < rowCount; ++r) {
            if (!lines[r]) continue;
            const int32_t index = NthTechnologyInState(listed->research.get(), TechDealScrollTop + r, -2);
            // Buttons keep a pointer to their handler, so the handlers live in the page, not on
            // the stack. The refresh below also knows technology rows by these addresses and
            // passes over the other buttons.
            TechDealRowHandler& handler = rows[r];
            handler.humanId = human->id;
            handler.listedId = listed->id;
            handler.technology = TechnologyByIndex(index);
            lines[r]->handler = &handler;
        }
    }
    // Dealability follows spies, relations and worlds as they change.
    for (Button* b = buttons; b; b = b->next)
        for (TechDealRowHandler& handler : rows)
            if (b->handler == &handler) SetTechDealRow(b, handler.listedId, handler.humanId, handler.technology);
    // Drawn last, so the buttons carry the colours just set.
    DrawOwnButtons(this);
    return 1;
}

// Puts the shared list state back to its starting values and marks the built rows as outdated, so
// the next Draw makes them anew.
void TechDealListPopup::Reset() {
    builtVersions[0] = builtVersions[1] = -1;
    builtIds[0] = builtIds[1] = -1;
    TechDealPlayer = 1;
    TechDealScrollTop = 0;
    TechDealScrolls = 0;
    TechDealReturnPage = TechDealsPageId;
}

TechDealListPopup* TechDealListInit(int32_t pageId) {
    // The popup is made once and kept; the returned pointer stays owned by gPopup.
    if (!gPopup) gPopup = std::make_unique<TechDealListPopup>(pageId);
    return gPopup.get();
}
