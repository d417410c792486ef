#include "galaxy/space_object.h"

#include "galaxy/object_list.h"

SpaceObject::SpaceObject(char letter, int8_t ownerId) : kindLetter(letter), owner(ownerId) {}

SpaceObject::~SpaceObject() { ForgetSpaceObject(this); }

bool IsLiveObject(const SpaceObject* object) {
    return object && !IsPendingDelete(object) && object->lifeState >= LifeLimbo && object->lifeState <= LifeNormal;
}
