#include "galaxy/cities.h"

#include "galaxy/world.h"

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
