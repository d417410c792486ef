// Random events in the real game: twenty years of an 8-civilization galaxy played by the computer,
// an event chosen at every year end (the calendar's own chance opens only after 150 years), with
// the game's books, rebels' presence and the save checked; and every kind applied to the human's
// civilization of a played game, with its effect and its news.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../../bench/long_game.h"
#include "../support/queued_news.h"
#include "galaxy/personnel.h"
#include "technology/components/hulls.h"
#include "players/player_names.h"
#include "players/hostility.h"
#include "galaxy/world_economy.h"
#include "galaxy/star_systems.h"
#include "galaxy/planets.h"
#include "galaxy/world.h"
#include "players/player_artifacts.h"
#include "players/players.h"
#include "players/relations.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/random_events.h"
#include "support/headless.h"
#include "technology/artifacts.h"
#include "support/test_paths.h"

namespace {

const std::string Tree = TestInstallTree();

// Star index -> units of the player's lists there, and the presence the player keeps.
std::map<int32_t, int32_t> Recount(const Player* player) {
    std::map<int32_t, int32_t> counts;
    for (const PtrList* list : {&player->worlds, &player->starships, &player->freighters, &player->colonyShips})
        for (int32_t i = 0; i < PtrListCount(list); ++i) {
            const SpaceObject* const unit = PtrListGetPtr<SpaceObject>(list, i);
            if (unit && unit->GetStarIndex() >= 0) ++counts[unit->GetStarIndex()];
        }
    return counts;
}

std::map<int32_t, int32_t> Presence(const Player* player) {
    std::map<int32_t, int32_t> counts;
    for (int32_t i = 0; i < PtrListCount(&player->presenceStars); ++i)
        counts[static_cast<int32_t>(PtrListGetAt(&player->presenceStars, i))] =
            i < static_cast<int32_t>(player->presenceCounts.size()) ? player->presenceCounts[static_cast<size_t>(i)]
                                                                    : -1;
    return counts;
}

// Owner of every listed world and starship, by object.
std::map<const SpaceObject*, int32_t> Owners() {
    std::map<const SpaceObject*, int32_t> owners;
    for (int32_t id : longgame::LivePlayers()) {
        const Player* const player = GetPlayer(id);
        for (int32_t i = 0; i < PlayerWorldCount(player); ++i) owners[PlayerWorldAt(player, i)] = id;
        for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) owners[PlayerStarshipAt(player, i)] = id;
    }
    return owners;
}

std::vector<std::string> ArtifactCodes(const Player* player) {
    std::vector<std::string> codes;
    for (int32_t i = 0; i < UnitArtifactCount(player); ++i)
        if (const Artifact* const kind = UnitArtifactAt(player, i)) codes.push_back(kind->code);
    return codes;
}

// The game boots once per process, so it is shut down once, after the last test.
bool gBooted = false;
class ShutdownOnce : public ::testing::Environment {
public:
    void TearDown() override {
        if (gBooted) Shutdown();
    }
};
::testing::Environment* const gShutdown = ::testing::AddGlobalTestEnvironment(new ShutdownOnce);

class RandomEventsGame : public ::testing::Test {
protected:
    void SetUp() override {
        gBooted = true;
        ASSERT_TRUE(longgame::Boot(Tree));
        ASSERT_TRUE(longgame::UseOwnFolder());
    }
    void TearDown() override {
        RandomEventMask = 0;
        longgame::End();
        longgame::RemoveOwnFolder();
    }
};

