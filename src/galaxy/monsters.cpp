/*
 * Holds the fixed traits of each monster kind and the behaviour built on them: creation, steering,
 * choice of targets and the strike. PeriodicUpdate steers by writing the navigator's direction and
 * desired heading, and Monster::Tick later turns the monster to that heading and moves it to the
 * navigator's next point. A monster's own attack comes back to it through OnAttacked, which rolls
 * the hit, passes the attack on to the target and then lets AfterStrike charge the monster for it.
 * HandleComponentEvent advances the running attack through its stepCount. A life state of
 * LifeHidden marks a monster as spent, while a disruption stops its steering and movement.
 */
#include "galaxy/monsters.h"

#include <cstring>

#include "combat/attack_lists.h"
#include "combat/attack_rules.h"
#include "combat/attack_sounds.h"
#include "combat/attacks.h"
#include "combat/shot_offsets.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_guard.h"
#include "command/navigation/navigator_stop.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "galaxy/object_save.h"
#include "galaxy/planets.h"
#include "galaxy/star_systems.h"
#include "players/players.h"
#include "shell/saved_game.h"

namespace {

// Read in Monster::OnAttacked: AimNone leaves the attack's aim as it stands, AimRandomPoint
// scatters it over the target and AimCentre sets both offsets to 0.
enum Aim { AimNone = 0, AimRandomPoint = 1, AimCentre = 2 };

// letter, name, kind flags, sound set, stationary, vessel, factor, range, arc, description,
// attacker steps, hit chance, against mines, damage base and spread, random extra, flags, aim.
const MonsterTraits kStorm{
    'S',  "Storm", KindStorm, 32, 1,
    1,    100,     70,        0,  "1-3 GW attack through armor and shields\nDissipate with a 1 GW attack",
    20,   65,      10,        1,  3,
    true, 14,      AimNone};
// The initialisers are positional, so their order must match the fields of MonsterTraits. Damage
// is base + Random(spread): here 1 + 0 to 4, the 1-5 GW of the description, so change the text and
// the numbers together.
const MonsterTraits kLightningStorm{'L',
                                    "Lightning Storm",
                                    KindLightningStorm,
                                    17,
                                    1,
                                    1,
                                    100,
                                    80,
                                    0,
                                    "1-5 GW attack\nDissipate with a 1 GW attack",
                                    8,
                                    65,
                                    10,
                                    1,
                                    5,
                                    true,
                                    64,
                                    AimRandomPoint};
const MonsterTraits kPlasmaBug{'B',
                               "Plasma Bug",
                               KindOtherMonster,
                               17,
                               1,
                               1,
                               10,
                               60,
                               0,
                               "2-8 GW attack but not very accurate\nDestroy with a 10 GW attack",
                               8,
                               25,
                               25,
                               2,
                               7,
                               false,
                               64,
                               AimRandomPoint};
// The strike numbers are placeholders: PlagueMoss sends every attack to SentryOnAttacked and has
// no targets, so they are not rolled.
const MonsterTraits kPlagueMoss{'M',
                                "Plague Moss",
                                KindOtherMonster,
                                0,
                                1,
                                0,
                                100,
                                0,
                                0,
                                "No attack capability\nRemove with a 1 GW attack",
                                0,
                                0,
                                0,
                                0,
                                1,
                                false,
                                0,
                                AimNone};
// An arc of 25 lets the drone strike across 50 degrees in all, and Monster::Draw shows the same
// width as 50.
const MonsterTraits kDefensiveDrone{'D',
                                    "Defensive Drone",
                                    KindOtherMonster,
                                    1,
                                    0,
                                    1,
                                    5,
                                    60,
                                    25,
                                    "1-10 GW attack\nDestroy with a 20 GW attack",
                                    8,
                                    45,
                                    10,
                                    1,
                                    10,
                                    false,
                                    32,
                                    AimRandomPoint};
const MonsterTraits kSunflowerPatch{'F',
                                    "Sunflower Patch",
                                    KindSunflower,
                                    16,
                                    1,
                                    0,
                                    100,
                                    90,
                                    0,
                                    "Focuses sunlight on potential threats\n1-10 GW attack\nDestroy with a 1 GW attack",
                                    8,
                                    35,
                                    10,
                                    1,
                                    10,
                                    false,
                                    32,
                                    AimRandomPoint};
// A chance of 100 skips the roll in OnAttacked, so the satellite does not miss. Its 15 attacker
// steps are tied to the timer tests in its HandleComponentEvent and to the explosion frames in
// Draw.
const MonsterTraits kKillerSatellite{'K',
                                     "Killer Satellite",
                                     KindOtherMonster,
                                     33,
                                     0,
                                     1,
                                     100,
                                     60,
                                     0,
                                     "Homes in on target\n4-12 GW attack\nDestroy with a 1 GW attack",
                                     15,
                                     100,
                                     100,
                                     4,
                                     9,
                                     true,
                                     8,
                                     AimCentre};
const MonsterTraits kRamFish{'R',
                             "Ram Fish",
                             KindOtherMonster,
                             25,
                             0,
                             1,
                             5,
                             35,
                             42,
                             "Attacks by ramming potential threats\n4-9 GW attack\nDestroy with a 20 GW attack",
                             10,
                             100,
                             100,
                             4,
                             6,
                             false,
                             HitRam,
                             AimNone};

// Searched by MonsterTraitsOf alone; the constructors name their traits directly. A new kind needs
// an entry here, a case in CreateMonster, a load creator and a sprite source.
const MonsterTraits* const kAllTraits[] = {&kStorm,          &kLightningStorm, &kPlasmaBug,       &kPlagueMoss,
                                           &kDefensiveDrone, &kSunflowerPatch, &kKillerSatellite, &kRamFish};

bool AboveLowestSkill() { return ComputerSkillTier(0) != 0; }

// Accepts a null attack, so the event handlers can call it first and use the attack freely
// afterwards.
bool IsAttacker(const Monster* monster, const AttackEvent* attack) { return attack && attack->attacker == monster; }

// Load creators: a monster of the letter guarding record 0 at (0, 0); the body restores the rest.
template <char Letter>
SpaceObject* CreateMonsterForLoad(const uint8_t header[4]) {
    // The header's first byte is the kind letter; a mismatch gives null and builds nothing.
    if (header[0] != static_cast<uint8_t>(Letter)) return nullptr;
    const uint8_t loading = LoadingGame;
    LoadingGame = 1;
    Monster* const monster = CreateMonster(Letter, 0, 0, 0);
    LoadingGame = loading;
    return monster;
}

// The global instance registers the creators during static initialisation, before main runs, so no
// explicit call is needed. Each letter must match its template argument, as the creator rejects
// other headers.
struct RegisterMonsterLoaders {
    RegisterMonsterLoaders() {
        SetLoadCreator('S', CreateMonsterForLoad<'S'>);
        SetLoadCreator('L', CreateMonsterForLoad<'L'>);
        SetLoadCreator('B', CreateMonsterForLoad<'B'>);
        SetLoadCreator('M', CreateMonsterForLoad<'M'>);
        SetLoadCreator('D', CreateMonsterForLoad<'D'>);
        SetLoadCreator('F', CreateMonsterForLoad<'F'>);
        SetLoadCreator('K', CreateMonsterForLoad<'K'>);
        SetLoadCreator('R', CreateMonsterForLoad<'R'>);
    }
} gRegisterMonsterLoaders;

}  // namespace

