/*
 * Keeps a unit's orders and settings: what it is doing, what it is to do next, how far the player
 * handles its combat, and its service plan. A new mission is first stored as pending with its
 * target, then started by StartPendingMission, which ends the current mission, begins the new one
 * and registers its target with the owner. Cancelling takes effect at once, and a capture either
 * carries the mission over or ends it. The same state is saved and loaded through one field list,
 * with range checks after reading. Attack answers and hail candidates are cached beside it.
 */
#include "command/commander.h"

#include <cstring>
#include <utility>
#include <vector>

#include "combat/attack_rules.h"
#include "command/mission_routines.h"
#include "command/missions/attack_mission.h"
#include "command/missions/patrol_mission.h"
#include "command/missions/raid_mission.h"
#include "command/navigation/nav_orders.h"
#include "command/ship_captain.h"
#include "command/navigation/navigator.h"
#include "command/world_governor.h"
#include "engine/field_io.h"
#include "galaxy/object_list.h"
#include "galaxy/object_refs.h"
#include "galaxy/object_registry.h"
#include "galaxy/planets.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "players/conversations.h"
#include "players/mission_registration.h"
#include "players/player_survival.h"
#include "players/player_services.h"
#include "players/players.h"
#include "players/relations.h"
#include "shell/calendar.h"
#include "shell/prompts.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/tractor.h"
#include "technology/technology_item.h"

