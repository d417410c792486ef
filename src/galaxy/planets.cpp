/*
 * Keeps the table of planet records and the Planet objects that stand on them, along with the
 * per-age relic lists and the saving and loading of both. A record holds the lasting facts such as
 * position, type and name, while a Planet carries only an index into the table, so the table must
 * exist before its planets. One object at a time is the record's current one; a new Planet takes
 * that place and queues the old object for removal. On loading, the records are already rebuilt,
 * and CreatePlanetForLoad matches saved headers to existing objects where it can.
 * DropDisplacedPlanets deletes the replaced planets that no header claimed.
 */
#include "galaxy/planets.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/field_io.h"
#include "engine/trig.h"
#include "galaxy/object_list.h"
#include "galaxy/object_save.h"
#include "galaxy/system_value.h"
#include "galaxy/personnel.h"
#include "galaxy/sentry.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/stars.h"
#include "players/focus_unit.h"
#include "players/players.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/new_game_setup.h"
#include "technology/artifacts.h"
#include "technology/native_tasks.h"

namespace {

// Resized only by CreatePlanetRecords and emptied by DestroyPlanetRecords; pointers and references
// to records hold until then.
std::vector<PlanetRecord> gPlanetRecords;
ByteArray gRelicLists[RelicAges];
bool gRelicsMade = false;

// The planet the regeneration put on the record and a loaded world took the record from: still
// in its star system's list and not yet named by the file.
Planet* DisplacedPlanet(const PlanetRecord& record) {
    const StarSystem* const system = GetStarSystem(record.starIndex);
    for (int32_t i = 0; system && i < PtrListCount(&system->stationary); ++i) {
        auto* const planet = dynamic_cast<Planet*>(PtrListGetPtr<SpaceObject>(&system->stationary, i));
        // Listed planets are passed over, so one that a header has already claimed is not handed
        // out again for another header.
        if (!planet || planet->kindLetter != 'p' || planet == record.object || IsListedObject(planet)) continue;
        if (planet->planetIndex == record.index) return planet;
    }
    return nullptr;
}

// Live planets are not re-created: the seed has rebuilt every record and its object. A dead one
// (a planet a world replaced, waiting on a deletion list) is the regenerated planet the loaded
// world displaced, so each load keeps the count of planets; a placeholder stands in only when
// there is none.
SpaceObject* CreatePlanetForLoad(const uint8_t header[4]) {
    // The index is stored low byte first: bytes 44 and 1 give 44 + 256 = 300. An index outside the
    // table yields no object.
    const int32_t index = header[2] | (header[3] << 8);
    PlanetRecord* const record = GetPlanetRecord(index);
    if (!record) return nullptr;
    // Bit 0 marks a dead planet. For a live one the answer is whatever object the record holds
    // now.
    if (!(header[1] & 1)) return record->object;
    if (Planet* const displaced = DisplacedPlanet(*record)) {
        displaced->placed = static_cast<int16_t>((header[1] & 2) ? 1 : 0);
        displaced->lifeState = LifeBeingDestroyed;
        return displaced;
    }
    // The final 1 is the restoring flag: the placeholder neither takes over the record nor enters
    // the star system's list.
    return new Planet(index, 'p', header[1] & 2, 0, 1);
}

}  // namespace

// Works in two passes because deleting a planet takes it out of the very list the first pass
// walks. A planet counts as displaced when its record names another object and the object list
// does not hold it.
void DropDisplacedPlanets() {
    std::vector<Planet*> unclaimed;
    for (int32_t s = 0; s < GetStarCount(); ++s) {
        const StarSystem* const system = GetStarSystem(s);
        for (int32_t i = 0; i < PtrListCount(&system->stationary); ++i) {
            auto* const planet = dynamic_cast<Planet*>(PtrListGetPtr<SpaceObject>(&system->stationary, i));
            if (!planet || planet->kindLetter != 'p' || IsListedObject(planet)) continue;
            const PlanetRecord* const record = GetPlanetRecord(planet->planetIndex);
            if (record && record->object != planet) unclaimed.push_back(planet);
        }
    }
    for (Planet* planet : unclaimed) {
        ForgetSpaceObject(planet);
        delete planet;
    }
}

