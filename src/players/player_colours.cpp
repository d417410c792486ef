/*
 * Builds a palette of player colours once and deals it out into a main and a dark table indexed by
 * player id. Assignment picks the colours, cycling rotates them, and the set and get calls copy
 * entries 1..8 in and out. The lookups read the same two tables, which hold zeros until something
 * fills them. PlayerColourChoice ties the parts together: assignment reads it for player 1, and
 * cycling writes it back from the main table.
 */
#include "players/player_colours.h"

#include <initializer_list>

#include "engine/pixel_format.h"
#include "engine/random.h"

uint16_t PlayerColourChoice = 0;

namespace {

constexpr int32_t PaletteSize = 18;
constexpr int32_t DarkOffset = 9;  // entry 1..8's partner is entry 10..17

uint16_t gPalette[PaletteSize] = {};
uint16_t gMainTable[PlayerColourSlots] = {};
uint16_t gDarkTable[PlayerColourSlots] = {};

// Built on first use: the interface colours must exist by then.
void BuildPalette() {
    // Entry 0, the White pixel, doubles as the built mark, so a nonzero value there means the work
    // is done.
    if (gPalette[0] != 0) return;
    const auto rgb = [](int32_t r, int32_t g, int32_t b) { return ToDisplayPixel(Rgb565(r, g, b)); };
    const uint16_t palette[PaletteSize] = {
        UiColours[White],  UiColours[Yellow], UiColours[Red],   UiColours[Lime],    UiColours[Fuchsia],
        rgb(224, 136, 80), rgb(152, 96, 64),  UiColours[Aqua],  rgb(121, 113, 230), UiColours[White],
        UiColours[Olive],  rgb(80, 0, 0),     UiColours[Green], UiColours[Purple],  rgb(200, 128, 88),
        rgb(88, 56, 40),   UiColours[Teal],   rgb(50, 37, 209),
    };
    for (int32_t i = 0; i < PaletteSize; ++i) gPalette[i] = palette[i];
}

uint16_t* Table(int32_t dark) { return dark ? gDarkTable : gMainTable; }

}  // namespace

// Entries 0 and 9, both White, lie outside the searched range 1..8. The compare is 32 bits wide,
// so a value above 0xFFFF matches no entry.
bool IsPlayerColour(uint32_t colour) {
    BuildPalette();
    for (int32_t i = 1; i <= PlayerColourChoices; ++i)
        if (gPalette[i] == colour) return true;
    return false;
}

void AssignPlayerColours(int32_t defaultToYellow) {
    BuildPalette();
    if (defaultToYellow && PlayerColourChoice == 0) PlayerColourChoice = UiColours[Yellow];
    // Fills all ten entries so that ids 0 and 9 get palette White; entries 1..8 are overwritten
    // below. The dark table's entries 0 and 9 are not written here.
    for (int32_t i = 0; i < PlayerColourSlots; ++i) gMainTable[i] = gPalette[i];
    bool free[PlayerColourChoices];
    for (bool& f : free) f = true;
    int32_t chosen = -1;
    // chosen counts from 0: Yellow is palette entry 1 and gives 0. A choice that is none of the
    // eight leaves -1, and player 1 then draws at random.
    if (PlayerColourChoice != 0)
        for (int32_t i = 0; i < PlayerColourChoices; ++i)
            if (gPalette[1 + i] == PlayerColourChoice) chosen = i;
    // Player 1 goes first, so the chosen colour is still free. The draw repeats until it hits a
    // free colour, and it ends because player n finds only n - 1 of the eight taken.
    for (int32_t player = 1; player <= PlayerColourChoices; ++player) {
        int32_t pick = player == 1 ? chosen : -1;
        if (pick < 0) {
            do pick = Random(PlayerColourChoices);
            while (!free[pick]);
        }
        free[pick] = false;
        gMainTable[player] = gPalette[1 + pick];
        // Pick 1 is Red in entry 2, and its partner is entry 2 + 9 = 11, rgb(80, 0, 0).
        gDarkTable[player] = gPalette[1 + pick + DarkOffset];
    }
}

void CyclePlayerColour(int32_t forward) {
    // Both tables turn by the same step, so each colour keeps its dark partner. Forward gives
    // player 1 the colour of player 2, and player 8 the old colour of player 1.
    for (uint16_t* table : {gMainTable, gDarkTable}) {
        if (forward) {
            const uint16_t first = table[1];
            for (int32_t i = 1; i < PlayerColourChoices; ++i) table[i] = table[i + 1];
            table[PlayerColourChoices] = first;
        } else {
            const uint16_t last = table[PlayerColourChoices];
            for (int32_t i = PlayerColourChoices; i > 1; --i) table[i] = table[i - 1];
            table[1] = last;
        }
    }
    PlayerColourChoice = gMainTable[1];
}

void SetPlayerColourTable(const uint16_t* colours, int32_t dark) {
    if (!colours) return;
    for (int32_t i = 0; i < PlayerColourChoices; ++i) Table(dark)[1 + i] = colours[i];
}

void GetPlayerColourTable(uint16_t* out, int32_t dark) {
    if (!out) return;
    for (int32_t i = 0; i < PlayerColourChoices; ++i) out[i] = Table(dark)[1 + i];
}

uint16_t PlayerColour(int32_t id, int32_t colour) {
    const uint16_t given = colour == -1 ? UiColours[White] : static_cast<uint16_t>(colour);
    // Id 0 reads the table only when colour is 0; with -1 it gets White, like an id out of range.
    if (id < 0 || id >= PlayerColourSlots || (id == 0 && colour != 0)) return given;
    return gMainTable[id];
}

uint16_t PlayerColourAlt(int32_t id, int32_t colour) {
    const uint16_t given = colour == -1 ? UiColours[Silver] : static_cast<uint16_t>(colour);
    if (id < 0 || id >= PlayerColourSlots || (id == 0 && colour != 0)) return given;
    return gDarkTable[id];
}
