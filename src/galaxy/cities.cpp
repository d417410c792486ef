/*
 * Builds a world's cities, files them with their world and star system, and turns attacks on them
 * into losses for the whole world. A hit enters through OnAttacked, which either resolves a
 * boarding and hands over to CityAfterAssault, or runs the damage through shields, city level
 * protection, components and finally people. Both branches compare the world's population before
 * and after, and may raise the evacuation request in the governor's request mask. Removing an
 * emptied city is left to ClearAttacker, so a city whose people are gone stays in place until
 * then. The spacedock functions at the end take their place from the world.
 */
#include "galaxy/cities.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "combat/attack_lists.h"
#include "combat/attacks.h"
#include "combat/boarding.h"
#include "combat/combat_effects.h"
#include "combat/hit_result.h"
#include "command/commander.h"
#include "command/navigation/navigator.h"
#include "engine/trig.h"
#include "galaxy/object_list.h"
#include "galaxy/star_systems.h"
#include "galaxy/world.h"
#include "galaxy/world_city_hits.h"
#include "galaxy/world_personnel.h"
#include "players/attack_detection.h"
#include "players/hail_state.h"
#include "players/hostility.h"
#include "players/player_artifacts.h"
#include "players/players.h"
#include "shell/galaxy_grid.h"
#include "shell/game.h"
#include "shell/prompts.h"
#include "shell/saved_game.h"
#include "shell/tips.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/condition.h"
#include "technology/components/power.h"
#include "technology/weapon_set.h"
#include "technology/item_types.h"
#include "technology/technology_item.h"

namespace {
constexpr const char* CityWords[4] = {"Alpha", "Beta", "Gamma", "Delta"};
// Lets a hit skip the halving that OnAttacked applies to damage left after the shields.
constexpr uint32_t HitFullDamage = 0x4000;
constexpr uint32_t HitPowerDisturbance = 0x1000;
constexpr uint32_t RequestEvacuate = 0x400;
constexpr uint32_t ArtifactAutomation = 1;  // "Automatically use artifacts at appropriate times"
// While the world has this flag, OnAttacked does not spend another invulnerability artifact on it.
constexpr uint32_t UnitInvulnerable = 0x200;
constexpr int32_t FirstStrikeMission = 6;  // raid; attack and capture follow

// Levels outside 0..3 are clamped, so level 7 looks up "Cit4" and level -1 "Cit1". The result is
// null when the item found is not a CityType, which callers must check.
const CityType* LevelType(int32_t level) {
    char code[8];
    std::snprintf(code, sizeof code, "Cit%d", std::clamp(level, 0, 3) + 1);
    return dynamic_cast<const CityType*>(FindTechnologyItem(code));
}

int32_t LevelOf(const City* city) { return city->world ? city->world->cityLevel : 0; }

// The attacker counted for the losses: the prompt's unit when another player owns it.
int32_t AttackerOwner(const City* city) {
    // Returns 0 when there is no prompt unit, or its owner is 0 or the city's own; OnAttacked
    // takes 0 to mean that there is no attacker to notice.
    const SpaceObject* const prompt = GetPromptObject();
    return prompt && prompt->owner != 0 && prompt->owner != city->owner ? prompt->owner : 0;
}

void RequestEvacuation(World* world) {
    if (world->commander) world->commander->requestMask |= RequestEvacuate;
}

// The attacking starship's raid, attack or capture mission aimed at this system, noticed by the
// city's owner when the two races have met.
void NoticeMissionAttack(const City* city, int32_t attacker) {
    Player* const player = GetPlayer(city->owner);
    const SpaceObject* const unit = GetPromptObject();
    const int32_t star = city->GetStarIndex();
    const StarSystem* const system = GetStarSystem(star);
    if (!player || !player->relations || !GetPlayer(attacker) || !unit || !system) return;
    // A relation of 0 counts as not having met, and such an attacker goes unreported.
    if (GetRelation(player->relations.get(), attacker, 0) == 0 || system->attackCount == 0) return;
    if (!(unit->kindFlags & KindStarship) || !unit->commander) return;
    const Commander* const captain = unit->commander.get();
    if (captain->mission < FirstStrikeMission || captain->destination.star != star) return;
    DetectAttack(player, attacker, captain->mission, star, 0, 0, 0);
}

}  // namespace