const MonsterTraits* MonsterTraitsOf(char letter) {
    for (const MonsterTraits* traits : kAllTraits)
        if (traits->letter == letter) return traits;
    return nullptr;
}

// The result is a raw pointer to a new object. Outside a load it is already listed in its star
// system by the time it is returned.
Monster* CreateMonster(char letter, int32_t planetIndex, int32_t x, int32_t y) {
    switch (letter) {
        case 'S': return new Storm(planetIndex, x, y);
        case 'L': return new LightningStorm(planetIndex, x, y);
        case 'B': return new PlasmaBug(planetIndex, x, y);
        case 'M': return new PlagueMoss(planetIndex, x, y);
        case 'D': return new DefensiveDrone(planetIndex, x, y);
        case 'F': return new SunflowerPatch(planetIndex, x, y);
        case 'K': return new KillerSatellite(planetIndex, x, y);
        case 'R': return new RamFish(planetIndex, x, y);
        default: return nullptr;
    }
}

// Keeps a reference to the traits, not a copy, so they must outlive the monster; the static tables
// above do. The object joins its star system here before the derived constructor has made a
// navigator, so code run by that call must not expect one.
Monster::Monster(const MonsterTraits& kind, int32_t planetIndex, int32_t atX, int32_t atY)
    : Sentry(kind.letter, planetIndex, atX, atY, kind.description), traits(kind) {
    kindFlags = kind.kindFlags;
    if (!LoadingGame) StarSystemAddObject(GetStarSystem(GetStarIndex()), this);
    soundSet = kind.soundSet;
}

