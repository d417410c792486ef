/*
 * Draws a small map of one star system, turns clicks on it into moves of the solar view, and
 * gathers short facts about the system or a planet under the pointer. Draw and OnEvent both settle
 * which system is meant through PickOverlaySystem. Draw then paints the map and refills the shared
 * OverlayFacts list, which DrawOverlayFacts prints separately, so the facts shown are those of the
 * last Draw. The larger drag map uses the same drawing helpers with another MapShape. Drawing,
 * pointer test and click all measure from the system's centre, so their scales and centre points
 * must agree.
 */
#include "screens/system_overlay.h"

#include <cstdio>
#include <memory>

#include "engine/circles.h"
#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/input_events.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "galaxy/planets.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/system_value.h"
#include "players/attack_detection.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "players/relations.h"
#include "screens/star_map_page.h"
#include "screens/view_state.h"
#include "screens/view_settings.h"
#include "shell/game.h"
#include "shell/key_commands.h"
#include "ui/button.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

int32_t OverlaySystem = 0;
OverlayFact OverlayFacts[OverlayFactLimit] = {};
// Entries from this index on are leftovers: clearing the list only sets the count back to 0.
int32_t OverlayFactCount = 0;

namespace {

// Owns the one page; SystemOverlayPageInit hands out plain pointers to it.
std::unique_ptr<SystemOverlayPage> gOverlay;

constexpr int32_t AlignCentre = 0;
constexpr int32_t AlignRight = 1;
// A click maps one overlay pixel back to this many system units.
constexpr int32_t UnitsPerPixel = 93;

const char* const OverlayHelp =
    "This overlay gives an overview of the star system in the solar\nview. The yellow disk in the center represents "
    "the star. The\ncolored disks around it are the planets. Planets also include\ntheir trajectory around the star "
    "as a visual aid.\n\nA small white rectangle represents your current main view.\nYou can click on the overlay to "
    "change the main view.\n\nThe overlay will display some useful facts about the star system\nsuch as how many "
    "resource a year its worth, whether someone is\nattacking it, and its current status (in turmoil, disputed).";

void ClearFacts() { OverlayFactCount = 0; }

void AddFact(const char* text, uint16_t colour) {
    // A full list drops further facts silently. BuildFacts adds at most three after a clear, which
    // just fits.
    if (OverlayFactCount >= OverlayFactLimit) return;
    OverlayFact& fact = OverlayFacts[OverlayFactCount++];
    // Passing the text as an argument keeps a percent sign in it literal; text beyond 95
    // characters is cut.
    std::snprintf(fact.text, sizeof fact.text, "%s", text);
    fact.colour = colour;
}

void PickOverlaySystem() {
    OverlaySystem = IsPageShown(MainViewPageId) ? CurrentStarSystem : StarMapSystem;
}

bool IsOrbiting(const SpaceObject* o) { return IsKind(o, "Planet") || IsKind(o, "World"); }

// The cast is unchecked, so call this only for an object IsOrbiting has accepted.
int32_t OrbitRadius(const SpaceObject* o) { return static_cast<const Planet*>(o)->Record().orbitRadius; }

// An offset from the system's centre, turned as the solar view turns the system.
void CentreOffset(const StarSystem* system, const SpaceObject* o, int32_t* dx, int32_t* dy) {
    o->GetPosition(dx, dy);
    *dx -= system->extent[0];
    *dy -= system->extent[1];
    // The flip works on offsets from the centre, so extent has to be taken off first.
    StarSystemFlipToScreen(system, dx, dy);
}

// Draws the object at the spot with its position fields moved there for the call.
void DrawAt(SpaceObject* o, uint16_t* buffer, int32_t x, int32_t y, int32_t pass) {
    // The object's own screen position is put back after the call, so drawing a miniature leaves
    // no trace in the fields other drawing uses.
    const int32_t keepX = o->screenX, keepY = o->screenY;
    o->screenX = x;
    o->screenY = y;
    o->Draw(buffer, pass);
    o->screenX = keepX;
    o->screenY = keepY;
}

// Clamps each edge on its own, so a rectangle wholly outside the map collapses to a line or point
// on the map's border instead of vanishing.
void ClampInto(Rect* r, const Rect& map) {
    r->x0 = r->x0 < map.x0 ? map.x0 : (r->x0 > map.x1 ? map.x1 : r->x0);
    r->x1 = r->x1 < map.x0 ? map.x0 : (r->x1 > map.x1 ? map.x1 : r->x1);
    r->y0 = r->y0 < map.y0 ? map.y0 : (r->y0 > map.y1 ? map.y1 : r->y0);
    r->y1 = r->y1 < map.y0 ? map.y0 : (r->y1 > map.y1 ? map.y1 : r->y1);
}

// The part of the system the solar view shows, white, with a black edge while it fits.
void DrawViewRect(uint16_t* buffer, const Rect& map, int32_t cx, int32_t cy, int32_t scale, int32_t left,
                  int32_t top, int32_t width, int32_t height) {
    const StarSystem* const current = GetStarSystem(CurrentStarSystem);
    if (!current) return;
    // viewOrigin is a position in the system; less extent it becomes an offset from the centre,
    // the form the flip and the map scale need.
    int32_t dx = current->viewOrigin[0] - current->extent[0], dy = current->viewOrigin[1] - current->extent[1];
    StarSystemFlipToScreen(current, &dx, &dy);
    // left and top shift the corner back by about half the rectangle, so the view's origin lands
    // near its middle: 5 of 9 and 7 of 12 pixels on the overlay.
    Rect view{11 * dx / scale - left + cx, 11 * dy / scale - top + cy, 0, 0};
    view.x1 = view.x0 + width;
    view.y1 = view.y0 + height;
    ClampInto(&view, map);
    DrawRectOutline(buffer, &view, UiColours[White], 0);
    const Rect grown{view.x0 - 1, view.y0 - 1, view.x1 + 1, view.y1 + 1};
    // A view clamped to the border would put its black edge outside the map, so the edge is left
    // out there.
    if (grown.x0 >= map.x0 && grown.y0 >= map.y0 && grown.x1 <= map.x1 && grown.y1 <= map.y1)
        DrawRectOutline(buffer, &grown, 0, 0);
}

struct MapShape {
    int32_t scale;      // system units per 11 pixels
    int32_t halveOrbit; // the overlay halves the orbit radius
    int32_t pass;       // 4 the overlay's miniatures, 3 the drag map's
    int32_t inset;      // how far inside the right and bottom edges a pinned unit sits
};

// Draws the stationary objects first and the units second, so units lie on top. Positions are
// offsets from the system's centre, scaled and added to (cx, cy).
void DrawSystemObjects(uint16_t* buffer, StarSystem* system, const Rect& map, int32_t cx, int32_t cy,
                       const MapShape& shape) {
    for (int32_t i = 0; i < PtrListCount(&system->stationary); ++i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->stationary, i);
        if (!o) continue;
        const int32_t r = IsOrbiting(o) ? OrbitRadius(o) : 0;
        // Only bodies with an orbit radius need to be visible to the human; other stationary
        // objects, having radius 0, are drawn even in an unknown system.
        if (r != 0 && !o->IsVisibleTo(HumanPlayerId)) continue;
        int32_t dx, dy;
        CentreOffset(system, o, &dx, &dy);
        if (r != 0) {
            int32_t radius = shape.halveOrbit ? r / 2 : r;
            if (radius < 1) radius = 1;
            DrawEllipse(buffer, cx, cy, radius, radius, UiColours[DarkGrey]);
        }
        // Dividing before multiplying snaps these objects to steps of 11 pixels: at scale 1024 an
        // offset of 1500 gives 1 * 11 = 11. PlanetUnderPointer repeats this order so that its
        // spots match the picture.
        DrawAt(o, buffer, dx / shape.scale * 11 + cx, dy / shape.scale * 11 + cy, shape.pass);
    }
    // Units are left out altogether until the human knows the system.
    if (!StarSystemKnownTo(system, HumanPlayerId)) return;
    for (int32_t i = 0; i < PtrListCount(&system->mobile); ++i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        if (!o || !IsStateLive(o) || !o->IsVisibleTo(HumanPlayerId) || o->hiddenFromViewer) continue;
        int32_t dx, dy;
        CentreOffset(system, o, &dx, &dy);
        // Multiplying first keeps single pixels for units: an offset of 1500 at scale 1024 gives
        // 16500 / 1024 = 16.
        int32_t x = 11 * dx / shape.scale + cx, y = 11 * dy / shape.scale + cy;
        // A unit beyond the map stays pinned just inside its edge.
        if (x < map.x0) x = map.x0 + 1;
        else if (x > map.x1) x = map.x1 - shape.inset;
        if (y < map.y0) y = map.y0 + 1;
        else if (y > map.y1) y = map.y1 - shape.inset;
        DrawAt(o, buffer, x, y, shape.pass);
    }
}

