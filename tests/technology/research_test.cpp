// Research over the game's own technology table: projects and their breakthrough marks, points
// kept for projects set aside, weapon groups and their penalty, discovery news and tips, wisdom,
// ages and laboratories, artifacts, estimates and the checks on a loaded research state.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../support/galaxy_fixture.h"
#include "../support/players_fixture.h"
#include "../support/queued_news.h"
#include "engine/random.h"
#include "galaxy/planets.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "players/player_services.h"
#include "screens/message_log.h"
#include "shell/calendar.h"
#include "shell/game_options.h"
#include "shell/new_game_setup.h"
#include "shell/tips.h"
#include "engine/field_io.h"
#include "technology/component_set.h"
#include "technology/research.h"
#include "technology/research_save.h"
#include "technology/research_state.h"
#include "technology/technology.h"

namespace {

// The tests share global state: the technology table, the message log, the tips, the date and the
// GameStarting flag. SetUp gives them known values, and TearDown clears the log and sets
// GameStarting back to 1 before the base class cleans up.
class Research : public testplayers::Civilizations {
protected:
    void SetUp() override {
        // One copy of the table, so that serials are indices.
        ClearTechnologies();
        Civilizations::SetUp();
        MessageLogReset();
        ResetTipStates();
        GameStarting = 0;
        CurrentDate = {};
    }
    void TearDown() override {
        GameStarting = 1;
        MessageLogReset();
        Civilizations::TearDown();
    }
    static Technology* Tech(const char* code) {
        Technology* const t = FindTechnology(code);
        EXPECT_NE(t, nullptr) << code;
        return t;
    }
    // Opens a technology for research whatever its prerequisites.
    static void Open(ResearchState* r, const char* code) {
        // Opening a technology twice must not count it twice, or availableCount would no longer
        // match the states.
        uint8_t& state = r->techStates[Tech(code)->serial];
        if (state != TechAvailable) ++r->availableCount;
        state = TechAvailable;
    }
    static std::string QueuedTexts() { return testnews::TakeQueuedTexts(); }
};

TEST_F(Research, BreakthroughDrawAtOrBelowTenPutsTheMarkAtAQuarterOfTheCost) {
    ResearchState* const r = human->research.get();
    Open(r, "DlBe");
    bool sawBreakthrough = false, sawNormal = false;
    // Draws of 10 or less are rare, about one in ninety, so the search goes on until both outcomes
    // have been seen, or up to seed 2999.
    for (uint32_t seed = 1; seed < 3000 && !(sawBreakthrough && sawNormal); ++seed) {
        SetRandomSeed(seed);
        const int32_t draw = Random(1000);
        // The draw above was a look ahead; seeding again lets the selection meet the same number.
        SetRandomSeed(seed);
        r->project = nullptr;
        SelectResearchProjectByCode(r, "DlBe");
        ASSERT_EQ(r->project, Tech("DlBe"));
        if (draw <= 10) {
            sawBreakthrough = true;
            EXPECT_EQ(r->breakthroughMark, r->cost / 4) << seed;
        } else {
            sawNormal = true;
            // A project is finished when it reaches its cost, so a mark at twice the cost means
            // that no breakthrough comes.
            EXPECT_EQ(r->breakthroughMark, r->cost * 2) << seed;
        }
    }
    EXPECT_TRUE(sawBreakthrough && sawNormal);
}

TEST_F(Research, ASetAsideProjectResumesItsPointsAndAnUnavailableOneIsRefused) {
    ResearchState* const r = human->research.get();
    Open(r, "DlBe");
    Open(r, "DpBo");
    SelectResearchProjectByCode(r, "DlBe");
    // Choosing another project stores these 40 points under the old one's serial, and the new one
    // starts from 0.
    r->progress = 40;
    SelectResearchProjectByCode(r, "DpBo");
    EXPECT_EQ(r->progress, 0);
    // With 0 as the last argument the points are read but stay stored, otherwise the selection
    // below could not resume at 40.
    EXPECT_EQ(TakeStoredProgress(r, Tech("DlBe")->serial, 0), 40);
    SelectResearchProjectByCode(r, "DlBe");
    EXPECT_EQ(r->progress, 40);
    // Resuming empties the store, so the same points cannot be used twice.
    EXPECT_EQ(TakeStoredProgress(r, Tech("DlBe")->serial, 0), 0);

    // Not available: nothing changes.
    SelectResearchProjectByCode(r, "CoBe");
    EXPECT_EQ(r->project, Tech("DlBe"));
}

TEST_F(Research, ComputerDropsALateGroupWeaponWithFewAgeDiscoveries) {
    const struct {
        int16_t discoveries;
        bool kept;
    } cases[] = {{4, false}, {5, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.discoveries);
        ResearchState* const r = computer->research.get();
        Open(r, "DeRa");  // group 3
        r->project = nullptr;
        SelectResearchProjectByCode(r, "DeRa");
        // The order is set after the project was chosen, so the drop comes from the monthly step
        // and not from a refused selection. With order 3, a project is dropped at 4 discoveries in
        // this age and kept at 5.
        r->groupOrder[2] = 0x80 | 3;
        r->ageDiscoveries = c.discoveries;
        GameStarting = 1;  // no new choice after the drop
        ResearchStep(r);
        EXPECT_EQ(r->project != nullptr, c.kept);
    }
}

// The human picks in the Research Projects popup; under AutoPlay the computer picks for the
// human as for any other player.
TEST_F(Research, TheMonthlyStepPicksTheHumansProjectOnlyUnderAutoPlay) {
    const struct {
        uint32_t autoPlay;
        int32_t result;
    } cases[] = {{0, ResearchNothing}, {1, ResearchChoseProject}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.autoPlay);
        ResearchState* const r = human->research.get();
        Open(r, "DlBe");
        r->project = nullptr;
        AutoPlay = c.autoPlay;
        EXPECT_EQ(ResearchStep(r), c.result);
        EXPECT_EQ(r->project != nullptr, c.autoPlay != 0);
    }
    // AutoPlay is global and would carry over into later tests.
    AutoPlay = 0;
}

