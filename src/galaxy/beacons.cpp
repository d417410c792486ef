/*
 * Gathers units heading for nearly the same place round a shared rally point and gives them
 * separate destinations in formation. JoinBeacon finds a beacon near the unit's destination or
 * founds one, AssignFormationSlot moves the destination to a slot and records it, and PruneBeacon
 * drops members that arrived or were sent elsewhere. A beacon left empty moves from BeaconList to
 * BeaconPool, where NewBeacon can take it up again. The member list and the two target lists run
 * in parallel, so they must grow and shrink together.
 */
#include "galaxy/beacons.h"

#include <cstdio>

#include "command/destination.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/field_io.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/trig.h"
#include "galaxy/object_list.h"
#include "galaxy/object_registry.h"
#include "galaxy/object_refs.h"
#include "galaxy/object_save.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "players/players.h"
#include "technology/component_set.h"

// Beacons in play, in the order they were added; FindBeaconNear takes the first match in this
// order.
PtrList BeaconList;
PtrList BeaconPool;

namespace {

constexpr int32_t NameLimit = 9;  // lines of the member list
constexpr int32_t ListedBeforeMore = 8;
constexpr const char* FormationNames[3] = {"Line Formation", "Column Formation", "V Formation"};

uintptr_t Key(const SpaceObject* o) { return reinterpret_cast<uintptr_t>(o); }
// PtrListIndexOf counts from 1 and gives 0 for a value not in the list, while PtrListGetAt and
// PtrListRemoveAt count from 0.
bool Holds(const PtrList* list, const SpaceObject* o) { return list->items && PtrListIndexOf(list, Key(o)) > 0; }

void InitLists() {
    if (!BeaconList.items) PtrListInit(&BeaconList, 8);
    if (!BeaconPool.items) PtrListInit(&BeaconPool, 8);
}

// AddMember stored the coordinate through uint32_t, so the cast restores negative values: -5 is
// kept as 0xFFFFFFFB and comes back as -5.
int32_t TargetX(const Beacon* b, int32_t i) { return static_cast<int32_t>(PtrListGetAt(&b->memberTargetX, i)); }
int32_t TargetY(const Beacon* b, int32_t i) { return static_cast<int32_t>(PtrListGetAt(&b->memberTargetY, i)); }

void AddMember(Beacon* b, SpaceObject* unit, int32_t tx, int32_t ty) {
    PtrListAppendPtr(&b->members, unit);
    PtrListAppend(&b->memberTargetX, static_cast<uintptr_t>(static_cast<uint32_t>(tx)));
    PtrListAppend(&b->memberTargetY, static_cast<uintptr_t>(static_cast<uint32_t>(ty)));
    // Counts joins, not present members: RemoveMember does not lower it. After three joins and one
    // departure the next unit gets slot 3, so it cannot land on the point of a member still under
    // way.
    ++b->slotCount;
}

void RemoveMember(Beacon* b, int32_t i) {
    SpaceObject* const unit = PtrListGetPtr<SpaceObject>(&b->members, i);
    PtrListRemoveAt(&b->members, i);
    PtrListRemoveAt(&b->memberTargetX, i);
    PtrListRemoveAt(&b->memberTargetY, i);
    // The link is cleared only while it still names this beacon; a unit already linked to another
    // keeps that link.
    if (unit && unit->navigator && unit->navigator->beacon == b) unit->navigator->beacon = nullptr;
}

// A saved game carries only the beacons retired since the last deletion pass, on its deletion
// lists; the older ones go before the pool is drawn on, so a loaded game reuses the same ones.
void FreePassedBeacons() {
    for (int32_t i = 0; i < PtrListCount(&BeaconPool);) {
        auto* const beacon = PtrListGetPtr<Beacon>(&BeaconPool, i);
        if (beacon && IsPendingDelete(beacon)) {
            ++i;
            continue;
        }
        // The next entry slides into place i, so i does not advance. The beacon leaves the pool
        // before it is deleted, so the walk cannot meet it again.
        PtrListRemoveAt(&BeaconPool, i);
        if (!beacon) continue;
        ForgetSpaceObject(beacon);
        delete beacon;
    }
}

Beacon* NewBeacon() {
    InitLists();
    FreePassedBeacons();
    // Beacons whose members all left since the last date unit give theirs back first, so that
    // orders given between date units reuse them.
    if (PtrListCount(&BeaconPool) == 0) UpdateBeacons();
    Beacon* beacon = nullptr;
    if (PtrListCount(&BeaconPool) > 0) {
        auto* const first = PtrListGetPtr<Beacon>(&BeaconPool, 0);
        // Retired since the last deletion pass: it comes off the deletion lists, so that pass
        // never meets it in play, and fleets ordered about between date units reuse their beacons.
        if (first && IsPendingDelete(first)) {
            PtrListRemoveValue(&PendingDeleteList, Key(first));
            PtrListRemoveValue(&PendingRemoveList, Key(first));
        }
        // If the beacon still counts as pending it stays in the pool, and a new one is made below.
        if (first && !IsPendingDelete(first)) {
            // Among other things this puts lifeState back to LifeNormal; PruneBeacon would ignore
            // the beacon otherwise.
            first->Reset();
            PtrListRemoveAt(&BeaconPool, 0);
            beacon = first;
        }
    }
    if (!beacon) {
        beacon = new Beacon();
        // A beacon in play must not also stand in the pool, or a later call could hand it out a
        // second time.
        PtrListRemoveValue(&BeaconPool, Key(beacon));
        beacon->Reset();
    }
    PtrListAppendPtr(&BeaconList, beacon);
    return beacon;
}

// Expects the beacon to be off BeaconList already, as PruneBeacon arranges. The pending test makes
// a second call do nothing.
void RetireBeacon(Beacon* b) {
    if (!b || IsPendingDelete(b)) return;
    InitLists();
    if (b->star != -1) StarSystemRemoveObject(GetStarSystem(b->star), b);
    b->lifeState = LifeRemoved;
    AddToDeleteList(b);
    AddToRemoveList(b);
    if (!Holds(&BeaconPool, b)) PtrListAppendPtr(&BeaconPool, b);
}

// The cheap letter test comes first, so dynamic_cast runs only for likely beacons; null and other
// kinds give null.
Beacon* AsBeacon(SpaceObject* o) { return o && o->kindLetter == 'b' ? dynamic_cast<Beacon*>(o) : nullptr; }

// The beacon link of the unit's navigator, when it names a beacon.
Beacon* LinkOf(const SpaceObject* unit) { return unit && unit->navigator ? AsBeacon(unit->navigator->beacon) : nullptr; }

// A member leaves when it may no longer belong, its destination moved off its point, or it is
// there.
bool Leaves(const Beacon* b, int32_t i) {
    const SpaceObject* const unit = PtrListGetPtr<SpaceObject>(&b->members, i);
    // Has to come first: it also rules out a null unit and a missing navigator, both of which are
    // dereferenced below.
    if (!IsBeaconCandidate(unit)) return true;
    const Destination& d = unit->navigator->destination;
    // An exact comparison with the recorded point, so any code that shifts a member's destination
    // by even one unit takes it out of the formation at the next prune.
    if (d.x != TargetX(b, i) || d.y != TargetY(b, i)) return true;
    int32_t ux = 0, uy = 0;
    unit->GetPosition(&ux, &uy);
    return ux == d.x && uy == d.y;
}

void DrawDot(uint16_t* canvas, int32_t x, int32_t y, uint16_t colour) {
    const ClipView* const view = CurrentClipView;
    // The dot reaches one pixel each way and is drawn whole or not at all, so the line calls stay
    // inside the view.
    if (!view || x - 1 < view->x0 || x + 1 > view->x1 || y - 1 < view->y0 || y + 1 > view->y1) return;
    DrawHLine(canvas, x - 1, y, x + 1, 0, 1);
    DrawHLine(canvas, x, y - 1, x, 0, 1);
    DrawHLine(canvas, x, y + 1, x, 0, 1);
    // Drawn last, because the dark row laid down first covers the centre too.
    DrawHLine(canvas, x, y, x, colour, 1);
}

// Thirteen dots in three rings round the point; the red ring runs inwards, a step every 4 frames.
void DrawBeaconMark(uint16_t* canvas, int32_t x, int32_t y) {
    // Frames 0 to 3 give ring 3, the outermost, frames 12 to 15 give the centre dot, and frame 16
    // starts over.
    const int32_t red = 3 - static_cast<int32_t>((GetFrameCount() >> 2) & 3);
    for (int32_t k = 0; k <= 3; ++k) {
        const uint16_t colour = UiColours[k == red ? Red : Lime];
        if (k == 0) {
            DrawDot(canvas, x, y, colour);
            continue;
        }
        // Ring k has its four dots 6k across and 3k down from the point: 12 and 6 for ring 2.
        DrawDot(canvas, x - 6 * k, y - 3 * k, colour);
        DrawDot(canvas, x - 6 * k, y + 3 * k, colour);
        DrawDot(canvas, x + 6 * k, y + 3 * k, colour);
        DrawDot(canvas, x + 6 * k, y - 3 * k, colour);
    }
}

// Save and Load share this one list, so the two cannot disagree on the order. Adding or moving a
// field changes the layout of saved games.
template <class Io>
void PlaceFields(Io& io, Beacon& b) {
    io.Field(b.x);
    io.Field(b.y);
    io.Field(b.star);
    io.Field(b.heading);
    io.Field(b.formation);
    io.Field(b.slotCount);
}

// Registration happens when the static object is constructed, so no start-up code has to call it.
struct RegisterBeaconLoader {
    RegisterBeaconLoader() { SetLoadCreator('b', CreateBeaconForLoad); }
} gRegisterBeaconLoader;

}  // namespace