int32_t CityIsProtected(City* city, int32_t strict) {
    ComponentSet* const set = city && city->world ? city->world->componentSet.get() : nullptr;
    if (!set) return 0;
    if (set->armor != 0) return 1;
    // The city's index doubles as the shield side, so a shield on another side does not protect
    // this city.
    return strict ? 0 : HasShieldOnSide(set, city->index);
}

int32_t CityLevelProtection(int32_t level) {
    const CityType* const type = LevelType(level);
    return type ? type->protection : 0;
}

// Without a host the owner is 0 and star stays -1, which later tells the destructor that there is
// no system to leave.
City::City(World* host, int32_t cityIndex, int32_t px, int32_t py)
    : SpaceObject('c', host ? host->owner : 0), world(host), index(cityIndex), x(px), y(py) {
    kindFlags = KindCity;
    if (host) {
        portrait = host->portrait;
        star = host->GetStarIndex();
    }
    // A loaded city is linked by its world as the world is read, and filed by the systems' block.
    if (host && !LoadingGame) {
        StarSystemAddObject(GetStarSystem(star), this);
        WorldAddCity(host, this);
        BuildName();
    }
}

City::~City() {
    // Undoes the constructor's two links; star is -1 for a city that was not filed in a system.
    if (star != -1) StarSystemRemoveObject(GetStarSystem(star), this);
    if (world) WorldRemoveCity(world, this);
    // A city taken out of play may still be what units of its system look at.
    if (PtrListIndexOf(&PendingRemoveList, reinterpret_cast<uintptr_t>(this)) <= 0) return;
    // This local hides the member of the same name, so the fallback to the grid cell under x, y
    // leaves the member unchanged.
    int32_t star = GetStarIndex();
    if (star == -1) star = GetGalaxyGridCell(x, y);
    // Outside the grid there is no system to sweep.
    const StarSystem* const system = star >= 0 ? GetStarSystem(star) : nullptr;
    if (!system) return;
    for (int32_t i = 0; i < PtrListCount(&system->mobile); ++i) {
        SpaceObject* const unit = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        if (!unit || unit == this || unit->lifeState < LifeHidden) continue;
        // These four pointers do not own the city, and one left set would dangle once the city's
        // memory is gone.
        if (unit->objectBeneath == this) unit->objectBeneath = nullptr;
        if (unit->componentSet && unit->componentSet->target == this) unit->componentSet->target = nullptr;
        if (unit->navigator && unit->navigator->target == this) unit->navigator->target = nullptr;
        if (unit->hailState && unit->hailState->hailedUnit == this) unit->hailState->hailedUnit = nullptr;
    }
}

int32_t City::IsHostileTo(const SpaceObject* other) const {
    // Units below LifeDisrupted are out of play on either side, and a unit of the same owner is
    // not hostile; the rest is up to the city owner's player record.
    if (lifeState < LifeDisrupted || !other || other->lifeState < LifeDisrupted || other->owner == owner) return 0;
    const Player* const player = GetPlayer(owner);
    return player ? IsHostileUnit(player, other) : 0;
}

int32_t City::GetNavalRating() { return world ? world->GetNavalRating() : 0; }

void City::BuildName() {
    // The index check keeps the lookup inside the four entries of CityWords; outside it the name
    // is left as it was.
    if (!world || index < 0 || index > 3) return;
    char text[NameBufferSize];
    std::snprintf(text, sizeof text, "%s City %s", world->Record().name, CityWords[index]);
    SetName(text);
}

int32_t City::GetInfoText() {
    const CityType* const type = LevelType(LevelOf(this));
    const char* const name = type ? type->Name(MountNoSide) : "";
    const size_t length = std::strlen(name);
    // "Cities" -> "City"; a name too short for that is shown as it is.
    if (length >= 3) std::snprintf(InfoTextLines[0], InfoTextLineSize, "%.*sy", static_cast<int>(length - 3), name);
    else std::snprintf(InfoTextLines[0], InfoTextLineSize, "%s", name);
    std::snprintf(InfoTextLines[1], InfoTextLineSize, "Population: %d", people);
    return 2;
}

