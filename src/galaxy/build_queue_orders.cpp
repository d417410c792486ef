// Orders into a world's production queue: the build check with its refusal codes, placing an
// order from a popup or a governor, the choices offered, the popup's month figures and
// scrapping an installed component.
#include <cstdio>
#include <cstring>

#include "combat/mines.h"
#include "command/destination.h"
#include "engine/growable_arrays.h"
#include "engine/pixel_format.h"
#include "galaxy/build_queue.h"
#include "galaxy/cities.h"
#include "galaxy/planets.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "players/player_technology.h"
#include "players/player_update.h"
#include "players/players.h"
#include "players/relations.h"
#include "shell/game.h"
#include "technology/component_refit.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/item_types.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/technology.h"
#include "technology/technology_item.h"
#include "technology/unit_installs.h"
#include "ui/button.h"

namespace {

// The level of the best spacedock the owner knows: the digit after "Por".
int32_t BestDockLevel(const Player* owner) {
    // "Por3" gives 3. No code, another prefix or a fourth character that is no digit gives 0.
    // Comparing three letters first makes sure that code[3] still lies within the text.
    const char* const code = BestTechOfKind(owner, "Por1", nullptr);
    if (!code || std::strncmp(code, "Por", 3) != 0 || code[3] < '0' || code[3] > '9') return 0;
    return code[3] - '0';
}

// A queued gate blocks as much as a standing one, so two cannot be ordered side by side.
bool GateBlocked(const World* world) { return world->jumpGate || CountQueuedItemsWithCode(world, "JuGa"); }
bool PortBlocked(const World* world, int32_t level) {
    // The level passed in is the best one the owner knows, so a world with a dock of type 1 may
    // still order when level 2 is known.
    return (world->spacedock && world->spacedock->dockType >= level) || QueueHasItemOfClass(world, "Port");
}
bool NextCityLevel(const World* world, const TechnologyItem* item) {
    // The cast gives null for an item that is no city type. Cities go up one level at a time: at
    // city level 2 only level 3 passes, and only while no other city is queued.
    const CityType* const city = dynamic_cast<const CityType*>(item);
    return city && city->level == world->cityLevel + 1 && !QueueHasItemOfClass(world, "City");
}

// The law is proposed only to the owner's ally of its own philosophy, not yet federated with it,
// while no world of the owner has a law queued.
bool CanProposeFederation(const Player* owner, const Player* other) {
    return other && ShouldBuildFederationLaw(owner, other->id) != 0;
}

// The owner of the object on the hook is tried first, then the ally. Without relations of its own
// the owner finds no partner, since fits refuses everyone when mine is null.
const Player* FederationPartner(const Player* owner, const Destination& hook) {
    const Relations* const mine = owner->relations.get();
    auto fits = [&](const Player* p) {
        if (!p || p->id == 0 || !mine || !p->relations) return false;
        return p->relations->philosophy == mine->philosophy && CanProposeFederation(owner, p);
    };
    const Player* const hooked = hook.object ? GetPlayer(hook.object->owner) : nullptr;
    if (fits(hooked)) return hooked;
    const Player* const ally = mine ? GetPlayer(mine->allyId) : nullptr;
    return fits(ally) ? ally : nullptr;
}

bool RouteTargetAllowed(const World* world, const Player* owner, int32_t star) {
    if (star < 0 || star >= GetStarTableCount()) return false;
    StarSystem* const system = GetStarSystem(star);
    if (!system || StarSystemOwner(system) || StarSystemTimeLeft(system)) return false;
    if (!StarSystemExploredBy(system, owner->id, -99) || !StarSystemKnownTo(system, owner->id)) return false;
    // A star exactly at the owner's range is still allowed.
    return StarDistance(world->GetStarIndex(), star) <= owner->routeRange;
}

// A bare planet the owner has scanned and may settle: its record index, else -1.
int32_t ColonyTarget(const Player* owner, const Destination& hook) {
    const SpaceObject* const object = hook.object;
    // The letter 'p' marks a planet, which is what permits the static cast below.
    if (!object || object->kindLetter != 'p') return -1;
    const Planet* const planet = static_cast<const Planet*>(object);
    PlanetRecord* const record = GetPlanetRecord(planet->planetIndex);
    // The record must point back to this very object, otherwise the index does not stand for it.
    if (!record || record->object != object) return -1;
    if (!planet->CanColonizePlanet(owner->id)) return -1;
    return PlanetKnownTo(record, owner->id, -99, 1) ? planet->planetIndex : -1;
}

// The refusal when the world or its queue blocks the item (one of a kind, not built here), else 0.
char OneOfAKindRefusal(const World* world, const TechnologyItem* item, int32_t dockLevel) {
    // BuildProductionChoices makes the same tests itself to leave such items out of the list, so a
    // change of rule has to be made in both places.
    if (IsCategory(item, "Gate") && GateBlocked(world)) return RefuseOneOfAKind;
    if (IsCategory(item, "Port") && PortBlocked(world, dockLevel)) return RefuseOneOfAKind;
    if (IsCategory(item, "Freighter")) return RefuseNotHere;
    if (IsCategory(item, "City") && !NextCityLevel(world, item)) return RefuseOneOfAKind;
    return 0;
}

// Target and value of a standalone order from the hook; a refusal code or 0.
char StandaloneRefusal(World* world, const Player* owner, const TechnologyItem* item, const Destination& hook,
                       int32_t* target, int32_t* value) {
    *target = 0;
    *value = 0;
    // Target and value are filled in even on a refusal, because WorldCanBuild puts them into the
    // item context either way.
    char refusal = 0;
    const int32_t people = world->PopulationCount();
    if (IsCategory(item, "Route")) {
        *target = hook.star;
        // The route's value is ten times its length: a star at distance 7 gives 70.
        if (RouteTargetAllowed(world, owner, hook.star)) *value = 10 * StarDistance(world->GetStarIndex(), hook.star);
        else {
            *target = -1;
            refusal = RefuseRouteTarget;
        }
    } else if (IsClass(item, "Mine")) {
        *target = hook.star;
        if (!LayMinesInSystem(hook.star, owner->id)) refusal = RefuseMines;
    } else if (IsCategory(item, "Fed")) {
        // Partner and target are found from the hook or the alliance; the target is the player id
        // that QueueEntryAdvance later reads to tell the partner.
        const Player* const partner = FederationPartner(owner, hook);
        if (!partner || partner == owner) refusal = RefuseNoPartner;
        else *target = partner->id;
    } else if (IsClass(item, "Colony")) {
        *target = ColonyTarget(owner, hook);
        *value = owner->id;
        // Needs more than 50 people: 51 will do, 50 will not. Too few people is reported before an
        // unsuitable planet.
        if (people <= 50) refusal = RefusePeople;
        else if (*target == -1) refusal = RefuseNotHere;
    } else if (IsClass(item, "Assault") || (IsClass(item, "Fighter") && !HasCode(item, "DfFi"))) {
        // 20 people are enough here, and the fighter with code "DfFi" needs none.
        if (people < 20) refusal = RefusePeople;
    } else if (IsCategory(item, "Ship")) {
        *target = owner->id;
    }
    return refusal;
}

Destination HookOf(const Player* owner) { return owner ? owner->hook : Destination{}; }

// The aim is one facility per standing city, with queued ones counted. Five cities, three built
// and one queued: 4 is below 5, so one is short; a second queued one settles it. Without a world
// both figures are 0 and nothing is short.
int32_t FacilitiesShort(const World* world, int32_t have, const char* codeA, const char* codeB) {
    const int32_t cities = WorldStandingCityCount(world);
    if (have >= cities) return 0;
    const int32_t queued = CountQueuedItemsWithCode(world, codeA) + CountQueuedItemsWithCode(world, codeB);
    return have + queued >= cities ? 0 : 1;
}

}  // namespace

