/*
 * Tests whether a civilization still has anything to play on with, and clears a beaten one away.
 * CheckPlayerAlive returns early at the first reason to stay. Past the last test the steps are
 * final and their order matters: the news while the record still exists, then stars, beacons and
 * pooled ships set free, then the deletion, then the check for the end of the game. The other
 * functions look up worlds, freighters and report texts, and DropRouteToStar makes a world release
 * a system.
 */
#include "players/player_survival.h"

#include <cstdio>

#include "command/destination.h"
#include "command/navigation/navigator.h"
#include "engine/pixel_format.h"
#include "galaxy/beacons.h"
#include "galaxy/colony_ship.h"
#include "galaxy/freighter.h"
#include "galaxy/space_object.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "galaxy/world_economy.h"
#include "players/player_colours.h"
#include "players/player_names.h"
#include "players/player_save.h"
#include "players/players.h"
#include "players/relations.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/game_update.h"
#include "shell/sound_table.h"
#include "technology/item_types.h"

namespace {

bool AnyLive(const PtrList& list) {
    for (int32_t i = 0; i < PtrListCount(&list); ++i)
        if (IsLiveObject(PtrListGetPtr<SpaceObject>(&list, i))) return true;
    return false;
}

// A fate of 2 or more brings no news. The human hears of its own end and of races it has met.
// Name, colour and relations are read here, so this must run before DeletePlayer.
void AnnounceDestroyed(const Player* player) {
    if (player->fate >= 2) return;
    const Player* const human = GetPlayer(HumanPlayerId);
    const bool seen = player->human || (human && human != player && human->relations &&
                                        GetRelation(human->relations.get(), player->id, 0) != RelationUnknown);
    if (!seen) return;
    char text[128];
    std::snprintf(text, sizeof text, "%s: %s Race destroyed!", CurrentDateText(), PlayerRaceName(player, 0));
    PlayGameSound(SoundMessage);
    QueueEventMessage(text, PlayerColour(player->id, -1), UiColours[Grey], 0, 1, nullptr);
}

}  // namespace

// A return of 0 can mean the player was deleted during the call, so pointers to it taken earlier
// must not be used afterwards.
int32_t CheckPlayerAlive(int32_t id) {
    Player* const player = GetPlayer(id);
    if (!player) return 0;
    if (!FinalConflictMode) {
        // Outside the final conflict a single entry in one of the reserved lists is enough to
        // stay, whatever its state; the first of these lists holds the fighter groups.
        for (const PtrList& list : player->reservedLists)
            if (PtrListCount(&list) > 0) return 1;
    }
    if (id == 0) return 1;
    if (AnyLive(player->worlds)) return 1;
    int32_t active = 0;
    const int32_t ships = PlayerStarshipCount(player);
    for (int32_t i = 0; i < ships; ++i) {
        SpaceObject* const ship = PlayerStarshipAt(player, i);
        if (ship && ship->lifeState > LifeLimbo && !IsOwnerStranded(ship)) ++active;
    }
    // The human needs a ship that is out of limbo and not stranded, while a computer player is
    // kept in by its listed ships. With no world and three stranded ships, a computer player has 3
    // units and stays, but the human has 0 and is out. In the final conflict both are judged by
    // active.
    const int32_t units = player->human ? active : ships;
    if (PlayerWorldCount(player) > 0) return 1;
    if (FinalConflictMode ? active > 0 : units > 0) return 1;

    // Taken now because the record is gone by the time GameOver needs it.
    const bool wasHuman = player->human != 0;
    if (id == HumanPlayerId && HumanPlayerId != 1) HumanPlayerId = 1;
    AnnounceDestroyed(player);
    // What the race still owned or had claimed (a route's or a colony ship's star) goes free
    // with it: a star of a race no longer in the game makes the game's own save unloadable.
    for (int32_t star = 0; star < GetStarTableCount(); ++star)
        if (Star* const s = GetStarObject(star); s && s->ownerWord == id) StarSetOwner(s, 0, 0);
    HandOverBeaconsOf(id);
    // A ship waiting in its pool for its next launch still bears its last owner: it goes to no one.
    for (const PtrList* pool : {&FreighterPool, &ColonyShipPool})
        for (int32_t i = 0; i < PtrListCount(pool); ++i)
            if (SpaceObject* const ship = PtrListGetPtr<SpaceObject>(pool, i); ship && ship->owner == id) ship->owner = 0;
    DeletePlayer(id);
    // Player 0 is not counted. A single remaining race ends the game too; GameOver then gets 0
    // unless the beaten one was the human.
    int32_t left = 0;
    for (int32_t other = 1; other < GetPlayerIdLimit(); ++other)
        if (GetPlayer(other)) ++left;
    if (wasHuman || left < 2) GameOver(wasHuman ? 1 : 0);
    return 0;
}

const char* UpkeepProblemText(const Player* player, int32_t i) {
    static const char* const Texts[] = {"loses skilled labor", "goes into limbo", "crew member deserts",
                                        "component lost", "Spies desert"};
    if (!player || i < 0 || static_cast<size_t>(i) >= player->upkeepProblemKinds.size()) return "";
    const uint8_t kind = player->upkeepProblemKinds[static_cast<size_t>(i)];
    // Kinds 0 to 4 have a text; PlayerYearlyBlock files its deserted spies under 4.
    return kind < 5 ? Texts[kind] : "";
}

SpaceObject* FirstWorldKnownTo(const Player* player, int32_t viewerId) {
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        SpaceObject* const unit = PlayerWorldAt(player, i);
        if (IsLiveObject(unit) && (unit->kindFlags & KindWorld) && WorldSeenBy(static_cast<World*>(unit), viewerId))
            return unit;
    }
    return nullptr;
}

SpaceObject* FindFreighterForStar(const Player* player, int32_t starIndex) {
    const Star* const star = player ? GetStarObject(starIndex) : nullptr;
    if (!star || star->ownerWord != player->id || star->claimed) return nullptr;
    for (int32_t i = 0; i < PtrListCount(&player->freighters); ++i) {
        SpaceObject* const f = PtrListGetPtr<SpaceObject>(&player->freighters, i);
        if (!f || !IsStateNormal(f) || !f->navigator) continue;
        if (f->navigator->destination.star == starIndex) return f;
    }
    return nullptr;
}

void DropRouteToStar(int32_t starIndex) {
    const Star* const star = GetStarObject(starIndex);
    Player* const owner = star && star->ownerWord ? GetPlayer(star->ownerWord) : nullptr;
    if (!owner || star->claimed) return;
    for (int32_t i = 0; i < PlayerWorldCount(owner); ++i) {
        SpaceObject* const unit = PlayerWorldAt(owner, i);
        if (!IsLiveObject(unit) || !(unit->kindFlags & KindWorld)) continue;
        auto* const world = static_cast<World*>(unit);
        // The list holds star indexes as plain integers in its pointer slots, and only a result
        // above 0 counts as found.
        if (PtrListIndexOf(&world->controlledStars, static_cast<uintptr_t>(starIndex)) > 0) {
            WorldReleaseStarSystem(world, starIndex, nullptr);
            return;
        }
    }
}
