/*
 * Keeps each player's unit lists and all that hangs on them: owner, presence per star, unit cycle,
 * focus, hook and the built and lost counts. Starships, freighters, colony ships and fighters go
 * through AddUnit and RemoveUnit, which report whether anything changed, so repeated calls count
 * nothing twice. Worlds add more: a gain recomputes research and may shift star systems between
 * worlds, and losing the last one gives the ships away. Presence is two parallel lists, stars and
 * counts, that must change together.
 */
#include "players/player_services.h"

#include <vector>

#include "command/commander.h"
#include "command/destination.h"
#include "engine/random.h"
#include "galaxy/colony_ship.h"
#include "galaxy/space_object.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/starship_combat.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "galaxy/world_economy.h"
#include "players/focus_unit.h"
#include "players/hostility.h"
#include "players/players.h"
#include "players/relations.h"
#include "screens/star_map_state.h"
#include "shell/game.h"
#include "shell/tips.h"
#include "technology/item_types.h"
#include "technology/research.h"

namespace {

// Rows of the built/lost table: 0 worlds, then Cruiser (1) down to Scout (6).
int32_t HullRow(const SpaceObject* ship) {
    // Turns the class number around: the highest class gives row 1 and class 0 gives row
    // HullClassCount. Null, other kinds of unit and unknown classes give -1, which Count ignores.
    if (!ship || !(ship->kindFlags & (KindStarship | KindPirateShip))) return -1;
    const int32_t hull = static_cast<const Starship*>(ship)->hullClass;
    return hull >= 0 && hull < HullClassCount ? HullClassCount - hull : -1;
}

// lost picks the column: 0 counts a unit gained, 1 a unit lost.
void Count(const Player* player, int32_t row, int32_t lost) {
    if (player && row >= 0 && row < 7 && player->id >= 0 && player->id < MaxPlayerIds)
        ++BuiltLostTable[player->id][row][lost];
}

// Lists the unit once under its new owner; false when it was listed already.
bool AddUnit(Player* player, PtrList* list, SpaceObject* unit) {
    // The owner is set before the check for a duplicate, so a unit already listed still gets it.
    // PtrListIndexOf counts from 1 and gives 0 for a unit not listed.
    unit->owner = static_cast<int8_t>(player->id);
    if (PtrListIndexOf(list, reinterpret_cast<uintptr_t>(unit)) > 0) return false;
    PtrListAppendPtr(list, unit);
    PlayerPresenceAdd(player, unit->GetStarIndex());
    return true;
}

// Takes the unit off the list, its presence, the unit cycle, the focus and the hook.
bool RemoveUnit(Player* player, PtrList* list, SpaceObject* unit) {
    // A unit not on the list ends the call here, so its presence and its loss are not taken off a
    // second time.
    if (PtrListRemoveValue(list, reinterpret_cast<uintptr_t>(unit)) < 0) return false;
    // Uses the unit's present star, so a unit that moved must have had its presence moved too.
    PlayerPresenceRemove(player, unit->GetStarIndex());
    PtrListRemoveValue(&player->unitCycle, reinterpret_cast<uintptr_t>(unit));
    // The unit may still be live (captured, handed over): the fallback must not keep it.
    if (player->focusUnit == unit) {
        player->focusUnit = nullptr;
        player->focusUnit = FirstLiveUnitOf(player);
    }
    if (player->previousFocus == unit) player->previousFocus = nullptr;
    if (player->hook.object == unit) player->hook.object = nullptr;
    return true;
}

// Moves each controlled star to another world of the player that lies closer and pays for the
// distance saved. A star 12 from worldA and 7 from worldB changes hands and brings (12 - 7) * 10 =
// 50 cash. Equal distance leaves it in place, so stars do not pass back and forth. Only the giving
// world has to be in its normal state.
void RebalanceControlledSystems(Player* player) {
    for (int32_t a = 0; a < PlayerWorldCount(player); ++a) {
        SpaceObject* const unitA = PlayerWorldAt(player, a);
        if (!unitA || !(unitA->kindFlags & KindWorld) || !IsStateNormal(unitA)) continue;
        auto* const worldA = static_cast<World*>(unitA);
        for (int32_t b = 0; b < PlayerWorldCount(player); ++b) {
            SpaceObject* const unitB = PlayerWorldAt(player, b);
            if (unitB == unitA || !unitB || !(unitB->kindFlags & KindWorld)) continue;
            auto* const worldB = static_cast<World*>(unitB);
            // k has no step in the loop head, because a released star leaves the list and the next
            // one moves up into its index.
            for (int32_t k = 0; k < PtrListCount(&worldA->controlledStars);) {
                const auto s = static_cast<int32_t>(PtrListGetAt(&worldA->controlledStars, k));
                const int32_t dA = StarDistance(s, worldA->GetStarIndex());
                const int32_t dB = StarDistance(s, worldB->GetStarIndex());
                if (dA <= dB) {
                    ++k;
                    continue;
                }
                const int32_t before = PtrListCount(&worldA->controlledStars);
                SpaceObject* pirate = nullptr;
                WorldReleaseStarSystem(worldA, s, &pirate);
                // The release may be refused, which shows only in the unchanged list length.
                // Without the step forward the loop would try the same star for ever.
                if (PtrListCount(&worldA->controlledStars) >= before) {
                    ++k;  // not given up: look at the next one
                    continue;
                }
                // pirate, filled in by the release, goes along with the star to its new world.
                WorldAddStarSystem(worldB, s, pirate);
                player->cash += (dA - dB) * 10;
            }
        }
    }
}

SpaceObject* FirstLiveWorld(const Player* player) {
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i)
        if (IsLiveObject(PlayerWorldAt(player, i))) return PlayerWorldAt(player, i);
    return nullptr;
}

