/*
 * Settles which world takes a star system's freighter route, and what follows for both players
 * when a unit destroys one. A route goes to the nearest live world, which must lie within the
 * player's route range. A destroyed route is counted in the owner's relations, turns back patrols
 * bound for the star, clears laid and queued mines there, and is reported to a human on either
 * side. CancelQueuedMines is the last part of that clean-up and can also be called alone.
 */
#include "players/world_routes.h"

#include <cstdio>

#include "combat/mines.h"
#include "command/commander.h"
#include "command/missions.h"
#include "command/navigation/navigator.h"
#include "engine/pixel_format.h"
#include "galaxy/build_queue.h"
#include "galaxy/object_list.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "galaxy/world_economy.h"
#include "players/player_colours.h"
#include "players/player_names.h"
#include "players/player_technology.h"
#include "players/players.h"
#include "players/relations.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/sound_table.h"
#include "technology/technology_item.h"

// The world passed in is used just when the player has at most one world; with more, the search
// replaces it. With worlds at distances 40 and 25 and a route range of 30, the one at 25 takes the
// system; with a range of 20 the result is 0.
int32_t AddRouteFromNearestWorld(Player* player, World* world, int32_t starIndex) {
    if (!player || starIndex < 0 || starIndex >= GetStarTableCount()) return 0;
    World* nearest = world;
    int32_t best = 99999;
    if (PlayerWorldCount(player) > 1) {
        nearest = nullptr;
        for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
            SpaceObject* const unit = PlayerWorldAt(player, i);
            if (!IsLiveObject(unit) || !(unit->kindFlags & KindWorld)) continue;
            const int32_t d = StarDistance(starIndex, unit->GetStarIndex());
            // Ties keep the earlier world.
            if (d < best) {
                best = d;
                nearest = static_cast<World*>(unit);
            }
        }
    }
    // Still null when none of several worlds is live, or when a player with at most one world
    // passed none.
    if (!nearest || !IsLiveObject(nearest)) return 0;
    if (StarDistance(starIndex, nearest->GetStarIndex()) > player->routeRange) return 0;
    WorldAddStarSystem(nearest, starIndex, nullptr);
    return 1;
}

void DestroyFreighterRoute(Player* owner, SpaceObject* unit, int32_t star) {
    if (!owner || !IsLiveObject(unit) || unit->owner == 0 || !owner->relations) return;
    Player* const attacker = GetPlayer(unit->owner);
    if (!attacker) return;
    AddRouteLoss(owner->relations.get(), attacker->id);
    // Patrols on their way to guard the lost route turn back.
    for (int32_t i = 0; i < PlayerStarshipCount(owner); ++i) {
        SpaceObject* const ship = PlayerStarshipAt(owner, i);
        Commander* const c = ship ? ship->commander.get() : nullptr;
        // Turned back are live ships on patrol whose destination is this star; a ship already
        // there stays.
        if (!IsLiveObject(ship) || !c || c->mission != MissionPatrol || c->destination.star != star) continue;
        if (ship->GetStarIndex() == star) continue;
        const Navigator* const n = ship->navigator.get();
        // A ship in cruise stage 2 or later with both drive counts at zero keeps its mission.
        if (n && n->cruiseStage >= 2 && n->cruiseDriveCount + n->jumpDriveCount == 0) continue;
        c->SetMission(ship, MissionNone, 0);
    }
    RemoveMinesOfSystem(star);
    CancelQueuedMines(owner, star);
    const char* const system = StarSystemName(GetStarSystem(star));
    char text[128];
    // The owner is tested first, so a human owner is told even if the attacker is human too. When
    // neither is, this stays null and there is no sound or message.
    const Player* told = nullptr;
    if (owner->human) {
        std::snprintf(text, sizeof text, "%s: %s destroy %s freighter route", CurrentDateText(),
                      PlayerRaceName(attacker, 1), system);
        told = owner;
    } else if (attacker->human) {
        std::snprintf(text, sizeof text, "%s: Destroyed %s freighter route %s", CurrentDateText(),
                      PlayerRaceName(owner, 0), system);
        told = attacker;
    }
    if (!told) return;
    PlayGameSound(SoundAttack);
    QueueEventMessage(text, PlayerColour(told->id, -1), UiColours[Grey], 0, 1, GetSunObject(star));
}

void CancelQueuedMines(Player* player, int32_t star) {
    if (!player) return;
    int32_t found = 0;
    // The search covers one mine type, the player's best, so a player without one has nothing to
    // cancel.
    const char* const code = BestTechOfKind(player, "NuMn", &found);
    const TechnologyItem* const mine = code ? FindTechnologyItem(code) : nullptr;
    if (!mine) return;
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        SpaceObject* const unit = PlayerWorldAt(player, i);
        if (unit && (unit->kindFlags & KindWorld) && unit->lifeState == LifeNormal)
            RemoveQueuedItemsOfType(static_cast<World*>(unit), mine, 1, star, 0);
    }
}
