/*
 * Shares out a unit's charge in battle, orders its repairs and decides when the cloak comes on.
 * The energy step takes a snapshot of the unit, may move one class of users ahead in the energy
 * order, may swap two shields, and last re-sorts the energy users if the commander's re-sort flag
 * is up, so on such a step the scores settle the order. Its pace comes from countdowns on the
 * commander that run down once per call. Damage control sorts the full component list by a
 * separate score, and the cloak check tries stealth bits on the unit and puts them back.
 */
#include "command/energy_tactics.h"

#include <cstring>
#include <vector>

#include "combat/attacks.h"
#include "combat/weapon_type.h"
#include "command/commander.h"
#include "command/navigation/navigator.h"
#include "engine/random.h"
#include "galaxy/cities.h"
#include "galaxy/space_object.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/starship_experience.h"
#include "galaxy/world.h"
#include "players/player_artifacts.h"
#include "players/players.h"
#include "technology/component_refit.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/power.h"
#include "technology/item_types.h"
#include "technology/technology.h"
#include "technology/technology_item.h"

namespace {

// The score arrays live on the stack: a list holds at most 256 distinct entries.
constexpr int32_t MaxListed = 256;
// Counted in calls of DamageControlOrder.
constexpr int32_t RepairOrderPeriod = 60;

// Category names are C strings, so == would compare addresses instead of text.
bool Is(const char* category, const char* name) { return std::strcmp(category, name) == 0; }

// A free slot gives none just as a null component does, so callers need a single test.
const TechnologyItem* TypeOf(const Component* c) { return c && c->inUse ? ComponentType(*c) : nullptr; }

// A type that needs no charge would divide by zero here, so its raw charge is returned instead. A
// shield holding 30 of 40 gives 75.
int32_t PercentCharged(const Component& c, const TechnologyItem& type) {
    const int32_t full = type.ChargeNeeded();
    return full ? c.charge * 100 / full : c.charge;
}

int32_t MissingCharge(const Component& c, const TechnologyItem& type) { return type.ChargeNeeded() - c.charge; }

// A shield's mount side as the shield counts know it.
int32_t ShieldSide(const Component& c) { return c.mountSide < 0 || c.mountSide > 3 ? 0 : c.mountSide; }

// What one tactics step knows of the unit.
struct Situation {
    int32_t drives = 0;
    bool contacts = false;
    bool weaponsLow = false;
    int32_t shields = 0;
    bool travelling = false;
};

// A unit without generators that waits at a dock of its own is not travelling.
bool DockedAtHome(const SpaceObject* unit) {
    // The exact comparison guards the static_cast: an object with a further kind flag is not read
    // as a World.
    const SpaceObject* const world = OwnWorldBeneath(unit);
    return world && world->kindFlags == KindWorld && static_cast<const World*>(world)->spacedock;
}

Situation Assess(SpaceObject* unit, const Commander& c) {
    Situation s;
    ComponentSet* const set = unit->componentSet.get();
    s.drives = set ? static_cast<int32_t>(GetCategoryList(set, ListDrives).size()) : 0;
    s.contacts = unit->HasContacts(1) != 0;
    // Low means lacking more than a quarter of the full need. With a need of 100, a lack of 26 is
    // low and 25 is not; without weapons both sums are 0 and the test fails.
    s.weaponsLow = c.weaponCharge / 4 < c.weaponUnmet;
    if (set)
        for (const int8_t n : set->shieldsPerSide) s.shields += n;
    const bool generators = set && set->generators;
    const Navigator* const navigator = unit->navigator.get();
    // With generators the unit must be cruising or jumping and rank its drives at least level with
    // its weapons. Without generators drives and a navigator are enough, which is why the dock
    // test below has to take the waiting unit out again.
    s.travelling = s.drives > 0 && (c.weaponPriority <= c.drivePriority || !generators) && navigator &&
                   (navigator->cruiseStage != 0 || navigator->jumpState != 0 || !generators);
    if (s.travelling && !generators && DockedAtHome(unit)) s.travelling = false;
    return s;
}

// Without contacts the tactics run on every fifth call and re-sort each time. With contacts the
// countdown of 1 makes them run on the very next call, while energyCycle holds the re-sort to
// every second one: 2 goes to 1, then to 0, which re-sorts and starts again at 2.
void ScheduleTactics(Commander& c, bool contacts) {
    if (!contacts) {
        c.tacticsCountdown = 5;
        c.resortEnergy = 1;
        return;
    }
    c.tacticsCountdown = 1;
    if (c.energyCycle > 0) --c.energyCycle;
    if (c.energyCycle == 0) {
        c.energyCycle = 2;
        c.resortEnergy = 1;
    }
}

// Whether the drives are short of charge and whether they are ready enough to give way.
void DriveState(const Commander& c, bool* low, bool* ready) {
    if (c.weaponPriority < c.drivePriority) {
        *low = *ready = c.driveUnmet != 0;
        return;
    }
    *low = c.driveCharge / 4 < c.driveUnmet;
    // driveCharge - driveUnmet is the charge the drives hold now. Drives needing 40 and lacking 30
    // hold 10: ready in tier 2 (more than 6), but not in tier 1 (more than 12) nor in tier 0,
    // where a lack above a quarter rules it out.
    switch (ComputerSkillTier(0)) {
        case 0: *ready = !*low; break;
        case 1: *ready = c.driveCharge - c.driveUnmet > 12; break;
        case 2: *ready = c.driveCharge - c.driveUnmet > 6; break;
        default: *ready = false;
    }
}

// Moves at most one class per step. Travelling units put short drives first and stop there; the
// other choices need contacts, drives ready to give way, and a class that ranks above the drives.
// The return on zero drives also covers a unit without a component set, since Assess counts none
// for it.
void ChooseEnergyPriority(SpaceObject* unit, const Commander& c, const Situation& s, bool drivesReady) {
    ComponentSet* const set = unit->componentSet.get();
    if (s.drives == 0) return;
    if (s.travelling && c.driveUnmet != 0 && !GetCategoryList(set, ListEnergyUsers).empty()) {
        DrivesFirst(set);
        return;
    }
    if (!s.contacts || !drivesReady || s.travelling) return;
    bool weaponsFirst = (set->weaponsPerSide[0] || set->weaponsPerSide[1]) && s.weaponsLow &&
                        c.weaponPriority > c.drivePriority;
    bool shieldsFirst = s.shields != 0 && c.shieldUnmet > c.shieldCharge / 4 && c.defencePriority > c.drivePriority;
    if (weaponsFirst && shieldsFirst) {
        // When both classes qualify the shields win, unless the weapons rank higher than defence
        // and a 40 percent roll goes their way.
        if (c.defencePriority < c.weaponPriority && RandomPercent() < 40) shieldsFirst = false;
        else weaponsFirst = false;
    }
    if (weaponsFirst) {
        WeaponsBeforeDrives(set);
    } else if (shieldsFirst) {
        ShieldsBeforeDrives(set);
    } else if (!IsBlockedAgainst(unit, nullptr) && c.cloakUnmet != 0 && c.defencePriority > c.drivePriority &&
               c.shieldUnmet <= c.shieldCharge / 2 &&
               (c.cloakUnmet > c.cloakCharge / 4 || (c.driveUnmet == 0 && c.cloakUnmet < c.cloakCharge / 4))) {
        // The cloak comes last and only while the shields lack no more than half their need. It
        // must itself be short by more than a quarter, or by less than that with the drives full.
        CloakBeforeDrives(set);
    }
}

// Computer-run owners in tier 2 may do it on each step; in other tiers a starship rolls against
// its crew's experience and a unit that is no Starship never may. A human's units get this help in
// tier 0 alone.
bool MayTurnShields(SpaceObject* unit) {
    const Player* const owner = GetPlayer(unit->owner);
    if (!owner) return false;
    if (IsComputerRun(owner)) {
        if (ComputerSkillTier(0) == 2) return true;
        Starship* const ship = dynamic_cast<Starship*>(unit);
        return ship && RandomPercent() < StarshipExperiencePercent(ship);
    }
    return ComputerSkillTier(0) == 0;
}

// The shields of the side facing the combat target take charge from a strong shield elsewhere
// while none of them is charged to 51 %.
void TurnShields(SpaceObject* unit, const Commander& c, const Situation& s) {
    // Asked before the cheaper tests, so the experience roll is drawn even when one of them then
    // ends the step. Moving it behind them would change the sequence of random numbers.
    const bool allowed = MayTurnShields(unit);
    if (!allowed || s.shields <= 1 || !s.contacts || c.shieldUnmet == 0 || unit->kindLetter != 's') return;
    const SpaceObject* const target = unit->navigator ? unit->navigator->target : nullptr;
    if (!IsLiveObject(target)) return;
    ComponentSet* const set = unit->componentSet.get();
    const int32_t facing = GetAttackSide(target, unit);
    if (facing < 0 || facing > 3 || set->shieldsPerSide[facing] == 0) return;
    const std::vector<int8_t>& users = GetCategoryList(set, ListEnergyUsers);
    // The start values are the limits: a facing shield below 51 percent can be the weak one, and a
    // shield elsewhere must score above 50. An inactive shield elsewhere counts double, so 26
    // percent scores 52 and qualifies. With 20 and 35 percent on the facing side, and 60 and an
    // inactive 40 (80) elsewhere, the 40 changes places with the 20.
    int32_t weak = -1, weakest = 101, strong = -1, strongest = 50;
    for (size_t p = 0; p < users.size(); ++p) {
        const Component* const shield = GetComponent(set, users[p]);
        const TechnologyItem* const type = TypeOf(shield);
        if (!type || !Is(type->CategoryName(), "Shield")) continue;
        const int32_t pct = PercentCharged(*shield, *type);
        if (ShieldSide(*shield) == facing) {
            if (shield->inactive) continue;
            if (pct >= 51) return;
            if (pct < weakest) {
                weakest = pct;
                weak = static_cast<int32_t>(p);
            }
        } else if (const int32_t value = shield->inactive ? pct * 2 : pct; value > strongest) {
            strongest = value;
            strong = static_cast<int32_t>(p);
        }
    }
    // Both values are positions in the energy user list, not component indices.
    if (weak >= 0 && strong >= 0) SwapEnergyPriority(set, strong, weak);
}

int32_t DriveScore(const Commander& c, const Situation& s, int32_t missing) {
    // Low scores are served first, so the 200 taken off puts the drives of a travelling unit near
    // the front.
    return (4 - c.drivePriority) * missing - (s.travelling ? 200 : 0);
}

int32_t ShieldScore(const SpaceObject* unit, const Commander& c, const Component& shield, int32_t missing,
                    int32_t pct) {
    // Nearly empty shields move forward, nearly full ones far back. At defence priority 2 a shield
    // holding 2 of 40 scores 76 - 152 = -76, while one holding 32 of 40 scores 16 + 128 = 144.
    int32_t score = (4 - c.defencePriority) * missing;
    if (unit->IsStationary() && shield.mountSide < 2) score -= 10;
    // The middle limits sink as the style gets bolder: 35 and 50 percent for Defensive, 5 and 20
    // for Berserk.
    const int32_t band = (3 - c.playStyle) * 10;
    if (pct < 10) score -= 4 * missing;
    else if (pct < band + 5) score -= 2 * missing;
    else if (pct < band + 20) score -= missing;
    else if (pct > 75) score += 16 * missing;
    return score;
}

bool SomeSideHasTwoShields(const ComponentSet& set) {
    for (const int8_t n : set.shieldsPerSide)
        if (n > 1) return true;
    return false;
}

int32_t WeaponScore(const Commander& c, const Situation& s, const ComponentSet& set, const Component& weapon,
                    const WeaponType& type, int32_t missing, int32_t pct) {
    const int32_t shots = type.ShotsPerFiring() ? type.ShotsPerFiring() : 1;
    const int32_t damage = type.RollDamage(&weapon, 1) * shots / 10;
    // A strong weapon gets ahead by its damage. With weapon priority 1, a need of 20 and a damage
    // term of 5, an empty charge weapon scores 60 - 5 - 40 = 15; holding 16 it scores 12 - 5 + 64
    // = 71 and waits.
    int32_t score = (4 - c.weaponPriority) * missing - damage;
    if (!type.FixedDamage() && pct > 75) score += 16 * missing;
    else if (!type.FixedDamage() && weapon.charge == 0) score -= 2 * missing;
    else if (type.FixedDamage() && weapon.charge != 0) score -= damage + 100;
    // With the weapons short of charge a ship with doubled shields may leave them to the shields.
    if (s.weaponsLow && s.shields != 0 && SomeSideHasTwoShields(set) && Random(6 - c.playStyle) == 0) score = 0;
    return score;
}

// Sorts category list `list` by a score of each listed component, highest first.
template <class Score>
void SortListBy(ComponentSet* set, int32_t list, Score score) {
    const std::vector<int8_t>& entries = GetCategoryList(set, list);
    int32_t scores[MaxListed];
    const size_t count = entries.size() < MaxListed ? entries.size() : MaxListed;
    // Score i belongs to list position i, so all scores are taken before the sort moves anything.
    // An entry without a type scores 0.
    for (size_t i = 0; i < count; ++i) {
        const Component* const component = GetComponent(set, entries[i]);
        const TechnologyItem* const type = TypeOf(component);
        scores[i] = type ? score(*component, *type) : 0;
    }
    SortCategoryList(set, list, scores);
}

int32_t EnergyScore(const SpaceObject* unit, const Commander& c, const Situation& s, const Component& user,
                    const TechnologyItem& type) {
    const int32_t missing = MissingCharge(user, type);
    const int32_t pct = PercentCharged(user, type);
    const char* const category = type.CategoryName();
    if (Is(category, "Drive")) return DriveScore(c, s, missing);
    if (Is(category, "Cloak")) return unit->IsCelestialBody() ? 9999 : (4 - c.defencePriority) * missing;
    if (Is(category, "Shield")) return ShieldScore(unit, c, user, missing, pct);
    if (const WeaponType* const weapon = type.AsWeapon())
        return WeaponScore(c, s, *unit->componentSet, user, *weapon, missing, pct);
    return missing;
}

// The lowest score is charged first.
void ResortEnergyUsers(SpaceObject* unit, Commander& c, const Situation& s) {
    c.resortEnergy = 0;
    SortListBy(unit->componentSet.get(), ListEnergyUsers, [&](const Component& user, const TechnologyItem& type) {
        // The sort puts the highest first, so the subtraction turns the order round.
        return 10000 - EnergyScore(unit, c, s, user, type);
    });
}

// Higher means repaired sooner. Cloaks and shields lose weight as the style gets bolder, down to 0
// for Berserk, while weapons gain. A Balanced unit's weapon at condition 60 starts with 2 * 40 =
// 80; a generator at condition 20 gets 320, plus 80 more because its damage is above 75.
int32_t RepairScore(const SpaceObject* unit, const Commander& c, const Component& component,
                    const TechnologyItem& type) {
    const int32_t damage = 100 - ComponentCondition(component);
    const bool world = Is(unit->GetKindName(), "World");
    const char* const category = type.CategoryName();
    int32_t score = damage;
    if (Is(category, "Armor")) {
        score = 0;
    } else if (Is(category, "Computer")) {
        score = damage * (world ? 4 : 2);
    } else if (Is(category, "Drive")) {
        score = world ? 0 : damage * 4;
    } else if (Is(category, "Generator")) {
        score = damage * 4;
    } else if (Is(category, "Cloak")) {
        score = world ? 0 : (3 - c.playStyle) * damage;
    } else if (Is(category, "Shield")) {
        score = (3 - c.playStyle) * damage;
    } else if (const WeaponType* const weapon = type.AsWeapon()) {
        score = (c.playStyle + 1) * damage + weapon->RollDamage(&component, 1) * weapon->ShotsPerFiring() / 10;
        // A half-spent magazine costs 20 points, an empty one 40.
        if (weapon->Capacity() > 0) score -= component.roundsUsed * 40 / weapon->Capacity();
    }
    if (type.technology) score += 2 * type.technology->age;
    if (damage > 75) score += damage;
    return score;
}

// Whose sensors look out for a contact: a city sees with its world's. (Fighters are no objects of
// their own yet, so no carrier is asked.)
const SpaceObject* SensorsOf(const SpaceObject* object) {
    const World* const world = object->kindFlags == KindCity ? static_cast<const City*>(object)->world : nullptr;
    return world ? static_cast<const SpaceObject*>(world) : object;
}

}  // namespace

