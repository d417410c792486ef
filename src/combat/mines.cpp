#include "combat/mines.h"

#include "galaxy/object_list.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"

void RemoveMinesOfSystem(int32_t star) {
    const StarSystem* const system = GetStarSystem(star);
    if (!system) return;
    for (const PtrList* list : {&system->stationary, &system->mobile})
        for (int32_t i = 0; i < PtrListCount(list); ++i) {
            SpaceObject* const object = PtrListGetPtr<SpaceObject>(list, i);
            if (!object || !(object->kindFlags & KindMine) || object->lifeState < LifeLimbo) continue;
            object->lifeState = LifeBeingDestroyed;
            AddToRemoveList(object);
        }
}

void ChangeMinesOwner(int32_t star, int32_t newOwner) {
    StarSystem* const system = GetStarSystem(star);
    if (!system) return;
    for (const PtrList* list : {&system->stationary, &system->mobile})
        for (int32_t i = 0; i < PtrListCount(list); ++i) {
            SpaceObject* const object = PtrListGetPtr<SpaceObject>(list, i);
            if (!object || !(object->kindFlags & KindMine) || object->owner == newOwner) continue;
            StarSystemDecPresence(system, object->owner);
            object->owner = static_cast<int8_t>(newOwner);
            StarSystemIncPresence(system, newOwner);
        }
}
