/*
 * Works out what planets and worlds yield, through the planet record that RecordOf finds for each
 * object. StarSystemValue walks the system's stationary objects and either reads their yearly
 * value or collects what has accrued, which stamps the record with the current year.
 */
#include "galaxy/system_value.h"

#include <cstring>

#include "galaxy/planets.h"
#include "galaxy/star_systems.h"
#include "galaxy/world.h"
#include "shell/calendar.h"

namespace {

PlanetRecord* RecordOf(const SpaceObject* object) {
    const char* const kind = object ? object->GetKindName() : "";
    // Both kinds are Planets by class, so the cast below holds for them; other kinds have no
    // record here.
    if (std::strcmp(kind, "Planet") != 0 && std::strcmp(kind, "World") != 0) return nullptr;
    return GetPlanetRecord(static_cast<const Planet*>(object)->planetIndex);
}

}  // namespace

int32_t PlanetYearlyValue(const SpaceObject* planet, int32_t accrued) {
    const PlanetRecord* const record = RecordOf(planet);
    if (!record) return 0;
    if (!accrued) return record->yearlyValue * PlanetValueScale;
    const uint32_t year = GetYearCount();
    // The years are unsigned, so the test keeps a later collection year from wrapping round. Last
    // collected in year 10, now 13, with a yearly value of 5: 3 x 5 x 16 = 240.
    const int32_t years = year > record->lastCollectYear ? static_cast<int32_t>(year - record->lastCollectYear) : 0;
    return years * record->yearlyValue * PlanetValueScale;
}

int32_t CollectPlanetValue(SpaceObject* planet) {
    PlanetRecord* const record = RecordOf(planet);
    if (!record) return 0;
    // Must be read before the year is stamped, or it would come out as 0.
    const int32_t value = PlanetYearlyValue(planet, 1);
    record->lastCollectYear = GetYearCount();
    return value;
}

int32_t StarSystemValue(StarSystem* system, int32_t peek, int32_t withRiches) {
    if (!system) return 0;
    int32_t value = 0;
    for (int32_t i = 0; i < PtrListCount(&system->stationary); ++i) {
        SpaceObject* const object = PtrListGetPtr<SpaceObject>(&system->stationary, i);
        if (!IsLiveObject(object) || !RecordOf(object)) continue;
        value += peek ? PlanetYearlyValue(object, 0) : CollectPlanetValue(object);
    }
    if (withRiches && system->world && std::strcmp(system->world->GetKindName(), "World") == 0)
        value += static_cast<const World*>(system->world)->lastYearRiches / 12;
    return value;
}

void SetSystemWorld(StarSystem* system, SpaceObject* world) {
    if (system) system->world = world;
}

SpaceObject* GetSystemWorld(const StarSystem* system) { return system ? system->world : nullptr; }
