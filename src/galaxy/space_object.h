// SpaceObject: the base of everything placed in a star system, with the fields and operations the
// date-unit update relies on (life state, owner, class letter, tick, periodic update, move step).
// The concrete classes (ships, worlds, monsters, ...) derive from it; the object list owns them.
#pragma once
#include <cstdint>

class Commander;
struct ComponentSet;
struct Navigator;

// Life states; live means LifeLimbo and above.
enum LifeState : int8_t {
    LifeRemoved = 0,
    LifeBeingDestroyed = 1,
    LifeHidden = 2,
    LifeLimbo = 3,
    LifeDisrupted = 4,
    LifeNormal = 5,
};

class SpaceObject {
public:
    SpaceObject(char kindLetter, int8_t owner);
    // Takes the object off the deferred-deletion lists and out of the object list.
    virtual ~SpaceObject();
    SpaceObject(const SpaceObject&) = delete;
    SpaceObject& operator=(const SpaceObject&) = delete;

    virtual int32_t GetStarIndex() const = 0;
    // Once per date unit, before any object's periodic update.
    virtual void Tick() = 0;
    virtual void PeriodicUpdate() = 0;
    // Every frame between date units: game time since the unit started, and its start time.
    virtual void MoveStep(uint32_t elapsed, uint32_t periodStart) = 0;
    // Stronger units come first when the prompt queue is sorted.
    virtual int32_t GetNavalRating() = 0;
    // Whether the object takes part in the date unit's tick.
    virtual int32_t NeedsTick() = 0;
    // Galaxy position; the kinds that have one override it (the base reports the origin).
    virtual void GetPosition(int32_t* x, int32_t* y) const {
        *x = 0;
        *y = 0;
    }
    virtual const char* GetName() const { return ""; }
    // The parts of a unit; none for the objects that are not units.
    virtual ComponentSet* GetComponentSet() { return nullptr; }
    virtual Navigator* GetNavigator() { return nullptr; }
    virtual Commander* GetCommander() { return nullptr; }

    char kindLetter;
    int8_t owner;
    // Kind flags: 1 city, 2 fighter, 4 freighter, ..., 1024 starship, 2048 world, 4096 colony ship.
    uint32_t kindFlags = 0;
    int8_t lifeState = LifeNormal;
    // Recycled through a pool instead of being deleted.
    uint8_t keep = 0;
};

// Not null, not pending deletion, and in life state 3 to 5.
bool IsLiveObject(const SpaceObject* object);
