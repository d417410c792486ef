/*
 * Places the galaxy's paired wormhole ends, tracks which players know them, draws them and checks
 * them against a saved game. Placement draws stars at random until one fits, builds an end there
 * and appends it to WormholeList. An end takes its index from the list's length when it is built,
 * and its partner is found by flipping the lowest bit of that index. Ends must therefore be
 * appended straight after construction, and their order must not change. Visibility, info text and
 * unit status all read the two per-player bit masks in each end. Loading expects the ends to be in
 * place already and only restores their state.
 */
#include "galaxy/wormholes.h"

#include <cstdio>
#include <vector>

#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/engine_config.h"
#include "engine/field_io.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "galaxy/object_list.h"
#include "galaxy/object_refs.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "players/players.h"
#include "shell/game.h"
#include "technology/research_state.h"

PtrList WormholeList;

namespace {

constexpr int32_t NearLimit = 5;  // parsecs within which no two ends stand
constexpr int32_t PairMin = 6, PairMax = 25;
constexpr int32_t WormholeNameSize = 32;
// Per end: enough redraws that a fitting star is all but sure to come up; past them the pair is
// given up instead of drawing for ever when no star fits.
constexpr int32_t DrawsPerEnd = 2000;

bool NearAnyEnd(int32_t s) {
    for (int32_t i = 0; i < WormholeCount(); ++i)
        if (StarDistance(GetWormholeEnd(i)->star, s) <= NearLimit) return true;
    return false;
}

// The first end is already listed when this runs, so NearAnyEnd measures from it too. That never
// rules out a valid pair, because PairMin (6) lies above NearLimit (5): distances 6 and 25 pass, 5
// and 26 fail.
bool FitsSecondEnd(int32_t s, int32_t t) {
    const int32_t d = StarDistance(s, t);
    return d >= PairMin && d <= PairMax && !NearAnyEnd(t);
}

// Whether some star passes the test: a draw loop only runs when it can end with a fit.
template <class Test>
bool AnyStar(int32_t stars, Test test) {
    for (int32_t s = 0; s < stars; ++s)
        if (test(s)) return true;
    return false;
}

// Gives -1 both when no star fits and when the draws run out. The check beforehand uses no random
// numbers, so a hopeless search leaves the random sequence where it was.
template <class Test>
int32_t DrawStar(int32_t stars, Test test) {
    if (!AnyStar(stars, test)) return -1;
    for (int32_t k = 0; k < DrawsPerEnd; ++k) {
        const int32_t s = Random(stars);
        if (test(s)) return s;
    }
    return -1;
}

}  // namespace

// The caller appends the end to WormholeList; the constructor only files it in its star system.
// Without a live celestial body the position stays 0, 0 and no random number is drawn.
Wormhole::Wormhole(int32_t starIndex) : SpaceObject('h', 0), star(starIndex) {
    StarSystem* const system = GetStarSystem(star);
    std::vector<SpaceObject*> bodies;
    if (system)
        for (int32_t i = 0; i < PtrListCount(&system->stationary); ++i) {
            SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->stationary, i);
            if (o && o->IsCelestialBody() && IsStateLive(o)) bodies.push_back(o);
        }
    if (!bodies.empty()) {
        bodies[static_cast<size_t>(Random(static_cast<int32_t>(bodies.size())))]->GetPosition(&x, &y);
        // Shifts the end off the chosen body along one axis, twice as far vertically as
        // horizontally: a body at 1000, 1000 gives 600 or 1400 in x, or 200 or 1800 in y.
        switch (Random(4)) {
            case 0: x -= 400; break;
            case 1: x += 400; break;
            case 2: y -= 800; break;
            default: y += 800; break;
        }
    }
    BuildName();
    if (system) StarSystemAddObject(system, this);
    // Read before the caller appends this end, so the count equals the place it is about to take.
    index = static_cast<uint32_t>(WormholeCount());
}

// Leaves both the star system and the list. The system is looked up through `star`, so that field
// must still hold the star the end was built for.
Wormhole::~Wormhole() {
    StarSystemRemoveObject(GetStarSystem(star), this);
    PtrListRemoveValue(&WormholeList, reinterpret_cast<uintptr_t>(this));
}

void Wormhole::GetPosition(int32_t* outX, int32_t* outY) const {
    *outX = x;
    *outY = y;
}

int32_t Wormhole::IsVisibleTo(int32_t player) const {
    return SpaceObject::IsVisibleTo(player) && WormholeKnownTo(this, player);
}

void Wormhole::BuildName() {
    char text[WormholeNameSize];
    // The buffer holds 31 characters and the suffix takes 9, so a star name is cut after 22.
    std::snprintf(text, sizeof text, "%s Wormhole", GetStarName(star));
    SetName(text);
}

