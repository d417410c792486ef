/*
 * Decides which component of a unit to replace, give away or displace, and carries out the move.
 * The Find functions pick the lowest score as most worth replacing, while ChooseComponentToGive
 * and RateComponentForDesign pick the highest, so scores from the two kinds must not be mixed.
 * ComponentCodeToRefit asks CanSpareComponent first and only then chooses what to give.
 * RefitUnitComponent takes its victim from RateComponentForDesign and then scraps, removes, moves
 * or swaps it. Positions in the installed list serve as handles throughout, so an index should be
 * used before the set changes.
 */
#include "technology/component_refit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "combat/weapon_type.h"
#include "command/commander.h"
#include "galaxy/build_queue.h"
#include "galaxy/star_systems.h"
#include "galaxy/world.h"
#include "players/attack_detection.h"
#include "players/relations.h"
#include "shell/game_options.h"
#include "technology/components/power.h"
#include "technology/item_types.h"
#include "technology/research_state.h"
#include "galaxy/space_object.h"
#include "players/players.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/research.h"
#include "technology/technology_item.h"

namespace {

bool HasCode(const Component& c, const char* code) {
    // The inUse test comes before the type lookup, so a slot not in use matches no code.
    const TechnologyItem* const type = c.inUse ? ComponentType(c) : nullptr;
    return type && std::strcmp(type->code, code) == 0;
}

// Lower is more worth replacing. Components of one code share their type, so the type's own
// rating drops out of the comparison.
int32_t ReplacementScore(const Component& c) {
    // Each lost point of condition counts 100 and fully spent ammunition at most 400. A weapon at
    // condition 70 with 4 of 8 rounds used scores -3000 - 200 = -3200.
    int32_t score = -(100 - ComponentCondition(c)) * 100;
    const auto* const weapon = AsWeaponType(ComponentType(c));
    if (weapon && weapon->Capacity() != 0) score -= 4 * (c.roundsUsed * 100 / weapon->Capacity());
    return score;
}

bool OfClass(const Component* c, const char* className) {
    const TechnologyItem* const type = c && c->inUse ? ComponentType(*c) : nullptr;
    return type && std::strcmp(type->ClassName(), className) == 0;
}

// Here the types may differ, so the rating counts: a low-rated type goes before a high-rated one
// in equal condition. The component must be in use with a known type, which OfClass has checked
// for the caller.
int32_t ClassReplacementScore(const Component& c, const ResearchState* research) {
    const TechnologyItem* const type = ComponentType(c);
    const int32_t condition = ComponentCondition(c);
    int32_t score = type->rating - (100 - condition) * 100;
    // A rating of 500 at condition 40 gives 500 - 6000 - 1000 = -5500 - 1000 = -6500, so damage
    // usually outweighs the rating.
    if (condition < 50) score -= 1000;
    if (research && TechnologyItemKnownValue(research, type->serial) == 3) score -= 1000;
    if (type->AsWeapon())
        if (const int32_t capacity = GetAmmoCapacity(c); capacity != 0) score -= 4 * (c.roundsUsed * 100 / capacity);
    return score;
}

// Offers the replacement walk's components in order until consider stops it: the energy users
// in mode 2, else the installed ones, then (when not rating) the extras.
template <typename Consider>
void WalkReplaceable(ComponentSet* set, int32_t mode, int32_t rate, const Consider& consider) {
    // Mode 2 looks at the energy-user list alone and returns without the installed walk or the
    // extras.
    if (mode == 2) {
        for (const int8_t entry : GetCategoryList(set, ListEnergyUsers))
            if (consider(GetComponent(set, entry))) return;
        return;
    }
    for (int32_t i = 0; i < set->installed; ++i)
        if (consider(&set->components[static_cast<size_t>(i)])) return;
    // Extras are offered only when the first match will do; a rated search compares installed
    // components alone. An entry can be null, so consider has to accept a null pointer.
    if (!rate)
        for (const auto& extra : set->extras)
            if (consider(extra.get())) return;
}

}  // namespace

Component* FindReplaceableByClass(ComponentSet* set, const char* className, int32_t mode, int32_t rate) {
    // The owner is required even for an unrated search, so a set without a unit or a player finds
    // nothing.
    const Player* const owner = set && set->unit ? GetPlayer(set->unit->owner) : nullptr;
    if (!className || !owner) return nullptr;
    Component* best = nullptr;
    int32_t bestScore = 999999;
    // True when the walk can stop at this match.
    const auto consider = [&](Component* c) {
        if (!OfClass(c, className)) return false;
        // Without rating, the first match in walk order is the answer and the walk stops.
        if (!rate) {
            best = c;
            return true;
        }
        // Size 0 types are left out only here, in a rated search in mode 2; the unrated branch
        // above has already accepted them.
        if (ComponentType(*c)->Size() == 0 && mode == 2) return false;
        const int32_t score = ClassReplacementScore(*c, owner->research.get());
        // Strictly lower, so on a tie the component met first is kept.
        if (score < bestScore) {
            bestScore = score;
            best = c;
        }
        return false;
    };
    WalkReplaceable(set, mode, rate, consider);
    return best;
}

