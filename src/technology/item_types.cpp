/*
 * Builds the item types other than weapons and passes each to KeepTechnologyItem, in an order that
 * decides its place in the catalogue. Helper functions first fill an ItemConstants for a family. A
 * constructor then copies it into k_, from which the base class answers cost, size, durability and
 * the like, and adds the few values particular to its type. The two Create functions at the end
 * hold the tables, and the weapons are made between them. The technology table must be loaded
 * before the second one runs, because city levels take their names from it.
 */
#include "technology/item_types.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "players/players.h"
#include "technology/components/docks.h"
#include "technology/components/improvements.h"
#include "technology/components/routes.h"
#include "technology/components/tractor.h"
#include "technology/technology.h"

namespace {

// Equals the durability default in ItemConstants, so a family that never sets durability has
// exactly 1 * D.
constexpr int32_t D = 4000;  // the base durability

template <class T, class... Args>
void Make(Args&&... args) {
    // The catalogue takes ownership here, so the order of Make calls is the order in which it
    // receives the types.
    KeepTechnologyItem(std::make_unique<T>(std::forward<Args>(args)...));
}

// Fields not set here keep their defaults: size 1, durability 4000, repairable, and a damage unit
// of 0, which DamageUnit() answers as 4000 / 10 = 400. A null className makes ClassName() answer
// the category.
ItemConstants Family(const char* category, const char* className, int32_t cost, int32_t sortKey) {
    ItemConstants k;
    k.category = category;
    k.className = className;
    k.cost = cost;
    k.sortKey = sortKey;
    return k;
}

ItemConstants ChargedFamily(const char* category, const char* className, int32_t cost, int32_t sortKey,
                            int32_t charge) {
    ItemConstants k = Family(category, className, cost, sortKey);
    k.chargeNeeded = charge;
    return k;
}

// Only types built through this helper set the standalone flag. They also have size 0 and sort key
// 0.
ItemConstants Standalone(const char* category, int32_t cost, int32_t durability) {
    ItemConstants k = Family(category, nullptr, cost, 0);
    k.durability = durability;
    k.size = 0;
    k.standalone = 1;
    return k;
}

// The durability of 16000 gives a damage unit of 1600 through the one-tenth fallback.
ItemConstants Facility(const char* category, int32_t cost, int32_t size, int32_t sortKey) {
    ItemConstants k = Family(category, nullptr, cost, sortKey);
    k.size = size;
    k.durability = 4 * D;
    return k;
}

// Works on its own copy of k and leaves damageUnit alone, so a unit still at 0 follows the new
// durability: the wormhole tap's 4000 gives 400, the jump gate's 16000 gives 1600.
ItemConstants Sized(ItemConstants k, int32_t size, int32_t durability, int32_t repairable) {
    k.size = size;
    k.durability = durability;
    k.repairable = repairable;
    return k;
}

ItemConstants Wonder() {
    ItemConstants k = Family("Wonder", nullptr, 500, 0);
    k.durability = 5 * D;
    k.size = 0;
    return k;
}

// The damage unit shrinks with the level, so the same durability holds more units: 16000 / 200 =
// 80 at level 1, 40 at level 2, 26 (rounded down) at level 3 and 20 at level 4. The level must not
// be 0, as it is part of the divisor.
ItemConstants Spacedock(int32_t level) {
    ItemConstants k = Family("Port", nullptr, 500, 100);
    k.durability = 4 * D;
    k.damageUnit = 4 * D / (200 * level);
    k.size = 0;
    return k;
}

// Sets a damage unit of 200, half of what the fallback would give, so a drive's 4000 durability is
// twenty units.
ItemConstants Drive(int32_t size, int32_t charge, int32_t sortKey) {
    ItemConstants k = ChargedFamily("Drive", nullptr, 100, sortKey, charge);
    k.size = size;
    k.damageUnit = D / 20;
    return k;
}

}  // namespace

