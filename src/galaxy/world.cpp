#include "galaxy/world.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "command/world_governor.h"
#include "engine/random.h"
#include "galaxy/cities.h"
#include "galaxy/object_list.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "players/hail_state.h"
#include "players/player_services.h"
#include "players/players.h"
#include "shell/game_options.h"
#include "shell/saved_game.h"
#include "technology/component_set.h"

namespace {

const int32_t kSizeBase[WorldSizes] = {150, 160, 170, 180, 190, 200};
// Research, engineering, security, navy per person of each kind.
const int32_t kRates[PeopleKinds][4] = {{8, 4, 1, 1}, {4, 8, 1, 1}, {1, 1, 8, 4}, {1, 1, 4, 8}, {1, 1, 1, 1}};
// Full security: 50 Security people and 150 others.
constexpr int32_t SecurityCap = 8 * 50 + 1 * 150;
constexpr int32_t StartingTrainingPurse = 2000;

int32_t SizeIndex(int32_t i) { return i < 0 ? 0 : (i >= WorldSizes ? WorldSizes - 1 : i); }

int32_t LessTurmoil(int32_t r, const Player* player) { return r - r * (player ? player->turmoil : 0) / 4000; }

}  // namespace

int32_t PlanetSizeValue(int32_t sizeIndex, int32_t planetType) {
    return kSizeBase[SizeIndex(sizeIndex)] - (planetType - 1) * 5;
}
int32_t WorldComponentPlaces(int32_t sizeIndex) { return 10 + 2 * SizeIndex(sizeIndex); }
int32_t WorldCityCount(int32_t sizeIndex) { return (kSizeBase[SizeIndex(sizeIndex)] + 25) / 50; }

World::World(int8_t ownerId, int8_t worldPortrait, const char* name, int32_t size, int32_t type, int32_t star,
             int32_t px, int32_t py, int32_t initialPopulation)
    : SpaceObject('w', ownerId),
      planetName(name ? name : ""),
      sizeIndex(SizeIndex(size)),
      planetType(type),
      starIndex(star),
      x(px),
      y(py) {
    PtrListInit(&cities, 8);
    portrait = worldPortrait;
    lifeState = LifeNormal;
    Player* const player = GetPlayer(owner);
    if (PlayerWorldCount(player) > 0) colonyCountdown = ColonyCountdownStart;
    SetName("");
    BuildName();
    kindFlags = KindWorld;
    populationCapacity = PlanetSizeValue(sizeIndex, planetType);
    people[PeopleKinds - 1] = initialPopulation < 0 ? 0 : initialPopulation;
    componentSet = std::make_unique<ComponentSet>();
    ComponentSetInit(componentSet.get(), WorldComponentPlaces(sizeIndex), this);
    // The world's system becomes its owner's (a load reads the owner back with the stars).
    if (Star* const sun = LoadingGame ? nullptr : GetStarObject(star)) StarSetOwner(sun, owner, 0);
    if (StarSystem* const system = GetStarSystem(star)) StarSystemAddObject(system, this);
    const int32_t n = WorldCityCount(sizeIndex);
    for (int32_t i = 0; i < n; ++i) {
        int32_t cx = 0, cy = 0;
        WorldPlaceCity(this, i, n, &cx, &cy);
        auto* const city = new City(this, i, cx, cy);
        AddSpaceObject(city);
        PtrListAppendPtr(&cities, city);
    }
    WorldDistributePopulation(this);
    if (City* const first = PtrListGetPtr<City>(&cities, 0); first && IsStateNormal(first)) {
        componentSet->x = first->x;
        componentSet->y = first->y;
    }
    PlayerAddWorld(player, this);
    hailState = std::make_unique<HailState>();
    hailState->value = player ? static_cast<uint32_t>(player->speakerStyle) : 0;
    discoveredMask = owner >= 0 && owner < 16 ? static_cast<uint16_t>(1u << owner) : 0;
    const int32_t mode = owner == 1 ? (ControlLevel > 0 ? 1 : 0) : 1;
    commander = std::make_unique<WorldGovernor>(mode, Random(3));
    if (initialPopulation > 0 && player) {
        // A starting world's first training comes out of a purse of its own.
        const int32_t cash = player->cash;
        player->cash = StartingTrainingPurse;
        WorldApplyTrainingMix(this);
        player->cash = cash;
    }
}

World::~World() {
    lifeState = LifeBeingDestroyed;
    if (StarSystem* const system = GetStarSystem(starIndex)) StarSystemRemoveObject(system, this);
    for (int32_t i = 0; i < PtrListCount(&cities); ++i) {
        City* const city = PtrListGetPtr<City>(&cities, i);
        city->world = nullptr;
        city->lifeState = LifeBeingDestroyed;
        AddToDeleteList(city);
    }
    PtrListFree(&cities);
    if (spacedock) {
        spacedock->world = nullptr;
        spacedock->lifeState = LifeBeingDestroyed;
        AddToDeleteList(spacedock);
    }
    PlayerRemoveWorld(GetPlayer(owner), this);
}

