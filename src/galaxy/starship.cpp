#include "galaxy/starship.h"

#include <memory>

#include "command/commander.h"
#include "command/navigator.h"
#include "technology/component_set.h"

Starship::Starship(int8_t shipOwner, const char* shipName, int32_t starIndex)
    : SpaceObject('s', shipOwner), star(starIndex) {
    kindFlags = StarshipKindFlag;
    SetName(shipName);
    componentSet = std::make_unique<ComponentSet>();
    navigator = std::make_unique<Navigator>();
    commander = std::make_unique<Commander>();
}

Starship* AsStarship(SpaceObject* object) {
    return object && (object->kindFlags & StarshipKindFlag) ? static_cast<Starship*>(object) : nullptr;
}
