// The star-system records: one per star of the galaxy plus a last one for the galaxy map, each
// with its mobile and its stationary objects, the masks of who knows, explored and disputes it,
// presence counts, the view origin and a timed state; discovery, revealing stars, block 9.
// The date-unit update, drawing, navigation and combat walk them; galaxy generation fills them.
#pragma once
#include <cstdint>

#include "engine/growable_arrays.h"

class FieldReader;
class FieldWriter;
class SpaceObject;
class World;
struct Destination;

struct StarSystem {
    StarSystem();
    // Deletes every object of both lists, then counts the record out.
    ~StarSystem();
    // Deletes every object of the mobile list, then of the stationary list, one at a time from
    // the front (each destructor takes its object out of the list).
    void DeleteObjects();
    StarSystem(const StarSystem&) = delete;
    StarSystem& operator=(const StarSystem&) = delete;

    SpaceObject* focusObject = nullptr;
    SpaceObject* selectedObject = nullptr;
    PtrList mobile;      // SpaceObject pointers whose IsStationary is 0, in the order they joined
    PtrList stationary;  // planets, worlds, cities, the sun, jump objects...
    uint16_t systemIndex = 0;
    int16_t attackCount = 0;
    uint32_t attackerMask = 0;
    uint8_t orientation = 1;  // 0 turns the solar view by 180 degrees
    uint8_t mineCount = 0;
    uint8_t planetCount = 0;
    uint8_t debrisCount = 0;
    int32_t extent[2] = {};
    int32_t viewOrigin[2] = {};
    uint32_t revealed = 0;
    uint16_t knownMask = 0;
    uint16_t disputeMask = 0;
    uint8_t reserved[2] = {};
    uint8_t hasWorld = 0;
    uint8_t reserved2 = 0;
    uint32_t exploredMask = 0;
    uint32_t timedStateEnd = 0;
    PtrArray presenceCounts{};
    PtrArray shipCounts{};
    SpaceObject* world = nullptr;  // a World, not owned
};

// Stars not yet revealed on the galaxy map.
extern int32_t UnrevealedStarCount;

// Makes count records for the stars and one for the galaxy map; the old ones go first.
void CreateStarSystems(int32_t starCount);
// Deletes every record and every object in them.
void DestroyStarSystems();
// None for an index outside the table.
StarSystem* GetStarSystem(int32_t index);
// Number of records (the stars and the galaxy view's record).
int32_t GetStarCount();
// The galaxy map's record (the last one).
StarSystem* GalaxyRecord();

void StarSystemSetOrigin(StarSystem* system, int32_t x, int32_t y);
void StarSystemSetExtent(StarSystem* system, int32_t a, int32_t b);
void StarSystemAddObject(StarSystem* system, SpaceObject* object);
// Takes the object out of its list; nothing when it is not there.
void StarSystemRemoveObject(StarSystem* system, SpaceObject* object);
void StarSystemIncPresence(StarSystem* system, int32_t player);
void StarSystemDecPresence(StarSystem* system, int32_t player);
void StarSystemIncShips(StarSystem* system, int32_t player);
void StarSystemDecShips(StarSystem* system, int32_t player);
// The player's count, 0 for none or an id outside the array.
int32_t GetSystemTallyA(const StarSystem* system, int32_t player);
int32_t GetSystemTallyB(const StarSystem* system, int32_t player);
// "Galaxy" for the galaxy record, else the star's name.
const char* StarSystemName(const StarSystem* system);
// The owner of the system's star; 0 for the galaxy record or a star without one.
int32_t StarSystemOwner(const StarSystem* system);
// A World stands in the system (its flag, or one among its stationary objects).
bool SystemHasWorld(const StarSystem* system);
// The system's World when it has one.
World* StarSystemWorld(const StarSystem* system);
// The live, visible object of the stationary list at place's point: a City at once (searching
// from the end), else the one nearest the front; beacons and jump objects skipped on request.
SpaceObject* FindObjectAt(const StarSystem* system, const Destination& place, int32_t player, int32_t skipBeacons);
// 1 for player < 1, and for a missing system; else the player's known bit.
int32_t StarSystemKnownTo(const StarSystem* system, int32_t player);
void StarSystemDiscover(StarSystem* system, int32_t player);
int32_t StarSystemExploredBy(StarSystem* system, int32_t player, int32_t value);
// The player's explored bit again: set once every live planet and world of the system is scanned.
int32_t StarSystemRecheckExplored(StarSystem* system, int32_t player);
int32_t StarSystemPresentTo(const StarSystem* system, int32_t player);
uint32_t StarSystemPresenceMask(StarSystem* system);
void StarSystemSetPresent(StarSystem* system, int32_t player);
// Reveals the stars within range parsecs (twice that at computer skill 0).
void RevealNearbyStars(StarSystem* system, int32_t range);
// The stars a ship's sensors show from the system: two parsecs a point of sensor value.
void RevealInSight(StarSystem* system, int32_t sensorValue);
void MarkStarRevealed(StarSystem* system);
void StarSystemStartTimer(StarSystem* system, int32_t duration);
int32_t StarSystemTimeLeft(const StarSystem* system);
// A system point of the current view to screen pixels, in place.
void StarSystemToScreen(const StarSystem* system, int32_t* x, int32_t* y);
// A point measured from the view centre back to system coordinates.
void StarSystemFromScreen(const StarSystem* system, int32_t* x, int32_t* y);
void StarSystemFlipToScreen(const StarSystem* system, int32_t* x, int32_t* y);
// Turns the system's solar view between north up and south up; nothing for none.
void StarSystemFlipOrientation(StarSystem* system);
int32_t ScreenSideOffset(const StarSystem* system, int32_t angle);
