// The Dealer's raid sites: one per star system a civilization holds, with the freighter that
// collects there and the pirate that raids it. The Dealer's monthly step places them; block 8 of
// the saved game holds the list and its three counters.
#pragma once
#include <cstdint>
#include <vector>

class SpaceObject;

struct PirateRaidSite {
    uint32_t monthsWithoutFreighter = 0;
    uint32_t raidAge = 0;
    uint32_t collectionYear = 0;
    uint8_t reserved[4] = {};
    int16_t star = 0;
    int16_t homeFlag = 0;
    SpaceObject* freighter = nullptr;  // not owned
    SpaceObject* pirate = nullptr;
    SpaceObject* world = nullptr;
};

// In list order.
extern std::vector<PirateRaidSite> PirateRaidList;
extern uint32_t PirateSiteCount;
extern uint16_t PirateFreighterCount;
extern uint16_t PirateHomeSiteCount;

// The reset before a new game or a load.
void ClearPirateRaids();
