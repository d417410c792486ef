/*
 * Plots one of five measures for the players as coloured lines and offers buttons to pick the
 * measure and switch players on or off. The selection lives in globals, SelectedGraph and
 * GraphPlayerShown: the button handlers change them and flag a redraw, and Draw reads them back.
 * DrawComparisonGraph finds the value range of the shown players, picks a round scale, draws the
 * grid with its labels and then the lines. It also switches off players the spy rule hides, so
 * Draw runs it before it colours the player buttons.
 */
#include "screens/popups/graphs_popup.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <memory>

#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/sound.h"
#include "players/player_colours.h"
#include "players/player_names.h"
#include "players/player_save.h"
#include "players/players.h"
#include "players/relations.h"
#include "screens/popup_frame.h"
#include "screens/popups/popup_rows.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/sound_table.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/help_box.h"
#include "ui/skin.h"

int32_t SelectedGraph = 0;
// Indexed by player id minus one, like the history and range tables. Player 1 starts shown, as
// after Reset.
uint8_t GraphPlayerShown[GraphLinePlayers] = {1};
GraphScale LastGraphScale;

namespace {

constexpr int32_t RowStep = 15;
constexpr int32_t GridLines = 10;
constexpr int32_t RowPixels = 30;
constexpr int32_t ColumnPixels = 40;

std::unique_ptr<GraphsPopup> gPopup;

const char* const KindLabels[GraphKinds] = {"$", "$/year", "Population", "Score", "Technologies"};
const char* const KindTitles[GraphKinds] = {"Resource ($)", "Cash Flow ($/yr)", "Population", "Score",
                                            "Technologies"};
const char* const KindHelp[GraphKinds] = {
    "Plots the total amount of resources available for use.\nData is plotted every 5 years for the last 500 "
    "years.\nData is plotted in the player's color. Only players\nwho's worlds you have spies on will appear "
    "unless\nyou're playing on the skill levels 1 and 2.",
    "Plots the average yearly resource flow (cash in - cash out).\nData is plotted every 5 years for the last 500 "
    "years.\nData is plotted in the player's color. Only players\nwho's worlds you have spies on will appear "
    "unless\nyou're playing on the skill levels 1 and 2.",
    "Plots the total population of all worlds and starships.\nData is plotted every 5 years for the last 500 "
    "years.\nData is plotted in the player's color. Only players\nwho's worlds you have spies on will appear "
    "unless\nyou're playing on skills level 1 and 2.",
    "Plots the game scores based on such things as number of worlds,\nstarships, technologies, ages reached and "
    "damage inflicted.\nData is plotted every 5 years for the last 500 years.\nData is plotted in the player's "
    "color. Only players\nwho's worlds you have spies on will appear unless\nyou're playing on skills level 1 and "
    "2.",
    "Plots the total number of technologies discovered.\nData is plotted every 5 years for the last 500 "
    "years.\nData is plotted in the player's color. Only players\nwho's worlds you have spies on will appear "
    "unless\nyou're playing on skills level 1 and 2.",
};

// One handler serves all the measure buttons, which differ by userValue. Being static, it outlives
// the button lists that Draw throws away.
GraphKindHandler& KindHandler() {
    static GraphKindHandler handler;
    return handler;
}

GraphPlayerHandler& PlayerHandler() {
    static GraphPlayerHandler handler;
    return handler;
}

// An index outside the table falls back to the last measure, so the lookups that use this stay in
// bounds.
int32_t Kind() { return SelectedGraph >= 0 && SelectedGraph < GraphKinds ? SelectedGraph : GraphKinds - 1; }

// The players with a line slot the human knows: itself and those it has met.
bool Listed(int32_t id) {
    const Player* const player = GetPlayer(id);
    const Player* const human = GetHumanPlayer();
    // The upper limit keeps id - 1 a valid index into GraphPlayerShown for the buttons Draw makes.
    if (!player || !human || id > GraphLinePlayers) return false;
    if (id == human->id) return true;
    return human->relations && GetRelation(human->relations.get(), id, 0) != RelationUnknown;
}

void Redraw() {
    if (gPopup) gPopup->redraw = 1;
}

}  // namespace