void World::BuildName() {
    char text[NameBufferSize];
    std::snprintf(text, sizeof text, "%s%s", colonyCountdown ? "Colony " : "", planetName.c_str());
    SetName(text);
}

int32_t World::PopulationCount() const {
    int32_t n = 0;
    for (const int32_t k : people) n += k;
    return n;
}

int32_t World::PeopleOutput(int32_t output) const {
    if (output < 0 || output > 3) return 0;
    int32_t sum = 0;
    for (int32_t k = 0; k < PeopleKinds; ++k) sum += people[k] * kRates[k][output];
    return sum;
}

World* WorldInit(int8_t owner, int8_t portrait, const char* planetName, int32_t sizeIndex, int32_t planetType,
                 int32_t star, int32_t x, int32_t y, int32_t initialPopulation) {
    auto* const world = new World(owner, portrait, planetName, sizeIndex, planetType, star, x, y, initialPopulation);
    AddSpaceObject(world);
    return world;
}

int32_t WorldSizeRating(const World* world) { return (PlanetSizeValue(world->sizeIndex, world->planetType) + 25) / 50; }

int32_t WorldResearchOutput(const World* world, int32_t raw) {
    const Player* const player = GetPlayer(world->owner);
    const int32_t b = world->PeopleOutput(0);
    int32_t r = b;
    if (player && player->advantage == AdvantageResearch) r += b / 10;
    const int32_t skill = ComputerSkillTier(1);
    if (player && player->human && ComputerSkillTier(0) == 0) {
        if (skill == 1) r += b / 10;
        if (skill == 0) r += b / 5;
    } else if (player && !player->human && ComputerSkillTier(0) != 0) {
        const int32_t q = b / 20;
        if (skill == 3) r += 2 * q;
        if (skill == 4) r += 4 * q;
    }
    if (raw) return r;
    const int32_t result = LessTurmoil(r, player);
    return result < 0 ? 0 : result;
}

int32_t WorldProductionOutput(const World* world, int32_t raw) {
    const Player* const player = GetPlayer(world->owner);
    const int32_t b = world->PeopleOutput(1);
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
    const int32_t result = r + r * world->productionBonus / 100 - r * player->turmoil / 4000;
    return result < 0 ? 0 : result;
}

int32_t WorldSpyChance(const World* world) {
    const Player* const player = GetPlayer(world->owner);
    if (!player || world->populationCapacity <= 0) return 0;
    int32_t s = LessTurmoil(world->PeopleOutput(2), player);
    if (s < 0) s = 0;
    s = s * 200 / world->populationCapacity;
    if (s > SecurityCap) s = SecurityCap;
    const int32_t odds = (SecurityCap - s) * 25 / SecurityCap;
    return odds < 1 ? 1 : odds;
}

int32_t WorldSpyCatchChance(const World* world, int32_t spies) {
    const int32_t p = WorldSpyChance(world);
    if (spies <= 1) return p;
    return static_cast<int32_t>(100.0 * (1.0 - std::pow(1.0 - p / 100.0, spies)));
}

void WorldApplyTrainingMix(World* world) {
    Player* const player = GetPlayer(world->owner);
    auto* const governor = static_cast<WorldGovernor*>(world->commander.get());
    const int32_t n = world->PopulationCount();
    if (!player || !governor || n <= 0) return;
    int32_t* const percent = governor->trainingPercent;
    const auto fromCounts = [&] {
        for (int32_t k = 0; k < PeopleKinds; ++k) percent[k] = world->people[k] * 100 / n;
    };
    bool anySet = false;
    for (int32_t k = 0; k < PeopleKinds; ++k) anySet = anySet || percent[k] != 0;
    if (!anySet) fromCounts();
    int32_t target[PeopleKinds] = {};
    int32_t skilled = 0;
    for (int32_t k = 0; k < PeopleKinds - 1; ++k) {
        target[k] = n * percent[k] / 100 + (n * percent[k] % 100 >= 50 ? 1 : 0);
        skilled += target[k];
    }
    target[4] = n - skilled < 0 ? 0 : n - skilled;
    for (int32_t sum = skilled + target[4]; sum > n; --sum)
        for (int32_t k = PeopleKinds - 1; k >= 0; --k)
            if (target[k] > 0) {
                --target[k];
                break;
            }
    int32_t trained = 0;
    for (int32_t k = 0; k < PeopleKinds - 1; ++k)
        if (target[k] > world->people[k]) trained += target[k] - world->people[k];
    int32_t price = 5;
    if (!player->human && ComputerSkillTier(0) != 0) price = std::max(1, 5 - (ComputerSkillTier(1) - 1));
    const int32_t cost = trained * price;
    const bool affordable = player->human ? player->cash > cost : player->cash > 5 * cost;
    const int32_t unskilledChange = std::abs(target[4] - world->people[4]);
    const bool apply = (unskilledChange != 0 && trained == 0) || (trained >= 2 && affordable) ||
                       (trained == 1 && unskilledChange > 1 && affordable);
    if (apply) {
        std::copy(target, target + PeopleKinds, world->people);
        player->cash -= cost;
    } else if (trained > 0) {
        fromCounts();
    }
}
