// A busy galaxy for benchmarks, made in the booted game through the real new-game build: 150
// stars, 8 civilizations, and 40 starships per civilization built by the hull construction at
// each home world (crews filled there, components the owner's best), every other one moved out to
// another star system. Later benchmarks add their own units (worlds, monsters) to the same galaxy:
// BuildStarshipGalaxyWithWorlds brings every civilization up to 10 worlds by `WorldInit`.
#pragma once
#include <cstdint>
#include <vector>

#include "bench_game.h"
#include "command/navigation/navigator.h"
#include "engine/platform/platform.h"
#include "engine/program_entry.h"
#include "galaxy/planets.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "shell/galaxy_generation.h"
#include "shell/game.h"
#include "shell/genesis.h"
#include "shell/new_game.h"
#include "shell/new_game_setup.h"
#include "technology/components/hulls.h"

namespace benchfixture {

constexpr int32_t Stars150 = 3;  // the star-count choice of 150 stars
constexpr int32_t Civilizations = 8;
constexpr int32_t ShipsPerCivilization = 40;
constexpr uint32_t Seed = 4242;
constexpr int32_t WorldsPerCivilization = 10;

struct StarshipGalaxy {
    std::vector<Starship*> ships;  // every civilization's ships, the starting ones included
    std::vector<World*> worlds;    // the worlds added by BuildStarshipGalaxyWithWorlds
};

// Built once; none when the game does not boot.
inline StarshipGalaxy* BuildStarshipGalaxy() {
    static StarshipGalaxy galaxy;
    if (!galaxy.ships.empty()) return &galaxy;
    if (!bench::Boot()) return nullptr;
    bench::StartGame(Stars150, Civilizations, Seed);
    const int32_t stars = GetStarCount();
    for (int32_t id = 1; id <= Civilizations; ++id) {
        Player* const player = GetPlayer(id);
        World* const home =
            player && PlayerWorldCount(player) ? static_cast<World*>(PlayerWorldAt(player, 0)) : nullptr;
        if (!home) continue;
        for (int32_t n = PlayerStarshipCount(player); n < ShipsPerCivilization; ++n) {
            Starship* const ship = BuildStarshipOfHull(home, n % HullClassCount, 1);
            if (!ship || n % 2 == 0) continue;
            ship->SpaceObjectChangeStar((home->GetStarIndex() + 1 + n) % stars);
            // Galaxy coordinates near the star, so the commit of a move keeps the ship in its
            // system; placed by hand, its navigator plans to stay there.
            const StarRecord* const record = GetStarRecord(ship->GetStarIndex());  // none: the map's record
            ship->SetPosition((record ? record->x : 0) + 200 + 13 * n, (record ? record->y : 0) + 300 + 7 * n);
            ship->GetPosition(&ship->navigator->nextX, &ship->navigator->nextY);
            ship->UpdateObjectBeneath();
        }
        for (int32_t i = 0; i < PlayerStarshipCount(player); ++i)
            if (Starship* const ship = AsStarship(PlayerStarshipAt(player, i))) galaxy.ships.push_back(ship);
    }
    return &galaxy;
}

// The same galaxy with every civilization brought up to 10 worlds (its home ones included), founded
// by `WorldInit` on free habitable planets taken in record order. Added once.
inline StarshipGalaxy* BuildStarshipGalaxyWithWorlds() {
    StarshipGalaxy* const galaxy = BuildStarshipGalaxy();
    static bool added = false;
    if (!galaxy || added) return galaxy;
    added = true;
    int32_t record = 0;
    for (int32_t id = 1; id <= Civilizations; ++id) {
        Player* const player = GetPlayer(id);
        if (!player || PlayerWorldCount(player) == 0) continue;
        for (; PlayerWorldCount(player) < WorldsPerCivilization && record < GetPlanetRecordCount(); ++record) {
            PlanetRecord* const planet = GetPlanetRecord(record);
            if (!planet || planet->planetType < 1 || !planet->object || planet->object->owner != 0 ||
                (planet->object->kindFlags & KindWorld))
                continue;
            if (World* const world =
                    WorldInit(static_cast<int8_t>(id), static_cast<int8_t>(player->raceProfile), record, 60, 0))
                galaxy->worlds.push_back(world);
        }
    }
    return galaxy;
}

}  // namespace benchfixture
