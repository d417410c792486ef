// What an attack shows besides the units: the explosion or impact of a hit, started per attack
// through its effect kind, and the drawings the weapon kinds use for their shots (lines, beams,
// bolts, tracers, rings, projectile trails, assault pods). Everything is drawn in screen pixels,
// clipped to the current view; nothing here changes game state. The sprite sets come from the
// data archive on first use: a missing entry, set or frame draws nothing.
#pragma once
#include <cstdint>

struct AttackEvent;
struct RLSprite;
class SpaceObject;

// The set of an effect entry ("bang", "hot", "shield", "armor", "bolts", "light", "smoke",
// "apod", "ringxpl") and one of its frames; none when the archive lacks it.
const RLSprite* EffectFrame(const char* entry, int32_t set, int32_t frame);
int32_t EffectSetFrameCount(const char* entry, int32_t set);
// Frees the loaded sets; the next use loads them again.
void FreeEffectSprites();

// Frames of "bang" set i: a unit's explosion plays once in that many steps.
int32_t GetEffectFrameCount(int32_t i);
// Frame i of "bang" set 3; none outside the set.
const RLSprite* GetEffectSprite(int32_t i);

void StartAttackEffect(AttackEvent* attack, uint16_t* canvas);
// Where the attack lands, and the centre of its target, in screen pixels.
void AttackImpactPoint(const AttackEvent* attack, int32_t* x, int32_t* y);
void AttackTargetCentre(const AttackEvent* attack, int32_t* x, int32_t* y);

void DrawImpactSparks(uint16_t* canvas, const AttackEvent* attack);
void DrawImpactSparks2(uint16_t* canvas, const AttackEvent* attack);

// palette: entry 0 (and 1 on even frames with count 3) the colour, the second-to-last the bolt
// sprite, the last the hit flag.
void DrawShotLine(uint16_t* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const int32_t* palette,
                  int32_t count);
void DrawBeamLine(uint16_t* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t core, uint16_t edge,
                  int32_t spriteIndex, int32_t hit);
// palette: sprite index, step, steps.
void DrawBoltAlongPath(uint16_t* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const int32_t* palette,
                       int32_t count);
// Nothing unless |index| <= 10; a negative index draws its set plainly, without the flash.
void DrawBoltSprite(uint16_t* canvas, int32_t x, int32_t y, int32_t index);
void DrawBoltRing(uint16_t* canvas, int32_t x, int32_t y, int32_t r, int32_t index);
void DrawTracer(uint16_t* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, int32_t n, int32_t s,
                int32_t index, int32_t hit);
void DrawProjectileDot(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t s, uint16_t a,
                       uint16_t b);
void DrawCometShot(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t s, uint16_t a, uint16_t b);
void DrawProjectileTrail(uint16_t* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t progress,
                         int32_t total);
void DrawPodFlight(uint16_t* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t s, int32_t n,
                   int32_t withBlast, const AttackEvent* attack);
int32_t GetPodSprite(const AttackEvent* attack, int32_t s, int32_t n);

void DrawBangAtObject(uint16_t* canvas, SpaceObject* object, int32_t frame);
void DrawBangFrame(uint16_t* canvas, int32_t x, int32_t y, int32_t frame);
void DrawExplosionFrame(uint16_t* canvas, int32_t x, int32_t y, int32_t frame);
