// The starting technologies of a new game: the basic set, the advantages, the headstarts up to
// the starting age and the exclusion of the jump technologies, on the game's own "techs" table.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../technology/technology_fixture.h"
#include "engine/random.h"
#include "players/dealer.h"
#include "players/players.h"
#include "shell/new_game_settings.h"
#include "shell/new_game_setup.h"
#include "shell/starting_technologies.h"
#include "technology/research_state.h"

namespace {

class StartingTechnologies : public technologytest::BuiltCatalogue {
protected:
    void SetUp() override {
        BuiltCatalogue::SetUp();
        PlayerCount = 3;
        UpdateNewGameLabels();
    }
    void TearDown() override {
        DeleteAllPlayers();
        WeaponsHeadstart = TechnologyHeadstart = 0;
        ComputerWeaponsHeadstart = ComputerTechnologyHeadstart = 0;
        ChosenAdvantage = 0;
        ExcludeJumpTechs = 0;
    }
    // The players of a game starting at the ages choice given.
    Player* Human(int32_t agesChoice) {
        SetChoiceIndex(GetAgesChoice(), agesChoice);
        DealerInit(0);
        return PlayerInit(1, 1, 0, 1, 0);
    }
    static void ExpectStates(const Player* p, const std::vector<std::pair<const char*, int32_t>>& states) {
        for (const auto& [code, state] : states) EXPECT_EQ(TechnologyStateOf(p->research.get(), code), state) << code;
    }
    static void ExpectDiscovered(const Player* p, const std::vector<const char*>& codes) {
        for (const char* code : codes) EXPECT_EQ(TechnologyStateOf(p->research.get(), code), TechDiscovered) << code;
    }
};

TEST_F(StartingTechnologies, TheBasicSetAndTheShieldsHeadstartAtTheAtomicAge) {
    TechnologyHeadstart = 4;
    Player* const p = Human(0);
    GrantStartingTechnologies(p);
    ExpectDiscovered(
        p, {"DiSc", "PlSc", "PaSc", "LaSc", "FiGe", "ElCo", "RoDr", "Por1", "Cit1", "Fr0", "Col0", "ScSh", "PaRo"});
    EXPECT_EQ(p->research->baseline, 13u);
    EXPECT_EQ(KnowsTechnologyItemCode(p->research.get(), "ScSh"), 1);
    EXPECT_EQ(TechnologyStateOf(p->research.get(), "CrSh"), TechUnknown);
}

TEST_F(StartingTechnologies, AdvantagesAddHullsAndSpiesToTheCount) {
    struct Case {
        int8_t advantage;
        uint32_t baseline;
        std::vector<const char*> codes;
    } const cases[] = {
        {AdvantageStarship, 14, {"CrSh", "DeSh", "FrSh", "CoSh", "GbSh", "ScSh"}},
        {AdvantageSpy, 17, {"Spy1", "Spy2", "Spy8", "ScSh"}},
        {AdvantageCombat, 9, {"ScSh"}},
    };
    for (const Case& c : cases) {
        ChosenAdvantage = c.advantage;
        Player* const p = Human(0);
        GrantStartingTechnologies(p);
        EXPECT_EQ(p->research->baseline, c.baseline) << int(c.advantage);
        ExpectDiscovered(p, c.codes);
        if (c.advantage == AdvantageSpy) EXPECT_EQ(p->spyLevel, 8);
        DeleteAllPlayers();
    }
}

TEST_F(StartingTechnologies, TheDriveHeadstartAtTheAntiMatterAgeWithoutJumps) {
    TechnologyHeadstart = 3;
    ExcludeJumpTechs = 1;
    Player* const p = Human(2);
    GrantStartingTechnologies(p);
    // Newest first: each newer drive makes the older ones obsolete before they come up, so
    // they stay obsolete (4) rather than superseded (3), and do not count.
    ExpectStates(p, {{"WoTa", TechDiscovered},
                     {"TrDr", TechDiscovered},
                     {"WaDr", TechObsolete},
                     {"GrDr", TechObsolete},
                     {"ElDr", TechObsolete},
                     {"RoDr", TechObsolete},
                     {"AmGe", TechDiscovered},
                     {"FuGe", TechObsolete},
                     {"FiGe", TechObsolete},
                     {"ElCo", TechDiscovered}});
    EXPECT_EQ(p->research->baseline, 9u);  // no count bonus after the first age
    // Discovered first, then struck out, the type with it.
    EXPECT_EQ(TechnologyStateOf(p->research.get(), "JuGa"), TechObsolete);
    EXPECT_EQ(ItemStateOf(p->research.get(), "JuGa"), TechObsolete);
    // WoTa, JuGa, TrDr, AmGe, five of the basic set, ScSh, PaRo.
    EXPECT_EQ(p->research->discoveredCount, 11u);
}

TEST_F(StartingTechnologies, TheGunHeadstartAtTheSingularityAgeTakesEveryAgesUpgrade) {
    WeaponsHeadstart = 5;
    Player* const p = Human(3);
    GrantStartingTechnologies(p);
    ExpectStates(p, {{"MaCa", TechDiscovered},
                     {"PhCa", TechObsolete},
                     {"PaGu", TechSuperseded},
                     {"PrSg", TechSuperseded},
                     {"DfGu", TechDiscovered},
                     {"+aGu", TechDiscovered},
                     {"+rSg", TechDiscovered},
                     {"SiGe", TechDiscovered}});
}

TEST_F(StartingTechnologies, AComputerDrawsItsCategoryBeforeItsFamily) {
    ComputerTechnologyHeadstart = ComputerWeaponsHeadstart = 1;
    TechnologyHeadstart = 4;  // the human's settings are not the computer's
    Player* const computer = (Human(0), PlayerInit(2, 2, 0, 0, 0));
    const char* const firstOfCategory[] = {"", "CeAr", "OpCo", "ElDr", "DiSc"};
    const char* const firstOfFamily[] = {"", "LiBe", "HeBo", "NuRa", "NuFi", "PrSg", "NuMi", "NuSt", "NuTo", "RaWa"};
    for (uint32_t seed : {5u, 900u, 31337u}) {
        SetRandomSeed(seed);
        const int32_t category = 1 + Random(4);
        const int32_t family = 1 + Random(9);
        computer->research = std::make_unique<ResearchState>(2);
        UpdateAvailableTechnologies(computer->research.get());
        SetRandomSeed(seed);
        GrantStartingTechnologies(computer);
        ExpectDiscovered(computer, {firstOfCategory[category], firstOfFamily[family], "FiGe"});
    }
}

}  // namespace
