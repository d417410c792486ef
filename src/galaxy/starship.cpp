/*
 * Builds starships, names and enlarges them, and carries them through the two recurring updates,
 * Tick and PeriodicUpdate, and through unpaid upkeep. The constructor joins a new ship to its star
 * system and its player, then gives it components, a navigator and a captain; a ship made while
 * loading skips the joining. Tick handles repair, arrival at an own world and crew requests, while
 * PeriodicUpdate handles limbo, the end of battles, departure and service planning. They share
 * lifeState, the crew counts and hadContacts, whose fall from set to clear marks the end of a
 * battle. The destructor undoes the joining, so the star index and owner must still be right when
 * a ship dies.
 */
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"

#include <cstdio>
#include <cstring>

#include "command/commander.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "command/ship_captain.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "galaxy/object_list.h"
#include "galaxy/repair_requests.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship_design.h"
#include "galaxy/starship_experience.h"
#include "galaxy/starship_limbo.h"
#include "galaxy/world.h"
#include "players/focus_unit.h"
#include "players/hail_state.h"
#include "players/player_artifacts.h"
#include "players/player_colours.h"
#include "players/player_services.h"
#include "players/players.h"
#include "players/tech_abilities.h"
#include "players/upkeep_problems.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/galaxy_grid.h"
#include "shell/game.h"
#include "shell/game_options.h"
#include "shell/saved_game.h"
#include "shell/sound_table.h"
#include "technology/component_set.h"
#include "technology/components/crew_supply.h"
#include "technology/components/repair.h"
#include "technology/components/tractor.h"
#include "technology/research_state.h"
#include "technology/technology_item.h"

// The three tables are indexed by hullClass and must keep the same order. Component places rise by
// 2 per class, and StarshipUpsizeHull relies on that fixed step.
const char* const HullClassNames[HullClassCount] = {"Scout", "Gunboat", "Corvette", "Frigate", "Destroyer", "Cruiser"};
const int32_t HullCrewCapacity[HullClassCount] = {20, 25, 30, 35, 40, 45};
const int32_t HullComponentPlaces[HullClassCount] = {10, 12, 14, 16, 18, 20};

namespace {

constexpr int32_t CashForSkilledCrew = 2000;
constexpr uint32_t FastTurnFlag = 0x10000;
constexpr uint32_t FoldDriveFlag = 0x400;
constexpr uint32_t CrewAutomation = 32;
// An amount aboard with this value is not paid out on arrival at an own world.
constexpr uint16_t NoDebrisMoney = 0xFFFF;
// Visitors leave by jumping toward this galaxy point.
constexpr int32_t DepartureX = 10000, DepartureY = 10000;
// Departure stages count up to this value: the jump order sets stage 4, so the fourth update after
// it reaches 8 and ends the ship even if it never got to its goal.
constexpr uint8_t DepartureLeaving = 8;
constexpr int32_t CrewRequestPercent = 26;

// Limits the upper end only; callers pass values that are not negative.
int32_t Capped(int32_t value, int32_t rest) { return value > rest ? rest : value; }

// Gives null for no place, for a place without the world flag and for another owner's world, so
// callers need just one test.
World* OwnWorld(SpaceObject* place, int32_t owner) {
    return place && (place->kindFlags & KindWorld) && place->owner == owner ? static_cast<World*>(place) : nullptr;
}

int32_t DriveCount(ComponentSet* set) {
    return set ? static_cast<int32_t>(GetCategoryList(set, ListDrives).size()) : 0;
}

void QueueShipNews(Starship* ship, const char* text) {
    QueueEventMessage(text, PlayerColour(ship->owner, -1), UiColours[Grey], 0, 1, ship);
}

}  // namespace