namespace {

// The constructor of this global does the registering, so no other code has to call it.
struct RegisterPlanetLoader {
    RegisterPlanetLoader() { SetLoadCreator('p', CreatePlanetForLoad); }
} gRegisterPlanetLoader;

const char* const SizeNames[PlanetSizes] = {"Very Small", "Small", "Medium", "Large", "Very Large", "Huge"};
const char* const HazardNames[PlanetHazards] = {"Atmosphere", "Gravity", "Radiation"};

// An index outside the table becomes 0, which lets Record index the table without a check of its
// own as long as the table is not empty.
int32_t CheckedPlanetIndex(int32_t index) { return index < 0 || index >= GetPlanetRecordCount() ? 0 : index; }

// The first call sets up the lists of all ages. The age is not checked here, so callers must keep
// it within the array.
ByteArray* RelicList(int32_t age) {
    if (!gRelicsMade) {
        for (ByteArray& list : gRelicLists) ByteArrayInit(&list, 8);
        gRelicsMade = true;
    }
    return &gRelicLists[age];
}

// A starship's research rating 0..20: its chance in percent of finding something when it scans.
int32_t ShipResearchRating(const Starship* ship) {
    const int32_t hull = std::clamp<int32_t>(ship->hullClass, 0, HullClassCount - 1);
    const int32_t cap = HullCrewCapacity[hull];
    // Guards the division below.
    if (cap <= 0) return 0;
    Personnel crew;
    for (int32_t k = 0; k < CrewKinds && k < PersonnelKinds; ++k) crew.count[k] = ship->crew[k];
    const int32_t msc = FindSpecialAbility("#msc");
    // The ability counts as much as five more Scientists: 5 * 8 = 40 points.
    const int32_t bonus = msc >= 0 && UnitHasSpecialAbility(ship, msc) ? 5 * OneOrEight(0) : 0;
    const int32_t r = (PersonnelOutput(&crew, 0) + bonus) * 100 / cap;
    // Rounds to the nearest whole step of 40, with a remainder of 20 going up: 460 gives 12.
    return std::min(20, r / 40 + (r % 40 >= 20 ? 1 : 0));
}

}  // namespace

void CreatePlanetRecords(int32_t count) {
    // The old table goes first so that its sentry lists are freed before the records are replaced.
    DestroyPlanetRecords();
    gPlanetRecords.resize(static_cast<size_t>(count > 0 ? count : 0));
    for (size_t i = 0; i < gPlanetRecords.size(); ++i) {
        gPlanetRecords[i].index = static_cast<int32_t>(i);
        PtrListInit(&gPlanetRecords[i].sentries, 8);
    }
}

void DestroyPlanetRecords() {
    for (PlanetRecord& record : gPlanetRecords) PtrListFree(&record.sentries);
    gPlanetRecords.clear();
}

int32_t GetPlanetRecordCount() { return static_cast<int32_t>(gPlanetRecords.size()); }

PlanetRecord* GetPlanetRecord(int32_t index) {
    if (index < 0 || index >= GetPlanetRecordCount()) return nullptr;
    return &gPlanetRecords[static_cast<size_t>(index)];
}

// A null text only reads the current name. A longer text is cut to fit the record's buffer.
const char* SetPlanetRecordName(PlanetRecord* record, const char* text) {
    if (text) std::snprintf(record->name, sizeof record->name, "%s", text);
    return record->name;
}

const char* PlanetSizeName(int32_t size) { return size >= 0 && size < PlanetSizes ? SizeNames[size] : ""; }
const char* PlanetHazardName(int32_t hazard) {
    return hazard >= 0 && hazard < PlanetHazards ? HazardNames[hazard] : "";
}
// Living and dead forms share a digit: -3 and 3 both give '3'.
char PlanetTypeLetter(int32_t planetType) { return static_cast<char>('0' + std::abs(planetType)); }
int32_t PlanetSpriteSize(int32_t planetType) { return std::abs(planetType) < 5 ? 256 : 240; }

// A value of -99 only asks; 0 clears the player's bit and any other value sets it. Player 3 owns
// bit value 8. Player 0 knows every planet without a bit, and the recheck of the star system
// happens only after a write.
bool PlanetKnownTo(PlanetRecord* record, int32_t player, int32_t value, int32_t recheck) {
    if (player == 0) return true;
    if (player < 0 || player > 31) return false;
    const uint32_t bit = 1u << player;
    if (value != -99) {
        record->scannedBy = value == 0 ? record->scannedBy & ~bit : record->scannedBy | bit;
        if (recheck) StarSystemRecheckExplored(GetStarSystem(record->starIndex), player);
    }
    return (record->scannedBy & bit) != 0;
}

