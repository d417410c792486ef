/*
 * Turns pointer events on the Star Map into a hover mark, a range measurement, a selected star or
 * a flight to the solar view, and prepares the unit list and the darkened background that the map
 * shows. Events pass through PopupEvent to StarMapEvent, while Draw and Update hand the painting
 * to DrawStarMap. Hover, view star and selected star all show through the one selectionColour
 * field, so a name is greyed only when no other mark holds it. BuildStarMapUnitList has to fill
 * the list before StarMapUnitRows can page it or a clicked row can find its unit.
 */
#include "screens/star_map_drawing.h"
#include "screens/star_map_page.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/app.h"
#include "engine/display.h"
#include "engine/engine_config.h"
#include "engine/input_events.h"
#include "engine/pixel_format.h"
#include "engine/sound.h"
#include "engine/trig.h"
#include "galaxy/object_registry.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "screens/main_view_page.h"
#include "screens/popups/popup_rows.h"
#include "screens/star_map_state.h"
#include "screens/status_area.h"
#include "screens/view_state.h"
#include "screens/view_settings.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/key_commands.h"
#include "shell/sound_table.h"
#include "shell/tips.h"
#include "ui/button.h"
#include "ui/help_box.h"
#include "ui/page_ids.h"
#include "ui/page_manager.h"

ClipView StarMapView;
StarMapPage* StarMapPagePtr = nullptr;
Star* HoveredMapStar = nullptr;
int32_t StarMapSystem = 0;
uint8_t OverlayFollowsFocus = 1;
PtrList StarMapUnitList{};
int16_t StarMapUnitOffset = 0;
uint8_t StarMapHasMore = 0;
uint8_t SavedOverlayOption = 1;