int32_t QueueHeadRemaining(World* world) {
    if (!world || world->productionQueue.count <= 0) return 0;
    const TechnologyItem* const item = TechnologyItemByIndex(world->productionQueue.entries[0].item);
    // An unknown item counts as size 0. Room to spare makes the difference negative, which the
    // return cuts to 0: size 30 with 12 free gives 18.
    const int32_t need = (item ? item->Size() : 0) - GetFreeSpace(world->componentSet.get());
    return need > 0 ? need : 0;
}

// A refusal does not end the check, because the caller wants cost and months in any case. Each
// later refusal overwrites the reason, so lack of money hides the others.
int32_t WorldCanBuild(World* world, const TechnologyItem* item, int32_t* cost, int32_t* months, char* reason) {
    *cost = 0;
    *months = 0;
    if (!item) {
        *reason = RefuseNoItem;
        return 0;
    }
    Player* const owner = world ? GetPlayer(world->owner) : nullptr;
    // The reason is left untouched here, so a caller that reads it must set it beforehand.
    if (!owner) return 0;
    int32_t prod = WorldProductionOutput(world, 0);
    // Keeps the division below from failing on a world that produces nothing; months then equals
    // the durability.
    if (prod == 0) prod = 1;
    int32_t allowed = 1;
    if (const char refusal = OneOfAKindRefusal(world, item, BestDockLevel(owner))) {
        *reason = refusal;
        allowed = 0;
    }
    if (item->IsStandalone()) {
        int32_t target = 0, value = 0;
        if (const char refusal = StandaloneRefusal(world, owner, item, HookOf(owner), &target, &value)) {
            *reason = refusal;
            allowed = 0;
        }
        // Set before cost and durability are asked for, and left in place afterwards:
        // WorldQueueItemIfAllowed passes both on to the queue.
        ItemContextArg = target;
        ItemContextValue = value;
    }
    // These items are charged in full, with neither discount nor lower limit.
    if (IsCategory(item, "Route Xfer")) *cost = item->Cost();
    else {
        *cost = DiscountedItemCost(item, WorldCostDiscounts(world, item));
        // Small costs still come to at least 1 after the discounts.
        if (*cost < 1) *cost = 1;
    }
    // Cash equal to the cost is enough. The months that follow round down: durability 250 at 100 a
    // month gives 2, and anything under 100 gives 0, which QueueInsertItem takes as an order to
    // install at once.
    if (*cost > owner->cash) {
        *reason = RefuseMoney;
        allowed = 0;
    }
    *months = item->Durability() / prod;
    return allowed;
}

