/*
 * Sets up the players of a new game from GalaxySeed: draws portraits, icon sets and name lists,
 * creates the players, adjusts how many share the human's philosophy, then hands out home worlds,
 * technologies and first units. The seed is set again before most steps, so the draws of one step
 * do not depend on how many numbers an earlier one used. The order matters because each step works
 * on what the previous ones created. Player 0 is set up as the dealer, and player 1 takes the
 * choices made for the new game.
 */
#include "shell/genesis.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/messages.h"
#include "engine/random.h"
#include "galaxy/name_lists.h"
#include "galaxy/object_list.h"
#include "galaxy/planets.h"
#include "galaxy/race_profiles.h"
#include "galaxy/ship_icons.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/world.h"
#include "players/dealer.h"
#include "players/player_services.h"
#include "players/player_technology.h"
#include "players/players.h"
#include "players/relations.h"
#include "players/speaker_styles.h"
#include "screens/view_state.h"
#include "shell/galaxy_generation.h"
#include "shell/home_planets.h"
#include "shell/new_game_settings.h"
#include "shell/new_game_setup.h"
#include "shell/star_planets.h"
#include "shell/starting_technologies.h"
#include "technology/component_candidates.h"
#include "technology/component_set.h"
#include "technology/technology_item.h"
#include "technology/unit_installs.h"

namespace {

GenesisDraws gLastDraws;

constexpr int32_t MaxIconSets = 12;
constexpr int32_t MaxNameLists = 12;

// Random(n) until a value not taken comes up; when every value is taken the marks are cleared
// first, so the loop always ends.
int32_t DrawUntaken(std::vector<bool>& taken, int32_t n) {
    // The vector must have n entries, or the loop could wait for a free value that Random(n)
    // cannot give. With n of 3 and value 1 taken, two calls return 0 and 2 in some order; the
    // third clears every mark, so from then on even the human's value can be drawn.
    if (n <= 0) return 0;
    if (std::all_of(taken.begin(), taken.end(), [](bool t) { return t; })) std::fill(taken.begin(), taken.end(), false);
    int32_t v;
    do v = Random(n);
    while (taken[static_cast<size_t>(v)]);
    taken[static_cast<size_t>(v)] = true;
    return v;
}

int32_t StyleAt(int32_t index) {
    const int32_t count = static_cast<int32_t>(AllowedSpeakerStyles.size());
    if (count == 0) return 0;
    // An index outside the list falls back to the first allowed style.
    return AllowedSpeakerStyles[static_cast<size_t>(index >= 0 && index < count ? index : 0)];
}

int32_t RandomStyle() { return StyleAt(Random(static_cast<int32_t>(AllowedSpeakerStyles.size()))); }

}  // namespace

GenesisDraws DrawGenesisChoices(int32_t playerCount, int32_t iconSets, int32_t nameLists) {
    GenesisDraws d;
    playerCount = std::clamp(playerCount, 0, MaxGenesisPlayers);
    // At least one set, so that the clamp below has a valid range and the marks have a slot for
    // the human's choice.
    iconSets = std::max(iconSets, 1);
    const int32_t human = std::clamp<int32_t>(GameShipIconSet, 0, iconSets - 1);
    std::vector<bool> takenIcons(static_cast<size_t>(iconSets), false);
    takenIcons[static_cast<size_t>(human)] = true;
    SetRandomSeed(GalaxySeed);
    // Player 1 uses no random number here; the human's set is marked as taken beforehand, so
    // others avoid it while free sets remain.
    for (int32_t p = 0; p < playerCount; ++p) d.iconSet[p] = p == 1 ? human : DrawUntaken(takenIcons, iconSets);

    const int32_t face = std::clamp<int32_t>(GameFace, 0, FaceChoices - 1);
    std::vector<bool> takenFaces(FaceChoices, false);
    takenFaces[static_cast<size_t>(face)] = true;
    SetRandomSeed(GalaxySeed);
    for (int32_t p = 0; p < playerCount; ++p) d.portrait[p] = p == 1 ? face : DrawUntaken(takenFaces, FaceChoices);

    const int32_t n = std::max(1, std::min(MaxNameLists, nameLists));
    const int32_t list = std::clamp<int32_t>(GameShipNameCategory, 0, n - 1);
    std::vector<bool> takenLists(static_cast<size_t>(n), false);
    takenLists[static_cast<size_t>(list)] = true;
    SetRandomSeed(GalaxySeed);
    // Player 0 gets no draw for a name list and keeps the default value; the drawing starts at
    // player 2.
    if (playerCount > 1) d.nameList[1] = list;
    for (int32_t p = 2; p < playerCount; ++p) d.nameList[p] = DrawUntaken(takenLists, n);
    return d;
}