// Order matters here: the hull class must be set before the name, the component places and the
// crew capacity are taken from it, and the commander must exist before the crew mix is drawn.
Starship::Starship(const char* shipName, int8_t ownerId, int32_t star, int32_t px, int32_t py, int32_t shipClass,
                   uint16_t icon, uint8_t shipPortrait)
    : SpaceObject('s', ownerId) {
    // A ship made while loading is filled by its saved form: it joins nothing and draws only
    // what the record keeps.
    const bool loading = LoadingGame != 0;
    starIndex = star;
    if (!loading)
        if (StarSystem* const system = GetStarSystem(star)) StarSystemAddObject(system, this);
    x = px;
    y = py;
    // Classes of 6 and more become 5, which keeps the table lookups below in range. The lower end
    // is not limited, so shipClass must be 0 or more.
    hullClass = static_cast<int16_t>(shipClass >= HullClassCount ? HullClassCount - 1 : shipClass);
    iconValue = static_cast<int16_t>(icon);
    portrait = static_cast<int8_t>(shipPortrait);
    crewAdvicePending = loading ? 0 : 1;
    Player* const player = GetPlayer(owner);
    if (!loading && player && player->human) awaitsConfiguration = 1;
    // The kind follows from the name, while the choice of captain further down follows from owner
    // 0. A pirate needs both.
    kindFlags = shipName && std::strcmp(shipName, "Pirate") == 0 ? KindPirateShip : KindStarship;
    SetName("");
    if (!loading) NameStarship(shipName);
    componentSet = std::make_unique<ComponentSet>();
    ComponentSetInit(componentSet.get(), HullComponentPlaces[hullClass], this);
    crewCapacity = HullCrewCapacity[hullClass];
    navigator = std::make_unique<Navigator>(this);
    NavigatorInit(navigator.get());
    // One draw sets both headings, so they start equal, at a multiple of 182 between 0 and 65338.
    navigator->heading = navigator->desiredHeading = Random(360) * 182;
    hailState = std::make_unique<HailState>();
    if (!loading) {
        PlayerAddStarship(player, this);
        ApplyTechAbilities(player, this);
        UpdateObjectBeneath();
        hailState->value = player ? static_cast<uint32_t>(player->speakerStyle) : 0;
    }
    if (owner != 0) {
        // The captain's style is drawn from 0 to 2, and a draw that misses the player's own play
        // style is replaced by it one time in three. With even draws the player's style comes up
        // 1/3 + 2/3 * 1/3, or 5 times in 9.
        int32_t style = Random(3);
        if (!loading && player && style != player->playStyle && Random(3) == 0) style = player->playStyle;
        const int32_t mode = owner != 1 ? 2 : (ControlLevel > 0 ? 1 : 0);
        auto captain = std::make_unique<ShipCaptain>(mode, style);
        if (!loading && player && player->research) captain->researchStamp = player->research->itemsVersion;
        commander = std::move(captain);
        // Must follow the commander assignment, since StarshipInitCrewMix returns at once for a
        // ship without one.
        if (!loading) StarshipInitCrewMix();
    } else {
        commander = std::make_unique<PirateCaptain>(star);
    }
    ExperienceLevelCount();
    if (player && player->advantage == AdvantageCombat) StarshipResetCombatExperience(this);
    // Comes last, when components, crew mix and captain are in place. On skill tier 0 a computer
    // player does this for about one new ship in ten, on other tiers for each.
    if (!loading && player && !player->human && UnitArtifactCount(player) &&
        (ComputerSkillTier(0) != 0 || Random(10) == 0))
        SpendArtifactsOnNewShip(player);
}

void Starship::SpendArtifactsOnNewShip(Player* player) {
    // Each code again only while the last try worked.
    const auto spend = [&](const char* code, int32_t times) {
        // The use itself is the loop condition, so the first failure ends the attempts for that
        // code and times is only an upper limit.
        for (int32_t i = 0; i < times && UseArtifactByCode(player, this, code); ++i) {}
    };
    spend("BeGe", 2);
    spend("BeSh", 1);
    spend("BeAr", 1);
    spend("BeFi", 2);
    if (StarshipExperiencePercent(this) < 100) spend("Expe", 1);
}

