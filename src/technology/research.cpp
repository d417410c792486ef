/*
 * Carries one player's research from the choice of a project to its discovery and on to the next
 * age. A step recomputes the points from the player's worlds, refreshes the age laboratories, lets
 * the computer pick when no project is set, and otherwise adds the points to progress until the
 * breakthrough mark or the cost is reached. Progress sits in the ResearchState while a project
 * runs and in storedProgress, indexed by technology serial, while it is set aside. Research
 * artifacts open and close technologies, and the later functions estimate durations and vet loaded
 * data.
 */
#include "technology/research.h"

#include <cstdio>
#include <cstring>

#include "engine/pixel_format.h"
#include "engine/random.h"
#include "engine/strings.h"
#include "galaxy/build_queue.h"
#include "galaxy/planets.h"
#include "galaxy/race_names.h"
#include "galaxy/star_systems.h"
#include "galaxy/world.h"
#include "players/player_colours.h"
#include "players/player_facts.h"
#include "players/player_names.h"
#include "players/players.h"
#include "screens/news.h"
#include "shell/attention_cycle.h"
#include "shell/calendar.h"
#include "shell/game.h"
#include "shell/game_options.h"
#include "shell/game_update.h"
#include "shell/new_game_setup.h"
#include "shell/prompts.h"
#include "shell/sound_table.h"
#include "shell/tips.h"
#include "technology/artifacts.h"
#include "technology/component_candidates.h"
#include "technology/research_choice.h"
#include "technology/research_state.h"
#include "technology/tech_ages.h"
#include "technology/technology.h"
#include "technology/technology_item.h"

namespace {

constexpr int32_t SoundTada = 14;
constexpr int32_t SoundMsg = 3;
// ageDiscoveries must reach this, together with 100 percent wisdom, before UpdateAgeLaboratories
// makes the laboratory item known.
constexpr int32_t AgeDiscoveriesForLab = 15;

int32_t TechCount(const ResearchState* research) { return static_cast<int32_t>(research->techStates.size()); }

// The index must fit this player's state array and also name a technology in the table, since
// SelectResearchProject reads both without another check.
bool ValidIndex(const ResearchState* research, int32_t index) {
    return index >= 0 && index < TechCount(research) && TechnologyByIndex(index);
}

Player* OwnerOf(const ResearchState* research) { return GetPlayer(research->playerId); }

// A missing player counts as age 0, so the laboratory functions then answer with first-age values.
int32_t AgeOf(const ResearchState* research) {
    const Player* const player = OwnerOf(research);
    return player ? player->age : 0;
}

// -2 means not looked up yet and -1 means looked up but not found. A failed lookup is remembered
// too, so the technologies must be in place before the first call.
int32_t UpgrIndex() {
    static int32_t cached = -2;
    if (cached == -2) {
        const Technology* const t = FindTechnology("Upgr");
        cached = t ? t->serial : -1;
    }
    return cached;
}

// Groups count from 1 while the array counts from 0. The order is in the low six bits; the mask
// drops the higher ones, such as the 0x80 flag that the project choice tests on entry 7.
int32_t GroupOrderValue(const ResearchState* research, int32_t group) {
    if (group < 1 || group > MaxTechnologyGroup) return 0;
    return research->groupOrder[group - 1] & 0x3F;
}

// While a new game is built and once it is over: no news, no computer choices.
bool GameQuiet() { return GameStarting != 0 || GameOverFlag != 0; }

bool InNormalLife(const SpaceObject* object) { return object && object->lifeState == LifeNormal; }

// The item state of the age's laboratory, through its code.
uint8_t* LaboratoryState(ResearchState* research) {
    const TechnologyItem* const item = FindTechnologyItem(NextAgeLaboratoryCode(research));
    if (!item || item->serial < 0 || item->serial >= static_cast<int32_t>(research->itemStates.size())) return nullptr;
    // Points into the vector itself, so it holds only as long as itemStates is not resized.
    return &research->itemStates[item->serial];
}

}  // namespace

