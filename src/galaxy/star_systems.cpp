/*
 * Keeps one record per star and a last one for the galaxy as a whole, each owning its objects in a
 * stationary and a mobile list. Adding and removing objects also keeps the counts, the per-player
 * tallies and the world pointer in step, and the arrival of a player's object discovers the system
 * for that player. What players know, have explored or dispute is held as one bit per player id.
 * CreateStarSystems has to run before LoadStarSystems, which fills the records already there and
 * replaces their lists only after checking all of them.
 */
#include "galaxy/star_systems.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

#include "command/destination.h"
#include "engine/field_io.h"
#include "engine/trig.h"
#include "galaxy/galaxy_blocks.h"
#include "galaxy/object_list.h"
#include "galaxy/object_refs.h"
#include "galaxy/object_save.h"
#include "galaxy/planets.h"
#include "galaxy/space_object.h"
#include "galaxy/stars.h"
#include "players/attack_detection.h"
#include "galaxy/world.h"
#include "galaxy/wormholes.h"
#include "players/focus_unit.h"
#include "players/player_colours.h"
#include "players/relations.h"
#include "screens/news.h"
#include "engine/pixel_format.h"
#include "players/players.h"
#include "screens/view_state.h"
#include "shell/calendar.h"
#include "shell/tips.h"
#include "technology/component_set.h"

// Stars not yet revealed, without the galaxy record. RevealNearbyStars does nothing once it is 0.
int32_t UnrevealedStarCount = 0;

namespace {

// A record's place here equals its systemIndex, as both follow the order of creation.
std::vector<std::unique_ptr<StarSystem>> gStarSystems;
// Counted by the constructor and destructor of StarSystem; IsGalaxy finds the last record by it.
int32_t gRecordCount = 0;
// Bits of the known and dispute masks: player ids 1..15.
constexpr int32_t MaskPlayers = 16;

// Lets id 0 through, so callers for whom 0 is not a player test for it themselves.
bool InMask(int32_t player) { return player >= 0 && player < MaskPlayers; }

// The array's pointer slots hold plain numbers, not addresses. A player beyond the used count
// reads as 0.
uint32_t Tally(const PtrArray* array, int32_t player) {
    if (player < 0 || player >= array->used) return 0;
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(PtrArrayGetAt(array, player)));
}

void SetTally(PtrArray* array, int32_t player, uint32_t value) {
    PtrArraySetAtGrow(array, player, reinterpret_cast<void*>(static_cast<uintptr_t>(value)));
}

// A slot beyond the used count starts at 1 (increase) or 0 (decrease) and the count grows to it.
void Count(PtrArray* array, int32_t player, int32_t delta) {
    if (player < 0 || player >= MaskPlayers) return;
    if (player >= array->used) {
        // The gap is filled with zeros: with 1 slot used, an increase for player 4 sets slots 1 to
        // 3 to 0 and slot 4 to 1, and used becomes 5.
        for (int32_t i = array->used; i < player; ++i) SetTally(array, i, 0);
        SetTally(array, player, delta > 0 ? 1 : 0);
        array->used = player + 1;
        return;
    }
    const uint32_t value = Tally(array, player);
    // A decrease stops at 0, since the unsigned value would otherwise wrap to a huge count.
    if (delta > 0) SetTally(array, player, value + 1);
    else if (value > 0) SetTally(array, player, value - 1);
}

// Holds only once all records exist: while CreateStarSystems is still adding them, the newest one
// passes the test each time.
bool IsGalaxy(const StarSystem* system) { return system->systemIndex == gRecordCount - 1; }

// Saving and loading share this list, so the order of the fields is the saved format. The reserved
// ones keep their places in it.
template <class Io>
void CountFields(Io& io, StarSystem& s) {
    io.Field(s.attackCount);
    io.Field(s.attackerMask);
    io.Field(s.orientation);
    io.Field(s.mineCount);
    io.Field(s.planetCount);
    io.Field(s.debrisCount);
    io.Field(s.viewOrigin[0]);
    io.Field(s.viewOrigin[1]);
    io.Field(s.revealed);
    io.Field(s.knownMask);
    io.Field(s.disputeMask);
    io.Field(s.reserved[0]);
    io.Field(s.reserved[1]);
    io.Field(s.hasWorld);
    io.Field(s.reserved2);
    io.Field(s.exploredMask);
    io.Field(s.timedStateEnd);
}

