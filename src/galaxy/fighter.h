// Fighter: a small craft launched from a mother ship's or world's bay, flown on orders by the
// player or its squad leader. For now only what the order entries need: its home and its place;
// launching, flight and saving come with the fighter bays.
#pragma once
#include <cstdint>

#include "galaxy/space_object.h"

class Fighter : public SpaceObject {
public:
    Fighter(int8_t owner, SpaceObject* motherUnit, int32_t star, int32_t px, int32_t py);

    int32_t GetStarIndex() const override { return star; }
    void SetStarIndex(int32_t value) override { star = value; }
    void GetPosition(int32_t* outX, int32_t* outY) const override {
        *outX = x;
        *outY = y;
    }
    void SetPosition(int32_t px, int32_t py) override {
        x = px;
        y = py;
    }
    const char* GetKindName() const override { return "Fighter"; }
    int32_t IsVessel() const override { return 1; }

    SpaceObject* home = nullptr;  // the mother ship or world; not owned
    int32_t x = 0, y = 0;
    int32_t star = -1;
};

// None for any other object.
Fighter* AsFighter(SpaceObject* object);