void CommanderTactics(SpaceObject* unit) {
    Commander* const c = unit ? unit->commander.get() : nullptr;
    if (!c || c->userEnergyOrder) return;
    if (c->tacticsCountdown != 0) --c->tacticsCountdown;
    const Situation s = Assess(unit, *c);
    ComponentSet* const set = unit->componentSet.get();
    if (set && c->tacticsCountdown <= 0) {
        ScheduleTactics(*c, s.contacts);
        bool drivesLow = false, drivesReady = false;
        DriveState(*c, &drivesLow, &drivesReady);
        // Once the artifact has been used the step ends with the energy order untouched. A re-sort
        // flag raised above stays up for the next call.
        if (s.travelling && drivesLow && s.weaponsLow && (s.contacts || (c->requestMask != 0 && Random(8) == 0)) &&
            UseArtifactByCode(GetPlayer(unit->owner), unit, "Rech"))
            return;
        ChooseEnergyPriority(unit, *c, s, drivesReady);
        TurnShields(unit, *c, s);
    }
    if (set && c->resortEnergy) ResortEnergyUsers(unit, *c, s);
}

void DamageControlOrder(SpaceObject* unit) {
    Commander* const c = unit ? unit->commander.get() : nullptr;
    ComponentSet* const set = unit ? unit->componentSet.get() : nullptr;
    if (!c || !set) return;
    // A new commander starts at 0, so the first call sorts at once and the next sort follows 60
    // calls later.
    if (c->repairCountdown != 0) --c->repairCountdown;
    if (c->repairCountdown != 0) return;
    c->repairCountdown = RepairOrderPeriod;
    SortListBy(set, ListArray, [&](const Component& component, const TechnologyItem& type) {
        return RepairScore(unit, *c, component, type);
    });
}