// Each step of the group's order value adds half the base cost. With a base of 400 and an order
// value of 3, 3 * 50 * 400 / 100 adds 600 and the project costs 1000. Group 0 pays the base cost.
int32_t ProjectCost(const ResearchState* research, const Technology* t) {
    int32_t cost = ResearchCostFor(t);
    if (t->group != 0) cost += GroupOrderValue(research, t->group) * 50 * cost / 100;
    return cost;
}

// Cost and progress keep their old values here, so whoever sets the next project must fill both
// again, as SelectResearchProject does. A second call finds no project and changes nothing.
void SuspendResearchProject(ResearchState* research) {
    if (!research || !research->project) return;
    const int32_t index = research->project->serial;
    if (index >= 0 && index < static_cast<int32_t>(research->storedProgress.size()))
        research->storedProgress[index] = research->progress;
    research->project = nullptr;
}

// A non-zero take empties the slot, so the points move into the running project and cannot be used
// twice; 0 only looks. An index outside the array reads as 0.
int32_t TakeStoredProgress(ResearchState* research, int32_t index, int32_t take) {
    if (!research || index < 0 || index >= static_cast<int32_t>(research->storedProgress.size())) return 0;
    const int32_t stored = research->storedProgress[index];
    if (take) research->storedProgress[index] = 0;
    return stored;
}

void SelectResearchProject(ResearchState* research, int32_t index) {
    if (!research || !ValidIndex(research, index) || research->techStates[index] != TechAvailable) return;
    Technology* const t = TechnologyByIndex(index);
    // Has to run before progress is overwritten below. Picking the project already under way keeps
    // its points: they go into its slot here and come straight back out.
    SuspendResearchProject(research);
    ++research->stateVersion;
    research->project = t;
    research->cost = ProjectCost(research, t);
    research->progress = TakeStoredProgress(research, index, 1);
    const int32_t r = Random(1000);
    // With a cost of 1000 the mark lies at 250 on a lucky draw and at 2000 otherwise. The high
    // mark keeps breakthroughs out of the way, because the project finishes at 1000 first unless
    // one step leaps from below 1000 to 2000 or more.
    research->breakthroughMark = r <= research->breakthroughChance ? research->cost >> 2 : research->cost * 2;
    const Player* const player = OwnerOf(research);
    if (player && player->human && (PromptWaiting || PromptState.state != PromptIdle) && AttentionKind == 2)
        AdvanceToNextPrompt(1);
}

// A null, empty or unknown code leaves the current project as it is.
void SelectResearchProjectByCode(ResearchState* research, const char* code) {
    const Technology* const t = code && *code ? FindTechnology(code) : nullptr;
    if (t) SelectResearchProject(research, t->serial);
}

void ComputeResearchPoints(ResearchState* research) {
    if (!research) return;
    int32_t points = 0;
    if (const Player* const player = OwnerOf(research)) {
        for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
            // The cast gives null for an object that is not a World, and InNormalLife turns null
            // away. A colony adds nothing until its countdown has reached 0.
            const World* const world = dynamic_cast<const World*>(PlayerWorldAt(player, i));
            if (InNormalLife(world) && world->colonyCountdown == 0) points += WorldResearchOutput(world, 0);
        }
    }
    research->points = points;
    research->pointsCopy = points;
}

// Brings points and laboratories up to date between steps without spending points or choosing a
// project.
void RecomputeResearch(ResearchState* research) {
    ComputeResearchPoints(research);
    UpdateAgeLaboratories(research);
}

