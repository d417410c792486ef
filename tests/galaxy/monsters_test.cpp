// The space monsters over a generated galaxy: the planets' watch and the spawn, the common base
// (damage, absorbing, explosions, death, the saved body), the kinds' strikes, targets and moves,
// the guarding steps, and what the kinds draw.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "../support/galaxy_fixture.h"
#include "../support/new_game_fixture.h"
#include "../support/picture_setup.h"
#include "../support/test_canvas.h"
#include "../technology/technology_fixture.h"
#include "combat/attack_lists.h"
#include "combat/attacks.h"
#include "combat/combat_effects.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_guard.h"
#include "command/navigation/navigator_stop.h"
#include "engine/app.h"
#include "engine/engine_config.h"
#include "engine/field_io.h"
#include "engine/messages.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "galaxy/monsters.h"
#include "galaxy/object_list.h"
#include "galaxy/planets.h"
#include "galaxy/sentry.h"
#include "galaxy/star_systems.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "shell/calendar.h"
#include "shell/galaxy_generation.h"
#include "shell/genesis.h"
#include "shell/new_game_setup.h"
#include "shell/saved_game.h"
#include "shell/star_planets.h"
#include "technology/native_tasks.h"
#include "writers/rls_writer.h"

namespace {

using testgalaxy::TestUnit;

// A unit that remembers the hits that reach it.
class Target : public TestUnit {
public:
    using TestUnit::TestUnit;
    // The base handler runs first, so the damage and result recorded here are those left after the
    // unit has dealt with the hit. An attack whose attacker is this same unit is passed on but not
    // counted.
    int32_t OnAttacked(AttackEvent* attack) override {
        const int32_t result = SpaceObject::OnAttacked(attack);
        if (attack->attacker != this) {
            ++hits;
            // This is overwritten by misses as well, so it describes a landed hit only when landed
            // has just gone up.
            lastDamage = HitResultDamage(&attack->hit, -1);
            landed += attack->hit.result == HitLanded ? 1 : 0;
        }
        return result;
    }
    int32_t hits = 0, landed = 0, lastDamage = 0;
};

// A Plague Moss whose sprite box is fixed, for the explosion size.
class BoxedMoss : public PlagueMoss {
public:
    BoxedMoss(int32_t planet, int32_t w, int32_t h) : PlagueMoss(planet, 0, 0), width(w), height(h) {}
    // Reports a hit for any point and lays the box from that point, so only width and height
    // decide which explosion a defeated moss gets.
    int32_t HitTest(int32_t sx, int32_t sy, Rect* box) override {
        *box = Rect{sx, sy, sx + width, sy + height};
        return 1;
    }
    int32_t width, height;
};

// Each test gets a generated galaxy and one guarded planet. Tests set that planet's guards with
// Guard, then let the planet's own watch spawn them through Wake or place a single monster with
// Make. Units and monsters are placed by their offset from the planet.
class Monsters : public technologytest::BuiltCatalogue {
protected:
    void SetUp() override {
        BuiltCatalogue::SetUp();
        BuildUiColours();
        picturesetup::SetUpGalaxyPicture();
        testgame::AllowEverySpeakerStyle();
        testgame::ShortShipNameLists();
        ResetGalaxy();
        // The seed and the two choices must be in place before GenerateGalaxy reads them. A fixed
        // seed keeps the galaxy, and with it the guarded planet found below, from changing between
        // runs.
        GalaxySeed = 777;
        SetChoiceIndex(GetStarCountChoice(), 0);
        SetChoiceIndex(GetCivilizationsChoice(), 1);
        GenerateGalaxy(nullptr);
        // Three players cover the owners used by the tests: 1 and 2 for civilizations, and 0 for
        // the pirate.
        PlayerCount = 3;
        Genesis();
        PlaceRelics();
        SetComputerSkill(2);
        // Stops at the first planet with guards, because planet is no longer negative once it is
        // found. The check after the loop ends the setup before a record is fetched with index -1.
        for (int32_t i = 0; i < GetPlanetRecordCount() && planet < 0; ++i)
            if (GetPlanetRecord(i)->sentryKind != 0) planet = i;
        ASSERT_GE(planet, 0);
        record = GetPlanetRecord(planet);
    }
    // Attacks are released while the objects they refer to still exist, and only then is the game
    // ended. The skill goes back to 2 because several tests change it.
    void TearDown() override {
        ReleaseAttacks();
        testgame::EndStartedGame();
        for (auto& list : ShipNameLists) list.clear();
        SetComputerSkill(2);
    }

