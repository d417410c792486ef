/*
 * Lays out and flies four-leg combat maneuvers, and hands ships that are not flying one to the
 * tactical step. OrderCombatManeuver turns a choice into an order whose destination fields are
 * reused: x carries the maneuver number, param the aim and object the target. PlanCombatManeuver
 * turns that into leg offsets and facings, and CombatManeuverStep uses up one leg per call.
 * Planning has to come before stepping, since it sets the leg counter and start heading that the
 * steps read. The popup's preview runs through the same planner but writes to its own store,
 * leaving the order untouched.
 */
#include "command/navigation/navigator_combat.h"

#include "combat/combat_maneuvers.h"
#include "combat/combat_situation.h"
#include "combat/tactical_step.h"
#include "command/commander.h"
#include "command/navigation/nav_orders.h"
#include "command/navigation/navigator_guard.h"
#include "command/navigation/navigator_stop.h"
#include "command/navigation/nav_angles.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "galaxy/object_list.h"
#include "galaxy/space_object.h"
#include "players/players.h"
#include "shell/game_options.h"
#include "technology/component_set.h"
#include "technology/standby_switches.h"
#include "technology/weapon_set.h"

// One store serves whichever unit is previewed. Its maneuver number must be set before
// PlanCombatManeuver is called with preview 1, which reads it and fills in the rest.
ManeuverPreview ManeuverPreviewStore;

namespace {

// Values of a maneuver order's param. 0 means no aim, and the planned facings then stay as the
// maneuver gives them.
constexpr int32_t AimAtTarget = 1;
constexpr int32_t AimAtPoint = 2;
constexpr int32_t ManualFiringOnly = 2;

// The facing within limit degrees of from.
int32_t LimitTurn(int32_t from, int32_t to, int32_t limit) {
    // The difference is signed, so the turn goes either way and wraps: from 350 to 20 with a limit
    // of 15 it is 30, and the result is 365 wrapped to 5.
    const int32_t d = AngleDifference(to, from);
    if (d > limit) return WrapDegrees(from + limit);
    if (d < -limit) return WrapDegrees(from - limit);
    return WrapDegrees(to);
}

// The bow toward (tx, ty) from (x, y), or the stern for a ship aiming its rear weapons.
int32_t AimFacing(const Navigator* navigator, int32_t x, int32_t y, int32_t tx, int32_t ty) {
    const int32_t f = Atan2Deg(x, y, tx, ty);
    const ComponentSet* const set = navigator->owner->componentSet.get();
    // The rear aim counts only when side 0 has no weapons and side 1 has some. A bearing of 30
    // then gives a facing of 210.
    const bool rear = navigator->rearAim && set && set->weaponsPerSide[0] == 0 && set->weaponsPerSide[1] != 0;
    return rear ? WrapDegrees(f + 180) : f;
}

// Legs i and i + 1 turn to the same facing: leg i is aimed rather than turned.
bool HoldsFacing(const CombatManeuver& m, int32_t i) { return i == ManeuverLegCount - 1 || m.facings[i] == m.facings[i + 1]; }

// Holds back while only space monsters are about and the ship is no match for them, so that its
// fighters or standoffs fight.
bool HoldsBack(const SpaceObject* unit) {
    ComponentSet* const set = unit->componentSet.get();
    if (!set) return false;
    const uint32_t kinds = unit->contactKinds;
    // The contacts must include a monster and nothing else; a single contact of another kind makes
    // the ship fight.
    if (!(kinds & KindMonsterMask) || (kinds & ~static_cast<uint32_t>(KindMonsterMask))) return false;
    // One lack is enough to be feeble: monster firepower under 5, neither armor nor shields on the
    // four sides, or no armament counted.
    const int32_t shields = set->shieldsPerSide[0] + set->shieldsPerSide[1] + set->shieldsPerSide[2] + set->shieldsPerSide[3];
    const bool feeble =
        set->firepower[FirepowerMonsters] < 5 || (set->armor == 0 && shields == 0) || CountArmament(set, 0) == 0;
    const bool launches = (set->fighterBays != 0 && !FightersStandby(set, -99)) ||
                          (set->standoffLaunchers != 0 && !StandoffsStandby(set, -99));
    // A feeble ship with nothing ready to launch does not hold back, as nothing would fight in its
    // place.
    return feeble && launches;
}

}  // namespace

void NavigatorCombatStep(Navigator* navigator) {
    SpaceObject* const unit = navigator ? navigator->owner : nullptr;
    if (!unit || navigator->manoeuvreSpeed == 0 || !IsKind(unit, "Ship") || unit->HasContacts(1) == 0) return;
    if (navigator->inBattle && !HoldsBack(unit)) OrderCombatManeuver(navigator);
    else RunTacticalStep(navigator);
}

