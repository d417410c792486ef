#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"

#include <cstdio>
#include <cstring>

#include "command/commander.h"
#include "command/navigator.h"
#include "command/ship_captain.h"
#include "engine/random.h"
#include "galaxy/object_list.h"
#include "galaxy/star_systems.h"
#include "galaxy/starship_experience.h"
#include "galaxy/world.h"
#include "players/focus_unit.h"
#include "players/hail_state.h"
#include "players/player_artifacts.h"
#include "players/player_services.h"
#include "players/players.h"
#include "players/tech_abilities.h"
#include "shell/game_options.h"
#include "shell/saved_game.h"
#include "technology/component_set.h"
#include "technology/research_state.h"

const char* const HullClassNames[HullClassCount] = {"Scout", "Gunboat", "Corvette", "Frigate", "Destroyer", "Cruiser"};
const int32_t HullCrewCapacity[HullClassCount] = {20, 25, 30, 35, 40, 45};
const int32_t HullComponentPlaces[HullClassCount] = {10, 12, 14, 16, 18, 20};

namespace {

constexpr int32_t CashForSkilledCrew = 2000;

int32_t Capped(int32_t value, int32_t rest) { return value > rest ? rest : value; }

}  // namespace

Starship::Starship(const char* shipName, int8_t ownerId, int32_t star, int32_t px, int32_t py, int32_t shipClass,
                   uint16_t icon, uint8_t shipPortrait)
    : SpaceObject('s', ownerId) {
    // A ship made while loading is filled by its saved form: it joins nothing and draws only
    // what the record keeps.
    const bool loading = LoadingGame != 0;
    starIndex = star;
    if (!loading)
        if (StarSystem* const system = GetStarSystem(star)) StarSystemAddObject(system, this);
    x = px;
    y = py;
    hullClass = static_cast<int16_t>(shipClass >= HullClassCount ? HullClassCount - 1 : shipClass);
    iconValue = static_cast<int16_t>(icon);
    portrait = static_cast<int8_t>(shipPortrait);
    crewAdvicePending = loading ? 0 : 1;
    Player* const player = GetPlayer(owner);
    if (!loading && player && player->human) awaitsConfiguration = 1;
    kindFlags = shipName && std::strcmp(shipName, "Pirate") == 0 ? KindPirateShip : KindStarship;
    SetName("");
    if (!loading) NameStarship(shipName);
    componentSet = std::make_unique<ComponentSet>();
    ComponentSetInit(componentSet.get(), HullComponentPlaces[hullClass], this);
    crewCapacity = HullCrewCapacity[hullClass];
    navigator = std::make_unique<Navigator>(this);
    if (!loading) NavigatorInit(navigator.get());
    navigator->heading = navigator->desiredHeading = Random(360) * 182;
    hailState = std::make_unique<HailState>();
    if (!loading) {
        PlayerAddStarship(player, this);
        ApplyTechAbilities(player, this);
        UpdateObjectBeneath();
        hailState->value = player ? static_cast<uint32_t>(player->speakerStyle) : 0;
    }
    if (owner != 0) {
        int32_t style = Random(3);
        if (!loading && player && style != player->playStyle && Random(3) == 0) style = player->playStyle;
        const int32_t mode = owner != 1 ? 2 : (ControlLevel > 0 ? 1 : 0);
        auto captain = std::make_unique<ShipCaptain>(mode, style);
        if (!loading && player && player->research) captain->researchStamp = player->research->itemsVersion;
        commander = std::move(captain);
        if (!loading) StarshipInitCrewMix();
    } else {
        commander = std::make_unique<PirateCaptain>(star);
    }
    ExperienceLevelCount();
    if (player && player->advantage == AdvantageCombat) StarshipResetCombatExperience(this);
    if (!loading && player && !player->human && UnitArtifactCount(player) &&
        (ComputerSkillTier(0) != 0 || Random(10) == 0))
        SpendArtifactsOnNewShip(player);
}

void Starship::SpendArtifactsOnNewShip(Player* player) {
    // Each code again only while the last try worked.
    const auto spend = [&](const char* code, int32_t times) {
        for (int32_t i = 0; i < times && UseArtifactByCode(player, this, code); ++i) {}
    };
    spend("BeGe", 2);
    spend("BeSh", 1);
    spend("BeAr", 1);
    spend("BeFi", 2);
    if (StarshipExperiencePercent(this) < 100) spend("Expe", 1);
}

Starship::~Starship() {
    lifeState = LifeBeingDestroyed;
    if (StarSystem* const system = GetStarSystem(starIndex)) StarSystemRemoveObject(system, this);
    Player* const player = GetPlayer(owner);
    if (!player) return;
    // A lost ship gives its errand back so another unit can take it.
    if (!GameResetting && kindFlags == KindStarship && commander && commander->mission != MissionNone)
        commander->SetMission(this, MissionNone, 0);
    PlayerRemoveStarship(player, this);
}

