/*
 * Writes the whole population of space objects to a save and rebuilds it from one. Both directions
 * work through SpaceObjectList: a save numbers the objects, writes a short header for each and
 * then the bodies in the same order. A load makes or finds every object from its header before it
 * reads a body, so a body can refer to an object that comes later in the file. A refused file is
 * undone by deleting what it created. Two further passes over the list queue objects that nothing
 * holds and check that owners exist.
 */
#include "galaxy/object_save.h"

#include <unordered_set>
#include <vector>

#include "engine/field_io.h"
#include "galaxy/cities.h"
#include "galaxy/galaxy_blocks.h"
#include "galaxy/object_list.h"
#include "galaxy/object_refs.h"
#include "galaxy/planets.h"
#include "galaxy/race_names.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "galaxy/wormholes.h"
#include "players/players.h"

int32_t SavedPlayerCount = MaxSavedPlayers;

namespace {

// Indexed by kind letter, with null where no class has registered. The letters 't', 'u' and 'h'
// stay null, as their objects come from tables.
LoadCreator gCreators[128] = {};

constexpr uint32_t HeaderBytes = 4;

void Append(SpaceObject* object) { ObjectListAppend(object); }

void AppendUnlisted(SpaceObject* object) {
    if (object && !IsListedObject(object)) Append(object);
}

// Planets, worlds, suns, stars and wormholes are numbered by their tables, not by their systems.
bool NumberedByTable(char letter) {
    return letter == 'p' || letter == 'w' || letter == 'u' || letter == 't' || letter == 'h';
}

// Low byte first: bytes 0x34 and 0x12 give 0x1234.
uint16_t HeaderWord(const uint8_t header[4]) { return static_cast<uint16_t>(header[2] | (header[3] << 8)); }

}  // namespace

// The block past its pre-filled numbering; false when the file is refused.
static bool ReadObjects(FieldReader& io);

// The order of the appends decides each object's number, so changing it changes what references
// mean. With all at 0 only the table objects are numbered, which is the state a load starts from.
void BuildObjectList(int32_t all) {
    ObjectListClear();
    Append(nullptr);
    // Planets first, then suns, stars and wormholes: the numbering saved files hold.
    for (int32_t i = 0; i < GetPlanetRecordCount(); ++i)
        if (SpaceObject* planet = GetPlanetRecord(i)->object) Append(planet);
    const int32_t stars = GetStarTableCount();
    for (int32_t i = 0; i < stars; ++i)
        if (Sun* sun = GetSunObject(i)) Append(sun);
    for (int32_t i = 0; i < stars; ++i)
        if (Star* star = GetStarObject(i)) Append(star);
    for (int32_t i = 0; i < WormholeCount(); ++i)
        if (SpaceObject* wormhole = GetWormhole(i)) Append(wormhole);
    if (!all) return;
    for (int32_t s = 0; s + 1 < GetStarCount(); ++s) {
        const StarSystem* const system = GetStarSystem(s);
        for (int32_t i = 0; i < PtrListCount(&system->stationary); ++i) {
            SpaceObject* const object = PtrListGetPtr<SpaceObject>(&system->stationary, i);
            if (object && !NumberedByTable(object->kindLetter)) AppendUnlisted(object);
        }
        for (int32_t i = 0; i < PtrListCount(&system->mobile); ++i)
            AppendUnlisted(PtrListGetPtr<SpaceObject>(&system->mobile, i));
    }
    // Queued objects may have left their system, yet the save refers to them by number, so they
    // need a place in the list too.
    for (const PtrList* list : {&PendingRemoveList, &PendingDeleteList})
        for (int32_t i = 0; i < PtrListCount(list); ++i) AppendUnlisted(PtrListGetPtr<SpaceObject>(list, i));
    // A world's cities and dock stand in no system list: they are numbered after everything else.
    const int32_t listed = PtrListCount(&SpaceObjectList);
    for (int32_t i = 1; i < listed; ++i) {
        const auto* const world = dynamic_cast<const World*>(PtrListGetPtr<SpaceObject>(&SpaceObjectList, i));
        if (!world) continue;
        for (int32_t c = 0; c < PtrListCount(&world->cities); ++c)
            AppendUnlisted(PtrListGetPtr<SpaceObject>(&world->cities, c));
        AppendUnlisted(world->spacedock);
    }
}

// Byte 0 is the kind letter. Stars and suns take their index from bytes 2 and 3, so 5 and 1 there
// mean index 5 + 256 = 261, while a wormhole uses byte 1. These three look up existing objects and
// create nothing. A null result makes ReadObjects refuse the file.
SpaceObject* CreateObjectForLoad(const uint8_t header[4]) {
    switch (header[0]) {
        case 't': return GetStarObject(HeaderWord(header));
        case 'u': return GetSunObject(HeaderWord(header));
        case 'h': return GetWormhole(header[1]);
        default:
            // A letter whose class has not registered names nothing this game can rebuild.
            return header[0] < 128 && gCreators[header[0]] ? gCreators[header[0]](header) : nullptr;
    }
}

