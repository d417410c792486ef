// A starship: a unit with a name, installed components, a navigator and a captain, and the
// flags the prompt cycle reads (configuration awaited, crew advice). Its movement and combat
// arrive with the rest of the starship's behaviour.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "command/commander.h"
#include "command/navigator.h"
#include "galaxy/space_object.h"
#include "technology/component_set.h"

constexpr uint32_t StarshipKindFlag = 1024;
constexpr int32_t PersonnelKinds = 6;

class Starship : public SpaceObject {
public:
    Starship(int8_t owner, std::string shipName, int32_t star);

    int32_t GetStarIndex() const override { return star; }
    void Tick() override {}
    void PeriodicUpdate() override {}
    void MoveStep(uint32_t, uint32_t) override {}
    int32_t GetNavalRating() override { return 0; }
    int32_t NeedsTick() override { return 1; }
    const char* GetName() const override { return name.c_str(); }
    ComponentSet* GetComponentSet() override { return &components; }
    Navigator* GetNavigator() override { return &navigator; }
    Commander* GetCommander() override { return commander.get(); }

    std::string name;
    int32_t star;
    ComponentSet components;
    Navigator navigator;
    std::unique_ptr<Commander> commander;
    uint8_t needsConfiguration = 0;
    uint8_t crewAdvice = 0;
    uint8_t crewAdvised = 0;
    uint8_t stranded = 0;
    int32_t personnel[PersonnelKinds] = {};
};

// The object as a starship when its kind flags say it is one.
Starship* AsStarship(SpaceObject* object);
