#include "command/commander.h"
#include "galaxy/cities.h"
#include "players/players.h"

namespace {

PtrList* Requests(SpaceObject* ship) { return ship && ship->commander ? &ship->commander->targets[0] : nullptr; }

void SwapEntries(PtrList* list, int32_t a, int32_t b) {
    if (!list || a < 0 || b < 0 || a >= PtrListCount(list) || b >= PtrListCount(list)) return;
    const uintptr_t first = PtrListGetAt(list, a);
    PtrListSetAtGrow(list, a, PtrListGetAt(list, b));
    PtrListSetAtGrow(list, b, first);
}

}  // namespace

int32_t SpacedockHasShip(const Spacedock* dock, const SpaceObject* ship) {
    return dock && ship && dock->dockedShip == ship ? 1 : 0;
}

void SpacedockCancelItems(Spacedock* dock, SpaceObject* ship, int32_t index) {
    PtrList* const requests = Requests(ship);
    if (!SpacedockHasShip(dock, ship) || !requests || index < 0 || index >= PtrListCount(requests)) return;
    if (index == 0) {
        if (Player* const owner = GetPlayer(ship->owner)) owner->cash += dock->paidCost;
        dock->paidCost = 0;
        dock->workLeft = 0;
    }
    PtrListRemoveAt(requests, index);
    PtrList* const replaced = &ship->commander->targets[1];
    if (index < PtrListCount(replaced)) PtrListRemoveAt(replaced, index);
}

void SpacedockMoveItem(Spacedock* dock, SpaceObject* ship, int32_t index, int32_t direction) {
    PtrList* const requests = Requests(ship);
    if (!SpacedockHasShip(dock, ship) || !requests || PtrListCount(requests) < 2) return;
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
}
