// World: a colonised planet, where a civilization's people live, work, train and pay taxes, in
// three or four cities, with its facilities in a component set, a governor and a spacedock once
// built. It stands on a planet record and keeps it; when it goes a bare planet is put back.
// Holds the record, the size tables, construction, the date-unit steps and the figures other
// parts ask of it.
#pragma once
#include <cstdint>

#include "command/destination.h"
#include "engine/growable_arrays.h"
#include "galaxy/build_queue.h"
#include "galaxy/personnel.h"
#include "galaxy/planets.h"

constexpr int32_t WorldSizes = 6;
constexpr int32_t PeopleKinds = PersonnelKinds;  // Scientists, Engineers, Security, Navy, Unskilled
// Five years: a new colony settles before it grows, yet soon builds ships of its own.
constexpr uint16_t ColonyCountdownStart = 300;

// Each person's share is small beside an item's work: a young world must still finish a
// starship or a colony ship within a few years.
constexpr int32_t WorldProductionScale = 10;
// A world's yearly growth is counted in fours: a new colony of 50 must reach the 80 people a
// starship's builder needs within a decade, not in thirty years.
constexpr int32_t WorldGrowthScale = 4;

class City;
class JumpGate;
class Spacedock;

// Set while the whole galaxy is being freed: a world going then puts no planet back.
extern uint8_t GameResetting;

// size base - (planet type - 1) x 5; for the world's own size and type its population limit.
int32_t PlanetSizeValue(int32_t sizeIndex, int32_t planetType);
int32_t WorldComponentPlaces(int32_t sizeIndex);
int32_t WorldCityCount(int32_t sizeIndex);

class World : public Planet {
public:
    // A world of owner on a planet record, its people Unskilled. A player's first world starts
    // at once; later ones count down as a colony. Placed as a planet when asked; otherwise the
    // world enters its star system itself (unless a saved game is being loaded).
    World(int8_t owner, int8_t portrait, int32_t recordIndex, int32_t initialPopulation, int32_t placed);
    ~World() override;

    const char* GetName() const override { return SpaceObject::GetName(); }
    const char* GetKindName() const override { return "World"; }
    int32_t IsTargetable() const override { return 1; }
    int32_t IsCombatReady() const override { return lifeState == LifeNormal ? 1 : 0; }
    // The status-area lines and the ratings or queue title (world_texts.cpp).
    int32_t GetInfoText() override;
    const char* GetMissionText() override;
    // (navy output x 200 / size base + 1600) / 2.
    int32_t GetNavalRating() override;
    // The colony countdown, the cities' hit marks, growth on its date and the base tick.
    void Tick() override;
    void PeriodicUpdate() override;
    // "Colony " before the planet's name while the countdown runs.
    void BuildName() override;
    // The player knows the world's star system.
    int32_t IsVisibleTo(int32_t player) const override;
    // Both in state 4 or 5, different owners: as the owner treats the other unit.
    int32_t IsHostileTo(const SpaceObject* other) const override;
    // A human's world holds its fire until told; others aim at the set's current target.
    void MoveStep(uint32_t elapsed, uint32_t periodStart) override;
    // A hit on the world itself, its own shot's steps and end (world_combat.cpp).
    int32_t OnAttacked(AttackEvent* attack) override;
    int32_t AbsorbWithShields(HitResult* hit) override;
    void HandleComponentEvent(AttackEvent* attack, int32_t value) override;
    void ClearAttacker(AttackEvent* attack) override;
    // The governor's combat turn (the battle step's slot).
    void SelfDestruct() override;
    // Aims the weapons from the live city nearest the target (none: the owner's hook); without a
    // target it may attack, the first normal city sweeps the sky.
    void SetCombatTarget(SpaceObject* target) override;
    // The world's body after the base part (world_save.cpp); a load links its cities, dock and
    // gate back to it.
    void Save(FieldWriter& io) override;
    bool Load(FieldReader& io) override;
    // The world's picture in the main view (world_draw.cpp).
    void Draw(uint16_t* canvas, int32_t pass) override;
    int32_t HitTest(int32_t x, int32_t y, Rect* box) override;

    int32_t SizeIndex() const { return Record().sizeIndex; }
    int32_t PlanetType() const { return Record().planetType; }
    int32_t PopulationCount() const { return PersonnelCount(&population, PersonnelAllKinds); }
    int32_t PopulationCapacity() const { return population.capacity; }
    // Output 0 research, 1 engineering, 2 security, 3 navy.
    int32_t PeopleOutput(int32_t output) const { return PersonnelOutput(&population, output); }

    SpaceObject* servedUnit = nullptr;  // not owned
    const char* pendingItem = nullptr;  // type code waiting to be built for pendingPlace
    Destination pendingPlace{};
    Personnel population;
    int16_t controlledValue = 0;
    int16_t yearIncome = 0;
    uint8_t firingCity = 0;
    uint8_t sabotageMark = 0;
    int16_t productionBonusAccumulator = 0;
    int16_t productionBonus = 0;
    int16_t richesAccumulator = 0;
    int16_t lastYearRiches = 0;
    uint16_t raidSite = 0;
    uint16_t colonyCountdown = 0;
    PtrList cities{};                // City objects, Alpha first; owned by the object list
    Spacedock* spacedock = nullptr;  // owned by the object list
    PtrList controlledStars{};
    uint32_t nextGrowthDate = 0;
    uint16_t discoveredMask = 0;
    uint16_t cityLevel = 0;
    uint32_t nextMonthDate = 0;
    JumpGate* jumpGate = nullptr;  // owned by the object list
    BuildQueue productionQueue;
    char ratingsText[64] = {};  // the last GetMissionText
};

// Makes a world owned by the object list on the planet record; none for a record the table
// does not have.
World* WorldInit(int8_t owner, int8_t portrait, int32_t recordIndex, int32_t initialPopulation, int32_t placed);
int32_t WorldSizeRating(const World* world);
int32_t WorldResearchOutput(const World* world, int32_t raw);
int32_t WorldProductionOutput(const World* world, int32_t raw);
// A computer's world under attack by three or more ships (a planet killer counts for eleven) on
// attack or capture missions against its system asks for help, unless one of its owner's ships
// is still on a visit's departure.
int32_t WorldCallsForHelp(World* world);
// A weak world: fewer than 50 people, fewer components than half its places, or fewer than five
// weapons on its first side.
int32_t WorldIsVulnerable(const World* world);
// Percent 1..25: one spy's odds against the world; 0 without an owner.
int32_t WorldSpyChance(const World* world);
// The odds that at least one of spies succeeds.
int32_t WorldSpyCatchChance(const World* world, int32_t spies);
// Turns the governor's training percentages into counts when the owner can pay for it; with no
// percentages set they are taken from the current counts.
void WorldApplyTrainingMix(World* world);
// The people the world gains at its next growth date: 0 at its limit, else 1 and more with
// fertility drugs or cloning.
int32_t WorldGrowthAmount(const World* world);
// Nonzero once the player has discovered the world; 0 for a negative player.
int32_t WorldSeenBy(const World* world, int32_t player);
// The player discovers the world: the planet scanned, the mask bit set, a human learning the
// star system, and the first meeting when the two races have not met.
void WorldDiscoveredBy(World* world, int32_t player);

// Saved-game load, once every body is read: each city, gate and dock a world names links back to
// it and to no other. False refuses the file.
bool CheckLoadedWorldParts();
// A refused load's object about to go: the links between the file's objects are dropped first,
// so none is followed into an object already gone.
void UnlinkLoadedObject(SpaceObject* object);