void OrderCombatManeuver(Navigator* navigator) {
    SpaceObject* const unit = navigator ? navigator->owner : nullptr;
    Player* const player = unit ? GetPlayer(unit->owner) : nullptr;
    if (!player) return;
    // Made before the combat situation is read, so that the target taken from there belongs to
    // this choice.
    const int32_t m = ChooseCombatManeuver(unit);
    const int32_t n = CountCombatManeuvers();
    // The order carries the target chosen for it: other ships' choices and the player's hook
    // leave it alone until it starts.
    SpaceObject* const target = GetCombatSituation().chosenTarget;
    Destination place;
    // Without a target the place is the unit's own point and star.
    place.object = target;
    (target ? target : unit)->GetPosition(&place.x, &place.y);
    place.star = (target ? target : unit)->GetStarIndex();
    int32_t kind = NavOrderCombatManeuver;
    // With 20 maneuvers, 0 to 19 are flown, 20 is a full stop and 21 a rotation. Those last two
    // keep a real position in the place.
    if (m > n) {
        kind = NavOrderRotateToNewHeading;
    } else if (m == n) {
        kind = NavOrderFullStop;
    } else {
        // From here x is a maneuver number, not a coordinate, until CombatManeuverStep ends the
        // order.
        place.x = m;
        if (place.object && !place.object->IsCelestialBody()) {
            place.param = AimAtTarget;
        } else {
            // Without a target there is no point to aim at; the draw is made all the same.
            const bool point = IsComputerRun(player) && RandomPercent() > 49;
            place.param = static_cast<int16_t>(point && place.object ? AimAtPoint : 0);
        }
        // The player's own aim choice replaces the automatic one for a commanded ship in combat
        // mode 0.
        if (player->human && unit->commander && GetCombatMode(unit) == 0 && (ManualControlLevel & 3) != ManualFiringOnly) {
            // Keeps the index inside the table of three; a larger value falls back to aiming at
            // the target.
            if (navigator->maneuverAim > 2) navigator->maneuverAim = 0;
            // The stored choice and the order's param are numbered differently: 0 becomes 1, 1
            // becomes 0, and 2 stays 2.
            static constexpr int16_t AimOfChoice[3] = {AimAtTarget, 0, AimAtPoint};
            place.param = AimOfChoice[navigator->maneuverAim];
        }
    }
    SetNavOrder(navigator, kind, place);
}

void RunTacticalStep(Navigator* navigator) {
    if (navigator) CombatTacticalStep(navigator->owner);
}

