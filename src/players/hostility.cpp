/*
 * Answers how a player regards units of other owners, and keeps two records per player: the stars
 * each opponent was asked to leave, and the owner and star pairs whose contact is blocked.
 * IsHostileUnit joins the relation with the first record, so an owner below neutral does not count
 * as hostile at a star it was asked to leave. FirstEncounter works on Relations records and calls
 * itself one level deep to carry a meeting over to allies. The trade list functions at the end
 * refresh one player's lists, or those of the players from id 1 up.
 */
#include "players/diplomacy_tally.h"
#include "players/hostility.h"

#include <algorithm>
#include <cstdio>

#include "command/commander.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "players/player_colours.h"
#include "players/player_names.h"
#include "screens/news.h"
#include "shell/game.h"
#include "shell/sound_table.h"
#include "shell/tips.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/world.h"
#include "players/player_save.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/trade_lists.h"
#include "shell/calendar.h"

namespace {

// The stars player asked owner's units to leave; none for an owner without a player record.
const std::vector<uint32_t>* WithdrawalStars(const Player* player, int32_t owner) {
    // The result points into the player's own vector, so it must not be kept across a change to
    // withdrawalRequests.
    if (!GetPlayer(owner) || owner < 0 || static_cast<size_t>(owner) >= player->withdrawalRequests.size()) return nullptr;
    return &player->withdrawalRequests[static_cast<size_t>(owner)];
}

// RequestWithdrawal stores stars through the same cast, so stored and sought values compare alike
// even for a negative star.
bool StarListed(const std::vector<uint32_t>& stars, int32_t star) {
    return std::find(stars.begin(), stars.end(), static_cast<uint32_t>(star)) != stars.end();
}

bool AskedToLeave(const Player* player, int32_t owner, int32_t star) {
    const std::vector<uint32_t>* const stars = WithdrawalStars(player, owner);
    return stars && StarListed(*stars, star);
}

// The unit's star is asked only when its owner was asked to leave somewhere: mostly nowhere.
bool UnitAskedToLeave(const Player* player, const SpaceObject* unit) {
    const std::vector<uint32_t>* const stars = WithdrawalStars(player, unit->owner);
    return stars && !stars->empty() && StarListed(*stars, unit->GetStarIndex());
}

// Owner in the low 16 bits, star in the high 16: owner 3 at star 5 gives 5 x 65536 + 3 = 327683.
// The casts to uint16_t keep a negative owner from spreading its sign bits over the star half.
// Units of one owner at one star share a key, and a unit that moves to another star gets another
// key.
uint32_t ContactKey(const SpaceObject* unit) {
    return static_cast<uint32_t>(static_cast<uint16_t>(unit->owner)) |
           (static_cast<uint32_t>(static_cast<uint16_t>(unit->GetStarIndex())) << 16);
}

}  // namespace

int32_t IsHostileUnit(const Player* player, const SpaceObject* unit) {
    if (!player || !IsLiveObject(unit) || unit->lifeState == LifeLimbo || unit->owner == player->id) return 0;
    const bool hostile = !player->relations || unit->owner == 0 ||
                         GetRelation(player->relations.get(), unit->owner, 1) < RelationNeutral;
    if (!hostile) return 0;
    // The exemption holds for one star only: with a hostile owner asked to leave star 7, its unit
    // at star 7 gives 0 and its unit at star 8 gives 1.
    return UnitAskedToLeave(player, unit) ? 0 : 1;
}

// Unlike IsHostileUnit this ignores withdrawal requests and does not sort out units in limbo, so a
// 0 here does not mean that IsHostileUnit returns 1.
int32_t UnitStanceToward(const Player* player, const SpaceObject* unit) {
    if (!player || !IsLiveObject(unit)) return 0;
    if (unit->owner == player->id) return 3;
    const int32_t relation = player->relations ? GetRelation(player->relations.get(), unit->owner, 1) : 0;
    return relation == RelationNeutral ? 1 : relation == RelationAlly ? 2 : 0;
}

void FirstEncounter(Relations* relations, int32_t player, int32_t isRecursive, const SpaceObject* object) {
    if (!relations || player == 0 || GetRelation(relations, player, 0) != RelationUnknown) return;
    SetRelation(relations, player, RelationRival);
    // A player that is gone stores no status and is not met.
    if (GetRelation(relations, player, 0) != RelationRival) return;
    // Reached once per race, since the relation has just left Unknown and the first test turns
    // later calls away. A met player without relations is still counted, but gets no trust, tip or
    // news.
    ++relations->racesMet;
    ++Tally().firstEncounters;
    const Player* const other = GetPlayer(player);
    if (!other || !other->relations) return;
    SetFirstContactTrust(relations, player, 0);
    const Player* const self = GetPlayer(relations->ownerId);
    const bool human = self && self->human;
    const bool running = IsGameInProgress();
    SpaceObject* const shown = const_cast<SpaceObject*>(object);
    // The formats take the date and then the race name. Name and colour come from separate ids, so
    // news about an ally can carry the colour of the player whose meeting led to it.
    const auto news = [shown](const char* format, int32_t nameOf, int32_t colourOf) {
        char text[128];
        std::snprintf(text, sizeof text, format, CurrentDateText(), PlayerRaceName(GetPlayer(nameOf), 1));
        QueueEventMessage(text, PlayerColour(colourOf, -1), UiColours[Grey], 0, 1, shown);
    };
    if (human) QueueTip(4, 1);
    if (human && !isRecursive && running) {
        PlayGameSound(SoundMessage);
        news(SamePhilosophy(relations, player) ? "%s: First encounter with %s (same philosophy)"
                                               : "%s: First encounter with %s (different philosophy)",
             player, player);
    }
    // A recursive call stops here, so a meeting spreads to the direct allies of both sides and not
    // along a chain of alliances.
    if (isRecursive || !running) return;
    // Meeting a race means meeting its ally, and the owner's ally meets them too.
    const auto meet = [](Relations* r, int32_t id, const SpaceObject* o) {
        // True only when this call made the meeting, so a race already met, or one that stores no
        // status, brings no second news line.
        if (GetRelation(r, id, 0) != RelationUnknown) return false;
        FirstEncounter(r, id, 1, o);
        return GetRelation(r, id, 0) != RelationUnknown;
    };
    // Example: 1, allied with 2, meets 3, allied with 4. The calls below then let 1 meet 4, 2 meet
    // 3 and 2 meet 4.
    const int32_t theirAlly = GetAllyId(other->relations.get());
    // meet must stay ahead of human in the condition: it does the meeting, while human only
    // decides on the news. Swapped, a computer owner would not meet the ally.
    if (theirAlly > 0 && GetPlayer(theirAlly) && theirAlly != relations->ownerId && meet(relations, theirAlly, object) && human)
        news("%s: First encounter with %s", theirAlly, player);
    const int32_t ally = GetAllyId(relations);
    // Passed over when the owner's ally is the very player just met, who would otherwise meet
    // itself.
    Player* const allied = ally != player ? AllyOf(relations) : nullptr;
    if (!allied || !allied->relations) return;
    Relations* const alliedRecord = allied->relations.get();
    if (meet(alliedRecord, player, object) && allied->human) news("%s: First encounter between Ally and %s", player, player);
    if (theirAlly > 0 && GetPlayer(theirAlly) && theirAlly != ally && meet(alliedRecord, theirAlly, object) && allied->human)
        news("%s: First encounter with %s", theirAlly, theirAlly);
}

