// The Attack mission, and the group work it shares with Capture: the attackers of one enemy
// world (the owner's and its ally's entries of the target) each estimate their path cost, fix
// one common assault date once all have one, and set out so as to arrive together; meanwhile
// they hold or meet hostile units at home. A group drawn away is reset and plans again.
#pragma once
#include <cstdint>

#include "command/missions.h"

class Player;
struct MissionTargetEntry;

class AttackMission : public Mission {
public:
    AttackMission() : Mission(MissionAttack) {}
    void Execute(SpaceObject* unit) override;
    void Begin(SpaceObject* unit) override;
    int32_t IsTargetValid(SpaceObject* unit, const Destination* target) override;
    const char* Describe(SpaceObject* unit, const Destination* target, int32_t mode, int32_t* outStar) override;
    int32_t ChooseTarget(SpaceObject* unit, Destination* out, int32_t* outAreaWeight) override;
    int32_t ScoreTarget(int32_t attacker, int32_t victim, int32_t star) override;
};

// The mission work of both: path cost, launch date, start date, battle flag.
constexpr int32_t AssaultPathCostAt = 0;
constexpr int32_t AssaultLaunchDateAt = 4;
constexpr int32_t AssaultStartDateAt = 8;
constexpr int32_t AssaultBattleAt = 12;
// Mark 0 is the target owner; the step and joined marks differ by kind.
constexpr int32_t AssaultOwnerMark = 0;

// Where a kind keeps its mission step and its joined flag among the marks.
struct AssaultMarks {
    int32_t kind;
    int32_t step;
    int32_t joined;
};
constexpr AssaultMarks AttackMarks = {MissionAttack, 1, 2};
constexpr AssaultMarks CaptureMarks = {MissionCapture, 2, 3};

// The group of a target star for the unit's owner: its entry, then the ally's when there is one.
struct AssaultGroup {
    MissionTargetEntry* own = nullptr;
    MissionTargetEntry* ally = nullptr;
    int32_t size = 0;
    SpaceObject* Member(int32_t i) const;
};
AssaultGroup GatherAssaultGroup(const Player* owner, int32_t kind, int32_t star);

// 6 when the attacker is at war with the victim that owns the star's world it has discovered.
int32_t ScoreAssaultTarget(int32_t attacker, int32_t victim, int32_t star);
// The validity both kinds share (Capture adds its pod rule through needsPodsKnown).
int32_t IsAssaultTargetValid(SpaceObject* unit, const Destination* target, const AssaultMarks& marks,
                             bool needsPodsKnown);
// The start both share, writing the refit profile given.
void StartAssault(SpaceObject* unit, const AssaultMarks& marks, const uint8_t* profile, Mission* self);
// The computer's choice both share: 0, or 20 / 60 by strength with out set.
int32_t ChooseAssaultTarget(SpaceObject* unit, Destination* out, const AssaultMarks& marks, Mission* self);
// Steps 7 to 10: the group reset, the joined flag, the path cost and the launch date. True when
// the unit was given an order and the step is over.
bool PlanAssaultLaunch(SpaceObject* unit, const AssaultMarks& marks, bool fighting, bool onPathCost);
// The fighting turn at or on the way to the target, noting the attack to the system's owner.
void AssaultFight(SpaceObject* unit, int32_t kind, bool inTarget);
// The attack run toward the world or the wait at home (step 13d and 13e).
void AssaultRunOrWait(SpaceObject* unit, bool inTarget, bool contacts);
// The text of both kinds: the world's name when the system has a live one, else the system.
const char* DescribeAssault(int32_t kind, SpaceObject* unit, const Destination* target, int32_t mode,
                            int32_t* outStar);