void Starship::NameStarship(const char* text) {
    if (!text || !*text) return;
    char full[96];
    if (std::strcmp(text, "Pirate") == 0) std::snprintf(full, sizeof full, "Pirate %s", HullClassNames[hullClass]);
    else std::snprintf(full, sizeof full, "%s %s", HullClassNames[hullClass], text);
    SetName(full);
}

void Starship::StarshipUpsizeHull() {
    if (hullClass >= HullClassCount - 1) return;
    ++hullClass;
    const char* const blank = std::strchr(GetName(), ' ');
    if (blank) {
        char rest[NameBufferSize];
        std::snprintf(rest, sizeof rest, "%s", blank + 1);
        NameStarship(rest);
    }
    if (componentSet) GrowComponentArray(componentSet.get(), 2);
    designFreeSpace = static_cast<uint8_t>(designFreeSpace + 2);
    const int32_t grown = HullCrewCapacity[hullClass] - crewCapacity;
    crewCapacity = HullCrewCapacity[hullClass];
    crewMix[CrewKinds - 1] = static_cast<uint8_t>(crewMix[CrewKinds - 1] + grown);
}

void Starship::StarshipInitCrewMix() {
    const Player* const player = GetPlayer(owner);
    if (owner == 0 || !commander) return;
    const int32_t cap = crewCapacity;
    std::memset(crewMix, 0, sizeof crewMix);
    crewMix[4] = static_cast<uint8_t>(cap);
    const int32_t tier = ComputerSkillTier(0);
    if (player && !player->human && tier != 0 && player->cash > CashForSkilledCrew) {
        int32_t s;
        if (WisdomPercent(player->research.get(), 0) < 90) {
            if (hullClass >= 2) s = cap / 4 + Random(cap / 4 + 1);
            else if (tier == 2) s = cap * 3 / 4 + Random(cap / 4 + 1);
            else s = cap / 2 + Random(cap / 2 + 1);
        } else {
            s = Random(6);
        }
        int32_t rest = cap - s;
        int32_t n = 0, e = 0, k = 0;
        if (rest > 0) {
            if (GetHostileCount(player->relations.get()) == 0) n = Random(6) + 2;
            else if (hullClass < 3) n = rest / 4 + Random(rest / 4 + 1);
            else if (tier == 2) n = rest * 3 / 4 + Random(rest / 4 + 1);
            else n = rest / 2 + Random(rest / 2 + 1);
            n = Capped(n, rest);
            rest -= n;
        }
        if (rest > 0) {
            e = Capped(tier == 2 ? Random(12) : Random(6), rest);
            rest -= e;
        }
        if (rest > 0) k = Capped(tier == 2 ? Random(6) : Random(3), rest);
        const int32_t mix[CrewKinds] = {s, e, k, n, cap - (s + e + k + n)};
        for (int32_t i = 0; i < CrewKinds; ++i) crewMix[i] = static_cast<uint8_t>(mix[i]);
    }
    lastPlanetBeneath = nullptr;
}

Starship* StarshipInit(const char* name, int8_t owner, int32_t star, int32_t x, int32_t y, int32_t hullClass,
                       uint16_t iconValue, uint8_t portrait) {
    auto* const ship = new Starship(name, owner, star, x, y, hullClass, iconValue, portrait);
    AddSpaceObject(ship);
    return ship;
}

Starship* AsStarship(SpaceObject* object) {
    return object && (object->kindFlags & KindStarship) ? static_cast<Starship*>(object) : nullptr;
}

int32_t Starship::GetCarriedCount() const { return componentSet ? PtrListCount(&componentSet->targets) : 0; }

void StarshipDockRequest(Starship* ship) {
    if (!ship) return;
    const Player* const player = GetPlayer(ship->owner);
    Commander* const commander = ship->commander.get();
    const SpaceObject* const beneath = GetPlanetBeneath(ship);
    if (!player || !player->human || !commander || !beneath || beneath->kindFlags != KindWorld ||
        beneath->owner != ship->owner)
        return;
    if (commander->mission == MissionNone) {
        if (commander->pendingMission == MissionNone) commander->SetMission(ship, 1, 0);  // Home
        return;
    }
    Navigator* const navigator = ship->navigator.get();
    if (!navigator || navigator->orderKind == 0 || navigator->orderKind == 2 || navigator->orderKind == 3) return;
    // Full stop, aimed at the hooked place.
    navigator->orderKind = NavOrderNone;
    if (const Destination* const hook = GetHookedObject()) navigator->destination = *hook;
}
