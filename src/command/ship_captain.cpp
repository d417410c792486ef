/*
 * Decides what a starship does next, for two kinds of captain: the ordinary ship captain and the
 * pirate, who runs a small state machine of its own. RunMission lets the navigator advance first
 * and makes a new decision once its order has come to a full stop, while CombatThink keeps alerts,
 * flags and energy tactics up to date. CheckSupplies can break off the current business for
 * service, which sends a ship home and makes a pirate leave the system. The pirate's state is the
 * mission field, and its route, wait count and hostile mask are words packed into missionWork, so
 * saved games and route building depend on the same layout. PirateSelfImprove refits a pirate from
 * another player's technology, one small step per call.
 */
#include "command/ship_captain.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>

#include "combat/attack_rules.h"
#include "command/energy_tactics.h"
#include "command/mission_routines.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_combat.h"
#include "engine/field_io.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "combat/attacks.h"
#include "command/navigation/navigator_travel.h"
#include "command/service_requests.h"
#include "galaxy/planets.h"
#include "galaxy/system_value.h"
#include "players/conversations.h"
#include "players/hail_state.h"
#include "players/hostility.h"
#include "players/pirate_raids.h"
#include "players/player_technology.h"
#include "shell/new_game_settings.h"
#include "technology/component_candidates.h"
#include "technology/components/component.h"
#include "technology/research_state.h"
#include "technology/technology.h"
#include "technology/technology_item.h"
#include "combat/weapon_type.h"
#include "combat/combat_situation.h"
#include "engine/app.h"
#include "galaxy/debris.h"
#include "galaxy/freighter.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship_crew.h"
#include "galaxy/world.h"
#include "galaxy/starship_limbo.h"
#include "players/player_artifacts.h"
#include "players/player_colours.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/unit_decision.h"
#include "shell/game_options.h"
#include "shell/prompts.h"
#include "technology/component_set.h"
#include "technology/components/power.h"
#include "technology/item_types.h"
#include "screens/news.h"
#include "shell/calendar.h"
#include "shell/sound_table.h"

// The upgrade date starts at today, so the first CombatThink that does not send the pirate away
// runs an improvement round at once. A route length of -1 makes Patrol build the route on first
// use, whereas 0 means built but empty and is not tried again.
PirateCaptain::PirateCaptain(int32_t star) : ShipCaptain(2, 2), nextUpgradeDate(GetCurrentDate()), homeStar(star) {
    std::memset(missionWork + PirateRouteLengthAt, 0xFF, 4);  // route length -1
}

void PirateCaptain::Save(FieldWriter& io) {
    Commander::Save(io);
    io.Field(nextUpgradeDate);
    io.As<uint32_t>(homeStar);
}

// Fields are read in the order Save writes them. The star is checked before anything can use it as
// an index, and the route length before the loop that reads that many entries, since a larger
// length would read past the route.
bool PirateCaptain::Load(FieldReader& io) {
    if (!Commander::Load(io)) return false;
    io.Field(nextUpgradeDate);
    io.As<uint32_t>(homeStar);
    if (!io.Check(homeStar >= 0 && homeStar < GetStarTableCount())) return false;
    // The patrol route in the mission work: a length of -1 (not built) to 5, the position within
    // it, and every entry the sun (-1) or a planet record.
    const int32_t length = RouteLength();
    if (!io.Check(length >= -1 && length <= PirateRouteEntries)) return false;
    const int32_t position = RouteWord(PirateRoutePositionAt);
    // An unbuilt or empty route must stand at position 0. Otherwise the position has to name an
    // existing entry: a length of 3 accepts 0 to 2.
    if (!io.Check(length <= 0 ? position == 0 : position >= 0 && position < length)) return false;
    for (int32_t i = 0; i < std::max(length, 0); ++i) {
        const int32_t entry = RouteEntry(i);
        if (!io.Check(entry == -1 || (entry >= 0 && entry < GetPlanetRecordCount()))) return false;
    }
    return !io.Failed();
}

// Works on a hidden unit and moves it to being destroyed at once, so a second call returns at the
// first test and cannot leave debris or queue the message twice. The closing test expects a ship
// count of 1, not 0, because the dying ship is still counted.
void ShipCaptain::OnUnitDestroyed(SpaceObject* unit) {
    if (!unit || unit->lifeState != LifeHidden) return;
    unit->lifeState = LifeBeingDestroyed;
    SetMission(unit, MissionNone, 0);
    Player* const player = GetPlayer(unit->owner);
    // 0xFFFF marks a ship disbanded or self-destroyed: it leaves no debris behind.
    Starship* const ship = unit->kindLetter == 's' ? static_cast<Starship*>(unit) : nullptr;
    const int32_t aboard = ship ? ship->resourcesAboard : 0;
    if (aboard != 0xFFFF) {
        if (aboard != 0) {
            LeaveDebris(unit, aboard);
        } else if (UnitArtifactCount(player) > 0) {
            // With nothing aboard, debris is still possible when the owner has artifacts: below 10
            // on the percent roll for a human against a skill tier above 0, below 2 otherwise.
            const int32_t chance = player->human && ComputerSkillTier(0) > 0 ? 10 : 2;
            if (RandomPercent() < chance) LeaveDebris(unit, 0);
        }
        // Emptied once the debris has been dealt with, so the same cargo cannot be dropped again.
        // The 0xFFFF mark skips this block and stays on the ship.
        if (ship) ship->resourcesAboard = 0;
    }
    if (!player) return;
    if (player->human) {
        char text[128];
        std::snprintf(text, sizeof text, "%s: %s was destroyed!", CurrentDateText(), unit->GetName());
        PlayGameSound(SoundMessage);
        QueueEventMessage(text, PlayerColour(unit->owner, -1), UiColours[Grey], 0, 1, unit);
    }
    // The last ship of a civilization without worlds: its race is gone.
    if (PlayerWorldCount(player) == 0 && PlayerStarshipCount(player) == 1) player->fate = 1;
}

