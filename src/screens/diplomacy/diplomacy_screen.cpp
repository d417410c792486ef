/*
 * Lays out and paints the page that compares the human with one opponent. Open builds the button
 * list from a DiplomacyView and keeps pointers to some of those buttons in DiplomacyRefs; Draw
 * takes a fresh view, relabels through these pointers, then paints the text first and the buttons
 * over it. ChooseDiplomacyOpponent feeds both and has side effects: it rebuilds the sabotage world
 * list and may set SelectedOpponentId. Update repeats Draw as the frame count advances.
 */
#include "screens/diplomacy/diplomacy_screen.h"

#include <cstdio>
#include <memory>

#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "galaxy/space_object.h"
#include "galaxy/world.h"
#include "players/diplomacy_state.h"
#include "players/player_colours.h"
#include "players/player_names.h"
#include "players/players.h"
#include "players/relations.h"
#include "screens/bridge_sprites.h"
#include "screens/focus_popup.h"
#include "screens/popup_frame.h"
#include "screens/popups/popup_rows.h"
#include "screens/top_menu.h"
#include "shell/game.h"
#include "shell/key_commands.h"
#include "shell/shared_buttons.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/tech_ages.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

// Counts in the opponent's own world order, not in SabotageWorldList; ChooseDiplomacyOpponent sets
// it back to 0 once it reaches the opponent's world count.
int32_t SabotageWorldIndex = 0;
// Holds positions in the opponent's world order, in rising order, for the worlds that passed the
// filter in RebuildSabotageWorldList.
ByteArray SabotageWorldList{};
// Set to 1 when the list is longer than the eight rows; the last row then becomes the "more" row
// and seven worlds show at a time.
int32_t SabotageListScrolls = 0;
// List entry shown in the first row. It stays 0 while the list does not scroll.
int32_t SabotageListOffset = 0;
uint16_t TechDealPlayer = 1;
uint16_t TechDealReturnPage = 27;
uint16_t StarPickPlayer = 1;
uint16_t StarPickReturnPage = 39;
// Borrowed pointers into the page's button list. They must be cleared whenever that list is freed,
// as the label code tests only for null.
DiplomacyButtons DiplomacyRefs;

// The Unrest entry states the same 50% limit that DrawPlayerBlock tests as turmoil above 500, so
// the two must change together.
const char* const DiplomacyPageHelp =
    "This page presents information about you and another player. If you've\nyet to meet another player then "
    "only your own information is available.\n\nThe information displayed is as follows (one per player):       "
    "                \nBig/Little Endian: player's philosophy (diametric opposites)                    \nPlayer's "
    "Name: in its color and in one of 3 forms: Race, Empire or Federation   \nFED: displayed only if you've "
    "passed a Federation Law for the other player      \nTrust: people's trust towards the other, as a "
    "percentage                        \nFace Icons: displays one for each race's world under the player's "
    "control       \nWorlds: number of worlds the player has                                         \nShips: "
    "number of starships the player has                                       \nResources: amount of cash the "
    "player has (plus the yearly cash flow)            \nWisdom: amount of wisdom you've gained in the current "
    "age (as a percentage)     \nUnrest: amount of unrest on the player's worlds, goes red when greater than 50% "
    "\nAge: shows the current Technological Age the player is in                       \nRelations: lists all "
    "the relations with others using their colors (you're first)";