    // Guards of the given kind letter and tier on the test planet, not yet woken.
    void Guard(char letter, int32_t tier) {
        record->sentryTier = static_cast<uint8_t>(tier);
        // Looks the letter up in the tier's table. The stored kind is one more than the table
        // index, since 0 means an unguarded planet: a match at index 0 is stored as 1. A letter
        // missing from the tier leaves the earlier kind in place.
        for (int32_t k = 0; k < SentryTierCountOf(tier); ++k)
            if (static_cast<char>(GetSentryKind(tier, k)->monsterClass) == letter)
                record->sentryKind = static_cast<uint8_t>(k + 1);
        // With all three flags down the planet can be woken again, even after an earlier round has
        // cleared it. This lets one test reuse the planet for many spawns.
        record->sentriesTriggered = record->sentriesAwake = record->sentriesCleared = 0;
    }
    // The unit joins the star system's objects but belongs to the test, which deletes it when
    // done. Leaving out the navigator makes a unit that the planet's watch ignores.
    Target* UnitAt(int32_t dx, int32_t dy, int8_t owner = 1, const char* kind = "Ship", bool navigated = true) {
        auto* unit = new Target('s', owner, record->starIndex, record->x + dx, record->y + dy, kind);
        if (navigated) unit->navigator = std::make_unique<Navigator>(unit);
        StarSystemAddObject(GetStarSystem(record->starIndex), unit);
        return unit;
    }
    // Wakes the guards with an intruder that then leaves.
    std::vector<Sentry*> Wake() {
        // The scout sits right on the planet, well inside the waking distance. It is deleted after
        // the watch so that it is not left behind as a target for the guards.
        Target* const scout = UnitAt(0, 0);
        PlanetWatchSentries(planet);
        delete scout;
        // The guards are copied out because deleting one takes it off the planet's own list, which
        // would shift the entries under a loop over that list.
        std::vector<Sentry*> out;
        for (int32_t i = 0; i < PtrListCount(&record->sentries); ++i)
            out.push_back(PtrListGetPtr<Sentry>(&record->sentries, i));
        return out;
    }
    // Makes one monster at a chosen spot without the random spawn. The flags are raised after
    // Guard, which clears them, so the planet looks as it does after a real waking.
    Monster* Make(char letter, int32_t dx = 0, int32_t dy = 0) {
        Guard(letter, 0);
        record->sentriesTriggered = record->sentriesAwake = 1;
        Monster* const m = CreateMonster(letter, planet, record->x + dx, record->y + dy);
        AddSpaceObject(m);
        return m;
    }

    int32_t planet = -1;
    PlanetRecord* record = nullptr;
};

TEST_F(Monsters, TheFirstCivilizationVesselWithin1000WakesTheGuards) {
    struct Case {
        const char* what;
        int32_t dx;
        int8_t owner;
        const char* kind;
        bool navigated;
        int8_t life;
        bool wakes;
    };
    // The distance limit is inclusive and works on both sides: 1000 and -1000 wake the guards,
    // 1001 does not. The later rows stand only 10 away, so it is the owner, the navigator, the
    // kind or the life state that keeps the guards asleep.
    const Case cases[] = {
        {"ship at 1000", 1000, 1, "Ship", true, LifeNormal, true},
        {"fighter at 1000", -1000, 2, "Fighter", true, LifeNormal, true},
        {"ship in limbo", 500, 1, "Ship", true, LifeLimbo, true},
        {"ship at 1001", 1001, 1, "Ship", true, LifeNormal, false},
        {"pirate", 10, 0, "Ship", true, LifeNormal, false},
        {"no navigator", 10, 1, "Ship", false, LifeNormal, false},
        {"a standoff weapon", 10, 1, "Standoff", true, LifeNormal, false},
        {"hidden ship", 10, 1, "Ship", true, LifeHidden, false},
    };
    for (const Case& c : cases) {
        Guard('S', 1);
        Target* const unit = UnitAt(c.dx, 0, c.owner, c.kind, c.navigated);
        unit->lifeState = c.life;
        PlanetWatchSentries(planet);
        EXPECT_EQ(record->sentriesTriggered != 0, c.wakes) << c.what;
        EXPECT_EQ(record->sentriesAwake != 0, c.wakes) << c.what;
        EXPECT_EQ(PtrListCount(&record->sentries) > 0, c.wakes) << c.what;
        // A second watch spawns no more.
        const int32_t count = PtrListCount(&record->sentries);
        // The intruder is still in reach here, so an unchanged count shows that the raised flags,
        // and not its absence, prevent another spawn.
        PlanetWatchSentries(planet);
        EXPECT_EQ(PtrListCount(&record->sentries), count) << c.what;
        // The unit and then the guards are removed so that the next case starts with an empty
        // planet. Taking entry 0 each time works because a deleted guard leaves the list.
        delete unit;
        while (PtrListCount(&record->sentries) > 0) delete PtrListGetPtr<Sentry>(&record->sentries, 0);
    }
}

TEST_F(Monsters, SpawnCountsFollowTierAndSkill) {
    struct Case {
        char letter;
        int32_t tier, skill;
        std::set<int32_t> counts;
    };
    // Each set lists exactly the sizes a spawn may have. For drones of tier 2, skill 0 gives 2
    // guards, while skill 3 gives 3 or 4.
    const Case cases[] = {
        {'D', 2, 0, {2}},    {'M', 2, 1, {2, 3}}, {'D', 2, 3, {3, 4}}, {'M', 2, 4, {3, 4}},
        {'S', 0, 2, {1, 2}}, {'K', 1, 2, {2, 3}}, {'R', 0, 0, {1, 2}}, {'M', 0, 0, {1}},
    };
    for (const Case& c : cases) {
        SetComputerSkill(c.skill);
        std::set<int32_t> seen;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            // Seeding just before the spawn ties each size to its seed, so a failure comes back on
            // the next run.
            SetRandomSeed(seed);
            Guard(c.letter, c.tier);
            const std::vector<Sentry*> guards = Wake();
            seen.insert(static_cast<int32_t>(guards.size()));
            for (Sentry* s : guards) {
                EXPECT_EQ(s->kindLetter, c.letter);
                EXPECT_EQ(s->lifeState, LifeNormal);
                EXPECT_EQ(s->GetStarIndex(), record->starIndex);
            }
            for (Sentry* s : guards) delete s;
            // The last one out cleared the planet for good.
            EXPECT_EQ(record->sentriesCleared, 1);
        }
        // The sets must be equal: a size outside the range fails, and so does an allowed size that
        // none of the 40 seeds produced.
        EXPECT_EQ(seen, c.counts) << c.letter << " tier " << c.tier << " skill " << c.skill;
    }
}