// A ship without crew goes into limbo, unless it is there already. A crewed one that is stranded
// merely loses its mission, so that it does not keep trying to carry it out.
void ShipCaptain::CheckStranded(SpaceObject* unit) {
    Starship* const ship = AsStarship(unit);
    if (!ship || !IsStateLive(ship) || std::strcmp(ship->GetKindName(), "Ship") != 0) return;
    int32_t crew = 0;
    for (const int32_t n : ship->crew) crew += n;
    if (crew == 0) {
        if (ship->lifeState != LifeLimbo) StarshipEnterLimbo(ship);
    } else if (mission != MissionNone && IsStranded(ship, ship)) {
        SetMission(ship, MissionNone, 0);
    }
}

namespace {

// A service plan counts as waiting while its install list has entries; nothing else of the plan is
// looked at.
bool PlanIsEmpty(const Commander& c) { return PtrListCount(&c.targets[CommanderInstallCodes]) == 0; }

// The last steps of every captain's combat step.
void RunEnergyTactics(SpaceObject* unit) {
    CommanderTactics(unit);
    DamageControlOrder(unit);
    AutoCloak(unit);
}

}  // namespace

// Runs in stages: start a pending mission, test the target if missionFlag asks for it, let the
// navigator move, and return while an order is still running. What follows the full stop test is
// therefore the choice of the next order, made by the player, the mission or the owner's general
// decision.
void ShipCaptain::RunMission(SpaceObject* unit) {
    if (!unit) return;
    StartPendingMission(unit);
    Player* const owner = GetPlayer(unit->owner);
    if (!owner) return;
    Navigator* const navigator = unit->navigator.get();
    if (missionFlag && mission > MissionExplore) {
        // The owner's hook holds the mission's target just for the validity test and is put back
        // afterwards. The serial is zeroed in a copy, so the captain's own destination keeps its
        // value.
        const Destination saved = owner->hook;
        Destination target = destination;
        target.serial = 0;
        owner->hook = target;
        Mission* const kind = GetMission(mission);
        if (kind && !kind->IsTargetValid(unit, &target)) {
            // An invalid target ends the mission here only when it ranks above patrol and a
            // service plan is waiting. In other cases the mission stays, and clearing the flag
            // keeps the test from running again until the flag is set anew.
            if (mission > MissionPatrol && !PlanIsEmpty(*this)) SetMission(unit, MissionNone, 0);
            missionFlag = 0;
        }
        owner->hook = saved;
    }
    // A human's ship told to hold soon stops holding when a service plan waits.
    if (owner->human && navigator && navigator->orderKind == NavOrderHoldPosition && !PlanIsEmpty(*this)) {
        Destination hold = navigator->destination;
        hold.param = 1;
        SetNavOrder(navigator, NavOrderHoldPositionTimed, hold);
    }
    NavigatorUpdate(navigator);
    if (!navigator || navigator->orderKind != NavOrderFullStop) return;
    navigator->clearedTarget = navigator->target;
    navigator->target = nullptr;
    const bool seesOpponents = unit->HasContacts(1) != 0;
    const int32_t mode = AutoPlay ? 2 : GetCombatMode(unit);
    // Worked out before the tag is cleared below. The tag thus makes the ship wait for the player
    // at one stop; at the next stop it is gone and the mission carries on, unless it was set
    // again.
    const bool awaiting = mode == 0 && mission != MissionNone && navigator->destination.param == PlayerOrderTag;
    if (mode == 0 && NavigatorAwaitsOrders(navigator) && (seesOpponents || awaiting)) SetPromptDoneState3(1);
    if (navigator->destination.param == PlayerOrderTag) navigator->destination.param = 0;
    if (awaiting) return;
    if (mission == MissionNone) {
        const Starship* const ship = AsStarship(unit);
        if (ship && ship->departureStage) SetNavOrder(navigator, NavOrderHoldPosition, destination);
        if (owner->human && mode != 0 && OwnWorldBeneath(unit))
            PlanService(unit, 0, 0, static_cast<World*>(GetPlanetBeneath(unit)), 0);
        // Marked before the combat move, which would leave the ship no longer waiting.
        if (NavigatorAwaitsOrders(navigator)) SetPromptDoneState3(1);
        if (seesOpponents) {
            CheckSupplies(unit);
            // Still idle and not on alert: a ship in contact starts a combat move.
            if (!HasNavOrder(unit) && !alertFlag) NavigatorCombatStep(navigator);
        }
    } else if (Mission* const kind = GetMission(mission)) {
        kind->Execute(unit);
        if (NavigatorAwaitsOrders(navigator)) SetPromptDoneState3(1);
    }
    // Last resort: a ship that can move, is not stranded and still has no order after all of the
    // above is handed to the owner's general decision.
    if (!HasNavOrder(unit) && navigator->speed != 0 && !IsStranded(unit, unit))
        PlayerDecideUnit(owner, unit, 0);
}

void ShipCaptain::CombatThink(SpaceObject* unit) {
    if (!unit) return;
    // The hold runs down to 0 and stays there.
    if (serviceHold > 0 && !OwnWorldBeneath(unit)) --serviceHold;
    // An alert belongs to the star where it was raised and lapses as soon as the unit is at
    // another one.
    if (alertFlag && unit->GetStarIndex() != alertStar) alertFlag = 0;
    if (unit->componentSet && !IsRequestHeld(this, RequestDrives) && CanMove(unit->componentSet.get()))
        AddUpgradeRequest(this, RequestDrives);
    RunEnergyTactics(unit);
}

