/*
 * Paints the star map page at most once per frame and composes the text of its information panel.
 * DrawStarMap restores the background, then lays lines, stars, ship dots, header, panel and
 * buttons over it in that order, so later layers cover earlier ones. Stars are placed by the
 * screenX and screenY of their objects, read as they stand, and ShipMapPoint places ships between
 * them. StarMapPanelLines gathers the facts without drawing and DrawInfoPanel prints them.
 * ConcernFor feeds both the stars' alerts and the panel's warnings, so the two agree.
 */
#include "screens/star_map_drawing.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "command/navigation/nav_angles.h"
#include "command/navigation/navigator.h"
#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/rl_sprite.h"
#include "engine/trig.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/system_value.h"
#include "galaxy/world.h"
#include "galaxy/wormholes.h"
#include "players/attack_detection.h"
#include "players/focus_unit.h"
#include "players/player_colours.h"
#include "players/player_names.h"
#include "players/players.h"
#include "players/relations.h"
#include "screens/bridge_blocks.h"
#include "screens/bridge_sprites.h"
#include "screens/star_map_page.h"
#include "screens/star_map_state.h"
#include "screens/status_area.h"
#include "screens/system_overlay.h"
#include "screens/title_screen.h"
#include "screens/top_menu.h"
#include "screens/view_settings.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/prompts.h"
#include "shell/tips.h"
#include "ui/button.h"
#include "ui/button_looks.h"
#include "ui/page_manager.h"

