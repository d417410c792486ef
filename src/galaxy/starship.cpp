#include "galaxy/starship.h"

#include <utility>

Starship::Starship(int8_t shipOwner, std::string shipName, int32_t starIndex)
    : SpaceObject('s', shipOwner), name(std::move(shipName)), star(starIndex), commander(std::make_unique<Commander>()) {
    kindFlags = StarshipKindFlag;
}

Starship* AsStarship(SpaceObject* object) {
    return object && (object->kindFlags & StarshipKindFlag) ? static_cast<Starship*>(object) : nullptr;
}
