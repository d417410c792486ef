/*
 * Draws the pictures of combat onto a 16-bit canvas: explosions, sparks, beams, bolts, smoke
 * trails and pods in flight. Sprites come through EffectFrame from one shared cache that fills
 * itself on the first request and stays until FreeEffectSprites empties it. StartAttackEffect
 * picks an animation by the attack's effect kind and places it at the impact point or the target's
 * centre. The shot drawers take screen coordinates from the caller instead and, for moving shots,
 * a step. Many of them draw from the game's own random generator, so the number and order of those
 * draws matter.
 */
#include "combat/combat_effects.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "combat/attacks.h"
#include "engine/app.h"
#include "engine/clip_view.h"
#include "engine/engine_config.h"
#include "engine/ga_archive.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "engine/rl_sprite.h"
#include "engine/trig.h"
#include "galaxy/space_object.h"
#include "galaxy/star_systems.h"

namespace {

const char* const EffectEntries[] = {"bang", "hot", "shield", "armor", "bolts", "light", "smoke", "apod", "ringxpl"};
constexpr int32_t EffectEntryCount = sizeof EffectEntries / sizeof EffectEntries[0];

struct EffectSpriteSets {
    bool pending = true;
    RlsFamily* families[EffectEntryCount] = {};
    void Free() {
        for (RlsFamily*& family : families) {
            if (family) FreeRlsFamily(family);
            family = nullptr;
        }
        pending = true;
    }
    ~EffectSpriteSets() { Free(); }
};
EffectSpriteSets gSets;

const RlsRay* EffectSet(const char* entry, int32_t set) {
    if (gSets.pending) {
        // Cleared before the load is tried, so an archive that will not open is not tried again
        // for each sprite; the families stay null until Free sets pending again.
        gSets.pending = false;
        const ArchiveHandle archive(ArchivePath);
        if (archive.IsOpen())
            for (int32_t i = 0; i < EffectEntryCount; ++i)
                gSets.families[i] = archive.Load<RlsFamily>(EffectEntries[i]);
    }
    for (int32_t i = 0; i < EffectEntryCount; ++i) {
        if (std::strcmp(EffectEntries[i], entry) != 0) continue;
        const RlsFamily* const family = gSets.families[i];
        // A missing family, a set out of range and an unknown entry name all end in null, so
        // callers must be ready for it.
        if (!family || set < 0 || set >= family->rays.count) return nullptr;
        return static_cast<const RlsRay*>(PtrArrayGetAt(&family->rays, set));
    }
    return nullptr;
}

void DrawPlain(uint16_t* canvas, int32_t x, int32_t y, const RLSprite* sprite) {
    if (sprite) DrawSprite(canvas, x, y, sprite, 0);
}

void DrawAdded(uint16_t* canvas, int32_t x, int32_t y, const RLSprite* sprite) {
    if (sprite) DrawSpriteAdditive(canvas, x, y, sprite, 1);
}

// Frame (effect frame - 1) of the animation, at least the first.
int32_t AnimationFrame(const AttackEvent* attack) { return std::max(attack->effectFrame - 1, 0); }

void BangAt(uint16_t* canvas, int32_t set, int32_t x, int32_t y, int32_t frame) {
    DrawPlain(canvas, x, y, EffectFrame("bang", set, std::max(frame, 0)));
}

void EffectBangAtImpact(uint16_t* canvas, AttackEvent* attack, int32_t set) {
    int32_t x = 0, y = 0;
    AttackImpactPoint(attack, &x, &y);
    BangAt(canvas, set, x, y, AnimationFrame(attack));
}

void EffectBangAtTarget(uint16_t* canvas, AttackEvent* attack, int32_t set) {
    int32_t x = 0, y = 0;
    AttackTargetCentre(attack, &x, &y);
    BangAt(canvas, set, x, y, AnimationFrame(attack));
}

void EffectHotAtImpact(uint16_t* canvas, AttackEvent* attack) {
    int32_t x = 0, y = 0;
    AttackImpactPoint(attack, &x, &y);
    DrawPlain(canvas, x, y, EffectFrame("hot", 0, AnimationFrame(attack)));
}

void EffectBoarding(uint16_t* canvas, AttackEvent* attack) {
    SpaceObject* const target = GetAttackTarget(attack);
    const int32_t x = target ? target->screenX : 0, y = target ? target->screenY : 0;
    // The first spoke starts at 0 to 29 degrees and the gaps run from 20 to 39, which gives 9 to
    // 18 spokes, new ones at each drawing.
    for (int32_t angle = Random(30); angle < 360; angle += 20 + Random(20)) {
        int32_t x0 = x, y0 = y;
        int32_t x1 = x + CosDeg(angle) * 7 / 128, y1 = y + SinDeg(angle) * 7 / 128;
        if (ClipLine(&x0, &y0, &x1, &y1, 0)) DrawLineUnclipped(canvas, x0, y0, x1, y1, UiColours[17]);
    }
    // Sets 3 and 0 are those GetPodSprite ends on for a stationary and a mobile target, so the pod
    // keeps its look on arrival. A missing target counts as stationary in both.
    const bool landed = !target || target->IsStationary();
    DrawPlain(canvas, x, y, EffectFrame("apod", landed ? 3 : 0, 0));
}

void Sparks(uint16_t* canvas, const AttackEvent* attack, const char* entry) {
    int32_t x = 0, y = 0;
    AttackImpactPoint(attack, &x, &y);
    DrawPlain(canvas, x, y, EffectFrame(entry, 0, 0));
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t angle = Random(360), distance = 5 + Random(5);
        DrawPlain(canvas, x + CosDeg(angle) * distance / 128, y + SinDeg(angle) * distance / 128,
                  EffectFrame(entry, 0, 1));
    }
}