Beacon::Beacon() : SpaceObject('b', 0) {
    // The shared lists may not exist yet when the first beacon is made, and the three member lists
    // must be set up before Reset clears them.
    InitLists();
    PtrListInit(&members, 8);
    PtrListInit(&memberTargetX, 8);
    PtrListInit(&memberTargetY, 8);
    pooled = 1;
    SetName("");
    Reset();
}

// Takes the beacon out of its star system and both shared lists, so none of them is left with a
// dangling pointer whichever way it is deleted.
Beacon::~Beacon() {
    if (star != -1) StarSystemRemoveObject(GetStarSystem(star), this);
    PtrListRemoveValue(&BeaconPool, Key(this));
    PtrListRemoveValue(&BeaconList, Key(this));
    PtrListFree(&members);
    PtrListFree(&memberTargetX);
    PtrListFree(&memberTargetY);
}

// Forgets the star without leaving that system's object list, and the members without clearing
// their links. The beacon must have gone through RetireBeacon, empty, before it is reused.
void Beacon::Reset() {
    x = y = 0;
    star = -1;
    SetName("");
    owner = 0;
    PtrListClear(&members);
    PtrListClear(&memberTargetX);
    PtrListClear(&memberTargetY);
    heading = 0;
    formation = FormationLine;
    slotCount = 0;
    lifeState = LifeNormal;
}

