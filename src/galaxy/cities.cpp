#include "galaxy/cities.h"

#include "engine/trig.h"
#include "galaxy/world.h"

namespace {
// How far the cities stand from their world's centre, in system units.
constexpr int32_t CityRadius = 600;
}  // namespace

City::City(World* host, int32_t cityIndex, int32_t px, int32_t py)
    : SpaceObject('c', host ? host->owner : 0), world(host), index(cityIndex), x(px), y(py) {
    kindFlags = KindCity;
}

int32_t City::GetStarIndex() const { return world ? world->GetStarIndex() : -1; }

Spacedock::Spacedock(World* host) : SpaceObject('d', host ? host->owner : 0), world(host) {}

int32_t Spacedock::GetStarIndex() const { return world ? world->GetStarIndex() : -1; }

void Spacedock::GetPosition(int32_t* outX, int32_t* outY) const {
    *outX = 0;
    *outY = 0;
    if (world) world->GetPosition(outX, outY);
}

void WorldPlaceCity(const World* world, int32_t i, int32_t n, int32_t* x, int32_t* y) {
    const int32_t angle = n > 0 ? (i * 360 / n) % 360 : 0;
    int32_t wx = 0, wy = 0;
    world->GetPosition(&wx, &wy);
    *x = wx + CityRadius * CosDeg(angle) / 128;
    *y = wy + CityRadius * SinDeg(angle) / 128;
}

void WorldDistributePopulation(World* world) {
    const int32_t n = PtrListCount(&world->cities);
    int32_t live = 0;
    for (int32_t i = 0; i < n; ++i)
        if (IsStateNormal(PtrListGetPtr<City>(&world->cities, i))) ++live;
    const int32_t total = world->PopulationCount();
    for (int32_t i = 0, k = 0; i < n; ++i) {
        City* const city = PtrListGetPtr<City>(&world->cities, i);
        if (!IsStateNormal(city)) {
            city->people = 0;
            continue;
        }
        // The first cities take the remainder.
        city->people = total / live + (k < total % live ? 1 : 0);
        ++k;
    }
}
