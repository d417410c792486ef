// The eight kinds of space monster: how each moves (drifting storms, guarding drones and bugs, a
// homing satellite, a ramming fish, patches that stay put), whom it picks, how far it reaches,
// how often and how hard it strikes and what its own strike does to it. Their sprites and drawing
// are in monsters_draw.cpp. The planets' watch creates them; saved games rebuild them by letter.
#pragma once
#include <cstdint>

#include "galaxy/sentry.h"

struct RLSprite;

// The fixed properties of a kind and of its strike.
struct MonsterTraits {
    char letter;
    const char* name;
    uint32_t kindFlags;
    int32_t soundSet;
    int32_t stationary, vessel;
    int32_t factor, range;
    int32_t arc;  // degrees either side of the heading a target must lie in; 0 any direction
    const char* description;
    int32_t attackerSteps;
    int32_t hitChance, mineChance;  // percent; 100 always hits
    int32_t damageBase, damageSpread;
    bool randomExtra;  // the hit's extra word is Random(2), else the side struck
    uint32_t hitFlags;
    int32_t aim;  // 0 none, 1 a random point of the target, 2 its centre
};

class Monster : public Sentry {
public:
    Monster(const MonsterTraits& traits, int32_t planetIndex, int32_t x, int32_t y);
    // Leaves its star system first.
    ~Monster() override;

    const char* GetName() const override { return traits.name; }
    int32_t IsStationary() const override { return traits.stationary; }
    int32_t IsVessel() const override { return traits.vessel; }
    int32_t DamageFactor() const override { return traits.factor; }
    int32_t AttackRange() const override { return traits.range; }
    int32_t InRange(const SpaceObject* target) const override;
    // Follow: a normal monster turns to its desired heading and steps to its next point.
    void Tick() override;
    // The strike of the monster's own attack; anyone else's lands through SentryOnAttacked.
    int32_t OnAttacked(AttackEvent* attack) override;
    void Draw(uint16_t* canvas, int32_t layer) override;
    int32_t HitTest(int32_t sx, int32_t sy, Rect* box) override;

    // Heading in whole degrees (0 without a navigator).
    int32_t HeadingDegrees() const;
    // The kind's current sprite (monsters_draw.cpp).
    const RLSprite* CurrentSprite();

    const MonsterTraits& traits;

protected:
    // What the strike does to the monster after the target took it.
    virtual void AfterStrike(AttackEvent*) {}
    // The heading is drawn first, then the speed: base + Random(spread), + bonus above the lowest skill.
    void CreateNavigator(int32_t base, int32_t spread, int32_t bonus, int32_t turn);
    // Every qualifying object of the mobile list becomes a target.
    int32_t TargetAllInRange();
    // Counts a disruption down (the two kinds that recover); true when the monster may move on.
    void Recover();
};

class Storm : public Monster {
public:
    Storm(int32_t planetIndex, int32_t x, int32_t y);
    void PeriodicUpdate() override;
    int32_t GetComponentSetState() override { return TargetAllInRange(); }
    void HandleComponentEvent(AttackEvent* attack, int32_t finishing) override;
};

class LightningStorm : public Monster {
public:
    LightningStorm(int32_t planetIndex, int32_t x, int32_t y);
    void PeriodicUpdate() override;
};

class PlasmaBug : public Monster {
public:
    PlasmaBug(int32_t planetIndex, int32_t x, int32_t y);
    void PeriodicUpdate() override;
};

class PlagueMoss : public Monster {
public:
    PlagueMoss(int32_t planetIndex, int32_t x, int32_t y);
    void Tick() override {}
    int32_t GetComponentSetState() override { return 0; }
    int32_t IsCombatReady() const override { return 0; }
    // Never attacks: an attack on it lands like any other.
    int32_t OnAttacked(AttackEvent* attack) override { return SentryOnAttacked(attack); }
};

class DefensiveDrone : public Monster {
public:
    DefensiveDrone(int32_t planetIndex, int32_t x, int32_t y);
    void PeriodicUpdate() override;
    void HandleComponentEvent(AttackEvent* attack, int32_t finishing) override;
    void UpdateDisplayState() override;
};

class SunflowerPatch : public Monster {
public:
    SunflowerPatch(int32_t planetIndex, int32_t x, int32_t y);
    void Tick() override {}
    void HandleComponentEvent(AttackEvent* attack, int32_t finishing) override;
};

class KillerSatellite : public Monster {
public:
    KillerSatellite(int32_t planetIndex, int32_t x, int32_t y);
    void PeriodicUpdate() override;
    int32_t GetComponentSetState() override { return TargetAllInRange(); }
    void HandleComponentEvent(AttackEvent* attack, int32_t finishing) override;
    void UpdateDisplayState() override;

protected:
    void AfterStrike(AttackEvent* attack) override;
};

class RamFish : public Monster {
public:
    RamFish(int32_t planetIndex, int32_t x, int32_t y);
    void PeriodicUpdate() override;
    int32_t GetComponentSetState() override;
    void HandleComponentEvent(AttackEvent* attack, int32_t finishing) override;
    void ClearAttacker(AttackEvent* attack) override;
    void UpdateDisplayState() override;

protected:
    void AfterStrike(AttackEvent* attack) override;
};

// The traits of a kind by its letter; none for a letter that is no monster's.
const MonsterTraits* MonsterTraitsOf(char letter);
// A new monster of the kind at (x, y) guarding the planet; none for a letter that is no kind's.
Monster* CreateMonster(char letter, int32_t planetIndex, int32_t x, int32_t y);
// Loads each kind's sprites once (monsters_draw.cpp); a test frees them to load again.
void LoadMonsterSprites(char letter);
void FreeMonsterSprites();
