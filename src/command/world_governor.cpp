#include "command/world_governor.h"

#include <cstdio>
#include <cstring>

#include "combat/attack_rules.h"
#include "command/energy_tactics.h"
#include "command/refit_planner.h"
#include "engine/field_io.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "galaxy/debris.h"
#include "galaxy/build_queue.h"
#include "galaxy/world.h"
#include "players/relations.h"
#include "shell/game_options.h"
#include "galaxy/starship_crew.h"
#include "technology/component_refit.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/research.h"
#include "players/player_artifacts.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/sound_table.h"
#include "technology/technology_item.h"

namespace {

constexpr int32_t SoundWorldDestroyed = 46;  // "explode"
// Replacement bits of protection, weapons, generators and computers, and their repair bits.
constexpr uint32_t ReplacementRequests = 0x28A;
constexpr uint32_t RepairRequests = 0x145;
constexpr uint8_t WorldProfile[RefitProfileBytes] = {0, 3, 6, 6, 3, 3, 0, 1, 1, 1, 1, 0};

bool ComputerRun(const Player* owner) { return AutoPlay || !owner->human; }

void RemovePlanHead(Commander& c) {
    for (PtrList& list : c.targets)
        if (&list != &c.targets[CommanderRemovalCodes]) PtrListRemoveAt(&list, 0);
    ByteArrayRemoveAt(&c.planOperations, 0);
}

void ScrapWorst(World* world, const char* code) {
    ComponentSet* const set = world->componentSet.get();
    Component* const worst = set && code ? FindComponentByCode(set, code, 1) : nullptr;
    if (worst) ScrapComponent(world, static_cast<int32_t>(worst - set->components.data()), nullptr);
}

// Components give way while the queue's first item does not fit; stops when none can.
void MakeRoomForQueueHead(World* world, int32_t profileBits, int32_t tries) {
    ComponentSet* const set = world->componentSet.get();
    const TechnologyItem* const head = world->productionQueue.count > 0
                                           ? TechnologyItemByIndex(world->productionQueue.entries[0].item)
                                           : nullptr;
    for (int32_t n = 0; n < tries && head && set && QueueHeadRemaining(world) != 0; ++n)
        if (!RefitUnitComponent(set, head->Code(), nullptr, profileBits, 0)) return;
}

void ReleaseReservation(World* world) {
    world->servedUnit = nullptr;
    ProductionQueueEmptyNews(world, nullptr, 0);
}

}  // namespace

static int32_t PlanningChance(const Player* owner, uint32_t requests, bool labReady) {
    int32_t chance = 50;
    if (ComputerRun(owner)) {
        static const int32_t ByTier[3][2] = {{10, 50}, {50, 70}, {70, 100}};
        chance = ByTier[ComputerSkillTier(0)][labReady ? 1 : 0];
    }
    if (requests & ReplacementRequests) return 100;
    if (requests & RepairRequests) return 80;
    return chance;
}

int32_t WorldGovernor::PlanService(SpaceObject* unit, int32_t forMission, int32_t, World*, int32_t) {
    World* const world = unit && unit->kindLetter == 'w' ? static_cast<World*>(unit) : nullptr;
    if (!world) return 0;
    const int32_t inContact = world->HasContacts(1);
    SpaceObject* const served = world->servedUnit;
    if (world->owner != 1 && served && served != world) {
        // Busy serving a ship, unless hostile contacts make it look after itself.
        if (!inContact || !(served->kindFlags & KindStarship) || !world->componentSet ||
            !GetFreeSpace(world->componentSet.get()) || GetPlanetBeneath(served) == world)
            return 0;
        ReleaseReservation(world);
    }
    Player* const owner = GetPlayer(world->owner);
    if (world->lifeState != LifeNormal || !owner) return 0;
    const bool computer = ComputerRun(owner);
    PtrList& installs = targets[CommanderInstallCodes];
    const bool queueFlags = (world->productionQueue.flags & 3) != 0;
    if (!computer) {
        const TechnologyItem* const order = world->pendingItem ? FindTechnologyItem(world->pendingItem) : nullptr;
        if (!HasAutomation(owner, 2 + 8 + 16) && !IsCategory(order, "Colony")) return 0;
        if (!world->servedUnit && PtrListCount(&installs) == 0 && queueFlags) return 0;
    }
    if (computer && !world->servedUnit) MakeRoomForQueueHead(world, refitProfile[10], 99);
    const bool labReady = owner->research && CanBuildAgeLaboratory(owner->research.get());
    if (PtrListCount(&installs) == 0 && (computer || !queueFlags)) {
        const uint32_t month = GetMonthBoundary();
        if (nextPlanningDate >= month) return 0;
        nextPlanningDate = month;
        if (world->productionQueue.count > 0) return 0;
        if (computer && ComputerSkillTier(0) == 0 && !world->pendingItem && Random(4) != 0) return 0;
        if (RandomPercent() >= PlanningChance(owner, requestMask, labReady)) return 0;
    }
    std::memcpy(refitProfile, WorldProfile, sizeof WorldProfile);
    if (PtrListCount(&installs) == 0 && (computer || !queueFlags)) {
        if (inContact) forMission = 0;
        PlanRefit(world, forMission, world, Random(2));
        // What the plan gives up is scrapped at once.
        while (PtrListCount(&installs) > 0 && PtrListCount(&targets[CommanderRemovalCodes]) > 0) {
            ScrapWorst(world, PtrListGetPtr<const char>(&targets[CommanderRemovalCodes], 0));
            PtrListRemoveAt(&targets[CommanderRemovalCodes], 0);
        }
    }
    if (PtrListCount(&installs) > 0 && world->productionQueue.count == 0) {
        const char* const code = PtrListGetPtr<const char>(&installs, 0);
        ScrapWorst(world, PtrListGetPtr<const char>(&targets[CommanderReplacedCodes], 0));
        int32_t outcome = 0;
        const char* const queued =
            code ? WorldQueueBuildItem(world, code, world, ByteArrayGetAt(&planOperations, 0), &outcome) : nullptr;
        if (queued) {
            RemovePlanHead(*this);
            if (PtrListCount(&installs) == 0) {
                ReleaseReservation(world);
                if (!inContact) nextPlanningDate = GetMonthBoundary() + static_cast<uint32_t>(Random(5));
            }
        } else if (outcome == 0) {
            if (world->pendingItem && code && std::strcmp(world->pendingItem, code) == 0) world->pendingItem = nullptr;
            RemovePlanHead(*this);
            if (PtrListCount(&installs) == 0) ReleaseReservation(world);
        }
        // A full queue or short money keeps the entry for the next date.
    }
    if (PtrListCount(&installs) == 0 && world->servedUnit == world) ReleaseReservation(world);
    MakeRoomForQueueHead(world, refitProfile[10], 1);
    return PtrListCount(&installs);
}

