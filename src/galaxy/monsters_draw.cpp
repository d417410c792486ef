// The monsters in the solar view: their sprites (an optional file in the installation folder
// first, else the data archive's items), their reach while no battle runs, their own attacks as
// beams or shot lines, the hits they take and their death. Three kinds float above their ground
// point, joined to it by a line in their owner's colour.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "combat/attack_lists.h"
#include "combat/attacks.h"
#include "combat/combat_effects.h"
#include "command/navigation/navigator.h"
#include "command/navigation/navigator_guard.h"
#include "command/navigation/sprite_direction.h"
#include "engine/app.h"
#include "engine/circles.h"
#include "engine/clip_view.h"
#include "engine/engine_config.h"
#include "engine/lines.h"
#include "engine/pixel_format.h"
#include "engine/random.h"
#include "engine/rl_mask.h"
#include "engine/rl_sprite.h"
#include "galaxy/galaxy_archive.h"
#include "galaxy/monsters.h"
#include "galaxy/star_systems.h"
#include "players/player_colours.h"
#include "shell/calendar.h"
#include "shell/game.h"

namespace {

// The graphics of one kind, owned through raw pointers. A copy would free them twice, so the
// elements of gSprites are used in place by pointer or reference.
struct KindSprites {
    RLSprite* sprite = nullptr;
    RlsRay* ray = nullptr;
    std::vector<RLMask*> masks;
    // Means loading was tried, not that it succeeded; sprite and ray can still be null.
    bool loaded = false;

    ~KindSprites() { Free(); }
    // Also runs for kinds that were not loaded, passing null pointers to the free functions.
    // Resetting the members keeps the destructor from freeing them again after FreeMonsterSprites,
    // and lets the kind be loaded anew.
    void Free() {
        FreeRLSprite(sprite);
        FreeRlsRay(ray);
        for (RLMask* mask : masks) FreeRLMask(mask);
        sprite = nullptr;
        ray = nullptr;
        masks.clear();
        loaded = false;
    }
};

// Where a kind's graphics come from. The file is a printf format whose %s takes the installation
// folder, and ray chooses between a set of frames and a single sprite for both file and item.
struct SpriteSource {
    char letter;
    const char* file;  // tried first in the installation folder; none for archive-only kinds
    const char* item;
    bool ray;
    const char* second;  // a further archive item: the bug's sprite, the cloud's masks
};

const SpriteSource kSources[] = {
    {'S', "%scyclone.rls", "tornad", false, nullptr}, {'L', "%scloud.rls", "acloud", false, "cloud"},
    {'B', "%sbug.sh", "abug", true, "bug"},           {'M', "%smoss.rls", "moss", false, nullptr},
    {'D', nullptr, "drone", true, nullptr},           {'F', "%sflower.rls", "flower", false, nullptr},
    {'K', nullptr, "ksat", false, nullptr},           {'R', nullptr, "ram", true, nullptr},
};

// Runs parallel to kSources: SourceIndex gives the position in both, and -1 for an unknown letter.
KindSprites gSprites[sizeof kSources / sizeof kSources[0]];
// The Plasma Bug's frame, kept while the game is paused.
int32_t gBugFrame = 0;

int32_t SourceIndex(char letter) {
    for (size_t i = 0; i < sizeof kSources / sizeof kSources[0]; ++i)
        if (kSources[i].letter == letter) return static_cast<int32_t>(i);
    return -1;
}

KindSprites* SpritesOf(char letter) {
    const int32_t i = SourceIndex(letter);
    return i < 0 ? nullptr : &gSprites[i];
}

uint16_t Colour(int32_t r, int32_t g, int32_t b) { return ToDisplayPixel(Rgb565(r, g, b)); }

bool NoAttackActive() { return GetAttackCount() == 0; }

void RangeCircle(uint16_t* canvas, int32_t x, int32_t y, int32_t r) {
    DrawPolyCircleAA(canvas, x, y, r, UiColours[White], 1, KeepAspect);
}

// These kinds are drawn MirroredHeading() above their ground point, and their display state is
// tested at that height too.
bool Raised(char letter) { return letter == 'D' || letter == 'K' || letter == 'R'; }

}  // namespace

