// A world toward other players: who sees it, who discovers it, whom it fires at.
#include "command/commander.h"
#include "command/fire_target.h"
#include "command/missions.h"
#include "engine/app.h"
#include "engine/trig.h"
#include "galaxy/cities.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/hostility.h"
#include "players/players.h"
#include "players/relations.h"
#include "technology/component_set.h"

// Seeing a world follows from knowing its star system; the world's own discoveredMask plays no
// part here.
int32_t World::IsVisibleTo(int32_t player) const { return StarSystemKnownTo(GetStarSystem(GetStarIndex()), player); }

// Both sides must be in the disrupted or normal state and have different owners; then
// IsHostileUnit decides on behalf of this world's owner. A null object, or a world without a
// player, gives 0.
int32_t World::IsHostileTo(const SpaceObject* other) const {
    const auto fighting = [](const SpaceObject* o) {
        return o->lifeState == LifeDisrupted || o->lifeState == LifeNormal;
    };
    if (!other || !fighting(this) || !fighting(other) || other->owner == owner) return 0;
    const Player* const player = GetPlayer(owner);
    return player ? IsHostileUnit(player, other) : 0;
}

// The target is settled before the base step runs. A human player's world passes null, which lets
// SetCombatTarget fall back to the player's hook object; other worlds recheck the target their
// component set already holds.
void World::MoveStep(uint32_t elapsed, uint32_t periodStart) {
    if (lifeState == LifeNormal) {
        if (const Player* const player = GetPlayer(owner))
            SetCombatTarget(player->human || !componentSet ? nullptr : componentSet->target);
    }
    SpaceObject::MoveStep(elapsed, periodStart);
}

namespace {

constexpr uint32_t PlanetKillerFitted = 0x80;

}  // namespace

// Contacts that are normal starships on an attack or capture mission to this star weigh 1 each, or
// 11 when fitted with a planet killer, and a total of 3 is enough. Two plain ships are refused;
// three, or a lone planet killer, pass.
int32_t WorldCallsForHelp(World* world) {
    const Player* const owner = world ? GetPlayer(world->owner) : nullptr;
    const StarSystem* const system = owner ? GetStarSystem(world->GetStarIndex()) : nullptr;
    if (!system || system->attackCount == 0 || !IsComputerRun(owner) || !world->HasContacts(0) ||
        !(world->contactKinds & KindStarship))
        return 0;
    const int32_t star = world->GetStarIndex();
    int32_t weight = 0;
    for (int32_t i = 0; i < PtrListCount(&world->contacts); ++i) {
        const SpaceObject* const o = PtrListGetPtr<SpaceObject>(&world->contacts, i);
        const Commander* const captain = o ? o->commander.get() : nullptr;
        // kindFlags must equal KindStarship exactly, so an object with further kind bits is passed
        // over.
        if (!captain || o->kindFlags != KindStarship || o->lifeState != LifeNormal ||
            (captain->mission != MissionAttack && captain->mission != MissionCapture) ||
            captain->destination.star != star)
            continue;
        // A planet killer alone is worth the call.
        weight += (o->unitFlags & PlanetKillerFitted) ? 11 : 1;
    }
    if (weight < 3) return 0;
    // One summoned ship at a time: a visitor already on its way out or in battle answers.
    for (int32_t i = 0; i < PlayerStarshipCount(owner); ++i) {
        const Starship* const ship = AsStarship(PlayerStarshipAt(owner, i));
        if (ship && ship->departureStage != 0) return 0;
    }
    return 1;
}

void World::SelfDestruct() {
    if (commander) CommanderCombatTurn(this);
}

namespace {

// The first city in normal play, the one a world without a target sweeps the sky from.
const City* FirstNormalCity(const PtrList& cities) {
    for (int32_t i = 0; i < PtrListCount(&cities); ++i) {
        const City* const city = PtrListGetPtr<City>(&cities, i);
        if (city && IsLiveObject(city) && city->lifeState == LifeNormal) return city;
    }
    return nullptr;
}

// Bearing and distance are measured from set->x and set->y, so SetCombatTarget has to call this
// before computing them.
void FireFrom(World* world, ComponentSet* set, const City* city) {
    world->firingCity = static_cast<uint8_t>(city->index);
    set->x = city->x;
    set->y = city->y;
}

}  // namespace