// Points come first because the later parts spend them, and the laboratories are refreshed before
// the project is looked at, so an age reached here already counts in the choice below.
int32_t ResearchStep(ResearchState* research) {
    if (!research) return ResearchNothing;
    ComputeResearchPoints(research);
    research->stepByte = 0;
    UpdateAgeLaboratories(research);
    const Technology* const project = research->project;
    // The human picks in the Research Projects popup, unless AutoPlay hands the human to the computer.
    const bool computerPicks = research->playerId != 1 || AutoPlay != 0;
    // While ageDiscoveries is below 5, the computer gives up a weapon project whose order value is
    // above 2, which means a surcharge of 150 percent or more. The empty project then leads into
    // the choice below.
    if (computerPicks && project && research->ageDiscoveries < 5 && project->category == "Weapon" &&
        project->group != 0 && GroupOrderValue(research, project->group) > 2)
        research->project = nullptr;
    // Returns before any points are added, so a month that picks a project does not advance it. In
    // a quiet game nothing is picked and the step carries on without a project.
    if (!research->project && computerPicks && !GameQuiet())
        return ChooseResearchProject(research) ? ResearchChoseProject : ResearchNothing;
    if (research->project) {
        research->progress += research->points;
        // Tested before the full cost, so a single large step that passes both still counts as a
        // breakthrough.
        if (research->progress >= research->breakthroughMark) {
            DiscoverTechnology(research, research->project->code, 1, 0, 0);
            return ResearchBreakthrough;
        }
        if (research->progress >= research->cost) {
            DiscoverTechnology(research, research->project->code, 0, 0, 0);
            return ResearchFinished;
        }
    }
    // Reached only when nothing was discovered in this step, with or without a project running.
    if (AreTipsOn() && research->playerId == 1 && CanBuildAgeLaboratory(research)) QueueTip(11, 1);
    return ResearchNothing;
}

// Age 0 needs one laboratory, age 1 needs two, and age 2 or later needs three.
int32_t LaboratoriesNeeded(const ResearchState* research) {
    const int32_t age = research ? AgeOf(research) : 0;
    return age >= 2 ? 3 : age + 1;
}

const char* NextAgeLaboratoryCode(const ResearchState* research) {
    static const char* const Codes[4] = {"FuWo", "AmWo", "SiWo", "SiWo"};
    const int32_t age = research ? AgeOf(research) : 0;
    // Ages 2 and 3 share a code, and an age outside 0 to 3 falls back to the last entry.
    return Codes[age < 0 || age > 3 ? 3 : age];
}

int32_t CanBuildAgeLaboratory(const ResearchState* research) {
    if (!research || research->labsBuilt >= LaboratoriesNeeded(research)) return 0;
    // Wisdom is tested again although the item state below depends on it too, because a known item
    // stays known if the percentage later drops.
    if (CurrentWisdomPercent(research) < 100) return 0;
    const TechnologyItem* const item = FindTechnologyItem(NextAgeLaboratoryCode(research));
    if (!item || item->serial >= static_cast<int32_t>(research->itemStates.size()) ||
        research->itemStates[item->serial] == ItemUnknown)
        return 0;
    // One laboratory on order at a time across the player's worlds.
    const Player* const player = OwnerOf(research);
    for (int32_t i = 0; i < PlayerWorldCount(player); ++i) {
        // IsKind settles the type before the static_cast below. Worlds that are not in a normal
        // state are passed over, so their queues do not block an order.
        const SpaceObject* const world = PlayerWorldAt(player, i);
        if (world && IsKind(world, "World") && IsStateNormal(world) &&
            CountQueuedItemsWithCode(static_cast<const World*>(world), item->Code()))
            return 0;
    }
    return 1;
}

void UpdateAgeLaboratories(ResearchState* research) {
    if (!research) return;
    const int32_t age = AgeOf(research);
    // From age 3, or from the last age of this game, there is no further age to build towards.
    if (age >= LastAge() || age > 2) return;
    // Fetched before ReachNextAge, because the code depends on the player's age: looked up
    // afterwards it would name the laboratory of the new age, and the wrong item would be
    // withdrawn.
    uint8_t* const lab = LaboratoryState(research);
    // Moves the item only from unknown to known, so itemsVersion rises once and not at every later
    // call.
    if (lab && CurrentWisdomPercent(research) == 100 && research->ageDiscoveries >= AgeDiscoveriesForLab &&
        *lab == ItemUnknown) {
        *lab = ItemKnown;
        ++research->itemsVersion;
    }
    // The count must match exactly: one at age 0, two at age 1, three at age 2.
    if (research->labsBuilt == LaboratoriesNeeded(research)) {
        ReachNextAge(research);
        // The laboratory of the age just left is not buildable any more.
        if (lab) *lab = ItemUnknown;
    }
}

