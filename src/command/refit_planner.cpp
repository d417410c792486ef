/*
 * Plans what a dock should install in, swap on or take out of a ship or world, and writes it to
 * the commander's lists. PlanRefit drives one pass over a shared Planner: Inputs gathers the
 * situation and clears the old plan, Survey sorts the fitted parts into kept, to replace and to
 * remove, WorthPlanning may end the call, and Build turns marks, missing essentials and a weighted
 * random Fill into entries. A running figure for free space links the steps: marking a part gives
 * space back and adding an entry takes it.
 */
#include "command/refit_planner.h"

#include <cstring>

#include "combat/weapon_type.h"
#include "command/commander.h"
#include "command/service_requests.h"
#include "engine/random.h"
#include "galaxy/build_queue.h"
#include "galaxy/planets.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "players/player_survival.h"
#include "players/player_technology.h"
#include "players/players.h"
#include "players/relations.h"
#include "shell/game_options.h"
#include "technology/component_candidates.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/item_types.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/technology.h"
#include "technology/technology_item.h"
#include "technology/weapon_set.h"

namespace {

constexpr uint32_t RuleFlag400 = 0x400, RuleFlagA = 0x800, RuleFlagB = 0x1000, RuleFlagC = 0x2000;
constexpr int32_t KindCount = 12;
// These values index Planner::weights, so their count must equal KindCount. FillNone3 and
// FillNone10 just hold their places: Fill gives them no weight, so a draw cannot land on them.
enum FillKind { FillA, FillB, FillC, FillNone3, FillShield, FillArmor, FillCloak, FillSensor, FillStealth,
                FillDetector, FillNone10, FillBomb };

// Remembers the lowest-scoring kept component of one kind, the one Build gives up when the unit
// has more than it needs. For research, riches and production buildings Survey fills the fields
// directly and leaves the score alone.
struct Weakest {
    const char* code = nullptr;
    int32_t index = -1;
    int32_t score = 0;
    const TechnologyItem* type = nullptr;
    // The first offer is taken whatever its score, so scores below zero work; a tie keeps the
    // component met earlier.
    void Offer(const TechnologyItem* t, int32_t at, int32_t value) {
        if (type && value >= score) return;
        type = t;
        code = t->Code();
        index = at;
        score = value;
    }
};

bool Is(const TechnologyItem* t, const char* category) { return std::strcmp(t->CategoryName(), category) == 0; }
bool IsClassName(const TechnologyItem* t, const char* name) { return std::strcmp(t->ClassName(), name) == 0; }
// An absent or unknown code has size 0 and so passes a test for fitting the free space; a caller
// that must have an item has to test the code as well.
int32_t TypeSize(const char* code) {
    const TechnologyItem* const t = code ? FindTechnologyItem(code) : nullptr;
    return t ? t->Size() : 0;
}
// A missing item, or one without a technology, gets age 0, so it compares as older than a
// candidate of age 1 or more.
int32_t AgeOf(const TechnologyItem* t) { return t && t->technology ? t->technology->age : 0; }
int32_t AgeOf(const char* code) { return AgeOf(code ? FindTechnologyItem(code) : nullptr); }

int32_t WeaponFlags(const TechnologyItem* t) {
    const WeaponType* const w = t->AsWeapon();
    return w ? static_cast<int32_t>(w->targetRules) : 0;
}
// Like the readers below it, this gives 0 for a type of another class, so Survey can add up values
// without testing the class first.
int32_t GeneratorOutput(const TechnologyItem* t) {
    const auto* const g = dynamic_cast<const GeneratorType*>(t);
    return g ? g->GeneratorOutput() : 0;
}
int32_t DriveSpecial(const TechnologyItem* t) {
    const auto* const d = dynamic_cast<const DriveType*>(t);
    return d ? d->DriveJumpCapable() : 0;
}
// Whole-number halving: a sensor value of 10 or 11 gives level 5, the level at which this planner
// treats separate sensors as surplus.
int32_t ComputerLevel(const TechnologyItem* t) {
    const auto* const c = dynamic_cast<const ComputerType*>(t);
    return c ? c->ComputerSensorValue() / 2 : 0;
}
// Survey gathers these bits into sensorMask and stealthMask, and Fill reads them there: bit 0
// stands for EnIn or InSt, bit 1 for EnRa or RaSt, and a kind whose bit is set is not planned
// again.
int32_t KindBit(const TechnologyItem* t) {
    if (const auto* const s = dynamic_cast<const SensorType*>(t)) return s->SensorBitsGiven();
    if (const auto* const s = dynamic_cast<const StealthType*>(t)) return s->StealthBitsGiven();
    return 0;
}
// DfFi shares the class name but is not treated as a bay. A bay's charge is left out of
// weaponCharge, so it does not weigh on the power test.
bool IsBay(const TechnologyItem* t) { return IsClassName(t, "Fighter") && std::strcmp(t->Code(), "DfFi") != 0; }

// One call's working state; nothing of it outlives the call.
struct Planner {
    SpaceObject* unit = nullptr;
    Commander* c = nullptr;
    Player* owner = nullptr;
    ResearchState* research = nullptr;
    ComponentSet* set = nullptr;
    World* world = nullptr;  // the unit itself, when it is a world
    Starship* ship = nullptr;
    bool isWorld = false, metRaces = false, inContact = false, overOwnWorld = false, computerRun = false;
    bool autoUpgrade = false, missionFrom5 = false, missionFrom4 = false, capture = false, mayPlan = false;
    bool upgradeMode = false, worldDefending = false, forMission = false;
    // budget is how many parts a call may mark just for being outdated; needed replacements do not
    // draw on it. nested also becomes 1 when the armament count and free space together are below
    // 3, which turns off the age comparison of weapons in Survey.
    int32_t stealthLimit = 60, budget = 0, nested = 0, hostiles = 0, places = 0;
    // Free space as the plan would leave it, in units of item size. It may go below zero after an
    // entry is added; MakeRoom then frees space or takes the entry back.
    int32_t space = 0;
    // Parts in replacements are to be swapped if Build finds something that fits; those in
    // removals just come out. Both hold a code and the component's index side by side.
    RefitPair replacements, removals;
    RefitCounters k;
    Weakest generator, drive, computer, cloak, weapon, bestRiches, bestResearch, bestProduction;
    bool topComputer = false, hasArmor = false, hasShield = false, exchanged = false;
    const char* candB = nullptr;
    const char* candC = nullptr;
    // Age and size of the newer of candB and candC, with bestFromC telling which list it came
    // from; on equal ages candB holds the place.
    int32_t bestAge = 0, bestSize = 0;
    bool bestFromC = false;
    const char* buildOrder = nullptr;  // the world's usable build order
    const char* bestGenerator = nullptr;
    const char* bestComputer = nullptr;
    const char* bestDrive = nullptr;
    const char* armorCode = nullptr;
    int32_t armorFound = 0;
    const char* shieldPick = nullptr;
    bool hasA = false, hasB = false, hasC = false, wantsProtection = false;
    bool outmatched = false;
    int32_t ratio = 0;
    int32_t weights[KindCount] = {};

