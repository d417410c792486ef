/*
 * Picks the target and weapon for a unit's next shot and runs its combat turn. The turn goes
 * either to the player, who gets a suggested weapon, or to the commander, who fires once earlier
 * attacks and queued damage are over. Both ask the same search, which scores each listed target
 * against each weapon and hooks the winner as the owner's target. A caller that passes a
 * full-power flag makes the search strict: more shots are refused, a score must be positive, and
 * targets without a usable weapon leave the component set's list. The suggestion leaves that list
 * alone.
 */
#include "command/fire_target.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

#include "combat/attack_lists.h"
#include "combat/attacks.h"
#include "combat/boarding.h"
#include "combat/hit_result.h"
#include "combat/weapon_targeting.h"
#include "combat/weapon_type.h"
#include "command/close_threat.h"
#include "command/commander.h"
#include "command/missions/capture_mission.h"
#include "command/navigation/navigator.h"
#include "engine/app.h"
#include "engine/random.h"
#include "galaxy/cities.h"
#include "galaxy/personnel.h"
#include "galaxy/space_object.h"
#include "galaxy/world.h"
#include "galaxy/world_personnel.h"
#include "players/player_services.h"
#include "players/players.h"
#include "players/relations.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/game_options.h"
#include "shell/prompts.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/power.h"
#include "technology/standby_switches.h"
#include "technology/technology_item.h"
#include "technology/weapon_set.h"

namespace {

// Marks that no weapon is chosen; callers compare with it before they use the index.
constexpr int32_t NoWeapon = 99;
constexpr int32_t ShipKinds = KindStarship | KindPirateShip;
// Fighters or mines among the contacts: the unit is under close attack.
constexpr uint32_t CloseAttackKinds = 0x00a;
// Starships, pirate ships or cities among the contacts.
constexpr uint32_t MajorThreatKinds = 0x601;
// A world flagged so: its cities are not worth a planet killer.
constexpr uint32_t WorldSparedFlag = 0x200;
// Indexed by play style: the cautious styles ask for up to a few points more hit chance before
// they fire.
constexpr int32_t StyleBonus[4] = {5, 3, 0, 0};
constexpr int32_t NearRange = 1024;

// Weapon types carry no flight speed of their own: standoff launchers never fire their munition,
// so a stand-off shot is as fast as a standing target.
constexpr int32_t StandoffSpeed = 0;

bool IsOrdnance(const SpaceObject* o) { return IsKind(o, "Standoff") || IsKind(o, "Bomb") || IsKind(o, "Mine"); }

bool IsFighterBay(const WeaponType* weapon) { return IsClass(weapon, "Fighter") && !HasCode(weapon, "DfFi"); }

// Held to 0..3 because the result indexes StyleBonus; a unit without a commander counts as
// Defensive.
int32_t PlayStyle(const SpaceObject* unit) {
    const int32_t style = unit->commander ? unit->commander->playStyle : 0;
    return style < 0 ? 0 : (style > 3 ? 3 : style);
}

// UpdateTargeting is given no target, so the unit's combat target or the owner's hook has to be
// set before this call.
void RefreshComponentTargeting(Component& c) {
    if (const TechnologyItem* const type = ComponentType(c))
        type->UpdateTargeting(c, 0, static_cast<int32_t>(GameTime));
}

bool AnyOpponentAtWar(const Player* owner) {
    if (!owner->relations) return false;
    for (int32_t id = 0; id < GetPlayerIdLimit(); ++id)
        if (id != owner->id && GetPlayer(id) && GetRelation(owner->relations.get(), id, 0) == RelationAtWar)
            return true;
    return false;
}

World* WorldOfCity(SpaceObject* target) {
    return IsKind(target, "City") ? GetHostWorld(static_cast<City*>(target)) : nullptr;
}

bool WorldIsSpared(SpaceObject* city) {
    const World* const world = WorldOfCity(city);
    return world && (world->unitFlags & WorldSparedFlag);
}

int32_t NormalCityCount(const World* world) {
    int32_t n = 0;
    for (int32_t i = 0; i < PtrListCount(&world->cities); ++i) {
        const SpaceObject* const city = PtrListGetPtr<SpaceObject>(&world->cities, i);
        n += city && IsLiveObject(city) && IsStateNormal(city);
    }
    return n;
}

// The unit's commander handles its fire itself.
bool CommanderFires(const SpaceObject* unit, const Player* owner) {
    // A human's unit in mode 0 still counts as commander-fired while bit 2 of ManualControlLevel
    // is clear.
    return GetCombatMode(unit) != 0 || (owner->human && !(ManualControlLevel & 2));
}

bool RecentlyAttacked(const SpaceObject* unit) {
    if (unit->contactKinds & CloseAttackKinds) return true;
    const Commander* const commander = unit->commander.get();
    // A lastInterceptDate of 0 means there was none, so it must not be measured as a date.
    return commander && commander->lastInterceptDate != 0 && GetCurrentDate() - commander->lastInterceptDate <= 10;
}

// The weapon is running dry: most of its magazine spent, or a charge weapon nearly empty.
bool RunsLow(const WeaponType& weapon, const Component& c) {
    // With a magazine of 10 the limit is 6, so the seventh round spent makes it low. A charge
    // weapon that needs 60 is low below 3.
    if (weapon.Capacity() != 0) return c.roundsUsed > weapon.Capacity() * 2 / 3;
    return weapon.FixedDamage() == 0 && c.charge < weapon.ChargeNeeded() / 20;
}

int32_t Strength(const SpaceObject* o) { return o->componentSet ? o->componentSet->firepower[0] : 0; }

struct Score {
    int32_t value = 0;
    SpaceObject* target = nullptr;
};

// A better score takes the lead; under strict a score below 1 chooses no target.
void Consider(int32_t s, SpaceObject* candidate, int32_t index, int32_t flag, int32_t strict, Score* best,
              int32_t* weapon, int32_t* fullPower) {
    // Ties keep the earlier candidate. Weapon, target and full-power flag change together, so the
    // three describe the same shot.
    if (s <= best->value) return;
    best->value = s;
    if (weapon) *weapon = index;
    best->target = strict && s < 1 ? nullptr : candidate;
    if (fullPower) *fullPower = flag;
}

}  // namespace