// Declared in the header, so it must stay outside the unnamed namespace, which is closed before it
// and reopened after it. Only a shield of size 1 is mountable; one of size 0 answers 0.
ItemConstants ShieldConstants(int32_t charge, int32_t size) {
    ItemConstants k = ChargedFamily("Shield", nullptr, 50, 10, charge);
    k.size = size;
    k.mountable = size == 1 ? 2 : 0;
    k.damageUnit = 400;
    return k;
}

namespace {

// Dividing by the rating makes durability worth about as many damage units as the rating: rating
// 50 gives 8000 / 50 = 160, rating 225 gives 35 after rounding down. The rating must not be 0.
ItemConstants Armor(int32_t rating) {
    ItemConstants k = Family("Armor", nullptr, 40, 20);
    k.durability = 2 * D;
    k.damageUnit = 2 * D / rating;
    k.repairable = 0;
    return k;
}

// With durability 1 the fallback damage unit is 1 / 10 = 0 in integer division, so DamageUnit()
// cannot serve as a divisor for these types. AbilityType's AbsorbDamage hands all hits back
// instead.
ItemConstants Ability(const char* category) {
    ItemConstants k = Family(category, nullptr, 1, 91);
    k.durability = 1;
    k.size = 0;
    k.repairable = 0;
    return k;
}

// Uses the rating twice, as the item's own rating and as the divisor of its damage unit, so the
// two cannot drift apart.
void MakeArmor(const char* code, const char* name, int32_t rating) {
    Make<ArmorType>(code, name, rating, Armor(rating));
}

}  // namespace

// The constants are copied, so a derived constructor may still adjust k_ in its body. The rating
// belongs to TechnologyItem and therefore has to be assigned in the body, not in the initializer
// list.
ConstantItemType::ConstantItemType(const char* code, std::string name, int32_t itemRating,
                                   const ItemConstants& constants)
    : TechnologyItem(code), name_(std::move(name)), k_(constants) {
    rating = itemRating;
}

GeneratorType::GeneratorType(const char* code, const char* name, int32_t itemRating, int32_t output, int32_t storage)
    : ConstantItemType(code, name, itemRating, Family("Generator", nullptr, 100, 30)),
      output_(output),
      storage_(storage) {}

ComputerType::ComputerType(const char* code, const char* name, int32_t itemRating, int32_t sensorValue,
                           int32_t rangeBonus)
    : ConstantItemType(code, name, itemRating, Family("Computer", nullptr, 80, 50)),
      sensorValue_(sensorValue),
      rangeBonus_(rangeBonus) {}

// Detectors (rated) are sensors that answer "Detector" as their class.
SensorType::SensorType(const char* code, const char* name, int32_t itemRating, int32_t bits)
    : ConstantItemType(code, name, itemRating, Family("Sensor", itemRating ? "Detector" : nullptr, 80, 51)),
      bits_(bits) {}

StealthType::StealthType(const char* code, const char* name, int32_t bits)
    : ConstantItemType(code, name, 0, Family("Stealth", nullptr, 80, 52)), bits_(bits) {}

CloakType::CloakType(const char* code, const char* name, int32_t itemRating, int32_t charge, int32_t bits)
    : ConstantItemType(code, name, itemRating, ChargedFamily("Cloak", nullptr, 80, 53, charge)), bits_(bits) {}

// The speed is kept as listed and multiplied by DriveThrustScale only when asked: the Rocket
// Drive's 20 is answered as a thrust of 160.
DriveType::DriveType(const char* code, const char* name, int32_t itemRating, int32_t size, int32_t charge,
                     int32_t sortKey, int32_t speed, int32_t secondValue, int32_t jump, int32_t usesLimit)
    : ConstantItemType(code, name, itemRating, Drive(size, charge, sortKey)),
      speed_(speed),
      secondValue_(secondValue),
      jump_(jump),
      usesLimit_(usesLimit) {}

