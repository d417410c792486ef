// The combat log's ring, the report texts and the floating labels as the solar view ages them.
#include <gtest/gtest.h>

#include <string>

#include "combat_fixture.h"
#include "galaxy/starship.h"
#include "players/player_colours.h"
#include "screens/view_settings.h"
#include "support/test_canvas.h"

namespace {

using combattest::Battle;
using combattest::CombatUnit;

// Line indices count from the oldest line still kept. Of a0 to a16 only sixteen fit, so a0 goes,
// index 0 reads a1 and index 15 reads r16. The last argument of CombatLogText picks the attacker,
// target or result text, and an index past the end gives a null pointer.
TEST(CombatLogRing, TheSeventeenthLineDropsTheOldest) {
    CombatLogRecord log;
    for (int32_t i = 0; i < 17; ++i) {
        const std::string n = std::to_string(i);
        AddCombatLogLine(&log, ("a" + n).c_str(), 1, ("t" + n).c_str(), 2, ("r" + n).c_str());
    }
    EXPECT_EQ(CombatLogLineCount(&log), 16);
    EXPECT_STREQ(CombatLogText(&log, 0, 0), "a1");
    EXPECT_STREQ(CombatLogText(&log, 15, 2), "r16");
    EXPECT_EQ(CombatLogText(&log, 16, 0), nullptr);
    // Texts are cut to fit their slots, which always end.
    AddCombatLogLine(&log, std::string(40, 'x').c_str(), 1, "", 2, "");
    // The ring was already full, so this line pushes out another old one and lands at index 15
    // again. Of its 40 characters 31 are kept.
    EXPECT_EQ(std::string(CombatLogText(&log, 15, 0)), std::string(31, 'x'));
}

// The number before the brackets is what was absorbed, initial damage less passed damage, and the
// one inside is what got through: 30 with 18 passed gives 12(18). A part that is zero is left
// blank, not written as 0.
TEST(HitDamageText, AbsorbedAndPassed) {
    struct Case {
        int16_t initial;
        uint32_t passed;
        const char* text;
    };
    for (const Case& c : {Case{30, 0, "30()"}, Case{30, 30, "(30)"}, Case{30, 18, "12(18)"}}) {
        HitResult hit;
        hit.initialDamage = c.initial;
        hit.damage = c.passed;
        char text[24];
        FormatHitDamage(text, sizeof text, hit);
        EXPECT_STREQ(text, c.text);
    }
}

// A ship at three quarters of its condition.
class WornShip : public Starship {
public:
    WornShip(int8_t owner, int32_t x, int32_t y) : Starship("Kestrel", owner, 0, x, y, 1, 0, 0) {}
    // Fixed, so the percentage in the report does not depend on the ship's parts.
    int32_t GetCondition() const override { return 75; }
};

TEST_F(Battle, AStarshipStruckAftGetsSideDamageConditionAndCrew) {
    CombatUnit* const attacker = Unit(1, 0, 0);
    auto* const ship = new WornShip(2, 100, 0);  // enters its star system itself
    AddSpaceObject(ship);
    // Two different crew slots are filled, so the report has to add them up: 10 + 30 = 40.
    ship->crew[0] = 10;
    ship->crew[4] = 30;
    AttackEvent* const attack = NewAttackEvent(attacker, ship, 7, 0, 0, nullptr);
    attack->report = 1;
    SetAttackHitResult(attack, 1, 30, HitLanded, 0);
    // 18 of the 30 points pass, which leaves 12 absorbed in the text.
    attack->hit.damage = 18;
    ReportHit(attack);
    ReportHit(attack);  // once only
    ASSERT_EQ(CombatLogLineCount(&CombatLog), 1);
    EXPECT_STREQ(CombatLogText(&CombatLog, 0, 2), "Aft 12(18)  75%  40`");
    EXPECT_STREQ(CombatLogText(&CombatLog, 0, 1), ship->GetName());
    EXPECT_EQ(CombatLog.attackerColour[0], PlayerColour(1, -1));
    EXPECT_EQ(CombatLog.targetColour[0], PlayerColour(2, -1));
    EXPECT_STREQ(HitLabels[0].text, "Aft 12(18)  75%  40`");
}

class Labels : public Battle {
protected:
    // The view centre is the middle of the 800 by 600 canvas and the system's origin is zero, so
    // labels near the origin have a place on the canvas.
    void SetUp() override {
        Battle::SetUp();
        Unit(1, 5000, 5000);  // the human has a unit in the shown system
        FloatingTextHidden = 0;
        GetStarSystem(0)->viewOrigin[0] = GetStarSystem(0)->viewOrigin[1] = 0;
        ViewCentreX = 400;
        ViewCentreY = 300;
    }
    void TearDown() override {
        // The flag is global, so it is put back for whichever test runs next.
        FloatingTextHidden = 0;
        Battle::TearDown();
    }
    testcanvas::Canvas canvas{800, 600};
};

TEST_F(Labels, ALabelDriftsForEightyFramesAndOutlivesItsUnit) {
    CombatUnit* const attacker = Unit(2, 0, 0);
    CombatUnit* const target = Unit(1, 100, 100);
    target->owner = 1;
    AddHitLabel(target, attacker, "(5)");
    HitLabel& label = HitLabels[0];
    // Struck from the upper left: it drifts down and right, starting on the far side.
    EXPECT_EQ(label.direction, 2);
    EXPECT_EQ(label.life, 80);
    const StarSystem* const system = GetStarSystem(0);
    // The first frame takes the live unit's position as the anchor.
    StepHitLabels();
    EXPECT_EQ(label.x, 100);
    // Holds the box of the previous frame, so the loop checks the movement of one frame at a time
    // rather than the total.
    Rect before{};
    ASSERT_TRUE(HitLabelBox(label, system, &before));
    // Starts at 2 because the step above was frame 1; after frame n the life is 80 - n.
    for (int32_t frame = 2; frame <= 80; ++frame) {
        if (frame == 30) {
            // The unit dies; the label keeps going from its last anchor.
            target->lifeState = LifeBeingDestroyed;
        }
        StepHitLabels();
        ShowHitReports(canvas.Buffer(), 1);
        EXPECT_EQ(label.life, 80 - frame);
        // The colour changes at half life: frame 39 leaves a life of 41 and the main colour, frame
        // 40 leaves 40 and the alternate one. By then the label has lost its unit, yet it still
        // shows the colour of owner 1.
        if (frame == 39) {
            EXPECT_EQ(HitLabelColour(label), PlayerColour(1, -1));
        }
        if (frame == 40) {
            EXPECT_EQ(HitLabelColour(label), PlayerColourAlt(1, -1));
        }
        if (frame >= 30) {
            EXPECT_EQ(label.unit, nullptr);
        }
        Rect box{};
        if (label.life && HitLabelBox(label, system, &box)) {
            EXPECT_EQ(box.x0 - before.x0, 2);
            EXPECT_EQ(box.y0 - before.y0, 2);
            before = box;
        }
    }
    EXPECT_EQ(label.life, 0);
    // One more step on a finished label must not take its life below zero.
    StepHitLabels();
    EXPECT_EQ(label.life, 0);
}

// The labels are saved: drawing them, however often, leaves them as they are.
TEST_F(Labels, DrawingNeitherAgesNorMovesALabel) {
    CombatUnit* const target = Unit(1, 100, 100);
    target->owner = 1;
    AddHitLabel(target, target, "(5)");
    const HitLabel before = HitLabels[0];
    // Moving the unit makes a re-anchoring draw visible: x would no longer match the copy taken
    // before.
    target->SetPosition(300, 100);
    canvas.Fill(0);
    for (int32_t i = 0; i < 5; ++i) ShowHitReports(canvas.Buffer(), 1);
    EXPECT_EQ(HitLabels[0].life, before.life);
    EXPECT_EQ(HitLabels[0].x, before.x);
    EXPECT_EQ(HitLabels[0].unit, target);
}

TEST_F(Labels, HiddenFloatingTextNeitherDrawsNorAges) {
    CombatUnit* const target = Unit(1, 100, 100);
    AddHitLabel(target, target, "(5)");
    FloatingTextHidden = 1;
    canvas.Fill(0);
    for (int32_t i = 0; i < 5; ++i) {
        StepHitLabels();
        ShowHitReports(canvas.Buffer(), 1);
    }
    EXPECT_EQ(HitLabels[0].life, 80);
    for (const uint16_t pixel : canvas.pixels) ASSERT_EQ(pixel, 0);
    FloatingTextHidden = 0;
    // The label was paused, not dropped: once text is shown again, the next step takes it from 80
    // to 79.
    StepHitLabels();
    EXPECT_EQ(HitLabels[0].life, 79);
}

TEST_F(Labels, ClearHitLabelsForgetsUnitsThatAreGone) {
    CombatUnit* const live = Unit(1, 100, 100);
    CombatUnit* const dying = Unit(1, 200, 100);
    AddHitLabel(live, live, "a");
    AddHitLabel(dying, dying, "b");
    dying->lifeState = LifeBeingDestroyed;
    // Only the link to the dying unit is cut; that label keeps its text running with its full life
    // of 80, and the label of the live unit is left alone.
    ClearHitLabels();
    EXPECT_EQ(HitLabels[0].unit, live);
    EXPECT_EQ(HitLabels[1].unit, nullptr);
    EXPECT_EQ(HitLabels[1].life, 80);
    // Deleting a unit also clears the label's pointer to it, so no label is left pointing at freed
    // memory.
    delete live;
    EXPECT_EQ(HitLabels[0].unit, nullptr);
}

}  // namespace