// Nothing is checked while a plan waits, on the way home, above an own world, or when the ship
// cannot move, as it could not act on the result. The weapon request is entered before
// NeedsService is asked.
void ShipCaptain::CheckSupplies(SpaceObject* unit) {
    Player* const owner = unit ? GetPlayer(unit->owner) : nullptr;
    const Navigator* const navigator = owner ? unit->navigator.get() : nullptr;
    if (!navigator || !PlanIsEmpty(*this) || mission == MissionHome || playStyle == 3 || navigator->speed == 0 ||
        OwnWorldBeneath(unit))
        return;
    const int32_t supply = CheckWeaponSupply(unit);
    if (supply == 1) SetRequestBits(this, RequestWeapons);
    if (supply == 2) AddUpgradeRequest(this, RequestWeapons);
    if (supply == 1 || supply == 2) ApplyUnitArtifacts(unit);
    // A supply result of 3 goes straight to the trip home without asking NeedsService. The mission
    // home must still find a valid target, or the ship carries on as it was.
    if (supply != 3 && !NeedsService(unit, 0)) return;
    Mission* const home = GetMission(MissionHome);
    if (home && home->IsTargetValid(unit, nullptr)) PlayerDecideUnit(owner, unit, 1);
}

namespace {

// Another existing player's unit close by that will talk with the ship. Both tests only read:
// the distance goes first, as it is far cheaper than the conversation search.
bool MayHail(SpaceObject* ship, SpaceObject* object) {
    // A candidate must be another existing player's, in normal state, targetable and nearer than
    // 1000. FindConversation answering -1 means there is nothing to talk about, and the object is
    // passed over.
    return object && object != ship && object->owner != ship->owner && GetPlayer(object->owner) &&
           object->lifeState == LifeNormal && object->IsTargetable() && DistanceBetween(ship, object) < 1000 &&
           FindConversation(ship, object) != -1;
}

bool IsHailableShip(SpaceObject* ship, SpaceObject* object) {
    return (object->kindFlags & KindStarship) && !IsBlockedAgainst(object, ship);
}

// The two tests look in opposite directions: the ship must be allowed to attack the pirate, while
// the block is the one the pirate holds against the ship.
bool IsHailablePirate(SpaceObject* ship, SpaceObject* object) {
    return (object->kindFlags & KindPirateShip) && UnitMayAttack(ship, object) && !IsBlockedAgainst(object, ship);
}

// The world of the ship's system when another existing player holds it and will talk.
World* HailableWorld(SpaceObject* ship, const StarSystem* system) {
    // No distance is tested here. DiplomacyStep adds its own limit of 1000, whereas TryHail
    // accepts the world from anywhere in the system.
    World* const world = system ? StarSystemWorld(system) : nullptr;
    if (!world || world->owner == ship->owner || !GetPlayer(world->owner) || world->lifeState != LifeNormal ||
        FindConversation(ship, world) == -1)
        return nullptr;
    return world;
}

// Two players who have never met meet through these units, and each thinks over the other.
void MeetIfStrangers(Player* owner, SpaceObject* ship, SpaceObject* object) {
    Player* const other = GetPlayer(object->owner);
    if (!other || GetRelation(owner->relations.get(), other->id, 0) != RelationUnknown) return;
    // Both sides record the encounter, each with the other's unit, before either has its diplomacy
    // turn, so neither decides while the other is still unknown to it.
    EncounterUnit(owner->relations.get(), object, ship);
    if (other->relations) EncounterUnit(other->relations.get(), ship, object);
    if (other->relations) AiDiplomacyTurn(other->relations.get(), owner->id);
    AiDiplomacyTurn(owner->relations.get(), other->id);
}

// Hails the object when the owner has something to say to its player and it is time to.
bool HailWhenDue(Player* owner, SpaceObject* ship, SpaceObject* object) {
    Relations* const relations = owner->relations.get();
    const uint32_t now = GetCurrentDate();
    // The contact date must have passed, not just been reached: with a date of 100 the hail waits
    // until 101. Scheduling the next contact after a hail keeps other ships of the owner from
    // repeating it at once. The result tells the caller whether to stop looking.
    if (NextContactDate(relations, object->owner) >= now || !PendingStatementFor(relations, object->owner))
        return false;
    RequestHail(ship->hailState.get(), ship, object);
    ScheduleNextContact(relations, object->owner, now);
    return true;
}

}  // namespace

// Picks a partner to talk to but sends nothing itself. Ships and pirates in the system come first
// in list order, and the world is the fallback; null means nobody will talk.
SpaceObject* ShipCaptain::TryHail(SpaceObject* unit) {
    if (!unit || !unit->hailState || !GetPlayer(unit->owner)) return nullptr;
    const StarSystem* const system = GetStarSystem(unit->GetStarIndex());
    for (int32_t i = 0; system && i < PtrListCount(&system->mobile); ++i) {
        SpaceObject* const object = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        if (MayHail(unit, object) && (IsHailableShip(unit, object) || IsHailablePirate(unit, object))) return object;
    }
    return HailableWorld(unit, system);
}

// Hails at most one unit per call. An owner without worlds first loses its pending statements to
// the existing players, human owners included, since this happens before the computer test;
// HailWhenDue then finds nothing to say to them.
void ShipCaptain::DiplomacyStep(SpaceObject* unit) {
    Player* const owner = unit && unit->hailState ? GetPlayer(unit->owner) : nullptr;
    if (!owner || !owner->relations) return;
    if (PlayerWorldCount(owner) == 0) {
        std::vector<uint8_t>& pending = owner->relations->pendingStatement;
        for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
            if (GetPlayer(id) && static_cast<size_t>(id) < pending.size()) pending[static_cast<size_t>(id)] = 0;
    }
    if (!IsComputerRun(owner)) return;
    const StarSystem* const system = GetStarSystem(unit->GetStarIndex());
    for (int32_t i = 0; system && i < PtrListCount(&system->mobile); ++i) {
        SpaceObject* const object = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        if (!MayHail(unit, object)) continue;
        if (IsHailableShip(unit, object)) {
            MeetIfStrangers(owner, unit, object);
            if (HailWhenDue(owner, unit, object)) return;
        } else if (IsHailablePirate(unit, object)) {
            // Pirates are worth a word now and then, not every frame.
            if (lastHailTime + 50 < GetFrameCount()) {
                lastHailTime = GetFrameCount();
                RequestHail(unit->hailState.get(), unit, object);
            }
            // A pirate ends the search even when the 50 frames are not over yet, so units later in
            // the list and the world wait for another call. After a hail in frame 200, the next to
            // a pirate is possible from frame 251.
            return;
        }
    }
    World* const world = HailableWorld(unit, system);
    if (!world || DistanceBetween(unit, world) >= 1000) return;
    MeetIfStrangers(owner, unit, world);
    HailWhenDue(owner, unit, world);
}

