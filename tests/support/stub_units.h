// Stand-ins for the players and space objects a test or fuzz target needs around the shell: a
// player whose updates do nothing, and a unit that only sits in the object list.
#pragma once
#include <cstdint>

#include "galaxy/space_object.h"
#include "players/players.h"

namespace stubs {

class StubUnit : public SpaceObject {
public:
    StubUnit() : SpaceObject('s', 1) {}
    int32_t GetStarIndex() const override { return 0; }
    void Tick() override {}
    void PeriodicUpdate() override {}
    void MoveStep(uint32_t, uint32_t) override {}
    int32_t GetNavalRating() override { return 0; }
    int32_t NeedsTick() override { return 1; }
};

// One unit on a list of the player keeps a test's player without worlds or ships in the game
// (the date unit's survival check would take it out).
inline void KeepInGame(Player* player) {
    static StubUnit unit;
    PtrListAppendPtr(&player->reservedLists[1], &unit);
}

class StubPlayer : public Player {
public:
    explicit StubPlayer(int32_t id, uint8_t isHuman = 1) : Player(id) { human = isHuman; }
    void PeriodicUpdate() override {}
    void InterimStep(uint32_t, uint32_t) override {}
};

}  // namespace stubs
