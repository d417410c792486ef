// A world toward other players: who sees it, who discovers it, whom it fires at.
#include "galaxy/star_systems.h"
#include "galaxy/world.h"
#include "players/hostility.h"
#include "players/players.h"
#include "players/relations.h"
#include "technology/component_set.h"

int32_t World::IsVisibleTo(int32_t player) const { return StarSystemKnownTo(GetStarSystem(GetStarIndex()), player); }

int32_t World::IsHostileTo(const SpaceObject* other) const {
    const auto fighting = [](const SpaceObject* o) {
        return o->lifeState == LifeDisrupted || o->lifeState == LifeNormal;
    };
    if (!other || !fighting(this) || !fighting(other) || other->owner == owner) return 0;
    const Player* const player = GetPlayer(owner);
    return player ? IsHostileUnit(player, other) : 0;
}

void World::MoveStep(uint32_t elapsed, uint32_t periodStart) {
    if (lifeState == LifeNormal) {
        if (const Player* const player = GetPlayer(owner))
            SetCombatTarget(player->human || !componentSet ? nullptr : componentSet->target);
    }
    SpaceObject::MoveStep(elapsed, periodStart);
}

void WorldDiscoveredBy(World* world, int32_t player) {
    if (!world) return;
    PlanetKnownTo(&world->Record(), player, 1);
    if (player < 0 || player > 15 || WorldSeenBy(world, player)) return;
    world->discoveredMask = static_cast<uint16_t>(world->discoveredMask | (1u << player));
    Player* const discoverer = GetPlayer(player);
    StarSystem* const system = GetStarSystem(world->GetStarIndex());
    if (discoverer && discoverer->human && system) {
        if (!StarSystemKnownTo(system, player)) StarSystemDiscover(system, player);
        if (system->revealed) MarkStarRevealed(system);
    }
    Player* const owner = GetPlayer(world->owner);
    if (player != world->owner && owner && discoverer && discoverer->relations && owner->relations &&
        GetRelation(owner->relations.get(), player, 0) == RelationUnknown) {
        FirstEncounter(owner->relations.get(), player);
        FirstEncounter(discoverer->relations.get(), world->owner);
    }
}
