// Computer play measured: by default a 150-star galaxy of 8 civilizations (the human's under
// AutoPlay) played for 100 years through the game's own frames; --galaxy, --stars, --civs,
// --skill, --years and --until-end pick the game (see longgame::Usage). One row per decade: live
// units by kind, players alive, what the civilizations did with each other since the start, the
// date unit's median, 99th percentile and maximum time, one main-screen frame, the save's size
// with its save time (and that of its bytes alone, before the disk's syncs) and load time, and
// resident memory; then what each civilization did. The same rows go to long_game.csv (or the
// file named by --csv=PATH) for plots. A game that ends early is reported with its year and, but
// with --until-end, the next galaxy carries on; with --until-end the Game Over page is written as
// a PNG beside the CSV. The last line says how the game ended, or that it did not.
// With `--write-seeds=<folder>` it writes the saved-game fuzz target's seeds of a played game
// instead: a 50-star game of 4 whose races were made to meet, ten years on, with its relations
// block alone, and saves of it the load must refuse for an impossible relation.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "long_game.h"
#include "players/diplomacy_tally.h"
#include "players/gifts.h"
#include "players/hostility.h"

namespace {

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* const file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

std::vector<uint8_t> SaveBytes() {
    std::vector<uint8_t> bytes;
    FieldWriter io(&bytes);
    WriteSavedGame(io);
    return bytes;
}

// Loaded the way the player loads a game: from the games folder, the running game kept when refused.
bool Loads(const std::vector<uint8_t>& bytes) {
    return WriteFile(SaveGamePath("Seed"), bytes) && StartLoadGame("Seed");
}

bool WriteSeeds(const std::string& folder) {
    const DiplomacyTally before = Tally();
    longgame::Start({0, 4, 2071});
    // Left alone the four rarely meet in ten years; met, they talk, sign pacts and ally.
    longgame::MeetEveryone();
    std::string why;
    if (!longgame::PlayUntil(10 * longgame::DateUnitsPerYear, {}, &why)) {
        std::fprintf(stderr, "the seed game stopped: %s\n", why.c_str());
        return false;
    }
    if (Tally().conversations == before.conversations || Tally().pactsSigned == before.pactsSigned) {
        std::fprintf(stderr, "the seed game made no talks or pacts\n");
        return false;
    }
    const std::string name = folder + "/long_game_4";
    const std::vector<uint8_t> good = SaveBytes();
    if (!WriteFile(name + ".sav", good) || !Loads(good)) {
        std::fprintf(stderr, "long_game_4.sav does not load\n");
        return false;
    }
    const std::vector<uint8_t> loaded = SaveBytes();
    // The relations block alone, over the numbering the whole save made.
    for (const SaveBlock& block : SaveBlocks)
        if (block.number == 7) {
            std::vector<uint8_t> bytes{static_cast<uint8_t>(block.number)};
            FieldWriter io(&bytes);
            block.save(io);
            if (!WriteFile(name + "_block7.sav", bytes)) return false;
        }
    // The load made the game anew: its records are the loaded ones.
    Relations* const r = GetPlayer(2) ? GetPlayer(2)->relations.get() : nullptr;
    if (!r || r->trust.size() < 4) return false;
    struct Refused {
        const char* name;
        void (*spoil)(Relations&);
    } const refused[] = {
        {"demand_kind", [](Relations& x) { x.demandKind[3] = 4; }},
        {"help_star", [](Relations& x) { x.helpDefendStar = static_cast<uint16_t>(GetStarTableCount() + 1); }},
        {"ally_id", [](Relations& x) { x.allyId = static_cast<int16_t>(PlayerCount); }},
        {"trust", [](Relations& x) { x.trust[3] = TrustFull + 1; }},
    };
    std::vector<std::vector<uint8_t>> spoilt;
    for (const Refused& c : refused) {
        const Relations kept = *r;
        c.spoil(*r);
        spoilt.push_back(SaveBytes());
        *r = kept;
        if (!WriteFile(name + "_" + c.name + ".sav", spoilt.back())) return false;
    }
    for (size_t i = 0; i < spoilt.size(); ++i)
        if (Loads(spoilt[i]) || SaveBytes() != loaded) {
            std::fprintf(stderr, "long_game_4_%s.sav loads or loses the running game\n", refused[i].name);
            return false;
        }
    return true;
}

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
    longgame::Options options;
    std::string error;
    if (!longgame::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), &options, &error)) {
        std::fprintf(stderr, "%s\n%s", error.c_str(), longgame::Usage());
        return 2;
    }
    if (!longgame::Boot(QUORVANE_BENCH_INSTALL_TREE) || !longgame::UseOwnFolder()) {
        std::fprintf(stderr, "the game does not boot\n");
        return 1;
    }
    if (!options.writeSeeds.empty()) {
        const bool written = WriteSeeds(options.writeSeeds);
        longgame::End();
        longgame::RemoveOwnFolder();
        Shutdown();
        return written ? 0 : 1;
    }
    FILE* const csv = std::fopen(options.csv.c_str(), "w");
    if (csv)
        std::fprintf(csv, "galaxy,year,players,worlds,cities,starships,freighters,colony_ships,mines,monsters,debris,"
                          "known_systems,races_met,worlds_founded,treaties,wars,invasions,"
                          "unit_median_ms,unit_p99_ms,unit_max_ms,frame_ms,save_bytes,save_ms,save_bytes_ms,load_ms,rss_mb\n");
    std::printf("%-3s %-4s %3s %6s %6s %5s %5s %5s %5s %5s %5s %5s %4s %5s %4s %4s %4s %9s %9s %9s %8s %8s %7s %8s %7s %7s\n",
                "gal", "year", "civ", "worlds", "cities", "ships", "frgt", "colon", "mines", "mons", "debr", "known",
                "met", "found", "trty", "wars", "invd", "median ms", "p99 ms", "max ms", "frame ms", "save KB",
                "save ms", "bytes ms", "load ms", "RSS MB");
    DecadeTimes times;
    const longgame::RunOutcome outcome = longgame::PlayGames(
        options, [&](double seconds) { times.dateUnits.push_back(seconds); },
        [&](const longgame::YearEnd& end) {
            const std::string faults = longgame::Faults();
            if (!faults.empty()) std::printf("faults at %s: %s\n", CurrentDateText(), faults.c_str());
            if (end.year % 10 != 0 && !end.ended) return;
            const longgame::Census c = longgame::TakeCensus();
            const longgame::GameCounts n = end.record->Counts();
            const auto count = [](int64_t v) { return static_cast<long long>(v); };
            const double frame = end.ended ? 0 : MainScreenFrameSeconds();
            const longgame::SaveCheck save = end.ended ? longgame::SaveCheck{} : longgame::SaveLoadSave("Century");
            const double rss = static_cast<double>(longgame::ResidentBytes()) / (1024.0 * 1024.0);
            std::printf("%-3d %-4d %3d %6d %6d %5d %5d %5d %5d %5d %5d %5lld %4lld %5lld %4lld %4lld %4lld %9.3f %9.3f "
                        "%9.3f %8.3f %8.1f %7.2f %8.3f %7.2f %7.1f\n",
                        end.galaxy, end.year, c.players, c.worlds, c.cities, c.starships, c.freighters, c.colonyShips,
                        c.mines, c.monsters, c.debris, count(n.knownSystems), count(n.racesMet),
                        count(n.worldsFounded), count(n.treaties), count(n.wars), count(n.invasions),
                        times.Percentile(0.5) * 1e3, times.Percentile(0.99) * 1e3, times.Percentile(1.0) * 1e3,
                        frame * 1e3, static_cast<double>(save.bytes) / 1024.0, save.saveSeconds * 1e3,
                        save.bytesSeconds * 1e3, save.loadSeconds * 1e3, rss);
            if (!save.fault.empty()) std::printf("  save check: %s\n", save.fault.c_str());
            for (int32_t id : longgame::LivePlayers()) {
                const longgame::CivilizationRow r = end.record->Row(id);
                std::printf("  civ %d: %d ships built, worlds %d founded %d lost, cash %d, income %d, %d technologies, "
                            "age %d, %d wars, %d treaties, %d invasions, %d spies, %d systems known, %s\n",
                            r.id, r.shipsBuilt, r.worldsFounded, r.worldsLost, r.cash, r.income, r.discovered, r.age,
                            r.warsDeclared, r.treatiesMade, r.worldsInvaded, r.spies, r.knownSystems,
                            r.firstMeetingYear < 0 ? "met no one"
                                                   : ("first met another in year " + std::to_string(r.firstMeetingYear)).c_str());
            }
            if (csv)
                std::fprintf(csv, "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%lld,%lld,%lld,%lld,%lld,%lld,%.4f,%.4f,%.4f,%.4f,%zu,"
                                  "%.3f,%.3f,%.3f,%.1f\n",
                             end.galaxy, end.year, c.players, c.worlds, c.cities, c.starships, c.freighters,
                             c.colonyShips, c.mines, c.monsters, c.debris, count(n.knownSystems), count(n.racesMet),
                             count(n.worldsFounded), count(n.treaties), count(n.wars), count(n.invasions),
                             times.Percentile(0.5) * 1e3, times.Percentile(0.99) * 1e3, times.Percentile(1.0) * 1e3,
                             frame * 1e3, save.bytes, save.saveSeconds * 1e3, save.bytesSeconds * 1e3,
                             save.loadSeconds * 1e3, rss);
            times.dateUnits.clear();
        });
    if (!outcome.picture.empty()) std::fprintf(stderr, "the Game Over page: %s\n", outcome.picture.c_str());
    if (csv) std::fclose(csv);
    longgame::End();
    longgame::RemoveOwnFolder();
    Shutdown();
    return outcome.held.empty() ? 0 : 1;
}