bool PointInView(int32_t x, int32_t y) {
    const ClipView* const v = CurrentClipView;
    return v && x >= v->x0 && x <= v->x1 && y >= v->y0 && y <= v->y1;
}

bool BoxInView(int32_t x, int32_t y, int32_t half) {
    return PointInView(x - half, y - half) && PointInView(x + half, y + half);
}

void Plot(uint16_t* buffer, int32_t x, int32_t y, uint16_t colour) {
    if (PointInView(x, y)) buffer[y * ScreenWidth + x] = colour;
}

// n pixels within 2 of the point, each a or b at random. The draws go x, y, colour, whatever
// order a compiler gives a call's arguments: the generator is the game's own.
void Sprinkle(uint16_t* buffer, int32_t x, int32_t y, int32_t n, uint16_t a, uint16_t b) {
    for (int32_t i = 0; i < n; ++i) {
        const int32_t px = x + Random(5) - 2;
        const int32_t py = y + Random(5) - 2;
        Plot(buffer, px, py, Random(2) ? a : b);
    }
}

// A point s / n of the way along the segment, in 1/128 steps.
void Along(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t s, int32_t n, int32_t* x, int32_t* y) {
    // Keeps the division below valid. From x0 10 to x1 110 with s 3 and n 8 the offset is 100 *
    // 128 * 3 / 8 / 128 = 37, so x becomes 47.
    if (n <= 0) n = 1;
    *x = x0 + ((x1 - x0) * 128 * s / n) / 128;
    *y = y0 + ((y1 - y0) * 128 * s / n) / 128;
}

// Clips in place; the hit flag survives only when the end point did not move.
bool ClipKeepingHit(int32_t* x0, int32_t* y0, int32_t* x1, int32_t* y1, int32_t* hit, int32_t margin) {
    // Remembered because ClipLine moves the ends in place. A moved end means the real impact lies
    // out of view, and a flash at the clipped end would show a hit where there is none.
    const int32_t ex = *x1, ey = *y1;
    if (!ClipLine(x0, y0, x1, y1, margin)) {
        *hit = 0;
        return false;
    }
    if (*x1 != ex || *y1 != ey) *hit = 0;
    return true;
}

void HitFlash(uint16_t* canvas, int32_t x, int32_t y, int32_t index) {
    DrawAdded(canvas, x, y, EffectFrame("light", 0, 0));
    DrawAdded(canvas, x, y, EffectFrame("bolts", index, 0));
}

}  // namespace