int32_t Wormhole::GetInfoText() {
    const Wormhole* const partner = WormholePartner(this);
    if (partner && WormholeDestinationKnown(this, HumanPlayerId))
        std::snprintf(InfoTextLines[0], InfoTextLineSize, "Goes to %s Star System", GetStarName(partner->star));
    else std::snprintf(InfoTextLines[0], InfoTextLineSize, "Goes to Unknown Star System");
    const Player* const viewer = GetPlayer(HumanPlayerId);
    // The tap warning is added only for a viewer whose research lacks "WoTa"; with no viewer or no
    // research state the text stays at one line.
    if (!viewer || !viewer->research || KnowsTechnologyItemCode(viewer->research.get(), "WoTa")) return 1;
    std::snprintf(InfoTextLines[1], InfoTextLineSize, "Cannot open without a wormhole tap");
    return 2;
}

namespace {

constexpr int32_t RingWidth = 30, RingHeight = 15;
int32_t gSpinAngle = 0;
// Not a multiple of four, so it matches no tick group and the first draw always advances the spin.
uint32_t gSpinGroup = 0xFFFFFFFFu;

}  // namespace

void Wormhole::Draw(uint16_t* canvas, int32_t mode) {
    if (mode != 1 || displayState != 3 || !canvas) return;
    // Ticks 8 to 11 all give group 8. The angle is shared by all ends, so the first one drawn in a
    // group turns it by 30 degrees and the others reuse it, however many are on screen.
    const uint32_t group = GetGameTicks() & ~3u;
    if (group != gSpinGroup) {
        gSpinGroup = group;
        gSpinAngle = gSpinAngle + 30 >= 360 ? 0 : gSpinAngle + 30;
    }
    const ClipView* const view = CurrentClipView;
    if (!view) return;
    const auto inside = [view](int32_t px, int32_t py) {
        return px >= view->x0 && px <= view->x1 && py >= view->y0 && py <= view->y1;
    };
    const int32_t opposite = WrapDegrees(gSpinAngle + 180);
    for (int32_t a = 0; a < 360; a += 30) {
        const int32_t px = screenX + RingWidth * CosDeg(a) / 128, py = screenY + RingHeight * SinDeg(a) / 128;
        // A dot also writes its four neighbours, so all of them must lie inside the view or the
        // writes would leave the clip area.
        if (!inside(px - 1, py) || !inside(px + 1, py) || !inside(px, py - 1) || !inside(px, py + 1)) continue;
        const uint16_t colour = UiColours[a == gSpinAngle || a == opposite ? 7 : 8];
        uint16_t* const dot = canvas + static_cast<ptrdiff_t>(py) * ScreenWidth + px;
        dot[0] = colour;
        dot[-1] = dot[1] = dot[-ScreenWidth] = dot[ScreenWidth] = 0;
    }
}

// hx and hy are the centre of the box, not a point to test. The result says whether the whole 62
// by 38 box lies within the current view; the box is filled in either way.
int32_t Wormhole::HitTest(int32_t hx, int32_t hy, Rect* box) {
    const Rect r{hx - 31, hy - 19, hx + 31, hy + 19};
    if (box) *box = r;
    const ClipView* const view = CurrentClipView;
    return view && r.x0 >= view->x0 && r.x1 <= view->x1 && r.y0 >= view->y0 && r.y1 <= view->y1;
}

void Wormhole::FillSaveHeader(uint8_t header[4]) const {
    header[0] = 'h';
    // One byte is enough: at most four pairs are placed, so the index runs from 0 to 7.
    header[1] = static_cast<uint8_t>(index & 0xFF);
    header[2] = 0;
    header[3] = 0;
}

// The saved body: its own 20 bytes, without the base part.
template <class Io>
void Fields(Io& io, Wormhole& w) {
    // Saving and loading share this template, so the order and widths here are the file layout; a
    // change to either breaks existing saves.
    io.Field(w.x);
    io.Field(w.y);
    io.Field(w.star);
    io.Field(w.seen);
    io.Field(w.destinationKnown);
    io.Field(w.index);
}

void Wormhole::Save(FieldWriter& io) { Fields(io, *this); }

bool Wormhole::Load(FieldReader& io) {
    // The regenerated end must be the one the file saved: same star and place in the list.
    const int32_t oldStar = star;
    const uint32_t oldIndex = index;
    // This overwrites star and index, which is why both were copied first for the comparison and
    // for putting back on failure.
    Fields(io, *this);
    if (io.Check(star == oldStar && index == oldIndex)) return true;
    // A refused end keeps its own star and index, so the reset finds it in its own system.
    star = oldStar;
    index = oldIndex;
    return false;
}

int32_t WormholeCount() { return PtrListCount(&WormholeList); }

SpaceObject* GetWormhole(int32_t index) { return GetWormholeEnd(index); }

Wormhole* GetWormholeEnd(int32_t index) {
    if (index < 0 || index >= WormholeCount()) return nullptr;
    return PtrListGetPtr<Wormhole>(&WormholeList, index);
}

// Each destructor takes its end out of the list, which is what shortens the loop. Deleting from
// the back leaves the remaining ends at their own indices.
void ClearWormholes() {
    while (WormholeCount() > 0) delete GetWormholeEnd(WormholeCount() - 1);
    PtrListClear(&WormholeList);
}

