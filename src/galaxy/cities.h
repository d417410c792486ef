// City and Spacedock: the stationary parts of a world. Cities hold the world's people and fire
// its weapons; the spacedock builds and repairs its ships. Worlds make them and end them.
#pragma once
#include <cstdint>

#include "galaxy/space_object.h"

class World;

class City : public SpaceObject {
public:
    City(World* world, int32_t index, int32_t x, int32_t y);
    int32_t GetStarIndex() const override;
    void GetPosition(int32_t* outX, int32_t* outY) const override {
        *outX = x;
        *outY = y;
    }
    const char* GetKindName() const override { return "City"; }
    int32_t IsStationary() const override { return 1; }
    // The saved body (city_save.cpp).
    void Save(FieldWriter& io) override;
    bool Load(FieldReader& io) override;
    // The city's shape beside its world (city_draw.cpp).
    void Draw(uint16_t* canvas, int32_t pass) override;
    int32_t HitTest(int32_t x, int32_t y, Rect* box) override;

    World* world;  // not owned
    int32_t index;
    int32_t x, y;
    int32_t people = 0;
};

class Spacedock : public SpaceObject {
public:
    explicit Spacedock(World* world);
    int32_t GetStarIndex() const override;
    void GetPosition(int32_t* outX, int32_t* outY) const override;
    const char* GetKindName() const override { return "Port"; }
    int32_t IsStationary() const override { return 1; }
    void Save(FieldWriter& io) override;
    bool Load(FieldReader& io) override;
    // The dock floats above its ground point (city_draw.cpp).
    void UpdateDisplayState() override;
    void Draw(uint16_t* canvas, int32_t pass) override;
    int32_t HitTest(int32_t x, int32_t y, Rect* box) override;

    World* world;  // not owned
    SpaceObject* dockedShip = nullptr;
    // Kept for the refit work; saved with the dock.
    int32_t dockType = 0;
    int32_t dockDamage = 0;
    uint32_t nextWorkDate = 0;
    int32_t workLeft = 0;
    int32_t paidCost = 0;
};

// A ship's docking requests are its captain's install codes (with the replaced codes beside them);
// a dock works on request 0 of the ship it holds (spacedock_requests.cpp).
int32_t SpacedockHasShip(const Spacedock* dock, const SpaceObject* ship);
// Cancels request i of the docked ship; request 0, the item in work, refunds what the dock was
// paid for it. Nothing for an index outside the requests.
void SpacedockCancelItems(Spacedock* dock, SpaceObject* ship, int32_t index);
// Moves request index one place up (direction 0) or down (1).
void SpacedockMoveItem(Spacedock* dock, SpaceObject* ship, int32_t index, int32_t direction);