Monster::~Monster() {
    // The system is looked up again here and may be absent, in which case there is no list to
    // leave.
    if (StarSystem* const system = GetStarSystem(GetStarIndex())) StarSystemRemoveObject(system, this);
}

// Fills in a new navigator with a random heading and speed. With base 10, spread 11 and bonus 10,
// the Plasma Bug gets 10 to 20, or 20 to 30 above the lowest skill.
void Monster::CreateNavigator(int32_t base, int32_t spread, int32_t bonus, int32_t turn) {
    navigator = std::make_unique<Navigator>(this);
    NavigatorInit(navigator.get());
    navigator->active = 0;
    const int32_t heading = Random(360);
    // driftDirection is kept in whole degrees, while heading and desiredHeading hold converted
    // angles. All three start out equal, so the first Tick does not swing the monster round.
    navigator->driftDirection = static_cast<int16_t>(heading);
    navigator->heading = navigator->desiredHeading = DegreesToAngle(heading);
    int32_t speed = base + Random(spread);
    if (bonus && AboveLowestSkill()) speed += bonus;
    navigator->speed = speed;
    navigator->turnLimit = turn;
}

int32_t Monster::HeadingDegrees() const { return navigator ? AngleToDegrees(navigator->heading) : 0; }

// Tests distance first, then direction. A distance equal to the range still counts, and null or
// dead targets do not. A drone heading 90 with an arc of 25 reaches targets from 65 to 115
// degrees.
int32_t Monster::InRange(const SpaceObject* target) const {
    if (!target || !IsStateLive(target)) return 0;
    int32_t tx = 0, ty = 0, d = 0;
    target->GetPosition(&tx, &ty);
    const int32_t direction = GetDirectionDistance(x, y, tx, ty, &d);
    if (d > AttackRange()) return 0;
    if (traits.arc == 0) return 1;
    const int32_t heading = HeadingDegrees();
    // Both limits are wrapped because heading plus or minus the arc can pass below 0 or above 359.
    return IsAngleBetween(direction, WrapDegrees(heading - traits.arc), WrapDegrees(heading + traits.arc));
}

// A disrupted monster stays where it is, since only the normal state passes. The patches without a
// navigator override this with an empty body.
void Monster::Tick() {
    if (!IsStateNormal(this) || !navigator) return;
    navigator->heading = navigator->desiredHeading;
    SetPosition(navigator->nextX, navigator->nextY);
}

// Rebuilds the list from nothing on each call, so targets that left or no longer qualify drop out.
// Without a star system the count is 0.
int32_t Monster::TargetAllInRange() {
    PtrListClear(&targets);
    const StarSystem* const system = GetStarSystem(GetStarIndex());
    for (int32_t i = 0; system && i < PtrListCount(&system->mobile); ++i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        if (o && MayTarget(o)) PtrListAppendPtr(&targets, o);
    }
    return PtrListCount(&targets);
}

// With 3 ticks left, two calls slow the monster down and the third makes it normal again. The
// state changes in the same call that reaches 0, so a caller that tests the state next can steer
// at once.
void Monster::Recover() {
    if (!IsDisrupted(this)) return;
    if (disruptionTicks > 0) --disruptionTicks;
    if (disruptionTicks == 0) lifeState = LifeNormal;
    else SlowDown();
}

