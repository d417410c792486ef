#include "command/ship_captain.h"

#include <cstdio>
#include <cstring>

#include "combat/attack_rules.h"
#include "command/energy_tactics.h"
#include "command/mission_routines.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_combat.h"
#include "engine/field_io.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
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

PirateCaptain::PirateCaptain(int32_t star) : ShipCaptain(2, 2), nextUpgradeDate(GetCurrentDate()), homeStar(star) {
    std::memset(missionWork + PirateRouteLengthAt, 0xFF, 4);  // route length -1
}

void PirateCaptain::Save(FieldWriter& io) {
    Commander::Save(io);
    io.Field(nextUpgradeDate);
    io.As<uint32_t>(homeStar);
}

bool PirateCaptain::Load(FieldReader& io) {
    if (!Commander::Load(io)) return false;
    io.Field(nextUpgradeDate);
    io.As<uint32_t>(homeStar);
    return io.Check(homeStar >= 0 && homeStar < GetStarTableCount()) && !io.Failed();
}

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
            const int32_t chance = player->human && ComputerSkillTier(0) > 0 ? 10 : 2;
            if (RandomPercent() < chance) LeaveDebris(unit, 0);
        }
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

bool PlanIsEmpty(const Commander& c) { return PtrListCount(&c.targets[CommanderInstallCodes]) == 0; }

// The last steps of every captain's combat step.
void RunEnergyTactics(SpaceObject* unit) {
    CommanderTactics(unit);
    DamageControlOrder(unit);
    AutoCloak(unit);
}

}  // namespace

void ShipCaptain::RunMission(SpaceObject* unit) {
    if (!unit) return;
    StartPendingMission(unit);
    Player* const owner = GetPlayer(unit->owner);
    if (!owner) return;
    Navigator* const navigator = unit->navigator.get();
    if (missionFlag && mission > MissionExplore) {
        const Destination saved = owner->hook;
        Destination target = destination;
        target.serial = 0;
        owner->hook = target;
        Mission* const kind = GetMission(mission);
        if (kind && !kind->IsTargetValid(unit, &target)) {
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
    if (!HasNavOrder(unit) && navigator->speed != 0 && !IsStranded(unit, unit))
        PlayerDecideUnit(owner, unit, 0);
}

void ShipCaptain::CombatThink(SpaceObject* unit) {
    if (!unit) return;
    // The hold runs down to 0 and stays there.
    if (serviceHold > 0 && !OwnWorldBeneath(unit)) --serviceHold;
    if (alertFlag && unit->GetStarIndex() != alertStar) alertFlag = 0;
    if (unit->componentSet && !IsRequestHeld(this, RequestDrives) && CanMove(unit->componentSet.get()))
        AddUpgradeRequest(this, RequestDrives);
    RunEnergyTactics(unit);
}

void PirateCaptain::CombatThink(SpaceObject* unit) { RunEnergyTactics(unit); }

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
    if (supply != 3 && !NeedsService(unit, 0)) return;
    Mission* const home = GetMission(MissionHome);
    if (home && home->IsTargetValid(unit, nullptr)) PlayerDecideUnit(owner, unit, 1);
}

void ShipCaptain::DiplomacyStep(SpaceObject* unit) {
    Player* const owner = unit && unit->hailState ? GetPlayer(unit->owner) : nullptr;
    if (!owner || !owner->relations || PlayerWorldCount(owner) != 0) return;
    std::vector<uint8_t>& pending = owner->relations->pendingStatement;
    for (int32_t id = 1; id < GetPlayerIdLimit(); ++id)
        if (GetPlayer(id) && static_cast<size_t>(id) < pending.size()) pending[static_cast<size_t>(id)] = 0;
}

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
            return mission == MissionRaid && worked == destination.star && unit->GetStarIndex() == destination.star;
        }
        return !(target->kindLetter == 'P' && mission == MissionCapture);
    }
    const StarSystem* const system = GetStarSystem(target->GetStarIndex());
    if ((system && system->hasWorld) || freighter) return 0;
    return relation != RelationNeutral && relation != RelationAlly;
}

void PirateCaptain::RunMission(SpaceObject* unit) {
    Navigator* const navigator = unit ? unit->navigator.get() : nullptr;
    if (!navigator) return;
    NavigatorUpdate(navigator);
    if (navigator->orderKind != NavOrderFullStop) return;
    navigator->clearedTarget = navigator->target;
    navigator->target = nullptr;
    // Mission holds the pirate's state; 3 and above is leaving, which does not stop to fight.
    if (!navigator->inBattle || mission >= 3) return;
    NavigatorCombatStep(navigator);
    if (HasNavOrder(unit)) CheckSupplies(unit);
}

void PirateCaptain::OnUnitDestroyed(SpaceObject* unit) {
    if (!unit) return;
    const bool crewless = unit->kindLetter == 's' && StarshipCrewTotal(static_cast<const Starship*>(unit)) == 0;
    if (unit->lifeState == LifeHidden || (unit->lifeState == LifeLimbo && crewless))
        unit->lifeState = LifeBeingDestroyed;
}
