/*
 * Moves guarding units by choosing a drift direction and setting the next point one step of speed
 * along it. NavigatorGuardStep tries the leash to the planet first, and only a unit near enough
 * goes on to wander or close in on the nearest intruder. The bow is set last, because it may be
 * measured from the next point just chosen. The drift direction stays in the navigator between
 * calls, and each wander turns on from it.
 */
#include "command/navigation/navigator_guard.h"

#include "command/navigation/navigator.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "galaxy/planets.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"

namespace {

// The next point one speed step from the unit's position along the drift direction.
void StepAlongDrift(Navigator* navigator) {
    // The step starts from the unit's present position, so a second call replaces the next point
    // instead of adding to it.
    int32_t x = 0, y = 0;
    navigator->owner->GetPosition(&x, &y);
    PointAlong(x, y, navigator->driftDirection, navigator->speed, &navigator->nextX, &navigator->nextY);
}

bool Usable(const Navigator* navigator) { return navigator && navigator->owner; }

}  // namespace

int32_t NavigatorLeashToPlanet(Navigator* navigator, int32_t planet) {
    const PlanetRecord* const p = GetPlanetRecord(planet);
    if (!Usable(navigator) || !p) return 0;
    // Taking off 60 centres the doubled draw: a record x of 100 and a draw of 45 give 2 * 145 - 60
    // = 230, twice 115. A new goal is drawn at each call.
    const int32_t gx = 2 * (p->x + Random(61)) - 60;
    const int32_t gy = p->y + Random(61) - 30;
    int32_t x = 0, y = 0, d = 0;
    navigator->owner->GetPosition(&x, &y);
    // The x axis is measured doubled against the record.
    const int32_t direction = GetDirectionDistance(2 * x, y, gx, gy, &d);
    // The limit shrinks by one step of speed: at speed 40 the unit is sent back from 200 on.
    // Offsets in x count double, so along x that is 100 map units.
    if (d < 240 - navigator->speed) return 0;
    navigator->driftDirection = static_cast<int16_t>(direction);
    StepAlongDrift(navigator);
    return 1;
}

void NavigatorWander(Navigator* navigator, int32_t range) {
    if (!Usable(navigator)) return;
    // With a range of 60, a draw of 50 turns the drift by 20 and a draw of 10 by -20.
    navigator->driftDirection =
        static_cast<int16_t>(WrapDegrees(navigator->driftDirection + Random(range) - range / 2));
    StepAlongDrift(navigator);
}

void NavigatorFaceObject(Navigator* navigator, const SpaceObject* object) {
    // A unit in another state keeps its earlier drift direction and next point.
    if (!Usable(navigator) || !object || !IsStateNormal(navigator->owner)) return;
    int32_t x = 0, y = 0, ox = 0, oy = 0;
    navigator->owner->GetPosition(&x, &y);
    object->GetPosition(&ox, &oy);
    navigator->driftDirection = static_cast<int16_t>(Atan2Deg(x, y, ox, oy));
    StepAlongDrift(navigator);
}

SpaceObject* FindNearestIntruder(Navigator* navigator, int32_t* distance) {
    // Also the distance reported when no one is found, so callers must test the returned object
    // and not the distance alone.
    int32_t best = 99999;
    SpaceObject* nearest = nullptr;
    SpaceObject* const unit = Usable(navigator) ? navigator->owner : nullptr;
    const StarSystem* const system = unit ? GetStarSystem(unit->GetStarIndex()) : nullptr;
    const SpaceObject* const ground = unit ? unit->objectBeneath : nullptr;
    // A unit with no live object beneath it has no ground to guard and finds no intruder.
    if (system && ground && IsStateLive(ground)) {
        int32_t x = 0, y = 0;
        unit->GetPosition(&x, &y);
        for (int32_t i = 0; i < PtrListCount(&system->mobile); ++i) {
            SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->mobile, i);
            if (!o || o == unit || !IsStateNormal(o) || o->owner == unit->owner) continue;
            const SpaceObject* const beneath = o->objectBeneath;
            if (!beneath || !IsStateLive(beneath)) continue;
            // Two levels are looked at, the ground itself and what rests directly on it; an object
            // standing any higher does not count.
            if (beneath != ground && beneath->objectBeneath != ground) continue;
            int32_t ox = 0, oy = 0, d = 0;
            o->GetPosition(&ox, &oy);
            GetDirectionDistance(x, y, ox, oy, &d);
            // At equal distances the one earlier in the list stays.
            if (d < best) {
                best = d;
                nearest = o;
            }
        }
    }
    if (distance) *distance = best;
    return nearest;
}

void NavigatorGuardStep(Navigator* navigator, int32_t planet, int32_t standoff, int32_t range) {
    if (!Usable(navigator)) return;
    // The leash wins over an intruder, however near. A turn limit of 0 leaves the desired heading
    // alone here and below.
    if (NavigatorLeashToPlanet(navigator, planet)) {
        if (navigator->turnLimit != 0) navigator->desiredHeading = DegreesToAngle(navigator->driftDirection);
        return;
    }
    int32_t d = 0;
    SpaceObject* const intruder = FindNearestIntruder(navigator, &d);
    // With a standoff of 50, an intruder at 50 leaves the unit wandering and one at 51 draws it
    // in.
    if (!intruder || d <= standoff) NavigatorWander(navigator, range);
    else NavigatorFaceObject(navigator, intruder);
    if (navigator->turnLimit == 0) return;
    if (!intruder) {
        navigator->desiredHeading = DegreesToAngle(navigator->driftDirection);
        return;
    }
    // A guard inside its standoff distance drifts about but keeps its bow on the intruder.
    int32_t ox = 0, oy = 0;
    // Measured from the next point, where the unit will stand after this step, so it has to follow
    // the choice of movement above.
    intruder->GetPosition(&ox, &oy);
    navigator->desiredHeading = DegreesToAngle(Atan2Deg(navigator->nextX, navigator->nextY, ox, oy));
}