void ReachNextAge(ResearchState* research) {
    Player* const player = research ? OwnerOf(research) : nullptr;
    if (!player || player->age >= 3 || player->age > LastAge()) return;
    // Raised before the update and the messages, so that all of them see the new age.
    ++player->age;
    UpdateAvailableTechnologies(research);
    char text[EventLineTextSize];
    if (player->id == HumanPlayerId) {
        PlayGameSound(SoundTada);
        std::snprintf(text, sizeof text, "%s: Reached the %s!", CurrentDateText(), AgeName(player->age, 1));
        QueueEventMessage(text, PlayerColour(player->id, -1), UiColours[Grey], 31, 1, nullptr);
        return;
    }
    const Player* const human = GetPlayer(HumanPlayerId);
    // The rival's age has already changed by now; without a spy only the human's sound and message
    // are left out.
    if (!human || !human->relations || !SpiesOn(human->relations.get(), player->id)) return;
    PlayGameSound(SoundMsg);
    std::snprintf(text, sizeof text, "%s: %s reached the %s!", CurrentDateText(), PlayerRaceName(player, 1),
                  AgeName(player->age, 1));
    QueueEventMessage(text, PlayerColour(HumanPlayerId, -1), UiColours[Grey], 0, 1, nullptr);
}

int32_t LabsBuilt(ResearchState* research, int32_t value) {
    if (!research) return 0;
    // Kept in one byte, so a value above 255 wraps: 256 is stored and returned as 0.
    if (value != -1) research->labsBuilt = static_cast<uint8_t>(value);
    return research->labsBuilt;
}

void AddWisdom(ResearchState* research, int32_t amount) {
    if (!research) return;
    // Any amount other than 2 counts as 1, including 0 and negative values. Both counters move by
    // the same steps.
    const int32_t steps = amount == 2 ? 2 : 1;
    research->wisdom = static_cast<int16_t>(research->wisdom + steps);
    research->wisdomTotal = static_cast<int16_t>(research->wisdomTotal + steps);
}

int32_t CurrentWisdomPercent(const ResearchState* research) { return WisdomPercent(research, GetPlanetRecordCount()); }

void OnResearchArtifactGained(ResearchState* research) {
    if (!research) return;
    // Holds the count before this artifact, so the technologies are opened for the first one only
    // and further artifacts just add to the count.
    const int16_t before = research->researchArtifacts++;
    const int32_t upgr = UpgrIndex();
    if (before != 0 || upgr < 0 || upgr >= TechCount(research)) return;
    research->techStates[upgr] = TechSuperseded;
    ++research->stateVersion;
    const Player* const player = OwnerOf(research);
    if (!player) return;
    // The last index is left out, as in the loop of OnResearchArtifactLost and in the computer's
    // choice.
    for (int32_t i = 0; i + 1 < TechCount(research); ++i) {
        const Technology* const t = TechnologyByIndex(i);
        if (!t || t->age > player->age || !PrerequisitesDiscovered(research, i)) continue;
        research->techStates[i] = TechAvailable;
        // Has to move together with techStates: ResearchStateLoadValid recounts the available
        // entries and refuses a mismatch, and NthTechnologyInState uses the count as its bound.
        ++research->availableCount;
    }
}