// Rounds a value of zero or more up to one leading digit followed by zeros, with 10 as the least
// result. For 347 the loop ends with v = 3 and p = 100; 300 is too small, so the result is 400.
// For 100 it is 100 exactly, and for 7 the digit becomes 0 and one step of 10 is added. The least
// of 10 also keeps the divisor in DrawComparisonGraph from being zero.
int64_t GraphScaleTop(int64_t m) {
    int64_t v = m, p = 1;
    do {
        v /= 10;
        p *= 10;
    } while (v / 10 != 0);
    v *= p;
    if (v < m) v += p;
    return std::max<int64_t>(v, 10);
}

// The index is the player id minus one. The rule applies only when the human is player 1 and the
// skill tier is not 0, and never to player 1 itself. Without relations there are no spies to
// count, so the player is hidden.
bool GraphPlayerHidden(int32_t index) {
    const Player* const first = GetPlayer(1);
    if (!first || ComputerSkillTier(0) == 0 || HumanPlayerId != 1 || index == 0) return false;
    return !first->relations || SpiesOn(first->relations.get(), index + 1) == 0;
}

uint32_t GraphKindHandler::OnEvent(Button* button, uint32_t type) {
    if (type != EventLeftClick) return 0;
    const auto kind = static_cast<int32_t>(button->userValue);
    // Shift asks for help and leaves the selection alone.
    if (IsShiftDown()) {
        ShowHelpText(KindHelp[kind >= 0 && kind < GraphKinds ? kind : GraphKinds - 1]);
        return 0;
    }
    PlaySample(SoundTable[SoundClick], 0);
    SelectedGraph = kind;
    Redraw();
    return 0;
}

// Toggles one player's line. Switching on a player the spy rule hides does not last: the next draw
// clears the flag again.
uint32_t GraphPlayerHandler::OnEvent(Button* button, uint32_t type) {
    if (type != EventLeftClick) return 0;
    if (IsShiftDown()) {
        ShowHelpText(
            "Allows you to display or suppress the player's data on the graph above.\nThe player's line on the graph "
            "is the same color as the name in this button.");
        return 0;
    }
    const auto index = static_cast<int32_t>(button->userValue);
    if (IsButtonUnavailable(button) || index < 0 || index >= GraphLinePlayers) return 0;
    PlaySample(SoundTable[SoundClick], 0);
    GraphPlayerShown[index] = GraphPlayerShown[index] ? 0 : 1;
    Redraw();
    return 0;
}