// A normal planet takes over its record, and when placed it also joins its star system's list. A
// restoring one stops early, marked as being destroyed, because the record belongs to the object
// that replaced it.
Planet::Planet(int32_t index, char kindLetter, int32_t isPlaced, int8_t ownerId, int32_t restoring)
    : SpaceObject(kindLetter, ownerId) {
    planetIndex = static_cast<int16_t>(CheckedPlanetIndex(index));
    placed = static_cast<int16_t>(isPlaced);
    PlanetRecord* const record = GetPlanetRecord(planetIndex);
    if (placed && !restoring && record) StarSystemAddObject(GetStarSystem(record->starIndex), this);
    if (restoring) {
        lifeState = LifeBeingDestroyed;
        return;
    }
    if (record) {
        SpaceObject* const old = record->object;
        if (old) {
            old->lifeState = LifeBeingDestroyed;
            AddToRemoveList(old);
        }
        // Redirecting the record now matters later: when the old planet is deleted, its destructor
        // sees another object here and leaves the pointer alone.
        record->object = this;
        // The guards stand over the planet, not over the object it had: they follow the new one.
        for (int32_t i = 0; old && i < PtrListCount(&record->sentries); ++i)
            if (SpaceObject* const guard = PtrListGetPtr<SpaceObject>(&record->sentries, i);
                guard && guard->objectBeneath == old)
                guard->objectBeneath = this;
        record->lastCollectYear = GetYearCount();
    }
}

Planet::~Planet() {
    PlanetRecord* const record = GetPlanetRecord(planetIndex);
    // Only the record's current object clears the pointer; a replaced planet must not cut off its
    // successor. Once the table is gone the record is null and both steps are skipped.
    if (record && record->object == this) record->object = nullptr;
    // Whatever the placed flag says (a loaded header may clear it on a planet the galaxy filed),
    // a planet still in its system's list leaves it.
    if (record) StarSystemRemoveObject(GetStarSystem(record->starIndex), this);
}

void Planet::PeriodicUpdate() { PlanetWatchSentries(planetIndex); }

PlanetRecord& Planet::Record() const {
    // A planet outlives no table: generation makes the table before its planets.
    return gPlanetRecords[static_cast<size_t>(planetIndex)];
}

// Demands a living type, a star system the player knows, no foreign owner and no world there
// already, and then a live world of the player's within colony range.
bool Planet::CanColonizePlanet(int32_t player) const {
    const PlanetRecord& record = Record();
    if (record.planetType < 1) return false;
    const int32_t star = record.starIndex;
    const StarSystem* const system = GetStarSystem(star);
    if (!StarSystemKnownTo(system, player)) return false;
    // A system where a world or a route was just destroyed cools down first.
    if (StarSystemTimeLeft(system) != 0 && IsLiveObject(this)) return false;
    const int32_t systemOwner = StarSystemOwner(system);
    // Owner 0 does not stand in the way; only another player's ownership does.
    if (systemOwner != 0 && systemOwner != player) return false;
    if (system && system->world) return false;
    const Player* const who = GetPlayer(player);
    // Without a player, or without research to set a range, the distance test is dropped and the
    // planet counts as reachable.
    if (!who || !who->research) return true;
    for (int32_t i = 0; i < PlayerWorldCount(who); ++i) {
        const SpaceObject* const world = PlayerWorldAt(who, i);
        // The limit itself still qualifies: with a colony range of 5, a world at distance 5 is
        // enough.
        if (IsLiveObject(world) && StarDistance(world->GetStarIndex(), star) <= who->colonyRange) return true;
    }
    return false;
}

int32_t Planet::IsAt(int32_t x, int32_t y) const {
    int32_t px = 0, py = 0, distance = 0;
    GetPosition(&px, &py);
    // Doubling x makes sideways distance count twice, so the hit area is half as wide as it is
    // high. With a size of 256, a point 100 to the side measures 200 and hits, while one 130 to
    // the side measures 260 and misses.
    GetDirectionDistance(2 * x, y, 2 * px, py, &distance);
    return distance < PlanetSpriteSize(Record().planetType);
}

int32_t Planet::GetStarIndex() const { return Record().starIndex; }
// Changes the record alone and moves no list entry. The destructor looks for the planet in the
// system named here, so a planet already filed needs its list entry moved as well.
void Planet::SetStarIndex(int32_t star) { Record().starIndex = star; }

void Planet::GetPosition(int32_t* x, int32_t* y) const {
    *x = Record().x;
    *y = Record().y;
}

void Planet::SetPosition(int32_t x, int32_t y) {
    Record().x = x;
    Record().y = y;
}

const char* Planet::GetName() const { return Record().name; }

