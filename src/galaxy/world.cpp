/*
 * Carries a world from its founding to its loss and works out its output. The constructor files it
 * with its star, system and owner, builds its cities and gives it a governor; while a game loads,
 * most of that is skipped. Tick advances production at month boundaries and population and
 * training on the growth date, while PeriodicUpdate lets go of served units and takes the
 * terraforming step. The destructor undoes the filing and puts a bare planet back in place. The
 * other functions turn people, bonuses and turmoil into growth, research, production and spy odds.
 */
#include "galaxy/world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "combat/mines.h"
#include "command/commander.h"
#include "command/world_governor.h"
#include "engine/random.h"
#include "galaxy/cities.h"
#include "galaxy/jump_points.h"
#include "galaxy/object_list.h"
#include "galaxy/repair_requests.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/system_value.h"
#include "galaxy/world_economy.h"
#include "galaxy/world_personnel.h"
#include "players/espionage.h"
#include "players/hail_state.h"
#include "players/pirate_raids.h"
#include "players/player_artifacts.h"
#include "players/player_services.h"
#include "players/players.h"
#include "players/tech_abilities.h"
#include "players/world_routes.h"
#include "shell/calendar.h"
#include "shell/game_options.h"
#include "shell/saved_game.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/improvements.h"
#include "technology/components/repair.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/technology_item.h"

namespace {

// People a world of each size can hold before its planet type is taken off; also the measure for
// the city count, repairs and the naval rating.
const int32_t kSizeBase[WorldSizes] = {150, 160, 170, 180, 190, 200};
// Full security: 50 Security people and 150 others.
constexpr int32_t SecurityCap = 8 * 50 + 1 * 150;
constexpr int32_t StartingTrainingPurse = 2000;
// A new world's governor starts by training one in twenty of its people as scientists and one in
// twenty as engineers (Scientists, Engineers, Security, Navy, Unskilled): the purse pays them.
constexpr int32_t StartingTrainingMix[PeopleKinds] = {5, 5, 0, 0, 90};

// Sizes outside the table take the nearest one, which keeps the lookups in kSizeBase in bounds.
int32_t ClampSize(int32_t i) { return i < 0 ? 0 : (i >= WorldSizes ? WorldSizes - 1 : i); }

bool HasComponentOfCategory(ComponentSet* set, const char* category) {
    for (int32_t i = 0; set && i < GetComponentCount(set); ++i) {
        const Component* const c = GetComponent(set, i);
        // Only components in use count; one that is installed but idle does not.
        const TechnologyItem* const t = c && c->inUse ? TechnologyItemByIndex(c->typeIndex) : nullptr;
        if (t && std::strcmp(t->CategoryName(), category) == 0) return true;
    }
    return false;
}

// Turmoil of 1000 takes off a quarter: 200 becomes 150.
int32_t LessTurmoil(int32_t r, const Player* player) { return r - r * (player ? player->turmoil : 0) / 4000; }

}  // namespace

// Read by the destructor: while it is set, systems are not passed on to other worlds, parts are
// deleted at once and no bare planet is made.
uint8_t GameResetting = 0;

int32_t PlanetSizeValue(int32_t sizeIndex, int32_t planetType) {
    // Type 1 keeps the full base and each type above it costs 5: size 3 with type 2 gives 180 - 5
    // = 175.
    return kSizeBase[ClampSize(sizeIndex)] - (planetType - 1) * 5;
}
int32_t WorldComponentPlaces(int32_t sizeIndex) { return 10 + 2 * ClampSize(sizeIndex); }
// Rounds to the nearest 50: sizes 0 to 2 get 3 cities, sizes 3 to 5 get 4.
int32_t WorldCityCount(int32_t sizeIndex) { return (kSizeBase[ClampSize(sizeIndex)] + 25) / 50; }