const RLSprite* EffectFrame(const char* entry, int32_t set, int32_t frame) {
    return RlsRayFrame(EffectSet(entry, set), frame);
}

int32_t EffectSetFrameCount(const char* entry, int32_t set) {
    const RlsRay* const ray = EffectSet(entry, set);
    return ray ? static_cast<int32_t>(ray->frameCount) : 0;
}

void FreeEffectSprites() { gSets.Free(); }

int32_t GetEffectFrameCount(int32_t i) { return EffectSetFrameCount("bang", i); }
// Here i is a frame of bang set 3, while in GetEffectFrameCount it is the set.
const RLSprite* GetEffectSprite(int32_t i) { return EffectFrame("bang", 3, i); }

void AttackTargetCentre(const AttackEvent* attack, int32_t* x, int32_t* y) {
    *x = *y = 0;
    SpaceObject* const target = GetAttackTarget(attack);
    if (!target) return;
    target->GetPosition(x, y);
    if (const StarSystem* system = GetStarSystem(target->GetStarIndex())) StarSystemToScreen(system, x, y);
    if (!target->IsStationary()) *y -= target->MirroredHeading();
    Rect box{*x, *y, *x, *y};
    // The centre of the box replaces the point if the test succeeds; otherwise the projected
    // position stands. A box from 100 to 131 gives 115.
    if (target->HitTest(*x, *y, &box)) {
        *x = (box.x0 + box.x1) / 2;
        *y = (box.y0 + box.y1) / 2;
    }
}

void AttackImpactPoint(const AttackEvent* attack, int32_t* x, int32_t* y) {
    if (IsSelfInflicted(attack)) {
        SpaceObject* const object = attack->damageSource->object;
        *x = object ? object->screenX : 0;
        *y = object ? object->screenY : 0;
        Rect box{*x, *y, *x, *y};
        if (object && object->HitTest(*x, *y, &box)) {
            *x = (box.x0 + box.x1) / 2;
            *y = (box.y0 + box.y1) / 2;
        }
        return;
    }
    ShotImpactPoint(attack, x, y, 0, 0, 0);
}

// Several kinds share a picture: 2, 6 and 9 show bang set 1 at the target, 5 and 8 show set 0
// there, while 1 shows set 0 at the impact point. Numbers outside 1 to 10 draw nothing.
void StartAttackEffect(AttackEvent* attack, uint16_t* canvas) {
    if (!attack || !canvas) return;
    switch (attack->effectKind) {
        case 1: EffectBangAtImpact(canvas, attack, 0); break;
        case 2: EffectBangAtTarget(canvas, attack, 1); break;
        case 3: EffectBangAtTarget(canvas, attack, 3); break;
        case 4: EffectBoarding(canvas, attack); break;
        case 5: EffectBangAtTarget(canvas, attack, 0); break;
        case 6: EffectBangAtTarget(canvas, attack, 1); break;
        case 7: EffectHotAtImpact(canvas, attack); break;
        case 8: EffectBangAtTarget(canvas, attack, 0); break;
        case 9: EffectBangAtTarget(canvas, attack, 1); break;
        case 10: EffectBangAtTarget(canvas, attack, 2); break;
        default: break;
    }
}

void DrawImpactSparks(uint16_t* canvas, const AttackEvent* attack) { Sparks(canvas, attack, "shield"); }
void DrawImpactSparks2(uint16_t* canvas, const AttackEvent* attack) { Sparks(canvas, attack, "armor"); }

void DrawShotLine(uint16_t* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const int32_t* palette,
                  int32_t count) {
    if (count < 1) return;
    int32_t hit = count >= 2 ? palette[count - 1] : 0;
    if (!ClipKeepingHit(&x0, &y0, &x1, &y1, &hit, 1)) return;
    // Three entries make the line flicker: entry 1 on even frames, entry 0 on odd ones.
    const int32_t entry = count == 3 && (FrameCount & 1) == 0 ? 1 : 0;
    DrawBlendLine(canvas, x0, y0, x1, y1, static_cast<uint16_t>(palette[entry]));
    if (hit && count >= 2) HitFlash(canvas, x1, y1, palette[count - 2]);
}