// The last world gone: the ships go over to the ally, or fight on alone at full aggression.
void HandOverShips(Player* player) {
    // Without a living world of an ally there is nobody to take the ships, and target stays null.
    Player* const ally = player->relations ? AllyOf(player->relations.get()) : nullptr;
    SpaceObject* const target = ally && ally != player ? FirstLiveWorld(ally) : nullptr;
    // A capture takes the ship off this list: walk a copy.
    std::vector<SpaceObject*> ships;
    for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) ships.push_back(PlayerStarshipAt(player, i));
    for (SpaceObject* const unit : ships) {
        if (!IsLiveObject(unit) || unit->lifeState <= LifeHidden) continue;
        Starship* const ship = AsStarship(unit);
        if (!ship) continue;
        // During a game reset no ship changes owner; ships with a commander get play style 3
        // instead.
        if (target && !GameResetting) {
            Personnel crew = StarshipCrewRecord(ship);
            CaptureUnit(ship, target, &crew, 1);
            // Set after the capture, for the commander the ship has then: a random style from 0 to
            // 2, below the 3 of ships fighting alone.
            if (ship->commander) ship->commander->playStyle = static_cast<int8_t>(Random(3));
        } else if (ship->commander) {
            ship->commander->playStyle = 3;
        }
    }
}

}  // namespace

void PlayerAddStarship(Player* player, SpaceObject* ship) {
    if (!player || !ship || !AddUnit(player, &player->starships, ship)) return;
    // The ship is already on the list, so the tip first comes with the second starship.
    if (player->human && PlayerStarshipCount(player) > 1) QueueTip(41, 1);
    Count(player, HullRow(ship), 0);
}

// The loss is counted only if the ship really was on the list.
void PlayerRemoveStarship(Player* player, SpaceObject* ship) {
    if (player && ship && RemoveUnit(player, &player->starships, ship)) Count(player, HullRow(ship), 1);
}

void PlayerAddFreighter(Player* player, SpaceObject* freighter) {
    if (player && freighter) AddUnit(player, &player->freighters, freighter);
}

void PlayerRemoveFreighter(Player* player, SpaceObject* freighter) {
    if (player && freighter) RemoveUnit(player, &player->freighters, freighter);
}

void PlayerAddColonyShip(Player* player, SpaceObject* colonyShip) {
    if (player && colonyShip) AddUnit(player, &player->colonyShips, colonyShip);
}

void PlayerRemoveColonyShip(Player* player, SpaceObject* colonyShip) {
    if (player && colonyShip) RemoveUnit(player, &player->colonyShips, colonyShip);
}

void PlayerAddFighter(Player* player, SpaceObject* fighter) {
    if (!player || !fighter || !AddUnit(player, &player->reservedLists[0], fighter)) return;
    // Fighters join the unit cycle as soon as they are listed, which the other add calls do not
    // do. RemoveUnit takes them off it again.
    if (PtrListIndexOf(&player->unitCycle, reinterpret_cast<uintptr_t>(fighter)) == 0)
        PtrListAppendPtr(&player->unitCycle, fighter);
}

void PlayerRemoveFighter(Player* player, SpaceObject* fighter) {
    if (player && fighter) RemoveUnit(player, &player->reservedLists[0], fighter);
}

// A world already listed changes nothing but its owner field. Star systems are shared out only
// from the second world on, since a single one has no partner.
void PlayerAddWorld(Player* player, SpaceObject* world) {
    if (!player || !world || !AddUnit(player, &player->worlds, world)) return;
    NoteGalaxyChange();
    Count(player, 0, 0);
    if (player->research) RecomputeResearch(player->research.get());
    if (PlayerWorldCount(player) > 1) RebalanceControlledSystems(player);
}