// The planet record must exist; WorldInit tests that before it calls this.
World::World(int8_t ownerId, int8_t worldPortrait, int32_t recordIndex, int32_t initialPopulation, int32_t isPlaced)
    : Planet(recordIndex, 'w', isPlaced, ownerId, 0) {
    PtrListInit(&cities, 8);
    PtrListInit(&controlledStars, 8);
    BuildQueueInit(&productionQueue, this);
    portrait = worldPortrait;
    lifeState = LifeNormal;
    Player* const player = GetPlayer(owner);
    SetName("");
    if (!LoadingGame) {
        // This world is not yet on the player's list, so the owner's first world starts without a
        // countdown and later ones start as colonies. BuildName reads the countdown and so has to
        // come after it.
        if (PlayerWorldCount(player) > 0) colonyCountdown = ColonyCountdownStart;
        BuildName();
    }
    kindFlags = KindWorld;
    // The limit is set before the people are added, because PersonnelAdd takes only as many as
    // there is room for.
    PersonnelInit(&population, PlanetSizeValue(SizeIndex(), PlanetType()));
    PersonnelAdd(&population, PersonnelUnskilled, initialPopulation);
    nextGrowthDate = GetNextYearDate();
    nextMonthDate = GetMonthBoundary() + 5;
    componentSet = std::make_unique<ComponentSet>();
    ComponentSetInit(componentSet.get(), WorldComponentPlaces(SizeIndex()), this);
    StarSystem* const system = GetStarSystem(GetStarIndex());
    if (!LoadingGame) {
        if (Star* const star = GetStarObject(GetStarIndex())) StarSetOwner(star, owner, 0);
        ApplyTechAbilities(player, this);
        if (system && !isPlaced) StarSystemAddObject(system, this);
        const int32_t n = WorldCityCount(SizeIndex());
        for (int32_t i = 0; i < n; ++i) {
            int32_t cx = 0, cy = 0;
            WorldPlaceCity(this, i, n, &cx, &cy);
            AddSpaceObject(new City(this, i, cx, cy));
        }
        WorldDistributePopulation(this);
        if (City* const first = PtrListGetPtr<City>(&cities, 0); first && IsStateNormal(first)) {
            componentSet->x = first->x;
            componentSet->y = first->y;
        }
    }
    hailState = std::make_unique<HailState>();
    if (!LoadingGame) {
        // Only peeks, so the founding does not restart the accrual of the system's planets.
        controlledValue = static_cast<int16_t>(StarSystemValue(system, 1, 0));
        PlayerAddWorld(player, this);
        if (system && system->planetCount > 1) {
            // Remembered so that the destructor knows to take the raid entry away again.
            raidSite = 1;
            PirateRaidAdd(GetStarIndex(), this, 1, nullptr);
        }
        // The mines of whoever held the system before go.
        RemoveMinesOfSystem(GetStarIndex());
        hailState->value = player ? static_cast<uint32_t>(player->speakerStyle) : 0;
        discoveredMask = 0;
        WorldDiscoveredBy(this, owner);
        RevealUnitToSpies(this);
        StarSystemExploredBy(system, owner, 1);
    }
    // For owner 1 the mode follows ControlLevel; for every other owner it is 1.
    const int32_t mode = owner == 1 ? (ControlLevel > 0 ? 1 : 0) : 1;
    commander = std::make_unique<WorldGovernor>(mode, Random(3));
    if (initialPopulation > 0 && player && !LoadingGame) {
        // A starting world's first training comes out of a purse of its own.
        const int32_t cash = player->cash;
        // The purse stands in for the player's cash, since WorldApplyTrainingMix both tests and
        // charges that field.
        player->cash = StartingTrainingPurse;
        // Needs the governor made above: the training step reads its percentages and does nothing
        // without one. With 200 people, 5% each makes 10 scientists and 10 engineers.
        std::copy(StartingTrainingMix, StartingTrainingMix + PeopleKinds,
                  static_cast<WorldGovernor*>(commander.get())->trainingPercent);
        WorldApplyTrainingMix(this);
        // The real cash returns untouched, whatever the training cost.
        player->cash = cash;
    } else if (!LoadingGame && player && !player->human && ComputerSkillTier(0) != 0 && UnitArtifactCount(player)) {
        // Each code again only while the last try worked.
        const auto spend = [&](const char* code, int32_t times) {
            for (int32_t i = 0; i < times && UseArtifactByCode(player, this, code); ++i) {}
        };
        if (PopulationCount() < PopulationCapacity()) spend("PoTo", 1);
        spend("BeGe", 2);
        spend("BeSh", 1);
        spend("BeAr", 1);
        spend("BeFi", 2);
    }
}

