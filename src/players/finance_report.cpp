/*
 * Builds the human player's finance report as text lines in one shared buffer and tracks which
 * part of it is shown. BuildFinanceReport empties the buffer, appends cash, an optional table,
 * upkeep problems and lost resources through AddFinanceLine, and then sets the window. The window
 * comes last because its size depends on the final line count; later calls to ClampFinanceWindow
 * with advance set page through the finished lines.
 */
#include "players/finance_report.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/pixel_format.h"
#include "galaxy/object_registry.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/system_value.h"
#include "galaxy/world.h"
#include "players/pirate_raids.h"
#include "players/player_survival.h"
#include "players/players.h"
#include "shell/tips.h"

FinanceReport Finance;

namespace {

constexpr uint16_t TableColour = 0xFFFF;
// Counted in characters, including the indent and the gaps between names.
constexpr int32_t RaidedLineWidth = 90;
// The problem kind whose list slot holds a number instead of a unit pointer.
constexpr uint8_t SpyDesertion = 4;

// The worth of the routes: what the human's live worlds control beyond their own systems.
int32_t RouteValue(const Player* human) {
    // Two worlds controlling 120 and 40, with own systems worth 50 and 40, give 70 + 0 = 70.
    int32_t routes = 0;
    for (int32_t i = 0; i < PlayerWorldCount(human); ++i) {
        SpaceObject* const unit = PlayerWorldAt(human, i);
        if (!IsLiveObject(unit) || !(unit->kindFlags & KindWorld)) continue;
        const auto* const world = static_cast<const World*>(unit);
        routes += world->controlledValue - StarSystemValue(GetStarSystem(world->GetStarIndex()), 1, 0);
    }
    return routes;
}

// Routes have no losses, and ships and spies have no gains, so those cells read n/a and the net
// row shows ship and spy losses negated. With gains of 100, 20 and 30 for worlds, improvements and
// routes, and losses of 40, 10, 25 and 5, the totals are 150, 80 and 70. The spacing is matched by
// hand to the header, so a change to one row needs the same change in the others.
void AddTable(int32_t worldGains, int32_t worldLosses, int32_t shipLosses, int32_t improvementGains,
              int32_t improvementLosses, int32_t spyLosses, int32_t routes) {
    char text[FinanceTextSize];
    AddFinanceLine("          Worlds    Improvements    Routes    Starships     Spies     Total", TableColour, -1);
    std::snprintf(text, sizeof text, "$ Gains:    %4d            %4d      %4d          n/a       n/a      %4d",
                  worldGains, improvementGains, routes, worldGains + improvementGains + routes);
    AddFinanceLine(text, TableColour, -1);
    std::snprintf(text, sizeof text, "$ Losses:   %4d            %4d       n/a         %4d      %4d      %4d",
                  worldLosses, improvementLosses, shipLosses, spyLosses,
                  worldLosses + improvementLosses + shipLosses + spyLosses);
    AddFinanceLine(text, TableColour, -1);
    const int32_t worldNet = worldGains - worldLosses, improvementNet = improvementGains - improvementLosses;
    std::snprintf(text, sizeof text, "$ Net:      %4d            %4d      %4d         %4d      %4d      %4d", worldNet,
                  improvementNet, routes, -shipLosses, -spyLosses,
                  worldNet + improvementNet + routes - shipLosses - spyLosses);
    AddFinanceLine(text, TableColour, -1);
    AddFinanceLine("", TableColour, -1);
}

void AddUpkeepProblems(const Player* human) {
    const int32_t n = static_cast<int32_t>(human->upkeepProblemKinds.size());
    if (n == 0) return;
    AddFinanceLine("  Upkeep Problems:", TableColour, -1);
    char text[FinanceTextSize];
    for (int32_t i = 0; i < n; ++i) {
        // Kinds and units are parallel lists under one index, and the kind decides how the raw
        // slot may be read.
        const uintptr_t slot = PtrListGetAt(&human->upkeepProblemUnits, i);
        if (human->upkeepProblemKinds[static_cast<size_t>(i)] == SpyDesertion) {
            // The slot holds the number of spies that left, not a unit.
            std::snprintf(text, sizeof text, "    %s: %d", UpkeepProblemText(human, i), static_cast<int32_t>(slot));
        } else {
            // The cast itself reads nothing; IsExistingObject must stay the first test, since
            // lifeState is already a read through the pointer.
            const auto* const unit = reinterpret_cast<const SpaceObject*>(slot);
            // Kept across date units: a unit freed since is never read.
            if (!IsExistingObject(unit) || unit->lifeState == LifeRemoved) continue;
            std::snprintf(text, sizeof text, "    %s: %s", unit->GetName(), UpkeepProblemText(human, i));
        }
        AddFinanceLine(text, TableColour, -1);
    }
}

// Packs the names of raided systems into lines, starting a new one when the next name would pass
// the width. A line of 80 characters still takes a name of 8 (80 + 2 + 8 = 90), but a name of 9
// goes to the next line.
void AddRaidedSystems(const Player* human) {
    std::string line = "  ";
    for (int32_t i = 0; i < PlayerWorldCount(human); ++i) {
        SpaceObject* const unit = PlayerWorldAt(human, i);
        if (!IsLiveObject(unit) || !(unit->kindFlags & KindWorld)) continue;
        const auto* const world = static_cast<const World*>(unit);
        for (int32_t k = 0; k < PtrListCount(&world->controlledStars); ++k) {
            const auto star = static_cast<int32_t>(PtrListGetAt(&world->controlledStars, k));
            if (!PirateRaidShip(star)) continue;
            const char* const name = StarSystemName(GetStarSystem(star));
            const size_t length = std::strlen(name ? name : "");
            if (line.size() + 2 + length > static_cast<size_t>(RaidedLineWidth)) {
                AddFinanceLine(line.c_str(), TableColour, -1);
                line = "  ";
            }
            line += "  ";
            line += name ? name : "";
        }
    }
    // Writes out the last, partly filled line, which the loop never does itself.
    AddFinanceLine(line.c_str(), TableColour, -1);
}

// Shows the total first, then a line for each cause that is not zero. The tip and the list of
// raided systems belong to pirate losses, so a report with only raider losses ends before them.
void AddLostResources(const Player* human) {
    const int32_t pirates = human->pirateLosses, raiders = human->raiderLosses;
    if (pirates + raiders == 0) return;
    char text[FinanceTextSize];
    std::snprintf(text, sizeof text, "Lost Resources: $%d", pirates + raiders);
    AddFinanceLine(text, TableColour, -1);
    if (raiders != 0) {
        std::snprintf(text, sizeof text, "  due to Raiders: $%d", raiders);
        AddFinanceLine(text, TableColour, -1);
    }
    if (pirates == 0) return;
    if (AreTipsOn() && human->human) QueueTip(15, 1);
    std::snprintf(text, sizeof text, "  due to Pirates: $%d", pirates);
    AddFinanceLine(text, TableColour, -1);
    AddRaidedSystems(human);
}

}  // namespace

