#include "command/ship_captain.h"

#include <cstdio>
#include <cstring>

#include "engine/field_io.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "galaxy/debris.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/starship_limbo.h"
#include "players/player_artifacts.h"
#include "players/player_colours.h"
#include "players/players.h"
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
    if (crew == 0 && ship->lifeState != LifeLimbo) StarshipEnterLimbo(ship);
}

void PirateCaptain::OnUnitDestroyed(SpaceObject* unit) {
    if (!unit) return;
    const bool crewless = unit->kindLetter == 's' && StarshipCrewTotal(static_cast<const Starship*>(unit)) == 0;
    if (unit->lifeState == LifeHidden || (unit->lifeState == LifeLimbo && crewless))
        unit->lifeState = LifeBeingDestroyed;
}
