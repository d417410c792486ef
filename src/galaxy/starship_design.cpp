#include "galaxy/starship_design.h"

#include "galaxy/starship.h"
#include "players/players.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"

int32_t StarshipUpdateDesignRecord(Starship* ship) {
    if (!ship || ship->designCount != 0) return 0;
    ComponentSet* const set = ship->componentSet.get();
    int32_t free = HullComponentPlaces[ship->hullClass];
    int32_t count = 0;
    const int32_t installed = set ? GetComponentCount(set) : 0;
    for (int32_t i = 0; i < installed && count < DesignSlots; ++i) {
        const Component* const component = GetComponent(set, i);
        const TechnologyItem* const type = component ? ComponentType(*component) : nullptr;
        if (!type) continue;
        ship->designTypes[count] = static_cast<uint8_t>(type->serial + 1);
        ship->designMounts[count] = static_cast<uint8_t>(component->mountSide < 0 ? MountNoSide : component->mountSide);
        free -= type->Size();
        ++count;
    }
    ship->designCount = static_cast<uint8_t>(count);
    ship->designFreeSpace = static_cast<uint8_t>(free > 0 ? free : 0);
    const Player* const player = GetPlayer(ship->owner);
    if (player && player->human && ship->designFreeSpace != 0 && ship->departureStage == 0)
        ship->awaitsConfiguration = 1;
    return 1;
}

bool DesignRecordHolds(const Starship* ship) {
    if (ship->designCount > DesignSlots) return false;
    const int32_t types = GetTechnologyItemCount();
    for (int32_t i = 0; i < ship->designCount; ++i)
        if (ship->designTypes[i] == 0 || ship->designTypes[i] > types) return false;
    return true;
}
