/*
 * Keeps the table of star records and the list of star names, and draws the stars of the galaxy
 * map and the suns of the solar view. Star and Sun objects hold an index into the table: their
 * constructors enter them in the record, their destructors take them out, and their positions are
 * read from it. LoadStarSprites fetches sprites and names from the archive at its first call,
 * which also resets the name order, so ShuffleStarOrder must come after it. Objects take their
 * name when built, so a later shuffle does not rename them.
 */
#include "galaxy/stars.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/field_io.h"
#include "engine/fonts.h"
#include "engine/ga_archive.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "engine/rl_mask.h"
#include "engine/rl_sprite.h"
#include "engine/trig.h"
#include "galaxy/galaxy_archive.h"
#include "galaxy/object_save.h"
#include "galaxy/planet_draw.h"
#include "galaxy/star_systems.h"
#include "galaxy/system_value.h"
#include "galaxy/world.h"
#include "players/mission_destinations.h"
#include "players/player_colours.h"
#include "screens/view_settings.h"
#include "shell/game.h"

namespace {

// Each pointer can stay null, when the archive does not open for instance, so drawing tests each
// before use. FreeStarSprites releases them.
struct StarSprites {
    RLMask* star = nullptr;
    RLMask* outline = nullptr;
    RLMask* shadow = nullptr;
    RLMask* box = nullptr;
    RLMask* circle = nullptr;
    RLSprite* sun = nullptr;
    RLSprite* fire = nullptr;
    RLSprite* bones = nullptr;
};

std::vector<StarRecord> gStarTable;
std::vector<std::string> gStarNames;
// Star index to position in gStarNames, with one slot per name. During a shuffle FreeMark stands
// in the slots not yet filled.
std::vector<uint32_t> gStarNameOrder;
StarSprites gSprites;
// Cleared before the archive is opened, so a failed opening is not tried again until
// FreeStarSprites sets it.
uint8_t gSpritesPending = 1;

constexpr uint32_t FreeMark = 0xFFFFFFFFu;
// One unit of star distance is 1 << 14 = 16384 position units.
constexpr int32_t CellShift = 14;
const char* const EnvironmentNames[3] = {"Atmosphere", "Gravity", "Radiation"};

// Gives 0 for an empty table too, so callers must still test the record they look up.
int32_t CheckedIndex(int32_t starIndex) { return starIndex < 0 || starIndex >= GetStarTableCount() ? 0 : starIndex; }

// A free entry drawn with Random(span) from base; for the first name only among the first 50.
void PlaceName(uint32_t name, int32_t base, int32_t span) {
    // Ends only while the range has a free slot. The callers place exactly span names in each
    // range, and name 0 goes first, while the slots below 50 are still free.
    for (;;) {
        const int32_t p = base + Random(span);
        if (gStarNameOrder[static_cast<size_t>(p)] != FreeMark || (name == 0 && p >= 50)) continue;
        gStarNameOrder[static_cast<size_t>(p)] = name;
        return;
    }
}

// The whole box must lie within the view, edges included; without a view nothing counts as inside.
bool InView(const Rect& box) {
    const ClipView* const v = CurrentClipView;
    return v && box.x0 >= v->x0 && box.y0 >= v->y0 && box.x1 <= v->x1 && box.y1 <= v->y1;
}

}  // namespace

Star::Star(int32_t index, int32_t x, int32_t y) : SpaceObject('t', 0) {
    starIndex = static_cast<uint32_t>(CheckedIndex(index));
    screenX = x;
    screenY = y;
    if (StarRecord* record = GetStarRecord(static_cast<int32_t>(starIndex))) record->star = this;
    // The object joins the galaxy map's record, not the system it stands for; that is why
    // Star::GetStarIndex returns the last record and not starIndex.
    StarSystemAddObject(GalaxyRecord(), this);
    selectionColour = 1;
    SetName(GetStarName(static_cast<int32_t>(starIndex)));
}

Star::~Star() {
    StarRecord* const record = GetStarRecord(static_cast<int32_t>(starIndex));
    // A star built later for the same index may have taken the entry over, so only the object's
    // own pointer is cleared.
    if (record && record->star == this) record->star = nullptr;
    StarSystemRemoveObject(GalaxyRecord(), this);
}

int32_t Star::GetStarIndex() const { return GetStarCount() - 1; }

void Star::GetPosition(int32_t* x, int32_t* y) const {
    const StarRecord* const record = GetStarRecord(static_cast<int32_t>(starIndex));
    *x = record ? record->x : 0;
    *y = record ? record->y : 0;
}