// An order of n adds n x 50 percent to the cost. DeRa takes order 0 and DfFi order 1, so group 4
// stays at 50 percent; group 1, not yet begun, would come next with order 2 and pays 100 percent,
// which doubles the cost.
TEST_F(Research, WeaponGroupsTakeOrdersAndChargeTheirPenalty) {
    ResearchState* const r = human->research.get();
    const Technology* const beam = Tech("LiBe");     // group 1
    const Technology* const fighter = Tech("NuFi");  // group 4
    // A new group of number 3 or more pays nothing and takes the next order.
    EXPECT_STREQ(FamilyPenaltyText(r, Tech("NuRa")), "0%");
    EXPECT_EQ(ProjectCost(r, Tech("NuRa")), ResearchCostFor(Tech("NuRa")));
    DiscoverTechnology(r, "DeRa", 0, 0, 0);
    DiscoverTechnology(r, "DfFi", 0, 0, 0);
    // The array is indexed by the group number less one, and 0x80 tells a group that has been
    // begun from one that merely carries its next order.
    EXPECT_EQ(r->groupOrder[2], 0x80 | 0);
    EXPECT_EQ(r->groupOrder[3], 0x80 | 1);
    EXPECT_EQ(r->groupCounter, 2u);
    // Unreached groups 1 and 2 carry the order they would take next.
    EXPECT_STREQ(FamilyPenaltyText(r, beam), "100%");
    EXPECT_EQ(ProjectCost(r, beam), 2 * ResearchCostFor(beam));
    EXPECT_STREQ(FamilyPenaltyText(r, fighter), "50%");
    EXPECT_STREQ(FamilyPenaltyText(r, Tech("FiGe")), "");
}

TEST_F(Research, NegativeValueTechnologyIsDiscoveredSilently) {
    ResearchState* const r = human->research.get();
    DiscoverTechnology(r, "CeAr", 0, 0, 0);
    // The news of CeAr is thrown away here, so the last check sees what Upgr alone posts.
    QueuedTexts();
    const int16_t discoveries = r->ageDiscoveries;
    DiscoverTechnology(r, "Upgr", 0, 0, 0);
    EXPECT_EQ(r->techStates[Tech("Upgr")->serial], TechDiscovered);
    EXPECT_EQ(r->techStates[Tech("C+Ar")->serial], TechUnknown);  // its leads-to stays shut
    EXPECT_EQ(r->ageDiscoveries, discoveries);
    EXPECT_EQ(QueuedTexts(), "");
}

