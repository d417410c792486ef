/*
 * Sets a shot's aim as an offset from the middle of the struck object and lets it drift, with no
 * limit on the total drift.
 */
#include "combat/shot_offsets.h"

#include "combat/hit_result.h"
#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/random.h"
#include "galaxy/space_object.h"

void RandomizeImpactPoint(AttackEvent* attack) {
    if (!attack) return;
    SpaceObject* const object = attack->target ? attack->target : attack->attacker;
    if (object) {
        // Starts as a single point, so hw and hh are 0 if HitTest leaves it alone.
        Rect box{object->screenX, object->screenY, object->screenX, object->screenY};
        object->HitTest(object->screenX, object->screenY, &box);
        const int32_t hw = (box.x1 - box.x0 + 1) >> 1;
        const int32_t hh = (box.y1 - box.y0 + 1) >> 1;
        // A box 40 wide gives hw 20 and offsets from -10 to 10.
        attack->aimX = Random(hw + 1) - (hw >> 1);
        attack->aimY = Random(hh + 1) - (hh >> 1);
    }
    attack->shotValue = GetGameTicks();
}

void JitterShotOffset(AttackEvent* attack) {
    if (!attack) return;
    attack->aimX += Random(3) - 1;
    attack->aimY += Random(3) - 1;
}
