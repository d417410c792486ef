// Where on its target a shot strikes: a random point inside the target's box, and the small
// wander of that point while the shot is drawn. Weapons and the space monsters' attacks share it.
#pragma once

struct AttackEvent;

// A random point inside the box of the attack's target (its attacker when there is none), from
// the box centre; stamps the shot with the current tick.
void RandomizeImpactPoint(AttackEvent* attack);
// Moves the aim point by at most a pixel each way; the tick stamp stays.
void JitterShotOffset(AttackEvent* attack);