int32_t Star::HitTest(int32_t x, int32_t y, Rect* box) {
    LoadStarSprites();
    return gSprites.outline ? RLMaskBoxVisible(x, y, gSprites.outline, box) : 0;
}

// The index goes in low byte first: star 300 gives 44 and 1. Sixteen bits are all the header can
// hold.
void Star::FillSaveHeader(uint8_t header[4]) const {
    header[0] = 't';
    header[1] = 0;
    header[2] = static_cast<uint8_t>(starIndex & 0xFF);
    header[3] = static_cast<uint8_t>(starIndex >> 8);
}

void Star::Save(FieldWriter& io) {
    io.Field(ownerWord);
    io.Field(claimed);
}

// Reads in the order Save writes. The fields are already overwritten when the range check fails,
// so the object is not to be used after a false return.
bool Star::Load(FieldReader& io) {
    io.Field(ownerWord);
    io.Field(claimed);
    return io.Check(ownerWord >= 0 && ownerWord < SavedPlayerCount && (claimed == 0 || claimed == 1));
}

void Star::Draw(uint16_t* canvas, int32_t pass) {
    if (pass == 1) DrawOnMap(canvas, 0);
}

// Key 0 lets every star pass and '1' keeps the destinations. Another key is compared with the
// name's first letter in upper case, so a lower-case key would match no name.
int32_t Star::PassesMapFilter() const {
    const uint32_t key = StarMapKey;
    if (key == 0) return 1;
    if (key == '1') return IsDestination(static_cast<int32_t>(starIndex));
    const char* const name = GetName();
    // The cast keeps letters above 127 from reaching toupper as negative values, for which it is
    // undefined.
    return name && static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(name[0]))) == key ? 1 : 0;
}

void Star::DrawOnMap(uint16_t* canvas, int32_t alert) {
    StarSystem* const system = GetStarSystem(static_cast<int32_t>(starIndex));
    // Unrevealed stars are held back only when the human player's id is 1.
    if (!system || (HumanPlayerId == 1 && !system->revealed)) return;
    const bool known = StarSystemKnownTo(system, HumanPlayerId) != 0;
    const bool explored = StarSystemExploredBy(system, HumanPlayerId, -99) != 0;
    // The owner's colour is picked even for an unknown star, but DrawStar then paints it dark
    // grey, so the owner does not show.
    const uint16_t colour = ownerWord == 0 && !explored ? UiColours[Grey] : PlayerColour(ownerWord, -1);
    uint16_t nameColour = UiColours[NearBlack];
    uint16_t outline = UiColours[DarkGrey];
    if (PassesMapFilter()) {
        // Without a filter an unowned name is grey; with one, a star that passes stands out in white.
        nameColour = PlayerColour(known ? ownerWord : 0, UiColours[StarMapKey ? White : Grey]);
        outline = UiColours[White];
    }
    // Comes after the filter so that aqua replaces its white: presence in a known system shows
    // whether or not the star passes.
    if (known && StarSystemPresenceMask(system) != 0) outline = UiColours[Aqua];
    const Rect* const drawn = DrawStar(canvas, static_cast<int32_t>(starIndex), screenX, screenY, colour, outline, alert);
    if (!selectionColour || !drawn) return;
    int32_t height = 0;
    const int32_t width = StringWidth(1, GetName(), &height);
    // The name starts 5 pixels right of the drawn box, centred on the star: height 11 at screenY
    // 100 runs from 95 to 106.
    const Rect text{drawn->x1 + 5, screenY - height / 2, drawn->x1 + 5 + width, screenY - height / 2 + height};
    // A name that would cross the edge of the view is left out whole rather than cut.
    if (width > 0 && InView(text)) DrawStringEx(canvas, &text, nameColour, 1, 2, GetName());
}

Sun::Sun(int32_t index) : SpaceObject('u', 0) {
    starIndex = static_cast<uint32_t>(CheckedIndex(index));
    if (StarRecord* record = GetStarRecord(static_cast<int32_t>(starIndex))) record->sun = this;
    StarSystemAddObject(GetStarSystem(static_cast<int32_t>(starIndex)), this);
    SetName(GetStarName(static_cast<int32_t>(starIndex)));
}

Sun::~Sun() {
    StarRecord* const record = GetStarRecord(static_cast<int32_t>(starIndex));
    if (record && record->sun == this) record->sun = nullptr;
    StarSystemRemoveObject(GetStarSystem(GetStarIndex()), this);
}

int32_t Sun::IsAt(int32_t x, int32_t y) const {
    int32_t x0, y0, distance = 0;
    GetPosition(&x0, &y0);
    // Both x values are doubled, so an offset sideways counts twice as much as the same offset up
    // or down.
    GetDirectionDistance(2 * x, y, 2 * x0, y0, &distance);
    return distance < 257;
}

