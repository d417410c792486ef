// A century of computer play measured: a 150-star galaxy of 8 civilizations (the human's under
// AutoPlay) played for 100 years through the game's own frames. One row per decade: live units by
// kind, players alive, the date unit's median, 99th percentile and maximum time, one main-screen
// frame, the save's size with its save time (and that of its bytes alone, before the disk's
// syncs) and load time, and resident memory; then what each civilization did. The same rows go
// to long_game.csv (or the file named by --csv=PATH) for plots.
// A game that ends early is reported with its year, and a second seed carries on to the century.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "long_game.h"

namespace {

struct DecadeTimes {
    std::vector<double> dateUnits;
    double Percentile(double p) const {
        if (dateUnits.empty()) return 0;
        std::vector<double> sorted = dateUnits;
        std::sort(sorted.begin(), sorted.end());
        const size_t at = std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())));
        return sorted[at];
    }
};

// One main-screen frame with game time held: what drawing the screen costs at this point.
double MainScreenFrameSeconds() {
    const uint32_t paused = GamePaused(-99);
    GamePaused(1);
    StepToNextTick();
    double best = 1e9;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        while (!StepToNextTick()) {
        }
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    GamePaused(static_cast<int32_t>(paused));
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    std::string csvPath = "long_game.csv";
    int32_t years = 100;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--csv=", 6) == 0) csvPath = argv[i] + 6;
        if (std::strncmp(argv[i], "--years=", 8) == 0) years = std::max(10, std::atoi(argv[i] + 8));
    }
    if (!longgame::Boot(QUORVANE_BENCH_INSTALL_TREE) || !longgame::UseOwnFolder()) {
        std::fprintf(stderr, "the game does not boot\n");
        return 1;
    }
    FILE* const csv = std::fopen(csvPath.c_str(), "w");
    if (csv)
        std::fprintf(csv, "seed,year,players,worlds,cities,starships,freighters,colony_ships,mines,monsters,debris,"
                          "unit_median_ms,unit_p99_ms,unit_max_ms,frame_ms,save_bytes,save_ms,save_bytes_ms,load_ms,rss_mb\n");
    std::printf("%-5s %-4s %3s %6s %6s %5s %5s %5s %5s %5s %5s %9s %9s %9s %8s %8s %7s %8s %7s %7s\n", "seed", "year",
                "civ", "worlds", "cities", "ships", "frgt", "colon", "mines", "mons", "debr", "median ms", "p99 ms",
                "max ms", "frame ms", "save KB", "save ms", "bytes ms", "load ms", "RSS MB");
    int32_t yearsPlayed = 0;
    for (uint32_t seed = 1; yearsPlayed < years && seed < 10; ++seed) {
        longgame::Start({3, 8, seed});
        longgame::PlayRecord record;
        DecadeTimes times;
        int32_t year = 0;
        std::string why;
        while (yearsPlayed < years) {
            ++year;
            const bool played = longgame::PlayUntil(
                year * longgame::DateUnitsPerYear,
                [&](double seconds) {
                    times.dateUnits.push_back(seconds);
                    record.Sample();
                },
                &why);
            if (!played) break;
            record.SampleYear();
            ++yearsPlayed;
            const std::string faults = longgame::Faults();
            if (!faults.empty()) std::printf("faults at %s: %s\n", CurrentDateText(), faults.c_str());
            const bool ended = longgame::LivePlayers().size() <= 1 || IsGameOver();
            if (year % 10 != 0 && !ended) continue;
            const longgame::Census c = longgame::TakeCensus();
            const double frame = MainScreenFrameSeconds();
            const longgame::SaveCheck save = longgame::SaveLoadSave("Century");
            const double rss = static_cast<double>(longgame::ResidentBytes()) / (1024.0 * 1024.0);
            std::printf("%-5u %-4d %3d %6d %6d %5d %5d %5d %5d %5d %5d %9.3f %9.3f %9.3f %8.3f %8.1f %7.2f %8.3f %7.2f %7.1f\n",
                        seed, year, c.players, c.worlds, c.cities, c.starships, c.freighters, c.colonyShips, c.mines,
                        c.monsters, c.debris, times.Percentile(0.5) * 1e3, times.Percentile(0.99) * 1e3,
                        times.Percentile(1.0) * 1e3, frame * 1e3, static_cast<double>(save.bytes) / 1024.0,
                        save.saveSeconds * 1e3, save.bytesSeconds * 1e3, save.loadSeconds * 1e3, rss);
            if (!save.fault.empty()) std::printf("  save check: %s\n", save.fault.c_str());
            for (int32_t id : longgame::LivePlayers()) {
                const longgame::CivilizationRow r = record.Row(id);
                std::printf("  civ %d: %d ships built, worlds %d founded %d lost, cash %d, income %d, %d technologies, "
                            "age %d, %d wars, %d treaties, %d invasions, %d spies\n",
                            r.id, r.shipsBuilt, r.worldsFounded, r.worldsLost, r.cash, r.income, r.discovered, r.age,
                            r.warsDeclared, r.treatiesMade, r.worldsInvaded, r.spies);
            }
            if (csv)
                std::fprintf(csv, "%u,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%.4f,%.4f,%.4f,%.4f,%zu,%.3f,%.3f,%.3f,%.1f\n", seed,
                             year, c.players, c.worlds, c.cities, c.starships, c.freighters, c.colonyShips, c.mines,
                             c.monsters, c.debris, times.Percentile(0.5) * 1e3, times.Percentile(0.99) * 1e3,
                             times.Percentile(1.0) * 1e3, frame * 1e3, save.bytes, save.saveSeconds * 1e3,
                             save.bytesSeconds * 1e3, save.loadSeconds * 1e3, rss);
            times.dateUnits.clear();
            if (ended) {
                std::printf("seed %u ended in year %d: %zu civilizations left%s\n", seed, year,
                            longgame::LivePlayers().size(), IsGameOver() ? ", game over" : "");
                break;
            }
        }
        if (!why.empty()) {
            std::printf("seed %u stopped: %s\n", seed, why.c_str());
            break;
        }
    }
    if (csv) std::fclose(csv);
    longgame::End();
    longgame::RemoveOwnFolder();
    Shutdown();
    return 0;
}
