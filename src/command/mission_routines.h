// Routines the missions share: the combat first part of a mission step, going to debris, setting
// a course to a planet or an object, meeting an attacker of the unit, and the rules that refuse a
// target to a unit kept out of a system or unable to move. The mission kinds call them.
#pragma once
#include <cstdint>

class SpaceObject;
struct Destination;

// The fight or the move back into the current target's system that comes before a mission's own
// work; the navigator then has an order unless there is nothing to do.
void MissionCombatStep(SpaceObject* unit, int32_t forMission, uint32_t ignoredContactKinds);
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