void SetLoadCreator(char letter, LoadCreator creator) {
    const auto index = static_cast<unsigned char>(letter);
    // The three table letters are ignored because CreateObjectForLoad handles them before it looks
    // at the creators. The unsigned index keeps a negative char from reaching below the array.
    if (index < 128 && letter != 't' && letter != 'u' && letter != 'h') gCreators[index] = creator;
}

// Collects every object held by a system, a pending list or a held world, then queues the listed
// objects outside that set for deletion. Nothing is freed here.
void AdoptUnownedObjects() {
    std::unordered_set<uintptr_t> owned;
    for (int32_t s = 0; s < GetStarCount(); ++s) {
        const StarSystem* const system = GetStarSystem(s);
        for (const PtrList* list : {&system->stationary, &system->mobile})
            for (int32_t i = 0; i < PtrListCount(list); ++i) owned.insert(PtrListGetAt(list, i));
    }
    for (const PtrList* list : {&PendingRemoveList, &PendingDeleteList})
        for (int32_t i = 0; i < PtrListCount(list); ++i) owned.insert(PtrListGetAt(list, i));
    // A world held by a list holds its cities and dock.
    std::vector<uintptr_t> worlds;
    // The worlds are copied out first, because inserting into the set while walking it could
    // rehash it and invalidate the iterator. Only held worlds count: the cities of an unheld one
    // are queued with it unless something else holds them.
    for (const uintptr_t entry : owned)
        if (entry && dynamic_cast<const World*>(reinterpret_cast<const SpaceObject*>(entry))) worlds.push_back(entry);
    for (const uintptr_t entry : worlds) {
        const auto* const world = dynamic_cast<const World*>(reinterpret_cast<const SpaceObject*>(entry));
        for (int32_t c = 0; c < PtrListCount(&world->cities); ++c) owned.insert(PtrListGetAt(&world->cities, c));
        // Converted to the base pointer before it becomes a number, so the value compares equal to
        // the SpaceObject addresses in the lists.
        if (world->spacedock) owned.insert(reinterpret_cast<uintptr_t>(static_cast<SpaceObject*>(world->spacedock)));
    }
    for (int32_t i = 1; i < PtrListCount(&SpaceObjectList); ++i) {
        const uintptr_t entry = PtrListGetAt(&SpaceObjectList, i);
        if (entry && !owned.count(entry)) AddToDeleteList(reinterpret_cast<SpaceObject*>(entry));
    }
}

void SaveAllSpaceObjects(FieldWriter& io) {
    // Must come before any write, since every reference in the bodies is a position in this list.
    BuildObjectList(1);
    // The count includes the empty slot 0, so n - 1 headers and n - 1 bodies follow, and a save
    // without objects writes 1.
    uint32_t n = static_cast<uint32_t>(PtrListCount(&SpaceObjectList));
    io.Field(n);
    for (uint32_t i = 1; i < n; ++i) {
        uint8_t header[HeaderBytes] = {};
        PtrListGetPtr<SpaceObject>(&SpaceObjectList, static_cast<int32_t>(i))->FillSaveHeader(header);
        io.Raw(header, HeaderBytes);
    }
    for (uint32_t i = 1; i < n; ++i) PtrListGetPtr<SpaceObject>(&SpaceObjectList, static_cast<int32_t>(i))->Save(io);
    // The single option byte is padded to four bytes, and the load reads four back.
    uint8_t options[4] = {ReplacementOptions, 0, 0, 0};
    io.Raw(options, sizeof options);
    uint16_t customised = RaceNamesCustomised;
    io.Field(customised);
    SaveObjectRefList(io, &PendingRemoveList);
    SaveObjectRefList(io, &PendingDeleteList);
}

bool LoadAllSpaceObjects(FieldReader& io) {
    BuildObjectList(0);
    // Remembers the objects that stood in the tables before the file was read. Whatever else is in
    // the list after a refusal was made by the file and may be deleted.
    std::unordered_set<const SpaceObject*> existing;
    for (int32_t i = 1; i < PtrListCount(&SpaceObjectList); ++i)
        existing.insert(PtrListGetPtr<SpaceObject>(&SpaceObjectList, i));
    if (!ReadObjects(io)) {
        // What the file made for itself goes with it; the galaxy's own objects stay. Links
        // between the file's objects go first, so no destructor follows one into a freed object.
        for (int32_t i = 1; i < PtrListCount(&SpaceObjectList); ++i) {
            SpaceObject* const object = PtrListGetPtr<SpaceObject>(&SpaceObjectList, i);
            if (object && !existing.count(object)) UnlinkLoadedObject(object);
        }
        // The earlier value is kept and put back, so a load that runs while the flag is already
        // set leaves it set.
        const uint8_t resetting = GameResetting;
        GameResetting = 1;
        for (int32_t i = 1; i < PtrListCount(&SpaceObjectList); ++i) {
            SpaceObject* const object = PtrListGetPtr<SpaceObject>(&SpaceObjectList, i);
            // The slot is emptied before the delete, so the object can no longer be found by
            // number while it is destroyed. Objects that existed before lose their slot too, so
            // the list must be rebuilt before references can resolve again.
            ObjectListSet(i, nullptr);
            if (object && !existing.count(object)) delete object;
        }
        GameResetting = resetting;
        return false;
    }
    DropDisplacedPlanets();
    return true;
}