TEST_F(RandomEventsGame, TwentyYearsOfYearlyEventsRebelsArtifactsAndTheSave) {
    // A middle skill: the easiest tier drops misfortunes of the human and windfalls of the rest.
    const int32_t skill = ComputerSkillTier(1);
    SetComputerSkill(2);
    longgame::Start({3, 8, 5150});
    ASSERT_EQ(longgame::LivePlayers().size(), 8u);
    ASSERT_EQ(ComputerSkillTier(0), 1);
    // Each computer starts with the finds of a few explorations, drawn as the game draws them: its
    // explorers, crewed without scientists, find next to nothing in twenty years.
    for (int32_t id : longgame::LivePlayers())
        for (int32_t i = 0; id != 1 && i < 8; ++i) GiveRandomArtifact(id);
    std::set<int32_t> drawn, happened;
    int32_t rebels = 0, finds = 0, spends = 0;
    // Artifacts held by all players together: spies' thefts move them without changing the sum,
    // so a rise is a find and a fall a use.
    int32_t held = 0;
    const auto countArtifacts = [&] {
        int32_t n = 0;
        for (int32_t id : longgame::LivePlayers()) n += UnitArtifactCount(GetPlayer(id));
        finds += std::max(0, n - held);
        spends += std::max(0, held - n);
        held = n;
    };
    countArtifacts();
    finds = 0;  // what they start with is no find
    for (int32_t year = 1; year <= 20; ++year) {
        std::string why;
        ASSERT_TRUE(longgame::PlayUntil(year * longgame::DateUnitsPerYear, [&](double) { countArtifacts(); }, &why))
            << why;
        ASSERT_EQ(longgame::Faults(), "") << "at " << CurrentDateText();

        const uint32_t maskBefore = RandomEventMask;
        const std::vector<std::vector<uint8_t>> before = longgame::BlockBytes();
        const std::map<const SpaceObject*, int32_t> ownersBefore = Owners();
        ChooseRandomEvent();
        uint32_t fresh = RandomEventMask & ~maskBefore;
        if (fresh == 0) fresh = RandomEventMask;  // a new cycle began
        ASSERT_EQ(fresh & (fresh - 1), 0u) << "one kind a year";
        int32_t kind = 0;
        while (!(fresh & (1u << kind))) ++kind;
        drawn.insert(kind);
        // Whatever the event changed shows in a block other than the globals that hold the mask.
        const std::vector<std::vector<uint8_t>> after = longgame::BlockBytes();
        std::string changed = longgame::DifferingBlocks(before, after);
        if (changed != "" && changed != "game globals") happened.insert(kind);

        const std::map<const SpaceObject*, int32_t> ownersAfter = Owners();
        int32_t moved = 0;
        for (const auto& [unit, owner] : ownersAfter) {
            const auto was = ownersBefore.find(unit);
            if (was != ownersBefore.end() && was->second != owner) ++moved;
        }
        if (kind == 7 || kind == 8) EXPECT_LE(moved, 1) << "a rebellion moves one unit";
        else EXPECT_EQ(moved, 0) << "kind " << kind << " moved a unit";
        rebels += moved;
        for (int32_t id : longgame::LivePlayers())
            ASSERT_EQ(Presence(GetPlayer(id)), Recount(GetPlayer(id))) << "player " << id << " after kind " << kind;
        ASSERT_EQ(longgame::Faults(), "") << "after kind " << kind << " at " << CurrentDateText();

        if (year % 10 == 0) {
            std::map<int32_t, std::vector<std::string>> lists;
            for (int32_t id : longgame::LivePlayers()) lists[id] = ArtifactCodes(GetPlayer(id));
            const uint32_t mask = RandomEventMask;
            const longgame::SaveCheck check = longgame::SaveLoadSave("Events");
            ASSERT_EQ(check.fault, "") << "at " << CurrentDateText();
            EXPECT_EQ(RandomEventMask, mask);
            for (int32_t id : longgame::LivePlayers()) EXPECT_EQ(ArtifactCodes(GetPlayer(id)), lists[id]) << id;
        }
    }
    SetComputerSkill(skill);
    std::printf("kinds drawn %zu, happened %zu:", drawn.size(), happened.size());
    for (int32_t k : happened) std::printf(" %d", k);
    std::printf("; units rebelled %d; artifacts found %d, used %d\n", rebels, finds, spends);
    EXPECT_EQ(drawn.size(), static_cast<size_t>(RandomEventKinds));
    // The crash, corruption and the donor always act, the population and reserve kinds on any
    // settled world. Routes, contacts and rebels need civilizations that have spread and met,
    // which twenty years of this galaxy do not bring: the kinds table below covers them.
    for (int32_t k : {0, 1, 2, 3, 9, 10, 12}) EXPECT_TRUE(happened.count(k)) << "kind " << k;
    EXPECT_GT(spends, 0) << "the computers spend what they hold";
}