// Scores one weapon against one target. A return of 0 before found is set means the shot was
// refused; found is only ever set here, never cleared, so the caller zeroes it per candidate and
// learns whether at least one weapon got through. With strict 0 the tests of caution are skipped,
// so a player can be offered shots a commander would turn down.
int32_t ChooseFireTarget(SpaceObject* unit, SpaceObject* target, int32_t weaponIndex, int32_t* found,
                         int32_t* fullPower, int32_t strict) {
    const Player* const owner = unit && target ? GetPlayer(unit->owner) : nullptr;
    if (!owner) return 0;
    // This exit leaves fullPower as it was, so the caller has to start it at 0.
    if ((target->kindFlags & ShipKinds) && IsBlockedAgainst(target, unit)) return HiddenTargetScore;
    int32_t fullPowerScratch = 0;
    if (!fullPower) fullPower = &fullPowerScratch;
    *fullPower = 0;
    ComponentSet* const set = unit->componentSet.get();
    Component* const c = set ? GetComponent(set, weaponIndex) : nullptr;
    const WeaponType* const weapon = c && c->inUse ? ComponentWeaponType(*c) : nullptr;
    if (!weapon) return 0;
    int32_t odds = 0;
    if (!c->inactive) {
        RefreshComponentTargeting(*c);
        odds = static_cast<int8_t>(c->hitChance);
    }
    if (odds == 0) return 0;

    const int32_t expected = weapon->RollDamage(c, 1);
    const int32_t weapons = CountArmament(set, 1);
    const bool unitShip = (unit->kindFlags & ShipKinds) != 0;
    const bool unitWorld = (unit->kindFlags & KindWorld) != 0;
    const bool unitFighter = IsKind(unit, "Fighter");
    const bool carrierTarget = (target->kindFlags & (KindFreighter | KindColonyShip)) != 0;
    const bool fighterTarget = IsKind(target, "Fighter");
    const bool cityTarget = (target->kindFlags & KindCity) != 0;
    const bool shipTarget = (target->kindFlags & ShipKinds) != 0;
    const bool sentry = IsKind(target, "Sentry");
    const bool port = IsKind(target, "Port");
    const bool ordnance = IsOrdnance(target);
    const uint32_t rules = weapon->targetRules;
    const bool pointDefense = (rules & RulePointDefence) != 0;
    const bool wave = IsClass(weapon, "Wave");
    const bool defensive = weapon->InterceptStrength() != 0;
    const bool commanderFires = CommanderFires(unit, owner);
    Commander* const commander = unit->commander.get();
    const int32_t mission = commander ? commander->mission : MissionNone;
    const int32_t style = PlayStyle(unit);
    const char* const code = weapon->Code();

    // A lone last city is taken by the assault troops, not shot to pieces.
    if ((AutoPlay || commanderFires) && cityTarget && mission == MissionCapture &&
        unit->GetStarIndex() == commander->destination.star && !CityIsProtected(static_cast<City*>(target), 0)) {
        const World* const world = WorldOfCity(target);
        if (world && NormalCityCount(world) == 1 && !IsClass(weapon, "Assault") && UnitCaptureForceHasTroops(unit))
            return 0;
    }
    if (((rules & RuleNoFighters) && fighterTarget) || ((rules & RuleNoSentries) && sentry) ||
        ((rules & RuleOnlyCities) && !cityTarget) || ((rules & RuleNoOrdnance) && ordnance))
        return 0;

    const bool atWar = AnyOpponentAtWar(owner);
    if (std::strcmp(code, "Bomb") == 0) {
        // On its own the unit drops these only from a world whose owner is at war with someone.
        if (strict && !(atWar && unitWorld)) return 0;
    } else if (std::strcmp(code, "Ram") == 0) {
        // The condition a unit needs for ramming falls with its style: 20 for Defensive, 10 for
        // Balanced, none for the bolder two. Ports are not rammed under strict.
        if (strict && (unit->GetCondition() < 20 - 10 * style || port)) return 0;
    } else {
        const bool planetKiller = std::strcmp(code, "KiPl") == 0;
        if (planetKiller && atWar && cityTarget && WorldIsSpared(target)) return 0;
        // The two masks are the replacement bits (2, 8, 32, 128) and repair bits (1, 4, 16, 64) of
        // protection, weapons, drives and generators. A unit with none of them set holds this
        // weapon back from a much weaker ship: at firepower 100 and expected damage 20, a target
        // of 39 is spared since 78 < 80, one of 40 is not.
        if (std::strcmp(code, "KiBe") == 0 && shipTarget && weapons != 0 && !TestRequestBits(commander, 0x0aa) &&
            !TestRequestBits(commander, 0x055) && 2 * Strength(target) < Strength(unit) - expected)
            return 0;
        if (planetKiller && unitShip && cityTarget && weapons != 0 && (mission == MissionCapture || WorldIsSpared(target)))
            return 0;
        // Charge a defensive weapon keeps in reserve while the unit is under attack; a Berserk
        // unit holds it back only when it is empty.
        const int32_t minCharge = style == 0 ? 2 : (style == 3 ? 0 : 1);
        if (defensive && strict && RecentlyAttacked(unit) && !fighterTarget && !ordnance) {
            // Point defence is kept for the shots coming in.
            if (weapon->FixedDamage() == 0) {
                if (c->charge <= minCharge) return 0;
            } else if (pointDefense) {
                const int32_t limit = set->reserved42 == expected ? 62 : 92;
                // The harder the weapon hits, the less often it is held back: with a limit of 92
                // and an expected damage of 20, rolls below 52 refuse the shot.
                if (RandomPercent() < limit - 2 * expected) return 0;
            }
        }
        // The hit chance the shot must reach. A Balanced unit with a weapon running low asks for
        // 80 plus its small random extra. The zero entries of StyleBonus skip the roll, so Random
        // is not called with 0.
        int32_t need = (StyleBonus[style] ? Random(StyleBonus[style]) : 0) + (RunsLow(*weapon, *c) ? 80 : 75);
        if (c->weaponState[1]) need += (expected / 5) * 6;
        // Comes after the sums above because it cancels them: fighters, weapons with a hit chance
        // of their own, and point defence against fighters or ordnance fire at whatever odds they
        // have.
        if (unitFighter || weapon->HitChance() != 0 || (pointDefense && (fighterTarget || ordnance))) need = 0;
        if (strict && odds < need) return 0;
    }
    // Fighters are left to guns that need not aim while bigger threats are about.
    if (strict && !unitFighter && fighterTarget && weapon->FixedDamage() != 0 && !wave &&
        (unit->contactKinds & MajorThreatKinds) && (!owner->human || commanderFires))
        return 0;

    int32_t score = odds * 4;
    const int32_t distance = DistanceToObject(set->x, set->y, target);
    // The length test comes first so that a shorter code is not read past its end.
    const bool standoff = std::strlen(code) >= 4 && code[2] == 'S' && code[3] == 't' && !defensive;
    if (standoff) {
        const Navigator* const course = target->navigator.get();
        const bool cruising = course && course->cruiseStage != 0 && course->cruiseSpeed >= StandoffSpeed;
        // The 1 keeps the shot on offer to a player who fires himself: it beats a refusal but
        // loses to nearly every real score.
        if (cruising || (sentry && set->standoffLaunchers != weapons)) return owner->human && !commanderFires ? 1 : 0;
        // Refuses a target so near that the blast would reach the firing unit; worlds are exempt,
        // and so are shots at sentries.
        if (!sentry && !unitWorld && distance < StandoffSpeed + weapon->BlastRadius()) return 0;
        if (distance < NearRange) {
            if (CloseThreatCount < 1) return 0;
            // Nearness is worth 128 points at distance 0 and fades to 0 at 1024; a distance of 400
            // adds 78.
            score += 128 - distance / 8;
        }
    } else {
        if (distance < NearRange) score += 128 - distance / 8;
        if (odds >= 90) score += 20;
    }
    score += 4 * unit->recentHits;
    // Stands before found is set, so an unsafe blast counts as a refusal and not as a poor score.
    if (strict && !IsBlastSafe(*c)) return 0;

    HitResult hit;
    ClearHitResult(&hit);
    // The attacker goes first in GetAttackSide, which makes the result the side of the target that
    // is hit.
    SetHitResult(&hit, GetAttackSide(unit, target), expected, HitLanded, weapon->Flags());
    score += HitResultDamage(&hit, -1);
    const int32_t absorbed = target->AbsorbWithShields(&hit);
    const int32_t left = HitResultDamage(&hit, -1);
    // The expected damage is already in the score; what passes the shields is added again and what
    // they absorb is taken off. Of 40 expected with 15 absorbed and 25 left, the shot gains 40 +
    // 25 - 15 = 50, so weakly shielded targets are preferred.
    score += left - absorbed;
    if (found) *found = 1;

    if (IsFighterBay(weapon) && fighterTarget) score += 5000;
    if (commander && commander->pendingMission != MissionNone) {
        if (IsLiveObject(commander->destination.object) && commander->destination.object == target) score += 2000;
    } else if (unitFighter && unit->owner == 0 && carrierTarget) {
        // Player 0's fighters pass over freighters and colony ships. Since found is already set,
        // the target stays listed, but a 0 cannot win under strict.
        score = 0;
    }
    // Far above what odds and nearness can add up to, so point defence turns to incoming fighters
    // and ordnance first.
    if (pointDefense && (fighterTarget || ordnance)) score += 5000;
    if (weapon->Capacity() != 0) score -= c->roundsUsed;

    if (weapon->ChargeNeeded() != 0 && (odds >= 90 || fighterTarget || ordnance)) {
        // Point defence takes full power against fighters and ordnance without a roll and never
        // against other targets; other weapons roll 45 percent for the former and 40 for the
        // latter.
        const bool want = fighterTarget || ordnance ? pointDefense || RandomPercent() < 45
                                                    : !pointDefense && RandomPercent() < 40;
        // The weapon must be in fair condition, above 75 for a Defensive unit and above 60 for a
        // Berserk one, and some damage must pass the shields.
        if (want && ComponentCondition(*c) > 75 - 5 * style && left > 0 && !c->weaponState[1]) *fullPower = 1;
    }
    return score;
}