TEST_F(Research, FinishedProjectPostsNewsAndTheFifteenthDiscoveryQueuesTipSevenOnce) {
    ResearchState* const r = human->research.get();
    TipsOption = 1;
    Open(r, "DlBe");
    SelectResearchProjectByCode(r, "DlBe");
    // The third argument of 1 turns the news into that of a breakthrough.
    DiscoverTechnology(r, "DlBe", 1, 0, 0);
    const std::string news = QueuedTexts();
    EXPECT_EQ(news, std::string(CurrentDateText()) + ": Breakthrough researching " + Tech("DlBe")->name +
                        ", pick a new research project\n");
    EXPECT_EQ(r->project, nullptr);
    // A stamp is the date plus one: a discovery at date 0 gives 1, which leaves 0 to mean no
    // discovery.
    EXPECT_EQ(TechDiscoveryStamps[Tech("DlBe")->serial], 1u);

    int32_t queuedAtFifteen = -1;
    // The loop runs on to 16 discoveries, one past the mark, to show that the tip is not queued
    // again.
    for (int32_t i = 0; i + 1 < GetTechnologyCount() && r->ageDiscoveries < 16; ++i) {
        const Technology* const t = TechnologyByIndex(i);
        // Technologies of later ages, those already discovered or superseded, and those of
        // negative value are skipped; the last kind would not raise ageDiscoveries.
        if (t->age != 0 || r->techStates[i] >= TechDiscovered || t->value < 0) continue;
        const int16_t before = r->ageDiscoveries;
        DiscoverTechnology(r, t->code, 0, 0, 0);
        if (before == 14) EXPECT_NE(TipStates[7], TipNew) << r->ageDiscoveries << " " << t->code;
        if (before < 14) EXPECT_EQ(TipStates[7], TipNew) << before;
        if (before == 14) queuedAtFifteen = static_cast<int32_t>(std::count(TipQueue.begin(), TipQueue.end(), 7));
    }
    EXPECT_EQ(queuedAtFifteen, 1);
    EXPECT_EQ(std::count(TipQueue.begin(), TipQueue.end(), 7), 1);
    TipsOption = 0;
}

TEST_F(Research, WisdomPercentAndWisdomBase) {
    ResearchState* const r = human->research.get();
    r->wisdomBase = 50;
    // The result is capped: a wisdom of 500 and one of 30000 both give 100, and without a planet
    // it is 0.
    const struct {
        int16_t wisdom;
        int32_t planets;
        int32_t percent;
    } cases[] = {{10, 0, 0}, {10, 1, 0}, {10, 200, 10}, {500, 200, 100}, {30000, 200, 100}};
    for (const auto& c : cases) {
        r->wisdom = c.wisdom;
        EXPECT_EQ(WisdomPercent(r, c.planets), c.percent) << c.wisdom << " " << c.planets;
    }
    // Builds on the 30000 that the last case left in place.
    AddWisdom(r, 2);
    EXPECT_EQ(r->wisdom, 30002);

    // Raw skill 0: a computer starts from 70, a human from 50; above 75 stars both are halved.
    SetComputerSkill(0);
    // The base is worked out when a state is constructed, so a temporary is enough to read it for
    // the present skill and star count.
    EXPECT_EQ(ResearchState(computer->id).wisdomBase, 70);
    EXPECT_EQ(ResearchState(human->id).wisdomBase, 50);
    // 76 is the first star count above the limit of 75, so 70 becomes 35.
    testgalaxy::BuildGalaxy(76);
    ASSERT_GT(GetStarTableCount(), 75);
    EXPECT_EQ(ResearchState(computer->id).wisdomBase, 35);
    testgalaxy::Teardown();
}

TEST_F(Research, TheFirstLaboratoryLeadsIntoTheFusionAgeAndClearsWisdom) {
    ResearchState* const r = human->research.get();
    ASSERT_GT(LastAge(), 0);
    r->wisdom = 12;
    EXPECT_EQ(LabsBuilt(r, 1), 1);
    EXPECT_EQ(LabsBuilt(r, -1), 1);
    UpdateAgeLaboratories(r);
    EXPECT_EQ(human->age, 1);
    EXPECT_EQ(r->wisdom, 0);
    EXPECT_EQ(QueuedTexts(), std::string(CurrentDateText()) + ": Reached the Fusion Age!\n");
    // Fusion technologies open now.
    EXPECT_EQ(r->techStates[Tech("BiCo")->serial], TechUnknown);
    EXPECT_EQ(r->techStates[Tech("RaSt")->serial], TechUnknown);
    EXPECT_EQ(r->techStates[Tech("Fed")->serial], TechAvailable);
}

