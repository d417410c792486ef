/*
 * Writes a starship's status lines and its one-line mission text. The status lines go into the
 * shared InfoTextLines, so the next writer there replaces them; the mission text goes into a
 * buffer in the ship itself. Both take their crew figures from CrewRatings.
 */
#include "galaxy/starship_texts.h"

#include <algorithm>
#include <cstdio>

#include "command/commander.h"
#include "command/mission_texts.h"
#include "galaxy/personnel.h"
#include "galaxy/star_systems.h"
#include "galaxy/stars.h"
#include "galaxy/starship.h"
#include "galaxy/starship_crew.h"
#include "galaxy/starship_experience.h"
#include "players/players.h"
#include "shell/game.h"
#include "technology/artifacts.h"

namespace {

// The empty answer when there is no ship, or no player for its owner, so callers get a string and
// not null.
char gNoText[1];

// Research is printed as it comes; the other three go through Percent first.
struct Ratings {
    int32_t research;                      // 0..20
    int32_t engineering, security, naval;  // 0..1600
};

Ratings CrewRatings(const Starship* ship) {
    // A hull class outside the table, or one without crew capacity, gives all zeros, and the
    // rating functions are not called.
    if (ship->hullClass < 0 || ship->hullClass >= HullClassCount || HullCrewCapacity[ship->hullClass] <= 0) return {};
    return {StarshipResearchRating(ship), StarshipEngineeringRating(ship), StarshipSecurityRating(ship),
            StarshipNavalRating(ship)};
}

// Rounds down: 800 gives 50, 1599 gives 99.
int32_t Percent(int32_t rating) { return rating * 100 / 1600; }

int32_t AllyOf(const Player* player) { return player && player->relations ? GetAllyId(player->relations.get()) : 0; }

}  // namespace

int32_t StarshipInfoText(Starship* ship) {
    if (!ship || !ship->commander) return 0;
    const Player* const human = GetPlayer(HumanPlayerId);
    // Owner 0 is ruled out before the ally test, because AllyOf can also answer 0 and a pirate
    // ship would then match.
    const bool full = human && human->relations &&
                      (ship->owner == HumanPlayerId || (ship->owner != 0 && ship->owner == AllyOf(human)));
    int32_t n = 0;
    // Each call takes the next line and counts it, so skipped optional lines leave no gap and n
    // ends as the number to return.
    auto line = [&n](const char* format, auto... values) {
        std::snprintf(InfoTextLines[n++], InfoTextLineSize, format, values...);
    };
    if (ship->owner == 1) line("%s fleet", OrdinalText(ship));
    line(IsDisrupted(ship) ? "In Limbo    Integrity: %d%%" : "Integrity: %d%%", ship->GetCondition());
    int32_t total = 0;
    for (const int32_t k : ship->crew) total += k;
    line("Crew: %d/%d", total, ship->crewCapacity);
    // The fifth crew kind is printed first, then kinds 0 to 3.
    line("\t009%d`  \t000%d`  \t022%d`  \t008%d`  \t012%d`", ship->crew[4], ship->crew[0], ship->crew[1], ship->crew[2],
         ship->crew[3]);
    const Ratings r = CrewRatings(ship);
    // The ability adds a tenth to the engineering shown: 800 becomes 880, printed as 55%.
    const int32_t engineering = r.engineering + (UnitHoldsAbility(ship, "#sce") ? r.engineering / 10 : 0);
    line("Ratings: \t000%d%% \t022%d%% \t008%d%% \t012%d%%", r.research, Percent(engineering), Percent(r.security),
         Percent(r.naval));
    line("Combat Experience: %d%%", StarshipExperiencePercent(ship));
    if (ship->resourcesAboard != 0 && full) line("Resources aboard: $%d", static_cast<int32_t>(ship->resourcesAboard));
    return n;
}

const char* StarshipMissionText(Starship* ship, int32_t mode) {
    gNoText[0] = 0;
    if (!ship) return gNoText;
    char* const text = ship->missionText;
    const size_t size = sizeof ship->missionText;
    // Emptied before the tests below, so an early return hands back no text from an earlier call.
    text[0] = 0;
    if (ship->owner == 0) return text;
    const Player* const owner = GetPlayer(ship->owner);
    if (!owner) return gNoText;
    if (mode == 0) {
        const Commander* const c = ship->commander.get();
        const char* described = "";
        if (c && c->pendingMission != 0) described = DescribeMission(c->pendingMission, ship, nullptr, 3, nullptr);
        // A pending mission whose description comes out empty also falls back to the current one.
        if (!*described && c && c->mission != 0) described = DescribeMission(c->mission, ship, nullptr, 0, nullptr);
        std::snprintf(text, size, "%s", *described ? described : "No mission");
    } else if (mode == 1) {
        std::snprintf(text, size, "%s System", StarSystemName(GetStarSystem(ship->starIndex)));
    } else if (mode == 2) {
        const int32_t star = owner->hook.star;
        const StarSystem* const system = GetStarSystem(star);
        // Without a system for the hooked star there is no distance to name, and the text stays
        // empty.
        if (!system) return text;
        const int32_t parsecs = StarDistance(ship->starIndex, star);
        if (parsecs == 1) std::snprintf(text, size, "1 Parsec from %s", StarSystemName(system));
        else std::snprintf(text, size, "%d Parsecs from %s", parsecs, StarSystemName(system));
    } else {
        const Ratings r = CrewRatings(ship);
        std::snprintf(text, size, "\t000%3d%% \t022%3d%% \t008%3d%% \t012%3d%% (Exp %3d%%)", r.research,
                      Percent(r.engineering), Percent(r.security), Percent(r.naval), StarshipExperiencePercent(ship));
    }
    return text;
}

int32_t Starship::GetInfoText() { return StarshipInfoText(this); }

const char* Starship::GetMissionText() { return StarshipMissionText(this, 0); }