TEST_F(Monsters, PatchesOfOneSpawnKeepOutOfEachOthersBoxAndStormsOffTheAxes) {
    // The highest skill used here, together with tier 2, gives at least three guards, so there are
    // several pairs to compare in each spawn.
    SetComputerSkill(4);
    for (const char letter : {'M', 'F', 'S'}) {
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            SetRandomSeed(seed);
            Guard(letter, 2);
            const std::vector<Sentry*> guards = Wake();
            ASSERT_GE(guards.size(), 3u);
            const int32_t half = letter == 'F' ? 28 : 25;
            for (size_t i = 0; i < guards.size(); ++i) {
                const int32_t dx = guards[i]->x - record->x, dy = guards[i]->y - record->y;
                // Storms are held to another rule: each must be at least 20 away from the planet
                // on both axes. The distance between two storms is not checked.
                if (letter == 'S') {
                    EXPECT_GE(std::abs(dx), 20);
                    EXPECT_GE(std::abs(dy), 20);
                    continue;
                }
                // Each pair is compared once. Two patches clash only when they are close on both
                // axes: for moss, offsets 26 apart across and 5 apart down are fine, since 26 is
                // over 25, while 25 and 16 would fail.
                for (size_t j = 0; j < i; ++j) {
                    const int32_t ox = guards[j]->x - record->x, oy = guards[j]->y - record->y;
                    EXPECT_FALSE(std::abs(ox - dx) <= half && std::abs(oy - dy) <= 16) << letter << " seed " << seed;
                }
            }
            for (Sentry* s : guards) delete s;
        }
    }
}

// The expected values depend on the order and number of random draws made during a spawn. Adding,
// dropping or moving a draw changes them even when the rules for placing guards stay the same.
TEST_F(Monsters, ASeededSpawnIsPinned) {
    SetComputerSkill(3);
    SetRandomSeed(12345);
    Guard('D', 1);
    const std::vector<Sentry*> guards = Wake();
    std::vector<std::vector<int32_t>> got;
    for (Sentry* s : guards)
        got.push_back({s->x - record->x, s->y - record->y, s->navigator->speed, AngleToDegrees(s->navigator->heading)});
    // Offset x, y, speed and heading of each drone.
    const std::vector<std::vector<int32_t>> pinned = {{-89, -207, 30, 329}, {-63, 88, 32, 17}, {-38, -218, 34, 71}};
    EXPECT_EQ(got, pinned);
}

TEST_F(Monsters, APlanetIsClearedOnceEveryGuardIsBeingDestroyed) {
    Guard('K', 2);
    const std::vector<Sentry*> guards = Wake();
    ASSERT_GE(guards.size(), 2u);
    // All guards but the last are marked as dying. One guard still in play is enough to keep the
    // planet from being cleared.
    for (size_t i = 0; i + 1 < guards.size(); ++i) guards[i]->lifeState = LifeBeingDestroyed;
    PlanetWatchSentries(planet);
    EXPECT_EQ(record->sentriesCleared, 0);
    guards.back()->lifeState = LifeBeingDestroyed;
    PlanetWatchSentries(planet);
    EXPECT_EQ(record->sentriesCleared, 1);
    // The dying guards are still on the list, so the planet was cleared by their life state and
    // not by the list running empty.
    EXPECT_EQ(PtrListCount(&record->sentries), static_cast<int32_t>(guards.size()));
    // A cleared planet is never watched again.
    Target* const intruder = UnitAt(0, 0);
    // The other two flags are lowered by hand while an intruder stands on the planet. Only the
    // cleared flag is then left to stop a new waking.
    record->sentriesAwake = 0;
    record->sentriesTriggered = 0;
    PlanetWatchSentries(planet);
    EXPECT_EQ(record->sentriesTriggered, 0);
    delete intruder;
}

