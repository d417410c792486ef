// Beacons: the fleet rally points units of one owner gather at when they travel together.
// Fleets are not formed yet, so every unit travels alone; navigation joins and leaves through
// these two calls so that fleets can come in without touching the navigator.
#pragma once

class SpaceObject;

// The unit joins its owner's beacon at its destination; with no fleets it keeps travelling alone.
void JoinBeacon(SpaceObject* unit);
// Drops the members that left the beacon's point or stand on it; none is nothing to prune.
void PruneBeacon(SpaceObject* beacon);