// Walks the longer axis pixel by pixel and carries the shorter one along by an error sum, as
// Bresenham's line does, while a sideways offset wanders on top. The flash is placed at the line's
// true end, not the wandered one.
void DrawBeamLine(uint16_t* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t core, uint16_t edge,
                  int32_t spriteIndex, int32_t hit) {
    if (!ClipKeepingHit(&x0, &y0, &x1, &y1, &hit, 0)) return;
    const ClipView* const v = CurrentClipView;
    const int32_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const bool xMajor = dx >= dy;
    const int32_t length = xMajor ? dx : dy;
    const int32_t minorSpan = xMajor ? dy : dx;
    const int32_t majorStep = (xMajor ? x1 >= x0 : y1 >= y0) ? 1 : -1;
    const int32_t minorStep = (xMajor ? y1 >= y0 : x1 >= x0) ? 1 : -1;
    int32_t major = xMajor ? x0 : y0, minor = xMajor ? y0 : x0;
    int32_t error = 0, w = 10;
    for (int32_t i = 0; i <= length; ++i) {
        // Every pixel a new goal: the beam jitters about its line.
        const int32_t goal = Random(21);
        // w moves at most one step per pixel, so the beam bends rather than scatters. It starts at
        // 10, stays within 0 to 20 and is shifted back by 10, which limits the sway to 10 pixels
        // either side.
        if (goal > w) ++w;
        else if (goal < w) --w;
        const int32_t m = minor + w - 10;
        const int32_t px = xMajor ? major : m, py = xMajor ? m : major;
        // The strict bounds leave one pixel free on each side for the edge pixels, which are
        // written below without a test of their own.
        if (px > v->x0 && px < v->x1 && py > v->y0 && py < v->y1) {
            canvas[py * ScreenWidth + px] = core;
            // The edge thins out towards the impact: on a beam of length 100 it is certain at i 0,
            // one in four at i 75 and gone at i 100.
            if (length - i > Random(length)) {
                const int32_t ax = xMajor ? 0 : 1, ay = xMajor ? 1 : 0;
                canvas[(py - ay) * ScreenWidth + px - ax] = edge;
                canvas[(py + ay) * ScreenWidth + px + ax] = edge;
            }
        }
        major += majorStep;
        error += minorSpan;
        if (length > 0 && 2 * error >= length) {
            minor += minorStep;
            error -= length;
        }
    }
    if (hit) HitFlash(canvas, x1, y1, spriteIndex);
}

void DrawBoltAlongPath(uint16_t* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const int32_t* palette,
                       int32_t count) {
    if (count < 3) return;
    const int32_t s = palette[1], n = palette[2];
    int32_t x = x1, y = y1;
    // The last step lands exactly on the end point: with n 8, steps 0 to 6 stand at s eighths of
    // the way and step 7 jumps to the end.
    if (s != n - 1) Along(x0, y0, x1, y1, s, n, &x, &y);
    DrawBoltSprite(canvas, x, y, palette[0]);
}

void DrawBoltSprite(uint16_t* canvas, int32_t x, int32_t y, int32_t index) {
    // The sign picks the style: 0 to 10 give the glowing flash, -1 to -10 the plain sprite of sets
    // 1 to 10, and anything else draws nothing.
    if (index > 10 || index < -10) return;
    if (index >= 0) HitFlash(canvas, x, y, index);
    else DrawPlain(canvas, x, y, EffectFrame("bolts", -index, 0));
}

void DrawBoltRing(uint16_t* canvas, int32_t x, int32_t y, int32_t r, int32_t index) {
    const int32_t n = r / 6 + 6;
    for (int32_t i = 0; i < n; ++i) {
        // Radius 30 gives 11 bolts at steps of 32 degrees, each shifted by -7 to 3, so the first
        // angle can be negative and needs wrapping. The halved radius on the y axis flattens the
        // ring to an ellipse.
        const int32_t angle = WrapDegrees(i * (360 / n) + Random(11) - 7);
        const int32_t set = index >= 0 && index <= 10 ? index : Random(4);
        DrawPlain(canvas, x + CosDeg(angle) * r / 128, y + SinDeg(angle) * (r / 2) / 128, EffectFrame("bolts", set, 0));
    }
}

