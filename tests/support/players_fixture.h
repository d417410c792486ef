// The Dealer, a human and one computer player over the game's own technology table, for tests of
// the units players own; the units a test makes go with the players at the end.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "../technology/technology_fixture.h"
#include "galaxy/object_list.h"
#include "galaxy/space_object.h"
#include "players/dealer.h"
#include "players/players.h"

namespace testplayers {

class Civilizations : public technologytest::BuiltCatalogue {
protected:
    void SetUp() override {
        BuiltCatalogue::SetUp();
        PlayerCount = 3;
        DealerInit(0);
        human = PlayerInit(1, 1, 0, 1, 0);
        computer = PlayerInit(2, 2, 0, 0, 0);
    }
    void TearDown() override {
        for (SpaceObject* unit : units) AddToDeleteList(unit);
        // Twice: the parts a unit gives up go on the list as it is deleted.
        DeletePendingObjects(1);
        DeletePendingObjects(1);
        DeleteAllPlayers();
        SetComputerSkill(0);
    }
    template <class T>
    T* Keep(T* unit) {
        units.push_back(unit);
        return unit;
    }
    Player* human = nullptr;
    Player* computer = nullptr;
    std::vector<SpaceObject*> units;
};

}  // namespace testplayers