    PtrList& Installs() { return c->targets[CommanderInstallCodes]; }
    // Callers number the profile bytes from 1 while the array starts at 0, so byte 0 must not be
    // asked for.
    int32_t Profile(int32_t byte) const { return c->refitProfile[byte - 1]; }

    // The three lists run in parallel, one entry in each per install, so replaced is appended even
    // when null and MakeRoom has to remove from all three. An unknown code changes nothing. The
    // size is charged without a test for fit, so space can drop below zero here.
    void Add(const char* code, uint8_t operation, const char* replaced = nullptr) {
        const TechnologyItem* const t = code ? FindTechnologyItem(code) : nullptr;
        if (!t) return;
        PtrListAppend(&Installs(), reinterpret_cast<uintptr_t>(t->Code()));
        PtrListAppend(&c->targets[CommanderReplacedCodes], reinterpret_cast<uintptr_t>(replaced));
        ByteArrayAppend(&c->planOperations, operation);
        space -= t->Size();
    }
    // adding is 1 to count a part into the plan's totals and 0 to take it out again; the weapon
    // exchange in Build uses both, one after the other.
    void Tally(const char* code, int32_t adding) {
        if (const TechnologyItem* const t = code ? FindTechnologyItem(code) : nullptr)
            TallyPlannedComponent(unit, t, adding, k);
    }
    // Room for the entry just added; when none can be made the entry is withdrawn again (false),
    // for a dock could never fit it and the unit would come back for it for ever.
    bool MakeRoom(const char* code = nullptr) {
        // The helper may raise space through the pointer. If the result is still negative, the
        // newest entry is undone: its size returns and, when code was passed, its tally is
        // reversed. Example: space 1 and an entry of size 4 leave -3; freeing 2 gives -1, so the
        // entry goes and space becomes 3.
        MakeRoomForPlan(unit, &space, Profile(11), replacements, removals, k);
        if (space >= 0) return true;
        const int32_t last = PtrListCount(&Installs()) - 1;
        const TechnologyItem* const t = last >= 0 ? FindTechnologyItem(PtrListGetPtr<const char>(&Installs(), last)) : nullptr;
        if (!t) return false;
        PtrListRemoveAt(&Installs(), last);
        PtrListRemoveAt(&c->targets[CommanderReplacedCodes], last);
        ByteArrayRemoveAt(&c->planOperations, last);
        space += t->Size();
        if (code) TallyPlannedComponent(unit, t, 0, k);
        return false;
    }
    // The test sees just the plan's own power and charge totals, so it has to be run again after
    // one of them changes if outmatched and ratio are to be current.
    void Outmatch() {
        outmatched = IsOutmatched(k.power, k.weaponCharge, k.driveCharge, k.shieldCharge, &ratio) != 0;
    }
    int32_t ProtectionTotal() const { return k.protection[0] + k.protection[1] + k.protection[2] + k.protection[3]; }
    // Sides 0 and 1 of a ship; the first four normal cities of a world.
    int32_t PlacesToProtect(bool* list) const {
        int32_t n = 0;
        for (int32_t i = 0; i < 4; ++i) list[i] = false;
        if (!isWorld) {
            list[0] = list[1] = true;
            return 2;
        }
        // Slots keep the city's own index, so a lost city leaves its slot false without shifting
        // the ones after it; protection[i] is read with the same i.
        for (int32_t i = 0; i < PtrListCount(&world->cities) && i < 4; ++i) {
            const SpaceObject* const city = PtrListGetPtr<SpaceObject>(&world->cities, i);
            if (city && city->lifeState == LifeNormal) list[i] = true, ++n;
        }
        return n;
    }
    // Frees the space but leaves the counters alone: the caller must lower the matching count, and
    // the charge where there is one.
    void Remove(Weakest& w) {
        removals.Append(w.code, w.index);
        space += w.type->Size();
    }
};

// Steps 1-19 of the inputs: false when the call ends with no plan.
bool Inputs(Planner& p, int32_t forMission, int32_t nested) {
    SpaceObject* const unit = p.unit;
    p.isWorld = unit->kindFlags == KindWorld;
    if (!p.owner) return false;
    p.world = p.isWorld && unit->kindLetter == 'w' ? static_cast<World*>(unit) : nullptr;
    // Later steps dereference p.world wherever isWorld is set, so a world of another letter has to
    // stop here.
    if (p.isWorld && !p.world) return false;
    p.ship = unit->kindLetter == 's' ? static_cast<Starship*>(unit) : nullptr;
    Relations* const relations = p.owner->relations.get();
    p.metRaces = p.isWorld && GetRacesMet(relations) > 0;
    p.inContact = unit->HasContacts(1) != 0;
    p.stealthLimit = p.inContact ? 80 : 60;
    const SpaceObject* const beneath = GetPlanetBeneath(unit);
    p.overOwnWorld = beneath && (beneath->kindFlags & KindWorld) && beneath->owner == unit->owner;
    p.computerRun = AutoPlay || !p.owner->human;
    // Automation serves a human's unit at home: the world itself, or a ship over one of its
    // owner's worlds. Build then skips the weapon, protection and thinning steps and the fill, and
    // mainly swaps what Survey marked.
    p.autoUpgrade = !p.computerRun && HasAutomation(p.owner, 64) && (p.isWorld || p.overOwnWorld);
    p.budget = p.isWorld ? 2 : p.autoUpgrade ? 100 : 4;
    const int32_t pending = p.c->pendingMission, current = p.c->mission;
    p.missionFrom5 = pending >= MissionPatrol || current >= MissionPatrol;
    p.missionFrom4 = pending >= MissionExplore || current >= MissionExplore;
    p.capture = pending == MissionCapture || current == MissionCapture;
    p.forMission = forMission != 0;
    p.mayPlan = p.autoUpgrade || !p.c->keepFit;
    if (!p.isWorld && p.mayPlan && p.missionFrom5 && p.forMission) {
        // A ship on a mission from MissionPatrol up is not refitted while in contact, nor once it
        // has reached the target star, unless it is over its own world there. Until such a mission
        // is the current one, the star comes from the pending target.
        const int32_t star = current < MissionPatrol ? p.c->pendingTarget.star : p.c->destination.star;
        const bool atTarget = unit->GetStarIndex() == star;
        if (!p.autoUpgrade && (p.inContact || (atTarget && !p.overOwnWorld))) p.mayPlan = false;
    }
    // The old plan goes here, ahead of the tests that follow, so a call that ends further down
    // leaves the commander with no plan at all. The returns above this point keep the old one.
    p.c->ClearServicePlan(unit);
    for (PtrList& list : p.c->targets) PtrListClear(&list);
    ByteArrayClear(&p.c->planOperations);
    p.bestGenerator = BestGeneratorCode(p.owner);
    p.bestComputer = BestComputerCode(p.owner);
    p.bestDrive = BestDriveCode(p.owner);
    p.space = GetFreeSpace(p.set);
    p.places = p.set->places;
    p.worldDefending = p.isWorld && p.inContact;
    // Launch space counts as one weapon per two units, and those weapons stand in for both the B
    // and the C kind. Example: a launch space of 6 gives weapons 3 and sets flagWeapons[1] and
    // flagWeapons[2] to 3.
    p.k.weapons = UnitLaunchSpace(p.set) / 2;
    if (p.k.weapons) p.k.flagWeapons[1] = p.k.flagWeapons[2] = p.k.weapons;
    const int32_t fighters = CountArmament(p.set, 1);
    p.nested = nested;
    if (nested == 0 && fighters + p.space < 3) p.nested = 1;
    p.hostiles = GetHostileCount(relations);
    if (p.isWorld && p.hostiles) p.forMission = false;
    p.upgradeMode = p.mayPlan && !p.forMission;
    // Away from home, a ship that is neither on nor being called for a mission upgrades on a 25%
    // roll. Over its own world it upgrades whenever planning is allowed. A world tosses for it,
    // and mayPlan has no say in that.
    if (!p.isWorld && !p.overOwnWorld) {
        if (!p.autoUpgrade && !p.forMission && !p.missionFrom5 && p.mayPlan) p.upgradeMode = RandomPercent() < 25;
    } else if (!p.isWorld) {
        p.forMission = false;
        p.upgradeMode = p.mayPlan;
    } else {
        p.upgradeMode = RandomPercent() < 50;
    }
    // 99 is passed where Fill passes the free space, so these show what the research offers rather
    // than what fits now.
    p.candB = PickCandidateFromListB(p.research, 99, 0, nullptr);
    p.candC = PickCandidateFromListC(p.research, 99, 0, nullptr);
    if (const TechnologyItem* const b = p.candB ? FindTechnologyItem(p.candB) : nullptr;
        b && b->technology && b->technology->age > p.bestAge) {
        p.bestAge = b->technology->age;
        p.bestSize = b->Size();
    }
    if (const TechnologyItem* const cc = p.candC ? FindTechnologyItem(p.candC) : nullptr;
        cc && cc->technology && cc->technology->age > p.bestAge) {
        p.bestAge = cc->technology->age;
        p.bestSize = cc->Size();
        p.bestFromC = true;
    }
    if (p.world && p.world->pendingItem) {
        const char* const order = p.world->pendingItem;
        const bool colony = std::strncmp(order, "Col", 3) == 0;
        // A world in contact holds its order back, except for a human's colony order. An order
        // held back, or too dear for the owner's cash, stays in pendingItem for a later call; one
        // whose target no longer qualifies is dropped.
        if (!p.worldDefending || (p.owner->human && colony)) {
            bool stays = true;
            if (std::strcmp(order, "Rout") == 0) {
                stays = StarSystemOwner(GetStarSystem(p.world->pendingPlace.star)) == 0;
            } else if (colony) {
                SpaceObject* const target = p.world->pendingPlace.object;
                stays = target && IsLiveObject(target) && target->kindLetter == 'p' &&
                        static_cast<const Planet*>(target)->CanColonizePlanet(p.owner->id);
            }
            if (!stays) {
                p.world->pendingItem = nullptr;
            } else {
                const TechnologyItem* const item = FindTechnologyItem(order);
                const int32_t cost = item ? item->Cost() : 10000;
                if (p.owner->cash >= cost) p.buildOrder = order;
            }
        }
    }
    // A human's unit without automation goes on just for a build order, which Build enters before
    // it returns early.
    return p.computerRun || p.autoUpgrade || p.buildOrder;
}

// The part's size is counted as free at once, before anything is chosen to fill it, so Build must
// take that space back when the part stays after all.
void Mark(Planner& p, const TechnologyItem* t, const Component& component, bool toReplacements) {
    RefitPair& pair = toReplacements ? p.replacements : p.removals;
    pair.Append(t->Code(), component.index);
    p.space += t->Size();
}

// The survey of the installed components.
void Survey(Planner& p) {
    bool packRocketTaken = false;
    int32_t generatorsMarkedWithBudget = 0;
    const bool toReplace = p.autoUpgrade;
    for (int32_t i = 0; i < p.set->installed; ++i) {
        const Component& component = p.set->components[static_cast<size_t>(i)];
        const TechnologyItem* const t = ComponentType(component);
        // A destroyed part is passed over, so it counts as missing and the mandatory steps of
        // Build can plan another of its kind.
        if (!t || component.destroyed) continue;
        const int32_t damage = 100 - ComponentCondition(component);
        // A known value of 3 marks the type as outdated. A world in contact ignores this, so it
        // does not give up working parts for their age at such a time.
        bool outdated = TechnologyItemKnownValue(p.research, t->serial) == 3 && !p.worldDefending;
        const bool needs = NeedsReplacing(p.c, p.unit, &component, p.inContact, p.upgradeMode) != 0;
        // The budget rules: outdated goes at budget 0; a mark without need spends budget.
        const auto markBudgeted = [&](bool replacementPair, bool spend = true) {
            // Example: in upgrade mode with budget 2 and three outdated parts that are not in
            // need, the first two are marked and bring budget to 0, and the third is kept and
            // counted. A part that needs replacing is marked even then and spends nothing.
            if (p.budget == 0) outdated = false;
            const bool mark = needs || (p.upgradeMode && outdated);
            if (!mark) return false;
            if (!needs && spend && p.budget > 0) --p.budget;
            Mark(p, t, component, replacementPair);
            return true;
        };
        if (Is(t, "Generator")) {
            // Outdated generators go even at budget 0, but never the last one left unmarked.
            if (p.budget == 0 && generatorsMarkedWithBudget == p.set->generators - 1 && p.set->generators > 1)
                outdated = false;
            const bool budgeted = p.budget > 0;
            const bool mark = needs || (p.upgradeMode && outdated);
            if (mark) {
                if (!needs && p.budget > 0) --p.budget;
                if (budgeted) ++generatorsMarkedWithBudget;
                Mark(p, t, component, true);
            } else {
                ++p.k.generators;
                p.k.power += GeneratorOutput(t);
                // The score is output times 5 less damage. An undamaged generator of output 20
                // scores 100; one of output 30 with damage 60 scores 90 and is held to be the
                // weaker.
                p.generator.Offer(t, i, GeneratorOutput(t) * 5 - damage);
            }
        } else if (Is(t, "Armor")) {
            if (!markBudgeted(toReplace)) {
                // One piece of armor counts on both sides of a ship and on all four places of a
                // world, while a shield counts on its own side alone.
                for (int32_t s = 0; s < (p.isWorld ? 4 : 2); ++s) ++p.k.protection[s];
                p.hasArmor = true;
            }
        } else if (Is(t, "Drive") && p.isWorld && p.computerRun) {
            // A computer-run world sheds its drives; a world under automation treats them like
            // other parts that may be outdated.
            Mark(p, t, component, false);
        } else if (Is(t, "Drive")) {
            if (!markBudgeted(true)) {
                ++p.k.drives;
                p.k.driveCharge += t->ChargeNeeded();
                if (DriveSpecial(t)) ++p.k.specialDrives;
                p.drive.Offer(t, i, t->ChargeNeeded() * 10 - damage);
            }
        } else if (Is(t, "Weapon") && IsClassName(t, "Bomb")) {
            ++p.k.bombs;
        } else if (Is(t, "Weapon") && IsClassName(t, "Assault")) {
            if (p.Profile(1) || p.autoUpgrade) {
                // Pods count as weapons too. WorthPlanning compares the two counts to tell a unit
                // that has nothing but pods from one that is armed.
                ++p.k.assaultPods;
                ++p.k.weapons;
            } else {
                Mark(p, t, component, false);
            }
        } else if (Is(t, "Weapon")) {
            const int32_t flags = WeaponFlags(t);
            const char* replacementCode = nullptr;
            // Three more ways to be outdated: the code is on the research list, it is the first
            // PaRo while list B offers something else, or the weapon is older than the best
            // candidate and at least as large. Example: age 1 and size 2 give way to bestAge 3 and
            // bestSize 2, but stay against bestSize 3. RuleFlag400 exempts a weapon from the last
            // test.
            if (!outdated && !p.autoUpgrade) {
                if (ResearchListContains(p.research, t->Code())) {
                    outdated = true;
                } else if (std::strcmp(t->Code(), "PaRo") == 0 && !packRocketTaken) {
                    const char* const other = PickCandidateFromListB(p.research, 99, 0, nullptr);
                    if (other && std::strcmp(other, "PaRo") != 0) {
                        outdated = true;
                        packRocketTaken = true;
                    }
                } else if (p.nested == 0 && !(flags & RuleFlag400) && t->technology && AgeOf(t) < p.bestAge &&
                           p.bestSize <= t->Size()) {
                    outdated = true;
                }
            } else if (p.autoUpgrade && std::strcmp(t->Code(), "PaRo") == 0 && !packRocketTaken && p.candB) {
                packRocketTaken = true;
                replacementCode = p.candB;
            }
            // Only an outdated mark spends budget.
            if (p.budget == 0) outdated = false;
            const bool mark = needs || (p.upgradeMode && outdated);
            if (mark) {
                if (outdated && !needs && p.budget > 0) --p.budget;
                RefitPair& pair = toReplace ? p.replacements : p.removals;
                pair.Append(replacementCode ? replacementCode : t->Code(), component.index);
                p.space += t->Size();
            } else {
                ++p.k.weapons;
                const WeaponType* const w = t->AsWeapon();
                if (w && w->InterceptStrength() != 0) ++p.k.defensiveWeapons;
                // A weapon with both A and B counts as B, while C is counted beside either, so the
                // three counts can add up to more than weapons.
                if ((flags & RuleFlagA) && !(flags & RuleFlagB)) {
                    ++p.k.flagWeapons[0];
                    // Damage per firing times 5, less wear. A weapon with ammunition loses 10 more
                    // plus a share for rounds spent: with capacity 20 and 5 rounds used, 10 + 50 /
                    // 20 = 12 comes off, so an emptier weapon is given up sooner.
                    int32_t score = (w ? w->ShotsPerFiring() * w->RollDamage(nullptr, 1) : 0) * 5 - damage;
                    const int32_t capacity = GetAmmoCapacity(component);
                    if (capacity > 0) score -= 10 + component.roundsUsed * 10 / capacity;
                    // Weapons that also carry B or C are not offered, since Build trades the
                    // weakest one for a weapon from list B or C.
                    if (!(flags & (RuleFlagB | RuleFlagC))) p.weapon.Offer(t, i, score);
                }
                if (flags & RuleFlagB) ++p.k.flagWeapons[1];
                if (flags & RuleFlagC) ++p.k.flagWeapons[2];
                if (!IsBay(t)) p.k.weaponCharge += t->ChargeNeeded();
            }
        } else if (Is(t, "Shield")) {
            // On a world under automation, outdated shields are marked without using up the
            // budget.
            if (!markBudgeted(toReplace, p.computerRun || !p.isWorld)) {
                // A shield without a valid mount side is counted on side 0.
                const int32_t side = component.mountSide >= 0 && component.mountSide < 4 ? component.mountSide : 0;
                ++p.k.protection[side];
                p.k.shieldCharge += t->ChargeNeeded();
                p.hasShield = true;
            }
        } else if (Is(t, "Computer")) {
            if (!markBudgeted(true)) {
                ++p.k.computers;
                p.computer.Offer(t, i, ComputerLevel(t) * 5 - damage);
                if (ComputerLevel(t) == 5) p.topComputer = true;
            }
        } else if (Is(t, "Cloak") && p.isWorld && !p.autoUpgrade) {
            Mark(p, t, component, false);
        } else if (Is(t, "Cloak")) {
            if (!markBudgeted(toReplace)) {
                ++p.k.cloaks;
                p.k.shieldCharge += t->ChargeNeeded();
                p.cloak.Offer(t, i, t->ChargeNeeded() * 10 - damage);
            }
        } else if (Is(t, "Sensor") && p.topComputer) {
            // A level 5 computer kept earlier in this pass makes the separate sensor surplus, so
            // it comes out instead of being counted.
            Mark(p, t, component, false);
        } else if (Is(t, "Sensor") && IsClassName(t, "Detector")) {
            if (needs || (p.upgradeMode && outdated)) Mark(p, t, component, toReplace);
            else ++p.k.detectors;
        } else if (Is(t, "Sensor")) {
            if (needs) {
                Mark(p, t, component, toReplace);
            } else {
                ++p.k.sensors;
                p.k.sensorMask |= KindBit(t);
            }
        } else if (Is(t, "Stealth") && p.isWorld) {
            Mark(p, t, component, false);
        } else if (Is(t, "Stealth")) {
            // Stealth goes by damage, not by being outdated: above 80 in contact, above 60
            // otherwise, and in upgrade mode alone. It spends no budget.
            if (p.upgradeMode && damage > p.stealthLimit) {
                Mark(p, t, component, toReplace);
            } else {
                ++p.k.stealth;
                p.k.stealthMask |= KindBit(t);
            }
        } else if (Is(t, "Research") || Is(t, "Riches") || Is(t, "Production")) {
            if (markBudgeted(true)) continue;
            Weakest& best = Is(t, "Research") ? p.bestResearch : Is(t, "Riches") ? p.bestRiches : p.bestProduction;
            int32_t& count = Is(t, "Research") ? p.k.research : Is(t, "Riches") ? p.k.riches : p.k.production;
            ++count;
            // The first kept building of its kind is remembered, but a later one of size 2 takes
            // its place, so among several the last of size 2 stands.
            if (!best.type || t->Size() == 2) {
                best.type = t;
                best.code = t->Code();
                best.index = i;
            }
        }
    }
}

// The tests after which no plan is made: true when a plan is made.
bool WorthPlanning(Planner& p) {
    const RefitCounters& k = p.k;
    // Called for a mission and out of contact, a ship with no mission from MissionExplore up gets
    // a plan just when it lacks a generator, computer, weapon or drive.
    if (!p.autoUpgrade && p.forMission && !p.isWorld && !p.missionFrom4 && !p.inContact)
        return !(k.generators > 0 && k.computers > 0 && k.weapons > 0 && k.drives > 0);
    if (!p.computerRun) return true;
    const bool explorer = !p.isWorld && !p.autoUpgrade && !p.inContact &&
                          (p.c->mission == MissionExplore || p.c->pendingMission == MissionExplore);
    // A fit explorer keeps to its survey: systems wait to be explored, and a refit would call it home.
    if (explorer && k.generators > 0 && k.computers > 0 && k.weapons > 0 && k.drives > 0)
        return false;
    bool refit = false;
    if ((p.missionFrom5 || p.hostiles) && !p.forMission && p.mayPlan) refit = true;
    else if (p.missionFrom4 && p.overOwnWorld && p.forMission && p.mayPlan) refit = true;
    else if (p.mayPlan && !p.buildOrder && !p.forMission && !p.missionFrom5 && !p.worldDefending &&
             RandomPercent() < 60) {
        // The urge grows with marked parts and free room. Example: 20 places, 6 free and nothing
        // marked give share 6 and urge 24, doubled to 48 for a world out of contact, and 53 in
        // upgrade mode; the refit goes ahead when the percent roll is below that.
        const int32_t free = GetFreeSpace(p.set);
        const int32_t share = p.places > 0 ? free * 20 / p.places : 0;
        int32_t urge = 4 * (p.removals.count + p.replacements.count + share);
        if (share >= 6 && p.isWorld && !p.inContact) urge *= 2;
        if (p.upgradeMode) urge += 5;
        refit = urge > 0 && RandomPercent() < urge;
    }
    if (refit) return true;
    // With no wish to refit, a plan is still made for a unit that is missing something essential.
    // Pods alone do not count as being armed.
    const bool armedBeyondPods = k.weapons != k.assaultPods;
    if (!p.isWorld) {
        // A ship with Profile(1) set and keepFit clear does not pass as fit, so it reaches Build,
        // where a pod can be added for a capture.
        const bool fit = k.generators > 0 && k.computers > 0 && k.drives > 0 && k.weapons > 0 && armedBeyondPods &&
                         (!p.Profile(1) || p.c->keepFit) &&
                         ((k.protection[0] > 0 && k.protection[1] > 0) || !p.wantsProtection);
        return !fit;
    }
    bool protectedCities = true;
    for (int32_t i = 0; i < PtrListCount(&p.world->cities) && i < 4; ++i) {
        const SpaceObject* const city = PtrListGetPtr<SpaceObject>(&p.world->cities, i);
        if (city && city->lifeState == LifeNormal && k.protection[i] <= 0) protectedCities = false;
    }
    // A world also needs a B or C weapon to pass, and hostiles or an affordable build order are
    // reason enough for a plan.
    const bool fit = !p.hostiles && !p.buildOrder && k.generators > 0 && k.computers > 0 && k.weapons > 0 &&
                     armedBeyondPods && (protectedCities || !p.wantsProtection) &&
                     (k.flagWeapons[1] > 0 || k.flagWeapons[2] > 0);
    return !fit;
}

void Finish(Planner& p) {
    // Removals are published just beside something to install. Without this test a unit could lose
    // parts and get nothing in return.
    if (PtrListCount(&p.Installs()) == 0) return;
    for (int32_t i = 0; i < p.removals.count; ++i)
        PtrListAppend(&p.c->targets[CommanderRemovalCodes], reinterpret_cast<uintptr_t>(p.removals.codes[i]));
}

// Fill uses the result, 0 to 2, as the number of parts of that sort worth having. A code with a
// known value other than 1 does not count.
int32_t KindsAvailable(const Planner& p, const char* first, const char* second) {
    int32_t n = 0;
    for (const char* code : {first, second})
        if (const TechnologyItem* const t = FindTechnologyItem(code);
            t && TechnologyItemKnownValue(p.research, t->serial) == 1)
            ++n;
    return n;
}

// Steers the draw between weapon kinds. In the last one or two units of space, three or more A
// weapons with at most one B or C end the A draws, provided B or C still has weight. With other
// amounts of space, no A weapon and more than four counted as B or C double the weight of A.
void WeaponBalance(Planner& p) {
    const int32_t bc = p.k.flagWeapons[1] + p.k.flagWeapons[2];
    if (p.space == 1 || p.space == 2) {
        if (p.k.flagWeapons[0] >= 3 && bc <= 1 && (p.weights[FillB] || p.weights[FillC])) p.weights[FillA] = 0;
    } else if (p.k.flagWeapons[0] == 0 && p.weights[FillA] != 0 && bc > 4) {
        p.weights[FillA] *= 2;
    }
}

// Adds the best generator when the plan is short of power, it fits, and generators stay under 37
// per 100 places. With 16 places, 4 generators give 5 * 100 / 16 = 31 and one is added; 5 give 37
// and none is. Build drops a generator above 36, so the share alone does not undo an addition made
// here.
void PowerRule(Planner& p) {
    const int32_t share = p.places > 0 ? (p.k.generators + 1) * 100 / p.places : 0;
    if (p.outmatched && share < 37 && p.bestGenerator && TypeSize(p.bestGenerator) <= p.space) {
        p.Add(p.bestGenerator, PlanAdd);
        ++p.k.generators;
        p.k.power += GeneratorOutput(FindTechnologyItem(p.bestGenerator));
        p.Outmatch();
    }
}

// The weighted fill (steps 13 to 16).
void Fill(Planner& p) {
    const int32_t hull = p.ship ? StarshipHullClass(p.ship) : 0;
    int32_t shieldTarget = p.wantsProtection ? 2 : 0;
    int32_t armorTarget = p.wantsProtection ? 4 : 0;
    bool protect[4];
    const int32_t toProtect = p.PlacesToProtect(protect);
    if (p.wantsProtection && p.Profile(12) == 0 && p.k.weapons > 1) {
        if (!p.isWorld) {
            static const int32_t Table[3][3] = {{3, 3, 2}, {4, 3, 3}, {5, 4, 3}};
            // The table covers 10 to 15 places. Whole-number division puts 9 places in row 0 as
            // well, hence the separate test for 10. Example: 12 places and playStyle 1 give row 1,
            // column 1, so shieldTarget 3 and armorTarget 6. Other sizes keep 2 and 4.
            const int32_t row = (p.places - 10) / 2;
            const int32_t column = p.c->playStyle < 2 ? p.c->playStyle : 2;
            if (p.places >= 10 && row >= 0 && row <= 2) {
                shieldTarget = Table[row][column < 0 ? 0 : column];
                armorTarget = 2 * shieldTarget;
            }
        } else {
            shieldTarget = toProtect;
            armorTarget = 2 * shieldTarget;
            // A world with 3 cities standing has shieldTarget 3 and armorTarget 6, or 12 when this
            // line doubles it.
            if (p.c->playStyle == 0 || Random(4) == 0) armorTarget *= 2;
        }
    }
    // Above zero means that armor has the higher age. The + 1 sets a known item of age 0 apart
    // from none: armor of age 0 and no shield give 1. Further down, a unit does not start on the
    // kind that is behind if it has none of it yet.
    const int32_t techLead = (p.armorFound ? AgeOf(p.armorCode) + 1 : 0) - (p.shieldPick ? AgeOf(p.shieldPick) + 1 : 0);
    int32_t electronics = p.k.sensors + p.k.detectors + (p.isWorld ? 0 : p.k.cloaks + p.k.stealth);
    // A ship of hull class 0 or 1 may carry 1 piece of electronics, class 2 or 3 may carry 2, and
    // classes 4 to 7 may carry 4. hullStep is -1 for classes 0 and 1, so a cloak or stealth
    // profile of 1 ends with weight 0 there.
    const int32_t electronicsCap = p.isWorld ? 3 : (hull / 2 == 2 ? 4 : hull / 2 + 1);
    const int32_t hullStep = p.isWorld ? 0 : hull / 2 - 1;
    const int32_t sensorKinds = p.topComputer ? 0 : KindsAvailable(p, "EnIn", "EnRa");
    const int32_t stealthKinds = KindsAvailable(p, "InSt", "RaSt");
    const bool knowsCloak = KnowsTechnologyItemCode(p.research, "ElCl") != 0;
    int32_t* const w = p.weights;
    for (int32_t i = 0; i < KindCount; ++i) w[i] = 0;
    if (p.hasA) w[FillA] = p.Profile(2);
    // After an exchange B and C weigh four times as much, which makes it less likely that the fill
    // adds back the A kind just given up.
    if (p.hasB) w[FillB] = p.Profile(3) * (p.exchanged ? 4 : 1);
    if (p.hasC) w[FillC] = p.Profile(4) * (p.exchanged ? 4 : 1);
    // ProtectionTotal sums the four places, so one piece of armor adds 2 toward these targets on a
    // ship and 4 on a world.
    if (p.shieldPick && p.ProtectionTotal() + 1 <= shieldTarget) w[FillShield] = p.Profile(5);
    if (!p.hasShield && techLead > 0) w[FillShield] = 0;
    if (p.armorFound && p.ProtectionTotal() + 1 <= armorTarget) {
        w[FillArmor] = p.Profile(6);
        if (!p.hasArmor && techLead < 0) w[FillArmor] = 0;
        const bool oneArmor = p.set->armor == 1 && p.set->shieldsPerSide[0] == 0 && p.set->shieldsPerSide[1] == 0 &&
                              p.set->shieldsPerSide[2] == 0 && p.set->shieldsPerSide[3] == 0;
        if ((p.isWorld || ComputerSkillTier(0) != 0) && oneArmor) w[FillArmor] *= 2;
    }
    if (!p.isWorld && knowsCloak && p.k.cloaks == 0 && electronics < electronicsCap && p.Profile(7))
        w[FillCloak] = p.Profile(7) + hullStep;
    if (p.k.sensors < sensorKinds && electronics < electronicsCap) w[FillSensor] = p.Profile(8);
    if (!p.isWorld && p.k.stealth < stealthKinds && electronics < electronicsCap && p.Profile(9))
        w[FillStealth] = p.Profile(9) + hullStep;
    if (KnowsTechnologyItemCode(p.research, "ElDe") && p.k.detectors == 0 && electronics < electronicsCap)
        w[FillDetector] = p.Profile(10);
    // Bombs get weight when at least one hostile player has a world known to this owner, and the
    // fill stops once five are counted.
    if (p.isWorld && p.hostiles && KnowsTechnologyItemCode(p.research, "Bomb") && p.k.bombs < 5) {
        const Relations* const relations = p.owner->relations.get();
        for (int32_t i = 0; i < GetHostileCount(relations); ++i)
            if (FirstWorldKnownTo(GetPlayer(GetHostileAt(relations, i)), p.owner->id)) {
                w[FillBomb] = 4;
                break;
            }
    }
    WeaponBalance(p);
    const auto total = [w] {
        int32_t sum = 0;
        for (int32_t i = 0; i < KindCount; ++i) sum += w[i] > 0 ? w[i] : 0;
        return sum;
    };
    if (total() == 0) return;
    int32_t draws = 9999;
    // A computer-run world out of contact gets one draw at most. It gets none before meeting a
    // race or early in its research, and usually none when it is armed, in an early age and short
    // of research or riches and production buildings. A world in contact gets three.
    if (p.isWorld && p.computerRun && !p.worldDefending) {
        const int32_t tier = ComputerSkillTier(0);
        draws = 1;
        if (!p.metRaces || (p.research->groupCounter & ~0x80u) == 0 || p.research->ageDiscoveries < 3)
            draws = 0;
        else if ((p.k.research < tier || p.k.riches + p.k.production < tier) && p.k.weapons > 2 && p.owner->age < 2 &&
                 !p.hostiles && Random(5) != 0)
            draws = 0;
    } else if (p.isWorld) {
        draws = 3;
    }
    const auto dropElectronics = [w](bool cloakToo) {
        if (cloakToo) w[FillCloak] = 0;
        w[FillSensor] = w[FillStealth] = w[FillDetector] = 0;
    };
    int32_t failed = 0;
    // failed counts the draws that planned nothing, whether or not they came in a row, and so ends
    // the loop when the kinds still open do not fit.
    while (p.space > 0 && failed < 10 && (!p.isWorld || draws > 0)) {
        // Every weight used up: nothing more can be drawn.
        const int32_t sum = total();
        if (sum == 0) break;
        // Example: weights of 3 for A and 2 for C give sum 5; r from 0 to 2 lands on A, and 3 or 4
        // on C. A kind with weight 0 does not move running, so it is passed over.
        const int32_t r = Random(sum);
        int32_t kind = 0, running = 0;
        for (; kind < KindCount; ++kind) {
            running += w[kind] > 0 ? w[kind] : 0;
            if (running > r) break;
        }
        const TechnologyItem* t = nullptr;
        switch (kind) {
            case FillA:
            case FillB:
            case FillC: {
                auto pick = [&](int32_t list) {
                    if (list == FillA) return PickCandidateFromListA(p.research, p.space, p.outmatched, p.unit);
                    if (list == FillB) return PickCandidateFromListB(p.research, p.space, p.outmatched, p.unit);
                    return PickCandidateFromListC(p.research, p.space, p.outmatched, p.unit);
                };
                const char* code = pick(kind);
                // A list C pick older than the best known candidate is drawn again from the list
                // that candidate came from.
                if (kind == FillC && code && AgeOf(code) < p.bestAge) code = pick(p.bestFromC ? FillC : FillB);
                t = code ? FindTechnologyItem(code) : nullptr;
                if (!t || t->Size() > p.space) {
                    ++failed;
                    break;
                }
                p.Add(t->Code(), PlanReplace);
                p.Tally(t->Code(), 1);
                WeaponBalance(p);
                break;
            }
            case FillShield: {
                const char* const code = WeightedRandomPick(p.research);
                // Planned even when it does not fit: the dock makes room for it when it installs.
                if (!code) {
                    ++failed;
                    break;
                }
                // If this brings space below zero, both PowerRule and the loop stop adding.
                p.Add(code, PlanReplace);
                p.Tally(code, 1);
                if (p.ProtectionTotal() >= shieldTarget) w[FillShield] = w[FillArmor] = 0;
                break;
            }
            case FillArmor:
                if (!p.armorCode || TypeSize(p.armorCode) > p.space) {
                    ++failed;
                    break;
                }
                p.Add(p.armorCode, PlanReplace);
                for (int32_t s = 0; s < (p.isWorld ? 4 : 2); ++s) ++p.k.protection[s];
                if (p.ProtectionTotal() >= shieldTarget) w[FillShield] = w[FillArmor] = 0;
                break;
            case FillCloak: {
                int32_t found = 0;
                const char* const code = BestTechOfKind(p.owner, "ElCl", &found);
                if (!found || TypeSize(code) > p.space) {
                    ++failed;
                    break;
                }
                p.Add(code, PlanReplace);
                ++p.k.cloaks;
                p.k.shieldCharge += FindTechnologyItem(code)->ChargeNeeded();
                ++electronics;
                w[FillCloak] = 0;
                // The electronics kinds share one cap, so the part that reaches it closes the
                // others too.
                if (electronics >= electronicsCap) dropElectronics(false);
                break;
            }
            case FillSensor:
            case FillStealth: {
                const bool sensor = kind == FillSensor;
                int32_t& mask = sensor ? p.k.sensorMask : p.k.stealthMask;
                const char* const codes[2] = {sensor ? "EnIn" : "InSt", sensor ? "EnRa" : "RaSt"};
                // The search starts at a random one of the two kinds and tries the other when the
                // first is already in the mask or not known.
                const int32_t first = Random(2);
                const char* code = nullptr;
                for (int32_t n = 0; n < 2 && !code; ++n) {
                    const int32_t bit = (first + n) % 2;
                    if (mask & (1 << bit)) continue;
                    int32_t found = 0;
                    const char* const best = BestTechOfKind(p.owner, codes[bit], &found);
                    if (!found) continue;
                    mask |= 1 << bit;
                    code = best;
                }
                if (!code || TypeSize(code) > p.space) {
                    ++failed;
                    break;
                }
                p.Add(code, PlanReplace);
                int32_t& count = sensor ? p.k.sensors : p.k.stealth;
                ++count;
                if (count >= (sensor ? sensorKinds : stealthKinds)) w[kind] = 0;
                ++electronics;
                if (electronics >= electronicsCap) dropElectronics(true);
                break;
            }
            case FillDetector: {
                int32_t found = 0;
                const char* const code = BestTechOfKind(p.owner, "ElDe", &found);
                if (!found || TypeSize(code) > p.space) {
                    ++failed;
                    break;
                }
                p.Add(code, PlanReplace);
                ++p.k.detectors;
                w[FillDetector] = 0;
                ++electronics;
                if (electronics >= electronicsCap) w[FillCloak] = w[FillSensor] = w[FillStealth] = 0;
                break;
            }
            case FillBomb: {
                int32_t found = 0;
                const char* const code = BestTechOfKind(p.owner, "Bomb", &found);
                if (!found || TypeSize(code) > p.space) {
                    ++failed;
                    break;
                }
                p.Add(code, PlanReplace);
                if (++p.k.bombs > 4) w[FillBomb] = 0;
                break;
            }
            default:
                ++failed;
                break;
        }
        PowerRule(p);
        if (p.isWorld) {
            // A world's draw is used up even when it planned nothing.
            --draws;
            if (PtrListCount(&p.Installs()) > 0 && draws <= 0) p.space = 0;
        }
    }
}

// Steps 1 to 18 of the plan building.
void Build(Planner& p) {
    const char* const assaultCode = BestTechOfKind(p.owner, "AsPo", nullptr);
    // Marked parts come first. One for which ChooseWeaponCode gives a code that fits becomes an
    // install; of the rest, essentials may stay and others move to removals. RemoveAt(i--) steps
    // the index back so that the entry sliding into the gap is not skipped.
    for (int32_t i = 0; i < p.replacements.count; ++i) {
        const char* const code = ChooseWeaponCode(p.owner, p.replacements.codes[i]);
        if (code && TypeSize(code) <= p.space) {
            const char* const old = p.replacements.codes[i];
            p.replacements.codes[i] = code;
            p.Add(code, PlanReplace, old);
            p.Tally(code, 1);
        } else {
            // An outdated drive, generator or computer with nothing better known stays: taken out,
            // the mandatory parts below would only plan the same type back in, visit after visit.
            const TechnologyItem* const t = FindTechnologyItem(p.replacements.codes[i]);
            if (t && (Is(t, "Drive") || Is(t, "Generator") || Is(t, "Computer"))) {
                p.space -= t->Size();
                p.Tally(t->Code(), 1);
            } else {
                p.removals.Append(p.replacements.codes[i], p.replacements.indices[i]);
            }
            p.replacements.RemoveAt(i--);
        }
    }
    if (p.buildOrder) {
        p.Add(p.buildOrder, PlanReplace);
        const TechnologyItem* const order = FindTechnologyItem(p.buildOrder);
        if (order && order->Size() != 0) {
            if (Is(order, "Research")) ++p.k.research;
            if (Is(order, "Riches")) ++p.k.riches;
            // The world's own queue makes room for its order: it stays in the plan.
            MakeRoomForPlan(p.unit, &p.space, p.Profile(11), p.replacements, p.removals, p.k);
        }
        // For a human's unit the order is the whole plan. Without automation the survey was not
        // run, so the steps below would take the unit for one with nothing fitted and plan it
        // anew.
        if (!p.computerRun) return Finish(p);
    }
    // Generator, computer and drive come before weapons and extras, so they get the space first.
    // Their counts, power and charge are raised by hand, since these entries do not go through
    // Tally.
    if (p.k.generators == 0 && p.bestGenerator) {
        p.Add(p.bestGenerator, PlanAdd);
        ++p.k.generators;
        p.k.power += GeneratorOutput(FindTechnologyItem(p.bestGenerator));
        p.MakeRoom();
    }
    if (p.k.computers == 0 && p.bestComputer) {
        p.Add(p.bestComputer, PlanAdd);
        ++p.k.computers;
        if (ComputerLevel(FindTechnologyItem(p.bestComputer)) == 5) p.topComputer = true;
        p.MakeRoom();
    }
    if (!p.isWorld && p.k.drives == 0 && p.bestDrive) {
        p.Add(p.bestDrive, PlanAdd);
        ++p.k.drives;
        p.k.driveCharge += FindTechnologyItem(p.bestDrive)->ChargeNeeded();
        p.MakeRoom();
    }
    const bool hull0 = p.ship && StarshipHullClass(p.ship) == 0;
    const bool smallNo1 = hull0 && !(p.Profile(11) & 1);
    const bool smallNo2 = hull0 && !(p.Profile(11) & 2);
    p.Outmatch();
    if (!p.autoUpgrade && p.k.weapons == 0) {
        const TechnologyItem* const launcher = FindTechnologyItem("DlBe");
        const char* const code = BestPackRocketCode(p.owner, launcher ? launcher->serial : -1, p.unit);
        // On a class 0 hull lacking either of the two profile bits, a weapon of size 2 is not
        // planned and the weapon requests are withdrawn instead.
        if ((!smallNo1 && !smallNo2) || TypeSize(code) != 2) {
            p.Add(code, PlanAdd);
            p.Tally(code, 1);
            p.MakeRoom(code);
        } else {
            p.c->requestMask &= ~(RequestWeapons | RequestWeapons * 2);
        }
    }
    if (!p.autoUpgrade && p.wantsProtection) {
        bool protect[4];
        p.PlacesToProtect(protect);
        // Each pass covers the first place without protection. The bound of 16 ends the loop if an
        // added part does not count on the open place, which would otherwise be found open again
        // and again.
        for (int32_t guard = 0; guard < 16; ++guard) {
            int32_t open = -1;
            for (int32_t i = 0; i < 4 && open < 0; ++i)
                if (protect[i] && p.k.protection[i] == 0) open = i;
            if (open < 0) break;
            const char* code = nullptr;
            // Armor is taken when there is no shield pick, or on a one in three roll for the very
            // first piece; otherwise a shield is drawn.
            if (!p.shieldPick || (p.ProtectionTotal() < 1 && p.armorFound && Random(3) == 0)) code = p.armorCode;
            else code = WeightedRandomPick(p.research);
            if (!code || (!p.armorFound && code == p.armorCode)) break;
            p.Add(code, PlanAdd);
            p.Tally(code, 1);
            if (!p.MakeRoom(code)) break;
        }
    }
    if (!p.autoUpgrade) {
        // Thinning: at most one surplus computer, drive and cloak leaves per call, the
        // lowest-scoring one of its kind. The space it frees is open to the steps below.
        if (p.k.computers > 1 && p.computer.type) {
            p.Remove(p.computer);
            --p.k.computers;
        }
        // With exactly one jump-capable drive no drive is taken out, since the weakest one might
        // be that drive.
        if (p.k.drives > 1 && p.k.specialDrives != 1 && p.drive.type) {
            p.Remove(p.drive);
            --p.k.drives;
            p.k.driveCharge -= p.drive.type->ChargeNeeded();
            p.Outmatch();
        }
        if (p.k.cloaks > 1 && p.cloak.type) {
            p.Remove(p.cloak);
            --p.k.cloaks;
            p.k.shieldCharge -= p.cloak.type->ChargeNeeded();
        }
        // WantsRichesBuilding hands back a flag that can be set. Once it is 1, the owner's worlds
        // give up no further riches building here until it is cleared.
        const bool richWorld = p.isWorld && p.owner->wealthy && !WantsRichesBuilding(p.owner);
        if (p.k.riches > 1 && p.bestRiches.type && (!p.isWorld || richWorld)) {
            p.Remove(p.bestRiches);
            --p.k.riches;
            WantsRichesBuilding(p.owner) = 1;
        }
        if (p.Profile(1) && p.capture && p.k.assaultPods == 0 && !p.c->keepFit && assaultCode) {
            p.Add(assaultCode, PlanReplace);
            p.Tally(assaultCode, 1);
            p.MakeRoom(assaultCode);
        }
        const bool shipExchange = !p.ship || (!smallNo1 && p.missionFrom4);
        // A nearly full unit whose weapons are at least 75% of the A kind trades its weakest A
        // weapon for one from list C, or else list B. 3 of 4 gives 75 and qualifies; 2 of 3 gives
        // 66 and does not.
        if (p.weapon.type && p.k.weapons >= 2 && p.space < 2 && shipExchange &&
            p.k.flagWeapons[0] * 100 / p.k.weapons >= 75) {
            const char* const b = PickCandidateFromListB(p.research, p.space + 2, 0, nullptr);
            const char* const cc = PickCandidateFromListC(p.research, p.space + 2, 0, nullptr);
            if (b || cc) {
                p.removals.Append(p.weapon.code, p.weapon.index);
                p.space += p.weapon.type->Size();
                p.Tally(p.weapon.code, 0);
                const char* const code = cc ? cc : b;
                p.Add(code, PlanAdd);
                p.Tally(code, 1);
                p.exchanged = true;
            }
        }
    }
    PowerRule(p);
    // Setting space to 0 skips the fill: automation plans no extras, and a world out of contact
    // has enough with three or more entries.
    if (p.autoUpgrade || (p.isWorld && !p.worldDefending && PtrListCount(&p.Installs()) > 2)) p.space = 0;
    if (p.space < 1) return Finish(p);
    Fill(p);
    // Gives up the weakest surveyed generator when power is ample or generators exceed 36 per 100
    // places, as 4 in 10 places do with 40. The count must be above 1, so the unit is not left
    // without one.
    const int32_t share = p.places > 0 ? p.k.generators * 100 / p.places : 0;
    if (((!p.outmatched && p.ratio > 15) || share > 36) && p.k.generators > 1 && p.generator.type) {
        --p.k.generators;
        p.space += p.generator.type->Size();
        p.k.power -= GeneratorOutput(p.generator.type);
        p.removals.Append(p.generator.code, p.generator.index);
    }
    Finish(p);
}

}  // namespace