// The first planet the human can see whose overlay spot lies within 4 pixels of the pointer.
Planet* PlanetUnderPointer(const StarSystem* system, const SystemOverlayPage* page) {
    for (int32_t i = 0; i < PtrListCount(&system->stationary); ++i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->stationary, i);
        if (!o || !IsKind(o, "Planet") || !o->IsVisibleTo(HumanPlayerId)) continue;
        int32_t dx, dy;
        CentreOffset(system, o, &dx, &dy);
        // Must stay the same sum as the stationary one in DrawSystemObjects at scale 1024;
        // otherwise the pointer would hit beside the drawn planet.
        const int32_t x = dx / 1024 * 11 + page->centreX, y = dy / 1024 * 11 + page->centreY;
        const Rect spot{x - 4, y - 4, x + 4, y + 4};
        if (PointInRect(&spot, Point16{MouseX, MouseY})) return static_cast<Planet*>(o);
    }
    return nullptr;
}

bool HasNormalPirate(const StarSystem* system) {
    for (int32_t i = 0; i < PtrListCount(&system->mobile); ++i) {
        const SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        // The kind is compared as a whole, not as a bit test, so an object with further flags set
        // does not count.
        if (o && o->kindFlags == KindPirateShip && o->lifeState == LifeNormal) return true;
    }
    return false;
}