// Narrows the default rule by relation. Without relations on both sides the default stands. Short
// of war, freighters and systems with a world are off limits, and elsewhere any relation but
// neutral or allied, unknown ones included, allows the attack.
int32_t ShipCaptain::MayAttack(SpaceObject* unit, SpaceObject* target) {
    if (!DefaultMayAttack(unit, target)) return 0;
    const Player* const mine = GetPlayer(unit->owner);
    const Player* const theirs = GetPlayer(target->owner);
    if (!mine || !theirs || !mine->relations || !theirs->relations) return 1;
    const int32_t relation = GetRelation(mine->relations.get(), target->owner, 1);
    const bool freighter = (target->kindFlags & KindFreighter) != 0;
    if (relation == RelationAtWar) {
        if (freighter) {
            // The system it works, not the one it happens to cross.
            const Freighter* const route = AsFreighter(target);
            const int32_t worked = route ? route->routeStar : target->GetStarIndex();
            // A freighter is fair game only to a raider that is already in its target system, and
            // only if the freighter's route works that same system.
            return mission == MissionRaid && worked == destination.star && unit->GetStarIndex() == destination.star;
        }
        // A ship sent to capture spares units of kind 'P', which it would otherwise destroy
        // instead of taking.
        return !(target->kindLetter == 'P' && mission == MissionCapture);
    }
    const StarSystem* const system = GetStarSystem(target->GetStarIndex());
    if ((system && system->hasWorld) || freighter) return 0;
    return relation != RelationNeutral && relation != RelationAlly;
}


// The pirate captain: its state lives in the commander's mission field, its route and companions
// in the mission work.

int32_t PirateCaptain::RouteWord(int32_t at) const {
    // The offset counts bytes, not words: route entry 2 lies at 8. Copying with memcpy avoids any
    // demand on the alignment of the work area.
    int32_t v;
    std::memcpy(&v, missionWork + at, 4);
    return v;
}

void PirateCaptain::SetRouteWord(int32_t at, int32_t value) { std::memcpy(missionWork + at, &value, 4); }

uint32_t PirateCaptain::HostileMask() const { return static_cast<uint32_t>(RouteWord(PirateHostileMaskAt)); }

void PirateCaptain::SetHostileMask(uint32_t mask) { SetRouteWord(PirateHostileMaskAt, static_cast<int32_t>(mask)); }

// Rebuilds the route from the star's live celestial bodies in list order, up to the room there is,
// and does nothing for a unit without a pirate captain. Position and wait count restart at 0,
// which makes Patrol set a course before it waits anywhere. An unknown star gives length 0.
void BuildPirateRoute(SpaceObject* unit, int32_t star) {
    auto* const pirate = unit ? dynamic_cast<PirateCaptain*>(unit->commander.get()) : nullptr;
    if (!pirate) return;
    int32_t length = 0;
    if (const StarSystem* const system = GetStarSystem(star))
        for (int32_t i = 0; i < PtrListCount(&system->stationary) && length < PirateRouteEntries; ++i) {
            const SpaceObject* const body = PtrListGetPtr<SpaceObject>(&system->stationary, i);
            if (!body || !IsLiveObject(body) || !body->IsCelestialBody()) continue;
            int32_t entry = -1;
            if (std::strcmp(body->GetKindName(), "Sun") != 0) {
                // Planets and worlds stand on their planet record.
                const PlanetRecord* record = nullptr;
                for (int32_t r = 0; r < GetPlanetRecordCount() && !record; ++r)
                    if (GetPlanetRecord(r)->object == body) record = GetPlanetRecord(r);
                // A planet without a record is skipped without using up an entry, because Patrol
                // could not find its way back from the route to the object.
                if (!record) continue;
                entry = record->index;
            }
            pirate->SetRouteWord(length * 4, entry);
            ++length;
        }
    pirate->SetRouteWord(PirateRoutePositionAt, 0);
    pirate->SetRouteWord(PirateRouteLengthAt, length);
    pirate->SetRouteWord(PirateWaitCountAt, 0);
}

namespace {

bool BoundFor(const SpaceObject* object, int32_t star) {
    return object->navigator && object->navigator->destination.star == star;
}

// The hold is a timed one, so the pirate comes to a stop again later and gets another decision.
void HoldHere(SpaceObject* unit) {
    Destination here;
    unit->GetPosition(&here.x, &here.y);
    here.star = unit->GetStarIndex();
    here.param = 1;
    SetNavOrder(unit->navigator.get(), NavOrderHoldPositionTimed, here);
}

// 50..reach or -(51..reach - 1): never closer than 50 to the followed ship's aim.
int32_t FollowShift(int32_t half) {
    // Keeps both axes out of the gap from -50 to 49. With half 100, a random 30 gives 70 and then
    // 120; a random 130 gives -30, which drops to -130 and ends at -80.
    int32_t d = half - Random(2 * half);
    if (d < 0) d -= 100;
    return d + 50;
}

void SetFightersOut(Commander& c, SpaceObject* unit) {
    if (UnitLaunchSpace(unit->componentSet.get())) c.fightersOut = 1;
}

}  // namespace

