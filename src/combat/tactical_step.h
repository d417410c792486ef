// The tactical step: the navigator's alternative to a combat maneuver. It picks a target among the
// ship's contacts and moves the ship round the planet or world that target is anchored to,
// keeping its weapons at their range, with at most one navigation order per step.
#pragma once

class SpaceObject;

void CombatTacticalStep(SpaceObject* ship);