void DrawTracer(uint16_t* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint16_t colour, int32_t n, int32_t s,
                int32_t index, int32_t hit) {
    if (n <= 0 || !ClipKeepingHit(&x0, &y0, &x1, &y1, &hit, 0)) return;
    const auto pulse = [&](int32_t p) {
        int32_t ex = 0, ey = 0, sx = 0, sy = 0;
        // Measured back from the end, so pulse n - 1 finishes exactly on it; pulse p covers the
        // stretch from p / n to (p + 1) / n of the way.
        Along(x1, y1, x0, y0, n - p - 1, n, &ex, &ey);
        Along(x1, y1, x0, y0, n - p, n, &sx, &sy);
        DrawBlendLine(canvas, sx, sy, ex, ey, colour);
    };
    // A positive s shows one pulse, s 1 being the first. At 0, four pulses a quarter of n apart
    // run with the frame counter: n 8 on frame 5 draws pulses 5, 7, 1 and 3.
    if (s > 0) pulse((s - 1) % n);
    else
        for (int32_t k = 0; k < 4; ++k)
            pulse((static_cast<int32_t>(FrameCount % static_cast<uint32_t>(n)) + k * n / 4) % n);
    // A single pulse flashes on reaching the last stretch, the running ones on odd frames.
    const bool flash = s == 0 ? (FrameCount & 1) != 0 : s - 1 == n - 1;
    if (hit && flash) HitFlash(canvas, x1, y1, index);
}

void DrawProjectileDot(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t s, uint16_t a,
                       uint16_t b) {
    // A step is an eighth of the way, so the dot at step 7 still stands short of the end point.
    s = std::clamp(s, 0, 7);
    int32_t x = 0, y = 0;
    Along(x0, y0, x1, y1, s, 8, &x, &y);
    // The dot is drawn whole or not at all: the pixels below lie within 2 of the point, inside the
    // tested 3.
    if (!BoxInView(x, y, 3)) return;
    static constexpr int32_t Plus[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& p : Plus) Plot(buffer, x + p[0], y + p[1], a);
    Sprinkle(buffer, x, y, 5, a, b);
}

void DrawCometShot(uint16_t* buffer, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t s, uint16_t a,
                   uint16_t b) {
    s = std::clamp(s, 0, 7);
    int32_t hx = 0, hy = 0, tx = 0, ty = 0;
    // The head runs one eighth ahead of the tail and reaches the end point at s 7.
    Along(x0, y0, x1, y1, s + 1, 8, &hx, &hy);
    Along(x0, y0, x1, y1, s, 8, &tx, &ty);
    if (!BoxInView(hx, hy, 3) || !BoxInView(tx, ty, 3)) return;
    const uint16_t colours[3] = {a, b, a};
    DrawBrokenLine(buffer, hx, hy, tx, ty, colours, 1);
    DrawBrokenLine(buffer, hx - 2, hy - 2, tx, ty, colours, 1);
    DrawBrokenLine(buffer, hx + 2, hy - 2, tx, ty, colours, 1);
    // The fourth strand starts below the head, so the tail is not drawn twice.
    DrawBrokenLine(buffer, hx, hy + 2, tx, ty, colours, 1);
    Plot(buffer, hx, hy, a);
    Plot(buffer, hx - 1, hy, b);
    Plot(buffer, hx + 1, hy, a);
    Plot(buffer, hx, hy - 1, b);
    Plot(buffer, hx, hy + 1, a);
    Sprinkle(buffer, hx, hy, 8, a, b);
}