// Returns the best target or none, with its weapon index in weapon. The search has side effects:
// it changes the unit's combat target as it goes and, on success, moves the owner's hook to the
// winner.
SpaceObject* ChooseAttack(SpaceObject* unit, int32_t* fullPower, int32_t* weapon) {
    Player* const owner = unit ? GetPlayer(unit->owner) : nullptr;
    ComponentSet* const set = owner ? unit->componentSet.get() : nullptr;
    if (!set) return nullptr;
    const int32_t strict = fullPower != nullptr;
    Score best;
    // Under strict only a score of 1 or more can lead. Otherwise the search starts at the hidden
    // score, which a hidden target therefore cannot beat.
    best.value = strict ? 0 : HiddenTargetScore;
    if (fullPower) *fullPower = 0;
    const bool assault = set->assaultPods != 0 && !(unit->kindFlags & KindPirateShip);
    // A copy on the stack: refreshing a weapon's targeting may change the list under the walk.
    const std::vector<int8_t>& list = GetCategoryList(set, ListWeapons);
    int8_t weaponStore[128];
    const size_t weaponCount = std::min(list.size(), sizeof weaponStore);
    std::copy_n(list.begin(), weaponCount, weaponStore);
    const std::span<const int8_t> weapons(weaponStore, weaponCount);
    for (int32_t i = 0; i < PtrListCount(&set->targets);) {
        SpaceObject* const candidate = PtrListGetPtr<SpaceObject>(&set->targets, i);
        int32_t found = 0;
        if (candidate && UnitMayAttack(unit, candidate)) {
            // Set before the weapons are scored, because each refreshed hit chance is taken
            // against the current combat target.
            unit->SetCombatTarget(candidate);
            for (const int8_t index : weapons) {
                int32_t flag = 0;
                const int32_t s = ChooseFireTarget(unit, candidate, index, &found, &flag, strict);
                Consider(s, candidate, index, flag, strict, &best, weapon, fullPower);
            }
        } else if (candidate && assault && CanAssault(unit, candidate)) {
            unit->SetCombatTarget(candidate);
            for (const int8_t index : weapons) {
                Component* const c = GetComponent(set, index);
                const TechnologyItem* const type = c && c->inUse ? ComponentType(*c) : nullptr;
                if (!IsClass(type, "Assault") || c->inactive) continue;
                RefreshComponentTargeting(*c);
                // A pod scores its bare hit chance while a gun starts from four times its own, so
                // at 60 percent each it is 60 against at least 240 before the other terms.
                const int32_t s = static_cast<int8_t>(c->hitChance);
                if (s <= best.value) continue;
                found = 1;
                Consider(s, candidate, index, 0, strict, &best, weapon, fullPower);
            }
        }
        // The list closes up over a dropped candidate: the next one now stands at i.
        if (strict && !found) PtrListRemoveAt(&set->targets, i);
        else ++i;
    }
    if (!best.target) {
        if (strict) PtrListClear(&set->targets);
        return nullptr;
    }
    Destination hook;
    hook.object = best.target;
    hook.serial = 1;
    best.target->GetPosition(&hook.x, &hook.y);
    hook.star = best.target->GetStarIndex();
    // The hook has to be in place first: the refresh clears the combat target that the search left
    // behind and aims anew.
    SetHook(owner, hook);
    RefreshWeaponTargeting(unit);
    // A best score of 0 means no weapon has a real shot. The target is still returned, but the
    // caller sees that there is nothing to select.
    if (owner->human && !strict && best.value == 0 && weapon) *weapon = NoWeapon;
    return best.target;
}