// Draws into the given rectangle and leaves the labels and zero line in LastGraphScale. The grid
// is 400 by 300 pixels, with 70 pixels kept on the left for value labels and 38 below for years
// and the caption.
void DrawComparisonGraph(const Rect& rect) {
    FillRect(FrameBuffer, &rect, 0);
    const Rect titleRect = {rect.x0, rect.y0, rect.x1, rect.y0 + 15};
    DrawString(&titleRect, UiColours[Aqua], 3, 0, KindTitles[Kind()], 0);
    const Rect caption = {rect.x0, rect.y1 - 15, rect.x1, rect.y1};
    DrawString(&caption, UiColours[Silver], 2, 0, "Player Comparison graphs (data updated every 5 years)", 0);
    const int32_t x0 = rect.x0 + 70, y0 = rect.y1 - 38;

    // The range over the lines still shown; a line the spy rule hides is switched off here.
    int64_t lo = 0, hi = 0;
    bool any = false;
    for (int32_t p = 0; p < GraphLinePlayers; ++p) {
        if (!GraphPlayerShown[p]) continue;
        if (GraphPlayerHidden(p)) {
            GraphPlayerShown[p] = 0;
            continue;
        }
        const int64_t least = GraphRange[Kind()][p][0], most = GraphRange[Kind()][p][1];
        // The first shown player sets both ends; starting from 0 would pull zero into the range
        // even when all values lie on one side of it.
        lo = any ? std::min(lo, least) : least;
        hi = any ? std::max(hi, most) : most;
        any = true;
    }
    if (!any) {
        lo = 0;
        hi = 1;
    }
    // A flat range is widened to include zero: 50 to 50 becomes 0 to 50, -50 to -50 becomes -50 to
    // 0, and 0 to 0 becomes 0 to 1.
    if (lo == hi) {
        if (lo == 0) hi = 1;
        else if (lo < 0) hi = 0;
        else lo = 0;
    }
    // Label steps in tenths, so a step of v / 10 stays whole for every v.
    int64_t v = 0, stepTenths = 0, bottom = 0;
    int32_t zeroLine = 0;
    // No value above zero: the zero line is the top one. A low of -347 gives v = 400 and labels
    // from -400 to 0 in steps of 40.
    if (lo < 0 && hi < 1) {
        v = GraphScaleTop(-lo);
        stepTenths = v;
        bottom = -v;
        zeroLine = GridLines;
    } else if (lo < 0) {
        // Both signs: the scale is symmetric, with zero on the middle line. A range of -120 to 300
        // gives v = 300, stepTenths = 600 and labels from -300 to 300 in steps of 60.
        v = GraphScaleTop(std::max(-lo, hi));
        stepTenths = 2 * v;
        bottom = -v;
        zeroLine = GridLines / 2;
    } else {
        // The scale starts at zero however high the lowest value is.
        v = GraphScaleTop(hi);
        stepTenths = v;
    }
    LastGraphScale.zeroLine = zeroLine;

    // Eleven lines each way, since both edges are drawn. The line at zero is darker in role than
    // the rest: it gets its own colour and runs 5 pixels further right.
    for (int32_t k = 0; k <= GridLines; ++k) {
        const int32_t x = x0 - 1 + ColumnPixels * k;
        DrawVLine(FrameBuffer, x, y0 + 5, y0 - (k == 0 ? 305 : 300), UiColours[k == 0 ? Charcoal : NearBlack], 0);
        const int32_t y = y0 - RowPixels * k - 1;
        if (k == zeroLine) DrawHLine(FrameBuffer, x0 - 5, y, x0 + 405, UiColours[Charcoal], 0);
        else DrawHLine(FrameBuffer, x0 - 5, y, x0 + 400, UiColours[NearBlack], 0);
        const int64_t label = bottom + k * stepTenths / 10;
        LastGraphScale.labels[k] = label;
        char text[24];
        std::snprintf(text, sizeof text, "%" PRId64, label);
        const Rect labelRect = {rect.x0, y - 6, x0 - 10, y + 6};
        DrawString(&labelRect, UiColours[White], 2, 1, text, 0);
        char year[8] = {};
        // Each column is 3000 date units wide and holds ten samples at 4 pixels each, so the
        // samples must lie 300 units apart for the years to match the lines.
        std::snprintf(year, sizeof year, "%.4s", DateText(GraphStartDate + 3000u * static_cast<uint32_t>(k)));
        const Rect yearRect = {x0 - 20 + ColumnPixels * k, y0 + 8, x0 + 20 + ColumnPixels * k, y0 + 23};
        DrawString(&yearRect, UiColours[White], 2, 0, year, 0);
    }

    const int32_t zeroY = y0 - RowPixels * zeroLine - 1;
    const Rect plot = {x0 - 1, y0 - 300 - 1, x0 - 1 + 400, y0 - 1};
    // The counter may exceed the size of the ring, but no more than GraphSamples entries exist to
    // be drawn.
    const auto count = static_cast<int32_t>(std::min<uint32_t>(GraphSampleCount, GraphSamples));
    for (int32_t p = 0; p < GraphLinePlayers; ++p) {
        // Hidden players need no second check, as the range loop above has already cleared their
        // flags.
        if (!GraphPlayerShown[p]) continue;
        const uint16_t colour = PlayerColour(p + 1, -1);
        int32_t lastX = 0, lastY = 0;
        for (int32_t j = 0; j < count; ++j) {
            // The history is a ring: sample j counts on from GraphFirstSample and wraps at the end
            // of the table.
            const int64_t sample = GraphHistory[Kind()][p][(GraphFirstSample + static_cast<uint32_t>(j)) % GraphSamples];
            const int32_t x = x0 - 1 + 4 * j;
            // Pixels above the zero line, at RowPixels for each label step. With stepTenths = 400
            // a sample of 200 rises 200 * 300 / 400 = 150 pixels, five rows. The product is taken
            // in 64 bits before the division, which keeps the fraction of a row.
            const auto y = static_cast<int32_t>(zeroY - sample * 10 * RowPixels / stepTenths);
            if (j == 0) {
                // The first sample has no line to draw yet, so it is a single pixel written
                // straight into the frame buffer, and it has to be inside the plot for that.
                if (x >= plot.x0 && x <= plot.x1 && y >= plot.y0 && y <= plot.y1)
                    FrameBuffer[y * GetScreenWidth() + x] = colour;
            } else {
                DrawLineAA(FrameBuffer, lastX, lastY, x, y, colour);
            }
            lastX = x;
            lastY = y;
        }
    }
}