namespace {

// A mission flag is a target priority (up to 7), or 100 for a tow under way.
constexpr uint8_t MissionFlagLimit = 100;
// A pending mission may hold the small negative ids the pirate captain uses for its own errands.
constexpr int16_t LowestPendingMission = -3;

// Rescue and Wormhole key their target by the object's serial, which is not saved: the file holds
// the object's reference instead.
bool KeyedByObject(int32_t mission) { return mission == MissionRescue || mission == MissionWormhole; }

// Stored as a count and then one byte per operation. When reading, the count is checked before the
// array is cleared, so a refused count leaves the array as it was.
template <class Io>
void PlanOperationsField(Io& io, ByteArray& operations) {
    uint32_t count = static_cast<uint32_t>(ByteArrayCount(&operations));
    io.Field(count);
    if constexpr (Io::kReading) {
        if (!io.Check(io.Has(count))) return;
        ByteArrayClear(&operations);
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t operation = 0;
        if constexpr (!Io::kReading)
            operation = static_cast<uint8_t>(ByteArrayGetAt(&operations, static_cast<int32_t>(i)));
        io.Field(operation);
        if constexpr (Io::kReading) ByteArrayAppend(&operations, operation);
    }
}

template <class Io>
void CodeListField(Io& io, PtrList& list) {
    if constexpr (Io::kReading) LoadTechnologyItemList(io, &list);
    else SaveTechnologyItemList(io, list);
}

// Serves both Save and Load, so the order of these calls is the file layout. Moving, adding or
// dropping a line changes both directions at once, and data written with the former order no
// longer reads back correctly.
template <class Io>
void Fields(Io& io, Commander& c) {
    CodeListField(io, c.targets[CommanderInstallCodes]);
    CodeListField(io, c.targets[CommanderReplacedCodes]);
    PlanOperationsField(io, c.planOperations);
    CodeListField(io, c.targets[CommanderRemovalCodes]);
    TypedRefField(io, c.serviceWorld, "World");
    DestinationField(io, c.destination);
    DestinationField(io, c.pendingTarget);
    io.Field(c.reservedWord);
    io.Field(c.serviceHold);
    io.Raw(c.missionWork, sizeof c.missionWork);
    io.Raw(c.missionMarks, sizeof c.missionMarks);
    io.Field(c.lastInterceptDate);
    io.Field(c.researchStamp);
    if constexpr (Io::kReading) {
        // The mission is read further down, so it is not yet known here whether this number is a
        // star or an object reference. It is taken raw, and Load turns a reference into a serial
        // once the mission is there.
        io.Field(c.missionTargetKey);
    } else {
        if (KeyedByObject(c.mission)) SaveObjectRef(io, ObjectBySerial(c.missionTargetKey));
        else io.Field(c.missionTargetKey);
    }
    io.Field(c.requestMask);
    for (int16_t* sum : {&c.weaponCharge, &c.driveCharge, &c.shieldCharge, &c.cloakCharge, &c.weaponUnmet,
                         &c.driveUnmet, &c.shieldUnmet, &c.cloakUnmet})
        io.Field(*sum);
    io.Field(c.repairCountdown);
    io.Field(c.tacticsCountdown);
    io.Field(c.alertStar);
    io.Field(c.playStyle);
    io.Field(c.drivePriority);
    io.Field(c.ignoreRequests);
    io.Raw(c.reservedBytes, sizeof c.reservedBytes);
    io.Field(c.defencePriority);
    io.Field(c.weaponPriority);
    io.Field(c.resortEnergy);
    io.Field(c.reselectRequest);
    io.Field(c.fightersOut);
    io.Field(c.energyCycle);
    io.Field(c.alertFlag);
    io.Raw(c.refitProfile, sizeof c.refitProfile);
    io.Field(c.atServiceWorld);
    io.Field(c.missionFlag);
    io.Field(c.pendingFlag);
    io.Field(c.captureReady);
    io.Field(c.keepFit);
    io.Field(c.lastHailTime);
    io.Field(c.startPending);
    io.Field(c.pendingMission);
    io.Field(c.mission);
    io.Field(c.hailRequest);
    io.Field(c.hailCandidateCount);
    io.Field(c.combatSettings);
    io.Field(c.reservedByte);
    io.Field(c.userEnergyOrder);
    io.Field(c.userCloakControl);
}

// Here -1 stands for no star and passes; any other negative number fails.
bool OnStarTable(int32_t star) { return star >= -1 && star < GetStarTableCount(); }

// The offset counts bytes, and four bytes must remain in missionWork from there on. Copying
// instead of casting the pointer keeps the read valid at any alignment.
int32_t Word(const Commander& c, int32_t at) {
    int32_t value = 0;
    std::memcpy(&value, c.missionWork + at, sizeof value);
    return value;
}

bool IsPlanetRecord(int32_t v) { return v >= 0 && v < GetPlanetRecordCount(); }

bool IsKindNamed(const SpaceObject* object, const char* kindName) {
    return object && std::strcmp(object->GetKindName(), kindName) == 0;
}

// What the current mission keeps in its work and marks: places it tours, the player it strikes,
// the object it pursues.
bool MissionStateInRange(const Commander& c) {
    // A pirate captain keeps its own errands in these fields.
    if (!dynamic_cast<const ShipCaptain*>(&c) || dynamic_cast<const PirateCaptain*>(&c)) return true;
    switch (c.mission) {
        case MissionPatrol: {
            // One slot, the one numbered sun, holds a star and the others hold planet records.
            // With count 3 and sun 1, slots 0 and 2 are checked against the planet records and
            // slot 1 against the star table. An empty tour must have index 0.
            const int32_t count = Word(c, PatrolCountAt), index = Word(c, PatrolIndexAt), sun = Word(c, PatrolSunAt);
            if (count < 0 || count > PatrolWaypointSlots) return false;
            if (count == 0) return index == 0;
            if (index < 0 || index >= count || sun < 0 || sun >= count) return false;
            for (int32_t i = 0; i < count; ++i) {
                const int32_t v = Word(c, PatrolWaypointsAt + 4 * i);
                if (i == sun ? !(v >= 0 && v < GetStarTableCount()) : !IsPlanetRecord(v)) return false;
            }
            return true;
        }
        case MissionRaid: {
            // The position must lie inside the route, or be 0 when the route is empty. Unlike a
            // patrol, a route may hold -1 in a slot.
            const int32_t length = Word(c, RaidLengthAt), position = Word(c, RaidPositionAt);
            if (length < 0 || length > RaidRouteSlots) return false;
            if (length == 0 ? position != 0 : position < 0 || position >= length) return false;
            for (int32_t i = 0; i < length; ++i) {
                const int32_t v = Word(c, RaidRouteAt + 4 * i);
                if (v != -1 && !IsPlanetRecord(v)) return false;
            }
            // The signed cast makes a byte of 128 or more negative, so such a mark is refused
            // whatever the player limit is.
            return static_cast<int8_t>(c.missionMarks[RaidOwnerMark]) >= 0 &&
                   c.missionMarks[RaidOwnerMark] < MaxPlayerIds;
        }
        case MissionAttack:
        case MissionCapture:
            return static_cast<int8_t>(c.missionMarks[AssaultOwnerMark]) >= 0 &&
                   c.missionMarks[AssaultOwnerMark] < MaxPlayerIds;
        case MissionRescue:
            // A target that is gone is allowed; one that is present must be of the right kind.
            return !c.destination.object || IsKindNamed(c.destination.object, "Ship");
        case MissionWormhole:
            return !c.destination.object || IsKindNamed(c.destination.object, "Worm");
        default:
            return true;
    }
}

// Install codes, replaced codes and plan operations are parallel lists: entry i of each belongs to
// the same step, so their lengths must match. Removal codes are separate and may have a length of
// their own.
bool InRange(const Commander& c) {
    const int32_t installs = PtrListCount(&c.targets[CommanderInstallCodes]);
    bool ok =
        PtrListCount(&c.targets[CommanderReplacedCodes]) == installs && ByteArrayCount(&c.planOperations) == installs;
    for (int32_t i = 0; ok && i < installs; ++i) {
        const int32_t operation = ByteArrayGetAt(&c.planOperations, i);
        ok = operation == PlanAdd || operation == PlanBuild || operation == PlanReplace;
    }
    const auto priority = [](int8_t p) { return p >= 0 && p <= 3; };
    const auto flag = [](uint32_t f) { return f <= 1; };
    const auto mission = [](int16_t m) { return m >= MissionNone && m <= MissionKindCount; };
    // The combat settings pack two values in one byte: the mode in the low three bits, 0 to 2, and
    // the area of concern above them, 0 to 4. The highest accepted byte is thus 4 * 8 + 2 = 34,
    // while 35 fails because its mode would be 3.
    return ok && OnStarTable(c.destination.star) && OnStarTable(c.pendingTarget.star) && OnStarTable(c.alertStar) &&
           c.playStyle >= 0 && c.playStyle <= 3 && priority(c.drivePriority) && priority(c.defencePriority) &&
           priority(c.weaponPriority) && flag(c.ignoreRequests) && flag(c.resortEnergy) && flag(c.reselectRequest) &&
           flag(c.fightersOut) && flag(c.alertFlag) && flag(c.atServiceWorld) && c.missionFlag <= MissionFlagLimit &&
           c.pendingFlag <= MissionFlagLimit && flag(c.captureReady) && flag(c.keepFit) && flag(c.startPending) &&
           c.pendingMission >= LowestPendingMission && c.pendingMission <= MissionKindCount && mission(c.mission) && c.hailRequest >= 0 && c.hailRequest <= 1 &&
           (c.combatSettings & 7) <= 2 && (c.combatSettings >> 3) <= 4 && flag(c.userEnergyOrder) &&
           flag(c.userCloakControl);
}

}  // namespace