TEST_F(Monsters, DamageFactorAbsorbingAndTheExplosionSize) {
    // Factor 100 falls to one point, factor 5 to twenty; the integrity line never goes below 0.
    struct Case {
        char letter;
        int32_t hit, damage;
        int8_t life;
    };
    // Damage is the hit times the factor, capped at 100. A drone takes 5 a point, so 19 gives 95
    // and it lives, while 20 gives 100 and hides it. A bug takes 10 a point, so a hit of 25 would
    // make 250 and stops at 100.
    const Case cases[] = {{'S', 1, 100, LifeHidden}, {'D', 19, 95, LifeNormal},  {'D', 20, 100, LifeHidden},
                          {'B', 9, 90, LifeNormal},  {'B', 25, 100, LifeHidden}, {'R', 4, 20, LifeNormal}};
    Target* const gunner = UnitAt(500, 500);
    for (const Case& c : cases) {
        Monster* const m = Make(c.letter);
        // The hit is set by hand and passed straight to the monster, so no random draw decides
        // whether it lands or how hard.
        AttackEvent* const attack = NewAttackEvent(gunner, m, 1, 0, 0, nullptr);
        SetAttackHitResult(attack, 0, c.hit, HitLanded, 0);
        m->OnAttacked(attack);
        EXPECT_EQ(m->damage, c.damage) << c.letter << " " << c.hit;
        EXPECT_EQ(m->lifeState, c.life) << c.letter << " " << c.hit;
        // The text has the integrity line first and then the description lines, hence the one
        // added to their number.
        EXPECT_EQ(m->GetInfoText(), 1 + static_cast<int32_t>(m->descriptionLines.size()));
        EXPECT_EQ(std::string(InfoTextLines[0]), "Integrity: " + std::to_string(100 - c.damage) + "%");
        ReleaseAttackEvent(attack);
        delete m;
    }
    // A factor-10 monster caps a hit at 10 and returns the excess.
    Monster* const bug = Make('B');
    HitResult hit;
    SetHitResult(&hit, 0, 25, HitLanded, 0);
    // Of 25 points, 10 stay in the hit and 15 are handed back. The hit itself is changed, which is
    // why its damage is read again afterwards.
    EXPECT_EQ(bug->AbsorbWithShields(&hit), 15);
    EXPECT_EQ(HitResultDamage(&hit, -1), 10);
    SetHitResult(&hit, 0, 7, HitLanded, 0);
    EXPECT_EQ(bug->AbsorbWithShields(&hit), 0);
    EXPECT_EQ(HitResultDamage(&hit, -1), 7);
    delete bug;
    // A defeated monster whose box is under 22 x 22 explodes small.
    for (const auto& [w, h, effect] : std::vector<std::tuple<int32_t, int32_t, int32_t>>{{21, 21, 9}, {22, 5, 10}}) {
        Guard('M', 0);
        record->sentriesTriggered = record->sentriesAwake = 1;
        // The moss is built directly because Make cannot create the boxed kind, so the planet's
        // guards and flags have to be prepared by hand first.
        auto* const moss = new BoxedMoss(planet, w, h);
        AttackEvent* const attack = NewAttackEvent(gunner, moss, 1, 0, 0, nullptr);
        SetAttackHitResult(attack, 0, 1, HitLanded, 0);
        moss->OnAttacked(attack);
        EXPECT_EQ(attack->effectKind, effect) << w << " x " << h;
        // The timer starts at the full frame count of the chosen explosion, so the two sizes run
        // for different lengths of time.
        EXPECT_EQ(attack->targetTimer, GetEffectFrameCount(effect == 9 ? 1 : 2));
        ReleaseAttackEvent(attack);
        delete moss;
    }
}

// A defeated monster dies in two steps: the hit hides it, and the end of the attack marks it as
// being destroyed. The planet must be cleared in that second step, without waiting for its next
// watch.
TEST_F(Monsters, DeathAtTheAttacksEndClearsThePlanetAtOnce) {
    Target* const gunner = UnitAt(30, 0);
    Monster* const storm = Make('S', 10, 0);
    ASSERT_EQ(PtrListCount(&record->sentries), 1);
    AttackEvent* const attack = NewAttackEvent(gunner, storm, 1, 0, 0, nullptr);
    SetAttackHitResult(attack, 0, 1, HitLanded, 0);
    storm->OnAttacked(attack);
    storm->ClearAttacker(attack);
    EXPECT_EQ(storm->lifeState, LifeBeingDestroyed);
    EXPECT_EQ(record->sentriesCleared, 1);
    ReleaseAttackEvent(attack);
    // The removal list is emptied first and the deletion pass follows. Only after both is the
    // storm gone from the planet's list, although the planet was already cleared.
    FlushRemoveList();
    DeletePendingObjects(0);
    EXPECT_EQ(PtrListCount(&record->sentries), 0);
}

TEST_F(Monsters, StrikesHitAsOftenAndAsHardAsTheirKind) {
    struct Case {
        char letter;
        bool mine;
        int32_t percent, low, high;
    };
    const Case cases[] = {
        {'S', false, 65, 1, 3},   {'S', true, 10, 1, 3},   {'L', false, 65, 1, 5},  {'B', false, 25, 2, 8},
        {'B', true, 25, 2, 8},    {'D', false, 45, 1, 10}, {'D', true, 10, 1, 10},  {'F', false, 35, 1, 10},
        {'K', false, 100, 4, 12}, {'K', true, 100, 4, 12}, {'R', false, 100, 4, 9},
    };
    SetRandomSeed(99);
    for (const Case& c : cases) {
        Monster* const m = Make(c.letter);
        Target* const target = UnitAt(20, 0);
        if (c.mine) target->kindFlags = KindMine;
        int32_t low = 1000, high = 0;
        constexpr int32_t strikes = 2000;
        for (int32_t i = 0; i < strikes; ++i) {
            // Every strike starts from a fresh state, because some kinds are changed by their own
            // attack: a satellite is spent by it and a fish is hurt by it.
            m->lifeState = LifeNormal;
            m->damage = 0;
            target->lifeState = LifeNormal;
            const int32_t before = target->landed;
            StartAttack(m, target, 7, static_cast<uint32_t>(m->soundSet), 0, 1, 1);
            // The lowest and highest damage are taken from landed strikes only, since a miss also
            // overwrites the last damage.
            if (target->landed > before) {
                low = std::min(low, target->lastDamage);
                high = std::max(high, target->lastDamage);
            }
        }
        // Misses reach the target too, so this count must match the number of strikes whatever the
        // chance to land.
        EXPECT_EQ(target->hits, strikes) << c.letter;
        // The percent draw is a byte modulo 100: draws below 56 come three times in 256.
        const double expected =
            c.percent >= 100 ? 100.0 : (3.0 * std::min(c.percent, 56) + 2.0 * std::max(0, c.percent - 56)) / 2.56;
        // Successive draws of the generator are not quite independent: a wide margin.
        EXPECT_NEAR(target->landed * 100.0 / strikes, expected, 5.0) << c.letter << (c.mine ? " mine" : "");
        EXPECT_EQ(low, c.low) << c.letter;
        EXPECT_EQ(high, c.high) << c.letter;
        delete target;
        // A spent satellite waits on the removal list; the others are still in play.
        if (PtrListIndexOf(&PendingRemoveList, reinterpret_cast<uintptr_t>(m)) == 0) delete m;
        // A spent satellite is deleted by this flush and pass. Deleting it by hand as well would
        // free it twice, hence the check just before.
        FlushRemoveList();
        DeletePendingObjects(0);
    }
}