int32_t Beacon::IsVisibleTo(int32_t player) const { return lifeState >= LifeHidden && player == owner ? 1 : 0; }

// Needs star to be set; a name too long for the buffer is cut off.
void Beacon::BuildName() {
    char text[NameBufferSize];
    std::snprintf(text, sizeof text, "%s Beacon", StarSystemName(GetStarSystem(star)));
    SetName(text);
}

int32_t Beacon::HitTest(int32_t hx, int32_t hy, Rect* box) {
    // Reaches 20 and 11 pixels from the centre, one beyond the mark, whose outer dots end at 18 +
    // 1 and 9 + 1. The box is filled in even when there is no view.
    const Rect r{hx - 20, hy - 11, hx + 20, hy + 11};
    if (box) *box = r;
    const ClipView* const view = CurrentClipView;
    if (!view) return 0;
    const Rect clip{view->x0, view->y0, view->x1, view->y1};
    return RectContainment(&r, &clip) ? 1 : 0;
}

void Beacon::Draw(uint16_t* canvas, int32_t layer) {
    if (layer != 0 || displayState != 3) return;
    DrawBeaconMark(canvas, screenX, screenY);
}

int32_t Beacon::GetInfoText() {
    const int32_t n = PtrListCount(&members);
    int32_t lines = 0;
    for (int32_t i = 0; i < n && lines < NameLimit; ++i) {
        // Nine members fit by name. With ten, eight are named and the ninth line reads "And 2
        // more".
        if (n > NameLimit && lines == ListedBeforeMore) {
            std::snprintf(InfoTextLines[lines++], InfoTextLineSize, "And %d more", n - ListedBeforeMore);
            break;
        }
        const SpaceObject* const unit = PtrListGetPtr<SpaceObject>(&members, i);
        std::snprintf(InfoTextLines[lines++], InfoTextLineSize, "%s", unit ? unit->GetName() : "");
    }
    return lines;
}