// The cap is the hit points divided by the share of damage that gets past the protection. With 60
// hit points and 25 percent protection, k is 75 and the cap 80, so a hit of 100 is cut to 80 and
// 20 is returned.
int32_t City::AbsorbWithShields(HitResult* hit) {
    if (!world || !world->componentSet || !hit) return 0;
    const int32_t hp = RemainingHitPoints(world->componentSet.get(), 0);
    int32_t k = 100 - CityLevelProtection(LevelOf(this));
    // Protection of 100 percent would otherwise divide by zero below.
    if (k == 0) k = 1;
    const int32_t cap = hp * 100 / k;
    const int32_t damage = HitResultDamage(hit, -1);
    if (damage <= cap) return 0;
    HitResultDamage(hit, cap);
    return damage - cap;
}

void City::InterceptIncomingShot(AttackEvent* attack) {
    // The leading :: is needed: inside the class the plain name finds this method, not the free
    // function that takes a component set.
    if (world && world->componentSet) ::InterceptIncomingShot(world->componentSet.get(), attack);
}

// Returns 0 on every path; the outcome lies in the changed world, the hit and the attack's timer.
// The attack id is noted even when the attack is aimed at something else, while heat and losses
// need this city as the target.
int32_t City::OnAttacked(AttackEvent* attack) {
    lastAttackId = GetAttackId(attack);
    hitEffects = 0;
    if (GetAttackTarget(attack) != this) return 0;
    hitFlash = 8;
    ++heat;
    HitResult* const hit = &attack->hit;
    int32_t damage = HitResultDamage(hit, -1);
    if ((hit->result & 6) == 0 || damage == 0 || !world) return 0;
    heat = static_cast<int16_t>(heat + damage);
    const bool fullDamage = (hit->flags & HitFullDamage) != 0;
    Commander* const governor = world->commander.get();
    // Kept so that the artifact step further down can tell whether this hit changed what the
    // governor asks for.
    const uint32_t requestsBefore = governor ? governor->requestMask : 0;
    Player* const player = GetPlayer(owner);
    if (!player) return 0;
    const int32_t attacker = AttackerOwner(this);
    BookHitLosses(owner, attacker, damage, 0);
    if (attacker != 0) NoticeMissionAttack(this, attacker);
    const int32_t before = world->PopulationCount();
    bool taken = false;
    if (hit->flags & HitBoarding) {
        heat = static_cast<int16_t>(heat + 2 * damage);
        // ResolveBoarding may change the owner, so the old one is saved first, both to book the
        // losses against the right player and to detect a capture.
        const int32_t formerOwner = owner;
        ResolveBoarding(*attack);
        CityAfterAssault(this, formerOwner, attacker, before);
        // A world taken is no longer the defender's to guard, and its race may be gone with it.
        taken = owner != formerOwner;
    } else {
        WorldCityShieldsAbsorb(world, index, attack);
        // Read again because the shields may have lowered the hit's damage. Example: 80 left
        // without the full damage flag becomes 40, and 25 percent protection makes it 30. The max
        // calls keep a nonzero hit at 1 or more despite integer division.
        int32_t d = HitResultDamage(hit, -1);
        if (!fullDamage && d != 0) d = std::max(1, d / 2);
        const int32_t protection = CityLevelProtection(LevelOf(this));
        if (d != 0 && protection != 0) d = std::max(1, d * (100 - protection) / 100);
        heat = static_cast<int16_t>(heat + 2 * d);
        const int32_t active = std::max(1, WorldActiveCityCount(world));
        // Components take an equal share per active city, at most half: 50 percent with one or two
        // cities, 25 with four. The max above prevents a division by zero when no city is active.
        const int32_t share = std::min(100 / active, 50);
        const int32_t part = share * d / 100;
        if (part > 0) {
            const int32_t untaken = WorldDamageComponents(world, part, active == 1);
            BookHitLosses(owner, attacker, part - untaken, 1);
            // Damage the components could not take goes back to the people. With d 30 and two
            // active cities, part is 15; if 5 of it is untaken, 20 reaches the population.
            d = d - part + untaken;
        }
        // Runs after the component step, since d holds the people's portion only from here on.
        WorldKillPopulation(world, index, d, attacker, 1);
        const int32_t after = world->PopulationCount();
        if (governor && after < before && after < 25) RequestEvacuation(world);
    }
    if (!taken && world->componentSet && world->componentSet->installed > 0) {
        if (hit->flags & HitPowerDisturbance) RecomputePower(world->componentSet.get(), 1);
        // The artifact call stands last in the condition below, so nothing is spent unless every
        // other test has passed. A successful use also withdraws the two protection requests.
        const bool automatic = (player->automationBits & ArtifactAutomation) != 0;
        // A world about to lose its defences spends an invulnerability artifact instead.
        if (automatic && hit->result == HitLanded && governor && hit->initialDamage > 10 &&
            !HasUnitFlags(world, UnitInvulnerable) && UseArtifactByCode(player, world, "Invi"))
            governor->requestMask &= ~(RequestProtection | RequestProtection << 1);
        // Reacts to any change in the mask, including an evacuation request raised above or
        // protection requests just withdrawn.
        if (automatic && governor && governor->requestMask != requestsBefore && world->componentSet->installed > 0)
            ApplyUnitArtifacts(world);
        // The human is about to take a civilization's last world.
        if (AreTipsOn() && attacker != 0 && attacker == HumanPlayerId && world->PopulationCount() < 60 &&
            world->GetCondition() < 40 && WorldActiveCityCount(world) == 1 && PlayerWorldCount(player) == 1)
            QueueTip(18, 1);
    }
    if (lifeState == LifeDisrupted) lifeState = LifeNormal;
    if (CanStartExplosion(attack)) {
        // A world left without people gets effect 9 and a timer from effect 1's frame count;
        // otherwise only the timer is set, from effect 0.
        if (world->PopulationCount() == 0) {
            SetAttackEffect(attack, 9);
            attack->targetTimer = static_cast<int16_t>(GetEffectFrameCount(1));
        } else {
            attack->targetTimer = static_cast<int16_t>(GetEffectFrameCount(0));
        }
    }
    return 0;
}

