// The worlds of a busy galaxy in the booted game: a new game of 150 stars and 8 civilizations,
// each civilization holding 12 worlds (its home world and 11 colonies on bare planets) with their
// cities, a full production queue of long orders and a Type-4 spacedock refitting a docked ship.
// Measured: one date unit of every world's production step and periodic update, and a month
// boundary, where every queue head takes the month's production and every dock its refit work.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_game.h"
#include "command/commander.h"
#include "engine/app.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "galaxy/build_queue.h"
#include "galaxy/cities.h"
#include "galaxy/object_list.h"
#include "galaxy/planets.h"
#include "galaxy/spacedocks.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "shell/calendar.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "technology/component_set.h"
#include "technology/technology_item.h"

namespace {

constexpr int32_t Stars150 = 3;
constexpr int32_t Civilizations = 8;
constexpr int32_t WorldsPerCivilization = 12;
// Orders that never finish while measured: the month step only spends on them.
constexpr int32_t EndlessWork = 1000000000;
const char* const QueueCodes[BuildQueueSize] = {"Lab", "NaFa", "AsPo", "LaSc", "FiGe", "Lab"};
const char* const ColonyFit[] = {"FiGe", "FiGe", "LaSc", "LaSc", "Lab", "NaFa"};
const char* const RefitCodes[] = {"FiGe", "LaSc", "FiGe"};

struct BusyGalaxy {
    std::vector<World*> worlds;
    std::vector<Spacedock*> docks;
};

void FillWorld(World* world, int32_t serial, BusyGalaxy* galaxy) {
    for (const char* code : ColonyFit)
        if (GetFreeSpace(world->componentSet.get()) > 0) AddComponentByCode(world->componentSet.get(), code, 0, 0, 0);
    BuildQueue* const queue = &world->productionQueue;
    for (const char* code : QueueCodes)
        if (const TechnologyItem* const item = FindTechnologyItem(code))
            QueueInsertItem(queue, BuildQueueSize, item, 99, 0, 0);
    for (int32_t i = 0; i < queue->count; ++i) queue->entries[i].workLeft = EndlessWork;
    Spacedock* const dock = SpacedockCreate(world, 4);
    int32_t x = 0, y = 0;
    world->GetPosition(&x, &y);
    Starship* const ship =
        StarshipInit("Bench", static_cast<int8_t>(world->owner), world->GetStarIndex(), x, y, serial % 5, 0, 0);
    if (ship && ship->commander)
        for (const char* code : RefitCodes) {
            PtrListAppendPtr(&ship->commander->targets[CommanderInstallCodes], FindTechnologyItem(code)->Code());
            PtrListAppend(&ship->commander->targets[CommanderReplacedCodes], 0);
            ByteArrayAppend(&ship->commander->planOperations, PlanAdd);
        }
    dock->dockedShip = ship;
    galaxy->worlds.push_back(world);
    galaxy->docks.push_back(dock);
}

BusyGalaxy* Build() {
    static BusyGalaxy galaxy;
    if (!galaxy.worlds.empty()) return &galaxy;
    if (!bench::Boot()) return nullptr;
    bench::StartGame(Stars150, Civilizations, 2727);
    int32_t serial = 0;
    for (int32_t owner = 1; owner <= Civilizations; ++owner) {
        Player* const player = GetPlayer(owner);
        if (!player) continue;
        player->cash = 100000000;
        if (PlayerWorldCount(player) > 0) FillWorld(static_cast<World*>(PlayerWorldAt(player, 0)), serial++, &galaxy);
    }
    // Colonies on bare planets, dealt round the civilizations.
    int32_t owner = 1;
    for (int32_t r = 0; r < GetPlanetRecordCount() && galaxy.worlds.size() < Civilizations * WorldsPerCivilization;
         ++r) {
        PlanetRecord* const record = GetPlanetRecord(r);
        if (!record || !record->object || record->object->kindLetter != 'p') continue;
        while (!GetPlayer(owner) || PlayerWorldCount(GetPlayer(owner)) >= WorldsPerCivilization)
            owner = owner % Civilizations + 1;
        record->sizeIndex = 3;
        record->planetType = 1;
        World* const world = WorldInit(static_cast<int8_t>(owner), static_cast<int8_t>(GetPlayer(owner)->raceProfile),
                                       record->index, 200, 0);
        if (world) FillWorld(world, serial++, &galaxy);
        owner = owner % Civilizations + 1;
    }
    DeletePendingObjects(1);
    // Every dock pays for its first refit item; from then on its work never runs out.
    for (Spacedock* dock : galaxy.docks) {
        dock->nextWorkDate = 0;
        dock->Tick();
        dock->workLeft = EndlessWork;
    }
    return &galaxy;
}

void Report(benchmark::State& state, const BusyGalaxy* galaxy) {
    int32_t cities = 0, entries = 0;
    for (const World* world : galaxy->worlds) {
        cities += PtrListCount(&world->cities);
        entries += world->productionQueue.count;
    }
    state.counters["worlds"] = static_cast<double>(galaxy->worlds.size());
    state.counters["cities"] = cities;
    state.counters["queued"] = entries;
}

// A date unit inside a month: every world's step and update, no month work.
void BM_WorldsDateUnit96(benchmark::State& state) {
    BusyGalaxy* const galaxy = Build();
    if (!galaxy) return state.SkipWithError("boot failed");
    for (auto _ : state) {
        for (World* world : galaxy->worlds) {
            world->nextMonthDate = GetMonthBoundary();
            world->Tick();
            world->PeriodicUpdate();
        }
    }
    Report(state, galaxy);
}
BENCHMARK(BM_WorldsDateUnit96)->Unit(benchmark::kMicrosecond);

// A month boundary: the same, with every world's month step and every dock's refit step due.
void BM_WorldsMonthBoundary96(benchmark::State& state) {
    BusyGalaxy* const galaxy = Build();
    if (!galaxy) return state.SkipWithError("boot failed");
    for (auto _ : state) {
        for (World* world : galaxy->worlds) {
            world->nextMonthDate = 0;
            world->Tick();
            world->PeriodicUpdate();
        }
        for (Spacedock* dock : galaxy->docks) {
            dock->nextWorkDate = 0;
            dock->workLeft = EndlessWork;
            dock->Tick();
        }
    }
    Report(state, galaxy);
}
BENCHMARK(BM_WorldsMonthBoundary96)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