int32_t Sun::GetStarIndex() const {
    const StarRecord* const record = GetStarRecord(static_cast<int32_t>(starIndex));
    return record ? record->recordIndex : 0;
}

// Changes the shared record, not the object's starIndex, which goes on choosing the table entry
// for position and name.
void Sun::SetStarIndex(int32_t star) {
    if (StarRecord* record = GetStarRecord(static_cast<int32_t>(starIndex)))
        record->recordIndex = static_cast<uint16_t>(star);
}

void Sun::GetPosition(int32_t* x, int32_t* y) const {
    const StarRecord* const record = GetStarRecord(static_cast<int32_t>(starIndex));
    *x = record ? record->x : 0;
    *y = record ? record->y : 0;
}

int32_t Sun::HitTest(int32_t x, int32_t y, Rect* box) {
    LoadStarSprites();
    return gSprites.sun ? SpriteBoxVisible(x, y, gSprites.sun, box) : 0;
}

void Sun::Draw(uint16_t* canvas, int32_t pass) {
    if (pass == 1 && displayState == 3 && gSprites.sun) DrawSprite(canvas, screenX, screenY, gSprites.sun, 0);
    if (pass == 3 || pass == 4) {
        // Converted to the display's pixel format once, at the first such draw, and kept.
        static const uint16_t disc = ToDisplayPixel(Rgb565(235, 235, 144));
        DrawPlanetDot(canvas, screenX, screenY, disc, pass == 4 ? 1 : 0);
    }
}

// Fills the shared text lines and returns how many it wrote. The yearly value appears only when
// the human player knows the system.
int32_t Sun::GetInfoText() {
    std::snprintf(InfoTextLines[0], InfoTextLineSize, "Major %s", EnvironmentName(this));
    StarSystem* const system = GetStarSystem(GetStarIndex());
    if (StarSystemKnownTo(system, HumanPlayerId))
        std::snprintf(InfoTextLines[1], InfoTextLineSize, "System capable of $%d/year", StarSystemValue(system, 1, 1));
    else
        std::snprintf(InfoTextLines[1], InfoTextLineSize, "Unexplored system");
    return 2;
}

void Sun::FillSaveHeader(uint8_t header[4]) const {
    // Stores the system index from the record, where Star stores its own starIndex.
    const uint32_t index = static_cast<uint32_t>(GetStarIndex());
    header[0] = 'u';
    header[1] = 0;
    header[2] = static_cast<uint8_t>(index & 0xFF);
    header[3] = static_cast<uint8_t>(index >> 8);
}

void StarRecordInit() {
    LoadStarSprites();
    StarRecord record;
    // The size before the push is the new record's own position: with three records present it
    // gets 3.
    record.recordIndex = static_cast<uint16_t>(gStarTable.size());
    record.environment = static_cast<uint8_t>(Random(3));
    // The push may move the table, so record pointers obtained earlier must be looked up again.
    gStarTable.push_back(record);
}

void DecStarCount() {
    if (!gStarTable.empty()) gStarTable.pop_back();
}

void ClearStarTable() { gStarTable.clear(); }

int32_t GetStarTableCount() { return static_cast<int32_t>(gStarTable.size()); }

StarRecord* GetStarRecord(int32_t index) {
    if (index < 0 || index >= GetStarTableCount()) return nullptr;
    return &gStarTable[static_cast<size_t>(index)];
}

Star* GetStarObject(int32_t index) {
    const StarRecord* const record = GetStarRecord(index);
    return record ? record->star : nullptr;
}

Sun* GetSunObject(int32_t index) {
    const StarRecord* const record = GetStarRecord(index);
    return record ? record->sun : nullptr;
}

// Owner 0 also clears the claim, so an unowned star is never left claimed by this call.
void StarSetOwner(Star* star, int32_t owner, int32_t claimed) {
    star->ownerWord = static_cast<int16_t>(owner);
    star->claimed = static_cast<int16_t>(owner ? claimed : 0);
}

// A missing record gives 0, the same answer as a star measured against itself.
int32_t StarDistance(int32_t a, int32_t b) {
    const StarRecord* const ra = GetStarRecord(a);
    const StarRecord* const rb = GetStarRecord(b);
    return ra && rb ? StarDistance(*ra, a, *rb, b) : 0;
}