World::~World() {
    // Killed in combat rather than given up or reset.
    const bool dying = lifeState == LifeBeingDestroyed;
    // Set only after the old state has been read into dying, which decides below what becomes of
    // the controlled systems.
    lifeState = LifeBeingDestroyed;
    const int32_t star = GetStarIndex();
    if (Star* const s = GetStarObject(star)) StarSetOwner(s, 0, 0);
    RemoveMinesOfSystem(star);
    StarSystem* const system = GetStarSystem(star);
    // A dying world's systems go to the owner's nearest other world in reach; the rest fall into
    // their timed state.
    Player* const ownerPlayer = GetPlayer(owner);
    // This world stays on the owner's list until PlayerRemoveWorld below, so a count of 1 means
    // there is no other.
    const bool otherWorlds = !GameResetting && PlayerWorldCount(ownerPlayer) > 1;
    while (PtrListCount(&controlledStars) > 0) {
        const int32_t controlled = static_cast<int32_t>(PtrListGetAt(&controlledStars, 0));
        WorldReleaseStarSystem(this, controlled, nullptr);
        // If the release left the same star at the head of the list, it is removed here; otherwise
        // the loop would never end.
        if (PtrListCount(&controlledStars) > 0 &&
            PtrListGetAt(&controlledStars, 0) == static_cast<uintptr_t>(controlled))
            PtrListRemoveAt(&controlledStars, 0);
        StarSystem* const lost = GetStarSystem(controlled);
        if (!dying || !lost) continue;
        if (otherWorlds && AddRouteFromNearestWorld(ownerPlayer, this, controlled)) continue;
        StarSystemStartTimer(lost, 300 + Random(901));
    }
    StarSystemRemoveObject(system, this);
    if (dying && system) StarSystemStartTimer(system, 300 + Random(901));
    // During a reset nothing is deleted later: the parts go at once.
    const auto dropPart = [](SpaceObject* part) {
        part->lifeState = LifeBeingDestroyed;
        if (GameResetting) delete part;
        else AddToDeleteList(part);
    };
    for (int32_t i = 0; i < PtrListCount(&cities); ++i) {
        City* const city = PtrListGetPtr<City>(&cities, i);
        // The city may wait on the delete list after this world is gone, so its link back is cut
        // first. The spacedock and the jump gate are treated the same way.
        city->world = nullptr;
        dropPart(city);
    }
    PtrListFree(&cities);
    if (spacedock) {
        spacedock->world = nullptr;
        dropPart(spacedock);
        spacedock = nullptr;
    }
    if (raidSite) PirateRaidRemove(star, nullptr);
    // The gate goes with its world.
    if (jumpGate) {
        jumpGate->world = nullptr;
        dropPart(jumpGate);
        jumpGate = nullptr;
    }
    PlayerRemoveWorld(GetPlayer(owner), this);
    PtrListFree(&controlledStars);
    // The planet stays colonisable: a bare one takes the record back.
    if (!GameResetting && GetStarObject(star) && GetPlanetRecord(planetIndex)) {
        if (system && system->planetCount) --system->planetCount;
        PlanetRecord& record = Record();
        // The record lets go of this world before the bare planet is made on the same record, but
        // only if it still points here.
        if (record.object == this) record.object = nullptr;
        new Planet(planetIndex, 'p', 1, 0, 0);
    }
}

void World::BuildName() {
    char text[NameBufferSize];
    // Tick calls this again when the countdown reaches 0, and the name then loses its "Colony "
    // prefix.
    std::snprintf(text, sizeof text, "%s%s", colonyCountdown ? "Colony " : "", Record().name);
    SetName(text);
}