// The members are still alive in this body, so the commander can be used. The mission is dropped
// before the ship leaves its player's list, and both steps need a valid owner; leaving the star
// system does not.
Starship::~Starship() {
    lifeState = LifeBeingDestroyed;
    if (StarSystem* const system = GetStarSystem(starIndex)) StarSystemRemoveObject(system, this);
    Player* const player = GetPlayer(owner);
    if (!player) return;
    // A lost ship gives its errand back so another unit can take it.
    if (!GameResetting && kindFlags == KindStarship && commander && commander->mission != MissionNone)
        commander->SetMission(this, MissionNone, 0);
    PlayerRemoveStarship(player, this);
}

// Null or empty text leaves the name as it is. On a Frigate, "Hope" gives "Frigate Hope" and
// "Pirate" gives "Pirate Frigate"; hullClass must be current before the call.
void Starship::NameStarship(const char* text) {
    if (!text || !*text) return;
    char full[96];
    if (std::strcmp(text, "Pirate") == 0) std::snprintf(full, sizeof full, "Pirate %s", HullClassNames[hullClass]);
    else std::snprintf(full, sizeof full, "%s %s", HullClassNames[hullClass], text);
    SetName(full);
}

void Starship::StarshipUpsizeHull() {
    if (hullClass >= HullClassCount - 1) return;
    ++hullClass;
    // The text after the first blank is kept and gets the new class name in front: "Scout Hope"
    // becomes "Gunboat Hope". A name without a blank stays unchanged.
    const char* const blank = std::strchr(GetName(), ' ');
    if (blank) {
        char rest[NameBufferSize];
        std::snprintf(rest, sizeof rest, "%s", blank + 1);
        NameStarship(rest);
    }
    if (componentSet) GrowComponentArray(componentSet.get(), 2);
    designFreeSpace = static_cast<uint8_t>(designFreeSpace + 2);
    // Taken before crewCapacity is overwritten. The extra places go to the last crew kind,
    // Unskilled, so the mix still adds up to the capacity: from Scout to Gunboat it grows by 25 -
    // 20 = 5.
    const int32_t grown = HullCrewCapacity[hullClass] - crewCapacity;
    crewCapacity = HullCrewCapacity[hullClass];
    crewMix[CrewKinds - 1] = static_cast<uint8_t>(crewMix[CrewKinds - 1] + grown);
    // Over a world the larger crew is taken on at once.
    SpaceObject* const beneath = GetPlanetBeneath(this);
    if (beneath && beneath->kindFlags == KindWorld) ResupplyCrew(this, beneath);
}

// Sets the wanted mix, not the people aboard. The five entries add up to crewCapacity: each
// skilled group is drawn from what the earlier ones left, and Unskilled takes the remainder.
void Starship::StarshipInitCrewMix() {
    const Player* const player = GetPlayer(owner);
    if (owner == 0 || !commander) return;
    const int32_t cap = crewCapacity;
    std::memset(crewMix, 0, sizeof crewMix);
    crewMix[4] = static_cast<uint8_t>(cap);
    const int32_t tier = ComputerSkillTier(0);
    if (player && !player->human && tier != 0 && player->cash > CashForSkilledCrew) {
        int32_t s;
        // Below 90 percent wisdom scientists get a large share, and small hulls the largest. A
        // Scout of 20 on tier 2 draws 15 + 0..5, so it may be all scientists; a Frigate of 35
        // draws 8 + 0..8.
        if (WisdomPercent(player->research.get(), 0) < 90) {
            if (hullClass >= 2) s = cap / 4 + Random(cap / 4 + 1);
            else if (tier == 2) s = cap * 3 / 4 + Random(cap / 4 + 1);
            else s = cap / 2 + Random(cap / 2 + 1);
        } else {
            s = Random(6);
        }
        int32_t rest = cap - s;
        int32_t n = 0, e = 0, k = 0;
        if (rest > 0) {
            // Without hostile players the navy gets 2 to 7 places. Otherwise its share depends on
            // hull and tier: with 27 places left, a Frigate on tier 2 draws 20 + 0..6.
            if (GetHostileCount(player->relations.get()) == 0) n = Random(6) + 2;
            else if (hullClass < 3) n = rest / 4 + Random(rest / 4 + 1);
            else if (tier == 2) n = rest * 3 / 4 + Random(rest / 4 + 1);
            else n = rest / 2 + Random(rest / 2 + 1);
            n = Capped(n, rest);
            rest -= n;
        }
        if (rest > 0) {
            e = Capped(tier == 2 ? Random(12) : Random(6), rest);
            rest -= e;
        }
        if (rest > 0) k = Capped(tier == 2 ? Random(6) : Random(3), rest);
        // The array follows the order of the crew kinds, which is not the order of drawing: navy
        // is drawn second but stored fourth.
        const int32_t mix[CrewKinds] = {s, e, k, n, cap - (s + e + k + n)};
        for (int32_t i = 0; i < CrewKinds; ++i) crewMix[i] = static_cast<uint8_t>(mix[i]);
    }
    // Forgetting the place beneath makes the next Tick treat an own world there as a new arrival,
    // which pays out cargo and may take on crew.
    lastPlanetBeneath = nullptr;
}