int32_t StarDistance(const StarRecord& a, int32_t aIndex, const StarRecord& b, int32_t bIndex) {
    // Each axis is cut to whole units first, then the longer one plus half the shorter is taken.
    // Offsets of 80000 and 50000 become 4 and 3, giving 4 + 3 / 2 = 5.
    const int32_t dx = std::abs(a.x - b.x) >> CellShift;
    const int32_t dy = std::abs(a.y - b.y) >> CellShift;
    const int32_t d = dx > dy ? dx + dy / 2 : dy + dx / 2;
    // Two different stars in one cell still lie 1 apart.
    return d == 0 && aIndex != bIndex ? 1 : d;
}

const char* GetStarName(int32_t starIndex) {
    // The order list is as long as the name list, so this test also keeps the modulo below from
    // dividing by zero.
    if (gStarNames.empty()) return "";
    if (starIndex < 0) starIndex = 0;
    // With fewer names than stars the stars past them show a name from the list, never past it.
    const size_t slot = static_cast<size_t>(starIndex) % gStarNameOrder.size();
    const uint32_t name = gStarNameOrder[slot];
    // A slot without a valid name falls back to the first one. The pointer holds until
    // SetStarNames replaces the list.
    return name < gStarNames.size() ? gStarNames[name].c_str() : gStarNames[0].c_str();
}

int32_t StarNameCount() { return static_cast<int32_t>(gStarNames.size()); }

int32_t StarNameOrderAt(int32_t i) {
    if (i < 0 || static_cast<size_t>(i) >= gStarNameOrder.size()) return -1;
    return static_cast<int32_t>(gStarNameOrder[static_cast<size_t>(i)]);
}

// Stops early at a null or empty name. The names are copied and the order starts as the identity,
// star i showing name i.
void SetStarNames(const char* const* names, int32_t count) {
    gStarNames.clear();
    for (int32_t i = 0; i < count && names[i] && names[i][0]; ++i) gStarNames.emplace_back(names[i]);
    gStarNameOrder.resize(gStarNames.size());
    for (size_t i = 0; i < gStarNameOrder.size(); ++i) gStarNameOrder[i] = static_cast<uint32_t>(i);
}

void ShuffleStarOrder(uint32_t seed) {
    SetRandomSeed(seed);
    const int32_t count = StarNameCount();
    if (count == 0) return;
    gStarNameOrder.assign(static_cast<size_t>(count), FreeMark);
    // The first 100 names stay in slots 0 to 99 and the rest follow: with 130 names, name 120
    // lands somewhere in 100 to 129. Stars below 100 thus draw only on the first 100 names.
    if (count > 100) {
        for (int32_t k = 0; k < 100; ++k) PlaceName(static_cast<uint32_t>(k), 0, 100);
        for (int32_t k = 100; k < count; ++k) PlaceName(static_cast<uint32_t>(k), 100, count - 100);
    } else {
        // With fewer than 50 names the first one may go anywhere the list reaches.
        for (int32_t k = 0; k < count; ++k) PlaceName(static_cast<uint32_t>(k), 0, count);
    }
}

void LoadStarSprites() {
    if (!gSpritesPending) return;
    gSpritesPending = 0;
    GalaxyArchive archive;
    if (!archive.IsOpen()) return;
    gSprites.star = archive.Mask("star");
    gSprites.outline = archive.Mask("starout");
    gSprites.shadow = archive.Mask("starsha");
    gSprites.sun = archive.Sprite("sun");
    gSprites.box = archive.Mask("starbx");
    gSprites.circle = archive.Mask("starci");
    gSprites.fire = archive.Sprite("starfir");
    gSprites.bones = archive.Sprite("bones");
    if (char** names = archive.Strings("starnms")) {
        int32_t count = 0;
        while (names[count]) ++count;
        SetStarNames(names, count);
        // SetStarNames has made its own copies, so the archive's list can go at once.
        FreeArchiveStrings(names);
    }
}

void FreeStarSprites() {
    for (RLMask* mask : {gSprites.star, gSprites.outline, gSprites.shadow, gSprites.box, gSprites.circle})
        if (mask) FreeRLMask(mask);
    if (gSprites.sun) FreeRLSprite(gSprites.sun);
    if (gSprites.fire) FreeRLSprite(gSprites.fire);
    if (gSprites.bones) FreeRLSprite(gSprites.bones);
    // Clearing the pointers keeps later draws off the freed sprites; the flag below lets the next
    // LoadStarSprites fetch them again. The names stay.
    gSprites = {};
    gSpritesPending = 1;
}

// A null sun becomes index -1, which has no record, and so gives look 0.
uint8_t GetStarLook(const SpaceObject* sun) {
    const StarRecord* const record = GetStarRecord(sun ? sun->GetStarIndex() : -1);
    return record ? record->environment : 0;
}

