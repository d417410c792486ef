// The ship service visit: a captain makes a service plan, flies to a dock world of its owner (or
// on to a less crowded one), docks, lets the dock work through the plan and leaves. A human-run
// ship is brought back to its design record; a computer-run one gets the refit planner's plan.
#include <cstring>

#include "command/commander.h"
#include "command/mission_routines.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_combat.h"
#include "command/refit_planner.h"
#include "command/service_requests.h"
#include "command/ship_captain.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "galaxy/star_systems.h"
#include "galaxy/cities.h"
#include "galaxy/object_refs.h"
#include "galaxy/space_object.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/starship_design.h"
#include "galaxy/world.h"
#include "players/mission_registration.h"
#include "players/player_technology.h"
#include "players/players.h"
#include "players/unit_decision.h"
#include "shell/game_options.h"
#include "shell/tips.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/power.h"
#include "technology/item_types.h"
#include "technology/research.h"
#include "technology/research_state.h"
#include "technology/technology_item.h"
#include "technology/weapon_set.h"

namespace {

constexpr int32_t OutmatchedTip = 39;
// Capacity of the match flags and the move list in PlanDesignService. A design record must not
// hold more entries than this, because the flags are indexed by design entry.
constexpr int32_t DesignRoom = 64;

// The kind letter is tested before the cast, so a ship or a dead object comes back as null instead
// of a wrongly typed world.
World* AsLiveWorld(SpaceObject* object) {
    return object && IsLiveObject(object) && object->kindLetter == 'w' ? static_cast<World*>(object) : nullptr;
}

// Tests ownership and dock but not life; PlanService pairs it with AsLiveWorld for a world offered
// by the caller.
bool IsDockWorldOf(const World* world, const SpaceObject* unit) {
    return world && world->owner == unit->owner && world->spacedock;
}

// The install list stands for the whole plan: a plan that holds nothing but removals counts as
// empty.
bool PlanEmpty(const Commander& c) { return PtrListCount(&c.targets[CommanderInstallCodes]) == 0; }

// Install codes, replaced codes and operations belong together by index, so they are cleared
// together; clearing one alone would pair entries with the wrong operation.
void EmptyPlan(Commander& c) {
    for (PtrList& list : c.targets) PtrListClear(&list);
    ByteArrayClear(&c.planOperations);
}

void Hold(SpaceObject* unit) {
    Destination here;
    here.object = unit;
    RefreshDestination(&here);
    here.param = 5;
    SetNavOrder(unit->navigator.get(), NavOrderHoldPositionTimed, here);
}

// Whole percent, rounded down: 37 people where 80 fit give 46. A world without capacity counts as
// 0 and so as the most crowded-out choice in LessCrowdedWorld.
int32_t PopulationPercent(const World* world) {
    const int32_t capacity = world->PopulationCapacity();
    return capacity > 0 ? world->PopulationCount() * 100 / capacity : 0;
}

// Appends to three lists in step, with null for an entry that replaces nothing. The code pointers
// themselves are stored, not the text, so they must outlive the plan; the callers here pass the
// codes of item types.
void AppendPlan(Commander& c, const char* code, uint8_t operation, const char* replaced) {
    PtrListAppend(&c.targets[CommanderInstallCodes], reinterpret_cast<uintptr_t>(code));
    PtrListAppend(&c.targets[CommanderReplacedCodes], reinterpret_cast<uintptr_t>(replaced));
    ByteArrayAppend(&c.planOperations, operation);
}

// Owner's item types of known value 0 or 4 cannot be fitted now.
bool Unavailable(const Player* owner, const TechnologyItem* type) {
    // Without research or without a type nothing can be fitted, so both count as unavailable.
    const ResearchState* const research = owner ? owner->research.get() : nullptr;
    if (!research || !type) return true;
    const int32_t known = TechnologyItemKnownValue(research, type->serial);
    return known == 0 || known == 4;
}

// The fighters-out rule before the ship sets course.
void GatherFighters(Commander& c, SpaceObject* unit) {
    const Navigator* const navigator = unit->navigator.get();
    if (!c.fightersOut && navigator && navigator->inBattle && UnitLaunchSpace(unit->componentSet.get()))
        c.fightersOut = 1;
}

// The crowding rule for a busy dock: a less crowded dock world of the owner, or none.
World* LessCrowdedWorld(SpaceObject* unit, World* candidate) {
    // An owner with a single world has nowhere else to send the ship, and a stranded ship could
    // not make the trip.
    Player* const owner = GetPlayer(unit->owner);
    if (!owner || PlayerWorldCount(owner) <= 1 || IsStranded(unit, unit)) return nullptr;
    const int32_t p = PopulationPercent(candidate);
    int32_t waiting = 0;
    for (int32_t i = 0; i < PlayerStarshipCount(owner); ++i) {
        SpaceObject* const other = PlayerStarshipAt(owner, i);
        if (!other || other == unit || other->lifeState != LifeNormal || !other->commander) continue;
        const Commander& oc = *other->commander;
        // Counts the owner's other ships above this world that have chosen it for service and
        // still have at least two entries to go; one on its last entry is nearly done and is not
        // counted.
        if (GetPlanetBeneath(other) == candidate && oc.serviceWorld == candidate &&
            PtrListCount(&oc.targets[CommanderInstallCodes]) > 1)
            ++waiting;
    }
    // The lower the population percentage, the shorter the queue a ship puts up with. At 65
    // percent two waiting ships are accepted and a third sends it on; from 70 percent it takes
    // four; below 50 it looks elsewhere even without a queue.
    const bool elsewhere = p < 50 || (p < 60 && waiting > 1) || (p < 70 && waiting > 2) || waiting > 3;
    if (!elsewhere) return nullptr;
    World* best = nullptr;
    int32_t nearest = 99999;
    for (int32_t i = 0; i < PlayerWorldCount(owner); ++i) {
        World* const world = AsLiveWorld(PlayerWorldAt(owner, i));
        // Worlds with a smaller population percentage than the present one are passed over, so the
        // ship does not move to a place that the rule above would judge worse.
        if (!world || world == candidate || world->lifeState != LifeNormal || !world->spacedock ||
            PopulationPercent(world) < p)
            continue;
        const int32_t distance = StarDistance(candidate->GetStarIndex(), world->GetStarIndex());
        // The strict comparison keeps the first of several equally near worlds.
        if (distance < nearest) {
            nearest = distance;
            best = world;
        }
    }
    return best;
}

// Returns the entry's position plus one, with 0 for no match. Entries already matched are skipped,
// so two equal components claim two separate entries.
int32_t MatchDesignEntry(Starship* ship, const Component& component, const bool* matched) {
    const TechnologyItem* const type = ComponentType(component);
    if (!type) return 0;
    const bool packRocket = std::strcmp(type->Code(), "PaRo") == 0;
    for (int32_t i = 0; i < ship->designCount; ++i) {
        if (matched[i] || !ship->designTypes[i]) continue;
        // Design types are stored as table index plus one, which leaves 0 free to mean an empty
        // entry.
        const TechnologyItem* const entry = TechnologyItemByIndex(ship->designTypes[i] - 1);
        if (!entry) continue;
        if (std::strcmp(entry->Code(), type->Code()) == 0) return i + 1;
        const char* const kind = entry->ClassName();
        // A PaRo also fills an entry of these three classes. The scan goes in design order, so
        // such an entry standing earlier wins over a later entry for PaRo itself.
        if (packRocket && (!std::strcmp(kind, "Standoff") || !std::strcmp(kind, "Missile") || !std::strcmp(kind, "Torp")))
            return i + 1;
    }
    return 0;
}

// Types and mounts shift together so that each type keeps its mount. The index must lie inside the
// record, and a caller holding flags by entry has to shift them the same way.
void DropDesignEntry(Starship* ship, int32_t i) {
    for (int32_t j = i; j + 1 < ship->designCount; ++j) {
        ship->designTypes[j] = ship->designTypes[j + 1];
        ship->designMounts[j] = ship->designMounts[j + 1];
    }
    ship->designTypes[ship->designCount - 1] = 0;
    ship->designMounts[ship->designCount - 1] = 0;
    --ship->designCount;
}

}  // namespace