// The tallies are indexed by player: more slots than the masks have bits are not a game's.
bool LoadTallies(FieldReader& io, PtrArray* array) {
    // Emptied first, so nothing of the tallies before the load survives beside the loaded ones.
    PtrArrayFree(array);
    PtrArrayInit16(array);
    if (!LoadIntArray(io, array)) return false;
    return io.Check(array->used <= MaskPlayers);
}

}  // namespace

StarSystem::StarSystem() {
    PtrListInit(&mobile, 8);
    PtrListInit(&stationary, 8);
    PtrArrayInit16(&presenceCounts);
    PtrArrayInit16(&shipCounts);
    // The first record gets 0. Indexes stay without gaps as long as records are destroyed last
    // first, which DestroyStarSystems does.
    systemIndex = static_cast<uint16_t>(gRecordCount++);
}

void StarSystem::DeleteObjects() {
    // Each object leaves the list before it is deleted, so the front is always the next one.
    for (PtrList* list : {&mobile, &stationary}) {
        while (PtrListCount(list) > 0) {
            SpaceObject* const object = PtrListGetPtr<SpaceObject>(list, 0);
            PtrListRemoveAt(list, 0);
            // Out of the list, its destructor no longer finds it here: the system forgets its
            // world itself, as a scan of the systems made while the rest go would read it.
            if (object == world) {
                world = nullptr;
                hasWorld = 0;
            }
            delete object;
        }
    }
}

// The objects go while the lists are still valid. After DestroyStarSystems has emptied them, the
// call finds nothing to do.
StarSystem::~StarSystem() {
    DeleteObjects();
    if (gRecordCount > 0) --gRecordCount;
    PtrListFree(&mobile);
    PtrListFree(&stationary);
    PtrArrayFree(&presenceCounts);
    PtrArrayFree(&shipCounts);
}

void CreateStarSystems(int32_t starCount) {
    DestroyStarSystems();
    // One record more than there are stars: 5 stars give records 0 to 4 and the galaxy at 5.
    for (int32_t i = 0; i <= starCount; ++i) gStarSystems.push_back(std::make_unique<StarSystem>());
    UnrevealedStarCount = starCount;
}

void DestroyStarSystems() {
    // The objects go while every system is still there: one may take another (a world its
    // cities) out of its own system's list as it goes.
    for (size_t i = gStarSystems.size(); i-- > 0;) gStarSystems[i]->DeleteObjects();
    while (!gStarSystems.empty()) gStarSystems.pop_back();
    gRecordCount = 0;
    UnrevealedStarCount = 0;
}

// Null for an index out of range, which makes it the bounds check for callers such as
// StarSystemToScreen.
StarSystem* GetStarSystem(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= gStarSystems.size()) return nullptr;
    return gStarSystems[static_cast<size_t>(index)].get();
}

// Includes the galaxy record, so 5 stars give 6. Loops over stars alone run while i + 1 is below
// it.
int32_t GetStarCount() { return static_cast<int32_t>(gStarSystems.size()); }

StarSystem* GalaxyRecord() { return gStarSystems.empty() ? nullptr : gStarSystems.back().get(); }

// The origin is the map point that StarSystemToScreen puts at the view centre.
void StarSystemSetOrigin(StarSystem* system, int32_t x, int32_t y) {
    system->viewOrigin[0] = x;
    system->viewOrigin[1] = y;
}

void StarSystemSetExtent(StarSystem* system, int32_t a, int32_t b) {
    system->extent[0] = a;
    system->extent[1] = b;
}

namespace {

constexpr uint32_t WormholeTapFitted = 0x800;

// A unit of the player's arriving where a world is: the player discovers that world.
void DiscoverSystemWorld(StarSystem* system, int32_t player) {
    if (!system->hasWorld) return;
    if (World* const world = dynamic_cast<World*>(system->world)) WorldDiscoveredBy(world, player);
}

}  // namespace

