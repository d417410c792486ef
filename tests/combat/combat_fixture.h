// A battle in memory for the combat tests: one star system, the human player 1 and two computer
// players, and units that show on screen when asked, fire what a test tells them to and count
// what the attacks do to them.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "combat/attacks.h"
#include "combat/combat_effects.h"
#include "combat/combat_log.h"
#include "combat/hit_labels.h"
#include "engine/clip_view.h"
#include "galaxy/object_list.h"
#include "screens/news.h"
#include "screens/view_state.h"
#include "shell/game.h"
#include "shell/prompts.h"
#include "support/galaxy_fixture.h"

namespace combattest {

class CombatUnit : public testgalaxy::TestUnit {
public:
    CombatUnit(int8_t owner, int32_t x, int32_t y, const char* kind) : TestUnit('s', owner, 0, x, y, kind) {}

    void UpdateDisplayState() override {
        screenX = x;
        screenY = y;
        sortY = y;
        displayState = shown ? 3 : 0;
    }
    int32_t HitTest(int32_t px, int32_t py, Rect* box) override {
        if (box) *box = {px - 4, py - 4, px + 4, py + 4};
        return 1;
    }
    int32_t GetCondition() const override { return condition; }
    int32_t IsCelestialBody() const override { return celestial; }
    // Its own attack lands as the test says; another's is counted and then taken as the base does.
    int32_t OnAttacked(AttackEvent* attack) override {
        if (attack->attacker == this) {
            SetAttackHitResult(attack, 0, fireDamage, fireResult, 0);
            attack->hit.damage = static_cast<uint32_t>(passedDamage < 0 ? fireDamage : passedDamage);
            attack->attackerTimer = static_cast<int16_t>(fireSteps);
            return 0;
        }
        taken.push_back(attack->hit.initialDamage);
        const int32_t result = SpaceObject::OnAttacked(attack);
        if (attack->hit.result == HitLanded) attack->targetTimer = static_cast<int16_t>(hitSteps);
        return result;
    }
    void HandleComponentEvent(AttackEvent* attack, int32_t) override {
        ++steps;
        if (onStep) onStep(attack);
    }
    void ClearAttacker(AttackEvent* attack) override {
        ++cleared;
        SpaceObject::ClearAttacker(attack);
    }

    bool shown = false;
    int32_t celestial = 0;
    int32_t condition = 100;
    int32_t fireDamage = 30, fireResult = HitLanded, fireSteps = 0, passedDamage = -1, hitSteps = 0;
    std::vector<int32_t> taken;
    int32_t steps = 0, cleared = 0;
    std::function<void(AttackEvent*)> onStep;
};

class Battle : public ::testing::Test {
protected:
    void SetUp() override {
        testgalaxy::BuildGalaxy(2);
        human = std::make_unique<testgalaxy::TestPlayer>(1, true);
        red = std::make_unique<testgalaxy::TestPlayer>(2);
        blue = std::make_unique<testgalaxy::TestPlayer>(3);
        HumanPlayerId = 1;
        CurrentStarSystem = 0;
        ReleaseAttacks();
        ClearPromptState();
        MessageLogReset();
        ClearEventLine();
    }
    void TearDown() override {
        ReleaseAttacks();
        ClearPromptState();
        ClearEventLine();
        MessageLogReset();
        testgalaxy::Teardown();
        DeleteAllPlayers();
    }
    // A unit in system 0 and the object list.
    CombatUnit* Unit(int8_t owner, int32_t x, int32_t y, bool shown = false, const char* kind = "Ship",
                     int32_t stationary = 0) {
        auto* const unit = new CombatUnit(owner, x, y, kind);
        unit->shown = shown;
        unit->stationary = stationary;  // decides the system's list it joins
        StarSystemAddObject(GetStarSystem(0), unit);
        AddSpaceObject(unit);
        return unit;
    }
    // The attacker fires its component 0 at the target.
    static AttackEvent* Fire(CombatUnit* attacker, SpaceObject* target) {
        return StartAttack(attacker, target, 7, 0, 0, 1, 1);
    }

    std::unique_ptr<testgalaxy::TestPlayer> human, red, blue;
};

}  // namespace combattest
