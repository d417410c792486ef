/*
 * Carries out transfers between two players and tidies the diplomacy records that depended on
 * them. A gift first checks both sides, then moves the goods, clears matching entries in the trade
 * selections, and last raises trust through Gratitude. A nonzero quiet leaves out the tally and
 * the trust, which lets a technology or system gift carry cash without counting twice. Exchanging
 * charts raises no trust but clears pending statements and the same cool-down.
 */
#include "players/diplomacy_tally.h"
#include "players/gifts.h"

#include <algorithm>

#include "combat/mines.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/system_value.h"
#include "galaxy/world.h"
#include "galaxy/world_economy.h"
#include "players/federation.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/trade_lists.h"
#include "players/world_routes.h"
#include "technology/research_state.h"
#include "technology/technology.h"

namespace {

constexpr int32_t GratitudeSlot = 10;

// A missing record or an id outside the list is ignored, so callers need no checks of their own.
void ClearPending(Relations* relations, int32_t opp) {
    if (relations && opp >= 0 && opp < static_cast<int32_t>(relations->pendingStatement.size()))
        relations->pendingStatement[static_cast<size_t>(opp)] = 0;
}

void ClearByte(std::vector<uint8_t>& list, int32_t opp) {
    if (opp >= 0 && opp < static_cast<int32_t>(list.size())) list[static_cast<size_t>(opp)] = 0;
}

// The receiver's trust in the giver rises, the giver's a little too; old grievances are forgiven.
void Gratitude(Player* giver, Player* receiver, int32_t receiverAmount, int32_t giverAmount) {
    Relations* const mine = giver->relations.get();
    Relations* const theirs = receiver->relations.get();
    TrustChange(theirs, giver->id, receiverAmount);
    TrustChange(mine, receiver->id, giverAmount);
    // Forgiveness runs one way: the giver's own count of the receiver's spy incidents and affronts
    // stays. The cool-down below is cleared in both records.
    if (theirs) {
        ClearByte(theirs->spyIncidents, giver->id);
        ClearByte(theirs->affronts, giver->id);
    }
    ClearCooldown(mine, receiver->id, GratitudeSlot);
    ClearCooldown(theirs, giver->id, GratitudeSlot);
}

// The member pointer lets one bounds check serve both offeredSystem and wantedSystem. The result 0
// means no selection.
int32_t Selection(const Relations* relations, std::vector<uint8_t> Relations::*list, int32_t opp) {
    if (!relations || opp < 0 || opp >= static_cast<int32_t>((relations->*list).size())) return 0;
    return (relations->*list)[static_cast<size_t>(opp)];
}

void RefreshBoth(Player* a, Player* b) {
    if (a->relations) RefreshTradeLists(a->relations.get());
    if (b->relations) RefreshTradeLists(b->relations.get());
}

}  // namespace

void GiveCash(Player* giver, int32_t receiverId, int32_t amount, int32_t quiet) {
    Player* const receiver = receiverId == 0 ? nullptr : GetPlayer(receiverId);
    if (!giver || !receiver) return;
    if (!quiet) ++Tally().gifts;
    // Asking for more than the giver owns empties the purse and never leaves it in debt: 800 asked
    // of 300 moves 300.
    if (amount >= giver->cash) {
        receiver->cash += giver->cash;
        giver->cash = 0;
    } else {
        receiver->cash += amount;
        giver->cash -= amount;
    }
    if (quiet) return;
    // Worked from the amount asked, not the amount moved. 700 gives k = 1, so 360 and 180 trust;
    // 1200 gives k = 2, so 720 and 360; 5000 is held to 2 as well.
    const int32_t k = std::clamp(amount / 500, 1, 2);
    Gratitude(giver, receiver, 360 * k, 360 * k / 2);
}