namespace {

// Owns the page for the whole run; StarMapPagePtr only points at it.
std::unique_ptr<StarMapPage> gPage;
// The registry serial of each listed unit: a row clicked after its unit went touches nothing.
std::vector<uint32_t> gUnitSerials;

// Units on one page of a paged list; the "... More ..." row comes on top of these and makes 15
// rows.
constexpr int32_t UnitPageSize = 14;
// The More row's place can hold a unit when no paging is needed: 15 units fill 15 rows, while 16
// units give 14 rows and the More row.
constexpr int32_t UnpagedUnits = 15;
// Beyond one and a half half-cells from the sun the view is brought back to the system.
constexpr int32_t RecentreDistance = 12288;
// The map's copy of the galaxy picture keeps its colours but no pixel brighter than this relative
// luminance, so that even the darkest player colour on a name stands at 3 : 1 over it; below the
// knee the picture is left as drawn.
constexpr double MapKneeLuminance = 0.008;
// By the usual contrast formula, (L + 0.05) / (0.0165 + 0.05) reaches 3 at L = 0.1495, so a name
// colour at least that luminous keeps the 3 : 1 ratio. Raising this ceiling demands brighter
// names.
constexpr double MapMaxLuminance = 0.0165;
// Every pixel's darkened value, built for the pixel layout of the time.
std::vector<uint16_t> gMapShades;
// Identifies the pixel layout gMapShades was built for; MapShades rebuilds the table when it
// differs.
uint32_t gMapShadesFormat = 0;

const char* const MapHelp =
    "Your home star, Sol, is displayed in your chosen color. A black\ndot at its center represents your world. A "
    "flashing dot over it\nrepresents your starship. Cross hairs mark your current view.\nHollow circles represent "
    "unexplored stars. Stars with cyan outer\ncircles indicate a disputed star (closer to someone else's "
    "world).\nStars with dotted outer circles/squares contain unscanned planets.\n\nStraight lines radiating from a "
    "star system with a world represent\nfreighter routes. Wavy lines connecting two stars represent "
    "wormholes.\n\nMoving the cursor over a star displays data on it to the right of\nthe map. If you hold the cursor "
    "down over a star and drag it over\nanother, you'll get the distance, in Parsecs, between the two stars.\n\nIf "
    "you click on a star, a white box is drawn around it and the star\nposition becomes your target (hook), useful "
    "for mission destinations.\n\nIf you double-click over a star then the Star Map is removed and\nthe main view "
    "recenters on that star system.\n\nPressing the Ctrl and a letter key will highlight only those stars that\nbegin "
    "with that letter. Pressing Ctrl and the '1' key will hilight the\nsystems that you've discovered something "
    "important in (debris, pirates).";

const char* const TipIconHelp =
    "Informs you that if you select this or press the Tab key\nthen a popup will appear with some tips on playing "
    "the\ngame. You can turn Tips off from the Game Options popup.\n\nPress the Tab key to bring up the last Tip when "
    "no Tip button.";

// Holds no state, so one instance can serve each row: the row's place in the list travels in the
// button's userValue.
class StarMapUnitHandler : public ButtonHandler {
public:
    uint32_t OnEvent(Button* button, uint32_t type) override {
        if (type != EventLeftClick) return 0;
        if (IsShiftDown()) {
            ShowHelpText(
                "Shows one of your units in the solar system overlay above.\nSelect it to call up the solar view and "
                "center on the unit.");
            return 0;
        }
        if (IsButtonUnavailable(button) || !GetHumanPlayer()) return 0;
        PlaySample(SoundTable[SoundClick], 0);
        const intptr_t index = button->userValue;
        // The index counts from the start of the whole list, not from the page on show, so whoever
        // sets userValue must add StarMapUnitOffset.
        if (index < 0 || index >= PtrListCount(&StarMapUnitList) ||
            static_cast<size_t>(index) >= gUnitSerials.size())
            return 0;
        SpaceObject* const unit = PtrListGetPtr<SpaceObject>(&StarMapUnitList, static_cast<int32_t>(index));
        // The unit may have been destroyed since the list was built, so the pointer is first
        // compared with what the registry holds under its serial. IsLiveObject may touch the unit
        // only after that comparison has passed.
        if (!unit || ObjectBySerial(gUnitSerials[static_cast<size_t>(index)]) != unit || !IsLiveObject(unit)) return 0;
        // Worlds enter the list without the IsSelectableOwnUnit test, so the focus moves only to a
        // unit that passes it; the view centres on the object either way.
        if (IsSelectableOwnUnit(unit)) SetFocusUnit(unit);
        CenterViewOnObject(unit);
        ShowPage(MainViewPageId, -1);
        return 0;
    }
    uint32_t Refresh(Button*) override { return 0; }
};

// Accepts none, which RefreshHover passes when the pointer is over no star.
void SetNameColour(SpaceObject* star, uint16_t colour) {
    if (star) star->selectionColour = colour;
}

// The hover mark follows the pointer; a star that stays marked otherwise keeps its white name.
void RefreshHover(StarMapPage* page) {
    // The page's hoverStar is what the pointer is over now, and HoveredMapStar is the star last
    // painted white for it. When they agree no colour has to change.
    page->hoverStar = StarUnderCursor(nullptr);
    if (page->hoverStar == HoveredMapStar) return;
    if (HoveredMapStar && HoveredMapStar != GetViewStar() && HoveredMapStar != GetSelectedMapObject())
        SetNameColour(HoveredMapStar, UiColours[Grey]);
    HoveredMapStar = page->hoverStar;
    SetNameColour(HoveredMapStar, UiColours[White]);
}

// A plain move and the release both come here, so a measured range lasts only while the button is
// held down.
void EndMeasure(StarMapPage* page) {
    page->rangeStart = page->rangeEnd = nullptr;
    page->dragging = 0;
}

// Tries the tip icon's corner first, then Shift for help, then the star under the pointer. The
// first click on a star selects it, and a click on the star already selected opens the solar view.
void ClickOnMap(StarMapPage* page) {
    // The corner belongs to the icon only while a tip waits; otherwise a click there falls through
    // to the map.
    if (!IsGameOver() && MouseX < 29 && MouseY < 10 && AreTipsOn() && IsTipPending()) {
        if (IsShiftDown()) ShowHelpText(TipIconHelp);
        else ShowTipsPopup();
        return;
    }
    if (IsShiftDown()) {
        ShowHelpText(MapHelp);
        return;
    }
    // The press that began this click stored a rangeStart, which must not survive as half a
    // measurement.
    page->rangeStart = page->rangeEnd = nullptr;
    Star* const star = StarUnderCursor(nullptr);
    if (!star) return;
    if (star != GetSelectedMapObject()) {
        SetSystemSelection(star);
        OverlayFollowsFocus = 0;
        return;
    }
    // The second click on the selected star flies the solar view there.
    SetViewStar(star);
    const int32_t index = static_cast<int32_t>(star->starIndex);
    CurrentStarSystem = index;
    StarSystem* const system = GetStarSystem(index);
    const Sun* const sun = GetSunObject(index);
    if (system && sun) {
        int32_t sx, sy, distance = 0;
        sun->GetPosition(&sx, &sy);
        GetDirectionDistance(sx, sy, system->viewOrigin[0], system->viewOrigin[1], &distance);
        // A view still within the limit keeps the place where the player left it. Beyond it the
        // view goes to the system's world, or to the sun where there is no world.
        if (distance > RecentreDistance) CenterViewOnObject(system->world ? system->world : sun);
    }
    ShowPage(MainViewPageId, -1);
}

}  // namespace

