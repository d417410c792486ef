// The research state's weapon and shield candidates: upkeep as types are learned, the obsolete
// list, and the weighted picks that designs and pirates draw from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/players_fixture.h"
#include "engine/random.h"
#include "galaxy/personnel.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "players/players.h"
#include "shell/new_game_settings.h"
#include "technology/component_candidates.h"
#include "engine/field_io.h"
#include "technology/research_save.h"
#include "technology/research_state.h"
#include "technology/technology_item.h"

namespace {

class ComponentCandidates : public testplayers::Civilizations {
protected:
    ResearchState* Research() { return computer->research.get(); }
    void Learn(const char* code) { UpdateComponentCandidates(Research(), FindTechnologyItem(code)->serial, 1); }
    static std::vector<std::string> Codes(const PtrList& list) {
        std::vector<std::string> out;
        for (int32_t i = 0; i < PtrListCount(&list); ++i) {
            const char* const code = reinterpret_cast<const char*>(PtrListGetAt(&list, i));
            out.emplace_back(code ? code : "");
        }
        return out;
    }
    static void ClearLists(ResearchState* r) {
        for (PtrList* list :
             {&r->candidatesA, &r->candidatesB, &r->candidatesC, &r->shieldCandidates, &r->obsoleteTypes})
            PtrListClear(list);
        r->shieldWeights.clear();
    }
    void SetUp() override {
        Civilizations::SetUp();
        ClearLists(Research());
        ClearLists(human->research.get());
    }
};

using Strings = std::vector<std::string>;

// A newer weapon moves an earlier-age weapon of another group and the same target class under half
// its power to the obsolete list; one of the same group stays.
TEST_F(ComponentCandidates, NewWeaponRetiresWeakOlderWeaponsOfOtherGroups) {
    for (const char* code : {"RaWa", "HeBo", "R+Wa"}) Learn(code);
    EXPECT_EQ(Codes(Research()->candidatesB), (Strings{"HeBo", "RaWa", "R+Wa"}));
    // Plasma bolts (age 1, power 28): waves of power 6 and 9 fall under 14; the heavy bolt is of
    // the same group.
    Learn("PlBo");
    EXPECT_EQ(Codes(Research()->candidatesB), (Strings{"HeBo", "PlBo"}));
    EXPECT_EQ(Codes(Research()->obsoleteTypes), (Strings{"RaWa", "R+Wa"}));
    EXPECT_EQ(ResearchListContains(Research(), FindTechnologyItem("R+Wa")->Code()), 2);
    // Identity: a copy of the text is not the listed code.
    const std::string copy = "RaWa";
    EXPECT_EQ(ResearchListContains(Research(), copy.c_str()), 0);
    // A weapon already judged obsolete is not entered again.
    Learn("RaWa");
    EXPECT_EQ(Codes(Research()->candidatesB), (Strings{"HeBo", "PlBo"}));
    // Losing a weapon takes it off the obsolete list and the candidate lists.
    UpdateComponentCandidates(Research(), FindTechnologyItem("RaWa")->serial, 0);
    UpdateComponentCandidates(Research(), FindTechnologyItem("HeBo")->serial, 0);
    EXPECT_EQ(Codes(Research()->obsoleteTypes), (Strings{"R+Wa"}));
    EXPECT_EQ(Codes(Research()->candidatesB), (Strings{"PlBo"}));
}

// Shields: highest rating first, an equal rating after the first; removing an unlisted shield
// touches neither list.
TEST_F(ComponentCandidates, ShieldsByRatingEqualAfterTheFirst) {
    for (const char* code : {"LaSc", "MpDe", "PaSc", "AbSh"}) Learn(code);
    EXPECT_EQ(Codes(Research()->shieldCandidates), (Strings{"AbSh", "MpDe", "LaSc", "PaSc"}));
    EXPECT_EQ(Research()->shieldWeights, (std::vector<int32_t>{160, 120, 40, 40}));
    UpdateComponentCandidates(Research(), FindTechnologyItem("SpDe")->serial, 0);
    EXPECT_EQ(Research()->shieldWeights.size(), 4u);
    UpdateComponentCandidates(Research(), FindTechnologyItem("MpDe")->serial, 0);
    EXPECT_EQ(Codes(Research()->shieldCandidates), (Strings{"AbSh", "LaSc", "PaSc"}));
    EXPECT_EQ(Research()->shieldWeights, (std::vector<int32_t>{160, 40, 40}));
    for (int32_t i = 0; i < 20; ++i) EXPECT_NE(WeightedRandomPick(Research()), nullptr);
}

// Size and crew limits: size-2 candidates against a largest size of 1 give none; a fighter bay is
// never picked for a crew of 19, and is for 20.
TEST_F(ComponentCandidates, PicksRespectSizeAndCrew) {
    PtrListAppend(&Research()->candidatesB, reinterpret_cast<uintptr_t>(FindTechnologyItem("PaRo")->Code()));
    for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(PickCandidateFromListB(Research(), 1, 0, nullptr), nullptr);
    EXPECT_STREQ(PickCandidateFromListB(Research(), 2, 0, nullptr), "PaRo");

    PtrListAppend(&Research()->candidatesA, reinterpret_cast<uintptr_t>(FindTechnologyItem("NuFi")->Code()));
    Starship* const ship = Keep(StarshipInit("Crew", 2, -1, 0, 0, 5, 0, 0));
    const auto crew = [ship](int32_t n) {
        Personnel record = StarshipCrewRecord(ship);
        PersonnelAdd(&record, 4, n);
        StarshipStoreCrew(ship, record);
    };
    crew(19 - StarshipCrewTotal(ship));
    ASSERT_EQ(StarshipCrewTotal(ship), 19);
    // A fighter bay weighs its rating: give it one so that only the crew rule can keep it out.
    auto* const bay = const_cast<TechnologyItem*>(FindTechnologyItem("NuFi"));
    const int32_t rating = bay->rating;
    bay->rating = 10;
    for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(PickCandidateFromListA(Research(), 2, 0, ship), nullptr);
    crew(1);
    EXPECT_STREQ(PickCandidateFromListA(Research(), 2, 0, ship), "NuFi");
    bay->rating = rating;
}

// Without full choice (a human's research, less-challenging pirates) Random(3) is drawn only when
// both list B and list C yield; with full choice list B's pick is taken at once.
TEST_F(ComponentCandidates, PirateComponentDrawsTheTieBreakOnlyWithBothLists) {
    const int8_t setting = ChallengingPirates;
    ResearchState* const research = human->research.get();
    // The generator's next value after the pick, against the same seed after n plain draws.
    const auto afterPick = [&](uint16_t seed) {
        SetRandomSeed(seed);
        PickPirateComponent(research);
        return Random(65535);
    };
    const auto afterDraws = [](uint16_t seed, int32_t n) {
        SetRandomSeed(seed);
        for (int32_t i = 0; i < n; ++i) Random(2);
        return Random(65535);
    };
    ChallengingPirates = 1;
    PtrListAppend(&research->candidatesB, reinterpret_cast<uintptr_t>(FindTechnologyItem("HeBo")->Code()));
    // List B alone: its draw only; C and A are empty and draw nothing.
    EXPECT_EQ(afterPick(77), afterDraws(77, 1));
    EXPECT_EQ(PickPirateComponent(research), nullptr);
    PtrListAppend(&research->candidatesC, reinterpret_cast<uintptr_t>(FindTechnologyItem("MaCa")->Code()));
    // Both: B's draw, C's draw, Random(3), Random(4).
    EXPECT_EQ(afterPick(77), afterDraws(77, 4));
    int32_t fromB = 0;
    for (int32_t i = 0; i < 300; ++i)
        if (const char* const pick = PickPirateComponent(research); pick && std::string(pick) == "HeBo") ++fromB;
    // 2/3 x 3/4 of the picks.
    EXPECT_GT(fromB, 110);
    EXPECT_LT(fromB, 190);
    ChallengingPirates = 0;
    for (int32_t i = 0; i < 20; ++i) EXPECT_STREQ(PickPirateComponent(research), PickObsoletedVariant("HeBo"));
    ChallengingPirates = setting;
}

// The lists come back from a save, as the types' own code texts.
TEST_F(ComponentCandidates, ListsSurviveSaveAndWeightsMustMatch) {
    for (const char* code : {"RaWa", "HeBo", "PlBo", "LaSc", "AbSh", "DlBe"}) Learn(code);
    std::vector<uint8_t> bytes;
    FieldWriter writer(&bytes);
    ResearchStateSave(writer, *Research());
    ResearchState loaded(computer->id);
    FieldReader reader(bytes);
    ASSERT_TRUE(ResearchStateLoad(reader, loaded));
    EXPECT_EQ(Codes(loaded.obsoleteTypes), (Strings{"RaWa"}));
    EXPECT_EQ(Codes(loaded.candidatesB), Codes(Research()->candidatesB));
    EXPECT_EQ(Codes(loaded.candidatesA), Codes(Research()->candidatesA));
    EXPECT_EQ(Codes(loaded.shieldCandidates), (Strings{"AbSh", "LaSc"}));
    EXPECT_EQ(loaded.shieldWeights, (std::vector<int32_t>{160, 40}));
    // Loaded entries are the types' own texts again.
    EXPECT_EQ(ResearchListContains(&loaded, FindTechnologyItem("RaWa")->Code()), 1);

}

}  // namespace
