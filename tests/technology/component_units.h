// Ships and worlds of a small galaxy for tests of a unit's components: a commander each, a
// navigator for ships, twelve places unless asked otherwise.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "../support/galaxy_fixture.h"
#include "../support/players_fixture.h"
#include "command/commander.h"
#include "command/navigation/navigator.h"
#include "shell/calendar.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"

namespace testunits {

// A ship of the test galaxy, or a world (celestial, not a vessel, no navigator).
class Unit : public testgalaxy::TestUnit {
public:
    Unit(int8_t owner, int32_t star, bool world)
        : TestUnit(world ? 'w' : 's', owner, star, 1000, 1000, world ? "World" : "Ship"), world_(world) {
        kindFlags = world ? KindWorld : KindStarship;
    }
    int32_t IsCelestialBody() const override { return world_ ? 1 : 0; }
    int32_t IsVessel() const override { return world_ ? 0 : 1; }

private:
    bool world_;
};

class UnitsTest : public testplayers::Civilizations {
protected:
    void SetUp() override {
        Civilizations::SetUp();
        testgalaxy::BuildGalaxy(16);
        CurrentDate.currentDate = 10;
    }
    void TearDown() override {
        testgalaxy::Teardown();
        Civilizations::TearDown();
    }
    static Unit* MakeUnit(int8_t owner = 2, bool world = false, int32_t places = 12) {
        auto* const unit = new Unit(owner, 0, world);
        if (!world) unit->navigator = std::make_unique<Navigator>();
        unit->commander = std::make_unique<Commander>();
        ComponentSetInit(unit->componentSet.get(), places, unit);
        StarSystemAddObject(GetStarSystem(0), unit);
        return unit;
    }
    static ComponentSet* Set(SpaceObject* unit) { return unit->componentSet.get(); }
    static Component* Add(SpaceObject* unit, const char* code) {
        const int32_t index = AddComponentByCode(Set(unit), code, 0, 0, 0);
        EXPECT_NE(index, NoComponent) << code;
        return GetComponent(Set(unit), index);
    }
    // The installed components by position, for tests that add in sort-key order.
    static Component* At(SpaceObject* unit, int32_t index) { return GetComponent(Set(unit), index); }
};

}  // namespace testunits