// Only the offset moved by StarMapUnitRows matters here, so its row count is dropped.
uint32_t StarMapMoreHandler::OnEvent(Button*, uint32_t type) {
    if (type != EventLeftClick) return 0;
    PlaySample(SoundTable[SoundTick], 0);
    StarMapUnitRows(1);
    return 1;
}

StarMapPage::StarMapPage(int32_t pageId)
    : Page(pageId, PageKindFull, 0, 0, ScreenWidth - 1, 543, -1, 0, 0, 0, 0xFFFFFFFFu) {
    StarMapPagePtr = this;
    ClipViewInitRect(&StarMapView, &outer, FrameBuffer);
    MakeScreenViewCurrent();
    if (TheScreenCanvas) SetCanvasModeCallback(TheScreenCanvas, 2, CopyStarMapPicture);
    // No override of a further derived class can be reached during construction, and the qualified
    // call makes that plain.
    StarMapPage::Reset();
}

// The callback is taken off the canvas before the page goes, and the global pointer is cleared
// only if it still names this page.
StarMapPage::~StarMapPage() {
    if (TheScreenCanvas) SetCanvasModeCallback(TheScreenCanvas, 2, nullptr);
    ClipViewRelease(&StarMapView);
    PtrListFree(&StarMapUnitList);
    if (StarMapPagePtr == this) StarMapPagePtr = nullptr;
}

// Clip view and canvas mode are set before the event is passed on, so that handlers run with the
// map's own. The cast in the callback holds because PopupEvent is given this page.
uint32_t StarMapPage::OnEvent(uint32_t type, Button* button) {
    CurrentClipView = &StarMapView;
    if (TheScreenCanvas) SelectCanvasMode(TheScreenCanvas, 2, id);
    return PopupEvent(this, type, button, {.background = [](Page* page, uint32_t type) {
                          return StarMapEvent(static_cast<StarMapPage*>(page), type);
                      }});
}

void StarMapPage::Open() {
    unitRows = 0;
    if (GetPlayerIdLimit() == 0) return;
    if (!GetViewStar()) SetViewStar(nullptr);
    dragging = 0;
    StarMapKey = 0;
    AutoCenterOnFocus = 0;
    LastMapPage = StarMapPageId;
    // Saved before the next line forces the overlay on; in the other order Close would put back
    // the forced value.
    SavedOverlayOption = SystemOverlayShown;
    SystemOverlayShown = 1;
    // A live focus unit decides the reported system, and the selected star does so only without
    // one. With neither, StarMapSystem keeps its earlier value.
    if (SpaceObject* const focus = GetFocusUnit(); IsLiveObject(focus)) {
        OverlayFollowsFocus = 1;
        StarMapSystem = focus->GetStarIndex();
    } else if (const SpaceObject* selected = GetSelectedMapObject()) {
        StarMapSystem = MapStarIndex(selected);
    }
    if (!IsGameOver() && GetPage(OverlayPageId) && !IsPageShown(OverlayPageId)) ShowPage(OverlayPageId, -1);
    // A new game may have drawn a new galaxy picture since the map last took it.
    if (TheScreenCanvas) LeaveCanvasMode(TheScreenCanvas, 2);
    // Stepping back one frame lets the Draw below pass DrawStarMap's test for a picture already
    // made: at frame 120 this stores 119. Frame 0 stays 0, since an unsigned subtraction would
    // wrap round.
    lastDrawnFrame = GetFrameCount() ? GetFrameCount() - 1 : 0;
    Draw();
}