int32_t WorldQueueItemIfAllowed(World* world, const char* code, const Destination& place, int32_t* reason) {
    *reason = 0;
    const TechnologyItem* const item = code ? FindTechnologyItem(code) : nullptr;
    Player* const owner = world ? GetPlayer(world->owner) : nullptr;
    if (!item || !owner) return 0;
    // An item that takes no space passes this test even when the queue is full.
    if (item->Size() > 0 && world->productionQueue.count >= BuildQueueSize) {
        *reason = 1;
        return 0;
    }
    // WorldCanBuild takes its target from the owner's hook, so the place is lent to it for the
    // call. The old hook goes back before either return, or the player would lose the destination
    // set there.
    const Destination saved = owner->hook;
    owner->hook = place;
    int32_t cost = 0, months = 0;
    char refusal = 0;
    const int32_t allowed = WorldCanBuild(world, item, &cost, &months, &refusal);
    owner->hook = saved;
    if (!allowed) {
        // Other refusals leave reason 0, so a result of 0 with reason 0 means not allowed for some
        // other cause.
        if (refusal == RefuseMoney) *reason = 2;
        return 0;
    }
    // Position 5 appends while fewer than six orders wait. With a full queue an item without size,
    // unless installed at once, pushes the last order out, and its refund goes to the owner.
    QueueInsertItem(&world->productionQueue, BuildQueueSize - 1, item, months, ItemContextArg, ItemContextValue);
    // Paid whether the item was queued or installed at once; the queue itself does not charge.
    owner->cash -= cost;
    return 1;
}

