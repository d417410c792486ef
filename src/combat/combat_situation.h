// The situation analysis of a ship in battle: what lies near and farther off in which quarter of
// the ship's own frame, where the best target and the gathered friends are, whether to withdraw.
// The maneuver criteria read it and it picks the ship's combat target; the tactical step uses
// its bearings and the line-of-fire test.
#pragma once
#include <cstdint>
#include <vector>

class SpaceObject;
struct Rect;

// The component set's firepower sums: against stationary targets, against monsters, of the
// weapons with a minimum range and of the others.
constexpr int32_t FirepowerStationary = 0;
constexpr int32_t FirepowerMonsters = 1;
constexpr int32_t FirepowerMinRange = 2;
constexpr int32_t FirepowerOrdinary = 3;
constexpr uint32_t KillerBeamFlag = 0x40;
constexpr uint32_t PlanetKillerFlag = 0x80;
constexpr uint32_t RamFittedFlag = 0x2000000;

struct CombatSituation {
    std::vector<SpaceObject*> nearObjects;  // with their quarters, always the same length
    std::vector<uint8_t> nearQuarters;
    std::vector<SpaceObject*> farObjects;
    std::vector<uint8_t> farQuarters;
    int32_t farWeight = 5;  // 0 once anything is near
    int32_t bestNearScore = -9999;
    int32_t awayDirection = 0;
    int32_t bestAttackScore = 0;
    int32_t attackDirection = 0;
    int32_t flocking = 0;
    int32_t flockDirection = 0;
    int32_t attackTargetWeight = 0;
    int32_t targetQuarter = 0;
    int32_t hiresWeight = 0;
    int32_t retreatWeight = 0;  // 20 when the ship should withdraw
    int32_t bestTargetScore = -99999;
    SpaceObject* chosenTarget = nullptr;  // the object the ship's player gets hooked to
    SpaceObject* previousTarget = nullptr;
    SpaceObject* bestMine = nullptr;
    int32_t bestMineScore = -99999;
};

// The situation of the last analysis.
CombatSituation& GetCombatSituation();

// 0 below 45 or from 315, 1 for 45..134, 2 for 135..224, 3 for 225..314.
int32_t BearingQuarter(int32_t angle);
// Eight sectors of 45 degrees centred on 0, 45, ... 315.
int32_t BearingDirection(int32_t angle);
// Bearing (degrees, 0 ahead, clockwise) and distance of the point in the ship's frame.
int32_t ShipFrameBearing(const SpaceObject* ship, int32_t x, int32_t y, int32_t* distance);

// Rebuilds the situation for the ship and sets its navigator's combat target.
void AnalyseCombatSituation(SpaceObject* ship);
void AnalyseMobileObjects(SpaceObject* ship);
void AnalyseStationaryObjects(SpaceObject* ship);
// A better score than the best so far makes the object the chosen and the combat target.
void ScoreCombatTarget(SpaceObject* ship, SpaceObject* object, int32_t bearing, int32_t distance);

// Whether part of the segment lies in the rectangle (both corners inclusive); a coordinate of
// 65535 or more, or below -65534, never meets it.
int32_t SegmentMeetsRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Rect& rect);
// One code per contact: 2 when (x, y) lies in the 70-unit box around it, 1 when the line to the
// target crosses that box, else 0. Clear unless a contact other than the target has 1 or 2.
int32_t CheckLineOfFire(const std::vector<SpaceObject*>& contacts, std::vector<uint8_t>* codes, int32_t x, int32_t y,
                        const SpaceObject* target);