void BalancePhilosophies() {
    SetRandomSeed(GalaxySeed);
    // Player 0 is left out, while the human counts both in this total and among those who share
    // the philosophy.
    const int32_t n = PlayerCount - 1;
    const Player* const human = GetPlayer(1);
    const int32_t h = GetPhilosophy(human ? human->relations.get() : nullptr);
    int32_t sameAsHuman = 0;
    for (int32_t p = 1; p < PlayerCount; ++p) {
        const Player* const player = GetPlayer(p);
        if (GetPhilosophy(player ? player->relations.get() : nullptr) == h) ++sameAsHuman;
    }
    // The share wanted is 80 to 100 percent on tier 0, 40 to 60 on tier 1 and 0 to 20 otherwise,
    // rounded down. With five players on tier 0 and a draw of 10, 90 * 5 / 100 gives 4.
    int32_t target;
    switch (ComputerSkillTier(0)) {
        case 0: target = (80 + Random(21)) * n / 100; break;
        case 1: target = (40 + Random(21)) * n / 100; break;
        default: target = Random(21) * n / 100; break;
    }
    int32_t diff = target - sameAsHuman;
    // Changes the lowest ids first and stops when the target is met. The human is never changed,
    // so with a target of 0 the difference ends at -1 and the loop stops at the last player
    // instead.
    for (int32_t p = 2; diff != 0 && p < PlayerCount; ++p) {
        Player* const player = GetPlayer(p);
        Relations* const relations = player ? player->relations.get() : nullptr;
        const int32_t mine = GetPhilosophy(relations);
        if (diff > 0 && mine != h) {
            SetPhilosophy(relations, h);
            --diff;
        } else if (diff < 0 && mine == h) {
            // Any value other than the human's will do: 1 if the human has 0, otherwise 0.
            SetPhilosophy(relations, h == 0 ? 1 : 0);
            ++diff;
        }
    }
}

void Genesis() {
    if (ShipIconSetCount() > MaxIconSets) FatalError("Genesis: Ship icons is greater than 12");
    gLastDraws = DrawGenesisChoices(PlayerCount, ShipIconSetCount(), ShipNameListSlots);
    SetRandomSeed(GalaxySeed);
    for (int32_t p = 0; p < PlayerCount; ++p)
        RaceProfileCreate(p, gLastDraws.portrait[p], gLastDraws.iconSet[p], 0, gLastDraws.nameList[p]);
    SetRandomSeed(GalaxySeed);
    for (int32_t p = 0; p < PlayerCount; ++p) {
        if (p == 0) DealerInit(RandomStyle());
        else if (p == 1) PlayerInit(1, 1, StyleAt(GameSpeakerStyle), 1, 0);
        else PlayerInit(p, p, RandomStyle(), 0, 0);
    }
    for (int32_t p = 0; p < PlayerCount; ++p) {
        GetPlayer(p)->iconSet = gLastDraws.iconSet[p];
        GetPlayer(p)->shipNameList = gLastDraws.nameList[p];
    }
    BalancePhilosophies();
    SetRandomSeed(GalaxySeed);
    // Homes and technologies come before the units: GiveStartingUnits does nothing without a world
    // and picks its equipment from what the player has researched.
    CreateHomeWorlds();
    GrantAllStartingTechnologies();
    // The starting units draw on from the technologies' draws: no new seed.
    for (int32_t p = 1; p < PlayerCount; ++p) {
        Player* const player = GetPlayer(p);
        GiveStartingUnits(player, static_cast<World*>(PlayerWorldAt(player, 0)));
    }
}

namespace {

int32_t SolStar() {
    for (int32_t s = 0; s < GetStarTableCount(); ++s)
        if (std::strcmp(StarSystemName(GetStarSystem(s)), "Sol") == 0) return s;
    // The same -1 that the other players pass to ChooseHomePlanet, so a galaxy without this star
    // is handled like their case.
    return -1;
}

// Tier 0 gives the human 5 and the others 3 or 4; tier 1 gives everyone 5; above that only a human
// at raw level 4 drops to 3 or 4. Random is called only in the varying cases, so the setting also
// shifts later draws.
int32_t HomeSize(const Player* player) {
    const int32_t raw = ComputerSkillTier(1);
    switch (ComputerSkillTier(0)) {
        case 0: return player->human ? 5 : 3 + Random(2);
        case 1: return 5;
        default: return raw == 4 && player->human ? 3 + Random(2) : 5;
    }
}

}  // namespace

