/*
 * Builds spacedocks for worlds and runs the monthly refit of the ship docked there.
 * SpacedockAttachShip ties a ship with orders to the dock; at each month boundary Tick pays for
 * the first order through SpacedockStartItem, takes the month's work off workLeft, and FinishItem
 * installs the item and pays for the next. A nonzero paidCost is the mark that an item is in work.
 * Damage gathers in OnAttacked and is repaired in Tick, and a dock shot down goes from hidden to
 * being destroyed in ClearAttacker.
 */
#include "galaxy/spacedocks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "combat/attack_lists.h"
#include "combat/attacks.h"
#include "combat/combat_effects.h"
#include "combat/hit_result.h"
#include "command/commander.h"
#include "command/navigation/nav_orders.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "galaxy/build_queue.h"
#include "galaxy/cities.h"
#include "galaxy/object_list.h"
#include "galaxy/planets.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "galaxy/world_city_hits.h"
#include "players/players.h"
#include "shell/calendar.h"
#include "shell/prompts.h"
#include "technology/component_refit.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/technology_item.h"

Spacedock* SpacedockCreate(World* world, int32_t type) {
    if (!world) return nullptr;
    // A world keeps one dock: the one replaced would otherwise point at a world that no longer
    // knows it.
    if (Spacedock* const old = world->spacedock) {
        // With the link cut, Tick returns at once for the old dock while it waits on the deletion
        // list.
        old->world = nullptr;
        old->lifeState = LifeBeingDestroyed;
        AddToDeleteList(old);
    }
    auto* const dock = new Spacedock(world);
    AddSpaceObject(dock);
    world->spacedock = dock;
    dock->worldPlanet = world->planetIndex;
    dock->portrait = world->portrait;
    // Tick works only when this date lies before the current month boundary, so a new dock sits
    // out the boundary it was built under.
    dock->nextWorkDate = GetMonthBoundary() + 5;
    SpacedockSetType(dock, type);
    return dock;
}

void SpacedockSetType(Spacedock* dock, int32_t type) {
    if (!dock) return;
    // Out-of-range types are pulled in, 0 to 1 and 9 to 4, which keeps SpacedockEfficiency between
    // 75 and 150.
    dock->dockType = std::clamp(type, 1, 4);
    char name[32];
    std::snprintf(name, sizeof name, "Type-%d Spacedock", dock->dockType);
    dock->SetName(name);
}

namespace {

PtrList* RefitItems(SpaceObject* ship) { return ship && ship->commander ? &ship->commander->targets[0] : nullptr; }

// Null for no ship, no commander or an empty list.
const TechnologyItem* FirstItem(SpaceObject* ship) {
    PtrList* const items = RefitItems(ship);
    return items && PtrListCount(items) > 0 ? FindTechnologyItem(PtrListGetPtr<const char>(items, 0)) : nullptr;
}

// An output of 40 gives 30 at type 1, 40 at type 2 and 60 at type 4, fractions dropped. The dock
// must have a world.
int32_t MonthlyWork(const Spacedock* dock) {
    return WorldProductionOutput(dock->world, 0) * SpacedockEfficiency(dock) / 100;
}

// Scraps the docked ship's component of that code most worth replacing, if it has one.
void ScrapShipComponent(Spacedock* dock, SpaceObject* ship, const char* code) {
    if (const Component* const c = FindComponentByCode(ship->componentSet.get(), code, 1))
        ScrapComponent(dock->world, c->index, ship);
}

// Expects a docked ship with a commander, which Tick has checked. Old components are scrapped
// before the new one goes in, so that their room is free for it.
void FinishItem(Spacedock* dock) {
    SpaceObject* const ship = dock->dockedShip;
    dock->workLeft = 0;
    // Must be 0 before SpacedockStartItem is called below, which returns at once while something
    // is paid for.
    dock->paidCost = 0;
    const TechnologyItem* const type = FirstItem(ship);
    PtrList* const scrap = &ship->commander->targets[CommanderRemovalCodes];
    // The removal list does not run parallel to the orders: the first item finished works through
    // all of it. Each entry is removed even when null, so the loop ends.
    while (PtrListCount(scrap) > 0) {
        if (const char* const code = PtrListGetPtr<const char>(scrap, 0)) ScrapShipComponent(dock, ship, code);
        PtrListRemoveAt(scrap, 0);
    }
    // Entry 0 here belongs to the order being finished; null means it replaces nothing.
    // SpacedockDropRequest takes the entry out below.
    PtrList* const replaced = &ship->commander->targets[CommanderReplacedCodes];
    if (PtrListCount(replaced) > 0)
        if (const char* const code = PtrListGetPtr<const char>(replaced, 0)) ScrapShipComponent(dock, ship, code);
    if (type) {
        // Room is made at most twice for the new item.
        const int32_t keepPods = std::strcmp(type->CategoryName(), "Pod") != 0;
        ComponentSet* const set = ship->componentSet.get();
        // Stops early once the item fits. After the second try the install is called whatever the
        // free space is.
        for (int32_t tries = 0; set && tries < 2 && GetFreeSpace(set) < type->Size(); ++tries)
            RefitUnitComponent(set, type->Code(), dock->world, keepPods, 1);
        type->InstallOnUnitAt(ship, 0);
    }
    // The drop brings the next order to the front, and only then can SpacedockStartItem pay for
    // it. Its work begins at the next month boundary.
    SpacedockDropRequest(ship, 0);
    SpacedockStartItem(dock);
}

}  // namespace