namespace {

constexpr int32_t X0 = 0;
constexpr int32_t Y0 = 0;
// X1 and Y1 are the last pixels inside the page, so the full width is X1 - X0 + 1 = 800.
constexpr int32_t X1 = 799;
constexpr int32_t Y1 = 543;
constexpr int32_t AlignCentre = 0;
constexpr int32_t AlignLeft = 2;
constexpr int32_t Std = 2;
constexpr int32_t Fat = 3;
// Eight rows of 15 pixels from y 415 end at 535, the bottom of the boxes that DrawEspionagePanel
// draws behind them.
constexpr int32_t MissionRows = 8;
constexpr int32_t WorldRows = 8;

std::unique_ptr<DiplomacyScreen> gScreen;

void Text(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, int32_t slot, int32_t align,
          const char* text, int32_t shadow = 1) {
    const Rect rect = {x0, y0, x1, y1};
    DrawString(&rect, colour, slot, align, text, shadow);
}

// A value centred over the width a header word takes in the header font.
void Column(int32_t x, int32_t y, const char* header, uint16_t colour, const char* text) {
    // The header serves only as a ruler here and is measured in the bold font, while the value is
    // drawn in the standard one. Spaces in the header widen the column and so shift the centre of
    // the value.
    const int32_t width = StringWidth(Fat, header);
    Text(x, y, x + width - 1, y + 14, colour, Std, AlignCentre, text);
}

// The relations line of a player: every other player it has met, in that player's colour, the
// player compared with in the bold font.
void DrawRelationsLine(const Player* player, int32_t comparedWith, int32_t x, int32_t y) {
    const Relations* const relations = player->relations.get();
    if (!relations || GetRacesMet(relations) == 0) {
        Text(x, y, X1, y + 14, UiColours[White], Std, AlignLeft, "No relations with other players");
        return;
    }
    const Rect lead = {x, y, X1, y + 14};
    // DrawString's result is added to x as the width drawn, so the pieces follow one another on
    // the line, whichever font each uses.
    x += DrawString(&lead, UiColours[White], Std, AlignLeft, "Relations: ", 1);
    bool first = true;
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
        // Skips the player itself, ids without a player, and players it has not met.
        if (id == player->id || !GetPlayer(id) || GetRelation(relations, id, 0) == RelationUnknown) continue;
        char piece[24];
        // The separating space leads the piece on all but the first, so the line has no trailing
        // gap. Text beyond 23 characters is cut off.
        std::snprintf(piece, sizeof piece, "%s%s", first ? "" : " ", RelationName(relations, id, 0));
        first = false;
        const Rect rect = {x, y, X1, y + 14};
        x += DrawString(&rect, PlayerColour(id, -1), id == comparedWith ? Fat : Std, AlignLeft, piece, 1);
    }
}

// One player's three rows: names and header, values, relations.
void DrawPlayerBlock(const Player* player, const Player* human, const Player* opponent, int32_t x, int32_t y1,
                     bool values) {
    const int32_t y2 = y1 + 15, y3 = y1 + 30;
    const uint16_t colour = PlayerColour(player->id, -1);
    static const char* const Forms[3] = {"Race", "Empire", "Federation"};
    const Relations* const relations = player->relations.get();
    Text(x, y1, X1, y1 + 14, colour, Fat, AlignLeft, PlayerRaceName(player, 0));
    // A form outside 0 to 2 is shown as "Race" instead of reading past the table.
    Text(x, y2, X1, y2 + 14, colour, Fat, AlignLeft, Forms[player->polityForm < 3 ? player->polityForm : 0]);
    Text(x + 70, y1, X1, y1 + 14, colour, Fat, AlignLeft, relations && GetPhilosophy(relations) ? "Big" : "Little");
    Text(x + 70, y2, X1, y2 + 14, colour, Fat, AlignLeft, "Endian");
    const bool isHuman = player == human;
    if (values) {
        Text(x + 140, y1, X1, y1 + 14, colour, Fat, AlignLeft,
             "Worlds     Ships     Resources     Wisdom     Unrest       Age       Trust");
        char text[48];
        const uint16_t white = UiColours[White];
        // Left edges that match the words of the header string above. Ships and Resources share
        // c1: the ten spaces on both sides of "Resources" in its ruler push the cash value to the
        // right of the ship count.
        const int32_t c0 = x + 140, c1 = c0 + 65, c2 = c1 + 145, c3 = c2 + 65, c4 = c3 + 43, c5 = c4 + 95;
        std::snprintf(text, sizeof text, "%d", PlayerWorldCount(player));
        Column(c0, y2, "Worlds", white, text);
        std::snprintf(text, sizeof text, "%d", PlayerStarshipCount(player));
        Column(c1, y2, "Ships", white, text);
        std::snprintf(text, sizeof text, "$%d ($%d/yr)", player->cash, player->income - player->expense);
        Column(c1, y2, "          Resources          ", white, text);
        std::snprintf(text, sizeof text, "%d%%", CurrentWisdomPercent(player->research.get()));
        Column(c2, y2, "Wisdom", white, text);
        // Turmoil is kept in tenths of a percent and the division drops the remainder: 505 shows
        // as 50% yet is already red, because the colour test uses the raw value.
        std::snprintf(text, sizeof text, "%d%%", player->turmoil / 10);
        Column(c3, y2, "Wisdom", player->turmoil > 500 ? UiColours[Red] : white, text);
        Column(c4, y2, "      Age      ", white, AgeName(player->age, 0));
        // Trust runs from the player of this block towards the other one. The human's block needs
        // an opponent to measure against and shows "n/a" without one.
        if (isHuman && !opponent) std::snprintf(text, sizeof text, "n/a");
        else if (isHuman) std::snprintf(text, sizeof text, "%d%%", TrustPercent(relations, opponent->id));
        else std::snprintf(text, sizeof text, "%d%%", TrustPercent(relations, human->id));
        Column(c5, y2, "Trust", white, text);
        DrawRelationsLine(player, isHuman ? (opponent ? opponent->id : 0) : human->id, x, y3);
    } else {
        Text(x, y3, X1, y3 + 15, UiColours[White], Std, AlignCentre, "No spies on this player's world(s)");
    }
}