// Serves both sides of a fight. An attack by someone else, or one aimed at the monster itself, is
// taken as damage by SentryOnAttacked; the rest is the monster's own strike, resolved here and
// handed to the target.
int32_t Monster::OnAttacked(AttackEvent* attack) {
    SpaceObject* const target = attack ? GetAttackTarget(attack) : nullptr;
    if (!attack || target == this || attack->attacker != this) return SentryOnAttacked(attack);
    lastAttackId = GetAttackId(attack);
    attack->attackerTimer = static_cast<int16_t>(traits.attackerSteps);
    // Mines have their own chance: a Storm hits other targets 65 times in 100 but a mine only 10.
    const int32_t chance = target && GetKindFlags(target) == KindMine ? traits.mineChance : traits.hitChance;
    // At 100 the test stops before RandomPercent, so a sure hit draws no random number.
    if (chance >= 100 || RandomPercent() < chance) {
        const int32_t dealt = traits.damageBase + Random(traits.damageSpread);
        const int32_t extra = traits.randomExtra ? Random(2) : GetAttackSide(this, target);
        SetAttackHitResult(attack, extra, dealt, HitLanded, traits.hitFlags);
    } else {
        // A miss still writes a full result of zeros, so nothing left from earlier can be read as
        // damage.
        SetAttackHitResult(attack, 0, 0, 0, 0);
    }
    PlayAttackSounds(attack, 0x1000);
    if (traits.aim == AimRandomPoint) RandomizeImpactPoint(attack);
    else if (traits.aim == AimCentre) attack->aimX = attack->aimY = 0;
    // The result and the aim must be set before this call, since the target receives the same
    // event. AfterStrike follows it, so the monster pays for the strike once the target has taken
    // it.
    if (target) target->OnAttacked(attack);
    AfterStrike(attack);
    // The satellite's steps are counted in its own HandleComponentEvent instead, which skips the
    // step at timer 15.
    if (traits.letter != 'K') ++attack->stepCount;
    return 1;
}

Storm::Storm(int32_t planetIndex, int32_t x, int32_t y) : Monster(kStorm, planetIndex, x, y) {
    CreateNavigator(20, 11, 0, 0);
    LoadMonsterSprites('S');
}

// Drift: back toward the planet when too far, else a wide random turn.
void Storm::PeriodicUpdate() {
    if (IsStateNormal(this) && !NavigatorLeashToPlanet(navigator.get(), planetIndex))
        NavigatorWander(navigator.get(), 120);
}

// Push back: a vessel caught in the storm is stopped and turned aside.
void Storm::HandleComponentEvent(AttackEvent* attack, int32_t) {
    if (!IsAttacker(this, attack)) return;
    // Counted before the target is examined, so the attack moves on even when there is nothing to
    // turn aside.
    ++attack->stepCount;
    SpaceObject* const target = attack->target;
    if (target && target->IsVessel() && target->navigator) NavigatorStopAndTurn(target->navigator.get(), target);
}

LightningStorm::LightningStorm(int32_t planetIndex, int32_t x, int32_t y)
    : Monster(kLightningStorm, planetIndex, x, y) {
    CreateNavigator(20, 16, 0, 0);
    LoadMonsterSprites('L');
}

void LightningStorm::PeriodicUpdate() {
    if (IsStateNormal(this) && !NavigatorLeashToPlanet(navigator.get(), planetIndex))
        NavigatorWander(navigator.get(), 120);
}

// Has no call to Recover, unlike the drone and the fish, so PeriodicUpdate just skips steering
// while the bug is not normal.
PlasmaBug::PlasmaBug(int32_t planetIndex, int32_t x, int32_t y) : Monster(kPlasmaBug, planetIndex, x, y) {
    CreateNavigator(10, 11, 10, 0);
    LoadMonsterSprites('B');
}

void PlasmaBug::PeriodicUpdate() {
    if (IsStateNormal(this)) NavigatorGuardStep(navigator.get(), planetIndex, AttackRange(), 120);
}

// Makes no navigator, so HeadingDegrees reads 0 and there is nothing to steer.
PlagueMoss::PlagueMoss(int32_t planetIndex, int32_t x, int32_t y) : Monster(kPlagueMoss, planetIndex, x, y) {
    LoadMonsterSprites('M');
}

DefensiveDrone::DefensiveDrone(int32_t planetIndex, int32_t x, int32_t y)
    : Monster(kDefensiveDrone, planetIndex, x, y) {
    CreateNavigator(20, 11, 10, 180);
    LoadMonsterSprites('D');
}