TEST_F(Monsters, KillerSatelliteSpendsItselfAndTheRamFishHurtsItself) {
    Target* const target = UnitAt(20, 0);
    Monster* const satellite = Make('K');
    StartAttack(satellite, target, 7, 33, 0, 1, 1);
    EXPECT_EQ(satellite->lifeState, LifeBeingDestroyed);
    // The satellite may already have moved from the removal list to the pending deletions, so
    // either place is accepted.
    EXPECT_EQ(IsPendingDelete(satellite) || PtrListIndexOf(&PendingRemoveList, uintptr_t(satellite)), true);

    // Each ram costs the fish half the damage dealt, five percent a point; it dies of its own rams.
    SetRandomSeed(5);
    Monster* const fish = Make('R');
    int32_t expected = 0, rams = 0;
    // The cap of 50 rams ends the loop even if the fish never dies, and the checks after it then
    // fail.
    while (fish->lifeState != LifeBeingDestroyed && rams < 50) {
        // Each ram leaves both sides disrupted, so both are put back to normal before the next
        // one.
        fish->lifeState = LifeNormal;
        target->lifeState = LifeNormal;
        StartAttack(fish, target, 7, 25, 0, 1, 1);
        // The halving is done in whole numbers before the multiplication: a ram for 9 costs 9 / 2
        // = 4, times 5, so 20 percent, and a ram for 4 costs 10.
        expected = std::min(100, expected + target->lastDamage / 2 * 5);
        EXPECT_EQ(fish->damage, expected);
        ++rams;
        // Both were knocked apart.
        if (fish->lifeState != LifeBeingDestroyed) {
            EXPECT_EQ(fish->lifeState, LifeDisrupted);
            EXPECT_EQ(target->lifeState, LifeDisrupted);
        }
    }
    EXPECT_EQ(fish->lifeState, LifeBeingDestroyed);
    EXPECT_EQ(fish->damage, 100);
    // Rams deal at most 9, which costs 20 percent, so fewer than five cannot add up to 100.
    EXPECT_GE(rams, 5);
    EXPECT_LE(rams, 13);
    // A ram for 9 costs 20 percent.
    Monster* const other = Make('R');
    // Tries seeds until a ram deals exactly 9, the odd value that shows the rounding down.
    for (uint32_t seed = 1; seed < 200; ++seed) {
        SetRandomSeed(seed);
        other->damage = 0;
        other->lifeState = LifeNormal;
        StartAttack(other, target, 7, 25, 0, 1, 1);
        if (target->lastDamage == 9) {
            EXPECT_EQ(other->damage, 20);
            break;
        }
    }
    // If no seed gave a 9, the check inside the loop never ran, and this line makes the test fail
    // instead of passing unnoticed.
    EXPECT_EQ(target->lastDamage, 9);
    delete target;
}

TEST_F(Monsters, TargetChoiceByKind) {
    // Units just east of the monster; headings are set to 0 (east).
    Monster* const storm = Make('S');
    Target* const a = UnitAt(30, 0);
    Target* const b = UnitAt(0, 40);
    Target* const far = UnitAt(200, 0);
    Target* const pirate = UnitAt(10, 0, 0);
    // Four units stand around the storm, but only two are counted. That fits the ones at 30 and
    // 40, leaving out the one 200 away and the one of owner 0.
    EXPECT_EQ(storm->GetComponentSetState(), 2);
    EXPECT_EQ(storm->GetCarriedCount(), 2);
    delete storm;
    Monster* const bug = Make('B');
    // The same four units are still in place, yet the bug takes a single target where the storm
    // took two.
    EXPECT_EQ(bug->GetComponentSetState(), 1);
    delete bug;
    delete a;
    delete b;
    delete far;
    delete pirate;

    // A drone only within 25 degrees of its heading.
    Monster* const drone = Make('D');
    drone->navigator->heading = 0;
    Target* const at20 = UnitAt(40, 15);   // about 20 degrees
    Target* const at30 = UnitAt(40, -24);  // about 31 degrees
    EXPECT_EQ(drone->InRange(at20), 1);
    EXPECT_EQ(drone->InRange(at30), 0);
    delete at20;
    delete at30;
    delete drone;

    // The fish passes over standoff weapons and fighters.
    Monster* const fish = Make('R');
    fish->navigator->heading = 0;
    Target* const standoff = UnitAt(20, 0, 1, "Standoff");
    Target* const fighter = UnitAt(22, 0, 1, "Fighter");
    // Both units are nearer than the ship added next, so the zero comes from their kind and not
    // from their distance.
    EXPECT_EQ(fish->GetComponentSetState(), 0);
    Target* const ship = UnitAt(25, 0);
    EXPECT_EQ(fish->GetComponentSetState(), 1);
    EXPECT_EQ(PtrListGetPtr<SpaceObject>(&fish->targets, 0), ship);
    delete standoff;
    delete fighter;
    delete ship;
    delete fish;

    // Plague Moss never fights.
    Monster* const moss = Make('M');
    Target* const near = UnitAt(1, 0);
    // The unit is only 1 away, so distance cannot be the reason that the moss has no target.
    EXPECT_EQ(moss->IsCombatReady(), 0);
    EXPECT_EQ(moss->GetComponentSetState(), 0);
    delete near;
    delete moss;
}