// DecideMayAttack applies the same default rule to a unit that has no commander.
int32_t Commander::MayAttack(SpaceObject* unit, SpaceObject* target) { return DefaultMayAttack(unit, target); }

namespace {

// The answers of the living MayAttackScope: its unit, and each other unit asked about with the answer.
struct MayAttackMemo {
    // Null while no scope is alive, which is also how a new scope learns that it is the outermost
    // one.
    SpaceObject* unit = nullptr;
    std::vector<std::pair<const SpaceObject*, int32_t>> answers;
};
MayAttackMemo gMayAttackMemo;

int32_t DecideMayAttack(SpaceObject* unit, SpaceObject* other) {
    return unit->commander ? unit->commander->MayAttack(unit, other) : DefaultMayAttack(unit, other);
}

}  // namespace

// While a scope for this unit is alive, each other object is decided once and the first answer is
// repeated, so a change in relations or state during the scope goes unnoticed. Calls for a
// different unit bypass the memo and are decided afresh.
int32_t UnitMayAttack(SpaceObject* unit, SpaceObject* other) {
    if (!unit) return 0;
    MayAttackMemo& memo = gMayAttackMemo;
    if (unit != memo.unit) return DecideMayAttack(unit, other);
    for (const auto& [asked, answer] : memo.answers)
        if (asked == other) return answer;
    // Decided after the search loop has ended, so answers added by a nested call cannot invalidate
    // an iterator still in use.
    const int32_t answer = DecideMayAttack(unit, other);
    memo.answers.emplace_back(other, answer);
    return answer;
}