// Draws the backing of the panel and relabels its buttons, which Draw paints afterwards. The two
// early returns mirror the conditions under which Open makes no espionage buttons.
void DrawEspionagePanel(const DiplomacyView& view) {
    const Player* const human = view.human;
    auto notice = [](const char* text) { Text(X0, 370, X1, Y1 - 15, UiColours[Silver], Std, AlignCentre, text, 0); };
    if (human->spyLevel == 0) {
        notice("Need to research Spies");
        return;
    }
    // The human counts as known, so 1 means that nobody else has been met.
    if (view.known == 1 || !view.opponent) {
        notice("Need to locate the worlds of other players");
        return;
    }
    DiplomacyButtons& refs = DiplomacyRefs;
    // Relabelled on each repaint, since the selected opponent and the number of spies can change
    // while the page stays open.
    if (refs.recruit) LabelRecruitSpy(refs.recruit);
    if (refs.retire) LabelRetireSpy(refs.retire);
    const Player* const opponent = view.opponent;
    const int32_t spies = SpiesOn(human->relations.get(), opponent->id);
    if (spies == 0) {
        notice("Need to recruit Spies");
    } else {
        char text[160];
        // The yearly cost shown is one per spy and the mission price below is 25 per spy: 4 spies
        // give "$4/year" and "$100".
        std::snprintf(text, sizeof text, "------------ %d %s in %s territory ($%d/year) ------------", spies,
                      spies == 1 ? "Spy" : "Spies", PlayerRaceName(opponent, 0), spies);
        Text(X0, 370, X1, 385, UiColours[White], Std, AlignCentre, text, 0);
        std::snprintf(text, sizeof text, " Choose a spy mission ($%d)", 25 * spies);
        Text(X0 + 6, 400, X0 + 266, 415, UiColours[White], Std, AlignLeft, text, 0);
        // Shares the rectangle of the mission heading but uses another alignment, so both texts
        // sit on one line.
        Text(X0 + 6, 400, X0 + 266, 415, UiColours[White], Std, 1, "Odds ", 0);
        const Rect box = {X0 + 6, 415, X0 + 266, 535};
        FillRect(FrameBuffer, &box, 0);
        DrawOutline(box, UiColours[Charcoal]);
        // The box for choosing a world needs an opponent with at least two worlds and a human spy
        // level of 7 or more.
        if (PlayerWorldCount(opponent) > 1 && human->spyLevel > 6) {
            Text(X0 + 283, 400, X1 - 280, 415, UiColours[White], Std, AlignCentre, "Change World for Sabotage Missions",
                 0);
            const Rect worlds = {X0 + 283, 415, X1 - 280, 535};
            FillRect(FrameBuffer, &worlds, 0);
            DrawOutline(worlds, UiColours[Charcoal]);
        }
    }
    if (refs.firstMissionRow) {
        Button* row = refs.firstMissionRow;
        // Open appended the mission rows one after another, so next leads from kind to kind. The
        // count must stop the walk, as the button after the eighth is a world row.
        for (int32_t kind = 0; kind < MissionRows && row; ++kind, row = row->next) LabelSpyMission(row, kind);
    }
    if (refs.firstWorldRow) {
        Button* row = refs.firstWorldRow;
        // Relies on the same adjacency; after the eighth row the list continues with the Done
        // button.
        for (int32_t i = 0; i < WorldRows && row; ++i, row = row->next) {
            // While scrolling, the last row is kept for "more". The other rows show the entry at
            // offset plus row: with offset 7, row 2 shows entry 9.
            if (SabotageListScrolls && i == WorldRows - 1) LabelWorldListMore(row);
            else if (i + SabotageListOffset < ByteArrayCount(&SabotageWorldList))
                LabelSabotageWorld(row, ByteArrayGetAt(&SabotageWorldList, SabotageListOffset + i));
            else {
                // The list is rebuilt between repaints and can shrink, so a row that named a world
                // before loses its handler and text and is hidden.
                row->handler = nullptr;
                row->labels[0].text = "";
                row->flags |= ButtonHidden;
            }
        }
    }
}

}  // namespace

