// Genesis on the game's own technology table: the draws of icon sets, portraits and name lists,
// the players it makes and the philosophies it balances by the computer skill.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "../technology/technology_fixture.h"
#include "engine/random.h"
#include "galaxy/name_lists.h"
#include "galaxy/object_list.h"
#include "galaxy/planets.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "players/speaker_styles.h"
#include "shell/galaxy_generation.h"
#include "shell/genesis.h"
#include "shell/new_game_settings.h"
#include "shell/new_game_setup.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/research_state.h"
#include "technology/technology_item.h"

namespace {

// Every test here gets the built technology table, refreshed labels and all five speaker styles
// allowed. The players and the computer skill are globals that outlive a test, so TearDown clears
// both. Other globals a test changes, such as ChosenAdvantage or the name lists, are for that test
// to put back.
class GenesisTest : public technologytest::BuiltCatalogue {
protected:
    void SetUp() override {
        BuiltCatalogue::SetUp();
        UpdateNewGameLabels();
        const uint8_t allowed[SpeakerStyleCount] = {1, 1, 1, 1, 1};
        SetAllowedSpeakerStyles(allowed);
    }
    void TearDown() override {
        DeleteAllPlayers();
        SetComputerSkill(0);
    }
};

// Random(n) until not taken, as the draws go while something is free.
int32_t PartDraw(std::vector<bool>& taken, int32_t n) {
    // At least one of the first n entries must still be free, or the loop never ends. Rejected
    // values use up draws too, which keeps the generator in step with the code being checked.
    int32_t v;
    do v = Random(n);
    while (taken[static_cast<size_t>(v)]);
    taken[static_cast<size_t>(v)] = true;
    return v;
}

// The human is player 1 and keeps its chosen icon set 2, portrait 1 and name list 4. The others
// draw around those choices: with set 2 taken, players 0 and 2 must share out sets 0 and 1.
TEST_F(GenesisTest, UpToThreePlayersDrawWithoutRepeatsAndManyPlayersStillEnd) {
    GameShipIconSet = 2;
    GameFace = 1;
    GameShipNameCategory = 4;
    for (uint32_t seed = 0; seed < 200; ++seed) {
        GalaxySeed = seed;
        const GenesisDraws three = DrawGenesisChoices(3, 3, 9);
        std::vector<bool> icons(3, false), faces(3, false);
        // Mark the human's own choices as taken before replaying the draws, since no other player
        // may get them while something is free.
        icons[2] = faces[1] = true;
        SetRandomSeed(seed);
        EXPECT_EQ(three.iconSet[0], PartDraw(icons, 3));
        EXPECT_EQ(three.iconSet[2], PartDraw(icons, 3));
        // Portraits are expected from the same seed started afresh, not from where the icon draws
        // left the generator. Without this second seeding the replay would compare against later
        // draws.
        SetRandomSeed(seed);
        EXPECT_EQ(three.portrait[0], PartDraw(faces, 3));
        EXPECT_EQ(three.portrait[2], PartDraw(faces, 3));
        EXPECT_EQ(three.iconSet[1], 2);
        EXPECT_EQ(three.portrait[1], 1);
        EXPECT_EQ(three.nameList[1], 4);
        EXPECT_NE(three.nameList[2], 4);
        EXPECT_EQ(three.nameList[0], 0);

        // Nine players over three icon sets and portraits: each round of three uses all three.
        const GenesisDraws nine = DrawGenesisChoices(9, 3, 9);
        // The human comes first because its choice is fixed before anyone draws, so the rounds are
        // players 1, 0, 2, then 3, 4, 5, then 6, 7, 8. Grouping by plain index gives the same
        // first round, but this order follows the draws.
        const int32_t order[9] = {1, 0, 2, 3, 4, 5, 6, 7, 8};
        for (int32_t round = 0; round < 3; ++round) {
            std::set<int32_t> faceRound;
            for (int32_t k = 0; k < 3; ++k) faceRound.insert(nine.portrait[order[round * 3 + k]]);
            EXPECT_EQ(faceRound.size(), 3u) << seed;
        }
        // The range starts at index 1 to leave out player 0, which is not a civilization.
        std::set<int32_t> lists(nine.nameList + 1, nine.nameList + 9);
        EXPECT_EQ(lists.size(), 8u);  // nine lists are enough for eight civilizations
        // Fewer lists than civilizations still ends.
        const GenesisDraws few = DrawGenesisChoices(9, 3, 2);
        // Eight civilizations cannot have different lists out of two, so only the range is checked
        // here.
        for (int32_t p = 1; p < 9; ++p) EXPECT_LT(few.nameList[p], 2);
    }
}

TEST_F(GenesisTest, EightCivilizationsOnEverySeedGetPlayersAndStartingTechnologies) {
    // The count includes player 0, which has no research state, so 9 means eight civilizations in
    // slots 1 to 8.
    PlayerCount = 9;
    for (uint32_t seed = 0; seed < 40; ++seed) {
        GalaxySeed = seed * 1637;
        Genesis();
        ASSERT_EQ(GetPlayerIdLimit(), 9);
        EXPECT_EQ(GetPlayer(0)->research, nullptr);
        EXPECT_EQ(GetPlayer(1)->human, 1);
        for (int32_t p = 1; p < 9; ++p) {
            ASSERT_NE(GetPlayer(p)->research, nullptr);
            EXPECT_EQ(GetPlayer(p)->raceProfile, p);
            EXPECT_EQ(TechnologyStateOf(GetPlayer(p)->research.get(), "ScSh"), TechDiscovered);
            EXPECT_TRUE(IsSpeakerStyleAllowed(GetPlayer(p)->speakerStyle));
        }
        DeleteAllPlayers();
    }
}

TEST_F(GenesisTest, TheSkillTierSetsHowManyShareTheHumansPhilosophy) {
    struct Case {
        int32_t skill, players;
        int32_t lowShare, highShare;  // of the n civilizations, the human included
    } const cases[] = {
        {4, 3, 0, 1},  // tier 2, two civilizations: the computer takes the other philosophy
        {3, 9, 0, 1},
        {2, 9, 3, 4},
        {0, 9, 6, 8},
    };
    for (const Case& c : cases) {
        SetComputerSkill(c.skill);
        PlayerCount = static_cast<uint8_t>(c.players);
        for (uint32_t seed = 1; seed < 30; ++seed) {
            GalaxySeed = seed * 7919;
            Genesis();
            const int32_t h = GetPhilosophy(GetPlayer(1)->relations.get());
            int32_t share = 0;
            // The human is counted as well, so share is at least 1. For example, 3 means the human
            // and two computers.
            for (int32_t p = 1; p < c.players; ++p) share += GetPhilosophy(GetPlayer(p)->relations.get()) == h;
            // A low or high share of 0 is raised to 1 because the human always matches itself. The
            // rows with 0 and 1 therefore demand exactly 1: no computer shares the human's
            // philosophy.
            EXPECT_GE(share, std::max(c.lowShare, 1)) << c.skill << " " << seed;
            EXPECT_LE(share, std::max(c.highShare, 1)) << c.skill << " " << seed;
            if (c.players == 3) EXPECT_NE(GetPhilosophy(GetPlayer(2)->relations.get()), h);
            DeleteAllPlayers();
        }
    }
}

}  // namespace

