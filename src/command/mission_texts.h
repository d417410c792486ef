// How a mission (by id, 1 Home .. 8 Capture) reads in the status texts and the mission menu: the verb of the kind (what
// the ship is doing now, or what it is asked to do) and its subject, a star system or an object.
#pragma once
#include <cstdint>

class SpaceObject;
struct Destination;

// Modes: 0 the current mission ("Exploring ..."), always of the commander's current target;
// 1 an offer ("Explore ...") of the given target, else the current one; 2 and 3 the pending
// mission of the given target, else the pending one, with " requested" or " req" after it.
// outStar, when given, gets the subject's star index, -1 without a subject. The text lives in
// one buffer that the next call overwrites; a mission with nothing to say gives an empty text.
const char* DescribeMission(int32_t missionId, SpaceObject* unit, const Destination* target, int32_t mode,
                            int32_t* outStar);
// The same text of an object found by the mission itself (Rescue, Wormhole): the object's name
// with the mode's verb and suffix; empty without one.
const char* DescribeSubject(int32_t missionId, const SpaceObject* subject, int32_t mode, int32_t* outStar);
