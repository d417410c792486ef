// The Home mission: a starship returns to one of its owner's worlds, usually for service there:
// it flies to the world, leaves surplus assault pods of a computer player over a thin world, marks
// itself at its service world and hands itself back. It is never registered on a target.
#pragma once
#include <cstdint>

#include "command/missions.h"

class World;

class HomeMission : public Mission {
public:
    HomeMission() : Mission(MissionHome) {}
    void Execute(SpaceObject* unit) override;
    void Begin(SpaceObject* unit) override;
    // The owner's number of worlds; the target is not looked at.
    int32_t IsTargetValid(SpaceObject* unit, const Destination* target) override;
    // Modes 1 to 3 name the world the mission would choose now.
    const char* Describe(SpaceObject* unit, const Destination* target, int32_t mode, int32_t* outStar) override;
    int32_t IsAvailable(SpaceObject* unit) override;
    int32_t ChooseTarget(SpaceObject* unit, Destination* out, int32_t* outAreaWeight) override;
};

// The world the unit should return to, read from its owner's hook: a hooked own world or city,
// or the world of a hooked own system, else the return-world choice.
World* ChooseHomeWorld(SpaceObject* unit);