// False for the human's own id, for an id without a player, and while there is no human player.
bool IsMetByHuman(int32_t id) {
    const Player* const human = GetPlayer(HumanPlayerId);
    return human && id != HumanPlayerId && GetPlayer(id) &&
           GetRelation(human->relations.get(), id, 0) != RelationUnknown;
}

// One of the three grounds is enough, and a single spy counts. The skill tier test does not depend
// on the opponent, so tier 0 reveals them all.
bool OpponentDetailsVisible(const Player* human, int32_t opponentId) {
    if (!human) return false;
    const Relations* const relations = human->relations.get();
    return GetAllyId(relations) == opponentId || ComputerSkillTier(0) == 0 || SpiesOn(relations, opponentId) > 0;
}

// Keeps the current selection if that player still exists, otherwise takes the met player with the
// lowest id. Without a human it returns an empty view, so callers must test view.human first.
DiplomacyView ChooseDiplomacyOpponent() {
    DiplomacyView view;
    view.human = GetPlayer(HumanPlayerId);
    if (!view.human) return view;
    RebuildSabotageWorldList();
    if (SelectedOpponentId != 0 && SelectedOpponentId != HumanPlayerId) view.opponent = GetPlayer(SelectedOpponentId);
    // The selected opponent may have changed or lost worlds since the index was set, so an index
    // past its world count falls back to the first world.
    if (view.opponent && SabotageWorldIndex >= PlayerWorldCount(view.opponent)) SabotageWorldIndex = 0;
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
        if (!GetPlayer(id)) continue;
        const bool met = IsMetByHuman(id);
        // The human and two met players make 3. Open relies on this count for the opponent section
        // and for the width of the selectors.
        if (id == HumanPlayerId || met) ++view.known;
        if (!view.opponent && met) {
            view.opponent = GetPlayer(id);
            // Stored globally as well as in the view, because the label calls and
            // ArmPickPagesForOpponent read the selection from there.
            SelectedOpponentId = id;
        }
    }
    return view;
}

// Sets the arguments of both pick pages together, whichever of them is about to open.
void ArmPickPagesForSelf(int32_t returnPage) {
    TechDealPlayer = StarPickPlayer = static_cast<uint16_t>(HumanPlayerId);
    TechDealReturnPage = StarPickReturnPage = static_cast<uint16_t>(returnPage);
}

// Reads the selection when called, so one handler serves whichever opponent is selected at that
// moment.
void ArmPickPagesForOpponent(int32_t returnPage) {
    TechDealPlayer = StarPickPlayer = static_cast<uint16_t>(SelectedOpponentId);
    TechDealReturnPage = StarPickReturnPage = static_cast<uint16_t>(returnPage);
}

void ArmAbilitiesPage(int32_t sourcePage) {
    AbilitiesPlayerId = HumanPlayerId;
    AbilitiesSourcePage = sourcePage;
}

// Rebuilds the list from scratch and then brings the scroll flag, the offset and the screen's row
// count into line with its new length.
void RebuildSabotageWorldList() {
    const Player* const human = GetPlayer(HumanPlayerId);
    const Player* const opponent = GetPlayer(SelectedOpponentId);
    // With either player missing, the previous list and scroll state stay as they were.
    if (!human || !opponent) return;
    int32_t count = 0;
    ByteArrayClear(&SabotageWorldList);
    for (int32_t i = 0; i < PlayerWorldCount(opponent); ++i) {
        const World* const world = PlayerWorldObjectAt(opponent, i);
        // Offers only live worlds that the human has seen, so the list can be shorter than the
        // opponent's world count.
        if (!world || !IsLiveObject(world) || !WorldSeenBy(world, HumanPlayerId)) continue;
        ByteArrayAppend(&SabotageWorldList, i);
        ++count;
    }
    if (SabotageListOffset < 0) SabotageListOffset = 0;
    // Up to eight worlds fit without a "more" row, so scrolling starts at nine.
    if (count < 9) {
        SabotageListScrolls = 0;
        SabotageListOffset = 0;
    } else {
        SabotageListScrolls = 1;
        // Pulls the offset back so that the seven world rows stay full: with 10 worlds, an offset
        // of 5 becomes 3 and entries 3 to 9 show.
        if (SabotageListOffset + 7 > count) SabotageListOffset = count - 7;
        // From here count means rows in use, seven worlds plus the "more" row.
        count = 8;
    }
    // The list can be rebuilt before DiplomacyScreenInit has made the screen.
    if (gScreen) gScreen->worldRowCount = count;
}