// Integer division gives hull classes the same durability in pairs: 20000 for 0 and 1, 24000 for 2
// and 3, 28000 for 4 and 5. The cost of 0 is never answered, because Cost() is overridden.
HullType::HullType(const char* code, const char* name, int32_t cls)
    : ConstantItemType(code, name, 0, Standalone("Ship", 0, (5 + cls / 2) * D)), hullClass(cls) {}

ArmorType::ArmorType(const char* code, const char* name, int32_t itemRating, const ItemConstants& constants)
    : ConstantItemType(code, name, itemRating, constants) {}

WormholeTapType::WormholeTapType(const char* code, const char* name, const ItemConstants& constants)
    : ConstantItemType(code, name, 0, constants) {}

// The empty name and zero cost are placeholders: Name() and Cost() are overridden to answer from
// the item context.
RouteType::RouteType() : ConstantItemType("Rout", "", 0, Standalone("Route", 0, 3 * D)) {}

FederationLawType::FederationLawType() : ConstantItemType("Fed", "", 0, Standalone("Fed", 500, 5 * D)) {}

// The category comes before the name here, unlike the order of the base constructor. Both are
// plain strings, so swapping them would still compile.
AbilityType::AbilityType(const char* code, const char* category, const char* name, uint32_t bit)
    : ConstantItemType(code, name, 0, Ability(category)), abilityBit(bit) {}

// A city level is named after its technology ("...Cities"), so the table must be loaded first.
CityType::CityType(const char* code, int32_t cityLevel, int32_t cityProtection)
    : ConstantItemType(code, "", 0, Family("City", nullptr, (cityLevel * 50 + 100) * 10, 0)),
      level(cityLevel),
      protection(cityProtection) {
    // Without a technology the code itself becomes the name, for example "Cit1". The cost set
    // above rises by 500 a level, from 1000 at level 0 to 2500 at level 3.
    name_ = technology ? technology->name : code;
    k_.size = 0;
    k_.durability = 6 * D;
}

FreighterType::FreighterType(const char* code, int32_t freighterDesign, int32_t freighterRange)
    : ConstantItemType(code, "Type-" + std::to_string(freighterDesign) + " Freighter", 0,
                       Family("Freighter", nullptr, 0, 0)),
      design(freighterDesign),
      range(freighterRange) {
    // A durability of 0 also makes the fallback damage unit 0.
    k_.size = 0;
    k_.durability = 0;
}

ColonyShipType::ColonyShipType(const char* code, int32_t colonyDesign, int32_t colonyRange)
    : ConstantItemType(code, "", 0, Standalone("Colony", 0, 5 * D)), design(colonyDesign), range(colonyRange) {}

