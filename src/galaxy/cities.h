// City and Spacedock: the stationary parts of a world. Cities hold the world's people and fire
// its weapons; the spacedock builds and repairs its ships. Worlds make them and end them.
#pragma once
#include <cstdint>

#include "galaxy/space_object.h"

struct AttackEvent;
struct HitResult;
class TechnologyItem;
class World;

class City : public SpaceObject {
public:
    // Named after its world's planet and index unless a saved game is being loaded.
    City(World* world, int32_t index, int32_t x, int32_t y);
    // Taken out of play, the city leaves no unit of its system pointing at it.
    ~City() override;
    int32_t GetStarIndex() const override { return star; }
    void SetStarIndex(int32_t value) override { star = value; }
    void GetPosition(int32_t* outX, int32_t* outY) const override {
        *outX = x;
        *outY = y;
    }
    const char* GetKindName() const override { return "City"; }
    // Both in play, different owners: as the city's owner treats the other unit.
    int32_t IsHostileTo(const SpaceObject* other) const override;
    int32_t IsStationary() const override { return 1; }
    int32_t NeedsTick() override { return 0; }
    int32_t GetNavalRating() override;
    int32_t GetCondition() const override { return people * 2; }
    // "%s City %s" with the world's planet name and Alpha..Delta.
    void BuildName() override;
    // The city level's type name made singular, then "Population: %d".
    int32_t GetInfoText() override;
    // A hit on the city passes to the world's shields, armor, components and people.
    int32_t OnAttacked(AttackEvent* attack) override;
    // An emptied city leaves play with its side's shields when the attack ends.
    void ClearAttacker(AttackEvent* attack) override;
    // Caps the hit at what the world's components can still take, percent-raised by the city
    // level's protection; returns the excess.
    int32_t AbsorbWithShields(HitResult* hit) override;
    // The world's point defence meets a shot at any of its cities.
    void InterceptIncomingShot(AttackEvent* attack) override;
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
    int16_t heat = 0;
    int32_t star = -1;  // its world's system while it stands in it
};

// After the boarding of an assault on the city: the people the world's owner before it
// (`formerOwner`) lost since `before` are booked against the attacker, and a governor whose world
// is left at 25% or less of its planet's size value is asked to evacuate.
void CityAfterAssault(City* city, int32_t formerOwner, int32_t attackerOwner, int32_t before);

// 1 when the city's world has armor; otherwise 0 when strict, else whether a charged shield
// guards the city's side.
int32_t CityIsProtected(City* city, int32_t strict);

// The protection percent of city level 0..3 ("Cit1".."Cit4").
int32_t CityLevelProtection(int32_t level);

class Spacedock : public SpaceObject {
public:
    explicit Spacedock(World* world);
    int32_t GetStarIndex() const override;
    void GetPosition(int32_t* outX, int32_t* outY) const override;
    const char* GetKindName() const override { return "Port"; }
    int32_t IsStationary() const override { return 1; }
    int32_t IsTargetable() const override { return 0; }
    // Follows its world's owner, repairs itself and, once a month, works on the docked ship's
    // first refit item (spacedocks.cpp).
    void Tick() override;
    // Lets go of a ship that is gone, done and away from the world, or changed hands.
    void PeriodicUpdate() override;
    // "%s docked" while a ship is docked.
    int32_t GetInfoText() override;
    int32_t GetCondition() const override;
    // Hits add up by the dock type's damage unit until it is destroyed.
    int32_t OnAttacked(AttackEvent* attack) override;
    void ClearAttacker(AttackEvent* attack) override;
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
    int32_t worldPlanet = -1;  // its world's planet record
    int32_t dockDamage = 0;
    uint32_t nextWorkDate = 0;
    int32_t workLeft = 0;
    int32_t paidCost = 0;
};

// The build item "Por1".."Por4" of a dock type.
const TechnologyItem* SpacedockPortType(int32_t type);
// Percent of the world's production the dock turns into refit work: 50 + 25 x type.
int32_t SpacedockEfficiency(const Spacedock* dock);
// Whole months refit request i of the docked ship still needs; 0 without a world.
int32_t SpacedockItemTime(const Spacedock* dock, const SpaceObject* ship, int32_t index);
// Pays for the ship's first request when the owner can afford it; nothing starts otherwise.
void SpacedockStartItem(Spacedock* dock);

// Lets the docked ship go, keeping what was paid. Unless forced, a live ship at the dock's world
// is sent thrusting to a random point clear of the dock.
void SpacedockReleaseShip(Spacedock* dock, int32_t force);

// A ship's docking requests are its captain's install codes (with the replaced codes beside them);
// a dock works on request 0 of the ship it holds (spacedock_requests.cpp).
int32_t SpacedockHasShip(const Spacedock* dock, const SpaceObject* ship);
// Docks the ship, with nothing paid yet for its first request, only while its captain has install
// codes; 1 when docked.
int32_t SpacedockAttachShip(Spacedock* dock, SpaceObject* ship);
// Cancels request i of the docked ship; request 0, the item in work, refunds what the dock was
// paid for it. Nothing for an index outside the requests.
void SpacedockCancelItems(Spacedock* dock, SpaceObject* ship, int32_t index);
// Takes request index off the ship's install codes, replaced codes and plan operations.
void SpacedockDropRequest(SpaceObject* ship, int32_t index);
// Moves request index one place up (direction 0) or down (1).
void SpacedockMoveItem(Spacedock* dock, SpaceObject* ship, int32_t index, int32_t direction);