Component* FindComponentByCode(ComponentSet* set, const char* code, int32_t worthReplacing) {
    // An empty code is refused like a null one, before any component is compared.
    if (!set || !code || !*code) return nullptr;
    Component* best = nullptr;
    int32_t bestScore = 999999;
    for (int32_t i = 0; i < set->installed; ++i) {
        Component& c = set->components[static_cast<size_t>(i)];
        if (!HasCode(c, code)) continue;
        // Without worthReplacing the first installed match is returned, and the extras below are
        // searched only if there was none.
        if (!worthReplacing) return &c;
        const int32_t score = ReplacementScore(c);
        if (score < bestScore) {
            bestScore = score;
            best = &c;
        }
    }
    // A rated search ends here, so null means no installed copy even when an extra has the code.
    if (worthReplacing) return best;
    for (const auto& extra : set->extras)
        if (extra && HasCode(*extra, code)) return extra.get();
    return nullptr;
}

namespace {

bool CategoryIs(const TechnologyItem* type, const char* name) {
    return type && std::strcmp(type->CategoryName(), name) == 0;
}
bool ClassIs(const TechnologyItem* type, const char* name) {
    return type && std::strcmp(type->ClassName(), name) == 0;
}
// "DfFi" has the Fighter class but is not treated as a bay, the same exception PickCandidate
// makes.
bool IsFighterBay(const TechnologyItem* type) {
    return ClassIs(type, "Fighter") && std::strcmp(type->Code(), "DfFi") != 0;
}
bool IsShip(const SpaceObject* unit) { return unit && std::strcmp(unit->GetKindName(), "Ship") == 0; }

int32_t ItemStateOf(const Player* player, const TechnologyItem* type) {
    // Answers 0 without a player or research, which lets callers compare the state without
    // checking for null.
    return player && player->research ? TechnologyItemKnownValue(player->research.get(), type->serial) : 0;
}

bool Threatened(SpaceObject* owner, const Player* player) {
    // A ship is not counted as threatened here. Any other unit is when it has contacts, and a
    // world also when its system has attacks and the player holds a note of one there.
    if (IsShip(owner)) return false;
    if (owner->HasContacts(1)) return true;
    if (!(owner->kindFlags & KindWorld)) return false;
    const StarSystem* const system = GetStarSystem(owner->GetStarIndex());
    return system && system->attackCount != 0 && FindAttackNote(player, owner->GetStarIndex()) != nullptr;
}

}  // namespace

Component* FindReplaceableByCategory(ComponentSet* set, const char* category, int32_t mode, int32_t rate) {
    const Player* const owner = set && set->unit ? GetPlayer(set->unit->owner) : nullptr;
    if (!category || !owner) return nullptr;
    Component* best = nullptr;
    int32_t bestScore = 999999;
    const auto consider = [&](Component* c) {
        const TechnologyItem* const type = c && c->inUse ? ComponentType(*c) : nullptr;
        if (!CategoryIs(type, category)) return false;
        if (!rate) {
            best = c;
            return true;
        }
        if (type->Size() == 0 && mode == 2) return false;
        const int32_t condition = ComponentCondition(*c);
        int32_t score = type->rating - (100 - condition) * 100;
        // The penalty below condition 50 applies only in mode 2, while the class search applies it
        // in every mode.
        if (mode == 2 && condition < 50) score -= 1000;
        // A rating of 800 at condition 90 gives 800 - 1000 = -200, and an obsolete type drops to
        // -1200, so obsolete types tend to go first.
        if (ItemStateOf(owner, type) == ItemObsolete) score -= 1000;
        if (type->AsWeapon())
            if (const int32_t capacity = GetAmmoCapacity(*c); capacity != 0)
                score -= 4 * (c->roundsUsed * 100 / capacity);
        if (score < bestScore) {
            bestScore = score;
            best = c;
        }
        return false;
    };
    WalkReplaceable(set, mode, rate, consider);
    return best;
}