Starship* StarshipInit(const char* name, int8_t owner, int32_t star, int32_t x, int32_t y, int32_t hullClass,
                       uint16_t iconValue, uint8_t portrait) {
    // The constructor has already joined the ship to its system and player; this adds it to the
    // object list, which owns it from then on.
    auto* const ship = new Starship(name, owner, star, x, y, hullClass, iconValue, portrait);
    AddSpaceObject(ship);
    return ship;
}

Starship* AsStarship(SpaceObject* object) {
    return object && (object->kindFlags & KindStarship) ? static_cast<Starship*>(object) : nullptr;
}

int32_t Starship::GetCarriedCount() const { return componentSet ? PtrListCount(&componentSet->targets) : 0; }

void StarshipDockRequest(Starship* ship) {
    if (!ship) return;
    const Player* const player = GetPlayer(ship->owner);
    Commander* const commander = ship->commander.get();
    const SpaceObject* const beneath = GetPlanetBeneath(ship);
    if (!player || !player->human || !commander || !beneath || beneath->kindFlags != KindWorld ||
        beneath->owner != ship->owner)
        return;
    if (commander->mission == MissionNone) {
        // A mission that is already pending is left alone, so repeated requests do not replace it.
        if (commander->pendingMission == MissionNone) commander->SetMission(ship, 1, 0);  // Home
        return;
    }
    Navigator* const navigator = ship->navigator.get();
    if (!navigator || navigator->orderKind == 0 || navigator->orderKind == 2 || navigator->orderKind == 3) return;
    // Full stop, aimed at the hooked place; as an order, so the next update does not take the
    // pending one back.
    Destination place;
    if (const Destination* const hook = GetHookedObject()) place = *hook;
    SetNavOrder(navigator, NavOrderFullStop, place);
}

int32_t StarshipTurnRate(const Starship* ship) {
    // Runs from 15 for a Scout down to 5 for a Cruiser, or 30 down to 10 with the flag, so it
    // stays above zero for all six classes.
    const int32_t rate = 15 - 2 * ship->hullClass;
    return HasUnitFlags(ship, FastTurnFlag) ? 2 * rate : rate;
}

int32_t Starship::GetNavalRating() { return StarshipNavalRating(this); }

