// A commander's energy tactics and damage control in battle: which class draws energy before the
// drives, the order of the energy users, the best-charged shield turned to the enemy, a recharge
// artifact when all runs low, the order repairs follow, and the cloak when an enemy comes near.
// The captains' and the governor's combat steps run them every date unit, in this order.
#pragma once

class SpaceObject;

// Nothing for a unit without commander or while its player keeps the energy order himself.
void CommanderTactics(SpaceObject* unit);
// Every 60th call re-sorts the unit's components in the order repairs go to them.
void DamageControlOrder(SpaceObject* unit);
// Engages the cloak when an enemy it would hide from is near; nothing while the player controls it.
void AutoCloak(SpaceObject* unit);