const char* WorldQueueBuildItem(World* world, const char* code, SpaceObject* unit, int32_t refit, int32_t* reason) {
    *reason = 0;
    // While the world serves a unit, only orders for that unit are taken. The first accepted call
    // ends the reservation, even when the order is then refused.
    if (!world || (world->servedUnit && world->servedUnit != unit)) return nullptr;
    world->servedUnit = nullptr;
    Player* const owner = GetPlayer(world->owner);
    if (!owner) return nullptr;
    int32_t placed = 0;
    // Compared by text, since equal codes may be held at different addresses.
    const bool pending = code && world->pendingItem && std::strcmp(code, world->pendingItem) == 0;
    if (!unit || unit == world) {
        // A pending order uses the place stored with it, not the present hook. A pending wonder
        // that the owner can no longer build counts as placed without being queued, so that it is
        // dropped instead of being tried for ever.
        if (!pending) placed = WorldQueueItemIfAllowed(world, code, owner->hook, reason);
        else if (IsCategory(FindTechnologyItem(code), "Wonder") &&
                 !(owner->research && CanBuildAgeLaboratory(owner->research.get())))
            placed = 1;
        else placed = WorldQueueItemIfAllowed(world, code, world->pendingPlace, reason);
        // A refused pending order stays and can be tried again.
        if (placed && pending) world->pendingItem = nullptr;
    } else {
        // A ship at the world takes a spare component of the world before anything is built.
        if (const char* const spared = ComponentCodeToRefit(world->componentSet.get(), unit, code, refit))
            return spared;
        placed = WorldQueueItemIfAllowed(world, code, owner->hook, reason);
    }
    // A fitted spare has returned above with its own code, and nothing was charged for it here.
    return placed ? code : nullptr;
}

int32_t WorldStandingCityCount(const World* world) {
    if (!world) return 0;
    int32_t n = 0;
    for (int32_t i = 0; i < PtrListCount(&world->cities); ++i) {
        const City* const city = PtrListGetPtr<City>(&world->cities, i);
        // The list can hold cities that are not in the normal state; those do not count towards
        // the facilities needed.
        if (city && IsStateNormal(city)) ++n;
    }
    return n;
}

// Built centres come from the component set, none without one, and orders under either code count
// too. The choice therefore disappears as soon as enough are queued.
int32_t HasEnoughResearchCenters(const World* world) {
    const ComponentSet* const set = world ? world->componentSet.get() : nullptr;
    return FacilitiesShort(world, set ? set->research : 0, "Lab", "ReCe") ? 0 : 1;
}
int32_t HasEnoughRichesFacilities(const World* world) {
    const ComponentSet* const set = world ? world->componentSet.get() : nullptr;
    return FacilitiesShort(world, set ? set->riches : 0, "SMFa", "DMFa") ? 0 : 1;
}
int32_t HasEnoughProductionFacilities(const World* world) {
    const ComponentSet* const set = world ? world->componentSet.get() : nullptr;
    return FacilitiesShort(world, set ? set->production : 0, "NaFa", "ReFa") ? 0 : 1;
}

// Adds to the array without emptying it first. Money, people and targets are not looked at; those
// refusals come from WorldCanBuild.
void BuildProductionChoices(World* world, ByteArray* out) {
    const Player* const owner = world ? GetPlayer(world->owner) : nullptr;
    const ResearchState* const research = owner ? owner->research.get() : nullptr;
    if (!research) return;
    const int32_t dockLevel = BestDockLevel(owner);
    const int32_t count = GetTechnologyItemCount();
    // Bounded by the state table as well, which may be shorter than the list of item types.
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(research->itemStates.size()); ++i) {
        if (research->itemStates[i] != ItemKnown) continue;
        const TechnologyItem* const item = TechnologyItemByIndex(i);
        if (!item) continue;
        if (IsCategory(item, "Gate") && GateBlocked(world)) continue;
        if (IsCategory(item, "Port") && PortBlocked(world, dockLevel)) continue;
        // Drives are left out of the choices only; OneOfAKindRefusal does not refuse them.
        if (IsCategory(item, "Freighter") || IsCategory(item, "Drive")) continue;
        if (IsCategory(item, "Wonder") && !CanBuildAgeLaboratory(research)) continue;
        if (IsCategory(item, "Research") && HasEnoughResearchCenters(world)) continue;
        if (IsCategory(item, "Riches") && HasEnoughRichesFacilities(world)) continue;
        if (IsCategory(item, "Production") && HasEnoughProductionFacilities(world)) continue;
        if (IsCategory(item, "City") && !NextCityLevel(world, item)) continue;
        // Shifted by one so that 0 does not stand for an item: serial index 0 is stored as 1, and
        // the reader takes the 1 off again.
        ByteArrayAppend(out, i + 1);
    }
}