void Starship::Tick() {
    ComponentSet* const set = componentSet.get();
    // Repairs come before the player check, so they also run for a ship whose owner has no player
    // record. Leftover extras keep them running in other life states than normal.
    if (set && ((lifeState == LifeNormal && set->installed > 0) || !set->extras.empty())) {
        const Personnel people = StarshipCrewRecord(this);
        RepairComponents(set, PersonnelOutput(&people, 1), HullCrewCapacity[hullClass], crew[1]);
        ClearSatisfiedRepairRequests(this);
        // The armour request is met once every side the design protects has a shield.
        if (owner == HumanPlayerId && IsRequestHeld(commander.get(), RequestProtection)) {
            // Bit 0 stands for side 0 and bit 1 for side 1. With a value of 2 only side 1 needs a
            // shield; with 0 nothing is missing and the request is cleared at once.
            const int32_t sides = StarshipArmoredSides(this);
            bool undone = false;
            for (int32_t side = 0; side < 2; ++side)
                if ((sides & (1 << side)) && set->shieldsPerSide[side] == 0) undone = true;
            if (!undone) ClearUpgradeRequest(commander.get(), RequestProtection);
        }
    }
    Player* const player = GetPlayer(owner);
    if (!player) return;
    // Remembered before the base Tick, so that contacts ending during it can be noticed
    // afterwards; the stance then goes to 1.
    const int8_t had = hadContacts;
    SpaceObject::Tick();
    if (had && !hadContacts && stance != 1) stance = 1;
    if (set) {
        set->x = x;
        set->y = y;
    }
    // Worked out anew on each Tick, so a larger hull or a changed unit flag takes effect without
    // further calls.
    if (navigator) navigator->turnLimit = StarshipTurnRate(this);

    SpaceObject* const beneath = GetPlanetBeneath(this);
    World* const home = OwnWorld(beneath, owner);
    // Arrival at an own world; a crewless ship keeps arriving until it has a crew.
    if (home && (beneath != lastPlanetBeneath || StarshipCrewTotal(this) == 0)) {
        if (resourcesAboard != 0 && resourcesAboard != NoDebrisMoney) {
            if (player->human) PlayGameSound(SoundCash);
            player->cash += resourcesAboard;
            // Clearing the amount prevents a second payment, since a crewless ship enters this
            // branch on each Tick over its world.
            resourcesAboard = 0;
        }
        if (!player->human && UnitFindArtifact(player, "Upsz")) UseArtifactByCode(player, this, "Upsz");
        if (player->automationBits & CrewAutomation) {
            // Counted before the resupply, because only a change from nobody to somebody aboard
            // returns the ship to normal life.
            const int32_t before = StarshipCrewTotal(this);
            ResupplyCrew(this, home);
            if (before == 0 && StarshipCrewTotal(this) > 0) lifeState = LifeNormal;
        }
    }
    // Stored after the arrival test has used the old value and before the early return below. It
    // is set over any place or none, so leaving a world and coming back counts as a new arrival.
    lastPlanetBeneath = beneath;

    Commander* const captain = commander.get();
    if (!captain || !(TestRequestBits(captain, RequestCrew) || IsRequestHeld(captain, RequestCrew))) return;
    const int32_t total = StarshipCrewTotal(this);
    const int32_t pct = crewCapacity > 0 ? total * 100 / crewCapacity : 0;
    // A held request ends once anyone is aboard, and turns into a plain request bit if the crew is
    // still under 26 percent. The bit is withdrawn at 26 percent: with a capacity of 20, 5 people
    // are 25 percent and keep it, 6 are 30 and clear it.
    if (IsRequestHeld(captain, RequestCrew) && total > 0) {
        ClearUpgradeRequest(captain, RequestCrew);
        if (!TestRequestBits(captain, RequestCrew) && pct < CrewRequestPercent) SetRequestBits(captain, RequestCrew);
    }
    if (TestRequestBits(captain, RequestCrew) && pct >= CrewRequestPercent) ClearRequestBits(captain, RequestCrew);
}

