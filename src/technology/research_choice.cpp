/*
 * Picks the computer's next research project by a weighted draw. BuildContext takes a snapshot of
 * the player's age, fleet, defences, best equipment and weapon groups, and WeightOf turns it into
 * a weight for each available technology according to its category. A weight of 0 rules a
 * technology out, 1 leaves it barely possible, and larger ones make it likelier.
 * ChooseResearchProject adds the weights up, draws a number for that total and passes the index
 * found by WeightedPick to SelectResearchProject. Some rules draw random numbers themselves, so
 * the same state can give different weights.
 */
#include "technology/research_choice.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/random.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "galaxy/world_economy.h"
#include "players/player_facts.h"
#include "players/player_technology.h"
#include "players/players.h"
#include "players/relations.h"
#include "shell/calendar.h"
#include "shell/new_game_setup.h"
#include "technology/artifacts.h"
#include "technology/component_candidates.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/item_types.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/technology.h"
#include "technology/technology_item.h"

namespace {

// Built once per choice, so all technologies are weighed against the same facts. The pointers are
// borrowed and the context is not kept beyond the choice.
struct ChoiceContext {
    const Player* player = nullptr;
    // Filled by BuildContext: A is the player's age, D the ageDiscoveries count, S the play style,
    // N the number of starships and T0 the age the game started in.
    int32_t A = 0, D = 0, S = 0, N = 0, T0 = 0;
    bool weaponSpecialty = false, armorSpecialty = false, shieldSpecialty = false;
    int32_t partners = 0;
    int32_t shieldCount = 0, armorCount = 0;
    bool packRockets = false;
    int32_t strandedBonus = 0;
    bool armorFound = false, shieldFound = false;
    int32_t armorAge = 0, shieldAge = 0, lead = 0;
    const char* bestShield = nullptr;
    int32_t racesMet = 0;
    bool richWorld = false;
    bool weaponsBegun = false;
    // Weapon weight by order value, 0 to 3, worked out from the first two groups.
    int32_t W[4] = {};
    // The technology of the player's best generator; null when there is none, so each use tests
    // it.
    const Technology* G = nullptr;
    int32_t hullTier = 2;
    bool wantsShips = false;
    bool advanced = false;
    bool human = false;
};

// The two arrays run in parallel: entry i of WeaponAbilities belongs to entry i of WeaponClasses,
// so they must be changed together.
const char* const WeaponClasses[9] = {"Gun", "Bolt", "Fighter", "Standoff", "Beam", "Missile", "Torp", "Wave", "Rays"};
const char* const WeaponAbilities[9] = {"#gus", "#bos", "#fis", "#sts", "#bes", "#mis", "#tos", "#was", "#ras"};

// A group outside the range reads as 0, the same as the best order, so WeaponWeight deals with
// group 0 before it asks.
int32_t OrderValue(const ResearchState* r, int32_t group) {
    return group >= 1 && group <= MaxTechnologyGroup ? r->groupOrder[group - 1] & 0x3F : 0;
}

bool Has(const Player* p, const char* ability) { return HasSpecialAbility(p, FindSpecialAbility(ability)) != 0; }

// sides is how many entries of shieldsPerSide are read: 2 for a starship, 4 for a world.
void CountDefences(const SpaceObject* unit, int32_t sides, ChoiceContext& c) {
    if (!unit || !IsLiveObject(unit) || !unit->componentSet) return;
    const ComponentSet* const set = unit->componentSet.get();
    for (int32_t s = 0; s < sides; ++s) c.shieldCount += set->shieldsPerSide[s];
    // Bounded by the vector as well as by the installed count, so a larger count cannot read past
    // the end.
    for (int32_t i = 0; i < set->installed && i < static_cast<int32_t>(set->components.size()); ++i) {
        const TechnologyItem* const type = ComponentType(set->components[static_cast<size_t>(i)]);
        if (type && std::strcmp(type->CategoryName(), "Armor") == 0) ++c.armorCount;
    }
}

ChoiceContext BuildContext(ResearchState* r, const Player* p) {
    ChoiceContext c;
    c.player = p;
    c.human = p->human != 0;
    c.A = p->age;
    c.D = r->ageDiscoveries;
    c.S = p->playStyle;
    c.N = PlayerStarshipCount(p);
    c.T0 = StartingAge();
    for (const char* code : WeaponAbilities) c.weaponSpecialty = c.weaponSpecialty || Has(p, code);
    c.armorSpecialty = Has(p, "#ars");
    c.shieldSpecialty = Has(p, "#shs");
    c.partners = p->relations ? CountPlayersOfPhilosophy(GetPhilosophy(p->relations.get()), p->id) : 0;
    for (int32_t i = 0; i < c.N; ++i) CountDefences(PlayerStarshipAt(p, i), 2, c);
    for (int32_t i = 0; i < PlayerWorldCount(p); ++i) CountDefences(PlayerWorldAt(p, i), 4, c);
    const char* const rockets = PickCandidateFromListB(r, 99, 0, nullptr);
    c.packRockets = rockets && std::strcmp(rockets, "PaRo") == 0;
    static const char* const Rescue[5] = {"Ram", "AsPo", "TrBe", "Lab", "ReCe"};
    bool rescueOpen = false;
    for (const char* code : Rescue) rescueOpen = rescueOpen || TechnologyStateOf(r, code) == TechAvailable;
    // Stranded ships matter only while one of these technologies can be researched; otherwise the
    // bonus stays 0 and the ships are not examined.
    if (rescueOpen) {
        int32_t stranded = 0;
        for (int32_t i = 0; i < c.N; ++i) {
            SpaceObject* const ship = PlayerStarshipAt(p, i);
            if (IsLiveObject(ship) && IsStranded(ship, ship)) ++stranded;
        }
        c.strandedBonus = 40 * stranded;
        // Five stranded ships give 200, while six give 240 and so jump to 400.
        if (c.strandedBonus > 200) c.strandedBonus = 400;
    }
    int32_t found = 0;
    const char* const armor = BestTechOfKind(p, "CeAr", &found);
    c.armorFound = found != 0;
    const Technology* const armorTech = c.armorFound && armor ? FindTechnology(armor) : nullptr;
    c.armorAge = armorTech ? armorTech->age : 0;
    // Cleared so that the armor result cannot pass for a shield result.
    found = 0;
    c.bestShield = BestTechOfKind(p, "LaSc", &found);
    c.shieldFound = found != 0;
    const Technology* const shieldTech = c.shieldFound && c.bestShield ? FindTechnology(c.bestShield) : nullptr;
    c.shieldAge = shieldTech ? shieldTech->age : 0;
    // The added 1 sets a find of age 0 apart from no find at all. Armor of age 1 against a shield
    // of age 0 gives 2 - 1 = 1; armor of age 0 without a shield also gives 1. Above 0 means armor
    // is ahead.
    c.lead = (c.armorFound ? c.armorAge + 1 : 0) - (c.shieldFound ? c.shieldAge + 1 : 0);
    c.racesMet = p->relations ? GetRacesMet(p->relations.get()) : 0;
    for (int32_t i = 0; i < PlayerWorldCount(p); ++i) {
        const World* const world = dynamic_cast<const World*>(PlayerWorldAt(p, i));
        if (world && world->lifeState == LifeNormal && world->PlanetType() > 1) c.richWorld = true;
    }
    c.weaponsBegun = r->groupOrder[0] != 0 || r->groupOrder[1] != 0;
    // Counts how many of the first two groups hold each order value from 0 to 3. A value that
    // neither holds keeps the weight 0.
    int32_t counts[4] = {};
    for (int32_t g = 0; g < 2; ++g)
        if (OrderValue(r, g + 1) <= 3) ++counts[OrderValue(r, g + 1)];
    static constexpr int32_t Base[4] = {1700, 500, 90, 60};
    bool singleFired = false;
    for (int32_t k = 0; k < 4; ++k) {
        if (counts[k] == 0) continue;
        // Groups with the same order share the base: two at order 0 get 850 each. If one stands
        // alone at 0 and has an available technology, it gets 1700 and the other, at order 1,
        // drops to 500 >> 3 = 62.
        c.W[k] = Base[k] / counts[k];
        if (singleFired) c.W[k] >>= 3;
        if (!singleFired && k < 3 && counts[k] == 1 && FamilyHasAvailableTechnology(r, k)) singleFired = true;
    }
    const char* const generator = BestGeneratorCode(p);
    c.G = generator ? FindTechnology(generator) : nullptr;
    found = 0;
    const char* const hull = BestTechOfKind(p, "ScSh", &found);
    // Anything but the two named codes gives tier 2, and so does having no result.
    c.hullTier = hull && std::strcmp(hull, "ScSh") == 0 ? 0 : (hull && std::strcmp(hull, "GbSh") == 0 ? 1 : 2);
    if (c.N >= 2) {
        if (c.S == 0) c.wantsShips = c.hullTier < 2;
        else if (c.S == 1) c.wantsShips = c.hullTier == 0;
        else c.wantsShips = c.hullTier == 0 && Random(3) == 0;
    }
    // Holds '+' weapons and armor down to weight 1 when the player is well into an age, has a
    // research artifact and still has an age ahead.
    c.advanced = c.D >= 10 && r->researchArtifacts > 0 && c.A < LastAge();
    return c;
}

// True for as long as no weapon group has begun, whatever the discoveries. After that the starting
// age shortens the wait: n = 4 with a start in age 1 ends it at 3 discoveries.
bool EarlyBy(const ChoiceContext& c, int32_t n) { return !c.weaponsBegun || c.D < n - c.T0; }

int32_t WeaponWeight(const ResearchState* r, const Technology* t, const ChoiceContext& c) {
    const int32_t g = t->group;
    const bool plus = std::strchr(t->code, '+') != nullptr;
    const std::string code = t->code;
    if (g == 0) {
        if (EarlyBy(c, 4)) return 1;
        int32_t w = 20;
        // NuMn stays at 20 until another race has been met; the other weapons without a group get
        // 70.
        if (c.racesMet > 0 || code != "NuMn") w = 70;
        if (code == "Ram" || code == "AsPo") w += c.strandedBonus + 400 * c.A;
        if (c.S == 0) w += 10;
        return w;
    }
    if (c.advanced && plus) return 1;
    // A '+' technology older than the player's age is dropped altogether.
    if (plus && c.A > t->age) return 0;
    const int32_t k = OrderValue(r, g);
    // Groups third and fourth in order wait for 7 and 15 discoveries; a weight of 1 instead of 0
    // still lets them be drawn when little else is open.
    if ((k == 3 && c.D < 15) || (k == 2 && c.D < 7)) return 1;
    // Past four groups the rule would give a negative weight, which the draw cannot take.
    if (k >= 4) return 0;
    int32_t w = c.W[k];
    // Doubled before any weapon group has begun, or when a leading group still has technologies
    // from an earlier age.
    if (!c.weaponsBegun || (t->age < c.A && ((k == 0 && c.D > 1) || (k == 1 && c.D > 6)))) w *= 2;
    else if (k != 0 && c.D < 5 && w > 1) w >>= 1;
    // Group 8 gives up a quarter even at the best order, so 1700 becomes 1275.
    if (k == 0 && g == 8) w -= w >> 2;
    else if (k != 0 && c.packRockets && (g == 6 || g == 7 || g == 8)) w += 50;
    if (k < 2 && c.weaponSpecialty) {
        if (const TechnologyItem* const item = FindTechnologyItem(t->code)) {
            for (int32_t i = 0; i < 9; ++i) {
                if (std::strcmp(item->ClassName(), WeaponClasses[i]) != 0) continue;
                // A specialty counts only when the generator is of the player's current age.
                if (Has(c.player, WeaponAbilities[i]) && k < 3 && c.G && c.G->age == c.A) {
                    // For the orders allowed here, 0 and 1, the shift is 2, so the weight is
                    // multiplied by four: 500 becomes 2000, and 1700 would be 6800 but is held to
                    // 4000.
                    w <<= std::min(3 - k, 2);
                    w = std::min(w, 4000);
                }
            }
        }
    }
    return w;
}

int32_t ShieldWeight(const ChoiceContext& c) {
    // True when the best shield has a four-letter code ending in Sc and the player is past age 0.
    const bool screen = c.shieldFound && c.A != 0 && c.bestShield && std::strlen(c.bestShield) == 4 &&
                        c.bestShield[2] == 'S' && c.bestShield[3] == 'c';
    // An armor specialist with neither defence leaves shields alone; ArmorWeight has the mirror
    // rule for a shield specialist.
    if (!c.shieldFound && !c.armorFound && c.armorSpecialty && !c.shieldSpecialty) return 0;
    // The computer has armor ahead and only a screen, so catching up is urgent. At age 1 with 4
    // discoveries, shields installed and a shield of age 0, 600 + 800 + 400 + 200 gives 2000.
    if (!c.human && c.armorFound && c.lead > 0 && screen) {
        int32_t w = c.shieldCount == 0 ? 200 : 600 + (c.A != 0 && c.shieldAge < c.A ? 200 * c.D : 0);
        return w + 100 * c.D + 200 * c.A;
    }
    if (!c.armorFound || c.lead < 1) {
        if (!c.armorFound || c.weaponsBegun) {
            int32_t w;
            if (!c.shieldFound) w = 450;
            else if (!c.armorFound || c.D > 3) w = c.weaponsBegun ? 100 + (screen ? 300 * c.D + 500 * c.A : 0) : 1;
            else w = 50;
            // A generator one age behind cuts the weight to a quarter, so 450 for a first shield
            // falls to 112.
            if (c.G && c.G->age + 1 == c.A) w >>= 2;
            else if (c.A != 0 && c.shieldCount != 0 && c.shieldAge < c.A) w += 200 * c.D;
            return w;
        }
        // Armor is found but not ahead and no weapon group has begun, so shields wait.
        return 0;
    }
    // Armor is ahead here. A human whose research AutoPlay runs starts from 0, the computer from
    // 50.
    int32_t w = c.human ? 0 : 50;
    if (c.shieldCount != 0 && c.D > 2 && c.shieldAge < c.A) w += 50 * c.shieldCount + 200 * c.A;
    return w;
}

int32_t ArmorWeight(const Technology* t, const ChoiceContext& c) {
    const bool plus = std::strchr(t->code, '+') != nullptr;
    if (!c.shieldFound && !c.armorFound && !c.armorSpecialty && c.shieldSpecialty) return 0;
    // With a shield in hand, armor waits until a weapon group has begun.
    if (c.shieldFound && !c.weaponsBegun) return 0;
    if (plus && (c.advanced || c.D < 4 - c.T0)) return 1;
    if (plus && c.A > t->age) return 0;
    if (!c.shieldFound || c.lead >= 0) {
        // Far above the 450 for a first shield, so armor tends to come first when both are
        // missing.
        if (!c.armorFound) return 1300;
        return 800 + (c.A != 0 && c.armorCount != 0 && c.armorAge < c.A ? 200 * c.D : 0);
    }
    // The shield is ahead from here on, and without any armor installed there is little to
    // improve.
    if (c.armorCount == 0) return c.human ? 0 : 50;
    return 150 + (c.A != 0 && c.D > 2 && c.armorAge < c.A ? 100 * c.D : 0);
}

int32_t FreighterWeight(const ChoiceContext& c) {
    const Player* const p = c.player;
    const int32_t cashFlow = p->income - p->expense;
    const bool poor = cashFlow < 1 && p->cash < 1501;
    // Freighters wait for the first discoveries unless money is short, which means no positive
    // cash flow and at most 1500 in cash.
    if (!(poor || (c.weaponsBegun && c.D >= 4 - c.T0))) return 1;
    const int32_t best = p->bestFreighterLevel;
    int32_t n = 1;
    // The tests build on each other: at age 3 with level 3, n becomes 2, then 3, then 4.
    if (c.A == 3 && best < 8) n = 2;
    if (c.A > 1 && best < 6) ++n;
    if (c.A > 0 && best < 4) ++n;
    // Sets n instead of adding, so a player in the first age with hardly any freighters gets a
    // weight of at least 3200.
    if (c.A == 0 && best < 2) n = 20;
    // Worlds that collect from few systems want freighters most.
    int32_t worlds = 0, controlled = 0;
    for (int32_t i = 0; i < PlayerWorldCount(p); ++i) {
        const World* const world = dynamic_cast<const World*>(PlayerWorldAt(p, i));
        if (!world || !IsLiveObject(world)) continue;
        ++worlds;
        controlled += WorldControlledSystemCount(world);
    }
    if (worlds > 0) {
        // Rounded down, so 8 systems over 3 worlds count as 2 and add the full 2.
        const int32_t average = controlled / worlds;
        if (average < 3) n += 2;
        else if (average < 5) n += 1;
    }
    const uint32_t years = GetYearCount();
    if (years < 51 && best <= 1) n += 2;
    else if (years > 150 && best < 3) n += 2;
    if (cashFlow < 5) n += 2;
    // Comes on top of the 2 from the line above: a loss with level 1 adds 22 in all.
    if (cashFlow < 0) n += best < 3 ? 20 : 5;
    return 160 * n;
}

int32_t ColonyWeight(const ChoiceContext& c) {
    if (EarlyBy(c, 4)) return 1;
    const int32_t best = c.player->bestColonyLevel;
    int32_t n = 1;
    if (c.A == 3 && best < 8) n = 2;
    if (c.A > 1 && best < 6) ++n;
    if (c.A > 0 && best < 4) ++n;
    if (c.A == 0 && best < 2) n = 4;
    // The wanted number of worlds grows with the age: fewer than 2 at age 0, fewer than 4 at age
    // 1.
    if (PlayerWorldCount(c.player) < 2 * c.A + 2) ++n;
    return 50 * n;
}

int32_t FedWeight(const ChoiceContext& c) {
    // BuildContext leaves partners at 0 for a player without relations, so such a player ends
    // here.
    if (c.partners < 2) return 0;
    int32_t w = 30;
    const Relations* const rel = c.player->relations.get();
    const int32_t ally = rel ? GetAllyId(rel) : 0;
    if (c.D > 5) {
        w += 60 * c.partners;
        // Without an ally the bonus is capped: three partners give 30 + 180 = 210, cut to 100.
        if (!ally) w = std::min(w, 100);
    }
    if (ally && TrustPercent(rel, ally) > 89) w += 700;
    if (ally && !HasFederationBit(rel, ally)) w += 800;
    return w;
}

int32_t ShipWeight(const ChoiceContext& c) {
    if (EarlyBy(c, 4)) return 1;
    // With 5 discoveries a player who wants ships gets 1750 and any other gets 25.
    if (c.D < 6) return c.wantsShips ? 350 * c.D : 5 * c.D;
    if (c.wantsShips) return 1500 + 50 * c.D;
    switch (c.hullTier) {
        // Fleet size, age and discoveries all raise the weight: 3 ships at age 1 with 8
        // discoveries give 200 * 17 = 3400.
        case 0: return 200 * (c.N + 1 + 5 * c.A + c.D);
        // Drawn for each technology, so two ship technologies can differ within one choice.
        case 1: return 100 * (c.N + 1 + c.A + Random(c.N + 1 + 4 * c.A + c.D));
        default: return 50 * (c.N + 1 + c.A + Random(c.N + 1 + 3 * c.A + c.D));
    }
}

// The first matching category decides, and one that is not listed gets 20 at the end.
int32_t WeightOf(const ResearchState* r, const Technology* t, const ChoiceContext& c) {
    const std::string& cat = t->category;
    const int32_t A = c.A, D = c.D, S = c.S;
    // The largest starting value of all categories; 4 discoveries already bring it to 9500 before
    // the skill part.
    if (cat == "Generator") return 8000 + 500 * ComputerSkillTier(0) + 300 * (D + 1);
    if (cat == "Computer") {
        int32_t w = 1000 + 100 * D;
        const char* const best = BestComputerCode(c.player);
        // While the best computer is still ElCo and the flag on entry 7 is set, the weight is
        // multiplied by eight: 1300 becomes 10400.
        if ((r->groupOrder[7] & 0x80) && best && std::strcmp(best, "ElCo") == 0) w *= 8;
        return w;
    }
    if (cat == "Sensor" || cat == "Stealth") {
        const int32_t w = EarlyBy(c, 4) ? 1 : (S == 0 ? 100 : 60);
        return D > 7 ? w * 2 : w;
    }
    if (cat == "Drive") {
        if (!c.weaponsBegun) return 1;
        // With 2 discoveries and a generator at least as new as the player's age, 600 + 200 + 400
        // gives 1200; without such a generator it is 800.
        return 600 + 100 * D + (c.G && A <= c.G->age ? 200 * (4 - D) : 0);
    }
    if (cat == "Tap") return A == 0 || D < 9 ? (D < 9 ? 60 : 90) : 150 * (A + 1);
    if (cat == "Gate") return 800;
    if (cat == "Weapon") return WeaponWeight(r, t, c);
    if (cat == "Shield") return ShieldWeight(c);
    if (cat == "Armor") return ArmorWeight(t, c);
    if (cat == "Colony") return ColonyWeight(c);
    if (cat == "Fed") return FedWeight(c);
    if (cat == "Research") {
        if (EarlyBy(c, 4)) return 1;
        return c.strandedBonus + 60 + (c.player->decisionBytes[DecisionResearchBehind] ? 900 : 0) + (S < 2 ? 10 : 0);
    }
    if (cat == "Riches") {
        if (D < 4 - c.T0) return 1;
        // Less than 3000 in cash makes these technologies pressing.
        int32_t w = c.player->cash >= 3000 ? 70 : 1870;
        if (S < 2) w += 50;
        if (w < 800 && A == 3) w += 800;
        return w;
    }
    if (cat == "Cloning") return 80 * (c.richWorld ? 2 : 1) + (S == 2 ? 10 : 0) + (A == 3 ? 400 : 0);
    if (cat == "Lab" || cat == "Nano") return EarlyBy(c, 4) ? 1 : 100 + 200 * A;
    if (cat == "Production") return EarlyBy(c, 3) ? 1 : 190 + (S == 2 ? 100 : 0);
    if (cat == "Replicator") return 60 + 250 * A;
    if (cat == "Holo") return 60 + (A == 3 ? 500 : 0);
    if (cat == "Dampener") return 50 + (S == 2 ? 10 : 0);
    if (cat == "Self") return EarlyBy(c, 5) ? 1 : 40 + (S == 0 ? 20 : 0);
    if (cat == "Disposal") return EarlyBy(c, 5) ? 1 : 50 + (S == 2 ? 10 : 0);
    if (cat == "Tractor") return c.strandedBonus + 100 + 10 * c.N;
    if (cat == "Teleporter") return c.shieldFound ? (c.armorFound ? 200 : 400) : 50;
    if (cat == "Terra") return (c.richWorld ? 100 : 20) + (A > 1 ? 200 * A : 0);
    if (cat == "Spy") {
        if (!c.weaponsBegun || c.racesMet == 0 || D <= 4 - c.T0 || D < 6) return 1;
        const int32_t level = c.player->spyLevel;
        if (level == 0) return 900 * c.racesMet;
        // Two spy levels go with each age: at age 1, levels 1 and 2 give 800 and level 3 gives
        // 200.
        return (level - 1) / 2 < A ? 800 : 200;
    }
    if (cat == "Port") return c.N > 0 ? 100 * c.N : 20;
    if (cat == "City") return 180 + 200 * A;
    if (cat == "Freighter") return FreighterWeight(c);
    if (cat == "Ship") return ShipWeight(c);
    return 20;
}

}  // namespace