void Beacon::FillSaveHeader(uint8_t header[4]) const {
    header[0] = 'b';
    header[1] = header[2] = header[3] = 0;
}

void Beacon::Save(FieldWriter& io) {
    // Load reads back in exactly this order: base object, members, the two target lists, then the
    // plain fields.
    SpaceObject::Save(io);
    SaveObjectRefList(io, &members);
    SaveIntList(io, &memberTargetX);
    SaveIntList(io, &memberTargetY);
    PlaceFields(io, *this);
}

bool Beacon::Load(FieldReader& io) {
    if (!SpaceObject::Load(io)) return false;
    if (!LoadObjectRefList(io, &members) || !LoadIntList(io, &memberTargetX) || !LoadIntList(io, &memberTargetY))
        return false;
    PlaceFields(io, *this);
    if (io.Failed()) return false;
    const int32_t n = PtrListCount(&members);
    // The ranges matter later: star picks a system, and the target lists are indexed by member
    // position, so their lengths must match.
    bool ok = (star == -1 || (star >= 0 && star < GetStarTableCount())) && formation <= FormationV && heading >= 0 &&
              heading < 360 && PtrListCount(&memberTargetX) == n && PtrListCount(&memberTargetY) == n;
    // Each member a unit that moves, listed once.
    for (int32_t i = 0; ok && i < n; ++i) {
        const SpaceObject* const unit = PtrListGetPtr<SpaceObject>(&members, i);
        // PtrListIndexOf finds the first occurrence, so a unit listed again at index 2 after index
        // 0 gives 1 instead of 3 and the file is refused.
        ok = unit && unit->navigator && PtrListIndexOf(&members, Key(unit)) == i + 1;
    }
    return io.Check(ok);
}

SpaceObject* CreateBeaconForLoad(const uint8_t header[4]) {
    if (header[0] != 'b') return nullptr;
    auto* const beacon = new Beacon();
    // In the pool until block 4 names it in use: one a refused file made is kept for reuse.
    if (!Holds(&BeaconPool, beacon)) PtrListAppendPtr(&BeaconPool, beacon);
    return beacon;
}

const char* GetFormationName(int32_t formation) {
    return FormationNames[formation >= 0 && formation <= FormationV ? formation : FormationLine];
}

// Accepts units under one of three movement orders. A unit with a component set needs at least one
// drive in it; one without a set is not held to that.
bool IsBeaconCandidate(const SpaceObject* unit) {
    if (!unit || !unit->navigator || IsPendingDelete(unit)) return false;
    const int32_t kind = unit->navigator->orderKind;
    if (kind != NavOrderGoTo && kind != NavOrderCruiseTo && kind != NavOrderJumpTo) return false;
    if (unit->componentSet && CategoryListLength(unit->componentSet.get(), ListDrives, -1) == 0) return false;
    return true;
}

