/*
 * Builds the text a world shows in the status area and its one-line ratings. World's two overrides
 * at the end hand over to free functions, which work out ratings, population and income afresh on
 * each call. The status text goes into the shared InfoTextLines array and the caller gets only a
 * line count, while the one-line text goes into a buffer held by the world itself.
 */
#include "galaxy/world_texts.h"

#include <cstdio>

#include "galaxy/personnel.h"
#include "galaxy/star_systems.h"
#include "galaxy/system_value.h"
#include "galaxy/world.h"
#include "players/players.h"
#include "players/relations.h"
#include "shell/frame_state.h"
#include "shell/game.h"
#include "technology/component_set.h"

namespace {

// Integer division drops fractions: an output of 1599 rates 99%, 800 rates 50%. Nothing caps the
// result, so 3200 shows as 200%.
int32_t ResearchRating(const World* w) { return WorldRating(WorldResearchOutput(w, 0)); }
int32_t ProductionRating(const World* w) { return WorldRating(WorldProductionOutput(w, 0) / WorldProductionScale); }
int32_t SecurityRating(const World* w) { return WorldRating(w->PeopleOutput(2)); }
int32_t NavalRating(World* w) { return WorldRating(w->GetNavalRating()); }

}  // namespace

// Skilled people are found as the total less the Unskilled. With a system value of 100, 40 people
// of whom 10 are Unskilled, and 5 facilities, the net is 100 - 30 - 10 = 60. The result can be
// negative.
int32_t WorldNetIncome(World* world) {
    int32_t net = StarSystemValue(GetStarSystem(world->GetStarIndex()), 1, 1);
    net -= world->PopulationCount() - world->population.count[PersonnelUnskilled];
    if (const ComponentSet* const set = world->componentSet.get()) net -= 2 * (set->research + set->production);
    return net;
}

// The ally is looked up in the human player's relations, not the owner's; a viewer without
// relations gets no full view.
bool WorldFullView(const World* world) {
    if (ShowStatistics || world->owner == HumanPlayerId) return true;
    const Player* const viewer = GetPlayer(HumanPlayerId);
    return viewer && viewer->relations && GetAllyId(viewer->relations.get()) == world->owner;
}

int32_t WorldInfoText(World* world) {
    if (!world->commander) return 0;
    // The qualified call reaches the planet's own text; a plain GetInfoText() would come back here
    // through World's override and recurse.
    if (!ShowStatistics && !WorldSeenBy(world, HumanPlayerId)) return world->Planet::GetInfoText();
    int32_t lines = 0;
    // Each call fills the next entry and advances the count, so `lines` is also the return value:
    // six lines, or seven with the income line.
    const auto line = [&](const char* format, auto... values) {
        std::snprintf(InfoTextLines[lines++], InfoTextLineSize, format, values...);
    };
    if (IsDisrupted(world)) line("In Limbo    Integrity: %d%%", world->GetCondition());
    else line("Integrity: %d%%", world->GetCondition());
    const int32_t people = world->PopulationCount();
    // Growth is shown only below the limit. The planet type doubles as the number of years per
    // growth step, so type 3 with a growth of 2 reads "(2/3 years)", and type 1 gets the shorter
    // "/year" form.
    const int32_t limit = PlanetSizeValue(world->SizeIndex(), world->PlanetType());
    if (people >= limit) line("Population: %d/%d", people, limit);
    else if (world->PlanetType() == 1) line("Population: %d/%d (%d/year)", people, limit, WorldGrowthAmount(world));
    else line("Population: %d/%d (%d/%d years)", people, limit, WorldGrowthAmount(world), world->PlanetType());
    const int32_t* const count = world->population.count;
    // Kind 4 comes first, then 0 to 3. Kinds 0 to 3 carry the same tab codes, in the same order,
    // as the four ratings on the next line.
    line("\t009%d`  \t000%d`  \t022%d`  \t008%d`  \t012%d`", count[4], count[0], count[1], count[2], count[3]);
    line("Ratings: \t000%d%% \t022%d%% \t008%d%% \t012%d%%", ResearchRating(world), ProductionRating(world),
         SecurityRating(world), NavalRating(world));
    if (WorldFullView(world)) {
        const int32_t net = WorldNetIncome(world);
        // The sign is printed by hand so that it stands before the dollar: -15 gives "-$15".
        if (net < 0) line("Nets -$%d/year", -net);
        else line("Nets $%d/year", net);
    }
    const PlanetRecord& record = world->Record();
    line("%s Type-%c Major %s", PlanetSizeName(record.sizeIndex), PlanetTypeLetter(record.planetType),
         PlanetHazardName(record.hazard));
    line("Sensor Level %d", world->componentSet ? world->componentSet->sensorValue : 0);
    return lines;
}

// Either mode overwrites the same buffer in the world, so a returned pointer shows the new text
// after the next call for that world.
const char* WorldRatingsText(World* world, int32_t mode) {
    if (mode == 3)
        std::snprintf(world->ratingsText, sizeof world->ratingsText, "\t000%3d%% \t022%3d%% \t008%3d%% \t012%3d%%",
                      ResearchRating(world), ProductionRating(world), SecurityRating(world), NavalRating(world));
    else std::snprintf(world->ratingsText, sizeof world->ratingsText, "%s", QueueTitleText(&world->productionQueue));
    return world->ratingsText;
}

int32_t World::GetInfoText() { return WorldInfoText(this); }

const char* World::GetMissionText() { return WorldRatingsText(this, 0); }
