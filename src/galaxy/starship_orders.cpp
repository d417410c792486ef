/*
 * Writes a ship's fleet number as an ordinal, builds its name from hull class and text, and
 * disbands it at a world. Disbanding moves the crew, then the components, then the money, and only
 * afterwards changes the ship's state and tells its commander.
 */
#include <cstdio>

#include "command/commander.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"

namespace {
// A hold value that, like 0, is never paid out as money.
constexpr uint16_t NoResources = 0xFFFF;
}  // namespace

const char* OrdinalText(Starship* ship) {
    if (!ship) return "";
    // Fleet numbers count from 0: 21 gives n = 22 and "22nd". Outside 1..99 the text stays empty.
    const int32_t n = ship->fleetNumber + 1;
    ship->ordinalText[0] = 0;
    if (n < 1 || n > 99) return ship->ordinalText;
    // 11th, 12th and 13th take "th" whatever their last digit.
    const int32_t last = (n % 100 >= 11 && n % 100 <= 13) ? 0 : n % 10;
    const char* const suffix = last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
    std::snprintf(ship->ordinalText, sizeof ship->ordinalText, "%d%s", n, suffix);
    return ship->ordinalText;
}

void StarshipSetName(Starship* ship, const char* text) {
    if (!ship || !text || !*text) return;
    char full[96];
    std::snprintf(full, sizeof full, "%s %s", HullClassNames[ship->hullClass], text);
    ship->SetName(full);
}

void StarshipDisbandAtWorld(Starship* ship, SpaceObject* target) {
    if (!ship || !IsLiveObject(ship) || !IsKind(target, "World")) return;
    World* const world = static_cast<World*>(target);
    for (int32_t kind = 0; kind < CrewKinds; ++kind) {
        // What the world has no room for stays aboard and leaves play with the ship.
        const int32_t left = PersonnelAdd(&world->population, kind, ship->crew[kind]);
        ship->crew[kind] = left;
    }
    ComponentSet* const from = ship->componentSet.get();
    ComponentSet* const to = world->componentSet.get();
    if (from && to) {
        int32_t i = 0;
        while (i < from->installed && GetFreeSpace(to) > 0) {
            Component* const c = GetComponent(from, i);
            const TechnologyItem* const type = c ? ComponentType(*c) : nullptr;
            // A part goes over only when its type is known, its size fits and the world's set
            // accepts it. Otherwise the index steps past it, so a smaller part further on can
            // still find room.
            if (type && GetFreeSpace(to) >= type->Size() &&
                AddComponent(to, c->typeIndex, c->valueA, c->valueB, MountNotPlaced, c->damage, c, 0) != NoComponent) {
                RemoveComponent(from, i, 1);
                continue;  // the list closed up: the same index again
            }
            ++i;
        }
    }
    // Owner 0 has no purse to pay into, so money aboard such a ship is not credited.
    if (ship->owner != 0 && ship->resourcesAboard != 0 && ship->resourcesAboard != NoResources)
        if (Player* const owner = GetPlayer(ship->owner)) owner->cash += ship->resourcesAboard;
    ship->resourcesAboard = NoResources;
    ship->lifeState = LifeHidden;
    if (ship->commander) ship->commander->OnUnitDestroyed(ship);
}