Beacon* FindBeaconNear(int32_t player, int32_t px, int32_t py) {
    for (int32_t i = 0; i < PtrListCount(&BeaconList); ++i) {
        auto* const b = PtrListGetPtr<Beacon>(&BeaconList, i);
        if (!b || b->owner != player) continue;
        int32_t d = 0;
        GetDirectionDistance(b->x, b->y, px, py, &d);
        // The first beacon within reach wins, even if a later one is nearer. The distance must be
        // strictly below BeaconReach.
        if (d < BeaconReach) return b;
    }
    return nullptr;
}

void HandOverBeaconsOf(int32_t owner) {
    for (PtrList* list : {&BeaconList, &BeaconPool})
        for (int32_t i = 0; i < PtrListCount(list); ++i) {
            auto* const b = PtrListGetPtr<Beacon>(list, i);
            if (!b || b->owner != owner) continue;
            // The beacon follows its first member if that unit already has another owner, and
            // falls to 0 otherwise. Units therefore have to change hands before this call.
            const SpaceObject* const first = PtrListGetPtr<SpaceObject>(&b->members, 0);
            b->owner = static_cast<int8_t>(first && first->owner != owner ? first->owner : 0);
        }
}

Beacon* JoinBeacon(SpaceObject* unit) {
    if (!IsBeaconCandidate(unit)) {
        // The unit fails the same test inside Leaves, so pruning its old beacon removes it there
        // and clears the link.
        if (Beacon* const old = LinkOf(unit)) PruneBeacon(old);
        return nullptr;
    }
    Navigator* const n = unit->navigator.get();
    const Destination& d = n->destination;
    if (Beacon* const b = FindBeaconNear(unit->owner, d.x, d.y)) {
        // The old beacon is looked up through the unit's link, so this has to happen before the
        // link is overwritten.
        if (Beacon* const old = LinkOf(unit); old && old != b) PruneBeacon(old);
        AssignFormationSlot(b, unit);
        n->beacon = b;
        return b;
    }
    Beacon* const b = NewBeacon();
    // Looked up only after NewBeacon, which may run UpdateBeacons and so may already have taken
    // the unit off its old beacon.
    if (Beacon* const old = LinkOf(unit)) PruneBeacon(old);
    n->beacon = b;
    b->x = d.x;
    b->y = d.y;
    b->star = d.star;
    b->owner = unit->owner;
    // A formation kind outside the three counts as the line.
    if (Player* const player = GetPlayer(unit->owner)) {
        const int32_t kind = PlayerFormation(player, -1);
        b->formation = static_cast<uint8_t>(kind >= FormationLine && kind <= FormationV ? kind : FormationLine);
    }
    int32_t ux = 0, uy = 0;
    unit->GetPosition(&ux, &uy);
    // Fixed once, from the founder's position and the rally point; later slots are laid out from
    // this heading wherever their units come from.
    b->heading = static_cast<int16_t>(WrapDegrees(Atan2Deg(ux, uy, b->x, b->y)));
    b->BuildName();
    StarSystemAddObject(GetStarSystem(b->star), b);
    // The founder keeps its destination: it leads at the rally point.
    AddMember(b, unit, b->x, b->y);
    return b;
}