// Call it after the boarding is resolved, with the population counted beforehand. With a planet
// size value of 80, 20 survivors give 25 percent and a request to evacuate, while 21 give 26 and
// none.
void CityAfterAssault(City* city, int32_t formerOwner, int32_t attackerOwner, int32_t before) {
    World* const world = city ? city->world : nullptr;
    if (!world) return;
    const int32_t after = world->PopulationCount();
    BookBoardingLosses(world, formerOwner, attackerOwner, before);
    // No one lost reads as a safe 500%.
    const int32_t percent = after < before ? after * 100 / std::max(1, PlanetSizeValue(world->SizeIndex(), 1)) : 500;
    if (world->commander && percent <= 25) RequestEvacuation(world);
}

// Ends the attack: an emptied city is marked removed and reported to its world, and a disrupted
// one returns to normal. The city's members are read again after WorldCityFallen, so that call
// must not delete the city. The governor is notified whether or not the city fell.
void City::ClearAttacker(AttackEvent*) {
    lastAttackId = 0;
    if (people == 0) {
        lifeState = LifeRemoved;
        if (world) WorldCityFallen(world, index);
    } else if (lifeState == LifeDisrupted) {
        lifeState = LifeNormal;
    }
    // The governor decides whether the world itself is lost.
    if (world && world->commander) world->commander->OnUnitDestroyed(world);
}

Spacedock::Spacedock(World* host) : SpaceObject('P', host ? host->owner : 0), world(host) {}

// The dock stores no system of its own, so it follows its world; -1 means it has none.
int32_t Spacedock::GetStarIndex() const { return world ? world->GetStarIndex() : -1; }

void Spacedock::GetPosition(int32_t* outX, int32_t* outY) const {
    *outX = 0;
    *outY = 0;
    // Without a world the position stays 0, 0, so callers do not read unset values.
    if (world) world->GetPosition(outX, outY);
}