void PlanRefit(SpaceObject* unit, int32_t forMission, World*, int32_t nested) {
    Commander* const c = unit ? unit->commander.get() : nullptr;
    ComponentSet* const set = c ? unit->componentSet.get() : nullptr;
    if (!set) return;
    // The working state is large and made afresh for every call.
    static Planner planner;
    // The object is shared between calls, so this reset keeps old counts and marks out of the new
    // plan. For the same reason PlanRefit must not be entered again while a call is still running.
    planner = Planner{};
    Planner& p = planner;
    p.unit = unit;
    p.c = c;
    p.set = set;
    p.owner = GetPlayer(unit->owner);
    p.research = p.owner ? p.owner->research.get() : nullptr;
    // Without research there is nothing to choose from: an owned unit loses its old plan, and one
    // without an owner is left as it was.
    if (!p.research) {
        if (p.owner) c->ClearServicePlan(unit);
        return;
    }
    if (!Inputs(p, forMission, nested)) return;
    if (p.computerRun || p.autoUpgrade) Survey(p);
    p.armorCode = BestTechOfKind(p.owner, "CeAr", &p.armorFound);
    p.hasA = PickCandidateFromListA(p.research, 99, 0, nullptr) != nullptr;
    p.hasB = p.candB != nullptr;
    p.hasC = p.candC != nullptr;
    p.shieldPick = WeightedRandomPick(p.research);
    // This has to be known before WorthPlanning, which accepts bare sides and cities when no
    // protection can be had.
    p.wantsProtection = p.armorFound || p.shieldPick;
    if (!WorthPlanning(p)) return;
    Build(p);
}