void StarMapPage::Close() {
    Page::Close();
    SetFocusedButton(nullptr);
    SystemOverlayShown = SavedOverlayOption;
    if (TheScreenCanvas) LeaveCanvasMode(TheScreenCanvas, 2);
}

// Answers 1 whenever a human player exists, even if DrawStarMap found this frame's picture already
// made; Update passes on DrawStarMap's own answer instead.
uint32_t StarMapPage::Draw() {
    CurrentClipView = &StarMapView;
    if (GetPlayerIdLimit() == 0 || !GetHumanPlayer()) return 0;
    if (TheScreenCanvas) SelectCanvasMode(TheScreenCanvas, 2, id);
    nextUpdateFrame = GetFrameCount() + 1;
    DrawStarMap(this);
    return 1;
}

// Paints at most once a frame: after a Draw in frame 50 nextUpdateFrame is 51, so an Update still
// in frame 50 returns 0 and the one in frame 51 paints.
uint32_t StarMapPage::Update() {
    CurrentClipView = &StarMapView;
    if (GetFrameCount() < nextUpdateFrame) return 0;
    nextUpdateFrame = GetFrameCount() + 1;
    return DrawStarMap(this);
}

// Nothing is repainted here, because the next frame redraws the whole map anyway.
uint32_t StarMapPage::OnHoverChange() {
    CurrentClipView = &StarMapView;
    return 0;
}

// Forgets the hovered star without restoring its colour, so no star object is touched. The unit
// list and its serials are emptied together because they are matched by index.
void StarMapPage::Reset() {
    dragging = 0;
    rangeStart = rangeEnd = hoverStar = nullptr;
    HoveredMapStar = nullptr;
    StarMapKey = 0;
    lastDrawnFrame = 0;
    nextUpdateFrame = 0;
    PtrListClear(&StarMapUnitList);
    gUnitSerials.clear();
}

// The page is built on the first call; later calls return the same page and ignore pageId.
StarMapPage* StarMapPageInit(int32_t pageId) {
    if (!gPage) gPage = std::make_unique<StarMapPage>(pageId);
    return gPage.get();
}

// A press notes the start star, a drag moves the end star, and the release either closes the
// measurement or counts as a click. The answer is 0 for each event type.
uint32_t StarMapEvent(StarMapPage* page, uint32_t type) {
    if (GetPlayerIdLimit() == 0) return 0;
    switch (type) {
        case EventMove:
            RefreshHover(page);
            EndMeasure(page);
            break;
        case EventLeftPress:
            RefreshHover(page);
            // Needs the RefreshHover above it to have run, and stays none when the press lands on
            // empty space.
            page->rangeStart = page->hoverStar;
            page->dragging = 0;
            break;
        case EventLeftDrag:
            page->dragging = 1;
            RefreshHover(page);
            // Dragging from star A to star B sets the end to B; moving on to empty space or back
            // to A clears it again.
            page->rangeEnd = page->hoverStar != page->rangeStart ? page->hoverStar : nullptr;
            break;
        case EventLeftClick:
            // The release that ends a drag only ends the measurement.
            if (page->dragging) EndMeasure(page);
            else ClickOnMap(page);
            break;
        case EventRightClick:
            // During a drag the right button cancels the measurement and closes nothing. Otherwise
            // it closes the popups but leaves the system overlay, which belongs to the open map.
            if (page->dragging) {
                EndMeasure(page);
                break;
            }
            CloseModalPopup(0);
            CloseOverlaysExcept(OverlayPageId);
            break;
        default: EndMeasure(page); break;
    }
    return 0;
}

