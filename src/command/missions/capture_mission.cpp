/*
 * Runs a unit's part in taking an enemy world with assault pods, one step per Execute call. Target
 * choice, group launch, fighting and the run to the world go to the routines shared with Attack,
 * called with the Capture marks or kind; the pod handling is added here. Execute tests its cases
 * in a fixed order, from alert and refit through launch and fight to the end of the mission, and
 * the first that gives an order returns. What must last between turns is kept in the commander:
 * the marks, captureReady, keepFit and refitProfile.
 */
#include "command/missions/capture_mission.h"

#include <cstdio>
#include <cstring>

#include "combat/combat_situation.h"
#include "command/commander.h"
#include "command/destination.h"
#include "command/mission_routines.h"
#include "command/mission_targets.h"
#include "command/missions/attack_mission.h"
#include "command/navigation/navigator.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "galaxy/build_queue.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "players/hostility.h"
#include "players/player_artifacts.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "players/relations.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/new_game_setup.h"
#include "shell/sound_table.h"
#include "technology/component_candidates.h"
#include "technology/component_refit.h"
#include "technology/component_set.h"
#include "technology/components/component.h"
#include "technology/components/crew_supply.h"
#include "technology/fighters.h"
#include "technology/weapon_set.h"
#include "technology/technology_item.h"

namespace {

// Bits 5 to 8. Contacts of these kinds alone leave fighting false although contacts is not zero:
// kinds 0x60 mask to 0, kinds 0x61 leave 1.
constexpr uint32_t MonsterKinds = 0x1E0;
// Byte 0 is only a placeholder: Begin sets it for the unit's hull, and Execute later changes the
// commander's own profile.
constexpr uint8_t CaptureProfile[RefitProfileBytes] = {0, 3, 16, 10, 3, 3, 5, 1, 5, 1, 1, 0};

// Gives 0 for null and for anything but a starship, so a test for a non-zero class also rules
// those out.
int32_t HullClass(const SpaceObject* unit) {
    const Starship* const ship = unit && unit->kindLetter == 's' ? static_cast<const Starship*>(unit) : nullptr;
    return ship ? StarshipHullClass(ship) : 0;
}

int32_t Pods(const SpaceObject* unit) { return unit && unit->componentSet ? unit->componentSet->assaultPods : 0; }

// Serial + 1 of the two pod types, as design records list them; looked up once.
bool DesignListsPods(const SpaceObject* unit) {
    // -1 means not looked up yet. A type that is not found is stored as 0, which ends the lookup
    // as well, so it runs only once.
    static int32_t codes[2] = {-1, -1};
    if (codes[0] < 0) {
        const TechnologyItem* const a = FindTechnologyItem("AsPo");
        const TechnologyItem* const t = FindTechnologyItem("TAPo");
        codes[0] = a ? a->serial + 1 : 0;
        codes[1] = t ? t->serial + 1 : 0;
    }
    const Starship* const ship = unit && unit->kindLetter == 's' ? static_cast<const Starship*>(unit) : nullptr;
    if (!ship) return false;
    // The test for 0 keeps an empty design slot from matching a pod type that was not found, whose
    // code is 0 too.
    for (int32_t i = 0; i < ship->designCount && i < DesignSlots; ++i)
        if (ship->designTypes[i] != 0 && (ship->designTypes[i] == codes[0] || ship->designTypes[i] == codes[1]))
            return true;
    return false;
}

// A computer's starship of any non-zero hull class wants pods when it has none. Otherwise the
// design must list them, so a ship designed without pods is not sent to fetch some.
bool NeedsPods(const SpaceObject* unit, const Player* p) {
    if (IsComputerRun(p)) return HullClass(unit) != 0 && Pods(unit) == 0;
    return Pods(unit) == 0 && DesignListsPods(unit);
}

bool BoundFor(const SpaceObject* o, int32_t star) {
    Destination bound;
    o->GetDestination(&bound);
    return bound.star == star;
}

// Scraps the unit's pods over the world, one by one, until none is found.
int32_t ScrapPods(World* world, SpaceObject* unit) {
    ComponentSet* const set = unit->componentSet.get();
    int32_t scrapped = 0;
    while (set) {
        Component* const pod = FindReplaceableByClass(set, "Assault", 0, 0);
        if (!pod || pod->index < 0) break;
        const int32_t before = set->installed;
        ScrapComponent(world, pod->index, unit);
        // If the scrapping removed nothing, the search would find the same pod again and the loop
        // would not end.
        if (set->installed == before) break;
        ++scrapped;
    }
    return scrapped;
}

}  // namespace