// Only the outermost scope takes the memo. One opened inside it, even for another unit, owns
// nothing, and its destructor leaves the outer scope's answers alone.
MayAttackScope::MayAttackScope(SpaceObject* unit) : owner_(unit && !gMayAttackMemo.unit) {
    if (owner_) gMayAttackMemo.unit = unit;
}

// The answers must go with the scope: they hold for its unit only, and their keys are plain
// pointers that may later belong to other objects.
MayAttackScope::~MayAttackScope() {
    if (!owner_) return;
    gMayAttackMemo.unit = nullptr;
    gMayAttackMemo.answers.clear();
}

// Rebuilds the list at most once per date and otherwise returns the stored count. Contacts gained
// later on the same date show up only after a direct call to RefreshHailCandidates.
int32_t ListHailCandidates(Commander* commander, SpaceObject* unit) {
    if (!commander) return 0;
    const uint32_t today = GetCurrentDate();
    if (commander->hailListDate != today) {
        RefreshHailCandidates(commander, unit);
        commander->hailListDate = today;
    }
    return commander->hailCandidateCount;
}

// The list is emptied before the owner is looked at, so a unit without a human owner ends up with
// no candidates instead of stale ones. It holds object pointers stored as integers: contacts
// first, then at most one world for each other player met.
void RefreshHailCandidates(Commander* commander, SpaceObject* unit) {
    if (!commander) return;
    PtrListClear(&commander->hailCandidates);
    commander->hailCandidateCount = 0;
    const Player* const owner = unit ? GetPlayer(unit->owner) : nullptr;
    if (!owner || !owner->human) return;
    for (int32_t i = 0; i < PtrListCount(&unit->contacts); ++i) {
        SpaceObject* const contact = PtrListGetPtr<SpaceObject>(&unit->contacts, i);
        if (contact && IsLiveObject(contact) && FindConversation(unit, contact) != -1)
            PtrListAppend(&commander->hailCandidates, reinterpret_cast<uintptr_t>(contact));
    }
    const Relations* const relations = owner->relations.get();
    for (int32_t id = 2; relations && id < GetPlayerIdLimit(); ++id) {
        const Player* const other = GetPlayer(id);
        // A relation still unknown means the owner has not met this player, so none of that
        // player's worlds is offered.
        if (!other || GetRelation(relations, id, 0) == RelationUnknown) continue;
        SpaceObject* const world = FirstWorldKnownTo(other, owner->id);
        if (world && FindConversation(unit, world) != -1)
            PtrListAppend(&commander->hailCandidates, reinterpret_cast<uintptr_t>(world));
    }
    commander->hailCandidateCount = static_cast<uint8_t>(PtrListCount(&commander->hailCandidates));
}

