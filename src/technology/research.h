// Research in play: choosing, setting aside and resuming projects, the monthly step that spends a
// player's research points, ages and their laboratories, wisdom, research artifacts, and the
// estimates the research screens show. Works on the ResearchState of one player.
#pragma once
#include <cstdint>

struct ResearchState;
struct Technology;

// ResearchStep results.
enum ResearchStepResult : int32_t {
    ResearchChoseProject = -1,
    ResearchNothing = 0,
    ResearchFinished = 1,
    ResearchBreakthrough = 2,
};

// Only for an available technology: sets the project aside, starts this one with its stored
// points, draws the breakthrough mark, and moves the prompt cycle on from the research pick.
void SelectResearchProject(ResearchState* research, int32_t index);
void SelectResearchProjectByCode(ResearchState* research, const char* code);
void SuspendResearchProject(ResearchState* research);
int32_t TakeStoredProgress(ResearchState* research, int32_t index, int32_t take);
// The research cost of a technology with its weapon-group penalty for this player.
int32_t ProjectCost(const ResearchState* research, const Technology* technology);

// Once a game month, for a player that owns a world.
int32_t ResearchStep(ResearchState* research);
void ComputeResearchPoints(ResearchState* research);
void RecomputeResearch(ResearchState* research);

// Ages and their laboratories.
int32_t LaboratoriesNeeded(const ResearchState* research);
const char* NextAgeLaboratoryCode(const ResearchState* research);
int32_t CanBuildAgeLaboratory(const ResearchState* research);
void UpdateAgeLaboratories(ResearchState* research);
void ReachNextAge(ResearchState* research);
// Sets laboratories built unless value is -1; returns it.
int32_t LabsBuilt(ResearchState* research, int32_t value);

// Exploring: amount 1 or 2.
void AddWisdom(ResearchState* research, int32_t amount);
// WisdomPercent against the planet records of the galaxy.
int32_t CurrentWisdomPercent(const ResearchState* research);

// "Upgr" artifacts held: the first opens the '+' technologies of every age so far, losing the
// last closes those no longer reachable.
void OnResearchArtifactGained(ResearchState* research);
void OnResearchArtifactLost(ResearchState* research);
int32_t ResearchArtifactCount(const ResearchState* research);

void MarkTechnologyItemKnown(ResearchState* research, int32_t itemIndex);
int32_t TechnologyItemKnownValue(const ResearchState* research, int32_t itemIndex);
int32_t KnowsTechnologyItem(const ResearchState* research, int32_t itemIndex);

// Match n (from 0) of the technologies in state s; negative s: states above |s| except obsolete.
// -1 when there is none.
int32_t NthTechnologyInState(const ResearchState* research, int32_t n, int32_t s);

// Months to finish a technology at last month's points; 99999 without points.
int32_t EstimateResearchMonths(const ResearchState* research, const Technology* technology);
int32_t SpecialtyResearchBonus(const ResearchState* research, int32_t points, const Technology* technology);
// Points shrink with the years since anyone last discovered the technology.
int32_t AgedResearchPoints(int32_t points, int32_t index);
// "%d%%" of the group penalty; empty for a technology without a group. One static buffer.
const char* FamilyPenaltyText(const ResearchState* research, const Technology* technology);

// The checks a loaded research state and block of discovery stamps must pass before the game
// uses them; false refuses the file. savedDate is the date in the saved game's header.
bool ResearchStateLoadValid(const ResearchState* research);
bool TechDiscoveryStampsLoadValid(const uint32_t* stamps, int32_t count, uint32_t savedDate);
