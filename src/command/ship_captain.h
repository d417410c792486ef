// ShipCaptain and PirateCaptain: the commanders of starships. A captain keeps how it handles
// combat, its play style and the research stamp at which it last looked at its ship's design;
// missions and combat decisions build on them. Starship construction makes one per ship.
#pragma once
#include <cstdint>

#include "command/commander.h"

class ShipCaptain : public Commander {
public:
    // mode: 0 the human handles combat, 1 the captain does by default, 2 a computer player's.
    ShipCaptain(int32_t mode, int32_t style) : combatMode(mode), playStyle(style) {}
    void Save(FieldWriter& io) override;
    bool Load(FieldReader& io) override;

    int32_t combatMode;
    int32_t playStyle;
    uint32_t researchStamp = 0;
};

class PirateCaptain : public Commander {
public:
    explicit PirateCaptain(int32_t star) : homeStar(star) {}
    void Save(FieldWriter& io) override;
    bool Load(FieldReader& io) override;

    int32_t homeStar;
};