// Makes 44 types, which fill positions 0 to 43. Adding, removing or moving a line shifts the
// position of what follows, the weapons included.
void CreateItemTypesBeforeWeapons() {
    Make<WonderType>("FuWo", "Fusion Age Laboratory", Wonder());
    Make<WonderType>("AmWo", "Anti-matter Age Laboratory", Wonder());
    Make<WonderType>("SiWo", "Singularity Age Laboratory", Wonder());
    Make<RouteType>();
    Make<FederationLawType>();
    const char* const hulls[][2] = {{"ScSh", "Scout Starship"},     {"GbSh", "Gunboat Starship"},
                                    {"CoSh", "Corvette Starship"},  {"FrSh", "Frigate Starship"},
                                    {"DeSh", "Destroyer Starship"}, {"CrSh", "Cruiser Starship"}};
    // The row number is the hull class, so the order of the table sets each hull's durability.
    for (int32_t c = 0; c < 6; ++c) Make<HullType>(hulls[c][0], hulls[c][1], c);
    using K = FacilityKind;
    // Facilities come in pairs that share category, cost and sort key; the second of each pair
    // takes size 1 instead of 2.
    Make<FacilityType>("Lab", "Laboratory", Facility("Research", 100, 2, 94), K::Research);
    Make<FacilityType>("ReCe", "Research Center", Facility("Research", 100, 1, 94), K::Research);
    Make<FacilityType>("SMFa", "Surface Mining Facility", Facility("Riches", 10, 2, 93), K::Riches);
    Make<FacilityType>("DMFa", "Deep Mining Facility", Facility("Riches", 10, 1, 93), K::Riches);
    Make<FacilityType>("NaFa", "Nano Factory", Facility("Production", 100, 2, 95), K::Production);
    Make<FacilityType>("ReFa", "Replicator Facility", Facility("Production", 100, 1, 95), K::Production);
    Make<GeneratorType>("FiGe", "Nuclear Generator", 10, 1, 10);
    Make<GeneratorType>("FuGe", "Fusion Generator", 20, 2, 20);
    Make<GeneratorType>("AmGe", "Anti-matter Generator", 30, 3, 30);
    Make<GeneratorType>("SiGe", "Singularity Generator", 40, 4, 40);
    Make<ComputerType>("ElCo", "Electronic Computer", 10, 2, 2);
    Make<ComputerType>("OpCo", "Optical Computer", 20, 4, 4);
    Make<ComputerType>("BiCo", "Bio Computer", 30, 6, 6);
    Make<ComputerType>("SuCo", "Subspace Computer", 40, 8, 8);
    Make<ComputerType>("DiCo", "Dimensional Computer", 50, 10, 10);
    Make<SensorType>("EnIn", "Enhanced IR Sensors", 0, 1);
    Make<SensorType>("EnRa", "Enhanced Radar Sensors", 0, 2);
    Make<SensorType>("ElDe", "EM Cloak Detector", 10, 4);
    // The bits 12 are 4 + 8, the bits of both cloaks made below, while the detector before it has
    // only the 4 of the Electromagnetic Cloak.
    Make<SensorType>("ClDe", "Ultra Cloak Detector", 20, 12);
    Make<StealthType>("InSt", "IR Stealth", 1);
    Make<StealthType>("RaSt", "Radar Stealth", 2);
    Make<CloakType>("ElCl", "Electromagnetic Cloak", 10, 75, 4);
    Make<CloakType>("TrCl", "Transdimensional Cloak", 20, 100, 8);
    Make<DriveType>("RoDr", "Rocket Drive", 20, 1, 20, 80, 20, 24, 0, 0);
    Make<DriveType>("ElDr", "Electromagnetic Drive", 40, 1, 40, 80, 40, 28, 0, 0);
    Make<DriveType>("GrDr", "Graviton Drive", 60, 1, 60, 80, 60, 32, 0, 0);
    // Stands between two drives to hold its catalogue position, 37. Its sort key of 83 is
    // independent of that.
    Make<WormholeTapType>("WoTa", "Wormhole Tap", Sized(Family("Tap", nullptr, 1, 83), 0, D, 0));
    Make<DriveType>("WaDr", "Warp Drive", 80, 1, 80, 80, 80, 36, 0, 0);
    Make<DriveType>("TrDr", "Trans-warp Drive", 100, 1, 100, 80, 100, 40, 0, 0);
    Make<DriveType>("HyDr", "Hyper Drive", 120, 1, 120, 80, 120, 44, 0, 0);
    ItemConstants gate = Sized(Family("Gate", nullptr, 3200, 81), 0, 4 * D, 1);
    Make<JumpGateType>("JuGa", "Jump Gate", gate);
    Make<DriveType>("JuDr", "Jump Drive", 200, 1, 200, 82, 60, 28, 1, 0);
    // Takes no space and no charge, and is the only drive with a uses limit other than 0.
    Make<DriveType>("FoDr", "Fold Drive", 0, 0, 0, 82, 20, 24, 1, 2);
}