const TechnologyItem* SpacedockPortType(int32_t type) {
    char code[8];
    std::snprintf(code, sizeof code, "Por%d", std::clamp(type, 1, 4));
    return FindTechnologyItem(code);
}

int32_t SpacedockEfficiency(const Spacedock* dock) { return dock ? 50 + 25 * dock->dockType : 0; }

// Pays for the first order and sets its work to the item's durability. On any refusal paidCost
// stays 0, which makes Tick try again at the next month boundary.
void SpacedockStartItem(Spacedock* dock) {
    SpaceObject* const ship = dock ? dock->dockedShip : nullptr;
    if (!ship || dock->paidCost != 0 || !IsStateLive(ship) || !dock->world) return;
    Player* const player = GetPlayer(dock->owner);
    const TechnologyItem* const type = FirstItem(ship);
    if (!player || !type) return;
    // The world's discounts count here too; what it may not build, or cannot pay, waits a month.
    int32_t cost = 0, months = 0;
    char refusal = 0;
    if (!WorldCanBuild(dock->world, type, &cost, &months, &refusal)) return;
    dock->paidCost = cost;
    player->cash -= cost;
    dock->workLeft = type->Durability();
}

// Months for this order alone, without those ahead of it. The order in work counts what is left,
// the others their full durability. The division rounds down to match Tick, which finishes early:
// 100 at 30 a month gives 3, and less than one month's work gives 0.
int32_t SpacedockItemTime(const Spacedock* dock, const SpaceObject* ship, int32_t index) {
    if (!dock || !dock->world) return 0;
    PtrList* const items = RefitItems(const_cast<SpaceObject*>(ship));
    if (!items || index < 0 || index >= PtrListCount(items)) return 0;
    // At least 1, so that a world without output does not cause a division by zero.
    const int32_t rate = std::max(1, MonthlyWork(dock));
    int32_t amount = 0;
    if (index == 0 && dock->paidCost != 0 && SpacedockHasShip(dock, ship)) amount = dock->workLeft;
    else if (const TechnologyItem* const type = FindTechnologyItem(PtrListGetPtr<const char>(items, index)))
        amount = type->Durability();
    return amount / rate;
}

// Refuses a ship without orders. Clearing paidCost makes the next working Tick pay for this ship's
// first order.
int32_t SpacedockAttachShip(Spacedock* dock, SpaceObject* ship) {
    PtrList* const items = RefitItems(ship);
    if (!dock || !items || PtrListCount(items) == 0) return 0;
    dock->dockedShip = ship;
    dock->paidCost = 0;
    return 1;
}

// With force set the ship is only detached. Otherwise it is also ordered away, provided it has a
// navigator and is still at the dock's world.
void SpacedockReleaseShip(Spacedock* dock, int32_t force) {
    SpaceObject* const ship = dock ? dock->dockedShip : nullptr;
    if (!ship) return;
    // What was paid for the item in work stays paid.
    dock->dockedShip = nullptr;
    dock->paidCost = 0;
    // A ship that is no longer live is detached from the dock but gets no orders.
    if (!IsStateLive(ship)) return;
    if (ship->commander) ship->commander->serviceWorld = nullptr;
    const PlanetRecord* const record = GetPlanetRecord(dock->worldPlanet);
    SpaceObject* const world = record ? record->object : nullptr;
    if (force || !world || !(world->kindFlags & KindWorld) || GetPlanetBeneath(ship) != world || !ship->navigator)
        return;
    // The ship pulls clear of the dock in a random direction.
    const int32_t angle = Random(360);
    int32_t x = 0, y = 0;
    dock->GetPosition(&x, &y);
    Destination away;
    // The vertical reach is twice the horizontal because StarSystemToScreen halves y, so the
    // possible goals form a circle on the screen.
    away.x = x + 100 * CosDeg(angle) / 128;
    away.y = y + 200 * SinDeg(angle) / 128;
    away.star = dock->GetStarIndex();
    SetNavOrder(ship->navigator.get(), NavOrderThrustTo, away);
}