// Compares the installed components with the design record in two passes: the first marks
// removals, replacements and mount moves, the second adds design entries that nothing matched. If
// no install entry results, essential equipment is checked. The return value counts install
// entries and leaves removals out.
int32_t PlanDesignService(SpaceObject* unit, int32_t, World* world) {
    Starship* const ship = AsStarship(unit);
    Commander* const c = ship ? ship->commander.get() : nullptr;
    ComponentSet* const set = c ? ship->componentSet.get() : nullptr;
    Player* const owner = set ? GetPlayer(ship->owner) : nullptr;
    if (!owner) return 0;
    const bool atDock = world && world->spacedock && GetPlanetBeneath(ship) == world;
    const bool attacking = c->pendingMission == MissionAttack || c->pendingMission == MissionCapture ||
                           c->mission == MissionAttack || c->mission == MissionCapture;
    // Away from the dock a plan is made only for an attack or capture, and then only without a
    // service hold and with requests heeded.
    if (!atDock && !(attacking && c->serviceHold == 0 && !c->ignoreRequests)) return 0;
    // With an empty record no component would find a match and each one would be marked for
    // removal, so the record is filled first.
    if (ship->designCount == 0) StarshipUpdateDesignRecord(ship);
    // Contacts at the dock put off removals, type changes and mount moves. Replacing a worn
    // component with one of its own type still goes ahead.
    const bool underFire = atDock && ship->HasContacts(1);
    // The wish to keep the present fit gives way once the ship needs service, has no armament, or
    // lacks the assault pods its profile asks for.
    if (c->keepFit && (NeedsService(ship, 0) || CountArmament(set, 1) == 0 || (c->refitProfile[0] && set->assaultPods == 0)))
        c->keepFit = 0;
    if (c->serviceHold == 0 && !c->keepFit && !c->ignoreRequests) {
        bool matched[DesignRoom] = {};
        // Tracks the space that will be free once the plan is carried out. Removing a component of
        // size 3 adds 3; replacing it with one of size 2 adds 1.
        int32_t free = GetFreeSpace(set);
        struct Move {
            int32_t type, from, to;
        } moves[DesignRoom];
        int32_t moveCount = 0;
        for (int32_t i = 0; i < set->installed; ++i) {
            const Component& component = set->components[static_cast<size_t>(i)];
            const TechnologyItem* const type = ComponentType(component);
            if (!type) continue;
            const int32_t entry = MatchDesignEntry(ship, component, matched);
            if (entry == 0) {
                // On a rescue mission, pods asked for by the profile stay aboard even though the
                // design has no entry for them.
                const bool podsKept = c->mission == MissionRescue && c->refitProfile[0] &&
                                      std::strcmp(type->ClassName(), "Assault") == 0;
                if (!underFire && !podsKept) {
                    PtrListAppend(&c->targets[CommanderRemovalCodes], reinterpret_cast<uintptr_t>(type->Code()));
                    free += type->Size();
                }
                continue;
            }
            // Marked even when nothing has to be done, or the second pass would install the same
            // entry again.
            matched[entry - 1] = true;
            const TechnologyItem* const wanted = TechnologyItemByIndex(ship->designTypes[entry - 1] - 1);
            const bool needs = NeedsReplacing(c, ship, &component, underFire, 1) != 0;
            // The types differ when a PaRo was accepted for an entry of another class; the
            // designed type then takes its place.
            if (wanted != type) {
                if (!underFire) {
                    AppendPlan(*c, wanted->Code(), PlanReplace, type->Code());
                    free += type->Size() - wanted->Size();
                }
            } else if (needs && !Unavailable(owner, type)) {
                // The type is replaced by itself, so the space count does not change.
                AppendPlan(*c, type->Code(), PlanReplace, type->Code());
            } else if (atDock && !underFire && !Unavailable(owner, type) && type->Mountable() &&
                       component.mountSide != ship->designMounts[entry - 1]) {
                if (moveCount < DesignRoom)
                    moves[moveCount++] = {component.typeIndex, component.mountSide, ship->designMounts[entry - 1]};
            }
        }
        // One move at a time, first marked first: each changes the array's order.
        for (int32_t m = 0; m < moveCount; ++m)
            for (int32_t i = 0; i < set->installed; ++i) {
                const Component& component = set->components[static_cast<size_t>(i)];
                // Looked up again by type and side, because an index noted earlier may no longer
                // point at the same component after a move.
                if (component.typeIndex != moves[m].type || component.mountSide != moves[m].from) continue;
                SetMountSide(set, i, moves[m].to);
                break;
            }
        // The index advances only past entries that stay: after a drop the next entry has slid
        // into the same position and must still be examined. The pass ends early when no space is
        // left.
        for (int32_t i = 0; i < ship->designCount && free != 0;) {
            if (matched[i]) {
                ++i;
                continue;
            }
            const TechnologyItem* const type = TechnologyItemByIndex(ship->designTypes[i] - 1);
            if (!type || Unavailable(owner, type)) {
                const int32_t size = type ? type->Size() : 0;
                DropDesignEntry(ship, i);
                // The flags follow the shift made by DropDesignEntry; otherwise each later entry
                // would be judged by its neighbour's flag.
                for (int32_t j = i; j + 1 < DesignRoom; ++j) matched[j] = matched[j + 1];
                ship->designFreeSpace = static_cast<uint8_t>(ship->designFreeSpace + size);
                free += size;
                continue;
            }
            // An entry that is too large is passed over while later ones are still tried. With 3
            // free and entries of size 4 and 2, the first is skipped, the second planned, and 1
            // remains.
            if (type->Size() <= free) {
                AppendPlan(*c, type->Code(), PlanReplace, nullptr);
                free -= type->Size();
            }
            ++i;
        }
    }
    if (PlanEmpty(*c)) {
        // Checked also when a service hold or a kept fit has skipped the design comparison, so a
        // ship without computer, generator or drive still gets one planned. Free space is not
        // consulted here.
        const struct {
            uint8_t count;
            const char* (*best)(const Player*);
            const char* category;
        } Musts[] = {{set->computers, BestComputerCode, "Computer"},
                     {set->generators, BestGeneratorCode, "Generator"},
                     {static_cast<uint8_t>(GetCategoryList(set, ListDrives).size()), BestDriveCode, "Drive"}};
        for (const auto& must : Musts) {
            if (must.count != 0) continue;
            const char* const code = must.best(owner);
            const TechnologyItem* const type = code ? FindTechnologyItem(code) : nullptr;
            if (!type) continue;
            AppendPlan(*c, type->Code(), PlanAdd, nullptr);
            // Without this entry in the record, the next design comparison would find the new
            // component unmatched and mark it for removal.
            if (!DesignHasCategory(ship, must.category)) DesignAddTypeByCode(ship, type->Code());
        }
    }
    return PtrListCount(&c->targets[CommanderInstallCodes]);
}