// Puts the object into one of the two lists, discovers the system for its owner, then updates the
// counts for its kind. StarSystemRemoveObject takes the counts back, except that planetCount only
// goes up.
void StarSystemAddObject(StarSystem* system, SpaceObject* object) {
    if (!system || !object) return;
    // IsStationary has to give the same answer at removal, or the object is looked for in the
    // wrong list.
    PtrListAppendPtr(object->IsStationary() ? &system->stationary : &system->mobile, object);
    const int32_t owner = object->owner;
    // Beacons are left out, so placing one does not make the system known to its owner. Owner 0
    // discovers nothing.
    if (owner > 0 && !StarSystemKnownTo(system, owner) && !IsKind(object, "Beacon")) StarSystemDiscover(system, owner);
    if (IsKind(object, "Mine")) {
        ++system->mineCount;
        StarSystemIncPresence(system, owner);
    } else if (IsKind(object, "Planet")) {
        ++system->planetCount;
    } else if (IsKind(object, "World")) {
        StarSystemIncPresence(system, owner);
        system->hasWorld = 1;
        system->world = object;
    } else if (IsKind(object, "Debris")) {
        ++system->debrisCount;
    } else if (IsKind(object, "Bomb")) {
        // Called here as well as in StarSystemDiscover, because the system may already be known
        // while its world is not.
        DiscoverSystemWorld(system, owner);
        StarSystemIncPresence(system, owner);
        if (owner == 1) RevealNearbyStars(system, 10);
    } else if (IsKind(object, "Ship") || IsKind(object, "Fighter")) {
        DiscoverSystemWorld(system, owner);
        // Ships and fighters count in both tallies; mines, worlds, bombs, freighters and colony
        // ships count in presence only.
        StarSystemIncShips(system, owner);
        StarSystemIncPresence(system, owner);
        if ((object->kindFlags & KindStarship) && owner == 1 && object->componentSet)
            RevealInSight(system, object->componentSet->sensorValue);
    } else if (IsKind(object, "Freighter") || IsKind(object, "Colony")) {
        StarSystemIncPresence(system, owner);
        DiscoverSystemWorld(system, owner);
    }
}

void StarSystemRemoveObject(StarSystem* system, SpaceObject* object) {
    if (!system || !object) return;
    PtrList* const list = object->IsStationary() ? &system->stationary : &system->mobile;
    const int32_t at = PtrListIndexOf(list, reinterpret_cast<uintptr_t>(object));
    // The index is one-based and 0 means absent, hence at - 1 below. Returning here keeps a second
    // removal from lowering the counts again.
    if (at == 0) return;
    PtrListRemoveAt(list, at - 1);
    // Both pointers are dropped with the object, as they would otherwise outlive it.
    if (system->focusObject == object) system->focusObject = nullptr;
    if (system->selectedObject == object) system->selectedObject = nullptr;
    // The tallies go down for the owner of this moment, so they stay right only if a change of
    // owner in between has moved them too.
    const int32_t owner = object->owner;
    if (IsKind(object, "Mine")) {
        if (system->mineCount) --system->mineCount;
        StarSystemDecPresence(system, owner);
    } else if (IsKind(object, "World")) {
        system->hasWorld = 0;
        system->world = nullptr;
        StarSystemDecPresence(system, owner);
    } else if (IsKind(object, "Debris")) {
        // The test keeps the count from going below 0.
        if (system->debrisCount) --system->debrisCount;
    } else if (IsKind(object, "Ship") || IsKind(object, "Fighter")) {
        StarSystemDecShips(system, owner);
        StarSystemDecPresence(system, owner);
    } else if (IsKind(object, "Bomb") || IsKind(object, "Freighter") || IsKind(object, "Colony")) {
        StarSystemDecPresence(system, owner);
    }
}

void StarSystemIncPresence(StarSystem* system, int32_t player) { Count(&system->presenceCounts, player, 1); }
void StarSystemDecPresence(StarSystem* system, int32_t player) { Count(&system->presenceCounts, player, -1); }
void StarSystemIncShips(StarSystem* system, int32_t player) { Count(&system->shipCounts, player, 1); }
void StarSystemDecShips(StarSystem* system, int32_t player) { Count(&system->shipCounts, player, -1); }

// Presence: mines, worlds, bombs, ships, fighters, freighters and colony ships of the player.
int32_t GetSystemTallyA(const StarSystem* system, int32_t player) {
    return system ? static_cast<int32_t>(Tally(&system->presenceCounts, player)) : 0;
}