Star* StarUnderCursor(const SpaceObject* excluded) {
    const StarSystem* const galaxy = GalaxyRecord();
    if (!galaxy) return nullptr;
    const Point16 pointer{MouseX, MouseY};
    for (int32_t i = 0; i < PtrListCount(&galaxy->mobile); ++i) {
        SpaceObject* const object = PtrListGetPtr<SpaceObject>(&galaxy->mobile, i);
        if (!object || object == excluded || !IsKind(object, "Star")) continue;
        Star* const star = static_cast<Star*>(object);
        const StarSystem* const system = GetStarSystem(static_cast<int32_t>(star->starIndex));
        // Stars of systems not yet revealed do not react to the pointer.
        if (!system || !system->revealed) continue;
        Rect box{};
        star->HitTest(star->screenX, star->screenY, &box);
        // A box from x 100 to 106 spans 6 and becomes 96 to 110; from y 50 to 56 it becomes 45 to
        // 61. Each axis is widened on its own.
        if (box.x1 - box.x0 < 8) {
            box.x0 -= 4;
            box.x1 += 4;
        }
        if (box.y1 - box.y0 < 8) {
            box.y0 -= 5;
            box.y1 += 5;
        }
        if (PointInRect(&box, pointer)) return star;
    }
    return nullptr;
}

// Refills the list from nothing. Without a human player or a valid reported system it stays empty.
void BuildStarMapUnitList() {
    if (!StarMapUnitList.items) PtrListInit(&StarMapUnitList, 16);
    PtrListClear(&StarMapUnitList);
    gUnitSerials.clear();
    const Player* const human = GetHumanPlayer();
    const StarSystem* const system = GetStarSystem(StarMapSystem);
    if (!human || !system) return;
    // Both arrays grow in the same step, so entry i of gUnitSerials belongs to entry i of the
    // list.
    const auto add = [](SpaceObject* unit) {
        PtrListAppend(&StarMapUnitList, reinterpret_cast<uintptr_t>(unit));
        gUnitSerials.push_back(unit->serial);
    };
    for (int32_t i = 0; i < PtrListCount(&system->stationary); ++i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->stationary, i);
        // An exact comparison rather than a bit test: an object carrying further kind flags is not
        // listed as a world.
        if (o && IsStateLive(o) && o->owner == human->id && o->kindFlags == KindWorld) add(o);
    }
    for (int32_t i = 0; i < PtrListCount(&system->mobile); ++i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        if (o && IsStateLive(o) && o->owner == human->id && IsSelectableOwnUnit(o)) add(o);
    }
}

// With 20 units the first page shows 0 to 13. Advancing gives offset 14, pulled back to 6 so that
// the page is full with 6 to 19; advancing again gives 20, which wraps to 0.
int32_t StarMapUnitRows(int32_t advance) {
    if (!GetHumanPlayer()) return 0;
    if (advance) StarMapUnitOffset = static_cast<int16_t>(StarMapUnitOffset + UnitPageSize);
    const int32_t n = PtrListCount(&StarMapUnitList);
    // Also catches a list that has shrunk below the old offset since the last call.
    if (StarMapUnitOffset >= n) StarMapUnitOffset = 0;
    if (n <= UnpagedUnits) {
        StarMapHasMore = 0;
        StarMapUnitOffset = 0;
        return n;
    }
    StarMapHasMore = 1;
    if (StarMapUnitOffset + UnitPageSize > n) StarMapUnitOffset = static_cast<int16_t>(n - UnitPageSize);
    return UnitPageSize + 1;
}

// The handler is static, so the pointer kept in the button stays valid for the rest of the run.
void AttachStarMapUnitHandler(Button* button) {
    static StarMapUnitHandler handler;
    button->handler = &handler;
}