TEST_F(Monsters, DisruptedStormsStayDisruptedDronesRecover) {
    Monster* const storm = Make('S');
    Monster* const drone = Make('D');
    for (Monster* m : {storm, drone}) m->Disrupt(90, 10);
    // The storm's position is noted after the disruption, so the later checks cover only the
    // twenty rounds in which it must stay put.
    const int32_t sx = storm->x, sy = storm->y;
    for (int32_t unit = 0; unit < 20; ++unit) {
        for (Monster* m : {storm, drone}) {
            m->Tick();
            m->PeriodicUpdate();
        }
    }
    EXPECT_EQ(storm->lifeState, LifeDisrupted);
    EXPECT_EQ(storm->x, sx);
    EXPECT_EQ(storm->y, sy);
    EXPECT_EQ(storm->IsCombatReady(), 0);
    EXPECT_EQ(drone->lifeState, LifeNormal);
    delete storm;
    delete drone;
}

TEST_F(Monsters, ARamFishWithoutSpeedStillPursues) {
    Monster* const fish = Make('R');
    Target* const prey = UnitAt(60, 0);
    // The prey is put on the same planet as the fish, because a unit with nothing beneath it does
    // not count as an intruder.
    prey->objectBeneath = fish->objectBeneath;
    fish->navigator->heading = 0;
    fish->navigator->speed = 0;
    fish->PeriodicUpdate();
    // Direction 0 is east, where the prey stands, so the fish has set its course for the prey even
    // with a speed of 0.
    EXPECT_EQ(fish->navigator->driftDirection, 0);
    delete prey;
    delete fish;
}

TEST_F(Monsters, GuardingSteps) {
    Monster* const bug = Make('B');
    Navigator* const nav = bug->navigator.get();
    // Speed 20: sent back from 220 (doubled x) off the random goal. At 70 east of the planet the
    // goal is at most 200 away on the doubled axis and 30 on the other; at 200 east never within 340.
    nav->speed = 20;
    int32_t back = 0;
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        SetRandomSeed(seed);
        bug->x = record->x + 70;
        bug->y = record->y;
        // The results are added up over all seeds, so the zero checked after the loop means that
        // no random goal ever sent the bug back from this spot.
        back += NavigatorLeashToPlanet(nav, planet);
        bug->x = record->x + 200;
        bug->y = record->y;
        EXPECT_EQ(NavigatorLeashToPlanet(nav, planet), 1);
    }
    EXPECT_EQ(back, 0);

    // Inside the standoff the guard wanders but keeps its bow on the intruder; beyond it closes in.
    bug->x = record->x;
    bug->y = record->y;
    nav->turnLimit = 10;
    Target* const intruder = UnitAt(90, 0);
    intruder->objectBeneath = bug->objectBeneath;
    NavigatorGuardStep(nav, planet, 100, 120);
    // The bearing is measured from the bug's next position, not its present one, because it turns
    // while it wanders. One degree is allowed for rounding.
    EXPECT_NEAR(AngleToDegrees(nav->desiredHeading), Atan2Deg(nav->nextX, nav->nextY, intruder->x, intruder->y), 1);
    // The intruder is still 90 away, but the standoff is now 50 and no longer 100, so the bug
    // heads straight for it: east, one full step of its speed.
    NavigatorGuardStep(nav, planet, 50, 120);
    EXPECT_EQ(nav->driftDirection, 0);
    EXPECT_EQ(nav->nextX, bug->x + nav->speed);
    // On another planet of the system it is no intruder; on a unit on the guarded planet it is.
    int32_t d = 0;
    intruder->objectBeneath = nullptr;
    EXPECT_EQ(FindNearestIntruder(nav, &d), nullptr);
    // With no intruder the distance comes back as 99999, larger than any real one in this test.
    EXPECT_EQ(d, 99999);
    Target* const carrier = UnitAt(500, 500);
    carrier->objectBeneath = bug->objectBeneath;
    // The intruder now reaches the planet through the carrier. The carrier stands on the planet
    // too, but it is much farther away, so the intruder at 90 is still the nearest.
    intruder->objectBeneath = carrier;
    EXPECT_EQ(FindNearestIntruder(nav, &d), intruder);
    EXPECT_EQ(d, 90);
    delete carrier;
    delete intruder;

    // A storm's push: the vessel stops and turns 68 degrees.
    Target* const ship = UnitAt(10, 0);
    ship->navigator->heading = DegreesToAngle(300);
    ship->navigator->orderKind = 1;
    NavigatorStopAndTurn(ship->navigator.get(), ship);
    // The turn wraps around the circle: 300 + 68 = 368, which is 8 degrees.
    EXPECT_EQ(AngleToDegrees(ship->navigator->heading), 8);
    // The wanted heading is moved along with the real one. Otherwise the ship would start turning
    // back to its old course.
    EXPECT_EQ(ship->navigator->desiredHeading, ship->navigator->heading);
    EXPECT_EQ(ship->navigator->orderKind, 0);
    delete ship;
    delete bug;
}