void PlayerRemoveWorld(Player* player, SpaceObject* world, int32_t ownerChangeOnly) {
    // The world leaves the list first, so the count tested below already excludes it: 0 there
    // means this was the last one.
    if (!player || !world || PtrListRemoveValue(&player->worlds, reinterpret_cast<uintptr_t>(world)) < 0) return;
    PlayerPresenceRemove(player, world->GetStarIndex());
    Count(player, 0, 1);
    if (player->research) RecomputeResearch(player->research.get());
    // With ownerChangeOnly set, the ships stay with the player even after the last world. Slot 0,
    // the Dealer, is also left out.
    if (!ownerChangeOnly && PlayerWorldCount(player) == 0 && player->id != 0) {
        HandOverShips(player);
        // A civilization without worlds founds none: its colony ships leave play (and the list).
        for (int32_t i = PtrListCount(&player->colonyShips) - 1; i >= 0; --i) {
            ColonyShip* const ship = AsColonyShip(PtrListGetPtr<SpaceObject>(&player->colonyShips, i));
            if (ship && ship->lifeState > LifeHidden) RetireColonyShip(ship);
        }
    }
    // Done after the hand-over, so a new focus is looked for only among the units the player still
    // has.
    PtrListRemoveValue(&player->unitCycle, reinterpret_cast<uintptr_t>(world));
    if (player->focusUnit == world) {
        player->focusUnit = nullptr;
        player->focusUnit = FirstLiveUnitOf(player);
    }
    if (player->previousFocus == world) player->previousFocus = nullptr;
    if (player->hook.object == world) player->hook.object = nullptr;
}

int32_t ReadyStarshipCount(const Player* player) {
    int32_t n = 0;
    for (int32_t i = 0; i < PlayerStarshipCount(player); ++i) {
        SpaceObject* const ship = PlayerStarshipAt(player, i);
        if (ship && !IsStranded(ship, ship)) ++n;
    }
    return n;
}

void PlayerPresenceAdd(Player* player, int32_t star) {
    if (!player || star < 0) return;
    // Turns the list's position, which counts from 1, into an index; -1 means the star is not
    // listed.
    const int32_t at = PtrListIndexOf(&player->presenceStars, static_cast<uintptr_t>(star)) - 1;
    if (at >= 0 && static_cast<size_t>(at) < player->presenceCounts.size()) {
        // Stops at 255, where one more would wrap the byte to 0.
        if (player->presenceCounts[static_cast<size_t>(at)] < 255) ++player->presenceCounts[static_cast<size_t>(at)];
        return;
    }
    // A list the counts do not match (an old save) starts its counts again.
    player->presenceCounts.resize(static_cast<size_t>(PtrListCount(&player->presenceStars)), 1);
    if (at >= 0) return;
    PtrListAppend(&player->presenceStars, static_cast<uintptr_t>(star));
    player->presenceCounts.push_back(1);
}

// Lowers the star's count, and with the last unit removes the star and its count at the same
// index, so the two lists stay in step. A listed star without a count is treated as having one
// unit.
void PlayerPresenceRemove(Player* player, int32_t star) {
    if (!player || star < 0) return;
    const int32_t at = PtrListIndexOf(&player->presenceStars, static_cast<uintptr_t>(star)) - 1;
    if (at < 0) return;
    const auto slot = static_cast<size_t>(at);
    if (slot < player->presenceCounts.size() && player->presenceCounts[slot] > 1) {
        --player->presenceCounts[slot];
        return;
    }
    PtrListRemoveAt(&player->presenceStars, at);
    if (slot < player->presenceCounts.size())
        player->presenceCounts.erase(player->presenceCounts.begin() + static_cast<std::ptrdiff_t>(slot));
}

// A negative star on either side is skipped, so a move from -1 to 5 only adds.
void PlayerPresenceMove(Player* player, int32_t fromStar, int32_t toStar) {
    PlayerPresenceRemove(player, fromStar);
    PlayerPresenceAdd(player, toStar);
}

void SetPlayerFocusUnit(Player* player, SpaceObject* unit) {
    if (!player) return;
    // Setting the same unit again keeps the earlier previous focus instead of replacing it with
    // the current unit.
    if (player->focusUnit != unit) player->previousFocus = player->focusUnit;
    player->focusUnit = unit;
}

void SetHook(Player* player, const Destination& destination) {
    if (!player) return;
    // Taken before the hook is overwritten, or the comparison below would find no change.
    const int32_t oldStar = player->hook.star;
    player->hook = destination;
    // The Star Map's box follows the human's hook from system to system.
    if (player->id == HumanPlayerId && destination.star != oldStar)
        if (Star* const star = GetStarObject(destination.star)) SetSystemSelection(star);
}

// Clears only the object pointer. The hook keeps its star, so it still marks the place. Slot 0 is
// included, as the Dealer has a hook as well.
void ForgetHookedObject(const SpaceObject* object) {
    for (int32_t id = 0; id < GetPlayerIdLimit(); ++id)
        if (Player* const player = GetPlayer(id); player && player->hook.object == object) player->hook.object = nullptr;
}