void RefreshWeaponTargeting(SpaceObject* unit) {
    ComponentSet* const set = unit ? unit->componentSet.get() : nullptr;
    if (!set) return;
    unit->SetCombatTarget(nullptr);
    const FiringExperienceScope experience(set);
    // Walks a copy, since refreshing a component may change the weapon list. The scope object
    // above has to live until the loop ends.
    for (const int8_t index : std::vector<int8_t>(GetCategoryList(set, ListWeapons)))
        if (Component* const c = GetComponent(set, index); c && c->inUse) RefreshComponentTargeting(*c);
}

namespace {

bool CombatQuiet() { return GetAttackCount() == 0 && CountQueuedDamage() == 0; }

bool HasInterstellarWeapons(ComponentSet* set) {
    for (const int8_t index : GetCategoryList(set, ListWeapons)) {
        const Component* const c = GetComponent(set, index);
        if (c && c->inUse && IsClass(ComponentType(*c), "Bomb")) return true;
    }
    return false;
}

int32_t EffectiveCombatMode(SpaceObject* unit, const Player* owner) {
    // The order matters. Fighters are settled first, and the celestial body rule comes last so
    // that it can hand a human's world with active Bomb weapons back to the player whatever its
    // mode says.
    if (IsKind(unit, "Fighter")) return 1;
    int32_t mode = GetCombatMode(unit);
    if (owner->human && (unit->kindFlags & KindStarship) && mode == 0 && !(ManualControlLevel & 2)) mode = 1;
    if (owner->human && unit->IsCelestialBody() && HasInterstellarWeapons(unit->componentSet.get()) &&
        !InterstellarsStandby(unit->componentSet.get(), ReadSwitch))
        mode = 0;
    return mode;
}

// The player fires; once the last attack is over the commander suggests the next weapon.
void PlayerCombatTurn(SpaceObject* unit, Commander* commander, ComponentSet* set) {
    SetCombatPromptFlag(1);
    // A request made while shots are still in the air stays up and is answered on a later turn;
    // until then the weapons are only kept aimed.
    if (commander->reselectRequest && CombatQuiet()) {
        int32_t weapon = NoWeapon;
        if (!ChooseAttack(unit, nullptr, &weapon) || weapon == NoWeapon) {
            set->selectedWeapon = NoWeapon;
            char text[EventLineTextSize];
            std::snprintf(text, sizeof text, "%s: Attack completed, select to continue", CurrentDateText());
            UpdateEventMessageText(5, text);
        } else {
            set->selectedWeapon = weapon;
        }
        commander->reselectRequest = 0;
        return;
    }
    if (PtrListCount(&set->targets) > 0) RefreshWeaponTargeting(unit);
}

// Crews and troops go aboard before a bay or pod launches. A bay short of fighter crews turns the
// launched fighters' group Berserk: they have nobody to come home to.
void ManLauncher(SpaceObject* unit, ComponentSet* set, int32_t index) {
    if (IsKind(unit, "Fighter")) return;
    Component* const c = GetComponent(set, index);
    const WeaponType* const weapon = c && c->inUse ? ComponentWeaponType(*c) : nullptr;
    if (!IsFighterBay(weapon)) return;
    if (weapon->LoadFighterCrew(*c, unit, 10, 1) < 5) {
        SpaceObject* const fighter = c->fighter;
        if (fighter && IsLiveObject(fighter) && fighter->commander) fighter->commander->playStyle = 3;
    }
}

void CommanderFiresTurn(SpaceObject* unit, Player* owner, Commander* commander, ComponentSet* set) {
    // One shot at a time: the next choice waits until the results of the last one are in.
    if (!CombatQuiet()) return;
    int32_t fullPower = 0;
    int32_t weapon = NoWeapon;
    SpaceObject* const target = ChooseAttack(unit, &fullPower, &weapon);
    if (!target) {
        const Navigator* const navigator = unit->navigator.get();
        if (PtrListCount(&set->targets) > 0 && navigator && navigator->target) {
            // Keep the weapons trained on the navigator's target without moving the player's view.
            const Destination kept = owner->hook;
            Destination aim;
            aim.object = navigator->target;
            aim.serial = 1;
            SetHook(owner, aim);
            RefreshWeaponTargeting(unit);
            SetHook(owner, kept);
        }
        if (CombatQuiet()) {
            // With nothing to shoot at, the hold is released so that the prompt can move on;
            // choosing a shot puts it back.
            if (!IsPromptStage1Done()) SetPromptHold(0);
            if (!GetPromptHold()) AdvancePrompt();
        }
        return;
    }
    SetPromptHold(1);
    ManLauncher(unit, set, weapon);
    ComponentCanFireAt(set, weapon, target);
    const bool drivesStarved = commander->driveCharge / 4 < commander->driveUnmet;
    // Full power is worth delaying the drives only while they lack no more than a quarter of their
    // need. Worlds skip that test.
    if (fullPower && !(drivesStarved && !(unit->kindFlags & KindWorld))) {
        const int32_t style = PlayStyle(unit);
        // Fighters and mines get it without a roll. Against others the chance grows with the
        // style: 30, 60 and 90 percent, and certain for Berserk.
        if (IsKind(target, "Fighter") || IsKind(target, "Mine") || RandomPercent() < 30 * style + 30)
            WeaponsBeforeDrives(set);
    }
}

}  // namespace

void CommanderCombatTurn(SpaceObject* unit) {
    // Emptied at the start of each turn, even when the unit then turns out to have no owner,
    // commander or components.
    if (SpareCrew) PersonnelClear(SpareCrew);
    Player* const owner = unit ? GetPlayer(unit->owner) : nullptr;
    Commander* const commander = owner ? unit->commander.get() : nullptr;
    ComponentSet* const set = commander ? unit->componentSet.get() : nullptr;
    // A set implies a unit, an owner and a commander, because each pointer above is taken only if
    // the one before it exists. The branches below rely on that and do not test again.
    if (!set) return;
    if (EffectiveCombatMode(unit, owner) == 0) PlayerCombatTurn(unit, commander, set);
    else CommanderFiresTurn(unit, owner, commander, set);
}
