// WorldGovernor: the commander of a world. Beside the commander record it keeps the production
// list (kept and saved, read by no decision), the date it last opened a planning month and the
// world's training targets. Once a month it may plan, and it feeds its service plan one entry at
// a time into the world's build queue; the world's date unit runs it.
#pragma once
#include <cstdint>

#include "command/commander.h"

class WorldGovernor : public Commander {
public:
    // mode 1: the governor handles combat, 0: the human does.
    WorldGovernor(int32_t mode, int32_t style);
    ~WorldGovernor() override;
    // The commander piece, then the production list (u32 count, four code bytes each) and the
    // next planning date. The training targets are not saved: the first training step after a
    // load takes them from the counts again.
    void Save(FieldWriter& io) override;
    bool Load(FieldReader& io) override;
    void OnUnitDestroyed(SpaceObject* unit) override;
    // Once per date unit: the monthly planning gate, then the plan's head into the build queue.
    // Returns the entries left in the plan.
    int32_t PlanService(SpaceObject* unit, int32_t forMission, int32_t planOnly, World* preferred,
                        int32_t nested) override;
    // A human owner's production list goes too, and he hears that the queue is empty when he
    // asked to.
    void ClearServicePlan(SpaceObject* unit) override;
    // A lost target is forgotten; a computer owner's queue flags are cleared; a threatened
    // computer world fires its defence artifact and drops its civil builds; interstellar weapons
    // leave standby; last the energy tactics and damage control.
    void CombatThink(SpaceObject* unit) override;
    // Only civilizations' units at war, never freighters or colony ships.
    int32_t MayAttack(SpaceObject* unit, SpaceObject* target) override;
    // A ship in the system it may talk to, else a known world of another civilization from
    // player 2 on; none.
    SpaceObject* TryHail(SpaceObject* unit) override;
    // A computer world meets the ships passing it and hails whom its owner has something to say.
    void DiplomacyStep(SpaceObject* unit) override;
    void RunMission(SpaceObject*) override {}

    PtrList productionList{};  // item type codes, or none for a code that named nothing
    uint32_t nextPlanningDate = 0;
    // Training targets in percent: Scientists, Engineers, Security, Navy, Unskilled.
    int32_t trainingPercent[5] = {};
    // Dates since a component of the world was last hit; not saved.
    uint16_t idleCounter = 0;
};

class World;
// A world whose last attack left it without people or components is destroyed: its cities go,
// a human owner hears of it and a civilization without other worlds has lost.
void GovernorOnUnitDestroyed(World* world);
// A hit on one of the world's components: the governor is no longer idle.
void GovernorComponentHit(World* world);

// Total personnel x 100 / personnel capacity; 0 for a world without capacity.
int32_t WorldPopulationPercent(const World* world);
// The odds (1 in n) of a computer world's check whether player 1 is ahead in research.
int32_t ResearchCheckOdds(int32_t tier, int32_t advantage);
// Once a month: the age laboratory, terraforming or a facility the world should build next,
// stored as its current build order. 0 ends the planning for this date unit.
int32_t ChooseWorldImprovement(World* world, int32_t inContact, int32_t labReady);
// A human's world loses a current build order that his options or the world no longer call for.
void DropUnwantedBuildOrder(World* world);
// Enemy missions aim at the world's system while it builds and has contacts (never on dates
// divisible by 8).
bool WorldThreatened(World* world);