namespace {

// In these rows the human's cash falls by 1000 for each skill step, from 6000 at skill 0 to 2000
// at skill 4, and the computer's rises from 2000 to 6000. They meet at 4000 at skill 2. Advantage
// 4 adds 1000 to the human's sum.
TEST_F(GenesisTest, StartingCashByRawSkillAndAdvantage) {
    PlayerCount = 3;
    struct Case {
        int32_t skill;
        int8_t advantage;
        int32_t human, computer;
    } const cases[] = {{0, 0, 6000, 2000}, {0, 4, 7000, 2000}, {4, 0, 2000, 6000}, {2, 0, 4000, 4000}};
    for (const Case& c : cases) {
        SetComputerSkill(c.skill);
        ChosenAdvantage = c.advantage;
        GalaxySeed = 11;
        Genesis();
        EXPECT_EQ(StartingCash(GetPlayer(1)), c.human) << c.skill;
        // Overwriting the advantage after Genesis pins the result whatever the computer was given.
        // At skill 4 the expected sum is 6000 + 1000 = 7000.
        GetPlayer(2)->advantage = AdvantageStarship;
        EXPECT_EQ(StartingCash(GetPlayer(2)), c.computer + 1000) << c.skill;
        DeleteAllPlayers();
    }
    // TearDown does not reset this global, and a later test would otherwise start with the last
    // row's value.
    ChosenAdvantage = 0;
}

// Each civilization of games of 2..8 on a home world of its own, with its starting units.
TEST_F(GenesisTest, EveryCivilizationGetsItsHomeWorldsUnitsAndAScoutOfItsList) {
    // Player p uses planet record p, so there must be a record for each player index.
    CreatePlanetRecords(MaxGenesisPlayers);
    // Each name carries the number of its list, so a ship's name shows which list it was drawn
    // from.
    for (int32_t list = 0; list < ShipNameListSlots; ++list)
        ShipNameLists[list] = {"List" + std::to_string(list) + "a", "List" + std::to_string(list) + "b"};
    for (int32_t civilizations = 2; civilizations <= 8; ++civilizations) {
        PlayerCount = static_cast<uint8_t>(civilizations + 1);
        GalaxySeed = static_cast<uint32_t>(civilizations * 101);
        Genesis();
        std::vector<SpaceObject*> units;
        for (int32_t p = 1; p <= civilizations; ++p) {
            Player* const player = GetPlayer(p);
            PlanetRecord* const record = GetPlanetRecord(p);
            // The record's size and type are filled in before WorldInit makes the home world.
            record->sizeIndex = 5;
            record->planetType = 1;
            World* const home = WorldInit(static_cast<int8_t>(p), 0, p, 200, 0);
            player->cash += StartingCash(player);
            GiveStartingUnits(player, home);
            ASSERT_EQ(PlayerWorldCount(player), 1);
            EXPECT_NE(home->spacedock, nullptr);
            const ComponentSet* const set = home->componentSet.get();
            ASSERT_GE(GetComponentCount(set), 2) << p;
            bool generator = false, computer = false;
            for (int32_t i = 0; i < GetComponentCount(set); ++i) {
                const char* const code =
                    TechnologyItemByIndex(set->components[static_cast<size_t>(i)].typeIndex)->Code();
                // The components are looked up by code, so their order in the set does not matter.
                generator = generator || std::strcmp(code, "FiGe") == 0;
                computer = computer || std::strcmp(code, "ElCo") == 0;
            }
            EXPECT_TRUE(generator && computer) << p;
            ASSERT_EQ(PlayerStarshipCount(player), 1) << p;
            const auto* const scout = static_cast<const Starship*>(PlayerStarshipAt(player, 0));
            EXPECT_EQ(scout->hullClass, 0);
            const std::string name = scout->GetName();
            const std::string own = "Scout List" + std::to_string(player->shipNameList);
            // Only the start of the name is compared, as either name of the list will do: for list
            // 3 both "Scout List3a" and "Scout List3b" pass.
            EXPECT_EQ(name.rfind(own, 0), 0u) << name << " for list " << player->shipNameList;
            EXPECT_GE(GetComponentCount(scout->componentSet.get()), 3);  // generator, drive, computer, kit
            EXPECT_GE(player->cash, 2000);
            // The units are remembered because they are deleted only after all civilizations have
            // been checked.
            units.push_back(home);
            units.push_back(PlayerStarshipAt(player, 0));
        }
        // AddToDeleteList only queues a unit, so the queue is worked off before DeleteAllPlayers
        // removes the owners.
        for (SpaceObject* unit : units) AddToDeleteList(unit);
        DeletePendingObjects(1);
        DeletePendingObjects(1);
        DeleteAllPlayers();
    }
    // The lists are global, so the invented names are emptied out for the tests that follow.
    for (auto& list : ShipNameLists) list.clear();
    DestroyPlanetRecords();
}

}  // namespace