// The mode lands in the low bits of the combat settings, so a mode below 8 starts with an area of
// concern of 0. Play style 0 starts with defence priority 2, the others with 1.
Commander::Commander(int32_t mode, int32_t style)
    : playStyle(static_cast<int8_t>(style)),
      defencePriority(static_cast<int8_t>(style == 0 ? 2 : 1)),
      combatSettings(static_cast<uint8_t>(mode)) {
    for (PtrList& list : targets) PtrListInit(&list, 8);
    ByteArrayInit(&planOperations, 8);
    PtrListInit(&hailCandidates, 8);
}

Commander::~Commander() {
    for (PtrList& list : targets) PtrListFree(&list);
    ByteArrayFree(&planOperations);
    PtrListFree(&hailCandidates);
}

void Commander::Save(FieldWriter& io) { Fields(io, *this); }

// Reads everything first and checks afterwards, since the meaning of the mission fields depends on
// the mission. On false the commander is left partly or wholly filled with the refused values, so
// the caller must not go on using it.
bool Commander::Load(FieldReader& io) {
    Fields(io, *this);
    // The candidates are built afresh from the unit's contacts.
    PtrListClear(&hailCandidates);
    // Matches no ordinary date, so the next ListHailCandidates rebuilds the list rather than
    // trusting the count read from the file.
    hailListDate = UINT32_MAX;
    if (!io.Check(InRange(*this) && MissionStateInRange(*this)) || io.Failed()) return false;
    // A star key names a star, or nothing (-1).
    const bool starKey = mission >= MissionExplore && mission <= MissionCapture;
    if (!io.Check(!starKey || missionTargetKey == UINT32_MAX ||
                  missionTargetKey < static_cast<uint32_t>(GetStarTableCount())))
        return false;
    // At this point the key is still a position in SpaceObjectList. The list must therefore be in
    // place, with its serials set, before commanders are loaded. An empty slot gives serial 0.
    if (KeyedByObject(mission)) {
        const SpaceObject* const target = PtrListGetPtr<SpaceObject>(&SpaceObjectList, static_cast<int32_t>(missionTargetKey));
        if (!io.Check(missionTargetKey < static_cast<uint32_t>(PtrListCount(&SpaceObjectList)))) return false;
        missionTargetKey = target ? target->serial : 0;
    }
    return true;
}

// The navigator is brought up to date before anything is asked. The prompt is wanted only if a
// human owner's unit has neither a current nor a pending mission.
void Commander::RunMission(SpaceObject* unit) {
    if (unit && unit->navigator) NavigatorUpdate(unit->navigator.get());
    // A captain that handles missions chooses its own: nothing to ask the player.
    if (GetCombatMode(unit) == 2) return;
    const Player* const owner = unit ? GetPlayer(unit->owner) : nullptr;
    if (mission == MissionNone && pendingMission == MissionNone && owner && owner->human) SetPromptDoneState3(1);
}

// An empty install list counts as having no plan: the call then returns without touching the other
// lists or the service world.
void Commander::ClearServicePlan(SpaceObject* unit) {
    if (PtrListCount(&targets[CommanderInstallCodes]) == 0) return;
    for (PtrList& list : targets) PtrListClear(&list);
    ByteArrayClear(&planOperations);
    // The stored pointer may outlive its world, so its existence is tested before its kind is
    // read. The world is released only if it still serves this unit; another unit that has taken
    // its place keeps its service.
    if (World* const world = serviceWorld && IsExistingObject(serviceWorld) && serviceWorld->kindLetter == 'w'
                                 ? static_cast<World*>(serviceWorld)
                                 : nullptr;
        world && unit && world->servedUnit == unit) {
        world->servedUnit = nullptr;
        ProductionQueueEmptyNews(world, nullptr, 0);
    }
    serviceWorld = nullptr;
}