namespace {

constexpr int32_t MapRight = 569;
constexpr uint16_t WormholeColour = 20;  // a raw blue
constexpr int32_t RowLook = 6;
constexpr int32_t AlignCentre = 0;
constexpr int32_t AlignRight = 1;

// Frames 6-9 of every ten; and the slower phase of the second.
int32_t FastBlink() { return Blink(1); }
int32_t SlowBlink() { return Blink(0); }

// What ConcernFor finds out. Unless concerned is set, both threat flags stay false, and attacked
// and pirates are never both true, because pirates are sought only when no attack was found.
struct Concern {
    bool presence = false;
    bool concerned = false;
    bool attacked = false;
    bool pirates = false;
};

bool HasNormalPirate(const StarSystem* system) {
    for (int32_t i = 0; i < PtrListCount(&system->mobile); ++i) {
        const SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        if (o && o->kindFlags == KindPirateShip && o->lifeState == LifeNormal) return true;
    }
    return false;
}

// Whether the human (or its ally) cares about the system, and what threatens it.
Concern ConcernFor(const StarSystem* system, int32_t star, const Player* human, const Player* ally) {
    Concern c;
    const int32_t owner = StarSystemOwner(system);
    c.presence = GetSystemTallyA(system, human->id) != 0 || (ally && GetSystemTallyA(system, ally->id) != 0);
    c.concerned = c.presence || owner == human->id || (ally && owner == ally->id);
    if (!c.concerned) return c;
    // The system's counters alone do not make an attack: the human must also have a note of it for
    // this star.
    if (system->attackCount != 0 || system->attackerMask != 0) c.attacked = FindAttackNote(human, star) != nullptr;
    if (!c.attacked) c.pirates = HasNormalPirate(system);
    return c;
}

// Gives the alert level for Star::DrawOnMap: 1 for an attack with a nonzero attackCount, 2 for an
// attack without one or for pirates, otherwise 0. With a note held, attackCount 0 and attackerMask
// 4 give 2, while attackCount 3 gives 1.
int32_t AlertFor(const Concern& c, const StarSystem* system) {
    if (!c.concerned) return 0;
    if (c.attacked) return system->attackCount == 0 ? 2 : 1;
    return c.pirates ? 2 : 0;
}

void DrawCrossHairs(uint16_t* canvas, const Page* page) {
    const SpaceObject* const view = GetViewStar();
    if (!view) return;
    const uint16_t colour = UiColours[FastBlink() ? DarkGrey : Grey];
    DrawHLine(canvas, page->outer.x0 + 1, view->screenY, page->outer.x0 + MapRight, colour, 0);
    DrawVLine(canvas, view->screenX, page->outer.y0 + 1, page->outer.y1 - 1, colour, 0);
}

void DrawSelectionBox(uint16_t* canvas) {
    SpaceObject* const selected = GetSelectedMapObject();
    if (!selected) return;
    Rect box{};
    // HitTest is called with the object's own position just to have its box filled in. A box from
    // 100 to 110 is then outlined from 98 to 112.
    selected->HitTest(selected->screenX, selected->screenY, &box);
    const Rect grown{box.x0 - 2, box.y0 - 2, box.x1 + 2, box.y1 + 2};
    DrawRectOutline(canvas, &grown, UiColours[FastBlink() ? White : Grey], 0);
}

void DrawStars(uint16_t* canvas, const StarMapPage* page, const Player* human, const Player* ally) {
    const StarSystem* const galaxy = GalaxyRecord();
    const int32_t none = GetStarCount();
    const SpaceObject* const focus = GetFocusUnit();
    const int32_t focusStar = focus ? focus->GetStarIndex() : none;
    const int32_t hookStar = human->hook.star;
    const int32_t hoverStar = page->hoverStar ? static_cast<int32_t>(page->hoverStar->starIndex) : none;
    const bool fewNames = StarMapKey == 0 && StarNamesMode == 0;
    for (int32_t i = 0; i < PtrListCount(&galaxy->mobile); ++i) {
        SpaceObject* const object = PtrListGetPtr<SpaceObject>(&galaxy->mobile, i);
        if (!object || !IsKind(object, "Star")) continue;
        Star* const star = static_cast<Star*>(object);
        const uint16_t nameColour = star->selectionColour;
        // The colour is cleared for this one draw and restored straight after it, so the star
        // keeps its setting. The list position i is compared with star indices, so the galaxy's
        // list must hold the stars in index order.
        if (fewNames && i != focusStar && i != hookStar && i != hoverStar) star->selectionColour = 0;
        int32_t alert = 0;
        const StarSystem* const system = GetStarSystem(static_cast<int32_t>(star->starIndex));
        if (system && StarSystemKnownTo(system, human->id))
            alert = AlertFor(ConcernFor(system, static_cast<int32_t>(star->starIndex), human, ally), system);
        star->DrawOnMap(canvas, alert);
        if (fewNames) star->selectionColour = nameColour;
    }
}

// A star without an object yields 0, 0, which is why route targets and cruise ends are tested with
// GetStarObject before they get here.
void MapPointOf(int32_t star, int32_t* x, int32_t* y) {
    const SpaceObject* const marker = GetStarObject(star);
    *x = marker ? marker->screenX : 0;
    *y = marker ? marker->screenY : 0;
}

void DrawShipDots(uint16_t* canvas) {
    for (int32_t id = GetPlayerIdLimit() - 1; id >= 1; --id) {
        const Player* const player = GetPlayer(id);
        if (!player) continue;
        for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) {
            SpaceObject* const ship = PlayerStarshipAt(player, i);
            if (!IsLiveObject(ship) || !ship->IsVisibleTo(HumanPlayerId)) continue;
            // Draw works from the ship's own screen fields, so the map point is put there for the
            // call and the old position put back; otherwise later readers of these fields would
            // find map coordinates.
            const int32_t keepX = ship->screenX, keepY = ship->screenY;
            ShipMapPoint(ship, &ship->screenX, &ship->screenY);
            ship->Draw(canvas, 3);
            ship->screenX = keepX;
            ship->screenY = keepY;
        }
    }
}

void DrawWormholeLinks(uint16_t* canvas) {
    // A last end without its partner draws nothing.
    for (int32_t k = 0; 2 * k + 1 < WormholeCount(); ++k) {
        // Ends are stored in pairs, 0 with 1 and 2 with 3. With five ends the loop stops after k =
        // 1, because 2 * 2 + 1 is not below 5.
        const Wormhole* const first = GetWormholeEnd(2 * k);
        const Wormhole* const second = GetWormholeEnd(2 * k + 1);
        if (!first || !second || !WormholeDestinationKnown(first, HumanPlayerId)) continue;
        int32_t x0, y0, x1, y1;
        MapPointOf(first->GetStarIndex(), &x0, &y0);
        MapPointOf(second->GetStarIndex(), &x1, &y1);
        DrawZigzagLine(canvas, x0, y0, x1, y1, WormholeColour);
    }
}