void DefensiveDrone::PeriodicUpdate() {
    // Must come before the state test, so that a drone whose disruption ends now steers in this
    // same call.
    Recover();
    if (IsStateNormal(this)) NavigatorGuardStep(navigator.get(), planetIndex, AttackRange(), 60);
}

// Jitter aim: the drone's shots wander about the point struck.
void DefensiveDrone::HandleComponentEvent(AttackEvent* attack, int32_t) {
    if (!IsAttacker(this, attack)) return;
    JitterShotOffset(attack);
    ++attack->stepCount;
}

SunflowerPatch::SunflowerPatch(int32_t planetIndex, int32_t x, int32_t y)
    : Monster(kSunflowerPatch, planetIndex, x, y) {
    LoadMonsterSprites('F');
}

// Scatter aim: the focused light sweeps over the target.
void SunflowerPatch::HandleComponentEvent(AttackEvent* attack, int32_t) {
    if (!IsAttacker(this, attack)) return;
    // Picks a new point at each event, replacing the one OnAttacked chose for the strike.
    RandomizeImpactPoint(attack);
    ++attack->stepCount;
}

KillerSatellite::KillerSatellite(int32_t planetIndex, int32_t x, int32_t y)
    : Monster(kKillerSatellite, planetIndex, x, y) {
    // The speed is 24 to 43, or 36 to 55 above the lowest skill.
    CreateNavigator(24, 20, 12, 0);
    LoadMonsterSprites('K');
}

// Hunt: the nearest intruder at any distance, else a random turn.
void KillerSatellite::PeriodicUpdate() {
    if (!IsStateNormal(this)) return;
    Navigator* const nav = navigator.get();
    // When the leash takes hold, the method leaves before the last line, so desiredHeading stays
    // as the leash call left it.
    if (NavigatorLeashToPlanet(nav, planetIndex)) return;
    int32_t d = 0;
    if (SpaceObject* const intruder = FindNearestIntruder(nav, &d)) NavigatorFaceObject(nav, intruder);
    else NavigatorWander(nav, 180);
    // Facing and wandering both leave their choice to be read from driftDirection in degrees; Tick
    // follows desiredHeading, so it is converted here.
    nav->desiredHeading = DegreesToAngle(nav->driftDirection);
}

// Count down: the satellite is spent when its explosion has played.
void KillerSatellite::HandleComponentEvent(AttackEvent* attack, int32_t finishing) {
    if (!IsAttacker(this, attack)) return;
    // Hides the satellite on the last step, or earlier when the attack is being finished off.
    if (finishing || attack->attackerTimer == 1) lifeState = LifeHidden;
    // The timer starts at 15, the satellite's attackerSteps. That first event adds no step; the
    // later ones do.
    if (attack->attackerTimer != 15) ++attack->stepCount;
}

// Unwatched, the satellite is gone at once; watched, its count-down ends it.
void KillerSatellite::AfterStrike(AttackEvent* attack) {
    if (!(attack->hit.flags & HitShownStepwise)) lifeState = LifeHidden;
}

RamFish::RamFish(int32_t planetIndex, int32_t x, int32_t y) : Monster(kRamFish, planetIndex, x, y) {
    CreateNavigator(25, 16, 0, 45);
    LoadMonsterSprites('R');
}

