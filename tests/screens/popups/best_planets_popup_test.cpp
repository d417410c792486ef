// The best planets popup over a started game whose nearby systems the human has explored: the
// score's parts, the list's order and length, the rows and scrolling, the filters' wrapping, a
// planet being colonised shown first and in cyan, and the colonize button's cost rule.
#include <gtest/gtest.h>

#include <string>

#include "galaxy/planets.h"
#include "players/focus_unit.h"
#include "ui/button_looks.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "players/colony_targets.h"
#include "players/player_technology.h"
#include "players/world_builds.h"
#include "screens/popups/best_planets_popup.h"
#include "info_popups_fixture.h"

namespace {

using infopopups::InfoPopupGame;

// Checks how planets are scored, kept in a sorted list and offered in the popup. The list is two
// global lists read by the same index, one of planet record numbers and one of keys, so whatever
// changes one must change the other. Set-up explores the systems, opens the filters fully and
// generates the list; each test then alters a filter, a key, the cash or an order and reads the
// lists or the rebuilt rows. Changes made behind the popup's back need a redraw and some frames
// before its buttons show them.
class BestPlanetsGame : public InfoPopupGame {
protected:
    void SetUp() override {
        InfoPopupGame::SetUp();
        home = static_cast<World*>(PlayerWorldAt(human, 0));
        human->colonyRange = 12;
        for (int32_t s = 0; s < GetStarCount() - 1; ++s) {
            StarSystem* const system = GetStarSystem(s);
            MarkStarRevealed(system);
            StarSystemDiscover(system, human->id);
            StarSystemExploredBy(system, human->id, 1);
        }
        // These are the widest filters: a type passes up to the maximum and a size from the
        // minimum, both inclusive.
        ColonizeMaxType = 6;
        ColonizeMinSize = 0;
        GenerateColonizeList();
        // The tests index into the list without checking, so a galaxy with too few candidates
        // stops here, before the test body runs.
        ASSERT_GE(PtrListCount(&ColonizePlanets), 7);
    }
    static Planet* Listed(int32_t i) {
        // The list holds record numbers, not pointers, so the planet is reached through its
        // record. The index must lie within the list.
        return static_cast<Planet*>(GetPlanetRecord(static_cast<int32_t>(PtrListGetAt(&ColonizePlanets, i)))->object);
    }
    static int32_t Key(int32_t i) { return static_cast<int32_t>(PtrListGetAt(&ColonizeKeys, i)); }
    // The list rows of the popup: buttons of the row look.
    static std::vector<Button*> PlanetRows(const Page* page) {
        std::vector<Button*> rows;
        for (Button* b : Rows(page))
            if (b->look == GetButtonLook(16)) rows.push_back(b);
        return rows;
    }
    static Button* Find(const Page* page, const std::string& prefix) {
        // Matches the start of the label, since some labels go on with a planet name and a cost.
        // The result is null if no button fits.
        for (Button* b : Rows(page))
            if (Label(b).rfind(prefix, 0) == 0) return b;
        return nullptr;
    }
    // Only the first n entries of the list as generated stay.
    static void KeepFirst(int32_t n) {
        while (PtrListCount(&ColonizePlanets) > n) {
            // Removing at n moves the next entry into its place, so the index stays put. A list of
            // n or fewer entries is left as it is.
            PtrListRemoveAt(&ColonizePlanets, n);
            PtrListRemoveAt(&ColonizeKeys, n);
        }
    }
    World* home = nullptr;
};

TEST_F(BestPlanetsGame, TheScoreWeighsTypeSizeAndDistanceWithinTheFilters) {
    Planet* const planet = Listed(0);
    PlanetRecord& record = planet->Record();
    record.planetType = 3;
    record.sizeIndex = 2;
    const int32_t base = ScoreColonizeCandidate(planet);
    // The distance to the human's nearest world; the last two cases set the range just below it
    // and exactly to it.
    const int32_t d = NearestWorldDistance(human, planet->GetStarIndex());
    struct Case {
        int16_t type, size;
        int32_t maxType, minSize, range, delta;
    };
    // Each type step down adds 100 and each size step up adds 200, so size 2 to 5 gives 3 * 200 =
    // 600 and type 3 to 6 gives -300. A delta of -9999 marks a planet the filters or the range
    // reject.
    const Case cases[] = {
        {2, 2, 6, 0, 12, 100},   {6, 2, 6, 0, 12, -300},  {3, 5, 6, 0, 12, 600},
        {3, 0, 6, 0, 12, -400},  {3, 2, 2, 0, 12, -9999}, {3, 2, 3, 0, 12, 0},
        {3, 2, 6, 3, 12, -9999}, {3, 2, 6, 2, 12, 0},     {3, 2, 6, 0, d - 1, -9999},
        {3, 2, 6, 0, d, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.size) + " range " + std::to_string(c.range));
        record.planetType = c.type;
        record.sizeIndex = c.size;
        ColonizeMaxType = c.maxType;
        ColonizeMinSize = c.minSize;
        human->colonyRange = static_cast<uint8_t>(c.range);
        const int32_t score = ScoreColonizeCandidate(planet);
        // A rejected planet has the fixed score -9999, so it is compared directly and not as a
        // difference from the base.
        EXPECT_EQ(c.delta == -9999 ? score : score - base, c.delta);
    }
    // The distance counts ten a parsec.
    EXPECT_GE(base, 10 * d + 100 * 3 + 200 * 2);
}