// Links the player's worlds to the stars they control. With knownOnly the human's knowledge
// decides: the world must have been seen and the far system be known. Without it there is no such
// filter, which suits the human's own worlds.
void DrawRoutesOf(uint16_t* canvas, const Player* player, bool knownOnly) {
    const uint16_t colour = PlayerColourAlt(player->id, -1);
    for (int32_t w = 0; w < PlayerWorldCount(player); ++w) {
        SpaceObject* const object = PlayerWorldAt(player, w);
        if (!object || !IsKind(object, "World")) continue;
        World* const world = static_cast<World*>(object);
        const int32_t routes = PtrListCount(&world->controlledStars);
        if (routes == 0) continue;
        if (knownOnly) {
            if (!WorldSeenBy(world, HumanPlayerId)) continue;
            StarSystem* const home = GetStarSystem(world->GetStarIndex());
            // Having seen a world implies knowing its system, so that is marked discovered here.
            // Drawing the routes can therefore change game state.
            if (home && !StarSystemKnownTo(home, HumanPlayerId)) StarSystemDiscover(home, HumanPlayerId);
        }
        int32_t x0, y0;
        MapPointOf(world->GetStarIndex(), &x0, &y0);
        for (int32_t r = 0; r < routes; ++r) {
            const int32_t star = static_cast<int32_t>(PtrListGetAt(&world->controlledStars, r));
            if (knownOnly && !StarSystemKnownTo(GetStarSystem(star), HumanPlayerId)) continue;
            if (!GetStarObject(star)) continue;
            int32_t x1, y1;
            MapPointOf(star, &x1, &y1);
            DrawLineAA(canvas, x0, y0, x1, y1, colour);
        }
    }
}

void DrawFreighterRoutes(uint16_t* canvas, const Player* human) {
    if (FreighterRouteMode == 0 || !human->relations) return;
    // Mode 2 covers the players whose relation to the human is not unknown; any other nonzero mode
    // shows the human's routes alone, without the knowledge filter.
    if (FreighterRouteMode != 2) {
        DrawRoutesOf(canvas, human, false);
        return;
    }
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id) {
        const Player* const player = GetPlayer(id);
        if (!player || !player->relations) continue;
        if (id != human->id && GetRelation(human->relations.get(), id, 0) == RelationUnknown) continue;
        DrawRoutesOf(canvas, player, true);
    }
}

void DrawHeader() {
    const StarSystem* const system = GetStarSystem(StarMapSystem);
    if (!system) return;
    char text[96];
    uint16_t colour = UiColours[White];
    if (StarSystemKnownTo(system, HumanPlayerId)) {
        std::snprintf(text, sizeof text, "%s System", StarSystemName(system));
        colour = PlayerColour(StarSystemOwner(system), -1);
    } else {
        std::snprintf(text, sizeof text, "Unexplored %s", StarSystemName(system));
    }
    const Rect box{647, 17, ScreenWidth - 1, 28};
    DrawString(&box, colour, 2, AlignCentre, text, 1);
}

void PlanetsLine(char* text, size_t size, int32_t planets, int32_t mines) {
    const bool one = planets == 1;
    // The one-planet formats have no placeholder for the planets, and snprintf ignores surplus
    // arguments, so the number can be passed either way. One planet with two mines reads 1 Planet
    // (2 Mines); zero planets take the plural.
    if (mines == 0) std::snprintf(text, size, one ? "1 Planet" : "%d Planets", planets);
    else if (mines == 1) std::snprintf(text, size, one ? "1 Planet (1 Mine)" : "%d Planets (1 Mine)", planets);
    else if (one) std::snprintf(text, size, "1 Planet (%d Mines)", mines);
    else std::snprintf(text, size, "%d Planets (%d Mines)", planets, mines);
}

void AddLine(std::vector<MapPanelLine>& lines, const char* text, uint16_t colour) {
    MapPanelLine line;
    line.pieces.push_back({text, colour});
    lines.push_back(std::move(line));
}

// " Ships/fighters" after the counts of every player there, lowest id first as read.
void AddShipCounts(std::vector<MapPanelLine>& lines, const StarSystem* system, const Concern& c, uint16_t colour) {
    const int32_t owner = StarSystemOwner(system);
    MapPanelLine line;
    // Pieces are collected from right to left: the label first, then the counts from the highest
    // id down. Counts of 3 for player 1 and 5 for player 2 are stored as label, 5, 3 and read as 3
    // 5 Ships/fighters.
    for (int32_t id = GetPlayerIdLimit() - 1; id >= 0; --id) {
        if (!GetPlayer(id)) continue;
        int32_t n = GetSystemTallyB(system, id);
        // Away from its units the human only sees the pirates in its own systems.
        if (!c.presence && !(id == 0 && owner == HumanPlayerId)) n = 0;
        if (n == 0) continue;
        if (line.pieces.empty()) line.pieces.push_back({" Ships/fighters", colour});
        char count[16];
        std::snprintf(count, sizeof count, "% d", n);
        line.pieces.push_back({count, PlayerColour(id, -1)});
    }
    if (!line.pieces.empty()) lines.push_back(std::move(line));
}