void World::Tick() {
    Player* const player = GetPlayer(owner);
    if (!player) return;
    productionQueue.flags &= static_cast<uint8_t>(~QueueOwnerTold);
    if (colonyCountdown && --colonyCountdown == 0) {
        BuildName();
        // The end of the colony stage also lifts a disruption, unless disruptionTicks is still
        // running.
        if (lifeState == LifeDisrupted && disruptionTicks == 0) lifeState = LifeNormal;
    }
    for (int32_t i = 0; i < PtrListCount(&cities); ++i) {
        City* const city = PtrListGetPtr<City>(&cities, i);
        if (!IsStateNormal(city)) continue;
        if (city->recentHits) --city->recentHits;
        if (city->hitFlash) --city->hitFlash;
    }
    ComponentSet* const set = componentSet.get();
    if (set && (set->installed || !set->extras.empty())) {
        RepairComponents(set, PeopleOutput(1), kSizeBase[ClampSize(SizeIndex())], PersonnelCount(&population, 1));
        ClearSatisfiedRepairRequests(this);
    }
    const uint32_t today = GetCurrentDate();
    // Growth below needs the exact day. A date already passed could never match again, so it is
    // replaced with next year's.
    if (today > nextGrowthDate) nextGrowthDate = GetNextYearDate();
    bool monthStep = false;
    if (!IsDisrupted(this)) {
        if (nextMonthDate < GetMonthBoundary()) {
            // Set to the current boundary and not moved on by one month, so several missed months
            // still make a single step.
            nextMonthDate = GetMonthBoundary();
            monthStep = true;
            // Only the head of the queue advances, and it is built once its entry reports that it
            // is done.
            if (productionQueue.count && QueueEntryAdvance(&productionQueue.entries[0], 0)) WorldBuildItem(this, 0);
            if (!productionQueue.count && !servedUnit && productionQueue.flags)
                productionQueue.flags &= static_cast<uint8_t>(~QueueTellWhenEmpty);
        }
        if (today == nextGrowthDate) {
            // The wait grows with the planet type: type 1 grows again 60 later, type 3 only 180
            // later.
            nextGrowthDate += static_cast<uint32_t>(PlanetType() * 60);
            const int32_t limit = PlanetSizeValue(SizeIndex(), PlanetType());
            // The limit is worked out afresh before growth, so a change of size or type counts at
            // once.
            if (population.capacity != limit) PersonnelCapacity(&population, limit);
            // Colonies, and worlds without a working generator, gain no people. Training comes
            // after growth so that the newcomers are part of the mix.
            if (colonyCountdown == 0 && HasComponentOfCategory(componentSet.get(), "Generator"))
                PersonnelAdd(&population, PersonnelUnskilled, WorldGrowthAmount(this));
            WorldApplyTrainingMix(this);
        }
    } else if (today == nextGrowthDate) {
        // A disrupted world loses this growth and its training, but its date still moves on.
        nextGrowthDate += static_cast<uint32_t>(PlanetType() * 60);
    }
    if (monthStep) {
        // What gathered during the past month becomes the bonus for the coming one, and the
        // gathering starts again from 0. A disrupted world never gets here, so it keeps its bonus.
        productionBonus = productionBonusAccumulator;
        productionBonusAccumulator = 0;
    }
    SpaceObject::Tick();
    // A world nearly emptied of people asks for them; once past a quarter it stops asking.
    if (Commander* const governor = commander.get()) {
        // Measured against the size's full base, whatever the planet type. For a base of 150, 37
        // people give 24 and start the request, while 39 give 26 and end it; at exactly 25 nothing
        // changes, so the request does not flicker.
        const int32_t percent = PopulationCount() * 100 / PlanetSizeValue(SizeIndex(), 1);
        if (TestRequestBits(governor, RequestCrew)) {
            if (percent > 25) ClearRequestBits(governor, RequestCrew);
        } else if (percent < 25) {
            SetRequestBits(governor, RequestCrew);
        }
    }
    // Last, after growth and training have changed the counts the cities share.
    WorldDistributePopulation(this);
}

void World::PeriodicUpdate() {
    if (!GetPlayer(owner)) return;
    hitEffects = 0;
    // Links to units no longer live are dropped before the lines below follow them. A world in
    // limbo also stops serving its unit.
    if (servedUnit && (!IsLiveObject(servedUnit) || lifeState == LifeLimbo)) servedUnit = nullptr;
    if (pendingPlace.object && !IsLiveObject(pendingPlace.object)) pendingPlace.object = nullptr;
    // A unit whose plan is all built no longer holds the world.
    if (servedUnit && servedUnit->commander &&
        PtrListCount(&servedUnit->commander->targets[CommanderInstallCodes]) == 0) {
        servedUnit = nullptr;
        ProductionQueueEmptyNews(this, nullptr, 0);
    }
    if (commander) commander->PlanService(this, 0, 0, nullptr, 0);
    WorldTerraformingStep(this);
    SpaceObject::PeriodicUpdate();
    if (WorldCallsForHelp(this)) UseArtifactByCode(GetPlayer(owner), this, "SumS");
}

// The mean of 1600 and the output scaled to a base of 200. With no output it is 800; an output of
// 300 on a base of 150 gives (400 + 1600) / 2 = 1000.
int32_t World::GetNavalRating() { return (PeopleOutput(3) * 200 / kSizeBase[ClampSize(SizeIndex())] + 1600) >> 1; }

// Gives null when the planet has no record. The world is already filed with its owner and system
// when it joins the object list.
World* WorldInit(int8_t owner, int8_t portrait, int32_t recordIndex, int32_t initialPopulation, int32_t placed) {
    if (!GetPlanetRecord(recordIndex)) return nullptr;
    auto* const world = new World(owner, portrait, recordIndex, initialPopulation, placed);
    AddSpaceObject(world);
    return world;
}