TEST_F(Monsters, SavedMonstersComeBackWithTheirPlanet) {
    Guard('D', 2);
    std::vector<Sentry*> guards = Wake();
    ASSERT_GE(guards.size(), 2u);
    // The two guards are made different so that the load can be checked both ways: one must keep
    // its damage and the other must not come back as a guard.
    guards[0]->damage = 35;
    guards[1]->lifeState = LifeBeingDestroyed;
    std::vector<uint8_t> bytes;
    FieldWriter out(&bytes);
    WriteSavedGame(out);
    FieldReader in(bytes);
    SaveHeader header;
    ASSERT_EQ(ReadSaveHeader(in, &header), nullptr);
    LoadingGame = 1;
    ASSERT_TRUE(RebuildFromSave(header, in));
    LoadingGame = 0;
    // The record is fetched again because the rebuild may have replaced the planet table. From
    // here on the old guards serve only for their number.
    record = GetPlanetRecord(planet);
    EXPECT_EQ(record->sentriesTriggered, 1);
    EXPECT_EQ(record->sentriesAwake, 1);
    // The dying one is not guarding any more.
    ASSERT_EQ(PtrListCount(&record->sentries), static_cast<int32_t>(guards.size()) - 1);
    Sentry* const first = PtrListGetPtr<Sentry>(&record->sentries, 0);
    EXPECT_EQ(first->damage, 35);
    EXPECT_EQ(first->kindLetter, 'D');
    EXPECT_STREQ(first->GetName(), "Defensive Drone");
    EXPECT_EQ(first->GetInfoText(), 3);
    EXPECT_NE(first->navigator, nullptr);
}

TEST_F(Monsters, AHostileMonsterBodyIsRefused) {
    Guard('S', 0);
    std::vector<Sentry*> guards = Wake();
    ASSERT_FALSE(guards.empty());
    // This snapshot is written before anything is spoiled and is used at the end to bring the
    // whole game back.
    std::vector<uint8_t> good;
    FieldWriter snapshot(&good);
    WriteSavedGame(snapshot);
    struct Case {
        const char* what;
        void (*spoil)(Sentry*, PlanetRecord*);
    };
    const Case cases[] = {
        {"damage over 100", [](Sentry* s, PlanetRecord*) { s->damage = 101; }},
        {"negative damage", [](Sentry* s, PlanetRecord*) { s->damage = -1; }},
        {"planet off the table", [](Sentry* s, PlanetRecord*) { s->planetIndex = 100000; }},
        {"a planet never woken", [](Sentry*, PlanetRecord* r) { r->sentriesTriggered = 0; }},
        {"an unguarded planet", [](Sentry*, PlanetRecord* r) { r->sentryKind = 0; }},
    };
    // Every spoiled save is written from the live game first; the loads then run one after another.
    std::vector<std::vector<uint8_t>> spoiled;
    for (const Case& c : cases) {
        Sentry* const s = guards[0];
        // The four values are kept and put back after each save, so every spoiled save differs
        // from the good one in a single respect.
        const int32_t damage = s->damage, index = s->planetIndex;
        const uint8_t triggered = record->sentriesTriggered, kind = record->sentryKind;
        c.spoil(s, record);
        FieldWriter out(&spoiled.emplace_back());
        WriteSavedGame(out);
        s->damage = damage;
        s->planetIndex = index;
        record->sentriesTriggered = triggered;
        record->sentryKind = kind;
    }
    SaveHeader header;
    LoadingGame = 1;
    for (size_t i = 0; i < spoiled.size(); ++i) {
        FieldReader in(spoiled[i]);
        // The header must still read well, so that the refusal that follows comes from the body.
        ASSERT_EQ(ReadSaveHeader(in, &header), nullptr);
        EXPECT_FALSE(RebuildFromSave(header, in)) << cases[i].what;
    }
    // The game before comes back whole, monsters and all.
    FieldReader back(good);
    ASSERT_EQ(ReadSaveHeader(back, &header), nullptr);
    ASSERT_TRUE(RebuildFromSave(header, back));
    LoadingGame = 0;
    record = GetPlanetRecord(planet);
    EXPECT_EQ(PtrListCount(&record->sentries), static_cast<int32_t>(guards.size()));
}