// Lines beyond the limit are dropped silently, and long text is cut to the buffer size. A null
// text gives an empty line, and the "%s" format keeps percent signs in the text from being read as
// formats.
void AddFinanceLine(const char* text, uint16_t colour, int32_t alignment) {
    if (Finance.lineCount >= FinanceLineLimit) return;
    FinanceLine& line = Finance.lines[Finance.lineCount++];
    std::snprintf(line.text, sizeof line.text, "%s", text ? text : "");
    line.colour = colour;
    line.alignment = static_cast<int8_t>(alignment);
}

// Only the counters are reset; the old text stays in place until new lines overwrite it.
void ClearFinanceReport() { Finance.lineCount = Finance.firstShown = Finance.shownCount = 0; }

// A report that fits is shown whole; a longer one uses the page size.
int32_t FinanceWindowSize() {
    return Finance.lineCount > FinanceWindowLines ? FinancePagedLines : Finance.lineCount;
}

// Moves on one page if asked, then keeps the window inside the report. With 30 lines and a page of
// 12, the first line goes 0, 12, then 24, which is pulled back to 18 so the last page is full; the
// next advance reaches 30 and wraps to 0.
void ClampFinanceWindow(int32_t advance) {
    const int32_t window = FinanceWindowSize();
    int32_t first = Finance.firstShown;
    if (advance) first = first + window >= Finance.lineCount ? 0 : first + window;
    if (first >= Finance.lineCount || window == Finance.lineCount) first = 0;
    if (first + window > Finance.lineCount) first = Finance.lineCount - window;
    Finance.firstShown = static_cast<int16_t>(std::max(0, first));
    Finance.shownCount = static_cast<int16_t>(window);
}

// The unnamed third argument is ignored. Without a human player the report is left empty.
void BuildFinanceReport(int32_t worldGains, int32_t worldLosses, int32_t, int32_t shipLosses, int32_t improvementGains,
                        int32_t improvementLosses, int32_t spyLosses) {
    ClearFinanceReport();
    const Player* const human = GetHumanPlayer();
    if (!human) return;
    char text[FinanceTextSize];
    const int32_t flow = human->income - human->expense;
    // The sign is printed before the dollar mark and the amount negated, so a flow of -30 reads
    // -$30, in red.
    if (flow < 0) {
        std::snprintf(text, sizeof text, "Total Cash: $%d   Cash flow: -$%d", human->cash, -flow);
        AddFinanceLine(text, UiColours[Red], 0);
    } else {
        std::snprintf(text, sizeof text, "Total Cash: $%d   Cash flow: $%d", human->cash, flow);
        AddFinanceLine(text, UiColours[White], 0);
    }
    // FinanceNoTable in worldGains leaves out the whole table, and the other amounts are then
    // unused.
    if (worldGains != FinanceNoTable)
        AddTable(worldGains, worldLosses, shipLosses, improvementGains, improvementLosses, spyLosses,
                 RouteValue(human));
    AddUpkeepProblems(human);
    AddLostResources(human);
    ClampFinanceWindow(0);
}