// Pursue: the fish swims at the nearest intruder's next position and slows for the final lunge.
void RamFish::PeriodicUpdate() {
    // Starts a new round of rams: GetComponentSetState adds to this list and skips whatever is in
    // it, so clearing makes earlier targets eligible again. It happens even while the fish is
    // disrupted.
    PtrListClear(&targets);
    Recover();
    if (!IsStateNormal(this)) return;
    Navigator* const nav = navigator.get();
    if (!NavigatorLeashToPlanet(nav, planetIndex)) {
        int32_t d = 0;
        SpaceObject* const intruder = FindNearestIntruder(nav, &d);
        if (!intruder) {
            NavigatorWander(nav, 90);
        } else {
            int32_t ax = 0, ay = 0, a = 0;
            intruder->GetPosition(&ax, &ay);
            const Navigator* const other = intruder->navigator.get();
            // For a moving intruder the drift is added to its position and the distance d is
            // measured again to that point. For one at rest d keeps the value FindNearestIntruder
            // gave it.
            if (other && (other->driftX != 0 || other->driftY != 0)) {
                ax += other->driftX;
                ay += other->driftY;
                a = GetDirectionDistance(x, y, ax, ay, &d);
            } else {
                a = Atan2Deg(x, y, ax, ay);
            }
            const int32_t heading = HeadingDegrees();
            // An intruder more than 44 degrees off the bow is not chased yet. The fish makes a
            // random turn instead, and a speed below 20 is first raised to 25 to 40.
            if (!IsAngleBetween(WrapDegrees(a), WrapDegrees(heading - 44), WrapDegrees(heading + 44))) {
                if (nav->speed < 20) nav->speed = 25 + Random(16);
                NavigatorWander(nav, 50);
            } else {
                // A stopped fish (a speed of 0 from a saved game) has no stride to measure by.
                if (nav->speed != 0 && d % nav->speed >= AttackRange()) {
                    // The remainder is what is left after whole strides. At speed 40 and distance
                    // 118 two strides leave 38, beyond the reach of 35, so a new speed of 15 to 35
                    // is drawn; at those speeds the remainder stays under 35.
                    nav->speed = 15 + Random(21);
                    if (d - nav->speed < 0 && d - nav->speed > -(nav->speed / 2)) nav->speed /= 2;
                }
                NavigatorFaceObject(nav, intruder);
            }
        }
    }
    // Shared by the leash, the random turn and the chase, so each of them takes effect at the next
    // Tick.
    nav->desiredHeading = DegreesToAngle(nav->driftDirection);
}

// Adds at most one new target a call and returns 1 for it. With nothing new in reach it returns
// how many were already listed, which stays above 0 until PeriodicUpdate clears the list.
int32_t RamFish::GetComponentSetState() {
    const StarSystem* const system = GetStarSystem(GetStarIndex());
    for (int32_t i = 0; system && i < PtrListCount(&system->mobile); ++i) {
        SpaceObject* const o = PtrListGetPtr<SpaceObject>(&system->mobile, i);
        if (!o || !DefaultMayAttack(this, o) || o->owner == 0 || IsBlockedAgainst(o, this)) continue;
        const char* const kind = o->GetKindName();
        if (std::strcmp(kind, "Standoff") == 0 || std::strcmp(kind, "Fighter") == 0) continue;
        // PtrListIndexOf gives 0 for an object that is not in the list, so any other value means
        // it was already picked this round.
        if (!InRange(o) || PtrListIndexOf(&targets, reinterpret_cast<uintptr_t>(o)) != 0) continue;
        PtrListAppendPtr(&targets, o);
        return 1;
    }
    return PtrListCount(&targets);
}

void RamFish::HandleComponentEvent(AttackEvent* attack, int32_t) {
    if (IsAttacker(this, attack)) ++attack->stepCount;
}

// A ram hurts the fish too: half the damage dealt, five percent a point.
void RamFish::AfterStrike(AttackEvent* attack) {
    const int32_t dealt = HitResultDamage(&attack->hit, -1);
    // The halving is done in integers first: 9 dealt gives 4 * 5 = 20 percent, and 4 dealt gives
    // 10.
    damage += dealt / 2 * 5;
    // The cap matters beyond tidiness, since ClearAttacker tests for exactly 100.
    if (damage >= 100) damage = 100;
    SpaceObject* const target = attack->target;
    // Read before either Disrupt call, so both work from the speed at impact. The target is pushed
    // along the fish's heading at full speed and the fish at half.
    const int32_t speed = navigator ? navigator->speed : 0;
    if (target && !HasUnitFlags(target, 768)) target->Disrupt(HeadingDegrees(), speed);
    Disrupt(HeadingDegrees(), speed / 2);
}

void RamFish::ClearAttacker(AttackEvent* attack) {
    // Death waits until the fish's own attack is cleared, so a fish that reached 100 in
    // AfterStrike is not hidden in the middle of its strike.
    if (IsAttacker(this, attack) && damage == 100) lifeState = LifeHidden;
    SentryClearAttacker(attack);
}