void WorldGovernor::ClearServicePlan(SpaceObject* unit) {
    World* const world = unit && unit->kindLetter == 'w' ? static_cast<World*>(unit) : nullptr;
    const Player* const owner = world ? GetPlayer(world->owner) : nullptr;
    if (owner && owner->human) {
        PtrListClear(&productionList);
        if (world->productionQueue.flags & 1) {
            world->productionQueue.flags = static_cast<uint8_t>((world->productionQueue.flags & ~1) | 2);
            char text[EventLineTextSize];
            std::snprintf(text, sizeof text, "%s: %s production queue empty", CurrentDateText(), world->GetName());
            QueueEventMessage(text, PlayerColour(owner->id, -1), UiColours[Grey], 0, 1, world);
        }
    }
    Commander::ClearServicePlan(unit);
}

void WorldGovernor::CombatThink(SpaceObject* unit) {
    if (destination.object && !IsLiveObject(destination.object)) destination.object = nullptr;
    World* const world = unit && unit->kindLetter == 'w' ? static_cast<World*>(unit) : nullptr;
    const Player* const owner = world ? GetPlayer(world->owner) : nullptr;
    if (!owner) return;
    if (!owner->human) world->productionQueue.flags &= static_cast<uint8_t>(~3);
    // A world runs no cloak of its own.
    CommanderTactics(world);
    DamageControlOrder(world);
}

int32_t WorldGovernor::MayAttack(SpaceObject* unit, SpaceObject* target) {
    if (!DefaultMayAttack(unit, target) || unit->owner == 0 || target->owner == 0) return 0;
    const Player* const mine = GetPlayer(unit->owner);
    if (!mine || !GetPlayer(target->owner) || !mine->relations) return 0;
    if (GetRelation(mine->relations.get(), target->owner, 1) != RelationAtWar) return 0;
    return (target->kindFlags & (KindFreighter | KindColonyShip)) == 0;
}

WorldGovernor::WorldGovernor(int32_t mode, int32_t style) : Commander(mode, style) { PtrListInit(&productionList, 8); }

WorldGovernor::~WorldGovernor() { PtrListFree(&productionList); }

void WorldGovernor::Save(FieldWriter& io) {
    Commander::Save(io);
    SaveTechnologyItemList(io, productionList);
    io.Field(nextPlanningDate);
}

bool WorldGovernor::Load(FieldReader& io) {
    if (!Commander::Load(io) || !LoadTechnologyItemList(io, &productionList)) return false;
    io.Field(nextPlanningDate);
    for (int32_t& percent : trainingPercent) percent = 0;
    return !io.Failed();
}

void WorldGovernor::OnUnitDestroyed(SpaceObject* unit) {
    if (unit && std::strcmp(unit->GetKindName(), "World") == 0) GovernorOnUnitDestroyed(static_cast<World*>(unit));
}

void GovernorOnUnitDestroyed(World* world) {
    if (!world || world->lifeState == LifeBeingDestroyed || std::strcmp(world->GetKindName(), "World") != 0) return;
    if (world->PopulationCount() == 0) world->lifeState = LifeHidden;
    if (world->lifeState != LifeHidden) return;
    world->lifeState = LifeBeingDestroyed;
    for (int32_t i = 0; i < PtrListCount(&world->cities); ++i)
        PtrListGetPtr<SpaceObject>(&world->cities, i)->lifeState = LifeRemoved;
    Player* const owner = GetPlayer(world->owner);
    if (owner && owner->human) {
        char text[EventLineTextSize];
        std::snprintf(text, sizeof text, "%s: %s was destroyed!", CurrentDateText(), world->GetName());
        PlayGameSound(SoundWorldDestroyed);
        QueueEventMessage(text, PlayerColour(owner->id, -1), UiColours[Grey], 0, 1, world);
    }
    if (UnitArtifactCount(owner) > 0 && RandomPercent() < 20) LeaveDebris(world, 0);
    if (owner && PlayerWorldCount(owner) == 1) owner->fate = 1;
}

void GovernorComponentHit(World* world) {
    if (auto* const governor = world ? dynamic_cast<WorldGovernor*>(world->commander.get()) : nullptr)
        governor->idleCounter = 0;
}