void GiveTechnology(Player* giver, int32_t receiverId, const char* code, int32_t cash, int32_t quiet) {
    Player* const receiver = receiverId == 0 ? nullptr : GetPlayer(receiverId);
    if (!giver || !receiver || !code || !*code) return;
    if (!quiet) ++Tally().gifts;
    if (receiver->research) DiscoverTechnology(receiver->research.get(), code, 0, 1, 0);
    const Technology* const tech = FindTechnology(code);
    bool cleared = false;
    // A selection naming another technology is left alone. Testing tech first keeps an unknown
    // code from matching an empty selection.
    if (tech && OfferedTech(giver->relations.get(), receiverId) == tech) {
        SelectOfferedTech(giver->relations.get(), receiverId, nullptr);
        cleared = true;
    }
    if (tech && WantedTech(receiver->relations.get(), giver->id) == tech) {
        SelectWantedTech(receiver->relations.get(), giver->id, nullptr);
        cleared = true;
    }
    if (cleared) RefreshBoth(giver, receiver);
    // Passed as quiet, so the whole deal counts as one gift and earns trust once.
    if (cash != 0) GiveCash(giver, receiverId, cash, 1);
    if (!quiet) Gratitude(giver, receiver, 720, 360);
}

void GiveStarSystem(Player* giver, int32_t receiverId, int32_t star, int32_t cash, int32_t quiet) {
    Player* const receiver = GetPlayer(receiverId);
    if (!giver || !receiver || star < 0) return;
    StarSystem* const system = GetStarSystem(star);
    // The giver must own the system, and it must have no world of its own; the next check also
    // wants the controlling world to be the giver's.
    if (!system || StarSystemOwner(system) != giver->id || system->hasWorld) return;
    SpaceObject* const controller = GetSystemWorld(system);
    if (!controller || !(controller->kindFlags & KindWorld) || controller->owner != giver->id) return;
    auto* const world = static_cast<World*>(controller);
    if (!StarSystemKnownTo(system, receiverId)) StarSystemDiscover(system, receiverId);
    World* const taker = NearestNormalWorld(receiverId, star, nullptr);
    // Leaves before the release, so a receiver with no world to take the system costs the giver
    // neither system nor cash, and no gift is tallied.
    if (!taker) return;
    if (!quiet) ++Tally().gifts;
    SpaceObject* pirate = nullptr;
    // Release comes before adding: it fills in pirate, which is then handed to the new controlling
    // world together with the system.
    WorldReleaseStarSystem(world, star, &pirate);
    WorldAddStarSystem(taker, star, pirate);
    ChangeMinesOwner(star, receiverId);
    CancelQueuedMines(giver, star);
    bool cleared = false;
    // Systems are stored one higher than their index, so star 0 is kept as 1 and differs from the
    // 0 for none.
    if (Selection(giver->relations.get(), &Relations::offeredSystem, receiverId) == star + 1) {
        ClearOfferedSystem(giver->relations.get(), receiverId);
        cleared = true;
    }
    if (Selection(receiver->relations.get(), &Relations::wantedSystem, giver->id) == star + 1) {
        ClearWantedSystem(receiver->relations.get(), giver->id);
        cleared = true;
    }
    if (cleared) RefreshBoth(giver, receiver);
    if (cash != 0) GiveCash(giver, receiverId, cash, 1);
    if (!quiet) Gratitude(giver, receiver, 900, 450);
}

void ExchangeStarCharts(Player* player, int32_t otherId, int32_t recursing) {
    Player* const other = GetPlayer(otherId);
    if (!player || !other) return;
    RevealSystemsOfPlayer(player, otherId, 0);
    RevealSystemsOfPlayer(other, player->id, 0);
    ClearPending(player->relations.get(), otherId);
    ClearPending(other->relations.get(), player->id);
    ClearCooldown(player->relations.get(), otherId, GratitudeSlot);
    ClearCooldown(other->relations.get(), player->id, GratitudeSlot);
    // Stops after one level, or allies of allies would be drawn in. If A, allied with C, swaps
    // with B, allied with D, then B also swaps with C and A with D. When A and B are each other's
    // allies, the id tests below skip both extra swaps.
    if (recursing) return;
    const int32_t mine = GetAllyId(player->relations.get());
    if (mine && mine != otherId && GetPlayer(mine)) ExchangeStarCharts(other, mine, 1);
    const int32_t theirs = GetAllyId(other->relations.get());
    if (theirs && theirs != player->id && GetPlayer(theirs)) ExchangeStarCharts(player, theirs, 1);
}