TEST_F(BestPlanetsGame, TheListKeepsTheTwentyBestAndEqualKeysInTheOrderFound) {
    GenerateColonizeList();
    const int32_t n = PtrListCount(&ColonizePlanets);
    for (int32_t i = 1; i < n; ++i) EXPECT_GE(Key(i - 1), Key(i));
    for (int32_t i = 0; i < n; ++i) EXPECT_LE(NearestWorldDistance(human, Listed(i)->GetStarIndex()), 12);

    // Twenty entries of one key: an equal one goes after them, that is nowhere; a better one
    // goes first and the twentieth falls out; a worse one is not listed.
    Planet* const a = Listed(0);
    // Both planets are fetched before the lists are cleared, because Listed reads from them.
    Planet* const b = Listed(1);
    PtrListClear(&ColonizePlanets);
    PtrListClear(&ColonizeKeys);
    // The same planet may be inserted repeatedly; insertion looks at the key and not at
    // duplicates.
    for (int32_t i = 0; i < ColonizeListSize; ++i) InsertColonizeCandidate(a, 500);
    InsertColonizeCandidate(b, 500);
    InsertColonizeCandidate(b, 499);
    ASSERT_EQ(PtrListCount(&ColonizePlanets), ColonizeListSize);
    for (int32_t i = 0; i < ColonizeListSize; ++i) EXPECT_EQ(Listed(i), a);
    InsertColonizeCandidate(b, 501);
    ASSERT_EQ(PtrListCount(&ColonizePlanets), ColonizeListSize);
    EXPECT_EQ(Listed(0), b);
    EXPECT_EQ(Key(ColonizeListSize - 1), 500);
    InsertColonizeCandidate(b, NotACandidate);
    EXPECT_EQ(Listed(0), b);
}

TEST_F(BestPlanetsGame, APlanetBeingColonisedComesFirstAmongEqualsInCyan) {
    KeepFirst(2);
    Planet* const first = Listed(0);
    Planet* const second = Listed(1);
    // Equal scores: the one being colonised goes before the one found first.
    PtrListClear(&ColonizePlanets);
    PtrListClear(&ColonizeKeys);
    // The lowest bit of a key is the mark for a planet being colonised, so 600 and 601 stand for
    // the same score without and with it.
    InsertColonizeCandidate(first, 600);
    InsertColonizeCandidate(second, 601);
    EXPECT_EQ(Listed(0), second);

    // A colony order of the home world for a listed planet marks it in the generated list.
    GenerateColonizeList();
    Planet* const target = Listed(3);
    int32_t found = 0;
    // The order needs both the colony item and its target before the planet counts as taken.
    home->pendingItem = BestTechOfKind(human, "Col0", &found);
    home->pendingPlace.object = target;
    ASSERT_TRUE(IsColonyTargetTaken(human, target->planetIndex));
    Page* const popup = Open(BestPlanetsPageId);
    // The list was generated before the order was given. This button makes it again, and the mark
    // enters the key there.
    ClickOn(Rows(popup)[0]);
    ASSERT_EQ(ColonizeListValid, 1);
    // The mark can move the planet up among its equals, so its place is looked up again.
    int32_t at = -1;
    for (int32_t i = 0; i < PtrListCount(&ColonizePlanets); ++i)
        if (Listed(i) == target) at = i;
    ASSERT_GE(at, 0);
    EXPECT_EQ(Key(at) & 1, 1);
    // Rounds down to the start of a group of five: place 7 gives top 5, and the planet is then row
    // 7 % 5 = 2.
    ColonizeTop = static_cast<int16_t>(at / 5 * 5);
    popup->redraw = 1;
    headless::StepFrames(2);
    const Button* const row = PlanetRows(popup)[at % 5];
    // A row carries its index in the whole list, not its position on the screen.
    EXPECT_EQ(row->userValue, at);
    EXPECT_EQ(row->colours[0], UiColours[Aqua]);
}