void AutoCloak(SpaceObject* unit) {
    Commander* const c = unit ? unit->commander.get() : nullptr;
    ComponentSet* const set = unit ? unit->componentSet.get() : nullptr;
    if (!c || !set || c->userCloakControl || !unit->HasContacts(0) || set->cloaks == 0 ||
        IsBlockedAgainst(unit, nullptr))
        return;
    Component* const cloak = FindReplaceableByClass(set, "Cloak", 2, 0);
    const auto* const type = cloak ? dynamic_cast<const CloakType*>(TypeOf(cloak)) : nullptr;
    if (!type || cloak->inactive) return;
    // Would the enemy still see the unit with the cloak on?
    const int8_t kept = unit->stealthBits;
    // The bits are set on trial so that IsBlockedAgainst answers as if the cloak were on. Both
    // ways out of the loop restore them; otherwise the unit would keep stealth it has not engaged.
    unit->stealthBits = static_cast<int8_t>(kept | type->CloakBitsGiven());
    for (int32_t i = 0; i < PtrListCount(&unit->contacts); ++i) {
        SpaceObject* const object = PtrListGetPtr<SpaceObject>(&unit->contacts, i);
        if (!object) continue;
        const SpaceObject* const reference = SensorsOf(object);
        // One contact is enough: one the unit may attack, nearer than 150, whose sensors the cloak
        // would defeat.
        if (UnitMayAttack(unit, object) && unit->IsCombatReady() && IsBlockedAgainst(unit, reference) &&
            DistanceBetween(unit, object) < 150) {
            unit->stealthBits = kept;
            type->CanEngageCloak(*cloak);
            return;
        }
    }
    unit->stealthBits = kept;
}
