// Where on its target a shot lands: the aim offsets from the centre of the target's box, drawn at
// random inside the box or nudged by a pixel. The weapons and the space monsters aim with them.
#pragma once

struct AttackEvent;

// A random point inside the target's box (the attacker's without a target); the shot value
// becomes the current game tick.
void RandomizeImpactPoint(AttackEvent* attack);
// Each aim offset moves by -1, 0 or +1.
void JitterShotOffset(AttackEvent* attack);