void AssignFormationSlot(Beacon* b, SpaceObject* unit) {
    if (!b || !unit || !unit->navigator) return;
    Navigator* const n = unit->navigator.get();
    Destination& d = n->destination;
    // A unit that is already a member gets its recorded point back, so a repeated order near the
    // beacon neither moves it to a new slot nor lists it twice.
    if (const int32_t at = PtrListIndexOf(&b->members, Key(unit)); at > 0) {
        d.x = TargetX(b, at - 1);
        d.y = TargetY(b, at - 1);
        return;
    }
    int32_t tx = d.x, ty = d.y;
    // An engaged unit, or one bound for a gate or wormhole, joins with its destination unchanged.
    // It still uses up a slot number, since AddMember counts it.
    const bool engaged = n->orderKind < NavOrderCruiseTo && unit->HasContacts(1);
    // Through a gate or a wormhole every member takes the same way.
    const bool passage = d.object && (IsKind(d.object, "Gate") || IsKind(d.object, "Worm"));
    if (!engaged && !passage) {
        const int32_t slot = b->slotCount;
        int32_t distance = 0, angle = b->heading;
        switch (b->formation) {
            case FormationColumn:
                distance = slot * FormationSpacing;
                angle += 180;
                break;
            case FormationV:
                // Odd and even slots take opposite sides and each pair moves one spacing out:
                // slots 1 and 2 stand at one spacing, slots 3 and 4 at two. The line uses 90 and
                // 270 degrees from the heading, the V 135 and 225, which trails behind the point.
                distance = (slot + 1) / 2 * FormationSpacing;
                angle += slot % 2 == 0 ? 225 : 135;
                break;
            default:
                distance = (slot + 1) / 2 * FormationSpacing;
                angle += slot % 2 == 0 ? 270 : 90;
                break;
        }
        angle = WrapDegrees(angle);
        // Multiplied before dividing, because the integer division drops the fraction: distance
        // 100 with a factor of 64 gives 50, while 64 / 128 alone would be 0.
        tx = b->x + distance * CosDeg(angle) / 128;
        ty = b->y + distance * SinDeg(angle) / 128;
    }
    // The destination and the recorded target must be the same values, or Leaves would drop the
    // unit at the next prune.
    d.x = tx;
    d.y = ty;
    AddMember(b, unit, tx, ty);
}

// Returns 1 while the beacon still has members, and 0 once it is retired, was retired before, or
// is no beacon.
int32_t PruneBeacon(SpaceObject* object) {
    Beacon* const b = AsBeacon(object);
    if (!b || b->lifeState != LifeNormal) return 0;
    for (int32_t i = 0; i < PtrListCount(&b->members);) {
        if (Leaves(b, i)) RemoveMember(b, i);
        else ++i;
    }
    if (PtrListCount(&b->members) > 0) return 1;
    // Taken off the list in play before RetireBeacon puts it in the pool, so it does not stand in
    // both.
    PtrListRemoveValue(&BeaconList, Key(b));
    RetireBeacon(b);
    return 0;
}

void DropBeaconMember(SpaceObject* object, const SpaceObject* unit) {
    Beacon* const b = AsBeacon(object);
    const int32_t at = b && unit ? PtrListIndexOf(&b->members, Key(unit)) : 0;
    // An emptied beacon stays in play here; the next PruneBeacon on it retires it.
    if (at > 0) RemoveMember(b, at - 1);
}

void UpdateBeacons() {
    for (int32_t i = 0; i < PtrListCount(&BeaconList);) {
        SpaceObject* const b = PtrListGetPtr<SpaceObject>(&BeaconList, i);
        const int32_t before = PtrListCount(&BeaconList);
        PruneBeacon(b);
        // A retired beacon has left the list, so place i already holds the next one. In A, B, C,
        // when B goes, C moves to index 1 and i stays 1.
        if (PtrListCount(&BeaconList) == before) ++i;
    }
}

void ClearBeaconList() {
    InitLists();
    // The systems' teardown freed the beacons standing in a system; those outside every system
    // and the pooled ones outlive it. The next game starts without them, or it would reuse this
    // game's beacons where a fresh game makes new ones.
    for (PtrList* list : {&BeaconList, &BeaconPool}) {
        while (PtrListCount(list) > 0) {
            auto* const beacon = PtrListGetPtr<Beacon>(list, 0);
            // Removed by position before the delete, so the count falls even for a null entry and
            // the loop ends.
            PtrListRemoveAt(list, 0);
            ForgetSpaceObject(beacon);
            delete beacon;
        }
    }
}
