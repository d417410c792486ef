/*
 * Brings a unit back to one of its owner's worlds. The choice in ChooseHomeWorld depends on the
 * owner's hook, which is shared state: ChooseTarget puts the unit itself there while it asks and
 * then restores the old hook, whereas Begin and Describe use the hook as they find it. Begin fixes
 * the world in the commander's destination; Execute flies there, does what is due over the world
 * and hands the unit back.
 */
#include "command/missions/home_mission.h"

#include <cstring>

#include "command/commander.h"
#include "command/destination.h"
#include "command/mission_routines.h"
#include "command/mission_texts.h"
#include "command/navigation/navigator.h"
#include "engine/random.h"
#include "galaxy/build_queue.h"
#include "galaxy/object_refs.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "galaxy/world_personnel.h"
#include "players/mission_registration.h"
#include "players/player_artifacts.h"
#include "players/player_services.h"
#include "players/player_survival.h"
#include "players/players.h"
#include "players/relations.h"
#include "shell/game_options.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/item_types.h"
#include "technology/technology_item.h"

namespace {

constexpr uint8_t HomeProfile[RefitProfileBytes] = {0, 1, 3, 2, 1, 1, 2, 2, 1, 1, 1, 1};
constexpr int32_t NeedsServiceWeight = 50000;

// The position of the unit's first assault pod, -1 for none.
int32_t FirstAssaultPod(SpaceObject* unit) {
    ComponentSet* const set = unit->componentSet.get();
    if (!set) return -1;
    for (int32_t i = 0; i < set->installed; ++i) {
        const Component* const c = GetComponent(set, i);
        const TechnologyItem* const type = c ? ComponentType(*c) : nullptr;
        if (type && std::strcmp(type->ClassName(), "Assault") == 0) return i;
    }
    return -1;
}

World* AsWorld(SpaceObject* object) {
    return object && object->kindLetter == 'w' ? static_cast<World*>(object) : nullptr;
}

// The gap is the difference in either direction, so versions 3 and 5 give 2 both ways. Comparing
// first keeps the unsigned subtraction from wrapping. The unit must have a commander.
int32_t ResearchGap(const SpaceObject* unit, const Player* p) {
    const uint32_t count = p->research ? p->research->itemsVersion : 0;
    const uint32_t stamp = unit->commander->researchStamp;
    return static_cast<int32_t>(count > stamp ? count - stamp : stamp - count);
}

}  // namespace

World* ChooseHomeWorld(SpaceObject* unit) {
    Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    if (!p || !unit->commander) return nullptr;
    const Destination& hook = p->hook;
    SpaceObject* const hooked = hook.object;
    const bool own = IsLiveObject(hooked) && hooked->owner == unit->owner;
    const bool isWorld = own && std::strcmp(hooked->GetKindName(), "World") == 0;
    const bool isCity = own && std::strcmp(hooked->GetKindName(), "City") == 0;
    bool forced = isWorld || isCity;
    // A hooked city stands for the world it lies on.
    World* pick = isWorld ? AsWorld(hooked) : isCity ? GetHostWorld(reinterpret_cast<const City*>(hooked)) : nullptr;
    const StarSystem* const system = GetStarSystem(hook.star);
    // The system's own world only: a world-less system's record names the world that controls it.
    World* const systemWorld = system && system->hasWorld && system->world && system->world->owner == unit->owner
                                   ? AsWorld(system->world)
                                   : nullptr;
    const bool mark = forced || systemWorld;
    if (!pick && mark) {
        // A hooked system without an object, or with one that cannot travel, settles the choice
        // like a hooked world. A hooked object with a navigator, such as the unit itself, leaves
        // it open, and the system's world is just a candidate.
        if (!hooked || !hooked->navigator) forced = true;
        pick = systemWorld;
    }
    World* result = nullptr;
    if (!forced) {
        // Assault pods or the "PoTo" artifact ask for a different kind of return world, but only
        // while the unit has no requests open.
        const bool people = (UnitFindArtifact(p, "PoTo") || FirstAssaultPod(unit) >= 0) &&
                            unit->commander->requestMask == 0;
        result = people ? ChooseReturnWorld(p, unit, 0, 0, 1) : ChooseReturnWorld(p, unit, 0, 1, 0);
    }
    // The hooked world replaces the general choice when it is forced or when the owner is
    // stranded.
    if (mark && pick != result && (IsOwnerStranded(unit) || forced)) result = pick;
    return result;
}

int32_t HomeMission::IsTargetValid(SpaceObject* unit, const Destination*) {
    return unit ? PlayerWorldCount(GetPlayer(unit->owner)) : 0;
}

int32_t HomeMission::IsAvailable(SpaceObject* unit) { return IsTargetValid(unit, nullptr); }