const char* EnvironmentName(const SpaceObject* sun) { return EnvironmentNames[GetStarLook(sun) % 3]; }

// Returns the box drawn, or null when there is none. With outline 0 an unknown star is not drawn
// at all.
const Rect* DrawStar(uint16_t* canvas, int32_t starIndex, int32_t x, int32_t y, uint16_t colour, int32_t outline,
                     int32_t mode) {
    LoadStarSprites();
    StarSystem* const system = GetStarSystem(starIndex);
    if (!system) return nullptr;
    // The returned pointer leads here, so the next call overwrites it; a caller that needs the box
    // longer must copy it.
    static Rect result;
    const bool known = StarSystemKnownTo(system, HumanPlayerId) != 0;
    const bool explored = StarSystemExploredBy(system, HumanPlayerId, -99) != 0;
    bool withShip = false;
    // Ships are looked for only in a known system, and the first visible one ends the search.
    for (int32_t i = 0; known && !withShip && i < PtrListCount(&system->mobile); ++i) {
        const SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        withShip = IsKind(o, "Ship") && o->IsVisibleTo(HumanPlayerId);
    }
    const Rect* drawn = nullptr;
    if (withShip && gSprites.outline) {
        Rect box{};
        if (!RLMaskBoxVisible(x, y, gSprites.outline, &box)) return nullptr;
        // A filled square replaces the star: for a box from 10 to 20 the frame in colour 0 lies at
        // 9 and 21 and the fill runs from 11 to 19. The returned box leaves out that outer frame.
        Rect grown{box.x0 - 1, box.y0 - 1, box.x1 + 1, box.y1 + 1};
        DrawRectOutline(canvas, &grown, 0, 0);
        DrawRectOutline(canvas, &box, static_cast<uint16_t>(outline), 0);
        if (!explored && gSprites.box) DrawRLMask(canvas, x, y, gSprites.box, static_cast<uint16_t>(outline));
        Rect inner{box.x0 + 1, box.y0 + 1, box.x1 - 1, box.y1 - 1};
        FillRect(canvas, &inner, colour);
        result = box;
        drawn = &result;
    } else {
        if (gSprites.star && (known || outline))
            drawn = DrawRLMask(canvas, x, y, gSprites.star, known ? colour : UiColours[DarkGrey]);
        if (outline) {
            // Each mask drawn replaces the box, so the last one decides what is returned.
            if (gSprites.shadow) drawn = DrawRLMask(canvas, x, y, gSprites.shadow, 0);
            if (gSprites.outline) drawn = DrawRLMask(canvas, x, y, gSprites.outline, static_cast<uint16_t>(outline));
            if (!explored && gSprites.circle)
                drawn = DrawRLMask(canvas, x, y, gSprites.circle, static_cast<uint16_t>(outline));
        }
        if (drawn) {
            result = *drawn;
            drawn = &result;
        }
    }
    // An unknown star stops here, so fire, bones, the timer cross and the world mark give nothing
    // away about it.
    if (!known || !drawn) return drawn;
    if (mode == 1 && gSprites.fire) DrawSprite(canvas, x, y - 5, gSprites.fire, 0);
    if (mode == 2 && gSprites.bones) DrawSprite(canvas, x, y, gSprites.bones, 0);
    // A running timer crosses the star out with both diagonals in red and returns before the world
    // mark.
    if (StarSystemTimeLeft(system) > 0) {
        // ClipLine may move the end points, so it works on copies, set afresh for the second
        // diagonal.
        int32_t x0 = result.x0, y0 = result.y0, x1 = result.x1, y1 = result.y1;
        if (ClipLine(&x0, &y0, &x1, &y1, 0)) DrawLineUnclipped(canvas, x0, y0, x1, y1, UiColours[Red]);
        x0 = result.x1, y0 = result.y0, x1 = result.x0, y1 = result.y1;
        if (ClipLine(&x0, &y0, &x1, &y1, 0)) DrawLineUnclipped(canvas, x0, y0, x1, y1, UiColours[Red]);
        return drawn;
    }
    // A dark centre marks a system whose world the player has found.
    const World* const world = system->hasWorld && system->world && system->world->kindFlags == KindWorld
                                   ? static_cast<const World*>(system->world)
                                   : nullptr;
    // The pixel is written straight into the canvas without clipping, so its position must be
    // tested against the view first.
    const ClipView* const view = CurrentClipView;
    if (world && WorldSeenBy(world, HumanPlayerId) && view && x >= view->x0 && x <= view->x1 && y >= view->y0 &&
        y <= view->y1)
        canvas[static_cast<std::ptrdiff_t>(y) * ClipStride + x] = 0;
    return drawn;
}