// Gives the field itself, so writing through the pointer changes the style. It is valid only as
// long as the commander lives.
int8_t* CommanderPlayStyle(Commander* commander) { return commander ? &commander->playStyle : nullptr; }

// Mode 0 leaves combat to the player and 2 to the unit itself. A unit without a commander is
// judged by its owner: 0 for a human, 2 for a computer player.
int32_t GetCombatMode(const SpaceObject* unit) {
    if (!unit) return 0;
    if (const Commander* const commander = unit->commander.get()) return commander->combatSettings & 7;
    // Without a player record nobody handles the unit's combat.
    const Player* const owner = GetPlayer(unit->owner);
    return !owner || owner->human ? 0 : 2;
}

// Changes the low three bits only. With settings 33, which is area 4 and mode 1, a call with mode
// 2 stores 34 and the area stays 4. A mode of -1 is taken as 1.
void SetCombatMode(SpaceObject* unit, int32_t mode) {
    Commander* const commander = unit ? unit->commander.get() : nullptr;
    if (!commander) return;
    if (mode == -1) mode = 1;
    // A governor knows only 0 and 1.
    if (dynamic_cast<WorldGovernor*>(commander) && mode > 1) mode = 1;
    // Comes before the comparison and the store, so that a larger number cannot spill into the
    // area bits.
    mode &= 7;
    // A player-handled unit shows its attacks again, even when the mode was 0 already.
    if (mode == 0 && unit->stance == 2) unit->stance = 1;
    // The standby settings below are reset only by a real change of mode; repeating the current
    // mode keeps them.
    if ((commander->combatSettings & 7) == mode) return;
    commander->combatSettings = static_cast<uint8_t>((commander->combatSettings & ~7) | mode);
    if (ComponentSet* const set = unit->componentSet.get()) {
        set->fightersOnStandby = 0;
        set->standoffsOnStandby = 0;
        if (unit->kindFlags == KindWorld && mode != 0) set->interstellarsOnStandby = 0;
    }
}

// The value -999 only reads. Others replace the upper five bits: 3 with mode 2 stores 3 * 8 + 2 =
// 26 and returns 3. Pass 0 to 4, the range InRange accepts on load.
int32_t AreaOfConcern(Commander* commander, int32_t value) {
    if (!commander) return 0;
    if (value != -999)
        commander->combatSettings = static_cast<uint8_t>((commander->combatSettings & 7) | ((value & 31) << 3));
    return commander->combatSettings >> 3;
}

void Commander::SetMission(SpaceObject* unit, int32_t kind, int32_t flag) { SetPendingMission(unit, kind, flag); }

// The bytes mean something different for each mission, so a new one must not find its
// predecessor's. All zeros form a valid start: an empty patrol or raid route at position 0.
void ResetMissionWork(Commander* commander) {
    if (!commander) return;
    std::memset(commander->missionWork, 0, sizeof commander->missionWork);
    std::memset(commander->missionMarks, 0, sizeof commander->missionMarks);
}

namespace {

// Both outcomes are assigned by the callers, so a hold left over from before is replaced even when
// the answer is 0.
int16_t HoldAfterCancel(const Player* owner, const Commander* c) {
    return owner && owner->human && c->ignoreRequests ? 12 : 0;
}

// The registration is found by mission and key, so it must come off before the mission is cleared.
// The key and the destination's star keep their old values; with no mission set they mean nothing.
void LeaveCurrentTarget(Player* owner, SpaceObject* unit, Commander* c) {
    PlayerRemoveMissionTarget(owner, unit, c->mission, static_cast<int32_t>(c->missionTargetKey), 0);
    c->mission = MissionNone;
    c->destination.object = nullptr;
}

void DisengageTractors(SpaceObject* unit) {
    ComponentSet* const set = unit->componentSet.get();
    if (!set) return;
    for (int32_t i = 0; i < set->installed; ++i) {
        Component* const c = GetComponent(set, i);
        if (c && c->linkedObject && std::strcmp(ComponentType(*c)->ClassName(), "Tractor") == 0) DisengageTractor(c);
    }
}

bool IsPromptedNow(const SpaceObject* unit) {
    return PromptState.state == PromptOrders && GetPromptEntry(-1) == unit;
}

}  // namespace