static bool ReadObjects(FieldReader& io) {
    uint32_t n = 0;
    io.Field(n);
    // The test for 1 comes first, because n - 1 would wrap to 4294967295 for n = 0. The size test
    // also limits how far a damaged count can grow the list below.
    if (!io.Check(n >= 1 && io.Has(static_cast<uint64_t>(n - 1) * HeaderBytes))) return false;
    // The file's numbering replaces the pre-filled order; each existing object takes one number.
    ObjectListClear();
    // Setting the last slot grows the list to n entries at once. If a header is refused midway,
    // the slots after it are still null, and the clean-up in LoadAllSpaceObjects skips them.
    ObjectListSet(static_cast<int32_t>(n - 1), nullptr);
    std::unordered_set<const SpaceObject*> placed;
    for (uint32_t i = 1; i < n; ++i) {
        uint8_t header[HeaderBytes] = {};
        io.Raw(header, HeaderBytes);
        SpaceObject* const object = io.Failed() ? nullptr : CreateObjectForLoad(header);
        // An existing object named twice would take two bodies.
        if (!io.Check(object != nullptr && placed.insert(object).second)) return false;
        ObjectListSet(static_cast<int32_t>(i), object);
    }
    // Runs only after each slot from 1 on has its object, so there is no null to test for and
    // references in a body can point forward as well as back.
    for (uint32_t i = 1; i < n; ++i)
        if (!PtrListGetPtr<SpaceObject>(&SpaceObjectList, static_cast<int32_t>(i))->Load(io)) return false;
    // Waits for the last body, so the check sees every object with its fields loaded.
    if (!io.Check(CheckLoadedWorldParts())) return false;
    uint8_t options[4] = {};
    io.Raw(options, sizeof options);
    uint16_t customised = 0;
    io.Field(customised);
    if (!io.Check(customised <= 1)) return false;
    // The lists are read into locals first, so a failure here leaves the options and the pending
    // lists as they were. Both are freed whether or not the read succeeded.
    PtrList removal{}, pending{};
    const bool ok = LoadObjectRefList(io, &removal) && LoadObjectRefList(io, &pending);
    if (ok) {
        // Only the low six bits are kept: 0xC1 becomes 0x01.
        ReplacementOptions = static_cast<uint8_t>(options[0] & 0x3F);
        RaceNamesCustomised = static_cast<uint8_t>(customised);
        PtrListClear(&PendingRemoveList);
        PtrListClear(&PendingDeleteList);
        // AddToRemoveList and AddToDeleteList drop nulls and repeats, which is why the state loop
        // below can use each entry without a test.
        for (int32_t i = 0; i < PtrListCount(&removal); ++i) AddToRemoveList(PtrListGetPtr<SpaceObject>(&removal, i));
        for (int32_t i = 0; i < PtrListCount(&pending); ++i) AddToDeleteList(PtrListGetPtr<SpaceObject>(&pending, i));
        for (const PtrList* list : {&PendingRemoveList, &PendingDeleteList})
            for (int32_t i = 0; i < PtrListCount(list); ++i) {
                SpaceObject* const object = PtrListGetPtr<SpaceObject>(list, i);
                if (object->lifeState > LifeHidden) object->lifeState = LifeBeingDestroyed;
            }
    }
    PtrListFree(&removal);
    PtrListFree(&pending);
    return ok;
}

// Owner 0 means no player; any other number must name a player that GetPlayer finds, so the
// players have to be in place before this is called.
bool CheckLoadedObjectOwners() {
    const auto exists = [](int32_t owner) { return owner == 0 || GetPlayer(owner) != nullptr; };
    for (int32_t i = 1; i < PtrListCount(&SpaceObjectList); ++i) {
        const SpaceObject* const object = PtrListGetPtr<SpaceObject>(&SpaceObjectList, i);
        if (object && !exists(object->owner)) return false;
    }
    // A star carries a second owner in ownerWord, which the loop above does not look at. The stars
    // are taken from their table, whether listed or not.
    for (int32_t i = 0; i < GetStarTableCount(); ++i) {
        const Star* const star = GetStarObject(i);
        if (star && !exists(star->ownerWord)) return false;
    }
    return true;
}