// Searches the home system, not the one the unit is in, for the first ship that may attack the
// pirate and is either in battle or bound for that system. It also changes state:
// destination.object becomes the ship found, or null when there is none.
SpaceObject* PirateCaptain::FindHostileWarship(SpaceObject* unit) {
    const StarSystem* const system = GetStarSystem(homeStar);
    for (int32_t i = 0; system && i < PtrListCount(&system->mobile); ++i) {
        SpaceObject* const object = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        if (!object || object == unit || object->lifeState != LifeNormal || !UnitMayAttack(object, unit) ||
            std::strcmp(object->GetKindName(), "Ship") != 0)
            continue;
        if ((object->navigator && object->navigator->inBattle) || BoundFor(object, homeStar)) {
            destination.object = object;
            return object;
        }
    }
    destination.object = nullptr;
    return nullptr;
}

// Follows a ship toward a point beside where it is going, or waits when the ship comes for it.
void PirateCaptain::Follow(SpaceObject* unit, SpaceObject* ship, int32_t half, bool holdNear) {
    Destination aim;
    ship->GetDestination(&aim);
    // A ship heading for the pirate itself needs no chase, so the pirate waits for it. Otherwise
    // the aim is the ship's destination, not its present position, shifted separately on each
    // axis.
    if (aim.object == unit) return HoldHere(unit);
    aim.x += FollowShift(half);
    aim.y += FollowShift(half);
    aim.serial = 0;
    if (holdNear && DistanceToObject(aim.x, aim.y, unit) < 256) return HoldHere(unit);
    ApproachDestination(unit->navigator.get(), aim);
}

// The wait count drives the visit to each stop. At 0 it is set to 10 and a course is laid; once
// above the planet each call takes one off, and the tenth collects the value and moves on. A
// pirate that stopped short of the planet gets the full 10 and the course again.
void PirateCaptain::Patrol(SpaceObject* unit) {
    if (FindHostileWarship(unit)) {
        mission = PirateHunting;
        return Hunt(unit);
    }
    if (RouteLength() == -1) BuildPirateRoute(unit, homeStar);
    const int32_t length = RouteLength();
    if (length <= 0) return;
    int32_t position = RouteWord(PirateRoutePositionAt);
    if (position < 0 || position >= length) position = 0;
    const int32_t entry = RouteEntry(position);
    SpaceObject* target = nullptr;
    if (entry == -1) {
        target = GetSunObject(homeStar);
    } else if (const PlanetRecord* const record = GetPlanetRecord(entry)) {
        target = record->object;
    }
    const bool planet = entry != -1;
    // The sun counts as reached without a position test. Its wait drops from 10 to 0 in one step,
    // so the pirate goes on to the next entry at the first stop after setting out.
    const bool over = !planet || (target && GetPlanetBeneath(unit) == target);
    int32_t wait = RouteWord(PirateWaitCountAt);
    if (over && wait != 0) {
        wait = planet ? wait - 1 : 0;
        SetRouteWord(PirateWaitCountAt, wait);
        if (wait != 0) return;
        // Its value goes with the pirate: the owner does not collect it.
        if (planet && target) CollectPlanetValue(target);
        // The position wraps at the end: in a route of 3 entries, 2 is followed by 0. The wait
        // count is 0 by now, so the next call lays the course there.
        SetRouteWord(PirateRoutePositionAt, position + 1 >= length ? 0 : position + 1);
        return;
    }
    SetRouteWord(PirateWaitCountAt, 10);
    if (target) SetCourseToObject(unit, target);
}

void PirateCaptain::Shadow(SpaceObject* unit) {
    if (FindHostileWarship(unit)) {
        mission = PirateHunting;
        return Hunt(unit);
    }
    SpaceObject* freighter = nullptr;
    const StarSystem* const system = GetStarSystem(homeStar);
    for (int32_t i = 0; system && i < PtrListCount(&system->mobile) && !freighter; ++i) {
        SpaceObject* const object = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        if (object && object != unit && object->lifeState == LifeNormal &&
            std::strcmp(object->GetKindName(), "Freighter") == 0)
            freighter = object;
    }
    // Only the first freighter counts; one bound elsewhere sends the pirate back on patrol.
    if (!freighter || !BoundFor(freighter, homeStar)) {
        destination.object = nullptr;
        mission = PiratePatrolling;
        return Patrol(unit);
    }
    destination.object = freighter;
    // Within 255 of the freighter no new order is given; the pirate closes up again after the gap
    // has grown.
    if (DistanceBetween(unit, freighter) > 255) Follow(unit, freighter, 100, false);
}

// Looks for the warship afresh instead of relying on the one found earlier, so one that has gone
// sends the pirate back to patrol in the same call. Patrol and Hunt call each other, but both act
// on the same search, which keeps them from bouncing back and forth.
void PirateCaptain::Hunt(SpaceObject* unit) {
    SpaceObject* const warship = FindHostileWarship(unit);
    if (!warship) {
        mission = PiratePatrolling;
        return Patrol(unit);
    }
    Follow(unit, warship, 250, true);
}