// Looks at groups 1 and 2 only, and the lower one wins if both hold the order. BuildContext asks
// only when one group has it.
int32_t FamilyHasAvailableTechnology(const ResearchState* research, int32_t orderValue) {
    int32_t group = 0;
    for (int32_t g = 1; g <= 2 && !group; ++g)
        if (OrderValue(research, g) == orderValue) group = g;
    if (!group) return 0;
    for (int32_t i = 0; i < static_cast<int32_t>(research->techStates.size()); ++i) {
        const Technology* const t = TechnologyByIndex(i);
        if (t && research->techStates[i] == TechAvailable && t->group == group) return 1;
    }
    return 0;
}

std::vector<int32_t> ResearchChoiceWeights(ResearchState* research) {
    const int32_t count = static_cast<int32_t>(research->techStates.size());
    std::vector<int32_t> weights(static_cast<size_t>(count), 0);
    const Player* const player = GetPlayer(research->playerId);
    if (!player) return weights;
    const ChoiceContext context = BuildContext(research, player);
    // The last entry keeps 0, in line with ChooseResearchProject, which leaves it out of the
    // total.
    for (int32_t i = 0; i + 1 < count; ++i) {
        const Technology* const t = TechnologyByIndex(i);
        if (t && research->techStates[i] == TechAvailable)
            weights[static_cast<size_t>(i)] = WeightOf(research, t, context);
    }
    return weights;
}

// Expects r from 0 to below the total. With weights 0, 30, 70, 0, r = 29 stops at index 1, while r
// = 30 goes on to index 2. Because an equal sum moves on, entries of weight 0 are passed over, and
// the last entry is not returned when there are two or more.
int32_t WeightedPick(const std::vector<int32_t>& weights, int32_t r) {
    const int32_t count = static_cast<int32_t>(weights.size());
    if (count == 0) return -1;
    int32_t sum = weights[0];
    int32_t i = 1;
    while (i < count - 1 && sum <= r) sum += weights[static_cast<size_t>(i++)];
    return i - 1;
}

int32_t ChooseResearchProject(ResearchState* research) {
    if (!research) return 0;
    const std::vector<int32_t> weights = ResearchChoiceWeights(research);
    int32_t total = 0;
    for (size_t i = 0; i + 1 < weights.size(); ++i) total += weights[i];
    // Nothing can be drawn, so the project stays empty, ResearchStep reports ResearchNothing and a
    // later step tries again.
    if (total <= 0) return 0;
    SelectResearchProject(research, WeightedPick(weights, Random(total)));
    return 1;
}
