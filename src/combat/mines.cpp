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

// No mine is laid yet, so there is nothing to hand over.
void ChangeMinesOwner(int32_t, int32_t) {}
