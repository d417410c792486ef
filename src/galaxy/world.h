// World: a colonised planet, where a civilization's people live, work, train and pay taxes, in
// three or four cities, with its facilities in a component set, a governor and a spacedock once
// built. Holds the record, the size tables, construction and the figures other parts ask of it.
#pragma once
#include <cstdint>
#include <string>

#include "engine/growable_arrays.h"
#include "galaxy/space_object.h"

constexpr int32_t WorldSizes = 6;
constexpr int32_t PeopleKinds = 5;  // Scientists, Engineers, Security, Navy, Unskilled
constexpr uint16_t ColonyCountdownStart = 3000;

class City;
class Spacedock;

// size base - (planet type - 1) x 5; for the world's own size and type its population limit.
int32_t PlanetSizeValue(int32_t sizeIndex, int32_t planetType);
int32_t WorldComponentPlaces(int32_t sizeIndex);
int32_t WorldCityCount(int32_t sizeIndex);

class World : public SpaceObject {
public:
    // A world of owner on a planet of that size and type at a place of star's system, its people
    // Unskilled. A player's first world starts at once; later ones count down as a colony.
    World(int8_t owner, int8_t portrait, const char* planetName, int32_t sizeIndex, int32_t planetType, int32_t star,
          int32_t x, int32_t y, int32_t initialPopulation);
    ~World() override;

    int32_t GetStarIndex() const override { return starIndex; }
    void SetStarIndex(int32_t star) override { starIndex = star; }
    void GetPosition(int32_t* outX, int32_t* outY) const override {
        *outX = x;
        *outY = y;
    }
    const char* GetKindName() const override { return "World"; }
    int32_t IsStationary() const override { return 1; }
    int32_t IsCelestialBody() const override { return 1; }
    int32_t IsCombatReady() const override { return lifeState == LifeNormal ? 1 : 0; }
    // "Colony " before the planet's name while the countdown runs.
    void BuildName() override;
    // The world's picture in the main view (world_draw.cpp).
    void Draw(uint16_t* canvas, int32_t pass) override;
    int32_t HitTest(int32_t x, int32_t y, Rect* box) override;

    int32_t PopulationCount() const;
    // Output 0 research, 1 engineering, 2 security, 3 navy: each person 8 in its own, 4 in the
    // neighbouring skill of its pair, 1 otherwise; Unskilled 1 everywhere.
    int32_t PeopleOutput(int32_t output) const;

    std::string planetName;
    int32_t sizeIndex;
    int32_t planetType;
    int32_t starIndex;
    int32_t x, y;
    int32_t people[PeopleKinds] = {};
    int32_t populationCapacity = 0;
    uint16_t colonyCountdown = 0;
    int16_t productionBonus = 0;
    uint16_t discoveredMask = 0;
    uint16_t cityLevel = 0;
    uint8_t firingCity = 0;
    PtrList cities{};                // City objects, Alpha first; owned by the object list
    Spacedock* spacedock = nullptr;  // owned by the object list
};

// Makes a world owned by the object list.
World* WorldInit(int8_t owner, int8_t portrait, const char* planetName, int32_t sizeIndex, int32_t planetType,
                 int32_t star, int32_t x, int32_t y, int32_t initialPopulation);
int32_t WorldSizeRating(const World* world);
int32_t WorldResearchOutput(const World* world, int32_t raw);
int32_t WorldProductionOutput(const World* world, int32_t raw);
// Percent 1..25: one spy's odds against the world; 0 without an owner.
int32_t WorldSpyChance(const World* world);
// The odds that at least one of spies succeeds.
int32_t WorldSpyCatchChance(const World* world, int32_t spies);
// Turns the governor's training percentages into counts when the owner can pay for it; with no
// percentages set they are taken from the current counts.
void WorldApplyTrainingMix(World* world);
