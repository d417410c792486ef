// The weapon types in catalogue order with their table values: rams and pods, ordnance, bolts,
// beams, waves, guns and flak, fighter bays, death rays, and the two doomsday weapons.
#include <memory>
#include <string>
#include <vector>

#include "combat/assault_pods.h"
#include "combat/combat_effects.h"
#include "combat/doomsday_weapons.h"
#include "combat/fighter_bays.h"
#include "combat/ordnance_types.h"
#include "combat/ram.h"
#include "combat/weapon_kinds.h"
#include "combat/weapon_type.h"
#include "combat/weapon_type_display.h"
#include "engine/pixel_format.h"

namespace {

void Make(const char* code, const WeaponConstants& k, std::vector<uint16_t> palette = {}) {
    KeepTechnologyItem(std::make_unique<WeaponType>(code, k, std::move(palette)));
}

// Two pixels already in display format, the first two palette entries of a beam or ray.
struct ColourPair {
    uint16_t a, b;
};

// Takes two colours as red, green and blue and converts both while the types are being made, so
// the palettes need no conversion when a shot is drawn.
ColourPair Pair(int r1, int g1, int b1, int r2, int g2, int b2) {
    return {ToDisplayPixel(Rgb565(r1, g1, b1)), ToDisplayPixel(Rgb565(r2, g2, b2))};
}

// One bolt as a table row. Charge is what must be stored and damage is what the shot does, so the
// two differ. A capacity of 0 means no magazine, and pointDefence becomes the interception
// strength.
struct BoltRow {
    const char* code;
    const char* name;
    int32_t charge, damage, spread, range, capacity, shotTime;
    uint32_t flags;
    int32_t pointDefence;
    uint32_t targetRules;
    bool doubled;
    uint32_t cueSet;
    uint16_t sprite;
};

// Rows are registered from top to bottom, so inserting or moving one shifts the catalogue place of
// every type after it. The first letter of a code matters too: MakeBolt gives a code starting with
// D the full arc.
constexpr BoltRow Bolts[] = {
    {"DpBo", "Defensive Plasma Bolts", 4, 3, 1, 40, 50, 10, 64, 40, 0xC00, false, 11, 5},
    {"HeBo", "Hellfire Bolt", 17, 14, 2, 65, 40, 14, 64, 0, 0x1000, false, 12, 0},
    {"+eBo", "Adv Hellfire Bolt", 25, 21, 3, 65, 40, 14, 64, 0, 0x1000, true, 12, 0},
    {"PlBo", "Plasma Bolt", 34, 28, 4, 65, 40, 14, 64, 0, 0x1000, false, 13, 3},
    {"+lBo", "Adv Plasma Bolt", 42, 35, 6, 65, 40, 14, 64, 0, 0x1000, true, 13, 3},
    {"PhBo", "Phasor Bolt", 50, 42, 8, 65, 0, 14, 32, 0, 0x1000, false, 14, 2},
    {"+hBo", "Adv Phasor Bolt", 59, 49, 12, 65, 0, 14, 32, 0, 0x1000, true, 14, 2},
    {"TaBo", "Tachyon Bolt", 67, 56, 16, 65, 0, 14, 32, 0, 0x1000, false, 15, 1},
    {"+aBo", "Adv Tachyon Bolt", 76, 63, 24, 65, 0, 14, 32, 0, 0x1000, true, 15, 1},
};

void MakeBolt(const BoltRow& row) {
    WeaponConstants k;
    k.name = row.name;
    k.className = "Bolt";
    k.sided = true;
    k.charge = row.charge;
    k.damage = row.damage;
    k.damageSpread = row.spread;
    // Damage comes from its own column, while fixedDamage keeps its default of 1 and so demands a
    // full charge. Hellfire Bolt has to store 17 and then does 14 - Random(3).
    k.roll = DamageRoll::Field;
    k.maxRange = row.range;
    // The full circle leaves Mountable at 0 by the base rule; an arc of 100 makes it 2.
    k.fireArc = row.code[0] == 'D' ? 360 : 100;
    k.capacity = row.capacity;
    k.shotDuration = row.shotTime;
    k.impactStep = 1;
    k.jitterAim = 0;
    k.flags = row.flags;
    k.interceptStrength = row.pointDefence;
    k.targetRules = row.targetRules;
    k.soundCueSet = row.cueSet;
    KeepTechnologyItem(std::make_unique<BoltType>(row.code, k, row.doubled, DrawBoltAlongPath,
                                                  std::vector<uint16_t>{row.sprite, 0, 0}));
}

// One beam as a table row. There is no damage column, because a beam's damage comes from its
// charge; fixedDamage decides whether that is the charge needed or the charge stored.
struct BeamRow {
    const char* code;
    const char* name;
    int32_t charge, fixedDamage, spread, range, arc, shotTime, pointDefence, jitterAim;
    uint32_t cueSet;
    bool doubled;
    bool lightning;
    uint16_t shade;
};

// Each row is paired by position with an entry of beamColours in CreateWeaponTypes, so the two
// lists must be changed together.
constexpr BeamRow Beams[] = {
    {"DlBe", "Defensive Laser Beams", 2, 1, 0, 40, 360, 10, 40, 4, 16, false, false, 8},
    {"LiBe", "Lightning Beam", 10, 0, 2, 120, 25, 20, 10, 4, 17, false, true, 7},
    {"+iBe", "Adv Lightning Beam", 15, 0, 3, 120, 25, 20, 10, 0, 17, true, true, 7},
    {"LaBe", "Laser Beam", 20, 0, 4, 120, 25, 20, 10, 4, 18, false, false, 8},
    {"+aBe", "Adv Laser Beam", 25, 0, 5, 120, 25, 20, 10, 4, 18, true, false, 8},
    {"PhBe", "Phasor Beam", 30, 0, 6, 120, 25, 20, 10, 4, 1, false, false, 7},
    {"+hBe", "Adv Phasor Beam", 35, 0, 7, 120, 25, 20, 10, 4, 1, true, false, 7},
    {"CoBe", "Conversion Beam", 40, 0, 8, 120, 25, 20, 10, 4, 19, false, false, 6},
    {"+oBe", "Adv Conversion Beam", 45, 0, 9, 120, 25, 20, 10, 4, 19, true, false, 6},
};

void MakeBeam(const BeamRow& row, ColourPair colours) {
    WeaponConstants k;
    k.name = row.name;
    k.className = "Beam";
    k.sided = true;
    k.charge = row.charge;
    k.fixedDamage = row.fixedDamage;
    k.damageSpread = row.spread;
    // A beam with fixedDamage 0 may fire on a partial charge and then does less. Laser Beam needs
    // 20: with all of it the damage is 20 - Random(5), with 12 stored it is 12 - Random(2). The
    // defensive beam must hold its full 2.
    k.roll = row.fixedDamage ? DamageRoll::Base : DamageRoll::Charged;
    k.maxRange = row.range;
    k.fireArc = row.arc;
    k.shotDuration = row.shotTime;
    // The attacker timer starts at the shot time, so a shot of 20 lands at 18 and a shot of 10 at
    // 8.
    k.impactStep = row.shotTime - 2;
    k.jitterAim = row.jitterAim;
    k.attackEffect = 0;
    k.flags = 32;
    k.interceptStrength = row.pointDefence;
    // 0x5000 contains RuleMinRangeFirepower, so AddRangeFirepower puts these beams in the
    // minimum-range sum and not in the ordinary one. 0xC00 contains RulePointDefence.
    k.targetRules = row.code[0] == 'D' ? 0xC00 : 0x5000;
    k.soundCueSet = row.cueSet;
    // The last entry is a working entry the beam drawing overwrites with the shot's hit flag.
    std::vector<uint16_t> palette = {colours.a, colours.b};
    // Lightning beams get four entries (two colours, shade, working entry), the others five with a
    // 1 in the middle. The shade must stay next to last and the working entry last, because
    // BeamLineDrawer counts those two from the end.
    if (!row.lightning) palette.push_back(1);
    palette.push_back(row.shade);
    palette.push_back(0);
    KeepTechnologyItem(std::make_unique<BeamType>(row.code, k, row.doubled,
                                                  row.lightning ? BeamLineDrawer : DrawShotLine, std::move(palette)));
}

// One wave as a table row. It has no columns for spread, magazine or arc, which keep their
// defaults of 0, 0 and 360.
struct WaveRow {
    const char* code;
    const char* name;
    int32_t charge, damage, range;
    uint32_t flags;
    int32_t pointDefence;
    uint32_t targetRules, cueSet;
    uint16_t ring;
};

// The later rows add flag bits to 0x80: 0x1080 contains 0x1000, and 0x1480 contains 0x400 as well.
// SetUpWeaponType raises a rating for both bits, by v for the first and by half of v for the
// second.
constexpr WaveRow Waves[] = {
    {"DeWa", "Defensive Wave", 3, 2, 40, 0x80, 40, 0xC00, 24, 10},
    {"RaWa", "Radiation Wave", 8, 6, 55, 0x80, 20, 0x1000, 20, 0},
    {"R+Wa", "Adv Radiation Wave", 12, 9, 55, 0x80, 20, 0x1000, 20, 0},
    {"DiWa", "Disruptor Wave", 16, 12, 55, 0x80, 20, 0x1000, 21, 3},
    {"D+Wa", "Adv Disruptor Wave", 20, 15, 55, 0x80, 20, 0x1000, 21, 3},
    {"EdWa", "Energy Dissipation Wave", 24, 18, 55, 0x1080, 20, 0x1000, 22, 2},
    {"E+Wa", "Adv Energy Dissipation Wave", 28, 21, 55, 0x1080, 20, 0x1000, 22, 2},
    {"ReWa", "Repulsor Wave", 32, 24, 55, 0x1480, 20, 0x1000, 23, 1},
    {"+eWa", "Adv Repulsor Wave", 36, 27, 55, 0x1480, 20, 0x1000, 23, 1},
};

void MakeWave(const WaveRow& row) {
    WeaponConstants k;
    k.name = row.name;
    k.className = "Wave";
    k.charge = row.charge;
    k.damage = row.damage;
    k.roll = DamageRoll::Field;
    k.maxRange = row.range;
    // A nonzero value replaces the chance by distance, so a wave's base chance is the same at any
    // range.
    k.hitChance = 100;
    k.flags = row.flags;
    k.shotDuration = 16;
    k.impactStep = 14;
    k.jitterAim = 0;
    // A nonzero radius brings in the blast bonus of the rating, three eighths of v: 40 becomes 55.
    k.blastRadius = 1;
    k.interceptStrength = row.pointDefence;
    k.targetRules = row.targetRules;
    k.soundCueSet = row.cueSet;
    KeepTechnologyItem(std::make_unique<WaveType>(row.code, k, std::vector<uint16_t>{row.ring}));
}

// One gun as a table row. The damage column counts only for the Fixed and Field rolls; rows with
// the Base roll leave it 0 and take their damage from the charge.
struct GunRow {
    const char* code;
    const char* name;
    int32_t charge, capacity, range, arc, spread;
    DamageRoll roll;
    int32_t damage;
    uint32_t flags;
    int32_t shotDuration, impactStep, jitterAim, attackEffect, pointDefence;
    uint32_t targetRules, cueSet;
    GunShot shot;
    bool doubled;
};

// Short form for the table below. As impactStep it means the shot duration, as jitterAim it means
// 1 unless the impact step is 1. Proton Shotgun therefore gets 0 and Particle Gun, with step 18,
// gets 1.
constexpr int32_t B = WeaponBase;
// Mass Cannon shows the Field roll: it stores 70 but does 60 - Random(11). Its rules 0x6014
// contain RuleNoFighters, RuleNoOrdnance and RuleMinRangeFirepower.
constexpr GunRow Guns[] = {
    {"DfGu", "Defensive Minigun", 2, 50, 40, 360, 0, DamageRoll::Fixed, 2, 16, 12, B, 0, 0, 40, 0xC00, 26,
     GunShot::RedTracer, false},
    {"PrSg", "Proton Shotgun", 12, 40, 90, 45, 4, DamageRoll::Base, 0, 16, 15, 1, B, 7, 15, 0x5000, 27,
     GunShot::ThreeTracers, false},
    {"+rSg", "Adv Proton Shotgun", 18, 40, 90, 45, 5, DamageRoll::Base, 0, 16, 15, 1, B, 7, 15, 0x5000, 27,
     GunShot::ThreeTracers, false},
    {"PaGu", "Particle Gun", 24, 0, 90, 45, 6, DamageRoll::Base, 0, 16, 20, 18, B, 0, 10, 0x5000, 28, GunShot::Particle,
     false},
    {"+aGu", "Adv Particle Gun", 30, 0, 90, 45, 7, DamageRoll::Base, 0, 16, 20, 18, B, 0, 10, 0x5000, 28,
     GunShot::Particle, true},
    {"PhCa", "Phasor Cannon", 36, 0, 90, 45, 8, DamageRoll::Base, 0, 32, 20, B, B, 0, 10, 0x5000, 29, GunShot::Phasor,
     false},
    {"+hCa", "Adv Phasor Cannon", 42, 0, 90, 45, 9, DamageRoll::Base, 0, 32, 20, B, B, 0, 10, 0x5000, 29,
     GunShot::Phasor, true},
    {"MaCa", "Mass Cannon", 70, 20, 100, 25, 10, DamageRoll::Field, 60, 16, 16, 1, B, 7, 0, 0x6014, 30, GunShot::Slug,
     false},
    {"M+Ca", "Adv Mass Cannon", 75, 20, 100, 25, 11, DamageRoll::Field, 66, 16, 16, 1, B, 7, 0, 0x6014, 30,
     GunShot::Slug, false},
    {"DfFi", "Defensive Fighter Flak", 3, 50, 40, 360, 1, DamageRoll::Base, 0, 8, 10, 1, 4, 6, 40, 0xC00, 27,
     GunShot::RedThreeTracers, false},
};

void MakeGun(const GunRow& row) {
    WeaponConstants k;
    k.name = row.name;
    const bool defensive = row.code[0] == 'D';
    // Tells DfFi from DfGu by the third letter. The class name matters beyond display, since
    // SetUpWeaponType compares it and has to exclude DfFi by its code.
    k.className = row.code[1] == 'f' && row.code[2] == 'F' ? "Fighter" : "Gun";
    // Defensive guns carry the same plain name on every side, while the others get the Fwd or Aft
    // prefix.
    k.sided = !defensive;
    k.charge = row.charge;
    k.capacity = row.capacity;
    k.maxRange = row.range;
    k.fireArc = row.arc;
    k.damageSpread = row.spread;
    k.roll = row.roll;
    k.damage = row.damage;
    k.flags = row.flags;
    k.shotDuration = row.shotDuration;
    k.impactStep = row.impactStep;
    k.jitterAim = row.jitterAim;
    k.attackEffect = row.attackEffect;
    k.interceptStrength = row.pointDefence;
    k.targetRules = row.targetRules;
    k.soundCueSet = row.cueSet;
    KeepTechnologyItem(std::make_unique<GunType>(row.code, k, row.shot, row.doubled));
}

// One death ray as a table row. The colours are not here; CreateWeaponTypes passes them to
// MakeRays by row number.
struct RaysRow {
    const char* code;
    const char* name;
    int32_t charge, damage, spread, range, shotTime, pointDefence;
    uint32_t targetRules;
};

// After the first row the entries come in pairs, a plain ray and its Adv form, and each pair
// shares its colours. A new row also needs a call in CreateWeaponTypes, because the loops there
// name their rows by number.
constexpr RaysRow Rays[] = {
    {"DeRa", "Defensive Death Rays", 3, 2, 1, 40, 10, 40, 0xC00},
    {"NuRa", "Atomic Death Rays", 10, 8, 2, 60, 20, 15, 0x1000},
    {"N+Ra", "Adv Atomic Death Rays", 15, 12, 3, 60, 20, 15, 0x1000},
    {"FuRa", "Fusion Death Rays", 20, 16, 4, 60, 20, 15, 0x1000},
    {"F+Ra", "Adv Fusion Death Rays", 25, 20, 5, 60, 20, 15, 0x1000},
    {"AmRa", "Anti-matter Death Rays", 30, 24, 6, 60, 20, 15, 0x1000},
    {"A+Ra", "Adv Anti-matter Death Rays", 35, 28, 7, 60, 20, 15, 0x1000},
    {"SiRa", "Singularity Death Rays", 40, 32, 8, 60, 20, 15, 0x1000},
    {"S+Ra", "Adv Singularity Death Rays", 45, 36, 9, 60, 20, 15, 0x1000},
};

// The impact step is left at its base value, the shot duration, so a ray's hit lands at the
// timer's starting value. Atomic Death Rays need a full charge of 10 and do 8 - Random(3).
void MakeRays(const RaysRow& row, uint16_t a, uint16_t b, uint16_t shade) {
    WeaponConstants k;
    k.name = row.name;
    k.className = "Rays";
    k.charge = row.charge;
    k.damage = row.damage;
    k.damageSpread = row.spread;
    k.roll = DamageRoll::Field;
    k.maxRange = row.range;
    k.flags = 0x8040;
    k.shotDuration = row.shotTime;
    k.jitterAim = 4;
    k.blastRadius = 1;
    k.interceptStrength = row.pointDefence;
    k.targetRules = row.targetRules;
    k.soundCueSet = 17;
    KeepTechnologyItem(std::make_unique<RaysType>(row.code, k, std::vector<uint16_t>{a, b, shade}));
}

}  // namespace