void PlanCombatManeuver(Navigator* navigator, int32_t preview) {
    SpaceObject* const unit = navigator ? navigator->owner : nullptr;
    if (!unit) return;
    ManeuverLeg* const legs = preview ? ManeuverPreviewStore.legs : navigator->legs;
    const CombatManeuver* const m = GetCombatManeuver(preview ? ManeuverPreviewStore.maneuver : navigator->destination.x);
    int32_t aim = navigator->destination.param;
    int32_t sx = 0, sy = 0;
    unit->GetPosition(&sx, &sy);
    // Taken in whole degrees and stored from that same value, so CombatManeuverStep gets back
    // exactly the start heading the legs were turned by.
    const int32_t h = AngleToDegrees(navigator->heading);
    if (preview) {
        ManeuverPreviewStore.startX = sx;
        ManeuverPreviewStore.startY = sy;
        ManeuverPreviewStore.startHeading = DegreesToAngle(h);
    } else {
        navigator->maneuverStartX = sx;
        navigator->maneuverStartY = sy;
        navigator->maneuverStartHeading = DegreesToAngle(h);
        // Without a maneuver of that number the order ends at its first step.
        navigator->maneuverLeg = m ? 0 : ManeuverLegCount;
    }
    if (!m) return;
    const int32_t unitLength = navigator->manoeuvreSpeed / 4;
    for (int32_t i = 0; i < ManeuverLegCount; ++i) {
        // The maneuver's directions and facings are relative to the start heading.
        const int32_t direction = WrapDegrees(ManeuverLegDirection(*m, i) + h);
        const int32_t length = ManeuverLegLength(*m, i, unitLength);
        // The cosine is in 128ths: a length of 60 with a cosine of 64 gives 60 * 64 / 128 = 30.
        // Multiplying first keeps the fraction until the end.
        legs[i].dx = length * CosDeg(direction) / 128;
        legs[i].dy = length * SinDeg(direction) / 128;
        legs[i].facing = DegreesToAngle(WrapDegrees(ManeuverLegFacing(*m, i) + h));
    }

    const Player* const player = GetPlayer(unit->owner);
    if (aim == 0 || !player) return;
    // An order that came with its target aims at it; the player's own orders and the preview aim
    // at the player's hook.
    Destination aimAt = player->hook;
    if (!preview && navigator->destination.object) {
        aimAt.object = navigator->destination.object;
        // A target gone before the order started leaves nothing to aim at.
        if (!IsLiveObject(aimAt.object)) {
            navigator->destination.object = nullptr;
            navigator->destination.param = 0;
            return;
        }
        aimAt.object->GetPosition(&aimAt.x, &aimAt.y);
    }
    SpaceObject* object = nullptr;
    if (aim == AimAtTarget) {
        // A hook without an object keeps the target aim, at the hook's point. An object that is
        // not a live vessel drops to the point aim.
        SpaceObject* const hooked = aimAt.object;
        if (!hooked || (IsLiveObject(hooked) && hooked->IsVessel())) object = hooked;
        else aim = AimAtPoint;
    }
    // The resolved aim goes back into the order, since CombatManeuverStep reads it again at each
    // leg. A preview must not change the order.
    if (!preview) {
        navigator->destination.object = object;
        navigator->destination.param = static_cast<int16_t>(aim);
    }
    const int32_t tx = aimAt.x, ty = aimAt.y;
    // The facing each aimed leg turns from. With a base of 90, a bearing of 150 and a limit of 40,
    // the leg faces 130, and the next aimed leg may turn on from there.
    int32_t previous = AngleToDegrees(legs[0].facing);
    for (int32_t i = 0; i < ManeuverLegCount; ++i) {
        if (!HoldsFacing(*m, i)) {
            previous = AngleToDegrees(legs[i + 1].facing);
            continue;
        }
        int32_t f = Atan2Deg(sx + legs[i].dx, sy + legs[i].dy, tx, ty);
        // Only the target aim may turn the stern for rear weapons; the point aim uses the plain
        // bearing.
        if (aim == AimAtTarget) f = AimFacing(navigator, sx + legs[i].dx, sy + legs[i].dy, tx, ty);
        f = LimitTurn(previous, f, navigator->turnLimit);
        legs[i].facing = DegreesToAngle(f);
        previous = f;
    }
}

void CombatManeuverStep(Navigator* navigator) {
    SpaceObject* const unit = navigator ? navigator->owner : nullptr;
    if (!unit) return;
    Destination& place = navigator->destination;
    const CombatManeuver* const m = GetCombatManeuver(place.x);
    // Calls with the counter at 0 to 3 each fly a leg, and the call that finds 4 ends the
    // maneuver. The place becomes the unit's own point again before the stop.
    if (navigator->maneuverLeg >= ManeuverLegCount || navigator->maneuverLeg < 0 || !m) {
        navigator->maneuverLeg = 0;
        place.param = 0;
        place.object = nullptr;
        unit->GetPosition(&place.x, &place.y);
        place.star = unit->GetStarIndex();
        NavigatorStop(navigator, unit);
        return;
    }
    const int32_t leg = navigator->maneuverLeg;
    // A target about to be deleted is let go, and the remaining legs keep their planned facings.
    if (place.param == AimAtTarget && place.object && IsPendingDelete(place.object)) {
        place.param = AimAtPoint;
        place.object = nullptr;
    }
    // Measured from the start heading and not the present one, so turning the bow on the way does
    // not bend the path.
    navigator->driftDirection =
        static_cast<int16_t>(WrapDegrees(ManeuverLegDirection(*m, leg) + AngleToDegrees(navigator->maneuverStartHeading)));
    navigator->nextX += navigator->legs[leg].dx;
    navigator->nextY += navigator->legs[leg].dy;
    // The target may have moved since the planning, so the facing is worked out anew from this
    // leg's end, limited by the heading the unit really has now.
    if (place.param == AimAtTarget && IsLiveObject(place.object) && HoldsFacing(*m, leg)) {
        int32_t ox = 0, oy = 0;
        place.object->GetPosition(&ox, &oy);
        const int32_t f = AimFacing(navigator, navigator->nextX, navigator->nextY, ox, oy);
        navigator->legs[leg].facing =
            DegreesToAngle(LimitTurn(AngleToDegrees(navigator->heading), f, navigator->turnLimit));
    }
    navigator->desiredHeading = navigator->legs[leg].facing;
    ++navigator->maneuverLeg;
}