GraphsPopup::GraphsPopup(int32_t pageId)
    : Page(pageId, PageKindPopup, 1, 129, 516, 540, 4, 132, 513, 536, 0xFFFFFFFFu) {
    GraphsPopup::Reset();
}

uint32_t GraphsPopup::OnEvent(uint32_t type, Button* button) {
    return PopupEvent(
        this, type, button,
        {.screenView = true, .help = "Graphs a number of parameters for comparison with your opponents."});
}

// Changes the globals, so the choice of measure and players is lost for anything else that draws
// the graph.
void GraphsPopup::Reset() {
    SelectedGraph = 0;
    for (int32_t i = 0; i < GraphLinePlayers; ++i) GraphPlayerShown[i] = i == 0 ? 1 : 0;
}

uint32_t GraphsPopup::Draw() {
    MakeScreenViewCurrent();
    if (!GetHumanPlayer()) return 0;
    DrawSkinBorder(FrameBuffer, &outer);
    // The bottom 45 pixels hold three rows of 15: players, measures and Close. The graph gets what
    // is left above.
    const Rect rows = {inner.x0, inner.y1 - 44, inner.x1, inner.y1};
    DrawSplashBackground(FrameBuffer, &rows);
    DrawComparisonGraph(Rect{inner.x0, inner.y0, inner.x1, inner.y1 - 45});

    Button** tail = RestartButtons(this);
    const int32_t width = inner.x1 - inner.x0 + 1;
    int32_t y = inner.y1 - 44;
    int32_t listed = 0;
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
        if (Listed(id)) ++listed;
    // With no one to compare there are no player buttons, but their row stays empty and the other
    // rows keep their places.
    if (listed > 1) {
        int32_t x = inner.x0;
        for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
            if (!Listed(id)) continue;
            int32_t w = width / listed;
            // A button ending within 20 pixels of the right edge is stretched to it, taking up
            // what the division left over. With three players in 510 pixels, two buttons are 170
            // wide and the last is 172.
            if (x + w - 1 > inner.x1 - 20) w = inner.x1 - x + 1;
            Button* const button = AppendButton(tail, GetButtonLook(6), x, y, w, 16);
            button->handler = &PlayerHandler();
            button->userValue = id - 1;
            button->labels[0].text = PlayerRaceName(GetPlayer(id), 1);
            const uint16_t colour = GraphPlayerHidden(id - 1)       ? UiColours[DarkGrey]
                                    : GraphPlayerShown[id - 1] != 0 ? PlayerColour(id, -1)
                                                                    : UiColours[Silver];
            SetLabelColour(button, colour);
            x += w - 1;
        }
    }
    y += RowStep;
    for (int32_t k = 0; k < GraphKinds; ++k) {
        // Steps by one less than the button width so that borders overlap: in 510 pixels the
        // buttons start 101 apart, four are 102 wide and the last takes the remaining 106.
        const int32_t x = inner.x0 + k * (width / GraphKinds - 1);
        const int32_t w = k == GraphKinds - 1 ? inner.x1 - x + 1 : width / GraphKinds;
        Button* const button = AppendButton(tail, GetButtonLook(6), x, y, w, 16);
        button->handler = &KindHandler();
        button->userValue = k;
        button->labels[0].text = KindLabels[k];
        SetLabelColour(button, k == SelectedGraph ? UiColours[Aqua] : 0);
    }
    y += RowStep;
    MakeCloseButton(AppendButton(tail, GetButtonLook(6), inner.x0, y, width, 16));
    DrawPopupButtons(this, false);
    return 1;
}

GraphsPopup* GraphsPopupInit(int32_t pageId) {
    if (!gPopup) gPopup = std::make_unique<GraphsPopup>(pageId);
    return gPopup.get();
}