void DrawInfoPanel(uint16_t* canvas, const StarMapPage* page) {
    if (page->rangeStart && page->rangeEnd)
        DrawLineAA(canvas, page->rangeStart->screenX, page->rangeStart->screenY, page->rangeEnd->screenX,
                   page->rangeEnd->screenY, UiColours[White]);
    const int32_t m = (page->outer.y0 + page->outer.y1) / 2;
    Rect rect{page->outer.x1 - 350, m - 68, page->outer.x1 - 1, m - 56};
    for (const MapPanelLine& line : StarMapPanelLines(page)) {
        // Pieces are right-aligned, and what DrawString returns moves the right edge to the left,
        // so the next piece ends where this one began. The saved edge is restored for the next
        // line.
        const int32_t right = rect.x1;
        for (const MapPanelPiece& piece : line.pieces)
            rect.x1 -= DrawString(&rect, piece.colour, 2, AlignRight, piece.text.c_str(), 1);
        rect.x1 = right;
        rect.y0 += 12;
        rect.y1 += 12;
    }
}

// Replaces the page's whole button list on each call, so no pointer to one of its buttons may be
// kept across a draw. The hovered row is remembered by its unit index instead, and the hover
// passes to the new row with that index.
void BuildButtons(StarMapPage* page, const Player* human) {
    int32_t hoveredIndex = -1;
    int32_t n = 0;
    const Button* const hovered = GetHoverButton();
    for (const Button* b = page->buttons; b; b = b->next, ++n)
        if (n >= 4 && b == hovered) hoveredIndex = static_cast<int32_t>(b->userValue);
    FreeButtonList(page->buttons);
    page->buttons = nullptr;
    Button** tail = &page->buttons;
    AppendTopMenuButtons(tail);
    BuildStarMapUnitList();
    page->unitRows = StarMapUnitRows(0);
    const int32_t x = page->inner.x1 - 159;
    // Rows stack up from the bottom edge at a pitch of 15: with inner.y1 at 479 and four rows the
    // first starts at 416. Each is 16 high, so neighbours overlap by one pixel.
    const int32_t firstY = page->inner.y1 - page->unitRows * 15 - 3;
    const SpaceObject* const focus = GetFocusUnit();
    const SpaceObject* const prompted = GetPromptUnitAnyState();
    for (int32_t j = 0; j < page->unitRows; ++j) {
        Button* const row = AppendButton(tail, GetButtonLook(RowLook), x, firstY + 15 * j, 160, 16);
        if (StarMapHasMore && j == page->unitRows - 1) {
            row->handler = &page->moreHandler;
            row->labels[0].text = "... More ...";
            row->colours[0] = UiColours[Aqua];
            continue;
        }
        // The rows are a window on the unit list: with an offset of 8, row 2 shows entry 10. A
        // missing entry leaves its row without a name or a handler.
        const int32_t index = StarMapUnitOffset + j;
        SpaceObject* const unit = PtrListGetPtr<SpaceObject>(&StarMapUnitList, index);
        if (!unit) continue;
        row->labels[0].text = unit->GetName();
        uint16_t colour = unit == focus ? PlayerColour(human->id, -1) : 0;
        if (unit == prompted && FastBlink()) colour = UiColours[Silver];
        SetAllColours(row, colour);
        row->userValue = index;
        if (index == hoveredIndex) SetHoverButton(row);
        AttachStarMapUnitHandler(row);
    }
    DrawBridgeChairs(FrameBuffer);
    if (page->unitRows != 0) {
        const StarSystem* const system = GetStarSystem(StarMapSystem);
        char title[96];
        std::snprintf(title, sizeof title, "Units within %s", system ? StarSystemName(system) : "");
        const Rect box{x, firstY - 15, page->inner.x1, firstY};
        DrawString(&box, PlayerColour(human->id, -1), 2, AlignCentre, title, 1);
    }
    for (Button* b = page->buttons; b; b = b->next) {
        RefreshButton(b, 1);
        DrawButton(b, 0);
    }
    // The highlight is drawn only when the hover button is on this page's list; the pointer is
    // merely compared until it has been found there.
    if (Button* const over = GetHoverButton()) {
        for (Button* b = page->buttons; b; b = b->next)
            if (b == over) DrawButtonHighlight(over);
    }
}