// A yes or no on whether the unit can do without a component of this kind, judged by the category
// of the code and not by whether the unit holds that very code. Giving to itself, an unknown code
// or a missing owner is refused.
int32_t CanSpareComponent(ComponentSet* set, SpaceObject* other, const char* code) {
    SpaceObject* const owner = set ? set->unit : nullptr;
    const TechnologyItem* const type = code ? FindTechnologyItem(code) : nullptr;
    Player* const player = owner ? GetPlayer(owner->owner) : nullptr;
    if (!owner || other == owner || !type || !player) return 0;
    const bool ship = IsShip(owner);
    World* const world = (owner->kindFlags & KindWorld) ? static_cast<World*>(owner) : nullptr;
    const int32_t queued = world ? CountQueuedItemsWithCode(world, code) : 0;
    const bool threatened = Threatened(owner, player);
    // The number of weapons or shields to hold back: 0 for a human player's unit that is not
    // threatened, otherwise 2.
    const int32_t need = player->human && !threatened ? 0 : 2;
    // Queued copies count towards the reserve only in peace; under threat just what is already
    // fitted counts.
    const int32_t extra = threatened ? 0 : queued;
    // One generator has to remain whoever the owner is, and the same goes for computers below; the
    // need computed above plays no part in either.
    if (CategoryIs(type, "Generator")) return set->generators < 2 ? 0 : 1;
    if (CategoryIs(type, "Computer")) return set->computers < 2 ? 0 : 1;
    if (CategoryIs(type, "Drive") && ship)
        return CategoryListLength(set, ListDrives, -1) < 2 || CanMove(set) == 1 ? 0 : 1;
    if (CategoryIs(type, "Weapon")) {
        // The number of pods is itself the answer, so any count above 0 means yes.
        if (ClassIs(type, "Assault")) return set->assaultPods;
        const int32_t weapons = set->weaponsPerSide[0] + set->weaponsPerSide[1] + extra;
        // With a need of 2, one fitted weapon plus one queued on an unthreatened world makes 2 and
        // passes; under threat the same world has 1 and refuses.
        return weapons < need ? 0 : 1;
    }
    if (CategoryIs(type, "Shield")) {
        if (world) {
            int32_t cities = extra;
            int32_t shields = 0;
            // Capped at 4 because shields are counted per side for sides 0 to 3, and the city
            // index is used as the side.
            const int32_t places = std::min(WorldSizeRating(world), 4);
            for (int32_t i = 0; i < places && i < PtrListCount(&world->cities); ++i) {
                const SpaceObject* const city = PtrListGetPtr<SpaceObject>(&world->cities, i);
                // A place with no city or a city not in its normal state adds neither a city nor
                // its shields.
                if (!city || !IsStateNormal(city)) continue;
                ++cities;
                shields += set->shieldsPerSide[i];
            }
            return need != 0 && shields <= cities && set->armor == 0 ? 0 : 1;
        }
        // Enough shields on one side suffice: with a need of 2, counts of 2 and 0 pass, while 1
        // and 1 refuse.
        return set->shieldsPerSide[0] < need && set->shieldsPerSide[1] < need ? 0 : 1;
    }
    // The last plate is held back whenever there is a need, unless a queued one makes up for it.
    // With no need it may go.
    if (CategoryIs(type, "Armor")) return need != 0 && set->armor + extra == 0 ? 0 : 1;
    // Reached by the remaining categories, and by a drive on a unit that is not a ship; these can
    // be spared freely.
    return 1;
}