// A real mission is only noted down, and the current one goes on until StartPendingMission runs.
// MissionNone instead cancels both the current and the pending mission immediately.
void SetPendingMission(SpaceObject* unit, int32_t missionId, int32_t flag) {
    Commander* const c = unit ? unit->commander.get() : nullptr;
    if (!c) return;
    Player* const owner = GetPlayer(unit->owner);
    if (missionId != MissionNone) {
        c->pendingMission = static_cast<int16_t>(missionId);
        c->pendingFlag = static_cast<uint8_t>(flag);
        c->startPending = 1;
        // The target comes from the owner's hook, which must be set before this call. It is
        // copied, so later changes of the hook do not redirect the pending mission.
        if (owner) c->pendingTarget = owner->hook;
        if (IsPromptedNow(unit)) {
            // Started from the player's answer: whether the unit still waits is the stage's own
            // question on its next pass.
            const uint8_t waiting = PromptState.ordersWaiting;
            StartPendingMission(unit);
            PromptState.ordersWaiting = waiting;
        }
        return;
    }
    LeaveCurrentTarget(owner, unit, c);
    c->missionFlag = 0;
    c->pendingMission = MissionNone;
    c->pendingFlag = 0;
    c->startPending = 0;
    ResetMissionWork(c);
    c->serviceHold = HoldAfterCancel(owner, c);
    Navigator* const navigator = unit->navigator.get();
    // A navigator already under a full stop order is not given another.
    if (navigator && navigator->orderKind != NavOrderFullStop) SetNavOrder(navigator, NavOrderFullStop, c->pendingTarget);
}

// The request is used up whether or not it can be met: an unsuitable target still ends the current
// mission and leaves the unit with none.
void StartPendingMission(SpaceObject* unit) {
    Commander* const c = unit ? unit->commander.get() : nullptr;
    if (!c || !c->startPending) return;
    // Cleared before any other work, so a nested call during the start returns at once unless a
    // new mission was set meanwhile.
    c->startPending = 0;
    Player* const owner = GetPlayer(unit->owner);
    Destination savedHook;
    if (owner) {
        // The hook is lent to the pending target while the mission starts. Both ways out put the
        // owner's own hook back, and a new early return must do so too.
        savedHook = owner->hook;
        SetHook(owner, c->pendingTarget);
    }
    const int32_t kind = c->pendingMission;
    Mission* const mission = GetMission(kind);
    Navigator* const navigator = unit->navigator.get();
    // Noted before the orders below change the navigator, because later steps depend on how the
    // unit stood at the start.
    const bool moving = navigator && navigator->orderKind != NavOrderFullStop;
    const bool valid = owner && mission && (unit->kindFlags & KindStarship) &&
                       mission->IsTargetValid(unit, &c->pendingTarget);
    if (valid) {
        LeaveCurrentTarget(owner, unit, c);
        c->serviceHold = HoldAfterCancel(owner, c);
        if (!moving) ResetMissionWork(c);
        // A unit with a full stop order may still have a different order requested. That is
        // overridden as well, or the old request could outlast the change of mission.
        if (moving || (navigator && navigator->requestedKind != NavOrderFullStop))
            SetNavOrder(navigator, NavOrderFullStop, c->pendingTarget);
        DisengageTractors(unit);
        c->atServiceWorld = 0;
        c->captureReady = 0;
        c->keepFit = 0;
        const uint32_t handBacks = HandBackCount;
        mission->Begin(unit);
        // A mission that could not begin gave the unit back, and what was decided for it then
        // stands: registering this one too would leave an entry no one takes off again.
        if (HandBackCount != handBacks) {
            // The pending mission and its flag are not cleared on this way out, as they may
            // already hold what was decided during Begin.
            if (owner) SetHook(owner, savedHook);
            return;
        }
        // Registered after Begin, so that the entry is made for the destination Begin settled on.
        // The returned key is what LeaveCurrentTarget later needs to remove it.
        c->missionTargetKey = static_cast<uint32_t>(PlayerAddMissionTarget(owner, unit, kind, c->destination, 0));
        c->mission = static_cast<int16_t>(kind);
        // A unit that is still coasting under a full stop order gets its first mission step and a
        // navigator update now rather than on the next pass.
        if (navigator && navigator->orderKind == NavOrderFullStop && navigator->speed > 0) {
            if (c->mission != MissionNone) mission->Execute(unit);
            NavigatorUpdate(navigator);
        }
        // Until here missionFlag still holds the former mission's value, so Begin and Execute do
        // not find the new flag in it.
        c->missionFlag = c->pendingFlag;
        c->pendingFlag = 0;
    } else {
        LeaveCurrentTarget(owner, unit, c);
        c->serviceHold = HoldAfterCancel(owner, c);
        c->missionFlag = 0;
        if (moving) SetNavOrder(navigator, NavOrderFullStop, c->pendingTarget);
        else ResetMissionWork(c);
    }
    c->pendingMission = MissionNone;
    if (owner) SetHook(owner, savedHook);
}