namespace {

// Experience turns into combat maneuvers once a battle is over.
void UpdateExperienceLevel(Starship* ship, const Player* player) {
    const int32_t old = ship->experienceLevel;
    const int32_t count = ExperienceLevelCount();
    // One level stands for two maneuvers, which is why the messages double the difference.
    // Doubling before the division keeps precision: if divisor times count is 50, an experience of
    // 30 gives 60 / 50 = 1, and 100 gives 4.
    int32_t level = ship->combatExperience * 2 / (StarshipExperienceDivisor(ship) * count);
    if (level > count) level = count;
    ship->experienceLevel = static_cast<int16_t>(level);
    if (!player->human || level == old) return;
    char text[160];
    if (level > old) {
        std::snprintf(text, sizeof text, "%s: %s gained %d combat maneuvers through combat experience",
                      CurrentDateText(), ship->GetName(), 2 * (level - old));
    } else if (StarshipExperiencePercent(ship) < 100) {
        std::snprintf(text, sizeof text, "%s: %s lost %d combat maneuvers due to naval rating loss", CurrentDateText(),
                      ship->GetName(), 2 * (old - level));
    } else {
        return;
    }
    QueueShipNews(ship, text);
}

// A visiting ship waits for its battle, fights it, then jumps out of the galaxy.
void StarshipDepartureStep(Starship* ship, int32_t contacts) {
    Navigator* const navigator = ship->navigator.get();
    int32_t cell = GetGalaxyGridCell(DepartureX, DepartureY);
    // Without a grid cell at the departure point the ship's own star is used, so the jump order
    // still names a star.
    if (cell == -1) cell = ship->starIndex;
    if (contacts && navigator && navigator->orderKind == NavOrderHoldPosition) navigator->orderKind = NavOrderFullStop;
    // A reference, so the assignments below change the ship. Stage 1 waits for contacts, 2 waits
    // for them to end, 3 orders the jump, and from 4 on each update counts one further.
    uint8_t& stage = ship->departureStage;
    if (stage == 1) {
        if (contacts) stage = 2;
    } else if (stage == 2) {
        if (!contacts) {
            if (ship->commander) ship->commander->SetMission(ship, MissionNone, 0);
            stage = 3;
        }
    } else if (stage == 3) {
        Destination away;
        away.x = DepartureX;
        away.y = DepartureY;
        away.star = cell;
        SetNavOrder(navigator, NavOrderJumpTo, away);
        stage = 4;
    } else {
        ++stage;
        if (stage >= DepartureLeaving || ship->starIndex == GetGalaxyGridCell(DepartureX, DepartureY))
            ship->lifeState = LifeBeingDestroyed;
    }
}

}  // namespace

void Starship::PeriodicUpdate() {
    hitEffects = 0;
    SpaceObject::PeriodicUpdate();
    if (scanStart && !GetPlanetBeneath(this)) scanStart = 0;
    Player* const player = GetPlayer(owner);
    if (!player) return;
    Commander* const captain = commander.get();
    // A crewless ship enters limbo here only while it has a mission; upkeep has its own call for a
    // ship whose last member leaves.
    if (captain && owner != 0 && captain->mission != MissionNone && StarshipCrewTotal(this) == 0)
        StarshipEnterLimbo(this);
    const int32_t contacts = HasContacts(0);
    // hadContacts still holds the earlier state while contacts is fresh, so the level is
    // recalculated once the last contact has gone.
    if (lifeState == LifeNormal && hadContacts && !contacts) UpdateExperienceLevel(this, player);
    if (departureStage) StarshipDepartureStep(this, contacts);

    Navigator* const nav = navigator.get();
    ComponentSet* const set = componentSet.get();
    // Read before and after CheckTractorBeam, which can change the order; the difference shows a
    // ship just released from a tow.
    const bool wasTowed = nav && nav->orderKind == NavOrderTractored;
    if (set && set->tractorEngaged) CheckTractorBeam(set);
    const bool towed = nav && nav->orderKind == NavOrderTractored;
    World* const home = OwnWorld(GetPlanetBeneath(this), owner);
    // No drives means stuck in both tests below. A single drive together with unit flag 0x400
    // counts as stuck only at an own world.
    const int32_t drives = DriveCount(set);
    if (owner != 0 && captain) {
        // A ship that cannot move on at its own world lets its captain plan a visit there.
        if (home && ((wasTowed && !towed) || drives == 0 || (drives == 1 && HasUnitFlags(this, FoldDriveFlag))))
            captain->PlanService(this, 0, 0, home, 0);
        // Stuck away from home with a refit waiting: the errand goes, or the refit does.
        if (drives == 0 && !home && PtrListCount(&captain->targets[CommanderInstallCodes]) > 0 && nav &&
            nav->orderKind == NavOrderFullStop) {
            // Takes two passes at least: one drops the mission, and a later one, if the ship is
            // still stuck, clears the service plan.
            if (captain->mission != MissionNone) {
                captain->SetMission(this, MissionNone, 0);
            } else {
                captain->ClearServicePlan(this);
                // The outer test already required a full stop, so this acts only if clearing the
                // plan changed the order.
                if (nav->orderKind != NavOrderFullStop) SetNavOrder(nav, NavOrderFullStop, captain->pendingTarget);
            }
        }
    }
    if (player->human && IsStateLive(this)) StarshipUpdateDesignRecord(this);
}