// Finds the installed component best suited to stand in for the wanted code and returns its index,
// or -1. Only components of the same category compete. Mode 0 is the most lenient, mode 1 refuses
// obsolete types, and mode 2 accepts nothing but the wanted type itself.
int32_t ChooseComponentToGive(ComponentSet* set, SpaceObject* other, const char* code, int32_t mode) {
    SpaceObject* const owner = set ? set->unit : nullptr;
    if (owner && other == owner) return 0;
    const TechnologyItem* const wanted = code ? FindTechnologyItem(code) : nullptr;
    const Player* const player = owner ? GetPlayer(owner->owner) : nullptr;
    if (!wanted || !player) return -1;
    // Far below bestScore's start, so an excluded component cannot win even with every bonus
    // added.
    constexpr int32_t Excluded = -9999999;
    const auto* const wantedWeapon = AsWeaponType(wanted);
    int32_t best = -1;
    int32_t bestScore = -999999;
    for (int32_t i = 0; i < set->installed; ++i) {
        const Component& c = set->components[static_cast<size_t>(i)];
        const TechnologyItem* const type = c.inUse ? ComponentType(c) : nullptr;
        if (!type || std::strcmp(type->CategoryName(), wanted->CategoryName()) != 0) continue;
        const int32_t condition = ComponentCondition(c);
        int32_t score = type->rating - (100 - condition) * 100;
        if (condition < 50) score = Excluded;
        // The exact type gets a bonus of 2000, or 7000 in mode 2, where any other type is ruled
        // out.
        if (type == wanted) score += mode == 2 ? 7000 : 2000;
        else if (mode == 2) score = Excluded;
        if (mode != 2 && ItemStateOf(player, type) == ItemObsolete) {
            if (mode == 0) score -= 1000;
            else if (mode == 1) score = Excluded;
        }
        // Weapons need a finer match than their category. In mode 0 another type with rating 600
        // and condition 90 starts at -400; the same class, size, intercept ability and a shared
        // target class add 500 + 500 + 500 + 1000, giving 2100.
        if (CategoryIs(wanted, "Weapon") && score != Excluded) {
            const auto* const weapon = AsWeaponType(type);
            // A wanted "Bomb" rules out every weapon, so the result is then -1.
            if (std::strcmp(code, "Bomb") == 0) score = Excluded;
            else if (ClassIs(wanted, "Assault")) score = ClassIs(type, "Assault") ? score + 1000 : Excluded;
            else if (weapon && wantedWeapon) {
                if (std::strcmp(type->ClassName(), wanted->ClassName()) == 0) score += mode == 0 ? 500 : 1000;
                if (type->Size() == wanted->Size()) score += 500;
                // A large weapon is not given up for a wanted small one, whatever bonuses it has
                // gathered.
                if (wanted->Size() == 1 && type->Size() == 2) score = Excluded;
                if (score != Excluded) {
                    // Both must be able to intercept, or neither. A mismatch only misses the bonus
                    // in mode 0 and excludes the component in modes 1 and 2.
                    if ((weapon->InterceptStrength() != 0) == (wantedWeapon->InterceptStrength() != 0)) score += 500;
                    else if (mode != 0) score = Excluded;
                }
                if (score != Excluded && (weapon->targetRules & wantedWeapon->targetRules & 0x3800)) score += 1000;
            }
        }
        // The second test is needed because a bonus can be added after exclusion: a worn component
        // of the wanted type has -9999999 + 2000, no longer equal to Excluded but still far below
        // half of it.
        if (score == Excluded || score < Excluded / 2) continue;
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    return best;
}

const char* ComponentCodeToRefit(ComponentSet* set, SpaceObject* other, const char* code, int32_t mode) {
    // Asked first so that the reserve rules hold; choosing alone looks only at how well a
    // component fits.
    if (!CanSpareComponent(set, other, code)) return nullptr;
    const int32_t index = ChooseComponentToGive(set, other, code, mode);
    const Component* const c = index < 0 ? nullptr : GetComponent(set, index);
    // The result names the component that would be given, which in modes 0 and 1 may differ from
    // the code asked for.
    const TechnologyItem* const type = c && c->inUse ? ComponentType(*c) : nullptr;
    return type ? type->Code() : nullptr;
}

namespace {

// The working counts of a design rating; excluded components are taken off.
struct DesignCounts {
    int32_t weapons[2] = {};
    int32_t shields[4] = {};
    int32_t armor = 0, cloaks = 0, computers = 0, generators = 0;
    int32_t research = 0, riches = 0, production = 0, terraforming = 0;
    int32_t drives = 0;
};

bool Listed(const int8_t* indices, int32_t count, int32_t i) {
    // A null array lists nothing, so callers may pass null with any count.
    for (int32_t k = 0; indices && k < count; ++k)
        if (indices[k] == i) return true;
    return false;
}

int32_t SideOf(const Component& c, int32_t sides) {
    // A side outside the range counts as side 0, which keeps the result usable as an index into
    // the counts.
    return c.mountSide >= 0 && c.mountSide < sides ? c.mountSide : 0;
}

}  // namespace

// Finds the installed component that can best be displaced for the given code and returns its
// score, the highest winning. Spare copies, worse condition and a matching size raise a score;
// useful output lowers it. Invalid input returns 0 and a walk without any candidate returns
// -999999, so the reliable sign of success is outIndex.
int32_t RateComponentForDesign(ComponentSet* set, const char* code, int32_t* outIndex, int32_t* outSize,
                               const int8_t* excluded, int32_t excludedCount, int32_t flags) {
    // Set before any early return, because RefitUnitComponent reads the index without looking at
    // the score.
    if (outIndex) *outIndex = NoComponent;
    if (outSize) *outSize = 0;
    // No code: room is wanted for nothing in particular (a plan making space).
    const TechnologyItem* const fresh = code ? FindTechnologyItem(code) : nullptr;
    if ((code && !fresh) || !set || !set->unit) return 0;
    SpaceObject* const unit = set->unit;
    const bool world = unit->IsCelestialBody() != 0;
    const int32_t freshSize = fresh ? fresh->Size() : 0;

    DesignCounts n;
    n.weapons[0] = set->weaponsPerSide[0];
    n.weapons[1] = set->weaponsPerSide[1];
    for (int32_t s = 0; s < 4; ++s) n.shields[s] = set->shieldsPerSide[s];
    n.armor = set->armor;
    n.cloaks = set->cloaks;
    n.computers = set->computers;
    n.generators = set->generators;
    n.research = set->research;
    n.riches = set->riches;
    n.production = set->production;
    n.terraforming = set->terraforming;
    n.drives = CategoryListLength(set, ListDrives, -1);
    if (n.drives > 1 && HasUnitFlags(unit, 0x400)) --n.drives;
    // Taking the excluded components off first makes the scores describe the set as if they were
    // already gone, so the last remaining computer is not rated as a spare.
    for (int32_t k = 0; excluded && k < excludedCount; ++k) {
        const Component* const c = GetComponent(set, excluded[k]);
        const TechnologyItem* const type = c && c->inUse ? ComponentType(*c) : nullptr;
        if (!type) continue;
        if (CategoryIs(type, "Weapon")) --n.weapons[SideOf(*c, 2)];
        else if (CategoryIs(type, "Shield")) --n.shields[SideOf(*c, 4)];
        else if (CategoryIs(type, "Armor")) --n.armor;
        else if (CategoryIs(type, "Cloak")) --n.cloaks;
        else if (CategoryIs(type, "Computer")) --n.computers;
        else if (CategoryIs(type, "Generator")) --n.generators;
        else if (CategoryIs(type, "Drive")) --n.drives;
        else if (CategoryIs(type, "Research")) --n.research;
        else if (CategoryIs(type, "Riches")) --n.riches;
        else if (CategoryIs(type, "Production")) --n.production;
        else if (CategoryIs(type, "Terra")) --n.terraforming;
    }

    // The codes a docked ship's refit still means to fit: never displaced, once per listed code.
    std::vector<const char*> planned;
    if (world) {
        const World* const w = static_cast<const World*>(unit);
        SpaceObject* const served = w->servedUnit;
        const Commander* const commander = served ? served->commander.get() : nullptr;
        if (commander) {
            const PtrList& wanted = commander->targets[CommanderInstallCodes];
            // When the world serves itself its real free space is the limit, otherwise 2.
            int32_t room = served == unit ? GetFreeSpace(set) : 2;
            for (int32_t i = 0; i < PtrListCount(&wanted); ++i) {
                const char* const c = PtrListGetPtr<const char>(&wanted, i);
                const TechnologyItem* const type = c ? FindTechnologyItem(c) : nullptr;
                // The first code that is unknown or too big ends the list, so later codes get no
                // protection. With room 2 and three codes of size 1, the first two are planned and
                // the third is not.
                if (!type || type->Size() > room) break;
                room -= type->Size();
                planned.push_back(c);
            }
        }
    }
    const Player* const player = GetPlayer(unit->owner);
    if (!player) return 0;
    const bool computerRun = AutoPlay != 0 || !player->human;

    int32_t driveCharge = 0, weaponCharge = 0, storage = 0, shieldCharge = 0;
    // Sums what the remaining set draws and stores, as input for the power test below. Excluded
    // components are skipped, and so are drives on a celestial body and the charge of fighter
    // bays.
    for (int32_t i = 0; i < set->installed; ++i) {
        if (Listed(excluded, excludedCount, i)) continue;
        const Component& c = set->components[static_cast<size_t>(i)];
        const TechnologyItem* const type = c.inUse ? ComponentType(c) : nullptr;
        if (!type) continue;
        if (CategoryIs(type, "Drive") && !world) driveCharge += type->ChargeNeeded();
        else if (CategoryIs(type, "Weapon") && !IsFighterBay(type)) weaponCharge += type->ChargeNeeded();
        else if (CategoryIs(type, "Generator")) storage += static_cast<const GeneratorType*>(type)->GeneratorStorage();
        else if (CategoryIs(type, "Shield") || CategoryIs(type, "Cloak")) shieldCharge += type->ChargeNeeded();
    }
    const bool hostile = player->relations && GetHostileCount(player->relations.get()) > 0;

    int32_t best = -999999;
    // Holds the most displaceable generator met so far. It is used as an alternative when dropping
    // a power consumer would leave energy to spare.
    int32_t generatorScore = -99999;
    int32_t generatorIndex = -1;
    for (int32_t i = 0; i < set->installed; ++i) {
        if (Listed(excluded, excludedCount, i)) continue;
        const Component& c = set->components[static_cast<size_t>(i)];
        const TechnologyItem* const type = c.inUse ? ComponentType(c) : nullptr;
        if (!type) continue;
        int32_t isPlanned = 0;
        // Remembers position plus one so that 0 can mean not planned.
        for (size_t k = 0; k < planned.size(); ++k)
            if (planned[k] && std::strcmp(planned[k], type->Code()) == 0) {
                isPlanned = static_cast<int32_t>(k) + 1;
                break;
            }
        // The power test runs only once a spare generator has been met, so the result depends on
        // the order of the installed components.
        const bool candidate = generatorIndex >= 0;
        bool tested = false, outmatched = false;
        int32_t ratio = 0;
        // Whether the rest of the set could still be powered without this component.
        const auto balance = [&](int32_t& sum) {
            // Takes this component's charge off the caller's sum for the test and puts it back
            // afterwards, so the sums stay right for the rest of the walk.
            sum -= type->ChargeNeeded();
            outmatched = IsOutmatched(storage, weaponCharge, driveCharge, shieldCharge, &ratio) != 0;
            sum += type->ChargeNeeded();
            tested = true;
        };
        int32_t s = 0;
        const int32_t condition = ComponentCondition(c);
        if (CategoryIs(type, "Computer")) {
            s = 5000;
            // Each computer beyond the first adds 7000, or 2000 when the new item has size 2. With
            // three, that is 5000 + 14000 = 19000 or 5000 + 4000 = 9000, less the sensor value.
            if (n.computers > 1) s = 5000 + (n.computers - 1) * (freshSize == 2 ? 2000 : 7000);
            s -= static_cast<const ComputerType*>(type)->ComputerSensorValue();
        } else if (CategoryIs(type, "Drive")) {
            // A drive on a celestial body starts at 30000 and goes early; a ship's only drive
            // starts at 5000, and each further one adds 6000.
            s = (world ? 30000 : 5000) + (n.drives - 1) * 6000 - type->ChargeNeeded();
            if (!world && candidate && !isPlanned) balance(driveCharge);
        } else if (CategoryIs(type, "Stealth") || CategoryIs(type, "Cloak")) {
            s = n.cloaks * (world ? 10000 : 7500);
            // With no cloak left in the count the product is 0, and this base keeps the score in
            // line with the other categories.
            if (s == 0) s = 6500;
            if (CategoryIs(type, "Cloak")) {
                s -= static_cast<const CloakType*>(type)->CloakBitsGiven();
                if (!world && !isPlanned && candidate) balance(shieldCharge);
            } else if (const auto* const stealth = dynamic_cast<const StealthType*>(type)) {
                s -= stealth->StealthBitsGiven();
            }
        } else if (CategoryIs(type, "Sensor") || CategoryIs(type, "Detector")) {
            const auto* const sensor = dynamic_cast<const SensorType*>(type);
            s = 7000 - (sensor ? sensor->SensorBitsGiven() : 0);
        } else if (CategoryIs(type, "Shield")) {
            const int32_t onSide = n.shields[SideOf(c, 4)];
            const int32_t limit = world ? 4 : 2;
            // Only shields above the limit for their side raise the score: four on one side of a
            // ship give 6000 + 2 * 2000 = 10000, two give 6000.
            s = onSide > limit ? 6000 + (onSide - limit) * 2000 : 6000;
            s -= type->ChargeNeeded();
            if (!isPlanned && candidate) balance(shieldCharge);
        } else if (CategoryIs(type, "Armor")) {
            s = n.armor > 1 ? 5500 + (n.armor - 1) * 2000 : 5500;
            // Tests the divisor first, since a damage unit of 0 would divide by zero.
            s -= type->DamageUnit() ? type->Durability() / type->DamageUnit() : 0;
        } else if (CategoryIs(type, "Weapon")) {
            const auto* const weapon = AsWeaponType(type);
            const int32_t weapons = n.weapons[0] + n.weapons[1];
            s = 6000;
            if (weapons > 1)
                s = (freshSize == 2 && type->Size() == 2 ? 7000 : 6000) + (weapons - 1) * 500;
            const bool fighter = IsFighterBay(type);
            if (fighter) s -= 100 - condition;
            else if (ClassIs(type, "Bomb")) s = world ? s + (hostile ? -800 : 500) : 3000;
            else if (ClassIs(type, "Assault")) s = (flags & 2) ? (type->Size() - 1) * 500 + 30000 : -9999;
            if (const int32_t capacity = GetAmmoCapacity(c); capacity != 0) {
                const int32_t used = c.roundsUsed * 50 / capacity;
                s += 10 - used;
                // More than 8 on this scale of 50 ends the protection: 2 of 10 rounds used gives
                // 10, so the weapon is no longer treated as planned.
                if (used > 8) isPlanned = 0;
            }
            if (weapon)
                s -= weapon->ShotsPerFiring() * weapon->RollDamage(&c, 1) * 2 + weapon->InterceptStrength() / 8;
            if (!fighter && !isPlanned && candidate) balance(weaponCharge);
        } else if (CategoryIs(type, "Generator")) {
            // Spare generators add 750 each, much less than spare computers or drives, and storage
            // lowers the score, so the weakest one is offered first.
            s = n.generators > 1 ? 5000 + (n.generators - 1) * 750 : 5000;
            s -= static_cast<const GeneratorType*>(type)->GeneratorStorage();
        } else if (!world) {
            // On a ship, categories not handled above are displaced ahead of normally rated
            // equipment; the branches below apply to celestial bodies alone.
            s = 20000;
        } else if (CategoryIs(type, "Research")) {
            s = computerRun && n.research <= ComputerSkillTier(0) ? 100 : 0;
        } else if (CategoryIs(type, "Riches")) {
            // The second gate is a counter no rule sets yet: it stays 0.
            constexpr int32_t richesCounter = 0;
            if (player->wealthy) s = n.riches * 20000;
            else if (richesCounter == 0) s = n.riches * 7000;
            else s = CategoryIs(fresh, "Riches") ? -9999 : n.riches * 3000;
        } else if (CategoryIs(type, "Production")) {
            s = computerRun && n.production <= ComputerSkillTier(0) ? 100 : 0;
        } else if (CategoryIs(type, "Terra")) {
            // While there are fewer terraforming components than the planet type's number they are
            // held back; from that number on they are among the first to go.
            s = n.terraforming < static_cast<const World*>(unit)->PlanetType() ? -9999 : 50000;
        }
        s -= CategoryIs(type, "Weapon") ? type->rating / 100 : 5;
        // Wear raises the score by 2 a point, so condition 40 adds 120.
        s += (100 - condition) * 2;
        // A badly worn component loses its planned status and can be displaced even if its code is
        // still wanted.
        if (condition < 21) isPlanned = 0;
        if (c.destroyed) {
            s += 10000;
            isPlanned = 0;
        }
        if (c.inactive) s += 100;
        // An exact fit is preferred: it frees just the room needed, worth 700 for size 2 and 200
        // for other sizes.
        if (type->Size() == freshSize) s += freshSize == 2 ? 700 : 200;

        if (isPlanned) {
            // Clears the entry so that it protects a single component; a second installed copy of
            // the same code is rated normally unless the code was listed twice.
            planned[static_cast<size_t>(isPlanned - 1)] = nullptr;
            continue;
        }
        // The only generator is not offered in place of a consumer, though it still competes with
        // its own score below.
        if (CategoryIs(type, "Generator") && s > generatorScore && n.generators > 1) {
            generatorScore = s;
            generatorIndex = i;
        }
        // When power would be left over, the spare generator goes instead of the consumer. With a
        // generator score of 5200, a best of 5900 and s of 6000, best becomes 6200, and the test
        // below then leaves the consumer alone.
        if (s > best && tested && !outmatched && ratio > 15 && best < generatorScore + 1000 && generatorIndex >= 0) {
            best = generatorScore + 1000;
            if (outIndex) *outIndex = generatorIndex;
            if (outSize) *outSize = 1;
        }
        if (s > best) {
            best = s;
            if (outIndex) *outIndex = i;
            if (outSize) *outSize = type->Size();
        }
    }
    return best;
}

namespace {

// Moves component index of the set into the other unit's stock, or, given a component of the
// other unit, swaps the two. 1 done.
int32_t TransferComponent(ComponentSet* set, SpaceObject* other, int32_t index, int32_t otherIndex) {
    ComponentSet* const to = other ? other->componentSet.get() : nullptr;
    Component* const c = to ? GetComponent(set, index) : nullptr;
    if (!c || !c->inUse) return 0;
    // A copy by value, because the slot is given up while its contents are still needed for
    // AddComponent.
    const Component moving = *c;
    // The value -999 asks for a one-way move; any other index names the component to swap with.
    if (otherIndex != -999) {
        Component* const theirs = GetComponent(to, otherIndex);
        if (!theirs || !theirs->inUse) return 0;
        const Component coming = *theirs;
        // Both components come out before either goes in, so each set has the freed room when its
        // new component arrives.
        RemoveComponent(to, otherIndex, 1);
        RemoveComponent(set, index, 1);
        AddComponent(to, moving.typeIndex, moving.valueA, moving.valueB, 0, moving.damage, &moving, 0);
        AddComponent(set, coming.typeIndex, coming.valueA, coming.valueB, 0, coming.damage, &coming, 0);
        return 1;
    }
    // Added before it is removed, so when the other unit cannot take it the component stays where
    // it was.
    if (AddComponent(to, moving.typeIndex, moving.valueA, moving.valueB, 0, moving.damage, &moving, 0) == NoComponent)
        return 0;
    RemoveComponent(set, index, 1);
    return 1;
}

}  // namespace

// Makes room in a set for the given code by displacing the component RateComponentForDesign names.
// A code of null frees room for nothing in particular. It returns 0 when no component could be
// named, which also covers a null set, because the type is then missing before set->unit is read.
int32_t RefitUnitComponent(ComponentSet* set, const char* code, SpaceObject* other, int32_t flags, int32_t scrap) {
    int32_t index = NoComponent;
    int32_t size = 0;
    RateComponentForDesign(set, code, &index, &size, nullptr, 0, flags);
    Component* const chosen = index == NoComponent ? nullptr : GetComponent(set, index);
    const TechnologyItem* const type = chosen && chosen->inUse ? ComponentType(*chosen) : nullptr;
    if (!type) return 0;
    SpaceObject* const owner = set->unit;
    // A celestial body scraps the component on itself, whatever other and scrap say.
    if (owner->IsCelestialBody()) {
        ScrapComponent(static_cast<World*>(owner), index, nullptr);
        return 1;
    }
    if (!other) {
        RemoveComponent(set, index, 0);
        return 1;
    }
    World* const place = (other->kindFlags & KindWorld) ? static_cast<World*>(other) : nullptr;
    // With a world at hand the component is scrapped there on behalf of its owner; otherwise it is
    // just removed.
    const auto scrapIt = [&] {
        if (place) ScrapComponent(place, index, owner);
        else RemoveComponent(set, index, 0);
    };
    if (scrap) {
        scrapIt();
        return 1;
    }
    const TechnologyItem* const fresh = code ? FindTechnologyItem(code) : nullptr;
    const int32_t freshSize = fresh ? fresh->Size() : 0;
    ComponentSet* const stock = other->componentSet.get();
    const int32_t room = stock ? GetFreeSpace(stock) : 0;
    // True when the chosen component does not fit, or when it fits exactly but the stock has less
    // room than the new item's size: room 1, chosen size 1 and new size 2.
    if (room < type->Size() || (room <= type->Size() && room < freshSize)) {
        Component* const theirs = stock && fresh ? FindComponentByCode(stock, code, 0) : nullptr;
        // A swap needs equal sizes, so that each fits where the other was, and different classes,
        // so that a component is not traded for one of its own class.
        if (theirs && type->Size() == freshSize && std::strcmp(type->ClassName(), fresh->ClassName()) != 0) {
            TransferComponent(set, other, index, theirs->index);
            // The swap has already put the wanted component into the set, and 0 is returned here,
            // unlike the paths that leave a free place.
            return 0;
        }
        scrapIt();
        return 1;
    }
    TransferComponent(set, other, index, -999);
    return 1;
}

// Moves the first installed component with this code to the other unit, without rating or a check
// on whether it can be spared; CanSpareComponent is the place for that question.
int32_t TransferComponentByCode(ComponentSet* set, SpaceObject* other, const char* code) {
    ComponentSet* const to = other ? other->componentSet.get() : nullptr;
    if (!set || !to || !code || other == set->unit) return 0;
    for (int32_t i = 0; i < set->installed; ++i) {
        // Copied by value so that the data handed to AddComponent does not depend on the slot.
        const Component c = set->components[static_cast<size_t>(i)];
        const TechnologyItem* const type = ComponentType(c);
        if (!type || std::strcmp(type->Code(), code) != 0) continue;
        // A refusal ends the search and leaves the component installed, because it is removed only
        // after the other unit has taken it.
        if (AddComponent(to, c.typeIndex, c.valueA, c.valueB, 0, c.damage, &c, 0) == NoComponent) return 0;
        RemoveComponent(set, i, 1);
        return 1;
    }
    return 0;
}