// Returns the number of lines filled: 2 for a scanned planet, 3 for an unscanned one, and 4 when
// the focus unit is a starship whose chance can be shown.
int32_t Planet::GetInfoText() {
    const PlanetRecord& r = Record();
    std::snprintf(InfoTextLines[0], InfoTextLineSize,
                  r.planetType >= 1 ? "%s Type-%c Major %s" : "%s Dead Type-%c Major %s", PlanetSizeName(r.sizeIndex),
                  PlanetTypeLetter(r.planetType), PlanetHazardName(r.hazard));
    std::snprintf(InfoTextLines[1], InfoTextLineSize, "Capable of $%d/year", PlanetYearlyValue(this, 0));
    if (PlanetKnownTo(&Record(), HumanPlayerId, -99, 1)) return 2;
    std::snprintf(InfoTextLines[2], InfoTextLineSize, "Not yet scanned");
    const SpaceObject* const focus = GetFocusUnit();
    if (!focus || GetKindFlags(focus) != KindStarship) return 3;
    // The kind test above is what permits the cast to Starship.
    std::snprintf(InfoTextLines[3], InfoTextLineSize, "%d%% chance of finding something",
                  ShipResearchRating(static_cast<const Starship*>(focus)));
    return 4;
}

// Writes what CreatePlanetForLoad reads: bit 0 for dead, bit 1 for placed, then the index low byte
// first. Both must change together.
void Planet::FillSaveHeader(uint8_t header[4]) const {
    header[0] = static_cast<uint8_t>(kindLetter);
    // Dead is what no longer stands on its planet: a world being destroyed still holds the
    // record until its deletion, and loads back as it is.
    const PlanetRecord* const record = GetPlanetRecord(planetIndex);
    const bool dead = lifeState < LifeLimbo && !(record && record->object == this);
    header[1] = static_cast<uint8_t>((dead ? 1 : 0) | (placed ? 2 : 0));
    header[2] = static_cast<uint8_t>(planetIndex & 0xFF);
    header[3] = static_cast<uint8_t>((planetIndex >> 8) & 0xFF);
}

void AddRelic(int32_t artifactIndex, int32_t age) {
    if (age < 0 || age > LastAge()) return;
    ByteArrayAppend(RelicList(age), artifactIndex);
}

// Relics leave in the order they were added. With remove at 0 the first entry is only looked at
// and stays. An empty list or an age not yet reached gives -1.
int32_t TakeRelic(int32_t age, int32_t remove) {
    if (age < 0 || age > LastAge() || age >= RelicAges) return -1;
    ByteArray* const list = RelicList(age);
    if (ByteArrayCount(list) == 0) return -1;
    const int32_t entry = static_cast<int8_t>(ByteArrayGetAt(list, 0));
    if (remove) ByteArrayRemoveAt(list, 0);
    return entry;
}

// Unlike TakeRelic this does not stop at LastAge, so relics of later ages are counted too.
int32_t RelicCount(int32_t age) { return age < 0 || age >= RelicAges ? 0 : ByteArrayCount(RelicList(age)); }

void ClearRelics() {
    for (int32_t age = 0; age < RelicAges; ++age) ByteArrayClear(RelicList(age));
}

// Kind 0 exists for every valid tier and the others count from 1: a tier with a count of 3 has
// kinds 0 to 3.
bool PlanetGuardExists(int32_t tier, int32_t kind) {
    return tier >= 0 && tier < SentryTierCount && (kind == 0 || kind - 1 < SentryTierCountOf(tier));
}

// Writes the records without a count, then for each age a 32-bit count and one byte per relic.
// LoadPlanetRecords reads in this same order.
void SavePlanetRecords(FieldWriter& io) {
    for (PlanetRecord& record : gPlanetRecords) Fields(io, record);
    for (int32_t age = 0; age < RelicAges; ++age) {
        const ByteArray* const list = RelicList(age);
        uint32_t count = static_cast<uint32_t>(ByteArrayCount(list));
        io.Field(count);
        for (int32_t i = 0; i < ByteArrayCount(list); ++i) {
            int8_t entry = static_cast<int8_t>(ByteArrayGetAt(list, i));
            io.Field(entry);
        }
    }
}

bool LoadPlanetRecords(FieldReader& io) {
    // No count in the file: exactly the records the seed has just rebuilt.
    for (PlanetRecord& record : gPlanetRecords) {
        Fields(io, record);
        if (io.Failed()) return false;
    }
    // Relics already in the lists would otherwise stay in front of the loaded ones.
    ClearRelics();
    for (int32_t age = 0; age < RelicAges; ++age) {
        uint32_t count = 0;
        io.Field(count);
        // The count is checked before the loop so that a bad value cannot drive it. A refusal here
        // or below leaves the records already overwritten, so the caller cannot go on with the old
        // galaxy.
        if (!io.Check(count <= static_cast<uint32_t>(RelicsPerAge))) return false;
        for (uint32_t i = 0; i < count; ++i) {
            int8_t entry = 0;
            io.Field(entry);
            // The entry is an artifact index and must name an existing artifact.
            if (!io.Check(entry >= 0 && entry < GetArtifactCount())) return false;
            ByteArrayAppend(RelicList(age), entry);
        }
    }
    return !io.Failed();
}
