// The Dealer's sites: one record for every star system a civilization's world lives in or
// controls, kept sorted by star. Worlds add and remove their sites; the monthly walk, freighters
// and pirate placement build on these records.
#pragma once
#include <cstdint>
#include <vector>

class SpaceObject;

struct PirateRaid {
    uint32_t monthsWithoutFreighter = 0;
    uint32_t raidAge = 0;
    uint32_t collectionYear = 0;
    uint8_t reserved[4] = {};
    int16_t star = 0;
    int16_t homeFlag = 0;  // 1 the world's own system, 0 a system it controls
    SpaceObject* freighter = nullptr;  // not owned
    SpaceObject* pirate = nullptr;
    SpaceObject* world = nullptr;
};

// Sites a freighter collects at, kept by the freighters.
extern uint16_t PirateFreighterCount;

// A site for the star with its world; nothing when the star has one already.
void PirateRaidAdd(int32_t star, SpaceObject* world, int32_t homeFlag, SpaceObject* pirate);
// Takes the star's site away, its pirate handed back when asked; nothing without a site.
void PirateRaidRemove(int32_t star, SpaceObject** pirateOut);
PirateRaid* GetPirateRaid(int32_t star);
// The site's live pirate while it stays on its raid (not kept out, not leaving); else none.
SpaceObject* PirateRaidShip(int32_t star);
// The n-th site in star order; none past the end.
PirateRaid* PirateRaidAt(int32_t n);
int32_t PirateRaidCount();
int32_t PirateHomeSiteCount();
// The site's world gets a freighter working the site's star, at the level of the star's owner;
// nothing when it has one.
void PlaceSiteFreighter(PirateRaid* site);
// The site's freighter retires into the pool.
void RetireSiteFreighter(PirateRaid* site);
// A freighter being deleted: no site keeps it.
void ForgetSiteFreighter(const SpaceObject* freighter);
// A freighter has strayed far from home: a resource site lets it go unless it is on screen.
void PirateRaidFreighterStrayed(int32_t star);
// Every site goes (the Dealer's end and a new game).
void ClearPirateRaids();
// A saved game's sites in place of the running ones: refused (nothing changed) unless they
// stand in strictly ascending star order.
bool ReplacePirateRaids(const std::vector<PirateRaid>& sites);
// The star of another site for a pirate leaving its raid at star, -1 for none. No raid sends
// pirates on yet: always -1.
int32_t PirateRaidNextTarget(int32_t star);
// The site of the star loses its pirate; pirates are not placed at sites yet, so nothing changes.
void PirateRaidClear(int32_t star);