void OnResearchArtifactLost(ResearchState* research) {
    if (!research) return;
    // The count stops at 0. While artifacts remain, nothing is closed.
    if (research->researchArtifacts > 0) --research->researchArtifacts;
    if (research->researchArtifacts > 0) return;
    const int32_t upgr = UpgrIndex();
    if (upgr < 0 || upgr >= TechCount(research)) return;
    // Withdrawn before the loop, so RequirementsDiscovered judges each technology without it.
    research->techStates[upgr] = TechUnknown;
    ++research->stateVersion;
    if (!OwnerOf(research)) return;
    for (int32_t i = 0; i + 1 < TechCount(research); ++i) {
        const Technology* const t = TechnologyByIndex(i);
        // Touches only available technologies whose requirements now fail; discovered ones are
        // kept.
        if (!t || research->techStates[i] != TechAvailable || RequirementsDiscovered(research, t)) continue;
        research->techStates[i] = TechUnknown;
        --research->availableCount;
    }
}

int32_t ResearchArtifactCount(const ResearchState* research) { return research ? research->researchArtifacts : 0; }

void MarkTechnologyItemKnown(ResearchState* research, int32_t itemIndex) {
    if (!research || !TechnologyItemByIndex(itemIndex) ||
        itemIndex >= static_cast<int32_t>(research->itemStates.size()))
        return;
    // A repeated call ends here, so the version and the component candidates change once per item
    // and a state beyond ItemKnown is not lowered.
    if (research->itemStates[itemIndex] != ItemUnknown) return;
    research->itemStates[itemIndex] = ItemKnown;
    ++research->itemsVersion;
    UpdateComponentCandidates(research, itemIndex, 1);
}

int32_t TechnologyItemKnownValue(const ResearchState* research, int32_t itemIndex) {
    if (!research || itemIndex < 0 || itemIndex >= static_cast<int32_t>(research->itemStates.size())) return 0;
    return research->itemStates[itemIndex];
}

int32_t KnowsTechnologyItem(const ResearchState* research, int32_t itemIndex) {
    if (!TechnologyItemByIndex(itemIndex)) return 0;
    // States above ItemKnown count as known as well.
    return TechnologyItemKnownValue(research, itemIndex) >= ItemKnown ? 1 : 0;
}

int32_t NthTechnologyInState(const ResearchState* research, int32_t n, int32_t s) {
    if (!research || n < 0) return -1;
    const int32_t m = s < 0 ? -s : s;
    const uint32_t count = m == 1 ? research->availableCount : research->discoveredCount;
    // The stored count is the bound, not a scan, so a count that is too low would hide the last
    // matches.
    if (static_cast<uint32_t>(n) >= count) return -1;
    int32_t seen = 0;
    for (int32_t i = 0; i < TechCount(research); ++i) {
        const uint8_t state = research->techStates[i];
        const bool match = state == m || (s < 0 && state > m && state != TechObsolete);
        // seen rises on matches only. With n = 1 the first match raises it from 0 to 1 and the
        // second one is returned.
        if (match && seen++ == n) return i;
    }
    return -1;
}

int32_t SpecialtyResearchBonus(const ResearchState* research, int32_t points, const Technology* t) {
    const Player* const player = research ? OwnerOf(research) : nullptr;
    if (!player || !t) return points;
    static const char* const Categories[5][2] = {
        {"Computer", "#cos"}, {"Shield", "#shs"}, {"Armor", "#ars"}, {"Drive", "#drs"}, {"Generator", "#ges"}};
    static const char* const Classes[9][2] = {{"Gun", "#gus"},      {"Bolt", "#bos"}, {"Fighter", "#fis"},
                                              {"Standoff", "#sts"}, {"Beam", "#bes"}, {"Missile", "#mis"},
                                              {"Torp", "#tos"},     {"Wave", "#was"}, {"Rays", "#ras"}};
    const char* ability = nullptr;
    for (const auto& row : Categories)
        if (t->category == row[0]) ability = row[1];
    // Weapon technologies are told apart by the class of their item, so the item is looked up only
    // when the category matched nothing.
    if (!ability) {
        if (const TechnologyItem* const item = FindTechnologyItem(t->code)) {
            for (const auto& row : Classes)
                if (std::strcmp(item->ClassName(), row[0]) == 0) ability = row[1];
        }
    }
    // A fitting ability adds a quarter, rounded down: 90 points become 112.
    if (ability && HasSpecialAbility(player, FindSpecialAbility(ability))) return points + (points >> 2);
    return points;
}

