// The world's saved body after the base part, and the creator that rebuilds a world on its planet
// record from the header. The cities, the dock and the gate are objects of their own; the world's
// body names them and links them back to it.
#include <cstring>

#include "engine/field_io.h"
#include "engine/field_vectors.h"
#include "galaxy/build_queue.h"
#include "galaxy/cities.h"
#include "galaxy/jump_points.h"
#include "galaxy/object_list.h"
#include "galaxy/object_refs.h"
#include "galaxy/object_save.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "shell/saved_game.h"
#include "technology/technology_item.h"

namespace {

constexpr int32_t MaxCities = 4;
constexpr uint16_t MaxCityLevel = 3;

// 20 bytes.
template <class Io>
void Counters(Io& io, World& w) {
    io.Field(w.controlledValue);
    io.Field(w.yearIncome);
    ReservedBytes(io, 2);
    io.Field(w.firingCity);
    io.Field(w.sabotageMark);
    io.Field(w.productionBonusAccumulator);
    io.Field(w.productionBonus);
    io.Field(w.richesAccumulator);
    io.Field(w.lastYearRiches);
    io.Field(w.raidSite);
    io.Field(w.colonyCountdown);
    io.Check(w.controlledValue >= 0 && w.firingCity < MaxCities && w.sabotageMark <= 1 && w.raidSite <= 1);
}

// 16 bytes.
template <class Io>
void Dates(Io& io, World& w) {
    io.Field(w.nextGrowthDate);
    ReservedBytes(io, 2);
    io.Field(w.discoveredMask);
    io.Field(w.cityLevel);
    ReservedBytes(io, 2);
    io.Field(w.nextMonthDate);
    io.Check(w.cityLevel <= MaxCityLevel);
}

bool AllOfKind(const PtrList& list, const char* kind) {
    for (int32_t i = 0; i < PtrListCount(&list); ++i) {
        const SpaceObject* const object = PtrListGetPtr<SpaceObject>(&list, i);
        if (!object || std::strcmp(object->GetKindName(), kind) != 0) return false;
    }
    return true;
}

// A live world takes its record from the planet the regeneration put there; a dead one (waiting
// on a deletion list) leaves the record to whatever stands on it. The world enters no system:
// the star systems' block files it.
SpaceObject* CreateWorldForLoad(const uint8_t header[4]) {
    const int32_t index = header[2] | (header[3] << 8);
    PlanetRecord* const record = GetPlanetRecord(index);
    if (!record) return nullptr;
    const bool dead = (header[1] & 1) != 0;
    SpaceObject* const standing = record->object;
    // A record holds one live object: a second world, or a planet the file already named, is not
    // this world's to take.
    if (!dead && standing && (standing->kindLetter != 'p' || IsListedObject(standing))) return nullptr;
    const int8_t standingState = standing ? standing->lifeState : 0;
    const uint32_t collected = record->lastCollectYear;
    const uint8_t loading = LoadingGame;
    LoadingGame = 1;
    auto* const world = new World(0, 0, index, 0, 0);
    LoadingGame = loading;
    world->placed = static_cast<int16_t>((header[1] & 2) ? 1 : 0);
    record->lastCollectYear = collected;
    if (dead) {
        record->object = standing;
        if (standing) standing->lifeState = standingState;
    }
    return world;
}

struct RegisterWorldLoader {
    RegisterWorldLoader() { SetLoadCreator('w', CreateWorldForLoad); }
} gRegisterWorldLoader;

}  // namespace

void World::Save(FieldWriter& io) {
    SpaceObject::Save(io);
    SaveObjectRef(io, servedUnit);
    SaveTechnologyItemRef(io, pendingItem);
    SaveDestination(io, pendingPlace);
    Fields(io, population);
    Counters(io, *this);
    Fields(io, productionQueue);
    SaveObjectRefList(io, &cities);
    SaveObjectRef(io, jumpGate);
    SaveObjectRef(io, spacedock);
    SaveIntList(io, &controlledStars);
    Dates(io, *this);
}