// Ships and fighters only.
int32_t GetSystemTallyB(const StarSystem* system, int32_t player) {
    return system ? static_cast<int32_t>(Tally(&system->shipCounts, player)) : 0;
}

const char* StarSystemName(const StarSystem* system) {
    if (!system) return "";
    // The galaxy record has no star of its own, so it is named before the star table is asked.
    return IsGalaxy(system) ? "Galaxy" : GetStarName(system->systemIndex);
}

int32_t StarSystemOwner(const StarSystem* system) {
    if (!system || IsGalaxy(system)) return 0;
    const Star* const star = GetStarObject(system->systemIndex);
    return star ? star->ownerWord : 0;
}

// Searches the stationary list only, from back to front. Each match overwrites the one before, so
// the earliest entry in the list wins, except that a city ends the search at once.
SpaceObject* FindObjectAt(const StarSystem* system, const Destination& place, int32_t player, int32_t skipBeacons) {
    if (!system) return nullptr;
    SpaceObject* found = nullptr;
    for (int32_t i = PtrListCount(&system->stationary) - 1; i >= 0; --i) {
        SpaceObject* const object = PtrListGetPtr<SpaceObject>(&system->stationary, i);
        if (!IsLiveObject(object) || !object->IsVisibleTo(player) || !object->IsAt(place.x, place.y)) continue;
        if (skipBeacons && (IsKind(object, "Beacon") || IsKind(object, "Jump"))) continue;
        // A city stands in front of the world it is on.
        if (IsKind(object, "City")) return object;
        found = object;
    }
    return found;
}

// Ids below 1 and a null system count as known, so StarSystemDiscover has nothing to do for them.
// Ids from 16 up have no bit and read as unknown.
int32_t StarSystemKnownTo(const StarSystem* system, int32_t player) {
    if (player < 1 || !system) return 1;
    if (!InMask(player)) return 0;
    return (system->knownMask >> player) & 1;
}

// Sets the player's bit, then passes on what follows from it: the system's world, the star on a
// human player's map, a wormhole for a fitted tap, and the same discovery for an ally.
void StarSystemDiscover(StarSystem* system, int32_t player) {
    if (!system || player < 0 || !InMask(player) || StarSystemKnownTo(system, player)) return;
    Player* const who = GetPlayer(player);
    if (!who) return;
    // Stops at 255 instead of wrapping to 0.
    if (who->discoveryMark < UINT8_MAX) ++who->discoveryMark;
    // Set before the ally is told. Two players allied to each other call back and forth, and the
    // second call for the first player ends at the check above because this bit is already there.
    system->knownMask = static_cast<uint16_t>(system->knownMask | (1u << player));
    DiscoverSystemWorld(system, player);
    if (who->human) MarkStarRevealed(system);
    // A wormhole tap on the player's first unit finds the system's first unknown wormhole.
    const SpaceObject* const first = FirstLiveUnitOf(who);
    if (first && IsKind(first, "Ship") && (first->unitFlags & WormholeTapFitted)) {
        for (int32_t i = 0; i < WormholeCount(); ++i) {
            Wormhole* const end = GetWormholeEnd(i);
            // Skips ends in other systems and those already known. The break below limits a
            // discovery to one wormhole, and it is marked for computer players too, without the
            // message.
            if (!end || end->GetStarIndex() != system->systemIndex || WormholeKnownTo(end, player)) continue;
            WormholeMarkSeen(end, player);
            if (who->human) {
                char text[160];
                std::snprintf(text, sizeof text, "%s: Discovered a wormhole in %s System", CurrentDateText(),
                              StarSystemName(system));
                const StarRecord* const record = GetStarRecord(system->systemIndex);
                QueueEventMessage(text, PlayerColour(player, -1), UiColours[Grey], 0, 1,
                                  record ? reinterpret_cast<SpaceObject*>(record->sun) : nullptr);
            }
            break;
        }
    }
    if (player != 0 && who->relations) {
        const int32_t ally = GetAllyId(who->relations.get());
        if (ally && ally != player) StarSystemDiscover(system, ally);
    }
}

