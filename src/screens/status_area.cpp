/*
 * Paints the solar view once per frame and finds the object under the pointer. DrawStatusArea
 * first settles where the view stands, by following the focus unit or by scrolling at the screen
 * edge, then gathers the objects of the systems in view, updates and depth-sorts them. Background,
 * starfield, object passes, markers, texts and buttons follow from back to front. The pointer
 * searches walk the same sorted lists from the end, so they have to run after the sort. Scrolling
 * by hand clears AutoCenterOnFocus, which stops the following.
 */
#include "screens/status_area.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "combat/attack_lists.h"
#include "combat/hit_labels.h"
#include "command/destination.h"
#include "command/navigation/navigator.h"
#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/fonts.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "engine/rl_sprite.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "players/focus_unit.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "players/relations.h"
#include "screens/bridge_blocks.h"
#include "screens/bridge_sprites.h"
#include "screens/game_over_page.h"
#include "screens/main_view_page.h"
#include "screens/solar_view_nav.h"
#include "screens/star_map_state.h"
#include "screens/system_overlay.h"
#include "screens/title_screen.h"
#include "screens/view_state.h"
#include "shell/calendar.h"
#include "shell/galaxy_grid.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/prompts.h"
#include "shell/tips.h"
#include "technology/sensor_rating.h"
#include "ui/button.h"
#include "ui/page.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

int32_t CurrentStarSystem = 0;
uint8_t AutoCenterOnFocus = 1;
int32_t MenuHighlight = 0;
uint8_t SystemOverlayShown = 1;
int16_t FlyoverInfoShown = 1;
uint32_t LastEdgeScrollFrame = 0;
int32_t EdgeScrollDelay = 0;
PtrList VisibleMobiles{};
PtrList VisibleStationaries{};
int32_t FlyoverRotation = 0;
int32_t FlyoverRotationTicks = 0;