// Makes 58 types for positions 136 to 193, so the weapons must already be in the catalogue when it
// runs.
void CreateItemTypesAfterWeapons() {
    Make<ShieldType>("LaSc", "Laser Screen", 40, 40, 40, 1);
    Make<ShieldType>("PaSc", "Particle Screen", 40, 40, 280, 1);
    Make<ShieldType>("PlSc", "Plasma Screen", 40, 40, 72, 1);
    Make<ShieldType>("DiSc", "Disruptor Screen", 40, 40, 136, 1);
    // A mask of -1 has every resistance bit set.
    Make<ShieldType>("SpDe", "Single-phase Deflector", 80, 80, -1, 1);
    Make<ShieldType>("MpDe", "Multi-phase Deflector", 120, 120, -1, 1);
    Make<ShieldType>("AbSh", "Absorption Shield", 160, 160, -1, 1);
    Make<ShieldType>("RaSh", "Ram Shield", 0, 0, 256, 0);
    Make<ShieldType>("InSh", "Invincible Shield", 9999, 0, -1, 0);
    MakeArmor("CeAr", "Ceramic Armor", 50);
    MakeArmor("C+Ar", "Adv Ceramic Armor", 75);
    MakeArmor("AcAr", "Active Armor", 100);
    MakeArmor("A+Ar", "Adv Active Armor", 125);
    MakeArmor("PoAr", "Power Armor", 150);
    MakeArmor("P+Ar", "Adv Power Armor", 175);
    MakeArmor("BiAr", "Bio Armor", 200);
    MakeArmor("B+Ar", "Adv Bio Armor", 225);
    Make<CityType>("Cit1", 0, 0);
    Make<CityType>("Cit2", 1, 20);
    Make<CityType>("Cit3", 2, 40);
    Make<CityType>("Cit4", 3, 80);
    // Starts at 1 because Spacedock divides by the level.
    for (int32_t level = 1; level <= 4; ++level) {
        const std::string code = "Por" + std::to_string(level);
        Make<SpacedockType>(code.c_str(), ("Type-" + std::to_string(level) + " Spacedock").c_str(), Spacedock(level),
                            level);
    }
    // Each row owns a single, distinct bit between 2^12 and 2^24, so abilities can be combined in
    // one flag word. A new row needs a bit that is not taken.
    const struct {
        const char* code;
        const char* name;
        const char* category;
        uint32_t bit;
    } abilities[] = {
        {"FeDr", "Fertility Drugs", "Cloning", 2097152},
        {"Clon", "Cloning", "Cloning", 4096},
        {"CFac", "Cloning Factories", "Cloning", 4194304},
        {"CFar", "Cloning Farms", "Cloning", 8388608},
        {"Nano", "Nano Technology", "Nano", 8192},
        {"Repl", "Replicators", "Replicator", 16384},
        {"Holo", "Holospheres", "Holo", 32768},
        {"InDa", "Inertial Dampeners", "Dampener", 65536},
        {"Self", "Self-destruct Mechanism", "Self", 131072},
        {"BDMe", "Bomb Disposal Mechanism", "Disposal", 16777216},
        {"Tele", "Teleporters", "Teleporter", 1048576},
        {"TrBe", "Tractor Beam", "Tractor", 524288},
    };
    for (const auto& a : abilities) {
        // The tractor beam takes the same arguments but needs its own class.
        if (std::strcmp(a.code, "TrBe") == 0) Make<TractorBeamType>(a.code, a.category, a.name, a.bit);
        else Make<AbilityType>(a.code, a.category, a.name, a.bit);
    }
    ItemConstants terra = Sized(Family("Terra", nullptr, 500, 92), 1, 2 * D, 0);
    Make<TerraformingType>("Terr", "Terraforming Facility", terra);
    // The range grows with the design: freighters reach 4 to 13, the colony ships below 6 to 15.
    for (int32_t d = 0; d < 10; ++d) Make<FreighterType>(("Fr" + std::to_string(d)).c_str(), d, 4 + d);
    for (int32_t d = 0; d < 10; ++d) Make<ColonyShipType>(("Col" + std::to_string(d)).c_str(), d, 6 + d);
}