int32_t WorldGrowthAmount(const World* world) {
    // A full world does not grow.
    if (world->PopulationCount() >= PlanetSizeValue(world->SizeIndex(), world->PlanetType())) return 0;
    const uint32_t flags = world->unitFlags;
    int32_t amount = 1;
    // The first flag that matches decides, not the largest amount: 0x200000 together with 0x800000
    // gives 2, not 5.
    if (flags & 0x200000) amount = 2;
    else if (flags & 0x1000) amount = 3;
    else if (flags & 0x400000) amount = 4;
    else if (flags & 0x800000) amount = 5;
    return amount * WorldGrowthScale;
}

int32_t WorldSeenBy(const World* world, int32_t player) {
    // The mask is read for players 0 to 15; any other number counts as not having seen the world.
    if (!world || player < 0 || player > 15) return 0;
    return (world->discoveredMask >> player) & 1;
}

int32_t WorldSizeRating(const World* world) {
    // Rounds to the nearest 50: 175 people give 4.
    return (PlanetSizeValue(world->SizeIndex(), world->PlanetType()) + 25) / 50;
}

// Without computers there is no research. Raw output stops after the advantage, ability and skill
// shares; the full figure adds a tenth for each research point of the components and takes off
// turmoil. An r of 110 with 5 points and turmoil 400 gives 110 + 55 - 11 = 154.
int32_t WorldResearchOutput(const World* world, int32_t raw) {
    const ComponentSet* const set = world->componentSet.get();
    if (!set || set->computers == 0) return 0;
    const Player* const player = GetPlayer(world->owner);
    const int32_t b = world->PeopleOutput(0);
    int32_t r = b;
    if (player && player->advantage == AdvantageResearch) r += b / 10;
    if (UnitHoldsAbility(world, "#msc")) r += 40;
    const int32_t skill = ComputerSkillTier(1);
    // Skill helps one side only: the human below skill 2, or a computer player above it, depending
    // on the first tier.
    if (player && player->human && ComputerSkillTier(0) == 0) {
        if (skill == 1) r += b / 10;
        if (skill == 0) r += b / 5;
    } else if (player && !player->human && ComputerSkillTier(0) != 0) {
        const int32_t q = b / 20;
        if (skill == 3) r += 2 * q;
        if (skill == 4) r += 4 * q;
        // A computer behind the first player catches up.
        const Player* const first = GetPlayer(1);
        if (first) {
            const auto delta = [](const Player* p) { return GetResearchCounterDelta(p->research.get()); };
            // Only one of the two shares is given: a tenth for trailing in the research counter,
            // else three twentieths for trailing in strength rank.
            if (delta(first) > delta(player)) r += 2 * q;
            else if (first->strengthRank > player->strengthRank) r += 3 * q;
        }
    }
    if (raw) return r;
    const int32_t result = r + r * set->research / 10 - r * (player ? player->turmoil : 0) / 4000;
    return result < 0 ? 0 : result;
}

int32_t WorldProductionOutput(const World* world, int32_t raw) {
    const Player* const player = GetPlayer(world->owner);
    const int32_t b = world->PeopleOutput(1);
    // Raw output, or that of a world without a player, has the monthly bonus but no player shares,
    // turmoil or scale.
    if (raw || !player) return b + b * world->productionBonus / 100;
    int32_t r = b;
    if (player->advantage == AdvantageProduction) r += b / 10;
    const int32_t skill = ComputerSkillTier(1);
    if (player->human && ComputerSkillTier(0) == 0) {
        if (skill == 1) r += b / 10;
        if (skill == 0) r += b / 5;
    } else if (!player->human) {
        if (skill == 2) r += b / 10;
        if (skill == 3) r += b / 5;
        if (skill == 4) r += b / 3;
    }
    if (UnitHoldsAbility(world, "#sce")) r += b / 10;
    // Both parts are taken from r after its shares. A base of 100 with a third added is 133; a
    // bonus of 20 adds 26 and turmoil 400 takes 13, so 146 goes on to the scale.
    const int32_t result = r + r * world->productionBonus / 100 - r * player->turmoil / 4000;
    return result < 0 ? 0 : result * WorldProductionScale;
}