// Every kind applied to the human's civilization of a played game: what it does and the news it
// gives, with the date first. The human is given the met races, the extra worlds, the ship and
// the controlled system the conditions ask for; one or two worlds never rebel.
TEST_F(RandomEventsGame, EachKindActsOnTheHumansCivilizationAndGivesItsNews) {
    const int32_t skill = ComputerSkillTier(1);
    SetComputerSkill(2);
    longgame::Start({3, 8, 77});
    std::string why;
    ASSERT_TRUE(longgame::PlayUntil(2 * longgame::DateUnitsPerYear, {}, &why)) << why;
    Player* const human = GetPlayer(1);
    Player* const receiver = GetPlayer(2);
    ASSERT_TRUE(human && receiver && GetPlayer(3) && PlayerWorldCount(human) == 1);
    World* const home = PlayerWorldObjectAt(human, 0);
    FirstEncounter(human->relations.get(), 2);
    FirstEncounter(receiver->relations.get(), 1);
    FirstEncounter(human->relations.get(), 3);
    FirstEncounter(GetPlayer(3)->relations.get(), 1);
    testnews::TakeQueuedTexts();
    const auto news = [](int32_t kind, int32_t id) {
        testnews::TakeQueuedTexts();
        ApplyRandomEvent(kind, id);
        return testnews::TakeQueuedTexts();
    };
    const auto line = [](const char* format, const char* name = nullptr, const char* second = nullptr) {
        char text[256];
        std::snprintf(text, sizeof text, format, CurrentDateText(), name, second);
        return std::string(text) + "\n";
    };
    const auto ownedBy = [](const SpaceObject* unit) { return unit->owner; };

    // Worlds in free systems, so that the human has four.
    std::vector<World*> worlds{home};
    EXPECT_EQ(news(7, 1), "") << "one world never rebels";
    for (int32_t star = 0; star < GetStarCount() && worlds.size() < 4; ++star) {
        StarSystem* const system = GetStarSystem(star);
        if (!system || StarSystemOwner(system) != 0 || system->world) continue;
        for (int32_t i = 0; i < PtrListCount(&system->stationary); ++i) {
            SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->stationary, i);
            if (!o || o->kindLetter != 'p' || !o->IsCelestialBody()) continue;
            World* const world = WorldInit(1, 0, static_cast<Planet*>(o)->planetIndex, 200, 0);
            ASSERT_NE(world, nullptr);
            worlds.push_back(world);
            if (worlds.size() == 2) EXPECT_EQ(news(7, 1), "") << "two worlds never rebel";
            break;
        }
    }
    ASSERT_EQ(PlayerWorldCount(human), 4);

    // Distinct fills: the home world fullest, the last emptiest.
    for (size_t i = 0; i < worlds.size(); ++i) {
        Personnel& people = worlds[i]->population;
        const int32_t want = people.capacity * static_cast<int32_t>(80 - 20 * i) / 100;
        const int32_t have = PersonnelCount(&people, PersonnelAllKinds);
        if (have < want) PersonnelAdd(&people, 4, want - have);
        else PersonnelRemoveRoundRobin(&people, have - want);
    }
    const int32_t homeBefore = home->PopulationCount();
    EXPECT_EQ(news(2, 1), line("%s: Earthquake hits %s, 30%% pop loss!", home->GetName()));
    EXPECT_EQ(home->PopulationCount(), homeBefore - homeBefore * 30 / 100);

    std::vector<int32_t> before;
    for (World* w : worlds) before.push_back(w->PopulationCount());
    EXPECT_EQ(news(3, 1), line("%s: Plague hits all your worlds, 20%% population loss!"));
    for (size_t i = 0; i < worlds.size(); ++i)
        EXPECT_EQ(worlds[i]->PopulationCount(), before[i] - before[i] * 20 / 100) << i;

    World* const emptiest = worlds.back();
    const int32_t room = emptiest->PopulationCapacity() - emptiest->PopulationCount();
    ASSERT_LT(room, 1000);
    EXPECT_EQ(news(10, 1), line("%s: Population boom on %s!", emptiest->GetName()));
    EXPECT_EQ(emptiest->PopulationCount(), emptiest->PopulationCapacity()) << "filled to capacity";

    // The reserves of the poorest world.
    World* poorest = worlds[0];
    for (World* w : worlds)
        if (w->Record().yearlyValue < poorest->Record().yearlyValue) poorest = w;
    EXPECT_EQ(news(12, 1), line("%s: New mineral reserves found on %s world!", poorest->GetName()));
    EXPECT_EQ(poorest->Record().yearlyValue, 24);

    const int32_t cash = human->cash;
    EXPECT_EQ(news(0, 1), line("%s: Stock market crash results in loss of 25%% cash reserves!"));
    EXPECT_EQ(human->cash, cash - cash / 4);
    EXPECT_EQ(news(9, 1), line("%s: Anonymous donor gives $5000 to your cause!"));
    EXPECT_EQ(human->cash, cash - cash / 4 + 5000);
    const int32_t turmoil = human->turmoil;
    EXPECT_EQ(news(1, 1), line("%s: Corruption increases unrest on all worlds by 30%%!"));
    EXPECT_EQ(human->turmoil, std::min(turmoil + 300, 1000));

    const int32_t trust = TrustPercent(receiver->relations.get(), 1);
    EXPECT_EQ(news(6, 1), line("%s: Diplomatic blunder causes a 20%% decrease in your trustworthiness!"));
    EXPECT_LT(TrustPercent(receiver->relations.get(), 1), trust);

    // A free system beside the home world, controlled by it: pirates can cut that route.
    int32_t taken = -1;
    for (int32_t star = 0; star < GetStarCount() && taken < 0; ++star) {
        StarSystem* const system = GetStarSystem(star);
        if (system && StarSystemOwner(system) == 0 && !system->world && star != home->GetStarIndex()) taken = star;
    }
    ASSERT_GE(taken, 0);
    for (World* w : worlds)
        while (WorldControlledSystemCount(w) > 0)
            WorldReleaseStarSystem(w, static_cast<int32_t>(PtrListGetAt(&w->controlledStars, 0)), nullptr);
    WorldAddStarSystem(home, home->GetStarIndex(), nullptr);
    WorldAddStarSystem(home, taken, nullptr);
    std::string cut;
    for (int32_t tries = 0; tries < 20 && cut.empty(); ++tries) cut = news(4, 1);  // the own system is drawn too
    EXPECT_EQ(cut, line("%s: Pirates destroy %s freighter route!", StarSystemName(GetStarSystem(taken))));
    EXPECT_EQ(WorldControlledSystemCount(home), 1);

    // Resource planets of the home system: the richest depleted, then the poorest replenished.
    std::vector<Planet*> bare;
    StarSystem* const own = GetStarSystem(home->GetStarIndex());
    for (int32_t i = 0; i < PtrListCount(&own->stationary); ++i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&own->stationary, i);
        if (o && o->kindLetter == 'p' && o->IsCelestialBody() && IsLiveObject(o)) bare.push_back(static_cast<Planet*>(o));
    }
    ASSERT_FALSE(bare.empty());
    for (size_t i = 0; i < bare.size(); ++i) bare[i]->Record().yearlyValue = static_cast<int16_t>(10 + 5 * i);
    EXPECT_EQ(news(5, 1), line("%s: Resources severely depleted on %s!", bare.back()->GetName()));
    EXPECT_EQ(bare.back()->Record().yearlyValue, 1);
    EXPECT_EQ(news(11, 1), line("%s: New mineral reserves found on resource planet %s!", bare.back()->GetName()));
    EXPECT_EQ(bare.back()->Record().yearlyValue, 24);

    // Rebels: the human has four worlds, the others one each; never the home world.
    std::map<int32_t, int32_t> counts;
    for (int32_t id : longgame::LivePlayers()) counts[id] = PlayerWorldCount(GetPlayer(id));
    const std::string rebelled = news(7, 1);
    EXPECT_EQ(PlayerWorldCount(human), 3);
    EXPECT_EQ(ownedBy(home), 1);
    Player* winner = nullptr;
    for (int32_t id : longgame::LivePlayers())
        if (PlayerWorldCount(GetPlayer(id)) == counts[id] + 1) winner = GetPlayer(id);
    ASSERT_NE(winner, nullptr);
    EXPECT_TRUE(winner->id == 2 || winner->id == 3) << "a met race";
    const World* const rebel = PlayerWorldObjectAt(winner, PlayerWorldCount(winner) - 1);
    EXPECT_EQ(rebelled, line("%s: %s rebels and joins %s!", rebel->GetName(), PlayerRaceName(winner, 1)));
    // The human learns where the rebels went: every system of the receiver.
    for (int32_t star = 0; star + 1 < GetStarCount(); ++star)
        if (StarSystemOwner(GetStarSystem(star)) == winner->id)
            EXPECT_TRUE(StarSystemKnownTo(GetStarSystem(star), 1)) << "star " << star;
    while (PlayerStarshipCount(human) < 4) ASSERT_NE(BuildStarshipOfHull(home, 0, 1), nullptr);
    const int32_t ships = PlayerStarshipCount(human);
    std::string mutiny;
    for (int32_t tries = 0; tries < 20 && mutiny.empty(); ++tries) mutiny = news(8, 1);  // docked ships stay
    EXPECT_NE(mutiny.find(" rebels and joins "), std::string::npos) << mutiny;
    EXPECT_EQ(PlayerStarshipCount(human), ships - 1);
    for (int32_t id : longgame::LivePlayers())
        EXPECT_EQ(Presence(GetPlayer(id)), Recount(GetPlayer(id))) << "player " << id;
    EXPECT_EQ(longgame::Faults(), "");
    SetComputerSkill(skill);
}

}  // namespace
