// The catalogue built over the game's own "techs" table, as the first frame builds it.
#include "technology/type_catalogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "combat/weapon_type.h"
#include "command/missions.h"
#include "engine/ga_archive.h"
#include "engine/random.h"
#include "galaxy/planets.h"
#include "shell/new_game_settings.h"
#include "technology/artifacts.h"
#include "technology/components/component.h"
#include "technology/item_types.h"
#include "technology/native_tasks.h"
#include "technology/technology.h"
#include "technology/technology_item.h"
#include "technology_fixture.h"

namespace {

using technologytest::BuiltCatalogue;

// Samples serials spread from 0 to 193, so a type that was inserted, dropped or moved shows up at
// the first sample whose code no longer matches. Each sample is looked up both by index and by
// code.
TEST_F(BuiltCatalogue, TypesHaveTheirFixedSerialIndices) {
    ASSERT_EQ(GetTechnologyItemCount(), CatalogueTypeCount);
    const struct {
        int32_t serial;
        const char* code;
    } cases[] = {{0, "FuWo"},   {4, "Fed"},    {11, "Lab"},   {37, "WoTa"},  {41, "JuGa"}, {44, "Ram"},  {80, "DpBo"},
                 {116, "DfFi"}, {135, "KiPl"}, {136, "LaSc"}, {172, "TrBe"}, {183, "Fr9"}, {193, "Col9"}};
    for (const auto& c : cases) {
        const TechnologyItem* t = TechnologyItemByIndex(c.serial);
        // A null here must end the test, because the next lines read through the pointer.
        ASSERT_NE(t, nullptr) << c.serial;
        EXPECT_STREQ(t->code, c.code) << c.serial;
        // Compares addresses and not codes: both lookups have to return the same catalogue object,
        // so a duplicate entry under the same code would fail.
        EXPECT_EQ(FindTechnologyItem(c.code), t) << c.code;
    }
    EXPECT_STREQ(FindTechnologyItem("Fed")->Name(-1), "... Federation Law");
    EXPECT_STREQ(FindTechnologyItem("Lab")->Name(-1), "Laboratory");
    BuildTypeCatalogue();  // a second call registers nothing again
    EXPECT_EQ(GetTechnologyItemCount(), CatalogueTypeCount);
}

// Each row lists what one type must answer through its accessors. The rows cover the different
// families and also the odd members within a family, such as a drive of size 0 or a shield that
// needs no charge.
TEST_F(BuiltCatalogue, TypesAnswerTheirFamilyConstants) {
    const struct {
        const char* code;
        // Passed to Name(). Rows that are not weapons use -1. For weapons it can change the text:
        // LaBe with 0 reads "Fwd Laser Beam", and +rSg with 1 reads "Aft Adv Proton Shotgun".
        int32_t side;
        const char* name;
        const char* category;
        const char* className;
        int32_t cost, durability, damageUnit, size, sortKey, charge, rating, mountable, standalone;
    } cases[] = {
        {"FiGe", -1, "Nuclear Generator", "Generator", "Generator", 100, 4000, 400, 1, 30, 0, 10, 0, 0},
        {"ClDe", -1, "Ultra Cloak Detector", "Sensor", "Detector", 80, 4000, 400, 1, 51, 0, 20, 0, 0},
        {"TrCl", -1, "Transdimensional Cloak", "Cloak", "Cloak", 80, 4000, 400, 1, 53, 100, 20, 0, 0},
        {"JuDr", -1, "Jump Drive", "Drive", "Drive", 100, 4000, 200, 1, 82, 200, 200, 0, 0},
        {"FoDr", -1, "Fold Drive", "Drive", "Drive", 100, 4000, 200, 0, 82, 0, 0, 0, 0},
        {"WoTa", -1, "Wormhole Tap", "Tap", "Tap", 1, 4000, 400, 0, 83, 0, 0, 0, 0},
        {"JuGa", -1, "Jump Gate", "Gate", "Gate", 3200, 16000, 1600, 0, 81, 0, 0, 0, 0},
        {"PaSc", -1, "Particle Screen", "Shield", "Shield", 50, 4000, 400, 1, 10, 40, 40, 2, 0},
        {"InSh", -1, "Invincible Shield", "Shield", "Shield", 50, 4000, 400, 0, 10, 0, 9999, 0, 0},
        {"P+Ar", -1, "Adv Power Armor", "Armor", "Armor", 40, 8000, 45, 1, 20, 0, 175, 0, 0},
        {"CrSh", -1, "Cruiser Starship", "Ship", "Ship", 0, 28000, 2800, 0, 0, 0, 0, 0, 1},
        {"SMFa", -1, "Surface Mining Facility", "Riches", "Riches", 10, 16000, 1600, 2, 93, 0, 0, 0, 0},
        {"Terr", -1, "Terraforming Facility", "Terra", "Terra", 500, 8000, 800, 1, 92, 0, 0, 0, 0},
        {"Holo", -1, "Holospheres", "Holo", "Holo", 1, 1, 0, 0, 91, 0, 0, 0, 0},
        {"Por3", -1, "Type-3 Spacedock", "Port", "Port", 500, 16000, 26, 0, 100, 0, 0, 0, 0},
        {"Cit3", -1, "Arcology Cities", "City", "City", 2000, 24000, 2400, 0, 0, 0, 0, 0, 0},
        {"Fr4", -1, "Type-4 Freighter", "Freighter", "Freighter", 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"Col2", -1, "Colony Ship", "Colony", "Colony", 0, 20000, 2000, 0, 0, 0, 0, 0, 1},
        {"LaBe", 0, "Fwd Laser Beam", "Weapon", "Beam", 60, 4000, 400, 1, 100, 20, 0, 2, 0},
        {"DfFi", 1, "Defensive Fighter Flak", "Weapon", "Fighter", 50, 4000, 400, 1, 100, 3, 0, 0, 0},
        {"+rSg", 1, "Aft Adv Proton Shotgun", "Weapon", "Gun", 50, 4000, 400, 1, 100, 18, 0, 2, 0},
        {"NuFi", 0, "Nuclear Fighters", "Weapon", "Fighter", 100, 8000, 800, 2, 102, 40, 0, 1, 0},
        {"TAPo", 0, "Teleporting Assault Pod", "Weapon", "Assault", 80, 4000, 400, 1, 101, 0, 0, 0, 0},
        {"Bomb", 0, "Interstellar Standoff", "Weapon", "Bomb", 200, 8000, 800, 1, 100, 0, 0, 0, 0},
        {"SiMn", 0, "Singularity Mines", "Weapon", "Mine", 100, 4000, 400, 0, 100, 0, 0, 0, 1},
        {"PaRo", 2, "Pack Rockets", "Weapon", "Rockets", 50, 4000, 400, 2, 100, 0, 1, 2, 0},
    };
    for (const auto& c : cases) {
        // Adds the type's code to a failure message, since the expectations below would otherwise
        // not tell which row failed.
        SCOPED_TRACE(c.code);
        const TechnologyItem* t = FindTechnologyItem(c.code);
        ASSERT_NE(t, nullptr);
        EXPECT_STREQ(t->Name(c.side), c.name);
        EXPECT_STREQ(t->CategoryName(), c.category);
        EXPECT_STREQ(t->ClassName(), c.className);
        EXPECT_EQ(t->Cost(), c.cost);
        EXPECT_EQ(t->Durability(), c.durability);
        EXPECT_EQ(t->DamageUnit(), c.damageUnit);
        EXPECT_EQ(t->Size(), c.size);
        EXPECT_EQ(t->SortKey(), c.sortKey);
        EXPECT_EQ(t->ChargeNeeded(), c.charge);
        // A 0 in a weapon row means the rating is not checked here, not that it must be 0. PaRo,
        // with 1, is a weapon row that is checked; in the other categories a 0 is compared like
        // any other value.
        if (std::strcmp(c.category, "Weapon") != 0 || c.rating != 0) EXPECT_EQ(t->rating, c.rating);
        EXPECT_EQ(t->Mountable(), c.mountable);
        EXPECT_EQ(t->IsStandalone(), c.standalone);
    }
}

// Checks rolls and ratings that depend on a weapon's own figures, using one weapon for each rule:
// a missile for the damage range, beams for charge and fixed damage, and flak for aim jitter.
TEST_F(BuiltCatalogue, WeaponsRollAndRateFromTheirTables) {
    // The casts are unchecked, so the four codes must belong to weapons; naming another kind of
    // type here would read fields that it does not have.
    const auto* missile = static_cast<const WeaponType*>(FindTechnologyItem("NuMi"));
    const auto* beam = static_cast<const WeaponType*>(FindTechnologyItem("LiBe"));
    const auto* killer = static_cast<const WeaponType*>(FindTechnologyItem("KiBe"));
    const auto* flak = static_cast<const WeaponType*>(FindTechnologyItem("DfFi"));
    // With 1 as the second argument the roll is the top of the range, 14, and needs no seed. With
    // 0, as in the loop below, it may be anything from 12 to 14.
    EXPECT_EQ(missile->RollDamage(nullptr, 1), 14);
    for (uint32_t seed = 0; seed < 200; ++seed) {
        SetRandomSeed(seed);
        const int32_t roll = missile->RollDamage(nullptr, 0);
        ASSERT_TRUE(roll >= 12 && roll <= 14) << roll;
    }
    // A beam on a partial charge does that charge's damage, less at most 1, never 0.
    Component partial;
    // A charge of 1 less the possible 1 would give 0, but the floor lifts it back to 1. The answer
    // is therefore exact and no seed is needed.
    partial.charge = 1;
    EXPECT_EQ(beam->RollDamage(&partial, 0), 1);
    // The floor does not extend to an empty weapon: charge 0 does 0 damage.
    partial.charge = 0;
    EXPECT_EQ(beam->RollDamage(&partial, 0), 0);
    EXPECT_EQ(killer->RollDamage(nullptr, 0), 1000);
    EXPECT_EQ(killer->targetRules, 0x100u);
    EXPECT_EQ(killer->targetKinds, 0x600u);
    EXPECT_EQ(killer->JitterAim(), 1);
    EXPECT_EQ(flak->JitterAim(), 4);
    EXPECT_EQ(beam->ImpactStep(), 18);
    // Lightning Beam: M 10, d 1, v 19 + 1 (no fixed damage), range term 120 + 12, penalty 10:
    // 3 x 20 - 10 + 20 = 70, + 10 for point defence, x 132 / 100.
    EXPECT_EQ(beam->rating, 105);
    EXPECT_GT(FindTechnologyItem("+oBe")->rating, FindTechnologyItem("CoBe")->rating);
    EXPECT_EQ(FindTechnologyItem("NuSt")->rating, 0);  // standoffs keep the rating they are made with
}

TEST_F(BuiltCatalogue, ArtifactKindsFormTwoWeightedGroups) {
    ASSERT_EQ(GetArtifactCount(), 48);
    // The two groups together account for the whole table, 39 + 9 = 48, and a group number past
    // them has size 0 instead of failing.
    EXPECT_EQ(ArtifactGroupSize(0), 39);
    EXPECT_EQ(ArtifactGroupSize(1), 9);
    EXPECT_EQ(ArtifactGroupSize(2), 0);
    EXPECT_STREQ(GetArtifact(0)->code, "$500");
    EXPECT_STREQ(GetArtifact(47)->code, "KiPl");
    // Valid serials are 0 to 47; one step outside at either end gives null.
    EXPECT_EQ(GetArtifact(48), nullptr);
    EXPECT_EQ(GetArtifact(-1), nullptr);
    const Artifact* upgr = FindArtifactByName("Upgr");
    ASSERT_NE(upgr, nullptr);
    EXPECT_STREQ(upgr->Name(), "Advanced Research Artifact");
    EXPECT_EQ(ArtifactSerial(upgr), 7);
    EXPECT_EQ(FindArtifactByName("Nope"), nullptr);
    EXPECT_STREQ(FindArtifactByName("RaIn")->ComponentCode(), "RaSh");
    // Ability numbers start at 0, so 0 is a real ability and only -1 means none. Upgr shows that
    // being an artifact is not enough to have one.
    EXPECT_EQ(FindSpecialAbility("#sce"), 0);
    EXPECT_EQ(FindSpecialAbility("#sap"), 25);
    EXPECT_EQ(FindSpecialAbility("Upgr"), -1);
    EXPECT_EQ(std::string(FindArtifactByName("#ras")->description()),
              "Adds a special ability to the player that activates it. Only one per player.\nThe special ability "
              "allows the player to research Death Rays weapon technologies 25% faster.");

    // Over every generator state, a pick lands on each kind in proportion to its weight.
    const Artifact* planetKiller = FindArtifactByName("KiPl");
    // Runs the same count with planet killers barred and then allowed, because barring them
    // changes both the expected hits and the total weight they are measured against.
    for (const int8_t allowed : {0, 1}) {
        PlanetKillersAllowed = allowed;
        int32_t total = 0;
        // When killers are barred the sum stops one kind short of the group's end. That leaves out
        // KiPl because it is the last kind, serial 47; a kind added after it would make this total
        // wrong.
        for (int32_t i = 0; i < ArtifactGroupSize(1) - (allowed ? 0 : 1); ++i)
            total += GetArtifact(ArtifactGroupFirst(1) + i)->Weight();
        int32_t killers = 0;
        for (uint32_t seed = 0; seed < 65536; ++seed) {
            SetRandomSeed(seed);
            const int32_t pick = PickArtifactFromGroup(1);
            ASSERT_GE(pick, ArtifactGroupFirst(1));
            // The comparison adds 1 for a hit and 0 otherwise.
            killers += pick == planetKiller->serial;
        }
        // The 4 is KiPl's weight. If the group's total were 40, for example, 65536 x 4 / 40 gives
        // 6553 expected hits. The tolerance of 1 absorbs the rounding of that division; when
        // barred, the expected count is 0.
        EXPECT_NEAR(killers, allowed ? 65536 * 4 / total : 0, 1) << int(allowed);
    }
    // The flag is a global, so it is put back to 1 for whatever runs next.
    PlanetKillersAllowed = 1;
}

// Checks the lists first and then that random assignment reaches every entry in them. List
// positions count from 0, while a planet's sentryKind counts from 1 and keeps 0 for no sentry.
TEST_F(BuiltCatalogue, NativeTaskKindsFillThreeTierLists) {
    for (int32_t tier = 0; tier < SentryTierCount; ++tier) {
        ASSERT_EQ(SentryTierCountOf(tier), 8);
        EXPECT_EQ(GetSentryKind(tier, 0)->monsterClass, SentryClass::Storm);
        EXPECT_EQ(GetSentryKind(tier, 7)->monsterClass, SentryClass::RamFish);
        EXPECT_EQ(GetSentryKind(tier, 7)->goalLines, std::vector<std::string>{"Destroy Ram Fish"});
        EXPECT_EQ(GetSentryKind(tier, 2)->goalLines[0], "Remove Plague Moss for natives");
        EXPECT_EQ(GetSentryKind(tier, 0)->tier, tier);
        EXPECT_EQ(GetSentryKind(tier, 8), nullptr);
        EXPECT_EQ(GetSentryKind(tier, -1), nullptr);
    }
    EXPECT_EQ(GetSentryKind(3, 0), nullptr);
    // Nine columns let sentryKind 1 to 8 be used directly as the index; column 0 stays unused.
    bool seen[SentryTierCount][9] = {};
    CreatePlanetRecords(2);
    for (uint32_t seed = 0; seed < 4096; ++seed) {
        // Multiplying by 16 spreads the 4096 seeds evenly over 0 to 65520 instead of trying only
        // neighbouring low values.
        SetRandomSeed(seed * 16);
        AssignPlanetSentry(1);
        const PlanetRecord& guard = *GetPlanetRecord(1);
        ASSERT_TRUE(guard.sentryTier < SentryTierCount);
        // A sentryKind of 0 would ask for position -1 and one of 9 for position 8, both null.
        // Passing this check therefore also keeps the write to seen within its bounds.
        ASSERT_NE(GetSentryKind(guard.sentryTier, guard.sentryKind - 1), nullptr);
        seen[guard.sentryTier][guard.sentryKind] = true;
    }
    // Only record 1 was assigned, so record 0 must still have no sentry.
    EXPECT_EQ(GetPlanetRecord(0)->sentryKind, 0);
    AssignPlanetSentry(2);  // no such record: nothing happens
    DestroyPlanetRecords();
    // All 3 x 8 combinations must have turned up, so a kind that the draw cannot reach fails here
    // with its tier and number.
    for (int32_t tier = 0; tier < SentryTierCount; ++tier)
        for (int32_t kind = 1; kind <= 8; ++kind) EXPECT_TRUE(seen[tier][kind]) << tier << " " << kind;
}

// Mission ids run from 1 to the limit inclusive, which is why the name table is read at id - 1 and
// why both 0 and 9 must give null.
TEST_F(BuiltCatalogue, MissionsAreFoundByTheirIds) {
    EXPECT_EQ(GetMissionIdLimit(), 8);
    const char* const names[] = {"Home", "Rescue", "Wormhole", "Explore", "Patrol", "Raid", "Attack", "Capture"};
    for (int32_t id = 1; id <= 8; ++id) {
        ASSERT_NE(GetMission(id), nullptr);
        EXPECT_EQ(GetMission(id)->id, id);
        EXPECT_STREQ(GetMission(id)->Name(), names[id - 1]);
    }
    EXPECT_EQ(GetMission(0), nullptr);
    EXPECT_EQ(GetMission(9), nullptr);
}

}  // namespace