void CreateHomeWorlds() {
    for (int32_t p = 1; p < GetPlayerIdLimit(); ++p) {
        Player* const player = GetPlayer(p);
        if (!player) continue;
        auto* const planet = dynamic_cast<Planet*>(ChooseHomePlanet(1, p == 1 ? SolStar() : -1));
        // A player for whom no planet is found is passed over and gets no starting cash, focus or
        // hook either.
        if (!planet) continue;
        PlanetRecord& record = planet->Record();
        record.sizeIndex = static_cast<int16_t>(HomeSize(player));
        if (record.planetType != 1) {
            // The type counts follow the change of type, so their totals still match the planets.
            if (record.planetType >= 0 && record.planetType < PlanetTypes) --PlanetTypeCounts[record.planetType];
            record.planetType = 1;
            ++PlanetTypeCounts[1];
        }
        // Raises low values only: 1 becomes 4 and 3 becomes 12, while 0 stays 0 and 4 or more is
        // left alone.
        if (record.yearlyValue < 4) record.yearlyValue = static_cast<int16_t>(record.yearlyValue * 4);
        const int32_t capacity = PlanetSizeValue(record.sizeIndex, record.planetType);
        // The world starts up to 39 below capacity, so 200 with a draw of 15 gives 185. The human
        // on tier 0 starts at full capacity.
        const int32_t r = player->human && ComputerSkillTier(0) == 0 ? 0 : Random(40);
        // The world takes the planet's place on its record.
        World* const world =
            WorldInit(static_cast<int8_t>(p), static_cast<int8_t>(player->raceProfile), record.index, capacity - r, 0);
        if (!world) continue;
        int32_t x = 0, y = 0;
        world->GetPosition(&x, &y);
        const int32_t star = world->GetStarIndex();
        player->cash += StartingCash(player);
        if (p == 1) CenterViewOnObject(world);
        Destination place;
        place.object = world;
        place.serial = 1;
        place.x = x;
        place.y = y;
        place.star = star;
        SetPlayerFocusUnit(player, world);
        SetHook(player, place);
    }
}

// Skill works in opposite directions: at skill 1 a human without the starship advantage gets 2000
// + 3000 = 5000 and a computer player 2000 + 1000 = 3000; at skill 4 they get 2000 and 6000. The
// advantage adds 1000 to either.
int32_t StartingCash(const Player* player) {
    if (!player) return 0;
    const int32_t skill = ComputerSkillTier(1);
    if (player->human) return 2000 + (ChosenAdvantage == AdvantageStarship ? 1000 : 0) + (4 - skill) * 1000;
    return 2000 + (player->advantage == AdvantageStarship ? 1000 : 0) + skill * 1000;
}

void GiveStartingUnits(Player* player, World* home) {
    if (!player || !home) return;
    AddComponentByCode(home->componentSet.get(), BestGeneratorCode(player), 0, 0, 0);
    AddComponentByCode(home->componentSet.get(), BestComputerCode(player), 0, 0, 0);
    InstallOnUnitAt(FindTechnologyItem(BestTechOfKind(player, "Por1", nullptr)), home, 0);
    const char* equipment = PickCandidateFromListB(player->research.get(), 99, 0, nullptr);
    // "PaRo" is the last resort: if list B offers nothing or only that, a different pick from list
    // C replaces it, and if both lists are empty it is used anyway.
    if (!equipment || std::strcmp(equipment, "PaRo") == 0) {
        const char* const other = PickCandidateFromListC(player->research.get(), 99, 0, nullptr);
        if (other && std::strcmp(other, "PaRo") != 0) equipment = other;
    }
    if (!equipment) equipment = "PaRo";
    const TechnologyItem* const kit = FindTechnologyItem(equipment);
    InstallOnUnitAt(kit, home, 0);
    SpaceObject* const scout = InstallOnUnitAt(FindTechnologyItem(BestTechOfKind(player, "ScSh", nullptr)), home, 0);
    // Skipped when the install returned nothing or home itself, which already has the kit.
    if (scout && scout != home) InstallOnUnitAt(kit, scout, 0);
}

const GenesisDraws& LastGenesisDraws() { return gLastDraws; }