// Answers 1 or 0, not a number of troops: 1 at the first member that carries pods or could be
// fitted with them.
int32_t CountAssaultTroops(int32_t player, int32_t star) {
    const Player* const p = GetPlayer(player);
    if (!p) return 0;
    const AssaultGroup group = GatherAssaultGroup(p, MissionCapture, star);
    const int32_t first = MissionTargetUnitCount(group.own);
    for (int32_t i = 0; i < group.size; ++i) {
        const SpaceObject* const m = group.Member(i);
        if (!m) continue;
        if (Pods(m) != 0) return 1;
        // Members come in order, own units first. With 3 units in the own entry, indices 0 to 2
        // are judged by this player's rule and those from 3 on by the ally's.
        const Player* const side = i < first ? p : GetPlayer(p->relations ? GetAllyId(p->relations.get()) : 0);
        if (!side) continue;
        if (IsComputerRun(side) ? HullClass(m) != 0 : DesignListsPods(m)) return 1;
    }
    return 0;
}

int32_t UnitCaptureForceHasTroops(const SpaceObject* unit) {
    return unit && unit->commander ? CountAssaultTroops(unit->owner, unit->commander->destination.star) : 0;
}

int32_t CaptureMission::ScoreTarget(int32_t attacker, int32_t victim, int32_t star) {
    return ScoreAssaultTarget(attacker, victim, star);
}

int32_t CaptureMission::IsTargetValid(SpaceObject* unit, const Destination* target) {
    return IsAssaultTargetValid(unit, target, CaptureMarks, true);
}

const char* CaptureMission::Describe(SpaceObject* unit, const Destination* target, int32_t mode, int32_t* outStar) {
    return DescribeAssault(id, unit, target, mode, outStar);
}

int32_t CaptureMission::ChooseTarget(SpaceObject* unit, Destination* out, int32_t* outAreaWeight) {
    // Cleared before the first return, so a refusal also leaves the caller a defined weight.
    if (outAreaWeight) *outAreaWeight = 0;
    Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    if (!p || !out || !IsComputerRun(p) || !p->relations) return 0;
    // A Scout is seldom worth a pod, unless the research has something new to fit.
    if (HullClass(unit) == 0 && Random(4) != 0 &&
        !(p->research && PickCandidateFromListA(p->research.get(), 99, 0, nullptr)))
        return 0;
    if (GetHostileCount(p->relations.get()) == 0) return 0;
    return ChooseAssaultTarget(unit, out, CaptureMarks, this);
}

void CaptureMission::Begin(SpaceObject* unit) {
    uint8_t profile[RefitProfileBytes];
    std::memcpy(profile, CaptureProfile, sizeof profile);
    profile[0] = HullClass(unit) != 0 ? 1 : 0;
    StartAssault(unit, CaptureMarks, profile, this);
}