namespace {

constexpr int32_t StarPoints = 200;
constexpr int32_t StarFieldWidth = 800;
constexpr int32_t StarFieldHeight = 544;
// Frames the pointer has to stay at an edge before the view begins to move.
constexpr int32_t EdgeScrollWait = 5;

// The star positions are chosen once; offset caches each star's place in the buffer for the scroll
// origin in lastX and lastY.
struct Starfield {
    bool chosen = false;
    int16_t x[StarPoints] = {}, y[StarPoints] = {};
    int32_t offset[StarPoints] = {};
    int32_t lastX = 0, lastY = 0;
    uint16_t colour = 0;
};
Starfield gStarfield;

// Output space of CountingSort, kept between frames and enlarged when a list outgrows it.
std::vector<SpaceObject*> gDepthScratch(100);

// A navigator under way plans a move to another point; a jump is bound for another system.
bool IsUnderWay(const SpaceObject* unit) {
    const Navigator* const nav = unit->navigator.get();
    if (!nav) return false;
    int32_t x, y;
    unit->GetPosition(&x, &y);
    return nav->nextX != x || nav->nextY != y;
}

// A jump state alone is not enough: the destination must name a system, and one other than the
// unit's own.
bool IsJumping(const SpaceObject* unit) {
    const Navigator* const nav = unit->navigator.get();
    return nav && nav->jumpState != 0 && nav->destination.star >= 0 && nav->destination.star != unit->GetStarIndex();
}

int32_t Sign(int32_t v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Keeps the view on the focus unit; true when the view was put on it this frame.
bool AutoCentre() {
    if (!GetPlayer(HumanPlayerId) || !AutoCenterOnFocus) return false;
    const int32_t paused = static_cast<int32_t>(GamePaused(ReadOnlyArgument));
    const int32_t stopped = IsTimeStopped();
    // Paused and stopped both now and at the last look, so the view is left where the player has
    // put it.
    if (paused && stopped && FocusTrack.paused && FocusTrack.timeStopped) return false;
    SpaceObject* const unit = GetFocusUnit();
    if (!IsLiveObject(unit) || !unit->navigator) return false;
    int32_t x, y;
    unit->GetPosition(&x, &y);
    const int32_t displayed = (unit->displayState != 0 || IsObjectDisplayed(unit)) ? 1 : 0;
    int32_t cell = GetGalaxyGridCell(x, y);
    // Off the galaxy grid there is no cell, so the system on show stands in.
    if (cell < 0) cell = CurrentStarSystem;
    const bool samePause = paused == FocusTrack.paused && stopped == FocusTrack.timeStopped;
    // Nothing to do when position, pause state and system are as last tracked and the unit has not
    // just dropped out of display.
    if (x == FocusTrack.x && y == FocusTrack.y && samePause && (displayed || !FocusTrack.displayed) &&
        cell == CurrentStarSystem)
        return false;
    bool recentred = false;
    const bool jumping = IsJumping(unit);
    // A displayed unit resting in the current system leaves the view alone; only the tracked
    // values below are brought up to date.
    if (!(displayed && !IsUnderWay(unit) && !jumping && cell == CurrentStarSystem)) {
        if (!jumping && displayed) {
            // How far the unit is from the view's centre in pixels. Within 2 pixels on both axes x
            // and y stay the unit's own, and the view lands on it exactly.
            int32_t dx = ViewCentreX - unit->screenX;
            int32_t dy = ViewCentreY - unit->sortY;
            if (!(std::abs(dx) <= 2 && std::abs(dy) <= 2)) {
                // The view glides instead of leaping: a gap of 100 pixels shrinks to 90 this
                // frame, and a gap of 6 to 5. Small steps of one pixel apply only when both axes
                // are below 10, since a tenth of less than 10 rounds to nothing.
                if (std::abs(dx) < 10 && std::abs(dy) < 10) {
                    dx -= Sign(dx);
                    dy -= Sign(dy);
                } else {
                    dx -= dx / 10;
                    dy -= dy / 10;
                }
                if (dx || dy) {
                    // ScreenToSystem works from the view as it stands, so the view is first put on
                    // the unit. The remaining offset then converts to the point that leaves the
                    // unit that many pixels from the centre.
                    SelectStarSystemView(unit->GetStarIndex(), x, y, 0);
                    ScreenToSystem(&dx, &dy);
                    x = dx;
                    y = dy;
                }
            }
        } else {
            SelectStarSystemView(cell, x, y, 0);
        }
        SelectStarSystemView(unit->GetStarIndex(), x, y, 0);
        recentred = true;
    }
    // During a glide x and y hold the view's point and not the unit's, so the comparison at the
    // top normally fails next frame and the glide goes on.
    FocusTrack.x = x;
    FocusTrack.y = y;
    FocusTrack.paused = paused;
    FocusTrack.timeStopped = stopped;
    FocusTrack.displayed = displayed;
    return recentred;
}

// Reaching an edge in frame 100 sets the delay to 5; frames 101 to 105 count it down and the last
// one stores 105. Frame 106 then follows directly on the stored frame, so it scrolls and stores
// itself, and so does each frame after it. Leaving the edge breaks that chain and the wait starts
// afresh.
void EdgeScroll(uint32_t frame) {
    const int32_t px = MouseX, py = MouseY;
    const bool left = px <= 2, right = px >= ScreenWidth - 3, top = py <= 2, bottom = py >= ScreenHeight - 3;
    if (!left && !right && !top && !bottom) {
        EdgeScrollDelay = 0;
        return;
    }
    if (EdgeScrollDelay > 0) {
        if (--EdgeScrollDelay == 0) LastEdgeScrollFrame = frame;
        return;
    }
    if (LastEdgeScrollFrame + 1 != frame) {
        EdgeScrollDelay = EdgeScrollWait;
        return;
    }
    // Steps are in pixels from the view's centre, and a corner scrolls on both axes.
    // ScreenToSystem turns the step into the system point that becomes the new centre.
    int32_t dx = left ? -30 : (right ? 30 : 0);
    // The top edge above the overlay's strip does not scroll.
    int32_t dy = top ? ((px >= 647 && px <= 782) ? 0 : -20) : (bottom ? 20 : 0);
    if (dx || dy) {
        ScreenToSystem(&dx, &dy);
        SelectStarSystemView(CurrentStarSystem, dx, dy, 0);
    }
    LastEdgeScrollFrame = frame;
    // Otherwise AutoCentre would pull the view back to the focus unit.
    AutoCenterOnFocus = 0;
}

// The current system and those of the cells under the view's corners, each once.
int32_t DrawnSystems(StarSystem* out[5]) {
    int32_t n = 0;
    StarSystem* const current = GetStarSystem(CurrentStarSystem);
    if (!current) return 0;
    out[n++] = current;
    // Half the view's width and height, measured from the clip view on the first call and kept
    // from then on.
    static int32_t w = -1, h = -1;
    if (w < 0) {
        const ClipView* const view = CurrentClipView;
        w = view ? (view->x1 - view->x0 - 1) / 2 : 0;
        h = view ? (view->y1 - view->y0 - 1) / 2 : 0;
    }
    const int32_t corners[4][2] = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
    for (const auto& corner : corners) {
        int32_t x = corner[0], y = corner[1];
        ScreenToSystem(&x, &y);
        StarSystem* const system = GetStarSystem(GetGalaxyGridCell(x, y));
        if (!system || GetGalaxyGridCell(x, y) < 0) continue;
        // Several corners often lie in one cell; without this test its objects would be gathered
        // and drawn twice. The current system and four corners fill at most the five places of
        // out.
        bool seen = false;
        for (int32_t i = 0; i < n; ++i) seen = seen || out[i] == system;
        if (seen) continue;
        // Neighbouring systems take over the current orientation, so that everything in view is
        // turned the same way.
        system->orientation = current->orientation;
        out[n++] = system;
    }
    return n;
}

void AppendAll(PtrList* to, const PtrList& from) {
    for (int32_t i = 0; i < PtrListCount(&from); ++i) PtrListAppend(to, PtrListGetAt(&from, i));
}

// Sorts by key in one pass over the list and one over the buckets, without comparing objects. Keys
// are held to 0 to ScreenWidth - 1, the range of the buckets, so objects beyond either end share
// the end bucket and keep their list order there.
template <class Key>
void CountingSort(PtrList* list, Key key) {
    const int32_t n = PtrListCount(list);
    std::vector<int32_t>& buckets = DepthBuckets;
    if (buckets.size() < static_cast<size_t>(ScreenWidth)) buckets.assign(static_cast<size_t>(ScreenWidth), 0);
    std::fill(buckets.begin(), buckets.end(), 0);
    auto clamped = [&](SpaceObject* o) {
        const int32_t k = key(o);
        return k < 0 ? 0 : (k > ScreenWidth - 1 ? ScreenWidth - 1 : k);
    };
    for (int32_t i = 0; i < n; ++i) ++buckets[static_cast<size_t>(clamped(PtrListGetPtr<SpaceObject>(list, i)))];
    // After this each bucket holds the number of objects with its key or a smaller one, which is
    // one past the last slot for that key.
    for (size_t i = 1; i < buckets.size(); ++i) buckets[i] += buckets[i - 1];
    if (gDepthScratch.size() < static_cast<size_t>(n)) gDepthScratch.resize(static_cast<size_t>(n));
    // Walking backward keeps equal keys in list order. For keys 5, 3, 5 the last 5 takes slot 2,
    // the 3 slot 0 and the first 5 slot 1; walking forward would swap the two fives.
    for (int32_t i = n - 1; i >= 0; --i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(list, i);
        gDepthScratch[static_cast<size_t>(--buckets[static_cast<size_t>(clamped(o))])] = o;
    }
    for (int32_t i = 0; i < n; ++i)
        PtrListSetAtGrow(list, i, reinterpret_cast<uintptr_t>(gDepthScratch[static_cast<size_t>(i)]));
}

// Blink switches between frames 0 and 1 of the ray; a ray without that frame draws nothing.
void DrawMarker(const RlsRay* ray, uint16_t* canvas, int32_t x, int32_t y) {
    if (const RLSprite* frame = RlsRayFrame(ray, Blink(0) ? 0 : 1)) DrawSpriteAdditive(canvas, x, y, frame, 1);
}

// The rotate handle under the pointer takes the place of the focus marker.
bool PointerOnPromptTarget() {
    int32_t x = MouseX - ViewCentreX, y = MouseY - ViewCentreY;
    ScreenToSystem(&x, &y);
    return PromptTargetAt(x, y) != 0;
}

// The edges belong to the clip area, and without a current view no point is inside.
bool InClip(int32_t x, int32_t y) {
    const ClipView* const view = CurrentClipView;
    return view && x >= view->x0 && x <= view->x1 && y >= view->y0 && y <= view->y1;
}

// Draws no marker while any attack is listed. Both points are projected through the current
// system, even for a hook lying in another one, and InClip drops whatever falls outside the view.
void DrawMarkers(uint16_t* canvas) {
    if (GetAttackCount() != 0) return;
    const StarSystem* const current = GetStarSystem(CurrentStarSystem);
    if (!current) return;
    if (SpaceObject* focus = GetFocusUnit(); focus && focus->displayState == 3 && !PointerOnPromptTarget()) {
        int32_t x, y;
        focus->GetPosition(&x, &y);
        StarSystemToScreen(current, &x, &y);
        if (InClip(x, y)) DrawFocusMarker(canvas, x, y);
    }
    // A negative star means that the hook is set nowhere.
    if (const Destination* hook = GetPlayerHook(); hook && hook->star >= 0) {
        int32_t x = hook->x, y = hook->y;
        StarSystemToScreen(current, &x, &y);
        if (InClip(x, y)) DrawHookMarker(canvas, x, y);
    }
}

void DrawPass(uint16_t* canvas, const PtrList& list, int32_t pass) {
    for (int32_t i = 0; i < PtrListCount(&list); ++i) PtrListGetPtr<SpaceObject>(&list, i)->Draw(canvas, pass);
}

// With a focus unit: whether the player's sensors show the object's components.
int32_t FullDetail(const SpaceObject* object, const SpaceObject* focus) {
    if (object->owner == focus->owner) return 1;
    const Player* const human = GetPlayer(HumanPlayerId);
    const int32_t ally = human && human->relations ? GetAllyId(human->relations.get()) : 0;
    if (ally && object->owner == ally) return 1;
    // Own and allied objects have already been answered above. Tier 0 shows all detail; higher
    // tiers need both units in one system, and equal sensor ratings suffice at tier 1 but not
    // beyond it.
    const int32_t tier = ComputerSkillTier(0);
    if (tier == 0) return 1;
    const bool together = object->GetStarIndex() == focus->GetStarIndex();
    const int32_t mine = UnitSensorRating(focus), theirs = UnitSensorRating(object);
    if (tier == 1) return together && mine >= theirs ? 1 : 0;
    return together && mine > theirs ? 1 : 0;
}

// Takes the colour of the system's owner, and names a system the human does not know as
// unexplored. A name too long for the buffer is cut by snprintf.
void DrawSystemTitle() {
    const StarSystem* const system = GetStarSystem(CurrentStarSystem);
    if (!system) return;
    char text[64];
    if (StarSystemKnownTo(system, HumanPlayerId)) std::snprintf(text, sizeof text, "%s System", StarSystemName(system));
    else std::snprintf(text, sizeof text, "Unexplored %s", StarSystemName(system));
    const Rect box{647, 17, ScreenWidth - 1, 28};
    DrawString(&box, PlayerColour(StarSystemOwner(system), -1), 2, 0, text, 1);
}

void DrawTip() {
    if (FrontEndOpen || !AreTipsOn() || !IsTipPending() || !TipSprite) return;
    // The icon flashes while the notice countdown runs and stands still afterwards.
    if (TipNoticeCountdown > 0 && Blink(1)) return;
    DrawSprite(FrameBuffer, 14, 4, TipSprite, 0);
}

}  // namespace

void ResetEdgeScroll() {
    LastEdgeScrollFrame = 0;
    EdgeScrollDelay = 0;
}

// The edges are inclusive: x 100 to 105 is 6 pixels wide and becomes 97 to 108, which is 12. A
// side of 8 or more stays as it is.
void WidenSmallBox(Rect* box) {
    if (box->x1 - box->x0 + 1 < 8) {
        box->x0 -= 3;
        box->x1 += 3;
    }
    if (box->y1 - box->y0 + 1 < 8) {
        box->y0 -= 3;
        box->y1 += 3;
    }
}

void DrawFocusMarker(uint16_t* canvas, int32_t x, int32_t y) { DrawMarker(BridgeSprites.focus, canvas, x, y); }
void DrawHookMarker(uint16_t* canvas, int32_t x, int32_t y) { DrawMarker(BridgeSprites.hook, canvas, x, y); }

// Smaller sortY comes first, so objects with a larger one are drawn later and lie on top. Two
// objects are swapped only when strictly out of order, which agrees with the stable CountingSort.
void DepthSortMobile(PtrList* list) {
    const int32_t n = PtrListCount(list);
    if (n < 2) return;
    if (n == 2) {
        SpaceObject* const a = PtrListGetPtr<SpaceObject>(list, 0);
        SpaceObject* const b = PtrListGetPtr<SpaceObject>(list, 1);
        if (b->sortY < a->sortY) {
            PtrListSetAtGrow(list, 0, reinterpret_cast<uintptr_t>(b));
            PtrListSetAtGrow(list, 1, reinterpret_cast<uintptr_t>(a));
        }
        return;
    }
    CountingSort(list, [](const SpaceObject* o) { return o->sortY; });
}

void DepthSortStationary(PtrList* list) {
    const int32_t n = PtrListCount(list);
    if (n < 2) return;
    // A celestial body is drawn before everything else of the list.
    const auto key = [](const SpaceObject* o) { return o->IsCelestialBody() ? 0 : o->sortY; };
    if (n == 2) {
        SpaceObject* const a = PtrListGetPtr<SpaceObject>(list, 0);
        SpaceObject* const b = PtrListGetPtr<SpaceObject>(list, 1);
        // The second test matters when b has a negative sortY: its key would be below the body's 0
        // and would put it behind the body. CountingSort gets the same result by raising negative
        // keys to 0.
        if (key(b) < key(a) && !a->IsCelestialBody()) {
            PtrListSetAtGrow(list, 0, reinterpret_cast<uintptr_t>(b));
            PtrListSetAtGrow(list, 1, reinterpret_cast<uintptr_t>(a));
        }
        return;
    }
    CountingSort(list, key);
}

// Shifts a fixed pattern of 200 stars against the view and wraps it at 800 by 544. The buffer
// needs rows of ScreenWidth pixels and at least 544 of them.
void DrawStarfield(uint16_t* buffer, int32_t sx, int32_t sy) {
    Starfield& field = gStarfield;
    // For sx 10 this gives 789, so a star at x 20 lands at 809 % 800 = 9; for sx 11 it lands at 8.
    // A negative sx leaves a negative remainder, so ox only grows past 799 and the index cannot
    // fall below 0.
    const int32_t ox = 799 - (sx % StarFieldWidth);
    const int32_t oy = 543 - (sy % StarFieldHeight);
    if (!field.chosen) {
        field.chosen = true;
        field.colour = ToDisplayPixel(Rgb565(168, 168, 168));
        // Its own sequence: the game's must not depend on when the first frame is drawn.
        uint32_t seed = RandomSeed;
        for (int32_t i = 0; i < StarPoints; ++i) {
            field.x[i] = static_cast<int16_t>(RandomFrom(&seed, StarFieldWidth));
            field.y[i] = static_cast<int16_t>(RandomFrom(&seed, StarFieldHeight));
            field.offset[i] = field.y[i] * ScreenWidth + field.x[i];
        }
        field.lastX = 0;
        field.lastY = 0;
    }
    // While the view rests the stored offsets are reused and only the 200 pixels are written.
    if (ox != field.lastX || oy != field.lastY) {
        field.lastX = ox;
        field.lastY = oy;
        for (int32_t i = 0; i < StarPoints; ++i)
            field.offset[i] = ((field.y[i] + oy) % StarFieldHeight) * ScreenWidth + (field.x[i] + ox) % StarFieldWidth;
    }
    for (int32_t i = 0; i < StarPoints; ++i) buffer[field.offset[i]] = field.colour;
}

// Goes from the end of the depth-sorted list, so the object drawn on top wins. Returns 1 with out
// filled, or 0 with out untouched.
int32_t FindMobileUnderPointer(Destination* out, const PtrList* list, const SpaceObject* excluded) {
    const MainViewPage* const page = MainViewPagePtr;
    const Point16 pointer{MouseX, MouseY};
    SpaceObject* found = nullptr;
    SpaceObject* fallback = nullptr;
    for (int32_t i = PtrListCount(list) - 1; i >= 0 && !found; --i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(list, i);
        if (o->lifeState < LifeLimbo || !o->IsVisibleTo(HumanPlayerId) || o->hiddenFromViewer) continue;
        Rect box{};
        o->HitTest(o->screenX, o->screenY, &box);
        WidenSmallBox(&box);
        if (!PointInRect(&box, pointer) || (page && !PointInRect(&page->outer, pointer))) continue;
        // The excluded object, or a city standing on it, is kept only as a fallback: another
        // object under the pointer is preferred, even one lying deeper.
        const bool ofExcluded = excluded && (o == excluded || (IsKind(o, "City") && o->objectBeneath == excluded));
        if (ofExcluded) {
            if (!fallback) fallback = o;
            continue;
        }
        found = o;
    }
    if (!found) found = fallback;
    if (!found) return 0;
    out->object = found;
    out->star = found->GetStarIndex();
    found->GetPosition(&out->x, &out->y);
    return 1;
}

// Also searches from the topmost object down, but takes the hit box as it is, without widening
// small ones, and knows no excluded object.
int32_t FindStationaryUnderPointer(Destination* out, const PtrList* list) {
    const MainViewPage* const page = MainViewPagePtr;
    const Point16 pointer{MouseX, MouseY};
    for (int32_t i = PtrListCount(list) - 1; i >= 0; --i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(list, i);
        if (o->lifeState < LifeLimbo || !o->IsVisibleTo(HumanPlayerId)) continue;
        Rect box{};
        o->HitTest(o->screenX, o->screenY, &box);
        if (!PointInRect(&box, pointer) || (page && !PointInRect(&page->outer, pointer))) continue;
        out->object = o;
        out->star = o->GetStarIndex();
        o->GetPosition(&out->x, &out->y);
        return 1;
    }
    return 0;
}

// Returns 0 when there is no main view page or when this frame is already painted, and 1 after
// painting either the title screen or the solar view.
uint32_t DrawStatusArea() {
    MainViewPage* const page = MainViewPagePtr;
    if (!page) return 0;
    const uint32_t frame = GetFrameCount();
    const bool over = IsGameOver() != 0;
    // Frame 0 and a finished game get past this test, so they are painted on each call.
    if (!over && frame != 0 && frame <= page->lastDrawnFrame) return 0;
    page->lastDrawnFrame = frame;
    if (GetPlayerIdLimit() == 0) {
        MarkPopupsForRedraw();
        DrawTitleScreen(FrameBuffer);
        return 1;
    }
    // An open modal popup ends a drag.
    if (GetModalPopupId()) page->dragging = 0;
    MarkPopupsForRedraw();
    uint16_t* canvas = FrameBuffer;
    // After the game's end the scene goes into the game-over picture if there is one, while the
    // bridge chairs further down are still drawn on FrameBuffer.
    if (over) {
        if (uint16_t* picture = GetGameOverPicture()) canvas = picture;
    }

    // The edges scroll only when AutoCentre has not placed the view this frame, so the two never
    // move it in the same frame. Both come before the systems are gathered, because that depends
    // on where the view stands.
    if (!AutoCentre()) EdgeScroll(page->lastDrawnFrame);

    StarSystem* systems[5];
    const int32_t systemCount = DrawnSystems(systems);
    if (!VisibleMobiles.items) {
        PtrListInit(&VisibleMobiles, 32);
        PtrListInit(&VisibleStationaries, 32);
    }
    PtrListClear(&VisibleMobiles);
    PtrListClear(&VisibleStationaries);
    for (int32_t i = 0; i < systemCount; ++i) {
        AppendAll(&VisibleMobiles, systems[i]->mobile);
        AppendAll(&VisibleStationaries, systems[i]->stationary);
    }
    // Starts from 0 each frame; otherwise a rating raised by an object no longer in view would
    // remain.
    ViewSensorRating = 0;
    for (const PtrList* list : {&VisibleMobiles, &VisibleStationaries})
        for (int32_t i = 0; i < PtrListCount(list); ++i) {
            SpaceObject* const o = PtrListGetPtr<SpaceObject>(list, i);
            o->UpdateDisplayState();
            RaiseToSensorValue(o, &ViewSensorRating);
        }
    DepthSortStationary(&VisibleStationaries);
    DepthSortMobile(&VisibleMobiles);

    const StarSystem* const current = GetStarSystem(CurrentStarSystem);
    int32_t ox = 0, oy = 0;
    if (current) {
        // The offset 0, 0 is the view's centre, so this yields the system point under it. A point
        // at x 1600 becomes 200 for the starfield and is halved again to 100 for the tile, so the
        // background moves at half the stars' speed and looks farther away.
        ScreenToSystem(&ox, &oy);
        ox >>= 3;
        oy >>= 4;
        if (current->orientation == 0) {
            ox = -ox;
            oy = -oy;
        }
    }
    int32_t tileWidth = 0, tileHeight = 0;
    // The mask wraps the offset into 0 to 511 for negative values too: -10 halves to -5, which
    // becomes 507. Without a tile the view is cleared instead, or the last frame would show
    // through.
    if (const uint16_t* tile = GetBackgroundTile(&tileWidth, &tileHeight))
        DrawWrappedImage(canvas, tile, (ox >> 1) & 511, (oy >> 1) & 511);
    else if (const ClipView* view = CurrentClipView) {
        const Rect all{view->x0, view->y0, view->x1, view->y1};
        FillRect(canvas, &all, 0);
    }
    DrawStarfield(canvas, ox, oy);

    // The order of the passes is the stacking order. The focus and hook markers lie over pass 0 of
    // the mobile objects but under their pass 1, and pass 2 of both lists comes last.
    DrawPass(canvas, VisibleStationaries, 1);
    DrawPass(canvas, VisibleStationaries, 0);
    DrawPass(canvas, VisibleMobiles, 0);
    DrawMarkers(canvas);
    DrawPass(canvas, VisibleMobiles, 1);
    DrawPass(canvas, VisibleStationaries, 2);
    DrawPass(canvas, VisibleMobiles, 2);

    if (!over) {
        ShowHitReports(canvas, !page->dragging && !FrontEndOpen && !GetModalPopupId());
        if (!page->dragging) {
            Destination under{};
            // Mobile objects are asked first, and the stationary ones only when none is hit. The
            // lists are still those drawn above, so the answer matches the picture.
            const bool hit = FindMobileUnderPointer(&under, &VisibleMobiles, nullptr) ||
                             FindStationaryUnderPointer(&under, &VisibleStationaries);
            SpaceObject* const focus = GetFocusUnit();
            // The focus unit is required because FullDetail compares its owner, system and sensors
            // with the object's.
            if (hit && focus) DrawFlyoverInfo(canvas, under.object, FullDetail(under.object, focus));
        }
        DrawSystemTitle();
        if (SystemOverlayShown) DrawOverlayFacts();
        else if (page->dragging && !FrontEndOpen)
            DrawDragMap(canvas, ScreenWidth / 2 - 151, page->outer.y1 / 2 - 151);
        if (!FrontEndOpen) ResearchReminder = 0;
        if (GetPage(OverlayPageId)) {
            // Brings the overlay page into line with the option, so code that changes
            // SystemOverlayShown need not open or close the page itself.
            const bool shown = IsPageShown(OverlayPageId) != 0;
            if (SystemOverlayShown && !shown) ShowPage(OverlayPageId, -1);
            else if (!SystemOverlayShown && shown) CloseOverlay(OverlayPageId);
        }
        DrawTip();
    }
    // Drawn after the scene, so the buttons stay on top of it.
    for (Button* button = page->buttons; button; button = button->next) {
        RefreshButton(button, 1);
        DrawButton(button, 0);
    }
    DrawBridgeChairs(FrameBuffer);
    AddDirtyRect(&page->outer);
    return 1;
}