// One weak point is enough: under 50 people, less than half the component places filled, or under
// 5 in the first weapon count. The smallest world has 10 places, so 4 components are too few and 5
// will do.
int32_t WorldIsVulnerable(const World* world) {
    if (!world) return 0;
    if (world->PopulationCount() < 50) return 1;
    const ComponentSet* const set = world->componentSet.get();
    if (!set || 2 * GetComponentCount(set) < WorldComponentPlaces(world->SizeIndex())) return 1;
    return set->weaponsPerSide[0] < 5 ? 1 : 0;
}

int32_t WorldSpyChance(const World* world) {
    const Player* const player = GetPlayer(world->owner);
    if (!player || world->PopulationCapacity() <= 0) return 0;
    int32_t s = LessTurmoil(world->PeopleOutput(2), player);
    if (s < 0) s = 0;
    // Scaled to a capacity of 200, so that small and large worlds compare.
    s = s * 200 / world->PopulationCapacity();
    if (s > SecurityCap) s = SecurityCap;
    // From 25 with no security down to 0 at the cap of 550, then raised to at least 1. Half the
    // cap, 275, gives 12.
    const int32_t odds = (SecurityCap - s) * 25 / SecurityCap;
    return odds < 1 ? 1 : odds;
}

int32_t WorldSpyCatchChance(const World* world, int32_t spies) {
    const int32_t p = WorldSpyChance(world);
    if (spies <= 1) return p;
    // The chance that at least one of several independent tries succeeds: 25% with two spies is 1
    // - 0.75 x 0.75, which gives 43.
    return static_cast<int32_t>(100.0 * (1.0 - std::pow(1.0 - p / 100.0, spies)));
}

// Turns the governor's percentages into whole people, with the last, unskilled kind taking the
// rest, and then either makes the change and charges for it or leaves the people as they are.
void WorldApplyTrainingMix(World* world) {
    Player* const player = GetPlayer(world->owner);
    auto* const governor = static_cast<WorldGovernor*>(world->commander.get());
    const int32_t n = world->PopulationCount();
    if (!player || !governor || n <= 0) return;
    int32_t* const percent = governor->trainingPercent;
    // Writes the present make-up back as the wish: used when no percentage is set, and when wanted
    // training is not carried out.
    const auto fromCounts = [&] {
        for (int32_t k = 0; k < PeopleKinds; ++k) percent[k] = world->population.count[k] * 100 / n;
    };
    bool anySet = false;
    for (int32_t k = 0; k < PeopleKinds; ++k) anySet = anySet || percent[k] != 0;
    if (!anySet) fromCounts();
    int32_t target[PeopleKinds] = {};
    int32_t skilled = 0;
    for (int32_t k = 0; k < PeopleKinds - 1; ++k) {
        // Halves round up: 5% of 150 is 7.5 and gives 8.
        target[k] = n * percent[k] / 100 + (n * percent[k] % 100 >= 50 ? 1 : 0);
        skilled += target[k];
    }
    target[4] = n - skilled < 0 ? 0 : n - skilled;
    // Rounding can ask for more people than there are. The surplus comes off the last kind that
    // still has some: 3 people at 50% and 50% make 2 and 2, trimmed to 2 and 1.
    for (int32_t sum = skilled + target[4]; sum > n; --sum)
        for (int32_t k = PeopleKinds - 1; k >= 0; --k)
            if (target[k] > 0) {
                --target[k];
                break;
            }
    int32_t trained = 0;
    // Only gains in the skilled kinds cost money; moving people back to unskilled is free.
    for (int32_t k = 0; k < PeopleKinds - 1; ++k)
        if (target[k] > world->population.count[k]) trained += target[k] - world->population.count[k];
    const int32_t price = WorldTrainingPrice(player);
    const int32_t cost = trained * price;
    // The human needs more than the cost, a computer player more than five times it: for a cost of
    // 100, over 100 or over 500.
    const bool affordable = player->human ? player->cash > cost : player->cash > 5 * cost;
    const int32_t unskilledChange = std::abs(target[4] - world->population.count[4]);
    // A change that trains nobody needs no money. A single trainee is taken only when the
    // unskilled count moves by more than one, so a plain one-for-one swap is passed over.
    const bool apply = (unskilledChange != 0 && trained == 0) || (trained >= 2 && affordable) ||
                       (trained == 1 && unskilledChange > 1 && affordable);
    if (apply) {
        std::copy(target, target + PeopleKinds, world->population.count);
        player->cash -= cost;
    } else if (trained > 0) {
        fromCounts();
    }
    // Runs whether or not the change was made.
    if (player->research) ComputeResearchPoints(player->research.get());
}
