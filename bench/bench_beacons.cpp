// Fleets and worlds under fire in the booted game: a new game of 150 stars and 8 civilizations.
// Measured: one date unit's pass over 320 ships travelling in 40 beacons (five beacons a
// civilization, eight ships each, none arriving), and a 2000-point hit on a world with four
// cities and a full set of facilities, on the world itself and on one of its cities, mended after
// each hit so every one is the same.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_game.h"
#include "combat/attack_lists.h"
#include "combat/hit_result.h"
#include "command/commander.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "galaxy/beacons.h"
#include "galaxy/cities.h"
#include "galaxy/personnel.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/hulls.h"
#include "technology/technology_item.h"

namespace {

constexpr int32_t Stars150 = 3;
constexpr int32_t Civilizations = 8;
constexpr int32_t BeaconsPerCivilization = 5;
constexpr int32_t ShipsPerBeacon = 8;
const char* const WorldFit[] = {"FiGe", "FiGe", "LaSc", "LaSc", "Lab", "NaFa", "FiGe", "Lab"};

World* HomeOf(int32_t owner) {
    const Player* const player = GetPlayer(owner);
    return player && PlayerWorldCount(player) > 0 ? static_cast<World*>(PlayerWorldAt(player, 0)) : nullptr;
}

bool Fleets() {
    static const bool built = [] {
        if (!bench::Boot()) return false;
        bench::StartGame(Stars150, Civilizations, 3131);
        for (int32_t owner = 1; owner <= Civilizations; ++owner) {
            World* const home = HomeOf(owner);
            if (!home) return false;
            int32_t hx = 0, hy = 0;
            home->GetPosition(&hx, &hy);
            for (int32_t b = 0; b < BeaconsPerCivilization; ++b)
                for (int32_t s = 0; s < ShipsPerBeacon; ++s) {
                    Starship* const ship = BuildStarshipOfHull(home, s % 3, 1);
                    if (!ship) return false;
                    ship->commander.reset();
                    ship->SetPosition(hx - 5000, hy + 400 * b + 30 * s);
                    Destination goal;
                    goal.x = hx + 5000;
                    goal.y = hy + 400 * b;
                    goal.star = home->GetStarIndex();
                    SetNavOrder(ship->navigator.get(), NavOrderGoTo, goal);
                    NavigatorUpdate(ship->navigator.get());
                }
        }
        return PtrListCount(&BeaconList) == Civilizations * BeaconsPerCivilization;
    }();
    return built;
}

void BM_UpdateBeacons(benchmark::State& state) {
    if (!Fleets()) {
        state.SkipWithError("the fleets could not be built");
        return;
    }
    for (auto _ : state) UpdateBeacons();
    state.counters["beacons"] = PtrListCount(&BeaconList);
}
BENCHMARK(BM_UpdateBeacons)->Unit(benchmark::kMicrosecond);

// Argument 0: the hit lands on the world itself; 1: on its first city.
void BM_HitOnAFourCityWorld(benchmark::State& state) {
    if (!Fleets()) {
        state.SkipWithError("the game could not be built");
        return;
    }
    World* const world = HomeOf(2);
    if (!world || PtrListCount(&world->cities) != 4) {
        state.SkipWithError("no world with four cities");
        return;
    }
    ComponentSet* const set = world->componentSet.get();
    for (const char* code : WorldFit)
        if (GetFreeSpace(set) > 0) AddComponentByCode(set, code, 0, 0, 0);
    const std::vector<int32_t> types = [&] {
        std::vector<int32_t> t;
        for (int32_t i = 0; i < set->installed; ++i) t.push_back(GetComponent(set, i)->typeIndex);
        return t;
    }();
    const Personnel people = world->population;
    std::vector<int32_t> cityPeople;
    for (int32_t i = 0; i < 4; ++i) cityPeople.push_back(PtrListGetPtr<City>(&world->cities, i)->people);
    for (auto _ : state) {
        SpaceObject* const target = state.range(0) ? PtrListGetPtr<SpaceObject>(&world->cities, 0) : world;
        AttackEvent* const attack = NewAttackEvent(nullptr, target, 0, 0, 0, nullptr);
        SetHitResult(&attack->hit, 0, 2000, HitLanded, 0);
        target->OnAttacked(attack);
        state.PauseTiming();
        ReleaseAttackEvent(attack);
        // Mended: the same world for the next hit.
        while (set->installed > 0) RemoveComponent(set, 0, 0);
        for (const int32_t type : types) AddComponentByCode(set, TechnologyItemByIndex(type)->Code(), 0, 0, 0);
        world->population = people;
        for (int32_t i = 0; i < 4; ++i) {
            City* const city = PtrListGetPtr<City>(&world->cities, i);
            city->people = cityPeople[static_cast<size_t>(i)];
            city->lifeState = LifeNormal;
        }
        world->lifeState = LifeNormal;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HitOnAFourCityWorld)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