// With -99 it reads the player's bit. Any other value is written to each live planet and world of
// the system and then to the bit, so the two agree afterwards.
int32_t StarSystemExploredBy(StarSystem* system, int32_t player, int32_t value) {
    if (player == 0) return 1;
    if (!system || !InMask(player) || player < 0) return 0;
    if (value == -99) return (system->exploredMask >> player) & 1;
    for (int32_t i = 0; i < PtrListCount(&system->stationary); ++i) {
        SpaceObject* const body = PtrListGetPtr<SpaceObject>(&system->stationary, i);
        if (!body || !body->IsCelestialBody() || !IsLiveObject(body) || std::strcmp(body->GetKindName(), "Sun") == 0)
            continue;
        // Only these two letters pass, which guards the cast to Planet below.
        if (body->kindLetter != 'p' && body->kindLetter != 'w') continue;
        PlanetKnownTo(&static_cast<Planet*>(body)->Record(), player, value, 0);
    }
    if (value) system->exploredMask |= 1u << player;
    else system->exploredMask &= ~(1u << player);
    return value;
}

// Answers 0 for a player who no longer exists, even if the bit is still set.
int32_t StarSystemPresentTo(const StarSystem* system, int32_t player) {
    if (!system || player < 1 || !InMask(player) || !GetPlayer(player)) return 0;
    return (system->disputeMask >> player) & 1;
}

// Changes the record as it reads: the bits of ids without a player are cleared first, so the mask
// names existing players only.
uint32_t StarSystemPresenceMask(StarSystem* system) {
    for (int32_t p = 1; p < GetPlayerIdLimit() && p < MaskPlayers; ++p)
        if (!GetPlayer(p)) system->disputeMask = static_cast<uint16_t>(system->disputeMask & ~(1u << p));
    return system->disputeMask;
}

void StarSystemSetPresent(StarSystem* system, int32_t player) {
    if (player <= 0 || !InMask(player)) return;
    system->disputeMask = static_cast<uint16_t>(system->disputeMask | (1u << player));
    // The tip is queued when someone other than player 1 is marked in a system player 1 owns.
    if (player != 1 && StarSystemOwner(system) == 1) QueueTip(37, 1);
}

// Works the other way round from StarSystemExploredBy: the bit is derived from the planets. One
// unknown planet clears it and returns 0; a system without planets counts as explored.
int32_t StarSystemRecheckExplored(StarSystem* system, int32_t player) {
    if (!system) return 0;
    for (int32_t i = 0; i < PtrListCount(&system->stationary); ++i) {
        SpaceObject* const body = PtrListGetPtr<SpaceObject>(&system->stationary, i);
        if (!body || !body->IsCelestialBody() || !IsLiveObject(body) || std::strcmp(body->GetKindName(), "Sun") == 0)
            continue;
        if (body->kindLetter != 'p' && body->kindLetter != 'w') continue;
        // Only the bit follows: the scans stay as they are.
        if (!PlanetKnownTo(&static_cast<Planet*>(body)->Record(), player, -99, 1)) {
            if (InMask(player) && player > 0) system->exploredMask &= ~(1u << player);
            return 0;
        }
    }
    if (player == 0) return 1;
    if (InMask(player) && player > 0) system->exploredMask |= 1u << player;
    return 1;
}

void RevealNearbyStars(StarSystem* system, int32_t range) {
    if (UnrevealedStarCount == 0 || !system) return;
    // The lowest skill tier sees twice as far: a range of 10 becomes 20.
    if (ComputerSkillTier(0) == 0) range *= 2;
    const int32_t stars = GetStarTableCount();
    for (int32_t i = 0; i < stars; ++i)
        if (i != system->systemIndex && StarDistance(system->systemIndex, i) <= range)
            MarkStarRevealed(GetStarSystem(i));
}

// At one parsec a point, a starting scout saw two parsecs at the higher skills: a home whose
// next neighbours lie three parsecs off showed its player nothing to explore for decades.
constexpr int32_t ParsecsPerSensorPoint = 2;

// A sensor value of 3 reaches 6 parsecs, or 12 at the lowest skill tier, where RevealNearbyStars
// doubles it again.
void RevealInSight(StarSystem* system, int32_t sensorValue) {
    RevealNearbyStars(system, sensorValue * ParsecsPerSensorPoint);
}