TEST_F(BestPlanetsGame, ShortListsShowWholeAndLongerOnesScrollByFive) {
    KeepFirst(6);
    Page* popup = Open(BestPlanetsPageId);
    // Six rows still fit without scroll buttons; a longer list gives up a row and shows five.
    EXPECT_EQ(PlanetRows(popup).size(), 6u);
    EXPECT_EQ(Find(popup, "... Down ..."), nullptr);

    // The list was cut to six above, so it has to be generated anew before twelve can be kept.
    GenerateColonizeList();
    KeepFirst(12);
    popup = Open(BestPlanetsPageId);
    EXPECT_EQ(PlanetRows(popup).size(), 5u);
    ASSERT_NE(Find(popup, "... Down ..."), nullptr);
    EXPECT_EQ(Find(popup, "... Up ...")->colours[0], UiColours[DarkGrey]);
    ClickOn(Find(popup, "... Down ..."));
    EXPECT_EQ(ColonizeTop, 5);
    ClickOn(Find(popup, "... Down ..."));
    // A full step would lead to 10, but the top stops at 12 - 5 = 7 so that the last five rows
    // stay filled.
    EXPECT_EQ(ColonizeTop, 7);
    EXPECT_EQ(Find(popup, "... Down ...")->colours[0], UiColours[DarkGrey]);
    EXPECT_EQ(PlanetRows(popup).back()->userValue, 11);
}

TEST_F(BestPlanetsGame, TheFiltersWrapAroundBothWays) {
    Page* const popup = Open(BestPlanetsPageId);
    Button* type = Rows(popup)[2];
    ASSERT_EQ(Label(type), "1, 2, 3, 4, 5 and 6");
    // A plain click raises the highest type, so 6 wraps to 1; the click with true goes the other
    // way.
    ClickOn(type);
    EXPECT_EQ(ColonizeMaxType, 1);
    EXPECT_EQ(Label(Rows(popup)[2]), "1");
    // A changed filter leaves the old list in place but marks it as out of date.
    EXPECT_EQ(ColonizeListValid, 0);
    ClickOn(Rows(popup)[2], true);
    EXPECT_EQ(ColonizeMaxType, 6);
    ASSERT_EQ(Label(Rows(popup)[4]), "Very Small");
    ClickOn(Rows(popup)[4]);
    // The size filter runs opposite to the type filter: a plain click lowers it, and 0 wraps to 5.
    EXPECT_EQ(ColonizeMinSize, 5);
    EXPECT_EQ(Label(Rows(popup)[4]), "Huge");
    ClickOn(Rows(popup)[4], true);
    EXPECT_EQ(Label(Rows(popup)[4]), "Very Small");
}

TEST_F(BestPlanetsGame, CashEqualToTheCostShowsAvailableButOrdersNothing) {
    Page* const popup = Open(BestPlanetsPageId);
    ClickOn(Rows(popup)[0]);
    ClickOn(PlanetRows(popup)[0]);
    Planet* const planet = Listed(0);
    ASSERT_EQ(ColonizeSelectedPlanetObject(), planet);
    EXPECT_EQ(GetPlayerHook()->object, planet);
    World* closest = nullptr;
    const int32_t cost = ColonyCost(planet, &closest, nullptr);
    // The order goes to the closest world, and the checks below look for it on the home world.
    ASSERT_EQ(closest, home);
    human->cash = cost;
    popup->redraw = 1;
    headless::StepFrames(2);
    Button* colonize = Find(popup, "Colonize ");
    ASSERT_NE(colonize, nullptr);
    EXPECT_EQ(Label(colonize), std::string("Colonize ") + planet->GetName() + " ($" + std::to_string(cost) + ")");
    EXPECT_EQ(colonize->colours[0], UiColours[Aqua]);
    ClickOn(colonize);
    EXPECT_EQ(home->pendingItem, nullptr);

    // Cash must exceed the cost. No redraw is needed here, as the click goes by the cash at that
    // moment.
    human->cash = cost + 1;
    ClickOn(Find(popup, "Colonize "));
    ASSERT_NE(home->pendingItem, nullptr);
    EXPECT_EQ(std::string(home->pendingItem).substr(0, 3), "Col");
    EXPECT_EQ(home->pendingPlace.object, planet);
    EXPECT_TRUE(IsColonyTargetTaken(human, planet->planetIndex));
    // The list was made again: the selection is gone, the planet marked.
    EXPECT_EQ(ColonizeSelected, 0);
}

}  // namespace