namespace {

// Undoes the sRGB curve, giving linear light from 0 to 1. Luminance may only be summed and scaled
// in that form.
double LinearChannel(uint32_t value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

uint32_t EncodedChannel(double linear) {
    const double c = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    // Rounding down keeps the packed pixel at or under the target luminance.
    return static_cast<uint32_t>(std::clamp(c, 0.0, 1.0) * 255.0);
}

// Leaves dark pixels as they are and scales brighter ones toward the ceiling. White has luminance
// 1, so its target is practically 0.0165 and each channel falls from 255 to 34 before packing.
uint16_t ShadeForMap(uint16_t pixel) {
    uint32_t r = 0, g = 0, b = 0;
    UnpackPixel(pixel, &r, &g, &b);
    const double lr = LinearChannel(r), lg = LinearChannel(g), lb = LinearChannel(b);
    const double luminance = 0.2126 * lr + 0.7152 * lg + 0.0722 * lb;
    if (luminance <= MapKneeLuminance) return pixel;
    // Bright parts roll off smoothly toward the ceiling: the nebula keeps its shape and hue.
    const double room = MapMaxLuminance - MapKneeLuminance;
    // At the knee the exponential is 1, so the target equals the luminance there and the curve
    // leaves with slope 1; no edge shows where darkening begins.
    const double target = MapMaxLuminance - room * std::exp(-(luminance - MapKneeLuminance) / room);
    // One factor for all three linear channels keeps their proportions, and with them the hue.
    const double k = target / luminance;
    return ToDisplayPixel(Rgb565(static_cast<int32_t>(EncodedChannel(lr * k)),
                                 static_cast<int32_t>(EncodedChannel(lg * k)),
                                 static_cast<int32_t>(EncodedChannel(lb * k))));
}

// Works out all 65536 possible pixels once, so that copying the picture costs a lookup per pixel
// instead of several powers.
const std::vector<uint16_t>& MapShades() {
    // The shifts keep layouts apart: masks F800, 07E0 and 001F give FFFC, while 7C00, 03E0 and
    // 001F give 7FFC.
    const uint32_t format = PixelFormat.redMask | PixelFormat.greenMask << 1 | PixelFormat.blueMask << 2;
    if (gMapShades.empty() || gMapShadesFormat != format) {
        gMapShades.resize(65536);
        for (uint32_t p = 0; p < 65536; ++p) gMapShades[p] = ShadeForMap(static_cast<uint16_t>(p));
        gMapShadesFormat = format;
    }
    return gMapShades;
}

}  // namespace

// Does nothing unless page, picture and second buffer all exist. The argument is read as a page
// id, which is what Draw and OnEvent give to SelectCanvasMode.
void CopyStarMapPicture(int32_t argument) {
    const Page* const page = GetPage(argument);
    const uint16_t* const picture = GetStarMapPicture();
    uint16_t* const second = TheScreenCanvas ? TheScreenCanvas->secondBuffer : nullptr;
    if (!page || !picture || !second) return;
    // Only the map's copy darkens: the galaxy picture itself is what loads and the title redraw.
    const std::vector<uint16_t>& shades = MapShades();
    const Rect& r = page->outer;
    // The page's edges are inclusive and are cut to the screen, as both buffers are indexed in
    // rows of ScreenWidth pixels.
    for (int32_t y = std::max(r.y0, 0); y <= std::min(r.y1, ScreenHeight - 1); ++y)
        for (int32_t x = std::max(r.x0, 0); x <= std::min(r.x1, ScreenWidth - 1); ++x) {
            const size_t at = static_cast<size_t>(y) * ScreenWidth + static_cast<size_t>(x);
            second[at] = shades[picture[at]];
        }
}

// A Star answers with the system it stands for, any other object with the system it is in, and
// none with -1.
int32_t MapStarIndex(const SpaceObject* star) {
    if (!star) return -1;
    return IsKind(star, "Star") ? static_cast<int32_t>(static_cast<const Star*>(star)->starIndex) : star->GetStarIndex();
}