bool World::Load(FieldReader& io) {
    if (!SpaceObject::Load(io)) return false;
    servedUnit = LoadObjectRef(io);
    pendingItem = LoadTechnologyItemRef(io);
    if (!LoadDestination(io, &pendingPlace)) return false;
    Fields(io, population);
    Counters(io, *this);
    Fields(io, productionQueue);
    if (io.Failed()) return false;
    PtrList loadedCities{};
    PtrListInit(&loadedCities, 8);
    const bool citiesRead = LoadObjectRefList(io, &loadedCities);
    const bool citiesFit =
        citiesRead && io.Check(PtrListCount(&loadedCities) <= MaxCities && AllOfKind(loadedCities, "City"));
    if (citiesFit) {
        PtrListClear(&cities);
        for (int32_t i = 0; i < PtrListCount(&loadedCities); ++i)
            PtrListAppend(&cities, PtrListGetAt(&loadedCities, i));
    }
    PtrListFree(&loadedCities);
    if (!citiesFit) return false;
    auto* const gate = static_cast<JumpGate*>(LoadObjectRefOfKind(io, "Gate"));
    auto* const dock = static_cast<Spacedock*>(LoadObjectRefOfKind(io, "Port"));
    if (!LoadIntList(io, &controlledStars)) return false;
    Dates(io, *this);
    if (io.Failed()) return false;
    for (int32_t i = 0; i < PtrListCount(&controlledStars); ++i)
        if (!io.Check(PtrListGetAt(&controlledStars, i) < static_cast<uintptr_t>(GetStarTableCount()))) return false;
    if (!io.Check(PtrListCount(&controlledStars) <= GetStarTableCount())) return false;
    // Whether each part names this world back is checked once every body is read.
    for (int32_t i = 0; i < PtrListCount(&cities); ++i) PtrListGetPtr<City>(&cities, i)->world = this;
    jumpGate = gate;
    spacedock = dock;
    if (gate) gate->world = this;
    if (dock) dock->world = this;
    return true;
}

bool CheckLoadedWorldParts() {
    for (int32_t i = 1; i < PtrListCount(&SpaceObjectList); ++i) {
        SpaceObject* const object = PtrListGetPtr<SpaceObject>(&SpaceObjectList, i);
        if (const auto* const world = dynamic_cast<const World*>(object)) {
            // Three or four cities, each its own and in its place.
            const int32_t cityCount = PtrListCount(&world->cities);
            if (cityCount < 3 || cityCount > 4) return false;
            for (int32_t c = 0; c < cityCount; ++c) {
                const City* const city = PtrListGetPtr<City>(&world->cities, c);
                if (city->world != world || city->index != c) return false;
                if (city->star != -1 && city->star != world->GetStarIndex()) return false;
            }
            // The weapons fire from one of the world's own cities.
            if (world->firingCity >= cityCount) return false;
            if (world->jumpGate && world->jumpGate->world != world) return false;
            if (world->spacedock && world->spacedock->world != world) return false;
        } else if (const auto* const city = dynamic_cast<const City*>(object)) {
            if (city->world && PtrListIndexOf(&city->world->cities, reinterpret_cast<uintptr_t>(city)) == 0)
                return false;
        } else if (const auto* const gate = dynamic_cast<const JumpGate*>(object)) {
            if (gate->world && gate->world->jumpGate != gate) return false;
        } else if (const auto* const dock = dynamic_cast<const Spacedock*>(object)) {
            // Only a dock already going has lost its world.
            if (!dock->world ? dock->lifeState > LifeBeingDestroyed
                             : dock->world->spacedock != dock || dock->world->planetIndex != dock->worldPlanet)
                return false;
        }
    }
    return true;
}

void UnlinkLoadedObject(SpaceObject* object) {
    if (auto* const world = dynamic_cast<World*>(object)) {
        PtrListClear(&world->cities);
        PtrListClear(&world->controlledStars);
        world->jumpGate = nullptr;
        world->spacedock = nullptr;
        world->raidSite = 0;
    } else if (auto* const city = dynamic_cast<City*>(object)) {
        city->world = nullptr;
    } else if (auto* const gate = dynamic_cast<JumpGate*>(object)) {
        gate->world = nullptr;
    } else if (auto* const dock = dynamic_cast<Spacedock*>(object)) {
        dock->world = nullptr;
    }
}
