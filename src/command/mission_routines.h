// Routines the missions share: the combat first part of a mission step, going to debris, setting
// a course to a planet or an object, meeting an attacker of the unit, and the rules that refuse a
// target to a unit kept out of a system or unable to move. The mission kinds call them.
#pragma once
#include <cstdint>

class Commander;
class SpaceObject;
struct Destination;

// The fight or the move back into the current target's system that comes before a mission's own
// work; the navigator then has an order unless there is nothing to do.
void MissionCombatStep(SpaceObject* unit, int32_t forMission, uint32_t ignoredContactKinds);
// The fight itself: the navigator's combat step, a computer's Killer Beam over its own world
// against starships, and the supply check.
void MissionCombatTurn(SpaceObject* unit);
// Toward the first normal debris of the unit's system; nothing without one.
void GoToDebris(SpaceObject* unit);
// Toward a random point on the picture of a planet or world (planet type 1 for anything else).
void SetCourseToObject(SpaceObject* unit, SpaceObject* target);
// Toward the point 300 from the target on the unit's side.
void ApproachObject(SpaceObject* unit, SpaceObject* target);
// The object in the unit's system most worth engaging (or the owner's freighter to guard); none
// when nothing scores above -999.
SpaceObject* ChooseEngageTarget(SpaceObject* unit);
// The first starship in the system that attacks the unit's side gets met; 1 when it gave an order.
int32_t InterceptAttacker(SpaceObject* unit);
// The commander keeps out of that star system.
bool IsAlertFor(const SpaceObject* unit, int32_t star);
// A unit whose drives are to be replaced, or whose only drive is a limited fold drive.
bool IsImmobile(SpaceObject* unit);
// The navigator has an order in hand or a request waiting.
bool HasNavOrder(const SpaceObject* unit);
// Hands the unit back to its owner's unit decision.
void HandBack(SpaceObject* unit);
// Hand-backs so far: a mission start tells by it that its begin gave the unit up.
extern uint32_t HandBackCount;
// A mission begun on its subject: the captain's destination, the mission's refit profile and a
// service plan for it; without a subject the unit is handed back.
void BeginOnSubject(SpaceObject* unit, SpaceObject* subject, const uint8_t* profile);

// The mission work's 32-bit words, at a byte offset.
int32_t ReadMissionWord(const Commander* c, int32_t at);
void WriteMissionWord(Commander* c, int32_t at, int32_t value);
// |owner's research count - the research count when the unit last left a dock|.
int32_t ResearchGap(const SpaceObject* unit);
// The captain's area of concern while it chooses missions for a human owner, else 0.
int32_t CaptainArea(SpaceObject* unit);
// Holds where the unit stands for param date units and tells the prompt the unit is busy.
void HoldHere(SpaceObject* unit, const Destination& place, int32_t param);
// Toward a random point around the star on the galaxy map (the way into its system).
void ApproachStar(SpaceObject* unit, int32_t star);
// The distance between the unit and a point.
int32_t DistanceTo(const SpaceObject* unit, int32_t x, int32_t y);
// A jitter of 50 or more either way: v = spread - Random(2 spread), pushed 50 away from 0.
int32_t PushedJitter(int32_t spread);
// Fires a carried artifact of the code on the unit when the owner is computer-run and has one.
void UseOwnerArtifact(SpaceObject* unit, const char* code);
