#include "galaxy/fighter.h"

#include <cstring>

namespace {

constexpr uint32_t FighterKindFlags = 2;

}  // namespace

Fighter::Fighter(int8_t ownerId, SpaceObject* motherUnit, int32_t starIndex, int32_t px, int32_t py)
    : SpaceObject('f', ownerId), home(motherUnit), x(px), y(py), star(starIndex) {
    kindFlags = FighterKindFlags;
}

Fighter* AsFighter(SpaceObject* object) {
    return object && object->kindLetter == 'f' && std::strcmp(object->GetKindName(), "Fighter") == 0
               ? static_cast<Fighter*>(object)
               : nullptr;
}