void RequestWithdrawal(Player* player, int32_t opponent, int32_t star) {
    if (!player || opponent < 0 || static_cast<size_t>(opponent) >= player->withdrawalRequests.size() ||
        !GetPlayer(opponent))
        return;
    auto& stars = player->withdrawalRequests[static_cast<size_t>(opponent)];
    // A repeated request ends here, so ships that arrived after the first one are not alerted by
    // asking again.
    if (std::find(stars.begin(), stars.end(), static_cast<uint32_t>(star)) != stars.end()) return;
    stars.push_back(static_cast<uint32_t>(star));
    const StarSystem* const system = GetStarSystem(star);
    // For an unknown star the request stays recorded and the loop does not run.
    for (int32_t i = 0; system && i < PtrListCount(&system->mobile); ++i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        if (!o || !IsStateNormal(o) || o->owner != opponent || !o->commander || !IsKind(o, "Ship")) continue;
        o->commander->alertFlag = 1;
        o->commander->alertStar = static_cast<int16_t>(star);
    }
}

void RequestWithdrawalOfUnit(Player* player, const SpaceObject* unit) {
    if (unit) RequestWithdrawal(player, unit->owner, unit->GetStarIndex());
}

void CancelWithdrawalRequests(Player* player, int32_t opponent) {
    if (!player || opponent < 0 || static_cast<size_t>(opponent) >= player->withdrawalRequests.size()) return;
    for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) {
        SpaceObject* const ship = PlayerStarshipAt(player, i);
        if (!ship || !ship->commander || !ship->commander->alertFlag) continue;
        // The alert does not hold who raised it, so the present owner of the alert star decides
        // whether it belongs to this opponent.
        if (StarSystemOwner(GetStarSystem(ship->commander->alertStar)) == opponent) ship->commander->alertFlag = 0;
    }
    player->withdrawalRequests[static_cast<size_t>(opponent)].clear();
}

int32_t IsTargetedByOthers(int32_t ownerId, int32_t star) {
    // Starts at 0, so requests made by player 0 count as well.
    for (int32_t id = 0; id < GetPlayerIdLimit(); ++id) {
        const Player* const other = GetPlayer(id);
        if (other && id != ownerId && AskedToLeave(other, ownerId, star)) return 1;
    }
    return 0;
}

int32_t IsContactAllowed(const Player* player, const SpaceObject* unit) {
    if (!player || !unit) return 0;
    const auto& keys = player->blockedContacts;
    return std::find(keys.begin(), keys.end(), ContactKey(unit)) == keys.end() ? 1 : 0;
}

void BlockContact(Player* player, const SpaceObject* unit, int32_t months) {
    if (!player || !unit) return;
    if (months == 0) months = 12;
    // With months 2 the block lasts 10 + Random(11) date units from today.
    const uint32_t until = GetCurrentDate() + static_cast<uint32_t>(months * 5 + Random(months * 5 + 1));
    const uint32_t key = ContactKey(unit);
    auto& keys = player->blockedContacts;
    const auto at = std::find(keys.begin(), keys.end(), key);
    if (at == keys.end()) {
        // The two vectors are parallel: a key and its date share a slot, so both must be appended,
        // and removed, together.
        keys.push_back(key);
        player->blockedUntil.push_back(until);
        return;
    }
    const auto slot = static_cast<size_t>(at - keys.begin());
    // The new date replaces the old one even when it is earlier.
    if (slot < player->blockedUntil.size()) player->blockedUntil[slot] = until;
}

void InvalidatePlayerTradeLists(Player* player) {
    if (player && player->relations) RefreshTradeLists(player->relations.get());
}

void InvalidateTradeLists() {
    // While GameResetting is set the players' lists are left alone.
    if (GameResetting) return;
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
        if (Player* const player = GetPlayer(id)) InvalidatePlayerTradeLists(player);
}

void NoteGalaxyChange() {
    // The count rises even during a reset, as the guard sits in InvalidateTradeLists.
    ++GalaxyChangeCount;
    InvalidateTradeLists();
}