// Heads for the rim until the pirate is far enough out, without contacts and not in display state
// 3. Then a raider with a further target takes that star as its home, and any other pirate is
// removed from play.
void PirateCaptain::Leave(SpaceObject* unit) {
    const Sun* const sun = GetSunObject(homeStar);
    int32_t cx = 0, cy = 0;
    if (sun) sun->GetPosition(&cx, &cy);
    int32_t distance = 0;
    int32_t ux = 0, uy = 0;
    unit->GetPosition(&ux, &uy);
    const int32_t toCentre = GetDirectionDistance(ux, uy, cx, cy, &distance);
    if (distance > PirateSystemRadius - 1000 && unit->HasContacts(0) == 0 && unit->displayState != 3) {
        const bool raid = missionMarks[0] != 0;
        const int32_t next = raid ? PirateRaidNextTarget(homeStar) : -1;
        missionMarks[0] = 0;
        if (raid) SetHostileMask(0);
        if (next != -1) {
            homeStar = next;
            mission = PiratePatrolling;
            // Without clearing the alert, the next CombatThink could send the pirate straight back
            // to leaving. The route is rebuilt because the old entries belong to the previous
            // star.
            alertStar = 0;
            alertFlag = 0;
            BuildPirateRoute(unit, homeStar);
            lastHailTime = 0;
            return;
        }
        alertFlag = 0;
        // Hidden has to be set first, because OnUnitDestroyed ignores a unit that is neither
        // hidden nor in limbo without crew.
        unit->lifeState = LifeHidden;
        OnUnitDestroyed(unit);
        return;
    }
    SetFightersOut(*this, unit);
    // Spreads the course over a half circle and folds it into 0 to 359 for the tables. A direction
    // of 30 with a random 0 gives -60, which becomes 300.
    const int32_t angle = ((toCentre + Random(180) - 90) % 360 + 360) % 360;
    // Lies beyond the departure limit of PirateSystemRadius - 1000, so a pirate that gets there
    // passes the distance test above. The products below are formed before dividing by 128: a
    // table value of 64 gives half the radius, while dividing first would give 0.
    constexpr int32_t Radius = PirateSystemRadius - 500;
    Destination out;
    out.x = cx + CosTable[angle] * Radius / 128;
    out.y = cy + SinTable[angle] * Radius / 128;
    out.star = homeStar;
    ApproachDestination(unit->navigator.get(), out);
}

void PirateCaptain::RunMission(SpaceObject* unit) {
    Navigator* const navigator = unit ? unit->navigator.get() : nullptr;
    if (!navigator) return;
    // The pirate never stays hostile to the player whose system it works.
    const int32_t homeOwner = StarSystemOwner(GetStarSystem(homeStar));
    // The range test keeps the shift within the 32 bits of the mask, and an unowned system has no
    // bit to clear.
    if (homeOwner > 0 && homeOwner < 32) SetHostileMask(HostileMask() & ~(1u << homeOwner));
    NavigatorUpdate(navigator);
    if (navigator->orderKind != NavOrderFullStop) return;
    navigator->clearedTarget = navigator->target;
    navigator->target = nullptr;
    if (navigator->inBattle && mission < PirateLeaving && mission >= 0) {
        NavigatorCombatStep(navigator);
        // Supplies are checked after the combat step has found an order, and a need for service
        // then replaces that order with the departure.
        if (HasNavOrder(unit)) CheckSupplies(unit);
        return;
    }
    switch (mission) {
        case PiratePatrolling: return Patrol(unit);
        case PirateShadowing: return Shadow(unit);
        case PirateHunting: return Hunt(unit);
        // Takes in the leaving state and also any value outside the known ones, matching the tests
        // elsewhere that treat a negative or higher mission as leaving.
        default: return Leave(unit);
    }
}

void PirateCaptain::CombatThink(SpaceObject* unit) {
    if (!unit) return;
    if (alertFlag && unit->GetStarIndex() != alertStar) alertFlag = 0;
    if (!UnitLaunchSpace(unit->componentSet.get())) fightersOut = 0;
    const bool leaving = mission < 0 || mission >= PirateLeaving;
    const StarSystem* const home = GetStarSystem(homeStar);
    // The pirate gives up a home system that has no owner, has gained a world or has raised an
    // alert. Leaving takes precedence, so no improvement is tried in that call.
    if (!leaving && (StarSystemOwner(home) == 0 || alertFlag || SystemHasWorld(home))) {
        SetFightersOut(*this, unit);
        mission = PirateLeaving;
    } else if (!leaving && GetCurrentDate() >= nextUpgradeDate) {
        nextUpgradeDate = GetCurrentDate() + 60;
        const int32_t o = StarSystemOwner(home);
        for (int32_t q = 1; q < GetPlayerIdLimit(); ++q) {
            Player* const other = GetPlayer(q);
            if (!other || q == o || !other->relations || !StarSystemKnownTo(home, q)) continue;
            // Players other than the owner who know the system can arm the pirate against it.
            // Their stored count for the owner drops by one with each improvement, so a count of 3
            // lasts for three; a failed roll or a contact costs nothing.
            const int32_t armed = GetRelationItem(other->relations.get(), o);
            if (armed == 0 || unit->HasContacts(0) || RandomPercent() >= 40) continue;
            PirateSelfImprove(unit, q);
            SetRelationItem(other->relations.get(), o, armed - 1);
        }
        const int32_t tier = ComputerSkillTier(0);
        bool chance = false;
        if (o == 1 && tier != 0 && !unit->HasContacts(0))
            chance = GetYearCount() >= 76 && tier == 1 && RandomPercent() <= 1;
        if (!chance) chance = tier == 2 && RandomPercent() <= 5;
        if (chance) {
            // Tier 1 gives 10, tier 2 gives 15, and challenging pirates double either. This second
            // roll comes after the rare one above, and an owner with strength rank 0 is left out.
            const int32_t c = (tier + 1) * 5 * (ChallengingPirates ? 2 : 1);
            const Player* const owner = GetPlayer(o);
            if (owner && owner->strengthRank != 0 && RandomPercent() < c) PirateSelfImprove(unit, o);
        }
    }
    RunEnergyTactics(unit);
}

