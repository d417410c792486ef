// A starship: a unit with a name, installed components, a navigator and a captain, and the
// flags the prompt cycle reads (configuration awaited, crew advice). Its movement and combat
// arrive with the rest of the starship's behaviour.
#pragma once
#include <cstdint>

#include "galaxy/space_object.h"

constexpr uint32_t StarshipKindFlag = 1024;
constexpr int32_t PersonnelKinds = 6;

class Starship : public SpaceObject {
public:
    Starship(int8_t owner, const char* shipName, int32_t star);

    int32_t GetStarIndex() const override { return star; }

    int32_t star;
    uint8_t needsConfiguration = 0;
    uint8_t crewAdvice = 0;
    uint8_t crewAdvised = 0;
    uint8_t stranded = 0;
    int32_t personnel[PersonnelKinds] = {};
};

// The object as a starship when its kind flags say it is one.
Starship* AsStarship(SpaceObject* object);