int32_t AgedResearchPoints(int32_t points, int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(TechDiscoveryStamps.size())) return points;
    const uint32_t stamp = TechDiscoveryStamps[index];
    if (stamp == 0) return points;
    // A stamp is the discovery date plus 1, which leaves 0 free for never discovered; 60 date
    // units make a year. With stamp 601 at date 1800, 1200 / 60 gives 20 years, and 50 points
    // shrink to 40.
    const uint32_t years = (GetCurrentDate() - (stamp - 1)) / 60;
    if (years < 10) return points;
    const int32_t p = years > 50 ? 50 : static_cast<int32_t>(years);
    const int32_t aged = points - points * p / 100;
    // The loss stops at 50 percent, so positive points stay positive. A result of 0 comes from 0
    // points and is returned as 1.
    return aged == 0 ? 1 : aged;
}

int32_t EstimateResearchMonths(const ResearchState* research, const Technology* t) {
    if (!research || !t || research->points == 0) return 99999;
    const int32_t rate = AgedResearchPoints(SpecialtyResearchBonus(research, research->points, t), t->serial);
    if (rate <= 0) return 99999;
    // The running project is measured by its own cost and progress, because its stored slot was
    // emptied when it was selected.
    if (t == research->project) return RoundedDivide(research->cost - research->progress, rate);
    const int32_t stored = t->serial >= 0 && t->serial < static_cast<int32_t>(research->storedProgress.size())
                               ? research->storedProgress[t->serial]
                               : 0;
    // With a cost of 1000, 200 points stored and a rate of 100, 800 points remain, which is 8
    // months.
    return RoundedDivide(ProjectCost(research, t) - stored, rate);
}

// Uses the same 50 percent per order step as ProjectCost, so the two must change together: order
// value 3 shows as 150%. The next call overwrites the text.
const char* FamilyPenaltyText(const ResearchState* research, const Technology* t) {
    static char buffer[16];
    buffer[0] = 0;
    if (research && t && t->group != 0)
        std::snprintf(buffer, sizeof buffer, "%d%%", GroupOrderValue(research, t->group) * 50);
    return buffer;
}

bool ResearchStateLoadValid(const ResearchState* research) {
    if (!research) return false;
    uint32_t available = 0;
    for (const uint8_t state : research->techStates) {
        if (state > TechObsolete) return false;
        if (state == TechAvailable) ++available;
    }
    for (const uint8_t state : research->itemStates)
        if (state > ItemObsolete) return false;
    // A wrong count would mislead NthTechnologyInState, so it must equal the entries just counted.
    if (available != research->availableCount) return false;
    if (research->project) {
        const int32_t index = research->project->serial;
        if (index < 0 || index >= TechCount(research) || research->techStates[index] == TechDiscovered) return false;
    }
    if (research->groupCounter > MaxTechnologyGroup) return false;
    // Masked like every read of the order, so flags in the upper bits do not refuse the file.
    for (const uint8_t order : research->groupOrder)
        if ((order & 0x3F) > MaxTechnologyGroup) return false;
    if (research->cost < 0 || research->progress < 0 || research->points < 0 || research->pointsCopy < 0 ||
        research->breakthroughMark < 0 || research->researchArtifacts < 0 || research->ageDiscoveries < 0)
        return false;
    for (const int32_t stored : research->storedProgress)
        if (stored < 0) return false;
    return true;
}

// A stamp may be at most the saved date plus 1, which is a discovery on that very day. A later one
// would make the unsigned subtraction in AgedResearchPoints wrap to a huge number of years.
bool TechDiscoveryStampsLoadValid(const uint32_t* stamps, int32_t count, uint32_t savedDate) {
    for (int32_t i = 0; i < count; ++i)
        if (stamps[i] > savedDate + 1) return false;
    return true;
}