void LoadMonsterSprites(char letter) {
    const int32_t i = SourceIndex(letter);
    if (i < 0 || gSprites[i].loaded) return;
    KindSprites& s = gSprites[i];
    const SpriteSource& src = kSources[i];
    // Set before anything is read, so a failed attempt is not repeated for each new monster; only
    // Free clears it.
    s.loaded = true;
    GalaxyArchive archive;
    // The archive must open even when the kind has a file of its own, as this return comes before
    // the file is tried.
    if (!archive.IsOpen()) return;
    if (src.file) {
        char path[512];
        std::snprintf(path, sizeof path, src.file, InstallFolder.c_str());
        // Closes the file on each way out of the block; a null handle is not passed to fclose.
        const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "rb"), std::fclose);
        if (file) {
            // A damaged file stops the game with its loader's message.
            if (src.ray) s.ray = LoadRlsRay(path, ScreenWidth, file.get());
            else s.sprite = LoadRLSprite(path, ScreenWidth, file.get());
            // Skips the second item as well: a bug read from a file has no spare sprite, and a
            // cloud read from a file has no masks.
            return;
        }
    }
    if (src.ray) s.ray = archive.Ray(src.item);
    else s.sprite = archive.Sprite(src.item);
    // The bug's single sprite is used by CurrentSprite when the ray is null. The cloud's two masks
    // are drawn when its sprite is null.
    if (src.second && letter == 'B') s.sprite = archive.Sprite(src.second);
    if (src.second && letter == 'L') s.masks = archive.Masks(src.second, 2);
}

void FreeMonsterSprites() {
    for (KindSprites& s : gSprites) s.Free();
}

const RLSprite* Monster::CurrentSprite() {
    const KindSprites* const s = SpritesOf(kindLetter);
    if (!s) return nullptr;
    switch (kindLetter) {
        case 'B':
            // The frame changes every two ticks: ticks 0 and 1 give 0, 2 and 3 give 1. The
            // variable is shared, so bugs drawn in the same tick show the same frame.
            if (!GamePaused(-99)) gBugFrame = (GetGameTicks() >> 1) & 1;
            return s->ray ? RlsRayFrame(s->ray, gBugFrame) : s->sprite;
        case 'D':
        case 'R':
            return RlsRayFrame(s->ray, AngleToSpriteDirection(navigator ? navigator->heading : 0, GetStarIndex()));
        default: return s->sprite;
    }
}

int32_t Monster::HitTest(int32_t sx, int32_t sy, Rect* box) {
    const KindSprites* const s = SpritesOf(kindLetter);
    Rect scratch{};
    // A caller that does not want the box may pass null; the scratch one takes its place, so the
    // code below can write through the pointer.
    if (!box) box = &scratch;
    *box = Rect{sx, sy, sx, sy};
    if (!s) return 0;
    // Uses frame 1 whatever is showing, so the area that can be hit does not change with the
    // animation.
    if (kindLetter == 'B' && s->ray) return SpriteBoxVisible(sx, sy, RlsRayFrame(s->ray, 1), box);
    if (kindLetter == 'L' && !s->sprite) return s->masks.size() > 1 ? RLMaskBoxVisible(sx, sy, s->masks[1], box) : 0;
    return SpriteBoxVisible(sx, sy, CurrentSprite(), box);
}

namespace {

// The raised kinds: hidden when the raised sprite is out of the view, even with the ground point in it.
void RaisedDisplayState(Monster* m) {
    // A displayState of 0 hides the monster and 3 is the value Draw requires.
    if (!m->IsVisibleTo(HumanPlayerId)) {
        m->displayState = 0;
        return;
    }
    int32_t x = 0, y = 0;
    m->GetPosition(&x, &y);
    if (const StarSystem* const system = GetStarSystem(m->GetStarIndex())) StarSystemToScreen(system, &x, &y);
    m->screenX = x;
    m->screenY = y;
    // screenY and sortY keep the ground point; the height is subtracted only for the hit test here
    // and again in Draw.
    m->sortY = y;
    Rect box{};
    m->displayState = m->HitTest(x, y - m->MirroredHeading(), &box) ? 3 : 0;
}

}  // namespace

void DefensiveDrone::UpdateDisplayState() { RaisedDisplayState(this); }
void KillerSatellite::UpdateDisplayState() { RaisedDisplayState(this); }
void RamFish::UpdateDisplayState() { RaisedDisplayState(this); }