const char* HomeMission::Describe(SpaceObject* unit, const Destination* target, int32_t mode, int32_t* outStar) {
    if (mode == 0 || !unit || !unit->commander) return DescribeMission(id, unit, target, mode, outStar);
    Destination subject;
    subject.object = ChooseHomeWorld(unit);
    RefreshDestination(&subject);
    return DescribeMission(id, unit, &subject, mode, outStar);
}

int32_t HomeMission::ChooseTarget(SpaceObject* unit, Destination* out, int32_t* outAreaWeight) {
    if (outAreaWeight) *outAreaWeight = 0;
    Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    if (!p || !out || !unit->commander || !FirstWorldKnownTo(p, p->id)) return 0;
    const int32_t gap = ResearchGap(unit, p);
    int32_t g = gap;
    // Early in an age the gap weighs more: a gap of 3 becomes 9 with hostile players and 5
    // without. A gap of 0 stays 0.
    if (gap != 0 && p->research && p->research->ageDiscoveries <= 4) {
        const bool opponents = p->relations && GetHostileCount(p->relations.get()) > 0;
        g = opponents ? g * g : g + 2;
    }
    const int32_t w = 1 + g;
    if (Random(5) != 0) return 0;
    // ChooseHomeWorld reads the hook, so the unit takes its place for this one question. The saved
    // hook must be back before any return, since it belongs to the player and not to this unit.
    const Destination saved = p->hook;
    Destination self;
    self.object = unit;
    RefreshDestination(&self);
    SetHook(p, self);
    World* const world = ChooseHomeWorld(unit);
    SetHook(p, saved);
    out->object = world;
    // The unit is already over the world, so there is nowhere to go. out->object is written by
    // now, and callers must go by the returned weight.
    if (!world || world == GetPlanetBeneath(unit)) return 0;
    RefreshDestination(out);
    if (!IsTargetValid(unit, out)) return 0;
    const bool needs = NeedsService(unit, 1) != 0;
    // A unit that needs no service goes only if the roll is under g: not at all for 0, one time in
    // three for 5, always from 15 on.
    if (!needs && Random(15) >= g) return 0;
    // With g = 5 the weight is 6 * 10 = 60, or 50060 when service is needed.
    const int32_t weight = w * 10 + (needs ? NeedsServiceWeight : 0);
    if (outAreaWeight) *outAreaWeight = weight;
    return weight;
}

void HomeMission::Begin(SpaceObject* unit) {
    Commander* const c = unit ? unit->commander.get() : nullptr;
    if (!c || !GetPlayer(unit->owner)) return;
    World* const world = ChooseHomeWorld(unit);
    if (!world) {
        HandBack(unit);
        return;
    }
    c->serviceWorld = nullptr;
    c->destination.object = world;
    RefreshDestination(&c->destination);
    c->destination.serial = 0;
    std::memcpy(c->refitProfile, HomeProfile, sizeof HomeProfile);
}

void HomeMission::Execute(SpaceObject* unit) {
    Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    Commander* const c = p ? unit->commander.get() : nullptr;
    if (!c || HasNavOrder(unit)) return;
    const Destination& t = c->destination;
    // The world may be lost or come under alert during the flight, so this is tested before each
    // new order.
    if (!IsLiveObject(t.object) || IsAlertFor(unit, t.star)) {
        HandBack(unit);
        return;
    }
    if (GetPlanetBeneath(unit) != t.object) {
        const StarSystem* const target = GetStarSystem(t.star);
        const Navigator* const navigator = unit->navigator.get();
        // A computer's ship without jump drives tries the "Fold" artifact when the home system is
        // under attack, before it sets out the slow way.
        if (!p->human && navigator && navigator->jumpDriveCount == 0 && target && target->attackCount != 0 &&
            p->relations && GetHostileCount(p->relations.get()) > 0 && HasAutomation(p, 1))
            UseArtifactByCode(p, unit, "Fold");
        SetCourseToObject(unit, t.object);
        return;
    }
    World* const world = AsWorld(t.object);
    if (world && !p->human && !c->atServiceWorld) {
        // Pods are scrapped only where the population is more than 50 below capacity, and only
        // before atServiceWorld is set, so once per stay.
        if (world->PopulationCount() < world->PopulationCapacity() - 50)
            for (int32_t pod = FirstAssaultPod(unit); pod >= 0; pod = FirstAssaultPod(unit)) {
                const int32_t before = unit->componentSet->installed;
                ScrapComponent(world, pod, unit);
                // Stops when scrapping removed nothing; the same pod would be found again without
                // end.
                if (unit->componentSet->installed == before) break;
            }
    }
    c->atServiceWorld = 1;
    // When automation finds service to do for a human's ship, the ship keeps the mission and
    // stays; otherwise it is handed back.
    if (p->human && !AutoPlay && HasAutomation(p, 64) && c->PlanService(unit, 0, 0, nullptr, 0)) return;
    HandBack(unit);
}
