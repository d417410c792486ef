// The Dealer's sites: one record for every star system a civilization's world lives in or
// controls, kept sorted by star. Worlds add and remove their sites; the monthly walk, freighters
// and pirate placement build on these records.
#pragma once
#include <cstdint>
#include <vector>

class Player;
class SpaceObject;

// A site's pirate with its registry serial: a pirate that died away from its site may stay
// recorded, but once its object is freed it reads as none, never as whatever reuses the address.
struct SitePirateRef {
    SpaceObject* object = nullptr;
    uint32_t serial = 0;
    // The recorded pirate while its object exists, else none.
    SpaceObject* Get() const;
    void Set(SpaceObject* pirate);
};

struct PirateRaid {
    uint32_t monthsWithoutFreighter = 0;
    uint32_t raidAge = 0;
    uint32_t collectionYear = 0;
    uint8_t reserved[4] = {};
    int16_t star = 0;
    int16_t homeFlag = 0;  // 1 the world's own system, 0 a system it controls
    SpaceObject* freighter = nullptr;  // not owned
    SitePirateRef pirate;
    SpaceObject* world = nullptr;
};

// Sites with a freighter.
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
// Moves the site's live pirate on to the longest-waiting resource site (raid age above 12, no
// pirate, not guarded against pirates) of the owner of the system the pirate is in; the old
// site loses its pirate. The new site's star, or -1 for none.
int32_t PirateRaidNextTarget(int32_t star);
// The site of the star loses its pirate and its raid age starts again.
void PirateRaidClear(int32_t star);
// The number of the player's freighters.
int32_t PlayerFreighterCount(const Player* player);