void PlaceWormholes() {
    PtrListClear(&WormholeList);
    const int32_t stars = GetStarTableCount();
    const int32_t pairs = stars >= 75 ? Random(5) : Random(4);
    for (int32_t p = 0; p < pairs; ++p) {
        const int32_t s = DrawStar(stars, [](int32_t c) { return !NearAnyEnd(c); });
        if (s < 0) break;
        // The first end draws its place before the second end's star is drawn.
        auto* const first = new Wormhole(s);
        // Must come before the second end is built, so that one gets the next index: 0 then 1, 2
        // then 3.
        PtrListAppendPtr(&WormholeList, first);
        const int32_t t = DrawStar(stars, [s](int32_t c) { return FitsSecondEnd(s, c); });
        if (t < 0) {
            // The destructor also unlists the end, so the list keeps an even length and no end is
            // left without a partner. The remaining pairs are given up as well.
            delete first;
            break;
        }
        PtrListAppendPtr(&WormholeList, new Wormhole(t));
    }
}

// 4 and 5 map to each other, as do 6 and 7. While the second end of a pair is not yet listed, the
// range check gives null.
Wormhole* WormholePartner(const Wormhole* end) {
    return end ? GetWormholeEnd(static_cast<int32_t>(end->index ^ 1u)) : nullptr;
}

// The masks have 16 bits, so only players 0 to 15 can be recorded; anyone else counts as not
// knowing.
int32_t WormholeKnownTo(const Wormhole* end, int32_t player) {
    if (!end || player < 0 || player > 15) return 0;
    return (end->seen >> player) & 1;
}

void WormholeMarkSeen(Wormhole* end, int32_t player) {
    if (!end || player < 0 || player > 15) return;
    end->seen = static_cast<uint16_t>(end->seen | (1u << player));
    Player* const p = GetPlayer(player);
    // The flag needs the destination bit as well, so merely sighting an end does not set it.
    if (p && !p->knowsWormholes && WormholeDestinationKnown(end, player)) p->knowsWormholes = 1;
}

void WormholeMarkDestinationKnown(Wormhole* end, int32_t player) {
    if (!end || player < 0 || player > 15) return;
    // Set before marking the end seen, because WormholeMarkSeen tests this bit to decide on the
    // player's flag.
    end->destinationKnown = static_cast<uint16_t>(end->destinationKnown | (1u << player));
    WormholeMarkSeen(end, player);
    Wormhole* const partner = WormholePartner(end);
    WormholeMarkSeen(partner, player);
    // Runs the same steps for the partner. The recursion stops there, since the partner's partner
    // is this end and its destination is already known.
    if (partner && !WormholeDestinationKnown(partner, player)) WormholeMarkDestinationKnown(partner, player);
}

// The destination bit counts only together with the seen bit.
int32_t WormholeDestinationKnown(const Wormhole* end, int32_t player) {
    return WormholeKnownTo(end, player) && ((end->destinationKnown >> player) & 1);
}

void SaveWormholeList(FieldWriter& io) { SaveObjectRefList(io, &WormholeList); }

bool LoadWormholeList(FieldReader& io) {
    // The regenerated ends, read back as references: the same ends, each at its own index.
    PtrList read{};
    bool ok = LoadObjectRefList(io, &read);
    const int32_t n = PtrListCount(&read);
    ok = ok && io.Check(n == WormholeCount());
    std::vector<Wormhole*> ends;
    for (int32_t i = 0; ok && i < n; ++i) {
        SpaceObject* const object = PtrListGetPtr<SpaceObject>(&read, i);
        // The index and the lookup must both agree, so a reordered list, a repeated end or an
        // object of another kind is refused.
        ok = io.Check(object && object->kindLetter == 'h' &&
                      static_cast<Wormhole*>(object)->index == static_cast<uint32_t>(i) && GetWormholeEnd(i) == object);
        if (ok) ends.push_back(static_cast<Wormhole*>(object));
    }
    PtrListFree(&read);
    if (!ok) return false;
    // The live list is touched only after every reference has passed; a failed read leaves it as
    // it was.
    PtrListClear(&WormholeList);
    for (Wormhole* end : ends) PtrListAppendPtr(&WormholeList, end);
    return true;
}

int32_t WormholeStatusForUnit(const SpaceObject* unit, Wormhole** out) {
    if (out) *out = nullptr;
    if (!unit) return 0;
    const int32_t star = unit->GetStarIndex();
    for (int32_t i = 0; i < WormholeCount(); ++i) {
        Wormhole* const end = GetWormholeEnd(i);
        if (end->star != star) continue;
        // Handed out even when the owner does not know the end, so a caller must look at the
        // status before revealing it. Later ends in the same system are not considered.
        if (out) *out = end;
        if (!WormholeKnownTo(end, unit->owner)) return 1;
        return WormholeDestinationKnown(end, unit->owner) ? 3 : 2;
    }
    return 0;
}

// A null end or a missing star gives 0, 0, so both outputs are written in every case.
void WormholeEndPosition(const Wormhole* end, int32_t* x, int32_t* y) {
    const Star* const star = end ? GetStarObject(end->star) : nullptr;
    *x = star ? star->screenX : 0;
    *y = star ? star->screenY : 0;
}