void Spacedock::Tick() {
    if (lifeState < LifeLimbo || !world || !GetPlayer(owner)) return;
    if (world->owner != owner) owner = world->owner;
    if (world->portrait != portrait) portrait = world->portrait;
    // A disrupted world neither repairs nor refits. As nextWorkDate is not moved, the month's work
    // is still done if the disruption ends before the next boundary.
    if (IsDisrupted(world)) return;
    if (dockDamage > 0) {
        // A larger size value slows the repair; the floor of 1 guards the divisions below.
        const int32_t v = std::max(1, PlanetSizeValue(world->SizeIndex(), world->PlanetType()));
        int32_t r = world->PeopleOutput(1) * 4 / v;
        if (const Player* const player = GetPlayer(owner); player && player->advantage == AdvantageProduction)
            r += r / 10;
        r = r * SpacedockEfficiency(this) / 100;
        // More personnel make the fivefold repair likelier: with a count of 2 and v = 4 the draw
        // has to exceed 700.
        if (Random(800) > 800 - PersonnelCount(&world->population, 1) * 200 / v) r *= 5;
        dockDamage = std::max(0, dockDamage - r);
    }
    const uint32_t boundary = GetMonthBoundary();
    if (nextWorkDate >= boundary) return;
    // Set before the ship is looked at, so an idle month is used up: a ship attached later in it
    // waits for the next boundary.
    nextWorkDate = boundary;
    PtrList* const items = RefitItems(dockedShip);
    if (!dockedShip || !IsStateLive(dockedShip) || !items || PtrListCount(items) == 0) return;
    const int32_t work = MonthlyWork(this);
    // Payment and the first month's work fall in the same tick.
    if (paidCost == 0) SpacedockStartItem(this);
    if (paidCost == 0) return;
    workLeft -= work;
    // Finishes once the rest is less than a month's work: 100 at 30 a month goes 70, 40, 10 and is
    // done in the third month. Surplus work is not carried over to the next item.
    if (workLeft < work) FinishItem(this);
}

void Spacedock::PeriodicUpdate() {
    if (lifeState < LifeLimbo || !GetPlayer(owner) || !dockedShip) return;
    SpaceObject* const ship = dockedShip;
    PtrList* const items = RefitItems(ship);
    const bool done = !items || PtrListCount(items) == 0;
    // Lets go of a ship that is no longer live, has changed owner, or has no orders left and has
    // moved off the planet. A finished ship still at the planet stays docked.
    if (!IsStateLive(ship) || (done && !GetPlanetBeneath(ship)) || ship->owner != owner) {
        dockedShip = nullptr;
        paidCost = 0;
    }
}

int32_t Spacedock::GetInfoText() {
    if (!dockedShip || !IsStateLive(dockedShip)) return 0;
    std::snprintf(InfoTextLines[0], InfoTextLineSize, "%s docked", dockedShip->GetName());
    return 1;
}

int32_t Spacedock::GetCondition() const {
    const TechnologyItem* const first = SpacedockPortType(1);
    const int32_t durability = first ? std::max(1, first->Durability()) : 1;
    return 100 - dockDamage * 100 / durability;
}

int32_t Spacedock::OnAttacked(AttackEvent* attack) {
    // Noted even when the attack is aimed at another object; only the target goes on to take
    // damage.
    lastAttackId = GetAttackId(attack);
    if (GetAttackTarget(attack) != this) return 0;
    hitEffects = 0;
    hitFlash = 8;
    // A dock without a player flashes but takes no damage.
    if (!GetPlayer(owner)) return 0;
    const int32_t damage = HitResultDamage(&attack->hit, -1);
    const SpaceObject* const prompt = GetPromptObject();
    // Losses are booked only when the prompt object belongs to another player than the dock's
    // owner.
    if (prompt && prompt->owner != 0 && prompt->owner != owner) BookHitLosses(owner, prompt->owner, damage, 0);
    const TechnologyItem* const type = SpacedockPortType(dockType);
    if (!type) return 0;
    dockDamage += damage * type->DamageUnit();
    // Damage equal to the durability is survived; one point more hides the dock. It stays hidden,
    // not yet destroyed, until ClearAttacker, so the attack keeps its target while it plays out.
    if (dockDamage > type->Durability()) {
        dockDamage = type->Durability();
        lifeState = LifeHidden;
    }
    if (attack->hit.result == HitLanded && CanStartExplosion(attack)) {
        // Relies on the life state set just above to tell the destroying hit from an ordinary one.
        if (lifeState == LifeHidden) {
            SetAttackEffect(attack, 9);
            attack->targetTimer = static_cast<int16_t>(GetEffectFrameCount(1));
        } else {
            attack->targetTimer = static_cast<int16_t>(GetEffectFrameCount(0));
        }
    }
    return 0;
}

void Spacedock::ClearAttacker(AttackEvent* attack) {
    SpaceObject::ClearAttacker(attack);
    if (lifeState == LifeHidden) lifeState = LifeBeingDestroyed;
}
