// The saved bodies of a world's cities and spacedock, after the base part. Loading makes empty
// ones from their letters; the world they belong to links them again when it is read.
#include "engine/field_io.h"
#include "galaxy/cities.h"
#include "galaxy/object_refs.h"
#include "galaxy/object_save.h"
#include "galaxy/star_systems.h"
#include "galaxy/world.h"
#include "technology/technology_item.h"

namespace {

constexpr int32_t CitiesPerWorld = 4;

SpaceObject* CreateCityForLoad(const uint8_t[4]) { return new City(nullptr, 0, 0, 0); }
SpaceObject* CreateSpacedockForLoad(const uint8_t[4]) { return new Spacedock(nullptr); }

struct RegisterWorldPartLoaders {
    RegisterWorldPartLoaders() {
        SetLoadCreator('c', CreateCityForLoad);
        SetLoadCreator('P', CreateSpacedockForLoad);
    }
} gRegisterWorldPartLoaders;

}  // namespace

void City::Save(FieldWriter& io) {
    SpaceObject::Save(io);
    io.As<int16_t>(people);
    io.As<int16_t>(index);
    io.Field(x);
    io.Field(y);
    io.Field(star);
    SaveObjectRef(io, world);
}

bool City::Load(FieldReader& io) {
    if (!SpaceObject::Load(io)) return false;
    io.As<int16_t>(people);
    io.As<int16_t>(index);
    io.Field(x);
    io.Field(y);
    io.Field(star);
    world = static_cast<World*>(LoadObjectRefOfKind(io, "World"));
    // Whether the star is its world's is checked once the world is read.
    return io.Check(people >= 0 && index >= 0 && index < CitiesPerWorld &&
                    (star == -1 || (star >= 0 && star < GetStarCount()))) &&
           !io.Failed();
}

void Spacedock::Save(FieldWriter& io) {
    SpaceObject::Save(io);
    SaveObjectRef(io, dockedShip);
    int32_t px = 0, py = 0;
    GetPosition(&px, &py);
    io.Field(px);
    io.Field(py);
    io.Field(dockType);
    if (world) worldPlanet = world->planetIndex;
    io.Field(worldPlanet);
    io.Field(dockDamage);
    io.Field(nextWorkDate);
    io.Field(workLeft);
    io.Field(paidCost);
    int32_t star = GetStarIndex();
    io.Field(star);
}

bool Spacedock::Load(FieldReader& io) {
    if (!SpaceObject::Load(io)) return false;
    dockedShip = LoadObjectRefOfKind(io, "Ship");
    int32_t px = 0, py = 0, star = 0;
    io.Field(px);
    io.Field(py);
    io.Field(dockType);
    io.Field(worldPlanet);
    io.Field(dockDamage);
    io.Field(nextWorkDate);
    io.Field(workLeft);
    io.Field(paidCost);
    io.Field(star);
    // The type picks the dock's name and picture; its damage never passes the type's durability.
    const TechnologyItem* const type = dockType >= 1 && dockType <= 4 ? SpacedockPortType(dockType) : nullptr;
    return io.Check(type && dockDamage >= 0 && dockDamage <= type->Durability() && worldPlanet >= 0 &&
                    worldPlanet < GetPlanetRecordCount()) &&
           !io.Failed();
}