// Moves on by one page of seven and stops at the last full page. With 20 worlds the offset runs 0,
// 7, 13 and then stays at 13, so the final step repeats one world.
void ScrollSabotageWorldList() {
    if (!SabotageListScrolls) return;
    const int32_t size = ByteArrayCount(&SabotageWorldList);
    SabotageListOffset += 7;
    if (SabotageListOffset + 7 >= size) SabotageListOffset = size - 7;
}

// The three handlers are members because buttons store their addresses, so they must outlive any
// layout. Each is given the function that arms its target page, and this page's id.
DiplomacyScreen::DiplomacyScreen(int32_t pageId)
    : Page(pageId, PageKindFull, 0, 0, ScreenWidth - 1, 543, -1, 0, 0, 0, 0xFFFFFFFFu),
      ownTechnologies(TechDealsPageId, 1, "Calls up a popup which lists all the technologies you've discovered.",
                      ArmPickPagesForSelf, DiplomacyPageId),
      opponentTechnologies(TechDealsPageId, 1,
                           "Calls up a popup which lists all the technologies the other player has discovered.",
                           ArmPickPagesForOpponent, DiplomacyPageId),
      abilities(SpecialAbilitiesPageId, 1, "Calls up a popup which lists all your special abilities.", ArmAbilitiesPage,
                DiplomacyPageId) {}

uint32_t DiplomacyScreen::OnEvent(uint32_t type, Button* button) {
    return PopupEvent(this, type, button, {.screenView = true, .help = DiplomacyPageHelp, .rightClickCloses = true});
}