TEST_F(Research, AgedPointsAndEstimates) {
    const int32_t index = Tech("DlBe")->serial;
    // Points lose nothing after 5 years and 30 percent after 30, but 70 years take 50 percent, not
    // 70. A single point is not aged down to 0.
    const struct {
        uint32_t yearsAgo;
        int32_t points;
        int32_t aged;
    } cases[] = {{5, 100, 100}, {30, 100, 70}, {70, 100, 50}, {70, 1, 1}};
    for (const auto& c : cases) {
        TechDiscoveryStamps[index] = 101;
        // A year is 60 units of the date, and stamp 101 stands for date 100.
        CurrentDate.currentDate = 100 + c.yearsAgo * 60;
        EXPECT_EQ(AgedResearchPoints(c.points, index), c.aged) << c.yearsAgo;
    }
    TechDiscoveryStamps[index] = 0;
    EXPECT_EQ(AgedResearchPoints(100, index), 100);

    ResearchState* const r = human->research.get();
    Open(r, "DlBe");
    SelectResearchProjectByCode(r, "DlBe");
    r->points = 0;
    // With no monthly points there is nothing to divide by, so a fixed large number stands for a
    // project that does not end.
    EXPECT_EQ(EstimateResearchMonths(r, r->project), 99999);
    r->points = 10;
    r->progress = 0;
    // Half the monthly points, 5, and 2 more are added before dividing, so a remainder of 3
    // already counts as another month: a cost of 103 gives 110 / 10 = 11, while 102 gives 10.
    EXPECT_EQ(EstimateResearchMonths(r, r->project), (r->cost + 5 + 2) / 10);
}

TEST_F(Research, TheFirstUpgradeArtifactOpensEarlierAgePlusTechnologies) {
    ResearchState* const r = human->research.get();
    human->age = 1;
    DiscoverTechnology(r, "CeAr", 0, 0, 0);
    DiscoverTechnology(r, "LiBe", 0, 0, 0);
    const int32_t plusArmor = Tech("C+Ar")->serial, plusBeam = Tech("+iBe")->serial;
    ASSERT_EQ(r->techStates[plusArmor], TechUnknown);
    // The first artifact marks Upgr as superseded and opens the plus forms of the two technologies
    // discovered above; they stay open until the last artifact is lost.
    OnResearchArtifactGained(r);
    EXPECT_EQ(r->techStates[Tech("Upgr")->serial], TechSuperseded);
    EXPECT_EQ(r->techStates[plusArmor], TechAvailable);
    EXPECT_EQ(r->techStates[plusBeam], TechAvailable);
    OnResearchArtifactGained(r);  // a second one opens nothing more
    EXPECT_EQ(r->researchArtifacts, 2);
    OnResearchArtifactLost(r);
    EXPECT_EQ(r->techStates[plusArmor], TechAvailable);
    OnResearchArtifactLost(r);
    EXPECT_EQ(r->techStates[plusArmor], TechUnknown);
    EXPECT_EQ(r->techStates[plusBeam], TechUnknown);
    // The count still matches the states.
    EXPECT_EQ(r->availableCount, static_cast<uint32_t>(std::count(r->techStates.begin(), r->techStates.end(), 1)));
}

TEST_F(Research, NthTechnologyInState) {
    ResearchState* const r = human->research.get();
    ResearchState empty(human->id);
    EXPECT_EQ(NthTechnologyInState(&empty, 0, 1), -1);
    ASSERT_GT(r->availableCount, 1u);
    const int32_t first = NthTechnologyInState(r, 0, 1);
    const int32_t second = NthTechnologyInState(r, 1, 1);
    EXPECT_EQ(r->techStates[first], TechAvailable);
    EXPECT_LT(first, second);
    // The position counts from 0, so the full count is one past the last and finds nothing.
    EXPECT_EQ(NthTechnologyInState(r, static_cast<int32_t>(r->availableCount), 1), -1);
    DiscoverTechnology(r, "FiGe", 0, 0, 0);
    r->techStates[Tech("ElCo")->serial] = TechSuperseded;
    ++r->discoveredCount;
    // A state of -2 finds discovered and superseded technologies alike, in table order.
    EXPECT_EQ(NthTechnologyInState(r, 0, -2), Tech("FiGe")->serial);
    EXPECT_EQ(NthTechnologyInState(r, 1, -2), Tech("ElCo")->serial);
}