void CaptureMission::Execute(SpaceObject* unit) {
    Player* const p = unit ? GetPlayer(unit->owner) : nullptr;
    Commander* const c = p ? unit->commander.get() : nullptr;
    // A unit still carrying out a navigation order is left alone; the steps below run again once
    // it has none.
    if (!c || HasNavOrder(unit)) return;
    const int32_t s = c->destination.star;
    if (IsAlertFor(unit, s)) {
        c->missionMarks[1] = 0;
        HandBack(unit);
        return;
    }
    const int32_t contacts = unit->HasContacts(1);
    const bool fighting = contacts != 0 && (unit->contactKinds & ~MonsterKinds) != 0;
    const bool inTarget = unit->GetStarIndex() == s;
    StarSystem* const system = GetStarSystem(s);
    const int32_t sysOwner = StarSystemOwner(system);
    // The mark is a byte read back as signed, so a stored 255 means -1. When the system passes to
    // another hostile player the mark follows and the mission goes on against the new owner.
    if (sysOwner != static_cast<int8_t>(c->missionMarks[AssaultOwnerMark]) && p->relations &&
        HasHostilityToward(p->relations.get(), sysOwner))
        c->missionMarks[AssaultOwnerMark] = static_cast<uint8_t>(sysOwner);
    const int32_t owner = static_cast<int8_t>(c->missionMarks[AssaultOwnerMark]);
    const bool peace = p->relations && !AtWarWith(p, owner);
    World* const world = StarSystemWorld(GetStarSystem(s));
    // If the system passes to a player who is not hostile, the mark keeps the old owner and the
    // two differ. With mark 3 and our own player 1 taking the world, 1 != 3 ends the mission.
    const bool ended = !world || sysOwner != owner || peace;
    const AssaultGroup group = GatherAssaultGroup(p, MissionCapture, s);
    // Latches captureReady at the first wartime starship, city or world met in the target system;
    // later turns skip the search.
    if (fighting && !c->captureReady && inTarget) {
        for (int32_t i = 0; i < PtrListCount(&unit->contacts); ++i) {
            const SpaceObject* const o = PtrListGetPtr<SpaceObject>(&unit->contacts, i);
            if (o && IsStateNormal(o) && o->owner > 0 && (o->kindFlags & (KindStarship | KindCity | KindWorld)) &&
                AtWarWith(p, o->owner)) {
                c->captureReady = 1;
                c->missionMarks[CaptureMarks.step] = 1;
                break;
            }
        }
    }
    const bool needsPods = NeedsPods(unit, p);
    bool groupHasNoPods = false;
    if (world && c->captureReady && fighting && inTarget && !ended && needsPods && group.size != 0) {
        // Assumed true until one member is found with pods fitted, in contact, bound for this star
        // and already there. One such member is enough for the units without pods to fight on.
        groupHasNoPods = true;
        for (int32_t i = 0; i < group.size && groupHasNoPods; ++i) {
            SpaceObject* const m = group.Member(i);
            if (m && m->lifeState >= LifeDisrupted && Pods(m) != 0 && m->HasContacts(0) && BoundFor(m, s) &&
                m->GetStarIndex() == s)
                groupHasNoPods = false;
        }
    }
    const bool autoScrap = HasAutomation(p, 0x20) && inTarget && world && sysOwner == unit->owner && Pods(unit) != 0;
    bool keepFit = true;
    ComponentSet* const set = unit->componentSet.get();
    if (world && c->captureReady && fighting && inTarget && c->weaponUnmet == 0) {
        // Holds only for a weak unit with room to grow: firepower 6 against the world's 25 with 4
        // spaces free qualifies, firepower 12 does not. Fighters aboard or an unarmed world rule
        // it out.
        const bool outgunned = set && world->componentSet && world->componentSet->firepower[0] > set->firepower[0] &&
                               GetFreeSpace(set) > 1 && set->firepower[0] < 10 &&
                               CountArmament(world->componentSet.get(), 1) != 0 && FighterCount(set, 0) == 0;
        if (outgunned || groupHasNoPods) {
            c->keepFit = 0;
            // The local flag is cleared as well, so PlanService below gets false even while there
            // are contacts.
            keepFit = false;
            c->refitProfile[0] = HullClass(unit) != 0 && !ended ? 1 : 0;
        }
    }
    // A unit about to scrap its pods over the captured world skips service here and the fight
    // below, and so reaches the scrapping step.
    if (!(ended && autoScrap)) {
        const int32_t r = NeedsService(unit, 0);
        if (needsPods && !ended && !groupHasNoPods && r == 0) {
            c->refitProfile[0] = 1;
            c->keepFit = 0;
        }
        if (c->PlanService(unit, keepFit && contacts, 0, nullptr, 0)) return;
    }
    // Waits for the group's common start, unless contacts break the wait. A start date of 0 never
    // holds the unit, as no unsigned date is below it.
    if (contacts == 0 && CurrentDate.currentDate < static_cast<uint32_t>(ReadMissionWord(c, AssaultStartDateAt))) {
        HoldHere(unit, Destination(), 1);
        return;
    }
    if (PlanAssaultLaunch(unit, CaptureMarks, fighting, true)) return;
    // The flag test keeps a second artifact from being spent on a unit that already has the
    // effect.
    if (fighting && inTarget && IsComputerRun(p) && (unit->contactKinds & KindStarship) &&
        !HasUnitFlags(unit, KillerBeamFlag))
        UseArtifactByCode(p, unit, "KiBe");
    if (fighting && !(ended && autoScrap)) {
        AssaultFight(unit, MissionCapture, inTarget);
        return;
    }
    const bool away = unit->navigator && !inTarget;
    if (!c->fightersOut && set && GetLaunchSpace(set) != 0 &&
        ((unit->navigator && unit->navigator->inBattle && contacts == 0) || away))
        c->fightersOut = 1;
    if (ended) c->missionFlag = 0;
    if (ended && !autoScrap) {
        if (contacts == 0) {
            GoToDebris(unit);
            // While debris gives the unit an order, the mission is kept; it is handed back on a
            // later turn when no such order results.
            if (HasNavOrder(unit)) return;
        }
        c->missionMarks[1] = 0;
        HandBack(unit);
        return;
    }
    if (ended) {
        // Scrapping needs the unit over the world. The course set here makes Execute return early
        // until it is done; once the pods are gone autoScrap is false, and the next turn takes the
        // branch above that hands the unit back.
        if (GetPlanetBeneath(unit) != world) {
            SetCourseToObject(unit, world);
            return;
        }
        if (ScrapPods(world, unit) != 0 && p->human) {
            PlayGameSound(SoundCash);
            char text[EventLineTextSize];
            std::snprintf(text, sizeof text, "%s: %s scraps assault pods over %s", CurrentDateText(), unit->GetName(),
                          world->GetName());
            PostEventMessage(text, PlayerColour(world->owner, -1), UiColours[Grey], 1, 0, 1, unit);
        }
        ResupplyCrew(unit, world);
        return;
    }
    // Reached only while the target is still to be taken and no fight is on; contacts here can
    // only be of the masked kinds.
    AssaultRunOrWait(unit, inTarget, contacts != 0);
}