void DrawTipIcon() {
    if (FrontEndOpen || !AreTipsOn() || !IsTipPending() || !TipSprite) return;
    if (TipNoticeCountdown != 0 && !SlowBlink()) return;
    DrawSprite(FrameBuffer, 14, 4, TipSprite, 0);
}

}  // namespace

// A ship between stars is drawn on the line from its destination's star to the star it left,
// nearer the destination as it closes in.
void ShipMapPoint(const SpaceObject* ship, int32_t* x, int32_t* y) {
    const Navigator* const nav = ship->navigator.get();
    // Unless a cruise is under way between two different stars that both have objects, the ship is
    // put at its own star.
    if (!nav || nav->cruiseStage < CruiseStageUnderWay || nav->destination.star == nav->cruiseOrigin.star ||
        !GetStarObject(nav->destination.star) || !GetStarObject(nav->cruiseOrigin.star)) {
        MapPointOf(ship->GetStarIndex(), x, y);
    } else {
        const int32_t d = PointDistance(nav->cruiseOrigin.x, nav->cruiseOrigin.y, nav->destination.x,
                                        nav->destination.y);
        int32_t ax, ay, bx, by;
        MapPointOf(nav->destination.star, &ax, &ay);
        MapPointOf(nav->cruiseOrigin.star, &bx, &by);
        *x = ax;
        *y = ay;
        // The share of the way still to go is carried over to the map, measured from the
        // destination. With d 1000, distanceLeft 250 and stars 80 pixels apart, k is 20. A d of 0
        // would divide by zero, so the ship then stays at the destination.
        if (d > 0) {
            // The clamp keeps a ship that is farther away than its starting point from being drawn
            // beyond the star it left.
            const int32_t r = nav->distanceLeft < d ? nav->distanceLeft : d;
            int32_t m = 0;
            const int32_t a = GetDirectionDistance(ax, ay, bx, by, &m);
            // The product is formed in 64 bits because distance times pixels could overflow 32.
            // The sine and cosine are scaled by 128, hence the divisions that follow.
            const int32_t k = static_cast<int32_t>(static_cast<int64_t>(r) * m / d);
            *x += k * CosDeg(a) / 128;
            *y += k * SinDeg(a) / 128;
        }
    }
    *x -= 1;
    *y -= 1;
}

uint32_t DrawStarMap(StarMapPage* page) {
    const uint32_t frame = GetFrameCount();
    // A second call in the same frame draws nothing: with lastDrawnFrame at 10, frame 10 returns 0
    // and frame 11 goes on. Frame 0 is exempt from the test.
    if (frame != 0 && frame <= page->lastDrawnFrame) return 0;
    page->lastDrawnFrame = frame;
    Player* const human = GetHumanPlayer();
    if (!human || !GalaxyRecord()) return 0;
    SpaceObject* const focus = GetFocusUnit();
    // Following a live focus unit also moves the current system and the view star, so the
    // cross-hairs go with it; a map selection changes StarMapSystem alone.
    if (OverlayFollowsFocus && IsLiveObject(focus)) {
        StarMapSystem = focus->GetStarIndex();
        CurrentStarSystem = StarMapSystem;
        SetViewStar(GetStarObject(StarMapSystem));
    } else if (const SpaceObject* selected = GetSelectedMapObject()) {
        StarMapSystem = MapStarIndex(selected);
    }
    MarkPopupsForRedraw();
    if (TheScreenCanvas && TheScreenCanvas->secondBuffer)
        CopyRect(FrameBuffer, TheScreenCanvas->secondBuffer, &page->outer);
    DrawHoverTip();
    DrawTipIcon();
    const int32_t allyId = human->relations ? GetAllyId(human->relations.get()) : 0;
    const Player* const ally = allyId ? GetPlayer(allyId) : nullptr;
    uint16_t* const canvas = FrameBuffer;
    DrawCrossHairs(canvas, page);
    DrawWormholeLinks(canvas);
    DrawFreighterRoutes(canvas, human);
    DrawSelectionBox(canvas);
    DrawStars(canvas, page, human, ally);
    if (FastBlink()) DrawShipDots(canvas);
    DrawHeader();
    DrawInfoPanel(canvas, page);
    if (SystemOverlayShown) DrawOverlayFacts();
    BuildButtons(page, human);
    AddDirtyRect(&page->outer);
    return 1;
}