TEST_F(Research, LoadedStateIsRefusedWhenItsFieldsCannotHold) {
    ResearchState* const r = human->research.get();
    Open(r, "DlBe");
    SelectResearchProjectByCode(r, "DlBe");
    ASSERT_TRUE(ResearchStateLoadValid(r));
    const struct {
        const char* what;
        void (*spoil)(ResearchState*);
    } cases[] = {
        {"project discovered", [](ResearchState* s) { s->techStates[s->project->serial] = TechDiscovered; }},
        {"available count", [](ResearchState* s) { ++s->availableCount; }},
        {"technology state 5", [](ResearchState* s) { s->techStates[0] = 5; }},
        {"item state 4", [](ResearchState* s) { s->itemStates[0] = 4; }},
        {"group order 13", [](ResearchState* s) { s->groupOrder[4] = 0x80 | 13; }},
        {"group counter 13", [](ResearchState* s) { s->groupCounter = 13; }},
        {"negative cost", [](ResearchState* s) { s->cost = -1; }},
        {"negative progress", [](ResearchState* s) { s->progress = -1; }},
        {"negative points", [](ResearchState* s) { s->points = -1; }},
        {"negative mark", [](ResearchState* s) { s->breakthroughMark = -1; }},
        {"negative stored progress", [](ResearchState* s) { s->storedProgress[3] = -1; }},
        {"negative artifacts", [](ResearchState* s) { s->researchArtifacts = -1; }},
        {"negative age discoveries", [](ResearchState* s) { s->ageDiscoveries = -1; }},
    };
    for (const auto& c : cases) {
        // A new copy for each case keeps one spoiled field from reaching the next. The available
        // count and the project are copied along with the states, since they are checked against
        // them.
        ResearchState copy(human->id);
        copy.techStates = r->techStates;
        copy.itemStates = r->itemStates;
        copy.storedProgress = r->storedProgress;
        copy.availableCount = r->availableCount;
        copy.project = r->project;
        copy.cost = r->cost;
        copy.breakthroughMark = r->breakthroughMark;
        // The copy must be accepted before it is spoiled, so that the refusal comes from that one
        // change.
        ASSERT_TRUE(ResearchStateLoadValid(&copy)) << c.what;
        c.spoil(&copy);
        EXPECT_FALSE(ResearchStateLoadValid(&copy)) << c.what;
    }
    // The highest stamp allowed is the date plus one: 12 passes at date 11 and fails at date 10.
    const uint32_t stamps[3] = {0, 11, 12};
    EXPECT_TRUE(TechDiscoveryStampsLoadValid(stamps, 3, 11));
    EXPECT_FALSE(TechDiscoveryStampsLoadValid(stamps, 3, 10));
}

// A saved wisdom base is not taken: 0 would shut the age laboratory for good, 1 open it at once.
TEST_F(Research, ALoadedStateKeepsItsOwnWisdomBase) {
    ResearchState* const r = human->research.get();
    r->wisdom = 7;
    const int16_t own = ResearchState(human->id).wisdomBase;
    for (const int16_t saved : {int16_t{0}, int16_t{1}, int16_t{-5}, int16_t{400}}) {
        r->wisdomBase = saved;
        std::vector<uint8_t> bytes;
        FieldWriter writer(&bytes);
        ResearchStateSave(writer, *r);
        ResearchState loaded(human->id);
        FieldReader reader(bytes);
        ASSERT_TRUE(ResearchStateLoad(reader, loaded)) << saved;
        EXPECT_EQ(loaded.wisdomBase, own) << saved;
        EXPECT_EQ(loaded.wisdom, 7) << saved;
    }
}

TEST_F(Research, MonthlyStepAddsTheWorldsPointsToTheProject) {
    testgalaxy::BuildGalaxy(2);
    CreatePlanetRecords(1);
    PlanetRecord* const record = GetPlanetRecord(0);
    record->sizeIndex = 3;
    record->planetType = 1;
    record->x = record->y = 100;
    SetPlanetRecordName(record, "Home");
    World* const home = Keep(WorldInit(static_cast<int8_t>(human->id), 0, record->index, 50, 0));
    ASSERT_GE(AddComponentByCode(home->componentSet.get(), "ElCo", 0, 0, 0), 0);  // research needs a computer
    ResearchState* const r = human->research.get();
    Open(r, "DlBe");
    SelectResearchProjectByCode(r, "DlBe");
    // The mark is moved out of reach, so a random breakthrough cannot finish the project in the
    // first month.
    r->breakthroughMark = r->cost * 2;
    ASSERT_EQ(ResearchStep(r), ResearchNothing);
    EXPECT_GT(r->points, 0);
    EXPECT_EQ(r->progress, r->points);
    // Finishing at the cost.
    r->progress = r->cost - r->points;
    // The project was left short by exactly one month's points, so this step lands on the cost
    // itself, which must be enough.
    EXPECT_EQ(ResearchStep(r), ResearchFinished);
    EXPECT_EQ(r->techStates[Tech("DlBe")->serial], TechDiscovered);
    // The world was made from the planet record, so it is taken from its player and deleted before
    // the records and the stars go.
    PlayerRemoveWorld(human, home);
    units.clear();
    AddToDeleteList(home);
    DeletePendingObjects(1);
    DeletePendingObjects(1);
    DestroyPlanetRecords();
    testgalaxy::Teardown();
}

}  // namespace