// Discards the old layout and builds a new one, then draws it at once. SelectedOpponentId is left
// alone, so the chosen opponent survives closing and reopening the page, while the sabotage choice
// does not.
void DiplomacyScreen::Open() {
    // Lets the Draw at the end pass its once-per-frame test even if the page was already drawn in
    // this frame: at frame 50 this stores 49.
    lastDrawnFrame = GetFrameCount() - 1;
    SabotageWorldIndex = SabotageListScrolls = SabotageListOffset = 0;
    ByteArrayClear(&SabotageWorldList);
    // Cleared before the old buttons are freed, and again the base for the null tests: a button
    // not made below keeps a null pointer.
    DiplomacyRefs = DiplomacyButtons{};
    const DiplomacyView view = ChooseDiplomacyOpponent();
    FreeButtonList(buttons);
    buttons = nullptr;
    // Without a human the page stays without buttons and nothing is drawn.
    if (!view.human) return;

    // Buttons are appended in the order of the add calls. That order matters, since the selectors,
    // mission rows and world rows are later walked through next from their first button.
    Button** tail = &buttons;
    auto add = [&tail](int32_t look, int32_t x, int32_t y, int32_t w, int32_t h) {
        return AppendButton(tail, GetButtonLook(look), x, y, w, h);
    };
    int32_t y = Y0 + 15;
    // The area is 106 high but y advances by 105, so neighbours share one line of pixels. The area
    // covers 15 to 120, and the human's text block starts at 120 in Draw.
    DiplomacyRefs.ownArea = add(12, X0, y, X1 - X0 + 1, 106);
    LabelOwnInfoArea(DiplomacyRefs.ownArea);
    y += 105;
    Button* tech = add(6, X1 - 190, y, 190, 16);
    tech->handler = &ownTechnologies;
    tech->labels[0].text = "... Technologies ...";
    Button* const abilitiesButton = add(6, X1 - 190, y + 15, 190, 16);
    abilitiesButton->handler = &abilities;
    abilitiesButton->labels[0].text = "... Special Abilities ...";
    // Leaves room for the three text rows of 15 pixels. The opponent's area then starts at 165 and
    // its text at 270, a figure Draw writes out, so a change of height here must be repeated
    // there.
    y += 45;
    const bool opponentSection = view.opponent && view.known > 1;
    if (opponentSection) {
        DiplomacyRefs.opponentArea = add(12, outer.x0, y, X1 - X0 + 1, 106);
        LabelOpponentArea(DiplomacyRefs.opponentArea);
        y += 105;
        tech = add(6, X1 - 190, y, 190, 16);
        tech->handler = &opponentTechnologies;
        tech->labels[0].text = "... Technologies ...";
        const Relations* const relations = view.human->relations.get();
        // Both sides need at least one world, and the human needs a spy on the opponent or an
        // alliance with it. Otherwise the label turns dark grey while the handler stays attached.
        const bool open =
            PlayerWorldCount(view.opponent) > 0 && PlayerWorldCount(view.human) > 0 &&
            (SpiesOn(relations, view.opponent->id) > 0 || GetRelation(relations, view.opponent->id, 0) == RelationAlly);
        if (!open) tech->colours[0] = tech->colours[1] = UiColours[DarkGrey];
        DiplomacyRefs.hail = add(6, X1 - 190, y + 15, 190, 16);
        LabelHailHomeworld(DiplomacyRefs.hail);
        DiplomacyRefs.block = add(6, X1 - 190, y + 30, 190, 16);
        LabelBlockCalls(DiplomacyRefs.block);
        y += 45;
    }
    // Selectors appear only when there is a choice, that is, with at least two met opponents.
    if (opponentSection && view.known > 2) {
        // One share of the width for each met opponent. With 4 known, w is 266 and the buttons
        // start at 0, 265 and 530, overlapping by a pixel.
        const int32_t w = (X1 - X0 + 1) / (view.known - 1);
        int32_t x = outer.x0;
        for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
            if (!IsMetByHuman(id)) continue;
            // A button that would end within 10 pixels of the right edge is stretched to reach it.
            // In the example the third would end at 795, so it becomes 270 wide and ends at 799.
            const int32_t width = x + w - 1 > X1 - 10 ? X1 - x + 1 : w;
            Button* const selector = add(6, x, y, width, 16);
            if (!DiplomacyRefs.firstSelector) DiplomacyRefs.firstSelector = selector;
            LabelOpponentSelect(selector, id, SelectedOpponentId);
            x += w - 1;
        }
    }
    if (view.human->spyLevel != 0 && view.known > 1) {
        DiplomacyRefs.recruit = add(7, X1 - 240, Y1 - 120, 210, 16);
        LabelRecruitSpy(DiplomacyRefs.recruit);
        DiplomacyRefs.retire = add(7, X1 - 240, Y1 - 90, 210, 16);
        LabelRetireSpy(DiplomacyRefs.retire);
        for (int32_t i = 0; i < MissionRows; ++i) {
            Button* const row = add(16, X0 + 9, 415 + 15 * i, 260, 15);
            if (!DiplomacyRefs.firstMissionRow) DiplomacyRefs.firstMissionRow = row;
            LabelSpyMission(row, i);
        }
        // All eight rows are made even if the list is shorter, so that DrawEspionagePanel can fill
        // a hidden one later without a new layout.
        for (int32_t i = 0; i < WorldRows; ++i) {
            Button* const row = add(16, X0 + 283, 415 + 15 * i, X1 - 280 - (X0 + 283), 15);
            if (!DiplomacyRefs.firstWorldRow) DiplomacyRefs.firstWorldRow = row;
            // The same choice of "more" row, world or blank as in DrawEspionagePanel; the two must
            // agree, or a row would change meaning at the first repaint.
            if (SabotageListScrolls && i == WorldRows - 1) {
                LabelWorldListMore(row);
            } else if (SabotageListOffset + i < ByteArrayCount(&SabotageWorldList)) {
                LabelSabotageWorld(row, ByteArrayGetAt(&SabotageWorldList, SabotageListOffset + i));
            } else {
                row->labels[0].text = "";
                row->flags = ButtonHidden;
            }
        }
    }
    DoneButtonSetup(add(7, X1 - 260, Y1 - 30, 250, 16));
    AppendTopMenuButtons(tail);
    CloseOverlays(nullptr);
    Draw();
}