std::string MapPanelLine::Text() const {
    std::string text;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) text += it->text;
    return text;
}

// Lists the panel's lines from top to bottom. Each early return ends the list at what may be told:
// without a hover star just the range, for an unknown system just its name and, unless a range is
// being measured, the word Unexplored.
std::vector<MapPanelLine> StarMapPanelLines(const StarMapPage* page) {
    std::vector<MapPanelLine> lines;
    const Player* const human = GetHumanPlayer();
    if (!human) return lines;
    const int32_t allyId = human->relations ? GetAllyId(human->relations.get()) : 0;
    const Player* const ally = allyId ? GetPlayer(allyId) : nullptr;
    char text[96];
    if (page->rangeStart && page->rangeEnd) {
        const int32_t d = StarDistance(static_cast<int32_t>(page->rangeStart->starIndex),
                                       static_cast<int32_t>(page->rangeEnd->starIndex));
        if (d < 2) std::snprintf(text, sizeof text, "Range: 1 Parsec");
        else std::snprintf(text, sizeof text, "Range: %d Parsecs", d);
        AddLine(lines, text, UiColours[White]);
    } else if (page->rangeStart) {
        AddLine(lines, "Range to ...", UiColours[White]);
    }
    if (!page->hoverStar) return lines;
    const int32_t star = static_cast<int32_t>(page->hoverStar->starIndex);
    StarSystem* const system = GetStarSystem(star);
    if (!system) return lines;
    const int32_t owner = StarSystemOwner(system);
    const bool known = StarSystemKnownTo(system, human->id) != 0;
    const uint16_t k = known ? PlayerColour(owner, -1) : UiColours[White];
    std::snprintf(text, sizeof text, "%s System", StarSystemName(system));
    AddLine(lines, text, k);
    if (!known) {
        if (!page->rangeStart) AddLine(lines, "Unexplored", UiColours[White]);
        return lines;
    }
    const Concern c = ConcernFor(system, star, human, ally);
    const bool explored = StarSystemExploredBy(system, human->id, -99) != 0;
    if (!page->rangeStart) {
        PlanetsLine(text, sizeof text, system->planetCount, system->mineCount);
        const char* suffix = "";
        // The order of the tests ranks the remarks: an attack hides pirates, and either hides the
        // lack of a scan. Where the human has no concern, only the missing scan is mentioned.
        if (!c.concerned) suffix = explored ? "" : " (Unscanned)";
        else if (c.attacked) suffix = system->attackCount == 0 ? " (Being raided)" : " (Under attack)";
        else if (c.pirates) suffix = " (Pirates)";
        else if (!explored) suffix = " (Unscanned)";
        std::strncat(text, suffix, sizeof text - std::strlen(text) - 1);
        AddLine(lines, text, k);
    }
    const SpaceObject* const world = system->world;
    if (world && IsLiveObject(world) && IsKind(world, "World") &&
        WorldSeenBy(static_cast<const World*>(world), human->id))
        std::snprintf(text, sizeof text, "$%d/year to %s", StarSystemValue(system, 1, 1), world->GetName());
    else std::snprintf(text, sizeof text, "$%d/year", StarSystemValue(system, 1, 0));
    AddLine(lines, text, k);
    // Turmoil takes the place of the owner's line, and a system with owner 0 gets neither.
    if (StarSystemTimeLeft(system) > 0) {
        AddLine(lines, "In Turmoil", k);
    } else if (const Player* const ownerPlayer = owner ? GetPlayer(owner) : nullptr) {
        if (StarSystemPresenceMask(system) != 0) {
            std::snprintf(text, sizeof text, "%s (disputed)", PlayerRaceName(ownerPlayer, 0));
            AddLine(lines, text, k);
        } else {
            AddLine(lines, PlayerRaceName(ownerPlayer, 1), k);
        }
    }
    AddShipCounts(lines, system, c, k);
    return lines;
}