// Fills the list in one of two ways: two lines about a colonisable planet under the pointer, or
// the system's value, its unrest and a pirate warning. Expects an empty list.
void BuildFacts(StarSystem* system, const SystemOverlayPage* page) {
    char text[OverlayFactSize];
    if (Planet* const planet = PlanetUnderPointer(system, page); planet && planet->CanColonizePlanet(HumanPlayerId)) {
        const PlanetRecord& record = planet->Record();
        std::snprintf(text, sizeof text, "%s Type-%d", PlanetSizeName(record.sizeIndex), record.planetType);
        AddFact(text, UiColours[White]);
        std::snprintf(text, sizeof text, "Capable of $%d/year", PlanetYearlyValue(planet, 0));
        AddFact(text, UiColours[White]);
        return;
    }
    const int32_t owner = StarSystemOwner(system);
    std::snprintf(text, sizeof text, "$%d/year", StarSystemValue(system, 1, 0));
    AddFact(text, PlayerColour(owner, -1));
    // The two states share one line, and turmoil wins when both hold.
    if (StarSystemTimeLeft(system) != 0) AddFact("In Turmoil", UiColours[White]);
    else if (StarSystemPresenceMask(system) != 0) AddFact("Disputed", UiColours[White]);
    const Player* const human = GetHumanPlayer();
    if (!human) return;
    // 0 stands for no ally, so each later use tests it first; the owner is never compared with a
    // missing ally.
    const int32_t ally = human->relations ? GetAllyId(human->relations.get()) : 0;
    const bool concerned = GetSystemTallyA(system, human->id) != 0 || (ally && GetSystemTallyA(system, ally) != 0) ||
                           owner == human->id || (ally && owner == ally);
    // The pirate line is only for systems where the human or the ally has a tally or is the owner.
    if (!concerned) return;
    // Attack marks on the system count only when the human also holds a note about it. A normal
    // pirate ship present is enough without one.
    const bool raided = (system->attackCount != 0 || system->attackerMask != 0) &&
                        FindAttackNote(human, static_cast<int32_t>(system->systemIndex));
    if (raided || HasNormalPirate(system)) AddFact("Pirate", UiColours[White]);
}

}  // namespace

SystemOverlayPage::SystemOverlayPage(int32_t pageId)
    : Page(pageId, PageKindOverlay, 647, 16, 798, 178, 647, 17, 798, 178, 0xFFFFFFFFu) {
    // Gives (723, 103), the same point DrawOverlayMap reaches from the page corner (647, 16) with
    // +76 and +87. Clicks are measured from here, so change both together.
    centreX = (inner.x0 + 1 + inner.x1) / 2;
    centreY = (inner.y0 - 10 + inner.y1) / 2 + 11;
}

