#include "technology/unit_installs.h"

#include <cstring>

#include "galaxy/cities.h"
#include "galaxy/object_list.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/player_technology.h"
#include "players/players.h"
#include "technology/component_set.h"
#include "technology/item_types.h"
#include "technology/technology_item.h"

namespace {

bool IsWorld(const SpaceObject* unit) { return unit && (unit->kindFlags & KindWorld); }

// A hull builds its ship at the world with the owner's best generator, drive and computer.
SpaceObject* BuildStarship(const HullType* hull, SpaceObject* unit) {
    if (!IsWorld(unit)) return nullptr;
    auto* const world = static_cast<World*>(unit);
    Player* const player = GetPlayer(world->owner);
    const char* const name = NextStarshipName(player, player ? player->shipNameList : 0);
    int32_t wx = 0, wy = 0;
    world->GetPosition(&wx, &wy);
    Starship* const ship =
        StarshipInit(name ? name : "", world->owner, world->GetStarIndex(), wx, wy, hull->hullClass,
                     static_cast<uint16_t>(player ? player->iconSet : 0), static_cast<uint8_t>(world->portrait));
    for (const char* code : {BestGeneratorCode(player), BestDriveCode(player), BestComputerCode(player)})
        AddComponentByCode(ship->componentSet.get(), code, 0, 0, 0);
    return ship;
}

SpaceObject* BuildSpacedock(SpaceObject* unit) {
    if (!IsWorld(unit)) return nullptr;
    auto* const world = static_cast<World*>(unit);
    if (!world->spacedock) {
        world->spacedock = new Spacedock(world);
        AddSpaceObject(world->spacedock);
    }
    return world;
}

}  // namespace

SpaceObject* InstallOnUnitAt(const TechnologyItem* type, SpaceObject* unit, int32_t) {
    if (!type || !unit) return nullptr;
    if (std::strcmp(type->CategoryName(), "Ship") == 0) return BuildStarship(static_cast<const HullType*>(type), unit);
    if (std::strcmp(type->CategoryName(), "Port") == 0) return BuildSpacedock(unit);
    if (!unit->componentSet) return nullptr;
    return AddComponent(unit->componentSet.get(), type->serial, 0, 0, -1, 0, nullptr, 0) != NoComponent ? unit
                                                                                                        : nullptr;
}
