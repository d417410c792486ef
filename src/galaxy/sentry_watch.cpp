// The planets' watch over their guards: the first civilization ship or fighter within 1000 units
// wakes them (they are created only then, at most once per planet), and the planet counts as
// cleared for good once every guard is gone or dying.
#include <cstring>
#include <vector>

#include "command/navigation/navigator.h"
#include "engine/clip_view.h"
#include "engine/random.h"
#include "engine/trig.h"
#include "galaxy/monsters.h"
#include "galaxy/object_list.h"
#include "galaxy/planets.h"
#include "galaxy/sentry.h"
#include "galaxy/star_systems.h"
#include "players/players.h"
#include "technology/native_tasks.h"

namespace {

constexpr int32_t WakeDistance = 1000;

// A unit of owner 0 or one without a navigator never wakes the sentries, however close it comes.
// The distance limit is inclusive, so exactly 1000 still counts.
bool IsIntruder(SpaceObject* o, const PlanetRecord& r) {
    if (!o || !o->NeedsTick() || !IsStateLive(o) || o->owner == 0 || !o->navigator) return false;
    const char* const kind = o->GetKindName();
    if (std::strcmp(kind, "Ship") != 0 && std::strcmp(kind, "Fighter") != 0) return false;
    int32_t ox = 0, oy = 0, d = 0;
    o->GetPosition(&ox, &oy);
    GetDirectionDistance(ox, oy, r.x, r.y, &d);
    return d <= WakeDistance;
}

// Offsets of the patches of one spawn keep out of each other's box.
struct PatchPlacer {
    // The exclusion box reaches this far left and right of a patch and 16 up and down.
    int32_t halfWidth;
    std::vector<Point16> placed;

    // Draws again until the box around the new offset holds no earlier one. There is no limit on
    // attempts, so the patches must stay few enough to fit the area.
    void Draw(int32_t* dx, int32_t* dy) {
        for (;;) {
            int32_t ax = 30 + Random(51);
            int32_t ay = 60 + Random(111);
            if (Random(2)) ax = -ax;
            if (Random(2)) ay = -ay;
            const Rect box{ax - halfWidth, ay - 16, ax + halfWidth, ay + 16};
            bool clear = true;
            // With halfWidth 28 the offset (50, 100) has the box 22..78 by 84..116, so an earlier
            // patch at (70, 110) rejects it and one at (70, 130) does not.
            for (const Point16 p : placed) clear = clear && !PointInRect(&box, p);
            if (!clear) continue;
            placed.push_back(Point16{static_cast<int16_t>(ax), static_cast<int16_t>(ay)});
            *dx = ax;
            *dy = ay;
            return;
        }
    }
};

}  // namespace

void WatchPlanetForIntruders(int32_t planetIndex) {
    PlanetRecord* const r = GetPlanetRecord(planetIndex);
    if (!r || r->sentriesCleared) return;
    if (!r->sentriesAwake && !r->sentriesTriggered) {
        const StarSystem* const system = GetStarSystem(r->starIndex);
        // Setting sentriesTriggered inside the loop also ends the scan, so a second intruder in
        // the same pass cannot spawn another group.
        for (int32_t i = 0; system && i < PtrListCount(&system->mobile) && !r->sentriesTriggered; ++i) {
            if (!IsIntruder(PtrListGetPtr<SpaceObject>(&system->mobile, i), *r)) continue;
            r->sentriesAwake = 1;
            r->sentriesTriggered = 1;
            SpawnSentries(planetIndex);
        }
    }
    // Runs in the waking call too. An empty sentry list leaves allDying true and so clears the
    // planet.
    if (r->sentriesAwake) {
        bool allDying = true;
        for (int32_t i = 0; i < PtrListCount(&r->sentries) && allDying; ++i)
            allDying = PtrListGetPtr<SpaceObject>(&r->sentries, i)->lifeState == LifeBeingDestroyed;
        if (allDying) r->sentriesCleared = 1;
    }
}

void SpawnSentries(int32_t planetIndex) {
    PlanetRecord* const r = GetPlanetRecord(planetIndex);
    // sentryKind counts from 1, with 0 for a planet without sentries, while the lookup takes an
    // index from 0.
    const SentryKind* const kind = r && r->sentryKind ? GetSentryKind(r->sentryTier, r->sentryKind - 1) : nullptr;
    if (!kind) return;
    const SentryClass cls = kind->monsterClass;
    int32_t n = kind->tier + 1 + Random(2);
    // At this tier moss loses one patch but keeps at least one, and the other classes are cut to
    // two: a draw of 4 becomes 3 for moss and 2 for a storm.
    if (ComputerSkillTier(0) == 0) {
        if (cls == SentryClass::PlagueMoss) {
            if (n > 1) --n;
        } else if (n > 2) {
            n = 2;
        }
    }
    PatchPlacer patches{cls == SentryClass::SunflowerPatch ? 28 : 25, {}};
    for (int32_t k = 0; k < n; ++k) {
        int32_t dx = 0, dy = 0;
        switch (cls) {
            case SentryClass::Storm: {
                // Storms keep at least 20 away from the planet on both axes, whereas the default
                // case may place a monster right on top of it.
                const int32_t ax = 20 + Random(90);
                const int32_t ay = 20 + Random(200);
                dx = Random(2) ? -ax : ax;
                dy = Random(2) ? -ay : ay;
                break;
            }
            case SentryClass::PlagueMoss:
            case SentryClass::SunflowerPatch: patches.Draw(&dx, &dy); break;
            default:
                dx = Random(220) - 110;
                dy = Random(440) - 220;
                break;
        }
        if (Monster* const monster = CreateMonster(static_cast<char>(cls), planetIndex, r->x + dx, r->y + dy))
            AddSpaceObject(monster);
    }
}