// The order of these calls is the catalogue order, so a new type placed anywhere but at the end
// moves the ones behind it. The rams, pods and doomsday weapons take no table row here, and
// ordnance and fighter bays are made by their own functions at their place in the order.
void CreateWeaponTypes() {
    KeepTechnologyItem(std::make_unique<RamType>());
    KeepTechnologyItem(std::make_unique<AssaultPodType>("AsPo", "Assault Pod", 2, 1));
    KeepTechnologyItem(std::make_unique<AssaultPodType>("TAPo", "Teleporting Assault Pod", 1, 0));

    MakeOrdnanceTypes();
    for (const BoltRow& row : Bolts) MakeBolt(row);

    const ColourPair blue = Pair(80, 188, 255, 60, 141, 192);
    const ColourPair pale = Pair(255, 255, 149, 127, 127, 75);
    const ColourPair cyan = Pair(40, 248, 255, 40, 186, 192);
    const ColourPair gold = Pair(255, 255, 40, 192, 192, 30);
    const ColourPair green = Pair(95, 255, 120, 60, 192, 80);
    // One entry for each row of Beams: blue for the defensive beam, then a shared colour for each
    // plain and Adv pair. The loop runs to the size of Beams, so a tenth beam without a tenth
    // entry would read past the end.
    const ColourPair beamColours[] = {blue, pale, pale, cyan, cyan, gold, gold, green, green};
    for (size_t i = 0; i < std::size(Beams); ++i) MakeBeam(Beams[i], beamColours[i]);
    for (const WaveRow& row : Waves) MakeWave(row);
    for (const GunRow& row : Guns) MakeGun(row);
    MakeFighterBays();

    const ColourPair violet = Pair(240, 80, 255, 180, 60, 192);
    // The interface colours are copied into the palette at this moment, so they must be set before
    // this function runs, and later changes to them do not reach the rays.
    MakeRays(Rays[0], UiColours[Red], UiColours[Maroon], 5);
    for (int i = 1; i <= 2; ++i) MakeRays(Rays[i], cyan.a, cyan.b, 8);
    for (int i = 3; i <= 4; ++i) MakeRays(Rays[i], UiColours[Yellow], UiColours[Olive], 10);
    for (int i = 5; i <= 6; ++i) MakeRays(Rays[i], green.a, green.b, 6);
    for (int i = 7; i <= 8; ++i) MakeRays(Rays[i], violet.a, violet.b, 9);

    KeepTechnologyItem(std::make_unique<KillerBeamType>());
    KeepTechnologyItem(std::make_unique<PlanetKillerType>());
}