// Works in two passes. Layer 0 puts range marks and the beams of the bug and the flower on the
// canvas; any other layer draws the sprite, then hit effects and the remaining attacks.
void Monster::Draw(uint16_t* canvas, int32_t layer) {
    if (displayState != 3) return;
    const char k = kindLetter;
    AttackEvent* const a = GetAttackById(lastAttackId);
    // A hidden monster stays on screen while its last attack still plays: a fish until the
    // target's timer falls below 26, the others below 11. At 11 a drone is still drawn, at 10 it
    // is gone.
    const int32_t hideBelow = k == 'R' ? 26 : 11;
    const bool shown = !(lifeState == LifeHidden && a && a->targetTimer < hideBelow);
    const bool raised = Raised(k);
    const int32_t x = screenX;
    const int32_t g = screenY;
    const int32_t y = raised ? g - MirroredHeading() : g;
    const bool attacking = a && a->attacker == this && a->attackerTimer != 0;
    // Needs damage other than 0, so a miss starts no hit effect.
    const bool struck = a && a->target == this && HitResultDamage(&a->hit, -1) != 0;
    const int32_t hitFlag = a && a->hit.result == HitLanded ? 1 : 0;

    if (layer == 0) {
        switch (k) {
            case 'S':
            case 'L':
                if (shown && NoAttackActive()) RangeCircle(canvas, x, y, AttackRange());
                break;
            case 'B':
            case 'F':
                if (NoAttackActive()) RangeCircle(canvas, x, y, AttackRange());
                break;
            case 'K':
                if (NoAttackActive()) RangeCircle(canvas, x, g, AttackRange());
                break;
            case 'D':
            case 'R':
                if (NoAttackActive()) {
                    const StarSystem* const system = GetStarSystem(GetStarIndex());
                    const int32_t centre = system ? ScreenSideOffset(system, HeadingDegrees()) : HeadingDegrees();
                    DrawPolyArcAA(canvas, x, g, AttackRange(), centre, k == 'D' ? 50 : 85, UiColours[White], 1,
                                  KeepAspect);
                }
                break;
            default: break;
        }
        // For raised kinds this and the matching test in the later pass are opposites, so the
        // effect goes either beneath the sprite or over it. Kinds on the ground get theirs in the
        // later pass.
        if (raised && struck && !AttackShowsHit(a)) StartAttackEffect(a, canvas);
        if ((k == 'B' || k == 'F') && attacking) {
            int32_t ix = 0, iy = 0;
            ShotImpactPoint(a, &ix, &iy, 0, 0, 0);
            if (k == 'B') {
                // Static, so the colours are converted to the display's pixel format once, at the
                // first shot drawn.
                static const uint16_t core = Colour(120, 255, 95), edge = Colour(60, 128, 48);
                DrawBeamLine(canvas, x, y, ix, iy, core, edge, 6, hitFlag);
            } else {
                static const int32_t core = Colour(255, 80, 0), edge = Colour(192, 60, 0);
                const int32_t style[5] = {core, edge, 1, 5, hitFlag};
                DrawShotLine(canvas, x, y, ix, iy, style, 5);
            }
        }
        return;
    }

    if (shown) {
        if (raised) {
            // The line runs straight down from the raised sprite to the ground point. ClipLine
            // works on copies, so x, y and g stay whole for the sprite.
            int32_t x0 = x, y0 = y, x1 = x, y1 = g;
            if (ClipLine(&x0, &y0, &x1, &y1, 0)) DrawVLine(canvas, x0, y0, y1, PlayerColour(owner, -1), 0);
            DrawSprite(canvas, x, y, CurrentSprite(), 0);
        } else if (k == 'L') {
            const KindSprites* const s = SpritesOf('L');
            if (s && s->sprite) {
                static const uint16_t core = Colour(255, 248, 40), edge = Colour(128, 124, 20);
                // About one draw in three adds a flash, ending 15 below the cloud and up to 5 to
                // either side.
                if (Random(3) == 1) DrawBeamLine(canvas, x, y, x - 5 + Random(11), y + 15, core, edge, 10, 0);
                DrawSprite(canvas, x, y, s->sprite, 0);
            } else if (s && s->masks.size() > 1) {
                // Without a sprite the cloud is built from two masks. The second goes down first
                // in colour 0 and the first is laid over it in yellow.
                DrawRLMask(canvas, x, y, s->masks[1], 0);
                DrawRLMask(canvas, x, y, s->masks[0], UiColours[Yellow]);
            }
        } else {
            DrawSprite(canvas, x, y, CurrentSprite(), 0);
        }
    }
    if (struck && (!raised || AttackShowsHit(a))) StartAttackEffect(a, canvas);
    if (!a) return;
    const bool ownAttack = a->target != this && a->attackerTimer != 0;
    if (k == 'L' && ownAttack) {
        int32_t ix = 0, iy = 0;
        ShotImpactPoint(a, &ix, &iy, 0, 0, 0);
        static const uint16_t core = Colour(255, 248, 40), edge = Colour(128, 124, 20);
        DrawBeamLine(canvas, x, y, ix, iy, core, edge, 10, hitFlag);
    } else if (k == 'D' && ownAttack) {
        int32_t ix = 0, iy = 0;
        ShotImpactPoint(a, &ix, &iy, 0, 0, 0);
        static const int32_t core = Colour(255, 80, 240), edge = Colour(192, 60, 180);
        const int32_t style[5] = {core, edge, 1, 9, hitFlag};
        DrawShotLine(canvas, x, y, ix, iy, style, 5);
    } else if (k == 'K' && a->attacker == this && a->attackerTimer >= 1 && a->attackerTimer <= 15) {
        // The timer picks the explosion frame: 15 gives frame 0 and 1 gives frame 14. It does not
        // depend on shown, so the last frames can play after the satellite itself is hidden.
        DrawSpriteAdditive(canvas, x, y, GetEffectSprite(15 - a->attackerTimer), 1);
    }
}
