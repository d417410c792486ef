/*
 * Edits the refit orders of a docked ship: dropping one, cancelling one, or moving one up or down.
 * The orders are parallel lists on the ship's commander, so a change at an index has to reach each
 * of them. Entry 0 is the one the dock works on, with its price held in the dock's paidCost, so a
 * change that touches entry 0 first pays that back and clears the work.
 */
#include "command/commander.h"
#include "galaxy/cities.h"
#include "players/players.h"

namespace {

PtrList* Requests(SpaceObject* ship) { return ship && ship->commander ? &ship->commander->targets[0] : nullptr; }

// An index outside the list leaves it unchanged, so a shorter parallel list is not grown by a
// swap.
void SwapEntries(PtrList* list, int32_t a, int32_t b) {
    if (!list || a < 0 || b < 0 || a >= PtrListCount(list) || b >= PtrListCount(list)) return;
    const uintptr_t first = PtrListGetAt(list, a);
    PtrListSetAtGrow(list, a, PtrListGetAt(list, b));
    PtrListSetAtGrow(list, b, first);
}

void SwapBytes(ByteArray* array, int32_t a, int32_t b) {
    if (a < 0 || b < 0 || a >= ByteArrayCount(array) || b >= ByteArrayCount(array)) return;
    const int32_t first = ByteArrayGetAt(array, a);
    ByteArraySet(array, a, ByteArrayGetAt(array, b));
    ByteArraySet(array, b, first);
}

}  // namespace

// Moves no money: SpacedockCancelItems pays back before calling it, and FinishItem has already
// cleared paidCost.
void SpacedockDropRequest(SpaceObject* ship, int32_t index) {
    if (!ship || !ship->commander) return;
    Commander* const captain = ship->commander.get();
    // The three lists stay in step: a saved plan whose lengths differ is refused.
    for (const int32_t list : {CommanderInstallCodes, CommanderReplacedCodes})
        if (index >= 0 && index < PtrListCount(&captain->targets[list]))
            PtrListRemoveAt(&captain->targets[list], index);
    if (index >= 0 && index < ByteArrayCount(&captain->planOperations))
        ByteArrayRemoveAt(&captain->planOperations, index);
}

int32_t SpacedockHasShip(const Spacedock* dock, const SpaceObject* ship) {
    return dock && ship && dock->dockedShip == ship ? 1 : 0;
}

// Only entry 0 can have been paid for, so cancelling a later one changes neither cash nor the work
// left.
void SpacedockCancelItems(Spacedock* dock, SpaceObject* ship, int32_t index) {
    PtrList* const requests = Requests(ship);
    if (!SpacedockHasShip(dock, ship) || !requests || index < 0 || index >= PtrListCount(requests)) return;
    if (index == 0) {
        if (Player* const owner = GetPlayer(ship->owner)) owner->cash += dock->paidCost;
        dock->paidCost = 0;
        dock->workLeft = 0;
    }
    if (PtrListCount(requests) == 1) ship->commander->ClearServicePlan(ship);
    else SpacedockDropRequest(ship, index);
}

void SpacedockMoveItem(Spacedock* dock, SpaceObject* ship, int32_t index, int32_t direction) {
    PtrList* const requests = Requests(ship);
    if (!SpacedockHasShip(dock, ship) || !requests || PtrListCount(requests) < 2) return;
    // Direction 0 moves towards the front, anything else towards the back. Index 2 with direction
    // 0 swaps with 1 and leaves the work alone; index 1 swaps with 0 and triggers the refund.
    const int32_t other = direction == 0 ? index - 1 : index + 1;
    if (index < 0 || other < 0 || index >= PtrListCount(requests) || other >= PtrListCount(requests)) return;
    Player* const owner = GetPlayer(ship->owner);
    if (!owner) return;
    // The item in work is displaced: what was paid for it comes back and the new first item is
    // paid for at the next step.
    if (other == 0 || index == 0) {
        owner->cash += dock->paidCost;
        dock->paidCost = 0;
        dock->workLeft = 0;
    }
    SwapEntries(requests, index, other);
    SwapEntries(&ship->commander->targets[1], index, other);
    SwapBytes(&ship->commander->planOperations, index, other);
}