void World::SetCombatTarget(SpaceObject* target) {
    const Player* const player = GetPlayer(owner);
    ComponentSet* const set = player ? componentSet.get() : nullptr;
    if (!set) return;
    if (!target && IsLiveObject(player->hook.object)) target = player->hook.object;
    // A target that may not be attacked is dropped, unless it is in limbo, when the guns stay on
    // it.
    if (!UnitMayAttack(this, target) && (!target || target->lifeState != LifeLimbo)) {
        set->target = nullptr;
        // Without a city in play the guns stay where they were.
        if (const City* const first = FirstNormalCity(cities)) FireFrom(this, set, first);
        // At 10 frames a second the sweep moves on every tick, otherwise on odd ticks. The
        // remainder wraps the bearing: 359 with a SpeedStep of 1 becomes 1.
        if (FramesPerSecond == 10 || (GameTicks & 1))
            set->bearing = static_cast<int16_t>((set->bearing + 2 * static_cast<int32_t>(SpeedStep)) % 360);
        return;
    }
    set->target = target;
    int32_t tx = 0, ty = 0;
    target->GetPosition(&tx, &ty);
    const City* nearest = nullptr;
    const City* firstLive = nullptr;
    // A limit on the squared distance, so a city counts as nearest only within about 3162 units.
    // The strict comparison below keeps the earlier city on a tie.
    uint64_t bound = 9999999;
    for (int32_t i = 0; i < PtrListCount(&cities); ++i) {
        const City* const city = PtrListGetPtr<City>(&cities, i);
        if (!city || !IsLiveObject(city)) continue;
        if (!firstLive) firstLive = city;
        // Widened to 64 bits because in 32 bits a difference of 46341 would already overflow when
        // squared.
        const int64_t dx = static_cast<int64_t>(city->x) - tx, dy = static_cast<int64_t>(city->y) - ty;
        const uint64_t squared = static_cast<uint64_t>(dx * dx) + static_cast<uint64_t>(dy * dy);
        if (squared < bound) {
            bound = squared;
            nearest = city;
        }
    }
    // None within the bound: the first city still in play; none at all leaves the firing city.
    if (!nearest) nearest = firstLive;
    if (nearest) FireFrom(this, set, nearest);
    int32_t distance = 0;
    set->bearing = static_cast<int16_t>(GetDirectionDistance(set->x, set->y, tx, ty, &distance));
    set->targetDistance = distance;
}

void WorldDiscoveredBy(World* world, int32_t player) {
    if (!world) return;
    // Runs even for a world the player has already seen; the test below stops the rest in that
    // case.
    PlanetKnownTo(&world->Record(), player, 1, 1);
    // discoveredMask has 16 bits, so a player number outside 0 to 15 has no place in it.
    if (player < 0 || player > 15 || WorldSeenBy(world, player)) return;
    world->discoveredMask = static_cast<uint16_t>(world->discoveredMask | (1u << player));
    Player* const discoverer = GetPlayer(player);
    StarSystem* const system = GetStarSystem(world->GetStarIndex());
    if (discoverer && discoverer->human && system) {
        if (!StarSystemKnownTo(system, player)) StarSystemDiscover(system, player);
        if (system->revealed) MarkStarRevealed(system);
    }
    if (discoverer) RelationsRevealUnit(discoverer->relations.get(), world);
    Player* const owner = GetPlayer(world->owner);
    // Contact is opened on both sides, and only while the owner's relation to the discoverer is
    // still unknown.
    if (player != world->owner && owner && discoverer && discoverer->relations && owner->relations &&
        GetRelation(owner->relations.get(), player, 0) == RelationUnknown) {
        FirstEncounter(owner->relations.get(), player);
        FirstEncounter(discoverer->relations.get(), world->owner);
    }
}
