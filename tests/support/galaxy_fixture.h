// A small galaxy in memory for the galaxy-model tests and the saved-game fuzz target: stars on a
// grid with their Star and Sun objects, star systems, players, and a unit class that stands for
// a ship (kind "Ship") with whatever parts a test gives it. Everything goes at Teardown.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/field_io.h"
#include "engine/trig.h"
#include "galaxy/object_list.h"
#include "galaxy/object_save.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/wormholes.h"
#include "players/players.h"
#include "technology/component_set.h"

namespace testgalaxy {

class TestPlayer : public Player {
public:
    explicit TestPlayer(int32_t id, bool isHuman = false, bool withRelations = true) : Player(id) {
        human = isHuman ? 1 : 0;
        if (withRelations) relations = std::make_unique<Relations>();
    }
    void PeriodicUpdate() override {}
    void InterimStep(uint32_t, uint32_t) override {}
};

// A unit in a star system: hostile to other owners, combat ready, at a fixed point.
class TestUnit : public SpaceObject {
public:
    TestUnit(char letter, int8_t ownerId, int32_t star, int32_t px, int32_t py, const char* kind = "Ship")
        : SpaceObject(letter, ownerId), starIndex(star), x(px), y(py), kindName(kind) {
        componentSet = std::make_unique<ComponentSet>();
    }
    ~TestUnit() override { StarSystemRemoveObject(GetStarSystem(starIndex), this); }
    int32_t GetStarIndex() const override { return starIndex; }
    void SetStarIndex(int32_t star) override { starIndex = star; }
    void GetPosition(int32_t* outX, int32_t* outY) const override {
        *outX = x;
        *outY = y;
    }
    void SetPosition(int32_t px, int32_t py) override {
        x = px;
        y = py;
    }
    const char* GetKindName() const override { return kindName.c_str(); }
    int32_t IsStationary() const override { return stationary; }
    int32_t IsVessel() const override { return 1; }
    int32_t IsCombatReady() const override { return 1; }
    int32_t IsHostileTo(const SpaceObject* other) const override { return other && other->owner != owner; }
    // The class's own body: its star system.
    void Save(FieldWriter& io) override {
        SpaceObject::Save(io);
        io.Field(starIndex);
    }
    bool Load(FieldReader& io) override {
        if (!SpaceObject::Load(io)) return false;
        io.Field(starIndex);
        return io.Check(starIndex >= -1 && starIndex < GetStarCount());
    }

    int32_t starIndex;
    int32_t x, y;
    std::string kindName;
    int32_t stationary = 0;
};

// Builds `stars` stars, star i at cell (i % 8, i / 8) of the galaxy grid, each with its Star and Sun.
inline void BuildGalaxy(int32_t stars, const std::vector<std::string>& names = {}) {
    BuildTrigTables();
    std::vector<const char*> texts;
    for (const std::string& n : names) texts.push_back(n.c_str());
    if (!texts.empty()) SetStarNames(texts.data(), static_cast<int32_t>(texts.size()));
    CreateStarSystems(stars);
    for (int32_t i = 0; i < stars; ++i) {
        StarRecordInit();
        StarRecord* const record = GetStarRecord(i);
        record->x = (i % 8) * 16384 + 8000;
        record->y = (i / 8) * 16384 + 8000;
        StarSystemSetExtent(GetStarSystem(i), record->x, record->y);
    }
    for (int32_t i = 0; i < stars; ++i) {
        new Star(i, 40 + (i % 8) * 90, 40 + (i / 8) * 90);
        new Sun(i);
    }
}

// A unit placed in its system, owned by that system's list.
inline TestUnit* AddUnit(char letter, int8_t owner, int32_t star, int32_t x, int32_t y, const char* kind = "Ship") {
    auto* unit = new TestUnit(letter, owner, star, x, y, kind);
    StarSystemAddObject(GetStarSystem(star), unit);
    return unit;
}

inline void Teardown() {
    FlushRemoveList();
    DeletePendingObjects(0);
    DestroyStarSystems();
    ClearStarTable();
    PtrListClear(&SpaceObjectList);
    PtrListClear(&WormholeList);
}

}  // namespace testgalaxy