int32_t FillQueueView(BuildQueue* queue) {
    if (!queue || !queue->world || !GetPlayer(HumanPlayerId)) return 0;
    int32_t prod = WorldProductionOutput(queue->world, 0);
    if (prod == 0) prod = 1;
    for (int32_t i = 0; i < BuildQueueSize; ++i) {
        QueueEntry& e = queue->entries[i];
        // Slots past the count are marked free, which makes FillQueueEntryView blank their rows.
        if (i >= queue->count) {
            e.inUse = 0;
            continue;
        }
        if (!e.inUse) continue;
        if (const TechnologyItem* const item = TechnologyItemByIndex(e.item)) {
            // The name may depend on the order's target and value, so the context is set for each
            // entry in turn.
            SetItemContext(item, e.target, e.value);
            std::snprintf(e.name, sizeof e.name, "%s", item->Name(-1));
        }
        // Counts the entry's own remaining work, not the wait for orders ahead of it. Work left
        // 250 at 100 a month shows 2; a finished item waiting for space shows 0.
        e.months = e.workLeft / prod;
        // The months text has 8 bytes: a longer figure is cut.
        std::snprintf(e.monthsText, sizeof e.monthsText, "%d", e.months);
    }
    return queue->count;
}

namespace {

// The queue row a popup button stands for.
int32_t ButtonRow(const Button* button) { return button ? static_cast<int32_t>(button->userValue) : -1; }

}  // namespace

void QueueInsertAt(BuildQueue* queue, const Button* button, const TechnologyItem* item, int32_t months, int32_t target,
                   int32_t value) {
    // The test matters: the row -1 of a missing button would be raised to 0 by QueueInsertItem and
    // put the order at the head.
    if (button) QueueInsertItem(queue, ButtonRow(button), item, months, target, value);
}

int32_t QueueRemoveAt(BuildQueue* queue, const Button* button) {
    return button ? QueueRemoveEntry(queue, ButtonRow(button), 1) : 0;
}

void FillQueueEntryView(QueueEntry* entry, Button* button) {
    if (!entry || !button) return;
    BuildQueue* const queue = entry->queue;
    const int32_t row = ButtonRow(button);
    button->labels[0].text = entry->name;
    button->labels[1].text = entry->monthsText;
    // A free slot and an item of unknown type are treated alike, as an empty row.
    const TechnologyItem* const item = entry->inUse ? TechnologyItemByIndex(entry->item) : nullptr;
    if (!item) {
        // A selection on or past an empty row names nothing.
        if (queue && queue->selected >= row) queue->selected = -1;
        entry->name[0] = 0;
        entry->monthsText[0] = 0;
        for (uint32_t& colour : button->colours) colour = UiColours[DarkGrey];
        button->selected = 0;
        return;
    }
    const uint16_t colour = CategoryColour(item->CategoryName());
    for (uint32_t& colour3 : button->colours) colour3 = colour;
    button->selected = queue && queue->selected == row ? 1 : 0;
}

void ScrapComponent(World* world, int32_t index, SpaceObject* unit) {
    if (!world) return;
    // Only the set comes from the unit. Refund, discounts and returned people all go by the world.
    ComponentSet* const set = unit ? unit->componentSet.get() : world->componentSet.get();
    Component* const component = set ? GetComponent(set, index) : nullptr;
    if (!component || !component->inUse) return;
    const TechnologyItem* const item = TechnologyItemByIndex(component->typeIndex);
    if (!item) return;
    // The component's own two values are the context, so the cost is that of the item as it was
    // installed.
    SetItemContext(item, component->valueA, component->valueB);
    if (Player* const owner = GetPlayer(world->owner))
        owner->cash += DiscountedItemCost(item, WorldCostDiscounts(world, item));
    // The people move to the world's population before the component is removed, as they are held
    // by it.
    if (IsClass(item, "Assault") && component->troops)
        PersonnelTransferFrom(&world->population, component->troops.get(), 0);
    // Comes last because component points into the set and is read until here.
    RemoveComponent(set, index, 0);
}