// Key commands come first, then the help on a shifted left click; a plain left click and a right
// click both move the view.
uint32_t SystemOverlayPage::OnEvent(uint32_t type, Button*) {
    MakeScreenViewCurrent();
    if (KeyCommand(type)) return 0;
    // The pages shown may have changed since the last draw, so the system is picked again before
    // the click is read.
    PickOverlaySystem();
    if (type == EventLeftClick && IsShiftDown()) {
        ShowHelpText(OverlayHelp);
        return 0;
    }
    if (type != EventLeftClick && type != EventRightClick) return 0;
    StarSystem* const system = GetStarSystem(OverlaySystem);
    if (!system) return 0;
    // The map shows 1024 units on 11 pixels, about 93 each, so a click 10 pixels right of the
    // centre means 930 units before the flip.
    int32_t dx = (MouseX - centreX) * UnitsPerPixel, dy = (MouseY - centreY) * UnitsPerPixel;
    // The same flip serves for drawing and for the way back, so this relies on it undoing itself.
    StarSystemFlipToScreen(system, &dx, &dy);
    const int32_t x = system->extent[0] + dx, y = system->extent[1] + dy;
    StarSystemSetOrigin(system, x, y);
    // Centring on the focus unit is turned off so that it doesn't pull the view away from the
    // clicked place.
    AutoCenterOnFocus = 0;
    SelectStarSystemView(OverlaySystem, x, y, 1);
    if (!IsPageShown(MainViewPageId)) ShowPage(MainViewPageId, -1);
    return 0;
}

void SystemOverlayPage::Open() {
    ClearFacts();
    SetFocusedButton(nullptr);
    Draw();
}

void SystemOverlayPage::Close() {
    Page::Close();
    SetFocusedButton(nullptr);
    ClearFacts();
}

// Returns 0 while there are no players, else 1, even when the system is missing or unknown and
// only the map or its frame was drawn.
uint32_t SystemOverlayPage::Draw() {
    MakeScreenViewCurrent();
    if (GetPlayerIdLimit() == 0) return 0;
    PickOverlaySystem();
    DrawOverlayMap(FrameBuffer, outer.x0, outer.y0, OverlaySystem);
    // Cleared before the early return below, so an unknown system shows no facts left from the one
    // before.
    ClearFacts();
    StarSystem* const system = GetStarSystem(OverlaySystem);
    if (!system || !StarSystemKnownTo(system, HumanPlayerId)) return 1;
    BuildFacts(system, this);
    return 1;
}

SystemOverlayPage* SystemOverlayPageInit(int32_t pageId) {
    // Created on the first call; later calls return the same page and ignore the id.
    if (!gOverlay) gOverlay = std::make_unique<SystemOverlayPage>(pageId);
    return gOverlay.get();
}

void DrawOverlayFacts() {
    for (int32_t i = 0; i < OverlayFactCount && i < OverlayFactLimit; ++i) {
        // Lines follow each other 11 pixels apart, starting below the page's bottom edge at 178:
        // 182, 193 and 204.
        const Rect line{0, 182 + 11 * i, 794, 193 + 11 * i};
        DrawString(&line, OverlayFacts[i].colour, 0, AlignRight, OverlayFacts[i].text, 0);
    }
}

void DrawOverlayMap(uint16_t* buffer, int32_t x, int32_t y, int32_t starIndex) {
    const Rect map{x, y, x + 151, y + 162};
    const int32_t cx = x + 76, cy = y + 87;
    DrawRectOutline(buffer, &map, UiColours[Charcoal], 0);
    // The view rectangle belongs to the current system's solar view, so it is left out when the
    // main view is not shown.
    if (IsPageShown(MainViewPageId)) DrawViewRect(buffer, map, cx, cy, 1024, 5, 7, 9, 12);
    StarSystem* const system = GetStarSystem(starIndex);
    if (!system) return;
    DrawSystemObjects(buffer, system, map, cx, cy, MapShape{1024, 1, 4, 2});
}

void DrawDragMap(uint16_t* buffer, int32_t x, int32_t y) {
    const Rect map{x, y, x + 301, y + 301};
    const int32_t cx = x + 151, cy = y + 151;
    DrawRectOutline(buffer, &map, UiColours[Charcoal], 0);
    StarSystem* const system = GetStarSystem(CurrentStarSystem);
    if (!system) return;
    // The notice doesn't end the drawing: the view rectangle and the stationary objects still
    // follow, while DrawSystemObjects holds back the units.
    if (!StarSystemKnownTo(system, HumanPlayerId)) {
        const Rect top{x, y, x + 301, y + 15};
        DrawString(&top, UiColours[Red], 2, AlignCentre, "Unexplored", 1);
    }
    DrawViewRect(buffer, map, cx, cy, 512, 8, 11, 18, 24);
    // Half the overlay's scale and the full orbit radius double both distances and orbits, as the
    // 18 by 24 view rectangle doubles the overlay's 9 by 12.
    DrawSystemObjects(buffer, system, map, cx, cy, MapShape{512, 0, 3, 2});
}