void StarshipUpkeep(Starship* ship, int32_t unpaid) {
    Player* const player = ship ? GetPlayer(ship->owner) : nullptr;
    if (!player) return;
    const bool noWorlds = PlayerWorldCount(player) == 0;
    // A higher value makes the ship more likely to escape loss. With 40 percent unpaid and 50
    // percent experience, a player with worlds gets 60 + 200 = 260, halved to 130 for a human.
    // Without worlds only the 60 remain, against a draw from 200 instead of 100.
    int32_t keep = (100 - unpaid) + (noWorlds ? 0 : 100 + 2 * StarshipExperiencePercent(ship));
    const int32_t against = noWorlds ? 200 : 100;
    if (player->human && !noWorlds) keep /= 2;
    const int32_t total = StarshipCrewTotal(ship);
    // A computer player keeps its thinly crewed ships.
    if (!player->human && !noWorlds && total < ship->crewCapacity / 2) return;
    // Zero arises when nothing was paid and the player has no worlds: the loss is then certain,
    // and no draw from an empty range is made.
    if (keep != 0) {
        const int32_t kept = Random(keep);
        if (kept > Random(against)) return;
    }
    // While the player has worlds, the last crew member stays. Such a ship goes on to the limbo
    // test below and normally returns there unharmed.
    if (total > 1 || (total == 1 && noWorlds)) {
        Personnel crew = StarshipCrewRecord(ship);
        PersonnelRemoveRoundRobin(&crew, 1);
        // The removal worked on a separate record, so the crew must be stored back before it is
        // counted again.
        StarshipStoreCrew(ship, crew);
        if (StarshipCrewTotal(ship) == 0) StarshipEnterLimbo(ship);
        if (player->human) AddUpkeepProblem(player, ship, 2);
        return;
    }
    if (ship->lifeState != LifeLimbo) return;
    ComponentSet* const set = ship->componentSet.get();
    if (set && GetComponentCount(set) > 0) RemoveComponent(set, Random(GetComponentCount(set)), 0);
    // The state is tested again because removing a component may have ended the ship. Losing the
    // last component hides the ship in this same call, and its commander is told that the unit is
    // gone.
    if (ship->lifeState != LifeBeingDestroyed && (!set || GetComponentCount(set) == 0)) {
        ship->lifeState = LifeHidden;
        ship->SetTurnDirection(1);
        if (ship->commander) ship->commander->OnUnitDestroyed(ship);
    }
    if (!player->human) return;
    if (ship->lifeState == LifeBeingDestroyed) {
        char text[128];
        std::snprintf(text, sizeof text, "%s: Unable to support %s, ship lost", CurrentDateText(), ship->GetName());
        QueueShipNews(ship, text);
    } else {
        AddUpkeepProblem(player, ship, 3);
    }
}