void DrawProjectileTrail(uint16_t* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t progress,
                         int32_t total) {
    if (total <= 0) return;
    const int32_t stepX = (x1 - x0) * 128 / total, stepY = (y1 - y0) * 128 / total;
    const int32_t span = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    // Steps between widenings of the smoke, fewer on a longer path: with total 20 and span 300 the
    // stride is 4, and as the count must exceed it, k grows after 5 steps.
    const int32_t stride = span >= 401 ? total / 10 : span >= 201 ? total / 5 : span >= 101 ? total / 2 : total;
    int32_t k = 1, counted = 0;
    const auto puff = [&](int32_t x, int32_t y, int32_t set) {
        // The scatter is -k to k on both axes. The caller's Random(2) is drawn before these two,
        // since arguments are evaluated before the body runs.
        const int32_t dx = Random(2 * k + 1) - k;
        const int32_t dy = Random(2 * k + 1) - k;
        DrawPlain(canvas, x + dx, y + dy, EffectFrame("smoke", set, 0));
    };
    // Goes from the shot back to the launch point, so k, and with it the scatter, is widest for
    // the oldest smoke.
    for (int32_t step = progress; step >= 0; --step) {
        const int32_t px = x0 + stepX * step / 128, py = y0 + stepY * step / 128;
        const int32_t hx = x0 + stepX * (2 * step - 1) / 256, hy = y0 + stepY * (2 * step - 1) / 256;
        if (step == progress) {
            int32_t tx = px, ty = py;
            if (stepX || stepY) {
                // Scaling by the longer axis makes the streak 7 pixels long on that axis: steps of
                // 256 and 128 give offsets of 7 and 3.
                const int32_t len = std::max(std::abs(stepX), std::abs(stepY));
                tx = px - stepX * 7 / len;
                ty = py - stepY * 7 / len;
            }
            int32_t ax = px, ay = py, bx = tx, by = ty;
            if (ClipLine(&ax, &ay, &bx, &by, 1)) DrawLineAA(canvas, ax, ay, bx, by, UiColours[White]);
            DrawPlain(canvas, tx, ty, EffectFrame("smoke", 2, 0));
        } else if (step < total - 2) {
            puff(hx, hy, Random(2));
            puff(px, py, Random(2));
            puff(px, py, Random(2));
            if (k > 3) {
                puff(hx, hy, Random(2));
                puff(hx, hy, Random(2));
            }
        } else {
            puff(hx, hy, Random(2));
            puff(px, py, Random(2));
        }
        if (++counted > stride) {
            counted = 0;
            ++k;
        }
    }
}

int32_t GetPodSprite(const AttackEvent* attack, int32_t s, int32_t n) {
    const SpaceObject* const target = attack ? GetAttackTarget(attack) : nullptr;
    if (target && !target->IsStationary()) return 0;
    // With n 8, steps 0 and 1 give 0, 2 and 3 give 1, 4 and 5 give 2, and 6 to 8 give 3; the cap
    // catches step 8, which would give 4.
    return n > 0 ? std::min(3, 4 * s / n) : 3;
}

void DrawPodFlight(uint16_t* canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t s, int32_t n,
                   int32_t withBlast, const AttackEvent* attack) {
    // The inner max keeps the upper bound from falling below the lower, which std::clamp does not
    // allow.
    s = std::clamp(s, 0, std::max(n, 0));
    int32_t x = 0, y = 0;
    Along(x0, y0, x1, y1, s, n, &x, &y);
    DrawPlain(canvas, x, y, EffectFrame("apod", GetPodSprite(attack, s, n), 0));
    // The flight step doubles as the frame of the blast, so the blast advances with the pod.
    if (withBlast) DrawBangFrame(canvas, x, y, s);
}

void DrawBangAtObject(uint16_t* canvas, SpaceObject* object, int32_t frame) {
    if (!object) return;
    int32_t x = object->screenX, y = object->screenY;
    Rect box{x, y, x, y};
    if (object->HitTest(x, y, &box)) {
        x = (box.x0 + box.x1) / 2;
        y = (box.y0 + box.y1) / 2;
    }
    BangAt(canvas, 0, x, y, frame);
}

void DrawBangFrame(uint16_t* canvas, int32_t x, int32_t y, int32_t frame) { BangAt(canvas, 0, x, y, frame); }
void DrawExplosionFrame(uint16_t* canvas, int32_t x, int32_t y, int32_t frame) { BangAt(canvas, 1, x, y, frame); }