namespace {

// Whether the captor can go on with the unit's mission.
bool CaptorKeepsMission(const Commander* c, const Player* captor) {
    // The key is a star for patrol, raid, attack and capture. For rescue and wormhole it is an
    // object's serial, so those cases must not use keySystem.
    const int32_t keyStar = static_cast<int32_t>(c->missionTargetKey);
    const StarSystem* const keySystem = GetStarSystem(keyStar);
    switch (c->mission) {
        case MissionHome: {
            // Home has no registration: its star is the current target's.
            const StarSystem* const home = GetStarSystem(c->destination.star);
            return home && StarSystemOwner(home) == captor->id;
        }
        case MissionRescue:
            return c->destination.object && IsExistingObject(c->destination.object) &&
                   c->destination.object->owner == captor->id;
        case MissionWormhole:
            return !captor->knowsWormholes;
        case MissionPatrol:
            return keySystem && StarSystemOwner(keySystem) == captor->id;
        case MissionRaid:
        case MissionAttack:
        case MissionCapture: {
            // An owner of 0 stands for nobody, so the mission goes on only against a real player
            // with whom the captor is at war.
            const int32_t owner = keySystem ? StarSystemOwner(keySystem) : 0;
            return captor->relations && owner > 0 && GetRelation(captor->relations.get(), owner, 0) == RelationAtWar;
        }
        default:
            return false;
    }
}

}  // namespace

// Moves a captured unit from its former owner to the captor. A mission that also suits the captor
// is carried over by TransferStarship; otherwise it is ended and the unit is removed from one
// player and added to the other. If either player is missing, nothing changes hands.
void CommanderMissionEvent(Commander* commander, SpaceObject* unit, int32_t captorId, int32_t formerOwnerId) {
    Player* const captor = GetPlayer(captorId);
    Player* const former = GetPlayer(formerOwnerId);
    if (!commander || !unit || !captor || !former) return;
    if (commander->mission < MissionNone || commander->mission > MissionCapture) return;
    if (commander->mission != MissionNone && CaptorKeepsMission(commander, captor)) {
        TransferStarship(former, unit, captorId);
        return;
    }
    // Must precede the change of owner: the cancellation finds the player through unit->owner, and
    // the registration to remove is the former owner's.
    if (commander->mission != MissionNone) commander->SetMission(unit, MissionNone, 0);
    PlayerRemoveStarship(former, unit);
    PlayerAddStarship(captor, unit);
}
