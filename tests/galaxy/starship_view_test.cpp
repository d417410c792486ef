// A starship's texts for the information area and the popups: its fleet ordinal, its status
// lines, its mission texts, and the pieces of its picture that can be checked pixel by pixel
// (hull-class marks, the overview dot at the view's edge, the scanning shuttle's flight).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/galaxy_fixture.h"
#include "../support/players_fixture.h"
#include "../support/test_canvas.h"
#include "command/commander.h"
#include "command/mission_texts.h"
#include "command/ship_captain.h"
#include "engine/pixel_format.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/starship_draw.h"
#include "galaxy/starship_texts.h"
#include "players/relations.h"
#include "screens/bridge_blocks.h"
#include "shell/game.h"
#include "technology/artifacts.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/sensor_rating.h"
#include "technology/technology_item.h"

namespace {

constexpr int32_t Stars = 16;

class StarshipView : public testplayers::Civilizations {
protected:
    void SetUp() override {
        Civilizations::SetUp();
        std::vector<std::string> names;
        for (int32_t i = 0; i < Stars; ++i) names.push_back("Star" + std::to_string(i));
        testgalaxy::BuildGalaxy(Stars, names);
        HumanPlayerId = 1;
    }
    void TearDown() override {
        Civilizations::TearDown();
        testgalaxy::Teardown();
    }
    Starship* Make(int8_t owner, int32_t hull, int32_t star = 3) {
        return Keep(StarshipInit("Ajax", owner, star, 1000, 2000, hull, 0, 0));
    }
    static std::vector<std::string> Lines(Starship* ship) {
        const int32_t n = StarshipInfoText(ship);
        return std::vector<std::string>(InfoTextLines, InfoTextLines + n);
    }
};

TEST_F(StarshipView, FleetOrdinals) {
    Starship* const ship = Make(1, 0);
    const struct {
        int32_t n;
        const char* text;
    } cases[] = {{1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},   {11, "11th"}, {12, "12th"},
                 {13, "13th"}, {21, "21st"}, {22, "22nd"}, {99, "99th"}, {100, ""},    {0, ""}};
    for (const auto& c : cases) {
        ship->fleetNumber = static_cast<int8_t>(c.n - 1);
        EXPECT_STREQ(OrdinalText(ship), c.text) << c.n;
    }
}

TEST_F(StarshipView, InfoLinesOfAHumansShipAndAComputersShip) {
    Starship* const ship = Make(1, 0);  // a Scout: 20 aboard at most
    ship->fleetNumber = 20;
    for (int32_t& k : ship->crew) k = 0;
    ship->crew[1] = 18;  // Engineers
    ship->crew[4] = 2;   // Unskilled
    ship->combatExperience = 30000;
    ship->resourcesAboard = 300;
    const std::vector<std::string> lines = Lines(ship);
    const std::vector<std::string> expected = {
        "21st fleet",
        "Integrity: " + std::to_string(ship->GetCondition()) + "%",
        "Crew: 20/20",
        "\t0092`  \t0000`  \t02218`  \t0080`  \t0120`",
        // Research (18 x 4 + 2) x 100 / 20 = 370: 9, and 10 from 20 on; engineering 146 x 10 of
        // 1600; security and navy 20 x 10.
        "Ratings: \t0009% \t02291% \t00812% \t01212%",
        "Combat Experience: 100%",
        "Resources aboard: $300",
    };
    EXPECT_EQ(lines, expected);

    // A master engineer adds a tenth to the engineering rating of the status lines only.
    const int32_t sce = FindSpecialAbility("#sce");
    ASSERT_GE(sce, 0);
    UnitAddSpecialAbility(ship, sce);
    EXPECT_EQ(Lines(ship)[4], "Ratings: \t0009% \t022100% \t00812% \t01212%");
    EXPECT_STREQ(StarshipMissionText(ship, 9), "\t000  9% \t022 91% \t008 12% \t012 12% (Exp 100%)");

    // Not the human's: no fleet, and the money aboard stays its owner's business.
    Starship* const other = Make(2, 0);
    other->resourcesAboard = 300;
    const std::vector<std::string> theirs = Lines(other);
    ASSERT_EQ(theirs.size(), 5u);
    EXPECT_EQ(theirs[0].rfind("Integrity: ", 0), 0u) << theirs[0];
    // An ally's ship shows it.
    human->relations->allyId = 2;
    EXPECT_EQ(Lines(other).back(), "Resources aboard: $300");
    // No commander, no lines.
    other->commander.reset();
    EXPECT_EQ(StarshipInfoText(other), 0);
}

TEST_F(StarshipView, ADisruptedShipIsInLimbo) {
    Starship* const ship = Make(2, 0);
    ComponentSet* const set = ship->componentSet.get();
    const int32_t index = AddComponentByCode(set, "FiGe", 0, 0, 0);
    ASSERT_GE(index, 0);
    const TechnologyItem* const type = ComponentType(set->components[static_cast<size_t>(index)]);
    set->places = type->Size();
    // The damage that leaves the ship at 80%.
    for (int32_t d = 0; d <= type->Durability() && ship->GetCondition() != 80; ++d)
        set->components[static_cast<size_t>(index)].damage = d;
    ASSERT_EQ(ship->GetCondition(), 80);
    ship->lifeState = LifeDisrupted;
    EXPECT_EQ(Lines(ship)[0], "In Limbo    Integrity: 80%");
    ship->lifeState = LifeNormal;
    EXPECT_EQ(Lines(ship)[0], "Integrity: 80%");
}

TEST_F(StarshipView, MissionTexts) {
    Starship* const ship = Make(1, 0, 3);
    Commander* const c = ship->commander.get();
    EXPECT_STREQ(StarshipMissionText(ship, 0), "No mission");
    // The pending Raid is shown while the Patrol is still current.
    c->mission = 5;
    c->destination.star = 4;
    EXPECT_STREQ(StarshipMissionText(ship, 0), "Patrolling Star4 system");
    c->pendingMission = 6;
    c->pendingTarget.star = 9;
    EXPECT_STREQ(StarshipMissionText(ship, 0), "Raid Star9 system req");
    int32_t star = 0;
    EXPECT_STREQ(DescribeMission(6, ship, nullptr, 2, &star), "Raid Star9 system requested");
    EXPECT_EQ(star, 9);
    EXPECT_STREQ(DescribeMission(5, ship, nullptr, 1, &star), "Patrol Star4 system");
    EXPECT_STREQ(DescribeMission(0, ship, nullptr, 0, &star), "");
    EXPECT_EQ(star, -1);

    EXPECT_STREQ(StarshipMissionText(ship, 1), "Star3 System");
    // Star 3 at cell (3, 0); the hook at star 12, cell (4, 1): one cell; then star 1, cell (1, 0).
    human->hook.star = 12;
    EXPECT_STREQ(StarshipMissionText(ship, 2), "1 Parsec from Star12");
    human->hook.star = 1;
    EXPECT_STREQ(StarshipMissionText(ship, 2), "2 Parsecs from Star1");

    // The pirates and ships without an owner say nothing.
    Starship* const pirate = Make(0, 0);
    pirate->commander->mission = 5;
    EXPECT_STREQ(StarshipMissionText(pirate, 0), "");
    Starship* const stray = Make(2, 0);
    stray->owner = 7;
    EXPECT_STREQ(StarshipMissionText(stray, 0), "");
    stray->owner = 2;
}

TEST_F(StarshipView, LongNamesAreCutToTheBuffers) {
    Starship* const ship = Make(1, 0);
    Starship* const wreck = Make(2, 0);
    wreck->SetName(std::string(40, 'W').c_str());
    ship->commander->mission = 2;  // Rescue
    ship->commander->destination.object = wreck;
    const std::string text = StarshipMissionText(ship, 0);
    EXPECT_LT(text.size(), sizeof ship->missionText);
    EXPECT_EQ(text.rfind("Rescuing WWW", 0), 0u) << text;
}

TEST(StarshipPicture, HullClassMarksAndTheDotStayInsideTheView) {
    testcanvas::Canvas canvas(40, 40);
    canvas.Fill(7);
    canvas.Clip({5, 5, 30, 30});
    // Class 3 on a line from row 10 to row 20: marks at 13, 15, 17 either side of column 12.
    DrawHullClassMarks(canvas.Buffer(), 12, 10, 20, 1, 3);
    for (int32_t y = 0; y < 40; ++y) {
        const bool mark = y == 13 || y == 15 || y == 17;
        EXPECT_EQ(canvas.At(11, y), mark ? 1 : 7) << y;
        EXPECT_EQ(canvas.At(13, y), mark ? 1 : 7) << y;
        EXPECT_EQ(canvas.At(12, y), 7) << y;
    }
    // A side column outside the view draws nothing; rows outside it are skipped.
    canvas.Fill(7);
    DrawHullClassMarks(canvas.Buffer(), 5, 10, 20, 1, 3);
    DrawHullClassMarks(canvas.Buffer(), 20, 2, 8, 1, 5);  // rows 1..9: only 5, 7, 9
    int32_t marked = 0;
    for (uint16_t p : canvas.pixels) marked += p == 1 ? 1 : 0;
    EXPECT_EQ(marked, 6);
    EXPECT_EQ(canvas.At(19, 5), 1);
    EXPECT_EQ(canvas.At(21, 9), 1);
}

// A captain that lets its ship attack whatever it meets, or nothing.
class Attacker : public ShipCaptain {
public:
    explicit Attacker(int32_t allows = 1) : ShipCaptain(1, 2), allows_(allows) {}
    int32_t MayAttack(SpaceObject*, SpaceObject*) override { return allows_; }

private:
    int32_t allows_;
};

TEST_F(StarshipView, CloakedShipsOfOthersAreConcealedOutsideContact) {
    Starship* const shade = Make(2, 0);
    Starship* const mine = Make(1, 0);
    Starship* const pirate = Keep(StarshipInit("Pirate", 0, 3, 1000, 2000, 0, 0, 0));
    const struct {
        Starship* ship;
        int8_t stealth;
        int32_t ally;
        int32_t concealed;
    } cases[] = {
        {shade, 4, 0, 1},  {shade, 8, 0, 1}, {shade, 1, 0, 0},
        {shade, 0, 0, 0},  {mine, 4, 0, 0},  {shade, 4, 2, 0},  // an ally's ship never
        {pirate, 0, 2, 0},                                      // with an ally, an uncloaked stranger is still seen
        {pirate, 4, 2, 1},
    };
    for (const auto& c : cases) {
        c.ship->stealthBits = c.stealth;
        human->relations->allyId = static_cast<int16_t>(c.ally);
        EXPECT_EQ(StarshipUpdateConcealment(c.ship), c.concealed) << c.ship->GetName() << " " << int(c.stealth);
        EXPECT_EQ(c.ship->hiddenFromViewer, c.concealed);
    }
    human->relations->allyId = 0;

    // In contact: only a live unit the ship may attack and that senses the cloak reveals it.
    shade->stealthBits = 4;
    shade->commander = std::make_unique<Attacker>();
    PtrListAppendPtr(&shade->contacts, mine);
    EXPECT_EQ(StarshipUpdateConcealment(shade), 1);  // no detector aboard
    mine->sensorBits = 4;
    EXPECT_EQ(StarshipUpdateConcealment(shade), 0);
    mine->lifeState = LifeDisrupted;
    EXPECT_EQ(StarshipUpdateConcealment(shade), 1);
    mine->lifeState = LifeNormal;
    shade->commander = std::make_unique<Attacker>(0);  // a captain that will not attack
    EXPECT_EQ(StarshipUpdateConcealment(shade), 1);
    shade->commander = std::make_unique<Attacker>();
    EXPECT_EQ(StarshipUpdateConcealment(shade), 0);
    PtrListClear(&shade->contacts);
    EXPECT_EQ(StarshipUpdateConcealment(shade), 1);
}

TEST_F(StarshipView, BadgesAndWhoMaySeeThem) {
    SetPixelFormatFromMasks(0xF800, 0x07E0, 0x001F);
    BuildUiColours();
    Starship* const ship = Make(2, 0);
    for (int32_t& k : ship->crew) k = 0;
    ship->commander->requestMask = RequestWeapons;
    StatusBadge lit[5];
    auto letters = [&](int32_t overlay) {
        std::string text;
        for (int32_t i = 0, n = StarshipStatusBadges(ship, overlay, lit); i < n; ++i)
            text += std::string(1, lit[i].letter) + (lit[i].colour == UiColours[Red] ? "r" : "y") +
                    (lit[i].blink ? "!" : "");
        return text;
    };
    // No crew: P red and blinking; weapons asked for: W red.
    SetComputerSkill(0);
    EXPECT_EQ(letters(0), "Pr!Wr");
    EXPECT_EQ(letters(1), "");
    // A harder computer's ship shows only to a player that knows it and whose sensors reach it.
    SetComputerSkill(4);
    ViewSensorRating = 100;
    EXPECT_EQ(letters(0), "");
    SetRelation(human->relations.get(), 2, RelationRival);
    EXPECT_EQ(letters(0), "Pr!Wr");
    ViewSensorRating = UnitSensorRating(ship);  // equal is not enough at the hardest tier
    EXPECT_EQ(letters(0), "");
    SetComputerSkill(2);  // the middle tier: equal is enough
    EXPECT_EQ(letters(0), "Pr!Wr");
    // An ally's ship always shows.
    SetComputerSkill(4);
    ViewSensorRating = 0;
    SetRelation(human->relations.get(), 2, RelationUnknown);
    computer->relations->allyId = 1;
    EXPECT_EQ(letters(0), "Pr!Wr");
    computer->relations->allyId = 0;
    // Crew at half is not short; below half it is.
    SetComputerSkill(0);
    ship->crew[4] = ship->crewCapacity / 2;
    ship->commander->requestMask = RequestWeapons * 2 | 0x400;
    EXPECT_EQ(letters(0), "PrWr!");
    ship->commander->requestMask = 0;
    ship->crew[4] = ship->crewCapacity / 2 - 1;
    EXPECT_EQ(letters(0).substr(0, 2), "Py");
    ViewSensorRating = 0;
}

TEST_F(StarshipView, TheOverviewDotStaysInsideTheView) {
    testcanvas::Canvas canvas(40, 40);
    canvas.Fill(7);
    canvas.Clip({5, 5, 30, 30});
    Starship* const ship = Make(2, 0);
    ship->screenX = 10;
    ship->screenY = 12;
    StarshipDrawDot(ship, canvas.Buffer(), 3);
    for (int32_t y = 12; y <= 14; ++y)
        for (int32_t x = 10; x <= 12; ++x) EXPECT_EQ(canvas.At(x, y), y < 14 && x < 12 ? 3 : 0) << x << "," << y;
    // At the view's last row and column only the dot's corner is inside.
    canvas.Fill(7);
    ship->screenX = 30;
    ship->screenY = 30;
    StarshipDrawDot(ship, canvas.Buffer(), 3);
    int32_t changed = 0;
    for (uint16_t p : canvas.pixels) changed += p != 7 ? 1 : 0;
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(canvas.At(30, 30), 3);
    // A concealed ship has no dot.
    canvas.Fill(7);
    ship->screenX = 10;
    ship->hiddenFromViewer = 1;
    ship->Draw(canvas.Buffer(), 3);
    EXPECT_EQ(canvas.At(10, 30), 7);
    EXPECT_EQ(canvas.At(10, 12), 7);
}

TEST(StarshipPicture, ShuttleFlightOutAndBack) {
    BuildTrigTables();
    std::vector<int32_t> rays;
    for (int32_t e = -1; e <= 42; ++e) {
        int32_t u = 0, v = 0, ray = -1, heading = 0;
        rays.push_back(ScanShuttlePose(e, &u, &v, &ray, &heading) ? ray : -1);
        if (ray >= 0) {
            EXPECT_GE(heading, 0) << e;
            EXPECT_LT(heading, 360) << e;
        }
    }
    const std::vector<int32_t> expected = {-1,  // before the scan
                                           0,  0,  0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3,  // out: 0..19
                                           -1, -1,  // down on the planet
                                           3,  3,  3, 3, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0,  // back: 22..40
                                           -1, -1};
    EXPECT_EQ(rays, expected);
    // It leaves from the ship, and the way back mirrors the way out: frame e against 41 - e.
    int32_t u, v, r, h;
    ASSERT_TRUE(ScanShuttlePose(0, &u, &v, &r, &h));
    EXPECT_EQ(u, 1);
    EXPECT_EQ(v, 0);
    for (int32_t e = 1; e < 20; ++e) {
        int32_t ub, vb;
        ASSERT_TRUE(ScanShuttlePose(e, &u, &v, &r, &h));
        ASSERT_TRUE(ScanShuttlePose(41 - e, &ub, &vb, &r, &h));
        EXPECT_EQ(ub, -u) << e;
        EXPECT_EQ(vb, v) << e;
    }
}

}  // namespace