void MarkStarRevealed(StarSystem* system) {
    // A system already revealed returns here, so it is taken off the count only once.
    if (!system || system->revealed) return;
    system->revealed = 1;
    // At zero the count is taken afresh from the flags. Marking the galaxy record also lowers it
    // by one, while the recount leaves that record out, so a star still hidden is found again.
    if (--UnrevealedStarCount < 1) {
        UnrevealedStarCount = 0;
        for (int32_t i = 0; i + 1 < GetStarCount(); ++i)
            if (!GetStarSystem(i)->revealed) ++UnrevealedStarCount;
    }
}

// Starting the timer also forgets the system's attacks so far: their count, the attackers and the
// notes.
void StarSystemStartTimer(StarSystem* system, int32_t duration) {
    system->timedStateEnd = GetCurrentDate() + static_cast<uint32_t>(duration);
    system->attackCount = 0;
    system->attackerMask = 0;
    RemoveAttackNotes(system->systemIndex);
}

int32_t StarSystemTimeLeft(const StarSystem* system) {
    const uint32_t now = GetCurrentDate();
    // Compared before subtracting, because the dates are unsigned: with an end at 100 and now at
    // 105 the difference would wrap.
    return now < system->timedStateEnd ? static_cast<int32_t>(system->timedStateEnd - now) : 0;
}

// Turns a map point into a screen point. With origin (100, 40), the point (130, 60) lands at the
// view centre plus (30, 10) in orientation 1 and minus (30, 10) in orientation 0.
void StarSystemToScreen(const StarSystem* system, int32_t* x, int32_t* y) {
    // The lowest bit of y is fixed by the orientation before halving, so with an even origin two
    // neighbouring rows share a screen line: 60 and 61 both end at 10 in the example.
    if (system->orientation == 1) *y |= 1;
    else *y &= ~1;
    // The origin comes from the system on view, or from the given one when none is on view. The
    // orientation is always the given system's.
    const StarSystem* const view = GetStarSystem(CurrentStarSystem);
    const StarSystem* const origin = view ? view : system;
    *x -= origin->viewOrigin[0];
    *y -= origin->viewOrigin[1];
    if (system->orientation == 0) {
        *x = -*x;
        *y = -*y;
    }
    *y >>= 1;
    *x += ViewCentreX;
    *y += ViewCentreY;
}

// The way back from StarSystemToScreen for an offset from the view centre, which the caller has to
// subtract first: (30, 10) becomes (30, 20) and, with origin (100, 40) in orientation 1, (130,
// 60).
void StarSystemFromScreen(const StarSystem* system, int32_t* x, int32_t* y) {
    *y *= 2;
    // The flip has to come before the origin is added, or the origin would be mirrored too.
    StarSystemFlipToScreen(system, x, y);
    *x += system->viewOrigin[0];
    *y += system->viewOrigin[1];
}

void StarSystemFlipOrientation(StarSystem* system) {
    // Switches between 0 and 1 and relies on the value being one of them, which LoadStarSystems
    // checks.
    if (system) system->orientation = static_cast<uint8_t>(1 - system->orientation);
}

// Negating twice gives the point back, so the same call serves both directions.
void StarSystemFlipToScreen(const StarSystem* system, int32_t* x, int32_t* y) {
    if (system->orientation == 0) {
        *x = -*x;
        *y = -*y;
    }
}

// In orientation 0 the view is turned half round, so an angle of 30 becomes 210.
int32_t ScreenSideOffset(const StarSystem* system, int32_t angle) {
    return system->orientation == 1 ? angle : WrapDegrees(angle + 180);
}

// LoadStarSystems reads in exactly this order, stationary before mobile and ships before presence.
// The number of records is not written, so a load needs the same number of systems in place.
void SaveStarSystems(FieldWriter& io) {
    for (const auto& record : gStarSystems) {
        StarSystem& s = *record;
        SaveObjectRef(io, s.focusObject);
        SaveObjectRef(io, s.selectedObject);
        SaveObjectRefList(io, &s.stationary);
        SaveObjectRefList(io, &s.mobile);
        CountFields(io, s);
        SaveIntArray(io, &s.shipCounts);
        SaveIntArray(io, &s.presenceCounts);
        SaveObjectRef(io, s.world);
    }
    uint32_t unrevealed = static_cast<uint32_t>(UnrevealedStarCount);
    io.Field(unrevealed);
}

