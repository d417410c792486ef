// A starship in combat: a hit taken through its armour and shields, then on random components and
// crew; defeat when no component is left; the armed self-destruct at the ship's combat turn;
// hostility, the boarding check of assault pods, and capture by a boarding party.
#pragma once
#include <cstdint>

#include "command/commander.h"

class SpaceObject;
class Starship;
struct AttackEvent;
struct HitResult;
struct Personnel;

constexpr uint32_t UnitBoardingImmune = 0x200;
constexpr uint32_t UnitSelfDestructRigged = 0x20000;
constexpr uint32_t UnitSkilledDefusers = 0x1000000;
constexpr uint32_t HitPowerSurge = 0x1000;

// An attack reaching the ship: its own attack is the weapon's to fire (the result), anyone
// else's lands on the ship. Always 0 for a hit taken.
int32_t StarshipTakeHit(Starship* ship, AttackEvent* attack);
// The first stage of a hit: extras, then the armour and the shields on the side hit lower the
// working damage; components worn out on the way are removed.
void AbsorbShotByArmorAndShields(Starship* ship, AttackEvent* attack);
// What a hit would leave after the armour and shields, changing nothing; the working and raw
// damage are cut to what the ship can take and the excess is returned.
int32_t StarshipAbsorbWithShields(Starship* ship, HitResult* hit);
// The end of an attack: the captain hears of a hit it took (and finishes a defeated ship).
void StarshipAttackEnded(Starship* ship, AttackEvent* attack);
// The ship's combat turn: the captain's, or an armed self-destruct once every attack has ended.
void StarshipCombatTurn(Starship* ship);
// The weapons' target: the one given, else the owner's hooked object, when the ship sees it and
// may attack it (or it drifts in limbo); otherwise none.
void StarshipTargetObject(Starship* ship, SpaceObject* target);
int32_t StarshipIsHostileTo(const Starship* ship, const SpaceObject* other);
// 1 when assault pods cannot board from that side.
int32_t StarshipIsProtected(Starship* ship, int32_t side, int32_t skipShields);

// The ship is taken over by the capturer's owner with the troops as its new crew: 1 when it
// changed hands. A rigged ship may blow up first unless quiet; the pirates only kill the crew.
int32_t CaptureUnit(SpaceObject* unit, SpaceObject* capturer, Personnel* troops, int32_t quiet);
// Handing a ship to another player (an ally taking over, a merger): captured quietly by the new
// owner's first world with its own crew staying aboard. 0 when that player has no world.
int32_t CaptureUnit(SpaceObject* unit, int32_t newOwner, int32_t quiet);