// Works as a state machine called again and again. Each call settles the dock world, makes a plan
// if none is pending, then either takes one step towards carrying it out or, with the plan used up
// at the dock, ends the visit. The state between calls lies in serviceWorld, atServiceWorld and
// the plan lists.
int32_t ShipCaptain::PlanService(SpaceObject* unit, int32_t forMission, int32_t planOnly, World* offered,
                                 int32_t nested) {
    Player* const owner = unit ? GetPlayer(unit->owner) : nullptr;
    if (!owner) return 0;
    const bool computerRun = AutoPlay || !owner->human;
    const bool autoRepair = !computerRun && HasAutomation(owner, 64);
    if (offered && !(AsLiveWorld(offered) && IsDockWorldOf(offered, unit))) offered = nullptr;
    World* stored = serviceWorld ? AsLiveWorld(serviceWorld) : nullptr;
    // A stored world that died or changed hands is forgotten before anything relies on it.
    if (serviceWorld && (!stored || stored->owner != unit->owner)) {
        stored = nullptr;
        serviceWorld = nullptr;
    }
    // A world already chosen wins over the one offered, so a visit under way is not diverted by a
    // later call.
    World* candidate = stored ? stored : offered ? offered : ChooseReturnWorld(owner, unit, 0, 1, 0);
    if (!candidate || !candidate->spacedock) {
        EmptyPlan(*this);
        serviceWorld = nullptr;
        // Value 3 marks a ship without a dock world; once one is found again, a computer-run ship
        // draws a new style from 0 to 2.
        playStyle = 3;
        atServiceWorld = 0;
        return 0;
    }
    if (computerRun && playStyle == 3) playStyle = static_cast<int8_t>(Random(3));
    // A pending plan is left as it is; planning again would append to entries the dock may already
    // be working through.
    if (PlanEmpty(*this)) {
        if (!computerRun) PlanDesignService(unit, forMission, candidate);
        else PlanRefit(unit, forMission, candidate, nested);
    }
    Navigator* const navigator = unit->navigator.get();
    Spacedock* const dock = candidate->spacedock;
    // With planOnly the finished plan stays in the lists, no order is given, and the call returns
    // 0.
    if (!planOnly && !PlanEmpty(*this)) {
        const bool opponents = unit->HasContacts(1) != 0;
        const bool inSystem = candidate->GetStarIndex() == unit->GetStarIndex();
        ComponentSet* const set = unit->componentSet.get();
        const int32_t weapons = set ? set->weaponsPerSide[0] + set->weaponsPerSide[1] : 0;
        bool fights = opponents && inSystem;
        if (fights && (NeedsService(unit, 0) || weapons == 0)) {
            const StarSystem* const system = GetStarSystem(unit->GetStarIndex());
            // An unarmed ship breaks off the fight in any case. A worn but armed one does so when
            // the system tally for its owner is above 1, and otherwise one time in four.
            if (GetSystemTallyB(system, unit->owner) > 1 || weapons == 0 || Random(4) == 0) fights = false;
        }
        serviceWorld = candidate;
        if (GetPlanetBeneath(unit) == candidate) {
            atServiceWorld = 1;
            if (SpacedockHasShip(dock, unit)) {
                Hold(unit);
            } else if (!dock->dockedShip) {
                // A free dock is taken before the short flight to it, so that later calls find the
                // ship attached and only let it hold. Docking also comes before fighting, which is
                // left for when another ship occupies the dock.
                SpacedockAttachShip(dock, unit);
                Destination place;
                place.object = dock;
                dock->GetPosition(&place.x, &place.y);
                place.star = dock->GetStarIndex();
                SetNavOrder(navigator, NavOrderGoTo, place);
            } else if (fights) {
                NavigatorCombatStep(navigator);
            } else if (World* const other = LessCrowdedWorld(unit, candidate)) {
                serviceWorld = other;
                // Only a destination that pointed at the crowded world is redirected; a mission
                // target elsewhere stays untouched.
                if (destination.object == candidate) {
                    destination.object = other;
                    RefreshDestination(&destination);
                }
                GatherFighters(*this, unit);
                SetCourseToObject(unit, other);
            } else {
                Hold(unit);
            }
            return 1;
        }
        if (fights) {
            NavigatorCombatStep(navigator);
            return 1;
        }
        int32_t ux = 0, uy = 0, wx = 0, wy = 0, distance = 0;
        unit->GetPosition(&ux, &uy);
        candidate->GetPosition(&wx, &wy);
        GetDirectionDistance(ux, uy, wx, wy, &distance);
        // Near the world with opponents about, the ship thrusts to a random point up to 100 away
        // on each axis: for a world at 1000, 1000, both coordinates fall between 900 and 1100.
        if (opponents && inSystem && distance < 300) {
            Destination place;
            place.x = wx + Random(201) - 100;
            place.y = wy + Random(201) - 100;
            place.star = candidate->GetStarIndex();
            SetNavOrder(navigator, NavOrderThrustTo, place);
            return 1;
        }
        GatherFighters(*this, unit);
        SetCourseToObject(unit, candidate);
        return 1;
    }
    if (PlanEmpty(*this) && SpacedockHasShip(dock, unit)) {
        int32_t result = 0;
        if (atServiceWorld && GetPlanetBeneath(unit) == candidate) {
            // Cleared first, so the closing steps below run once per visit and the nested call
            // cannot enter them again.
            atServiceWorld = 0;
            if (requestMask == 0) {
                serviceHold = 1;
            } else {
                // Open requests get a further plan on the spot, with nested set to 1 for the refit
                // planner.
                result = PlanService(unit, 0, 0, candidate, 1);
            }
            ComponentSet* const set = unit->componentSet.get();
            if (owner->human && set && set->installed > 0 && result == 0 && TipStates[OutmatchedTip] == TipNew) {
                int32_t weapons = 0, drives = 0, shields = 0, ratio = 0;
                EnergyDemandByClass(set, &weapons, &drives, &shields);
                if (IsOutmatched(set->energyGeneration, weapons, drives, shields, &ratio)) QueueTip(OutmatchedTip, 1);
            }
        }
        if (!autoRepair && result == 0 && mission != MissionHome && mission != MissionNone) {
            const Destination saved = owner->hook;
            Destination target = destination;
            target.serial = 0;
            // The owner's hook is lent to the target for the validity check and put back right
            // after, before any decision is made that might read it.
            owner->hook = target;
            Mission* const kind = GetMission(mission);
            const bool valid = !kind || kind->IsTargetValid(unit, &target);
            owner->hook = saved;
            if (!valid) {
                captureReady = 0;
                // The mission has lost its target during the visit, so the owner decides anew.
                // This call returns without releasing the dock.
                PlayerDecideUnit(owner, unit, 0);
                return 1;
            }
        }
        if (!PlanEmpty(*this)) return result;
        captureReady = 0;
        // A nonzero result means the nested call has already acted: it released the dock itself,
        // so a second release must not follow.
        if (result != 0) return result;
        SpacedockReleaseShip(dock, 0);
        if (owner->research) researchStamp = owner->research->itemsVersion;
        return 1;
    }
    if (SpacedockHasShip(dock, unit)) SpacedockReleaseShip(dock, 1);
    atServiceWorld = 0;
    return 0;
}