bool LoadStarSystems(FieldReader& io) {
    // The lists own their objects, so they are read whole and checked before any replaces the old.
    std::vector<PtrList> lists(2 * gStarSystems.size());
    // Needed on both ways out: on failure it frees the lists just read, on success the storage of
    // the old ones swapped into their place.
    const auto freeLists = [&lists] {
        for (PtrList& list : lists) PtrListFree(&list);
    };
    bool ok = true;
    for (size_t r = 0; ok && r < gStarSystems.size(); ++r) {
        StarSystem& s = *gStarSystems[r];
        s.focusObject = LoadObjectRef(io);
        s.selectedObject = LoadObjectRef(io);
        // Each system has two lists, the even one stationary and the odd one mobile: list 5 is the
        // mobile list of system 2.
        ok = LoadObjectRefList(io, &lists[2 * r]) && LoadObjectRefList(io, &lists[2 * r + 1]);
        if (!ok) break;
        // CountFields has to read the saved number to stay in step with the data, so the present
        // one is set aside and put back.
        const uint8_t planets = s.planetCount;
        CountFields(io, s);
        s.planetCount = planets;  // the regenerated galaxy counted its planets
        ok = io.Check(s.orientation <= 1 && s.hasWorld <= 1) && LoadTallies(io, &s.shipCounts) &&
             LoadTallies(io, &s.presenceCounts);
        if (ok) s.world = LoadObjectRefOfKind(io, "World");
        ok = ok && !io.Failed();
    }
    uint32_t unrevealed = 0;
    io.Field(unrevealed);
    // The galaxy record is never unrevealed, so with 6 records the count may be 0 to 5.
    ok = ok && io.Check(unrevealed < static_cast<uint32_t>(GetStarCount()));
    // Every listed object once, in the list of the system it says it is in, on the side it is
    // filed under: that is where its destructor takes it out again.
    std::unordered_set<uintptr_t> listed;
    for (size_t i = 0; ok && i < lists.size(); ++i)
        for (int32_t k = 0; ok && k < PtrListCount(&lists[i]); ++k) {
            const uintptr_t entry = PtrListGetAt(&lists[i], k);
            const auto* const object = reinterpret_cast<const SpaceObject*>(entry);
            // The order of the tests matters: null is refused before the object is asked anything,
            // and insert fails for an object already listed elsewhere.
            ok = io.Check(entry != 0 && listed.insert(entry).second &&
                          object->GetStarIndex() == static_cast<int32_t>(i / 2) &&
                          (object->IsStationary() != 0) == (i % 2 == 0));
        }
    if (!ok) {
        freeLists();
        AdoptUnownedObjects();
        return false;
    }
    // Objects the saved game no longer lists leave with the next deletion pass.
    for (size_t r = 0; r < gStarSystems.size(); ++r) {
        StarSystem& s = *gStarSystems[r];
        // Has to run before the swap, while the record still holds the old lists.
        for (PtrList* old : {&s.stationary, &s.mobile})
            for (int32_t k = 0; k < PtrListCount(old); ++k)
                if (!listed.count(PtrListGetAt(old, k))) AddToDeleteList(PtrListGetPtr<SpaceObject>(old, k));
        std::swap(s.stationary, lists[2 * r]);
        std::swap(s.mobile, lists[2 * r + 1]);
    }
    freeLists();
    AdoptUnownedObjects();
    // Replaced only after everything has passed, so a refused load keeps the old count.
    UnrevealedStarCount = static_cast<int32_t>(unrevealed);
    return true;
}

// The KindWorld flag is tested before the cast; null when the system has no world on record.
World* StarSystemWorld(const StarSystem* system) {
    return system && system->hasWorld && system->world && (system->world->kindFlags & KindWorld)
               ? static_cast<World*>(system->world)
               : nullptr;
}

// Broader than StarSystemWorld: when hasWorld is 0 it still searches the stationary list, so a
// world filed there is found although the record does not name it.
bool SystemHasWorld(const StarSystem* system) {
    if (system && system->hasWorld) return true;
    if (!system) return false;
    for (int32_t i = 0; i < PtrListCount(&system->stationary); ++i) {
        const auto* const object = reinterpret_cast<const SpaceObject*>(PtrListGetAt(&system->stationary, i));
        if (object && (object->kindFlags & KindWorld)) return true;
    }
    return false;
}