// A pirate has no home to be serviced at, so a need for service means leaving. Weapons are
// requested when nothing in contact belongs to a class the set can hit and there are no fighter
// bays, which includes having no contacts at all.
void PirateCaptain::CheckSupplies(SpaceObject* unit) {
    if (!unit || playStyle == 3 || mission < 0 || mission >= PirateLeaving) return;
    ComponentSet* const set = unit->componentSet.get();
    const uint32_t reach = set ? set->targetClasses : 0;
    if ((unit->contactKinds & reach) == 0 && !(set && set->fighterBays)) {
        AddUpgradeRequest(this, RequestWeapons);
        ApplyUnitArtifacts(unit);
    }
    if (NeedsService(unit, 0)) {
        SetFightersOut(*this, unit);
        mission = PirateLeaving;
        Leave(unit);
    }
}

void PirateCaptain::CheckStranded(SpaceObject* unit) {
    if (!unit || !IsLiveObject(unit) || !IsStranded(unit, unit)) return;
    // The state changes before the damage is reported, so whatever reacts to the report already
    // finds the unit in limbo.
    unit->lifeState = LifeLimbo;
    ReportDamage(unit, 1000, 0, nullptr);
}

// Accepts limbo as well as hidden, but limbo only for a starship without crew. Leave ends here
// too, so a pirate that slips away also drops its cargo as debris and clears the raid on the star
// it is at.
void PirateCaptain::OnUnitDestroyed(SpaceObject* unit) {
    if (!unit) return;
    const bool crewless = unit->kindLetter == 's' && StarshipCrewTotal(static_cast<const Starship*>(unit)) == 0;
    if (!(unit->lifeState == LifeHidden || (unit->lifeState == LifeLimbo && crewless))) return;
    unit->lifeState = LifeBeingDestroyed;
    Starship* const ship = unit->kindLetter == 's' ? static_cast<Starship*>(unit) : nullptr;
    if (ship && ship->resourcesAboard != 0 && ship->resourcesAboard != 0xFFFF) {
        LeaveDebris(unit, ship->resourcesAboard);
        ship->resourcesAboard = 0;
    }
    PirateRaidClear(unit->GetStarIndex());
}

// Worlds and cities are refused whatever the default rule would say about them.
int32_t PirateCaptain::MayAttack(SpaceObject* unit, SpaceObject* target) {
    if (target && (std::strcmp(target->GetKindName(), "World") == 0 || std::strcmp(target->GetKindName(), "City") == 0))
        return 0;
    return DefaultMayAttack(unit, target);
}

// With a hostile mask set, the pirate hails only players in the mask and needs no luck. Without
// one it must have an open request and a contact, and then passes a roll here and another for the
// candidates below.
void PirateCaptain::DiplomacyStep(SpaceObject* unit) {
    const Player* const dealer = GetPlayer(0);
    if (!unit || !unit->hailState || GetCurrentDate() % 4 != 0 || (dealer && dealer->human)) return;
    // An unarmed pirate has nothing to talk about.
    const ComponentSet* const set = unit->componentSet.get();
    if (!set || (set->firepower[FirepowerMinRange] == 0 && set->firepower[FirepowerOrdinary] == 0)) return;
    const bool leaving = mission < 0 || mission >= PirateLeaving;
    const int32_t chance = leaving ? 50 : 5;
    const uint32_t mask = HostileMask();
    const bool needsTalk = requestMask != 0 && unit->HasContacts(1);
    if (!mask && !needsTalk) return;
    if (lastHailTime + 50 >= GetFrameCount()) return;
    if (!mask && RandomPercent() >= chance) return;
    // Taken before the search, so a call that finds nobody also uses up the 50 frames.
    lastHailTime = GetFrameCount();
    const StarSystem* const system = GetStarSystem(unit->GetStarIndex());
    const int32_t o = StarSystemOwner(system);
    SpaceObject *ofOwner = nullptr, *outside = nullptr, *hostile = nullptr;
    for (int32_t i = 0; system && i < PtrListCount(&system->mobile); ++i) {
        SpaceObject* const object = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        const Player* const owner = object ? GetPlayer(object->owner) : nullptr;
        if (!owner || !UnitMayAttack(unit, object) || object->lifeState != LifeNormal ||
            !(object->kindFlags & KindStarship) || IsBlockedAgainst(object, unit) || !IsContactAllowed(owner, unit))
            continue;
        const bool inMask = object->owner >= 0 && object->owner < 32 && (mask & (1u << object->owner));
        if (inMask && !hostile) hostile = object;
        else if (object->owner == o && !ofOwner) ofOwner = object;
        else if (!inMask && !outside) outside = object;
        if (hostile) return RequestHail(unit->hailState.get(), unit, hostile);
        // Ordinary talk prefers a ship of the system's owner to an outsider among those seen so
        // far. As the entry roll was passed already, a pirate that is staying reaches this hail in
        // about 0.25 percent of tries per candidate, one that is leaving in about 25.
        if (!mask && (ofOwner || outside) && RandomPercent() < chance)
            return RequestHail(unit->hailState.get(), unit, ofOwner ? ofOwner : outside);
    }
}

namespace {

// The type goes on through its own install (fighters and pods) or into the set.
void InstallPirateType(SpaceObject* unit, const char* code) {
    // A null or unknown code is ignored. PirateSelfImprove relies on this and passes on picks that
    // may have come back empty.
    const TechnologyItem* const item = code ? FindTechnologyItem(code) : nullptr;
    if (!item || !unit->componentSet) return;
    const bool ownInstall = (IsClass(item, "Fighter") && std::strcmp(item->Code(), "DfFi") != 0) ||
                            IsClass(item, "Assault");
    if (ownInstall) item->InstallOnUnitAt(unit, 0);
    else AddComponentByCode(unit->componentSet.get(), code, 0, 0, 0);
}

int32_t TechnologyLevel(const TechnologyItem* item) {
    // An unknown technology counts as level 0, so as a candidate it cannot beat an installed one
    // of level 0 or more.
    const Technology* const technology = item ? FindTechnology(item->Code()) : nullptr;
    return technology ? technology->value : 0;
}

const char* PickFromList(ResearchState* research, int32_t list, int32_t size, const SpaceObject* unit) {
    if (list == 1) return PickCandidateFromListB(research, size, 0, unit);
    if (list == 2) return PickCandidateFromListC(research, size, 0, unit);
    return PickCandidateFromListA(research, size, 0, unit);
}

int32_t SetShieldCount(const ComponentSet* set) {
    int32_t n = 0;
    for (const int8_t side : set->shieldsPerSide) n += side;
    return n;
}

}  // namespace