TEST_F(Monsters, DrawingShowsReachOnlyOutsideBattlesAndHidesTheDefeated) {
    // The sprites were made for the 800-pixel screen.
    testcanvas::Canvas canvas(800, 600);
    Monster* const storm = Make('S');
    storm->displayState = 3;
    storm->screenX = 100;
    storm->screenY = 100;
    // Layer 0 of a storm holds its range circle only.
    const auto whiteOnRing = [&] {
        // Counts the pixels that differ from the background pattern in a 200 by 200 square around
        // the storm's place at 100, 100.
        int32_t n = 0;
        for (int32_t y = 0; y < 200; ++y)
            for (int32_t x = 0; x < 200; ++x) n += canvas.At(x, y) != testcanvas::Background(x, y) ? 1 : 0;
        return n;
    };
    storm->Draw(canvas.Buffer(), 0);
    EXPECT_GT(whiteOnRing(), 100);
    canvas.Pattern();
    Target* const a = UnitAt(500, 0);
    Target* const b = UnitAt(510, 0);
    // The attack is between two units far from the storm and does not involve it. A battle running
    // elsewhere is enough to hide the range circle.
    AttackEvent* const running = NewAttackEvent(a, b, 1, 0, 0, nullptr);
    storm->Draw(canvas.Buffer(), 0);
    EXPECT_EQ(whiteOnRing(), 0);

    // A defeated storm is no longer drawn once its explosion has 10 steps left; a fish at 25.
    const auto bodyPixels = [&](Monster* m) {
        // The background is laid again before every draw, so the count holds only what this one
        // draw has put there.
        canvas.Pattern();
        m->Draw(canvas.Buffer(), 1);
        int32_t n = 0;
        for (int32_t y = 70; y < 130; ++y)
            for (int32_t x = 70; x < 130; ++x) n += canvas.At(x, y) != testcanvas::Background(x, y) ? 1 : 0;
        return n;
    };
    Monster* const fish = Make('R');
    fish->displayState = 3;
    fish->screenX = 100;
    fish->screenY = 100 + fish->MirroredHeading();
    for (const auto& [m, last, hidden] :
         std::vector<std::tuple<Monster*, int16_t, int16_t>>{{storm, 11, 10}, {fish, 26, 25}}) {
        AttackEvent* const blow = NewAttackEvent(a, m, 1, 0, 0, nullptr);
        // The monster finds its explosion through the id of the last attack, and that attack's
        // timer says how many steps are left.
        m->lastAttackId = GetAttackId(blow);
        m->lifeState = LifeHidden;
        // The two timers lie on either side of the limit: a storm is drawn at 11 and gone at 10, a
        // fish drawn at 26 and gone at 25.
        blow->targetTimer = last;
        EXPECT_GT(bodyPixels(m), 20) << m->GetName();
        blow->targetTimer = hidden;
        EXPECT_EQ(bodyPixels(m), 0) << m->GetName();
        // The link is cleared before the attack is released, so the monster does not keep the id
        // of an attack that is gone.
        m->lastAttackId = 0;
        ReleaseAttackEvent(blow);
    }
    ReleaseAttackEvent(running);
    delete a;
    delete b;
}

TEST_F(Monsters, APlasmaBugChangesFrameEveryTwoTicksButNotWhilePaused) {
    Monster* const bug = Make('B');
    std::vector<const RLSprite*> frames;
    for (uint32_t tick = 0; tick < 8; ++tick) {
        GameTicks = tick;
        frames.push_back(bug->CurrentSprite());
    }
    ASSERT_NE(frames[0], nullptr);
    // Ticks 0 and 1 share a frame, 2 and 3 share another, and tick 4 shows the first again, so the
    // picture repeats every four ticks.
    EXPECT_EQ(frames[0], frames[1]);
    EXPECT_NE(frames[1], frames[2]);
    EXPECT_EQ(frames[2], frames[3]);
    EXPECT_EQ(frames[0], frames[4]);
    GamePaused(1);
    GameTicks = 2;
    const RLSprite* const held = bug->CurrentSprite();
    // While the game runs, ticks 2 and 0 show different frames. The same sprite for both therefore
    // means that the pause holds the picture.
    GameTicks = 0;
    EXPECT_EQ(bug->CurrentSprite(), held);
    GamePaused(0);
}

// Turns a fatal error into an exception, so that the test can catch the loader's message and carry
// on with its cleanup.
void ThrowFatal(const char* message) { throw std::runtime_error(message); }

TEST_F(Monsters, AnOptionalSpriteFileReplacesTheArchivesAndADamagedOneStops) {
    // The template must be a writable array, because mkdtemp replaces the X characters with the
    // name it has chosen.
    char folder[] = "/tmp/monster_sprites_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string saved = InstallFolder;
    // The closing slash is needed because file names are appended directly to the folder.
    InstallFolder = std::string(folder) + "/";
    writers::Picture square(31, 31);
    for (int32_t y = 0; y < 31; ++y)
        for (int32_t x = 0; x < 31; ++x) square.Set(x, y, 200, 40, 40);
    const std::vector<uint8_t> bytes = writers::WriteRLSprite(square, 15, 15);
    const std::string path = InstallFolder + "cyclone.rls";
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);

    // Drops sprites that are already loaded, so that the storm's next use reads them again and
    // finds the new file.
    FreeMonsterSprites();
    Monster* const storm = Make('S');
    testcanvas::Canvas canvas(800, 600);
    Rect box{};
    EXPECT_EQ(storm->HitTest(100, 100, &box), 1);
    // The picture is 31 pixels wide, and the box runs from its first pixel to its last, which
    // makes a difference of 30.
    EXPECT_EQ(box.x1 - box.x0, 30);
    EXPECT_EQ(box.y1 - box.y0, 30);
    // Without its file a kind draws the archive's item.
    Monster* const patch = Make('F');
    EXPECT_NE(patch->CurrentSprite(), nullptr);
    delete patch;
    delete storm;

    // Cut short, the file stops the game with the loader's own message.
    file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size() / 2, file);
    std::fclose(file);
    FreeMonsterSprites();
    // The handler is in place only around the load that must fail, and is taken away again right
    // after it.
    SetFatalErrorHandler(ThrowFatal);
    std::string message;
    try {
        LoadMonsterSprites('S');
    } catch (const std::runtime_error& e) {
        message = e.what();
    }
    SetFatalErrorHandler(nullptr);
    // Searching backwards from position 0 finds the text only at the very start, so the message
    // must begin with the loader's name.
    EXPECT_EQ(message.rfind("LoadRLSprite", 0), 0u) << message;
    // The file goes first because rmdir removes only an empty folder.
    std::remove(path.c_str());
    rmdir(folder);
    InstallFolder = saved;
    // The test's square may still be loaded, so the sprites are dropped once more and later tests
    // load their own from the restored folder.
    FreeMonsterSprites();
}

}  // namespace