// Clears the button pointers and the focus, so that neither refers to a button of this page after
// it closes.
void DiplomacyScreen::Close() {
    Page::Close();
    DiplomacyRefs = DiplomacyButtons{};
    SetFocusedButton(nullptr);
}

// Repaints the whole page and returns 1, or returns 0 when this frame was already drawn or there
// is no human.
uint32_t DiplomacyScreen::Draw() {
    MakeScreenViewCurrent();
    const uint32_t frame = GetFrameCount();
    nextUpdateFrame = frame + 1;
    // Allows one repaint per frame however often Draw is called. Frame 0 is exempt, as no earlier
    // frame number exists to compare with.
    if (frame != 0 && lastDrawnFrame >= frame) return 0;
    lastDrawnFrame = frame;
    // The background painted below covers the page, so popups lying over it have to be drawn
    // again.
    MarkPopupsForRedraw();
    const DiplomacyView view = ChooseDiplomacyOpponent();
    if (!view.human) return 0;

    DrawSplashBackground(FrameBuffer, &inner);
    DrawBridgeChairs(FrameBuffer);
    Text(X0, Y0, X1, Y0 + 15, UiColours[Silver], Std, AlignCentre,
         "------------------------------ Diplomacy ------------------------------");
    if (DiplomacyRefs.ownArea) LabelOwnInfoArea(DiplomacyRefs.ownArea);
    const bool opponentSection = view.opponent && view.known > 1;
    // Passing null when nobody is met makes the trust column read "n/a" and leaves the relations
    // line without a bold name.
    DrawPlayerBlock(view.human, view.human, opponentSection ? view.opponent : nullptr, X0 + 3, Y0 + 120, true);
    if (opponentSection) {
        if (DiplomacyRefs.opponentArea) LabelOpponentArea(DiplomacyRefs.opponentArea);
        DrawPlayerBlock(view.opponent, view.human, view.opponent, X0 + 6, 270,
                        OpponentDetailsVisible(view.human, view.opponent->id));
        if (DiplomacyRefs.hail) LabelHailHomeworld(DiplomacyRefs.hail);
        if (DiplomacyRefs.block) LabelBlockCalls(DiplomacyRefs.block);
    }
    if (DiplomacyRefs.firstSelector) {
        Button* selector = DiplomacyRefs.firstSelector;
        // Walks ids in the same order and with the same test as Open, so each selector meets the
        // id it was made for. Only met ids move on to the next button.
        for (int32_t id = 1; id < GetPlayerIdLimit() && selector; ++id) {
            if (!IsMetByHuman(id)) continue;
            LabelOpponentSelect(selector, id, SelectedOpponentId);
            selector = selector->next;
        }
    }
    // Must come before the button loop: the panel fills the boxes on which the mission and world
    // rows are drawn, and it sets the labels of those rows.
    DrawEspionagePanel(view);
    Button* const hovered = GetHoverButton();
    for (Button* button = buttons; button; button = button->next) {
        RefreshButton(button, 1);
        DrawButton(button, 0);
    }
    // A second pass, because adjoining buttons overlap by a pixel and a later neighbour would
    // otherwise paint over the edge of the highlight.
    for (Button* button = buttons; button; button = button->next)
        if (button == hovered) DrawButtonHighlight(button);
    return 1;
}

// Does nothing until the frame count reaches the one set by the last Draw or Update, then passes
// on Draw's result.
uint32_t DiplomacyScreen::Update() {
    if (GetFrameCount() < nextUpdateFrame) return 0;
    nextUpdateFrame = GetFrameCount() + 1;
    return Draw();
}

// Also forgets the opponent, which Open keeps; the next ChooseDiplomacyOpponent then falls back to
// the first met player.
void DiplomacyScreen::Reset() {
    SelectedOpponentId = 0;
    SabotageWorldIndex = SabotageListScrolls = SabotageListOffset = 0;
    ByteArrayClear(&SabotageWorldList);
}

// Only the first call creates the screen. Later calls return the same one and ignore their page
// id.
DiplomacyScreen* DiplomacyScreenInit(int32_t pageId) {
    if (!gScreen) gScreen = std::make_unique<DiplomacyScreen>(pageId);
    return gScreen.get();
}

// Null until DiplomacyScreenInit has run; the screen remains owned by gScreen.
DiplomacyScreen* GetDiplomacyScreen() { return gScreen.get(); }