// Makes one improvement per call: in a full set abroad it replaces or drops a random component,
// and with room left it fills the first gap in a fixed order of needs. In the given player's own
// system a full set is left alone.
void PirateSelfImprove(SpaceObject* unit, int32_t playerId) {
    auto* const pirate = unit ? dynamic_cast<PirateCaptain*>(unit->commander.get()) : nullptr;
    ComponentSet* const set = unit ? unit->componentSet.get() : nullptr;
    const Player* source = GetPlayer(playerId);
    if (!pirate || !set || !source) return;
    const bool here = StarSystemOwner(GetStarSystem(unit->GetStarIndex())) == playerId;
    const int32_t limit = GetPlayerIdLimit();
    if (here && Random(100) < 70 && limit > 2) {
        // A weaker civilization's arms where the given one would see its own.
        const int32_t start = 2 + Random(limit - 2);
        for (int32_t step = 0; step < limit - 2; ++step) {
            const int32_t id = 2 + (start - 2 + step) % (limit - 2);
            const Player* const other = GetPlayer(id);
            if (id == playerId || !other) continue;
            if (other->strengthRank < source->strengthRank) {
                source = other;
                break;
            }
        }
    }
    ResearchState* const research = source->research.get();
    if (!research) return;
    // Both uses lie where the pirate is not in the player's own system, so the source was not
    // exchanged and the mark falls on the given player.
    const auto markHostile = [&] {
        if (source->id > 0 && source->id < 32) pirate->SetHostileMask(pirate->HostileMask() | (1u << source->id));
    };
    const int32_t free = GetFreeSpace(set);
    if (free == 0 && !here) {
        const int32_t count = GetComponentCount(set);
        if (count <= 0) return;
        const int32_t index = Random(count);
        Component* const c = GetComponent(set, index);
        const TechnologyItem* const type = c && c->inUse ? ComponentType(*c) : nullptr;
        if (!type) return;
        // A badly worn component is only removed; the room it leaves is filled by a later call.
        if (ComponentCondition(*c) < 31) {
            RemoveComponent(set, index, 0);
            return;
        }
        const int32_t level = TechnologyLevel(type);
        const char* candidate = nullptr;
        if (IsCategory(type, "Weapon")) {
            const WeaponType* const weapon = AsWeaponType(type);
            const uint32_t flags = weapon ? weapon->Flags() : 0;
            // The replacement is limited to the size of the weapon it displaces, as the set has no
            // other room.
            candidate = PickFromList(research, flags & 4096 ? 1 : flags & 8192 ? 2 : 0, type->Size(), unit);
        } else {
            int32_t found = 0;
            const char* const best = BestTechOfKind(source, type->Code(), &found);
            if (found && best && std::strcmp(best, type->Code()) != 0) candidate = best;
        }
        const TechnologyItem* const better = candidate ? FindTechnologyItem(candidate) : nullptr;
        if (better && TechnologyLevel(better) > level) {
            // The code is copied before the removal, and the removal comes before the install
            // because the set is full until then. Equal levels change nothing.
            const std::string code = better->Code();
            RemoveComponent(set, index, 0);
            InstallPirateType(unit, code.c_str());
            markHostile();
        }
        return;
    }
    if (free == 0) return;
    if (!here) markHostile();
    // Power, drive and computer come first, and each return leaves the next need to a later call.
    if (set->generators == 0) return InstallPirateType(unit, BestGeneratorCode(source));
    if (CategoryListLength(set, ListDrives, -1) == 0) return InstallPirateType(unit, BestDriveCode(source));
    if (set->computers == 0) return InstallPirateType(unit, BestComputerCode(source));
    const int32_t shields = SetShieldCount(set);
    if (free >= 2 && set->armor == 0 && shields < 2) {
        int32_t found = 0;
        const char* armor = BestTechOfKind(source, "CeAr", &found);
        if (!found) armor = nullptr;
        const char* const shield = WeightedRandomPick(research);
        // With only one kind on offer both places get it, and with neither both installs do
        // nothing. That is why 2 free spaces are required above.
        const char* first = armor ? armor : shield;
        const char* second = armor ? armor : shield;
        if (armor && shield) {
            // One of the two at random: the armour once, or the shield twice.
            if (Random(2) == 0) first = armor, second = nullptr;
            else first = second = shield;
        }
        InstallPirateType(unit, first);
        InstallPirateType(unit, second);
        return;
    }
    const Starship* const ship = unit->kindLetter == 's' ? static_cast<const Starship*>(unit) : nullptr;
    // A second generator is added once there are shields to feed or the hull class is above 0,
    // before further weapons are picked.
    if (set->generators < 2 && (shields > 0 || (ship && StarshipHullClass(ship) > 0)))
        return InstallPirateType(unit, BestGeneratorCode(source));
    const int32_t roll = Random(10);
    // Rolls 0 to 3 choose list 1, 4 to 7 list 2, and 8 and 9 list 0, a split of 40, 40 and 20
    // percent, with the pick limited to the free space.
    const char* pick = PickFromList(research, roll < 4 ? 1 : roll < 8 ? 2 : 0, free, unit);
    if (pick && (here || ComputerSkillTier(0) == 1)) pick = PickObsoletedVariant(pick);
    InstallPirateType(unit, pick);
}
