/*
 * Works on plain Personnel structs through free functions. PersonnelAdd and PersonnelTransferFrom
 * stop at the capacity, and the room left is summed afresh by Total each time because no running
 * sum is stored. PersonnelAdd and the removing functions return the people they could not handle,
 * so a caller can deal with the remainder. PersonnelInit also loads the shared icons, so it has to
 * run before DrawPersonnelIcon can show anything.
 */
#include "galaxy/personnel.h"

#include <algorithm>
#include <vector>

#include "engine/pixel_format.h"
#include "engine/random.h"
#include "engine/rl_sprite.h"
#include "galaxy/galaxy_archive.h"

namespace {

// Rows are kinds, columns are outputs 0 to 3. Ten Scientists and five Engineers give 10 * 8 + 5 *
// 4 = 100 research.
constexpr int32_t Rates[PersonnelKinds][4] = {
    {8, 4, 1, 1}, {4, 8, 1, 1}, {1, 1, 8, 4}, {1, 1, 4, 8}, {1, 1, 1, 1},
};
const char* const KindNames[PersonnelKinds] = {"Scientists", "Engineers", "Security", "Navy", "Unskilled"};
constexpr int32_t KindColours[PersonnelKinds] = {0, 18, 8, 12, 9};
// "pop": item 0 is the Unskilled icon, items 1..4 those of kinds 0..3.
// Kept for the run; freed with the program.
struct IconSet {
    std::vector<RLSprite*> sprites;
    ~IconSet() {
        for (RLSprite* sprite : sprites) FreeRLSprite(sprite);
    }
    size_t size() const { return sprites.size(); }
    RLSprite* operator[](size_t i) const { return sprites[i]; }
};
IconSet gIcons;
bool gIconsPending = true;

int32_t Total(const Personnel* p) {
    int32_t total = 0;
    for (int32_t n : p->count) total += n;
    return total;
}

int32_t StoredKind(int32_t kind) { return kind == PersonnelAllKinds ? PersonnelUnskilled : kind; }

}  // namespace

void PersonnelInit(Personnel* p, int32_t capacity) {
    // The flag drops before the archive is tried, so a failed open is not repeated; the icon set
    // then stays empty and DrawPersonnelIcon draws nothing.
    if (gIconsPending) {
        gIconsPending = false;
        GalaxyArchive archive;
        if (archive.IsOpen()) gIcons.sprites = archive.Sprites("pop", PersonnelKinds);
    }
    PersonnelClear(p);
    p->capacity = capacity;
}

int32_t PersonnelCount(const Personnel* p, int32_t kind) {
    if (kind == PersonnelAllKinds) return Total(p);
    return kind >= 0 && kind < PersonnelKinds ? p->count[kind] : 0;
}

int32_t PersonnelCapacity(Personnel* p, int32_t value) {
    if (value != -1) p->capacity = value;
    return p->capacity;
}

int32_t PersonnelAdd(Personnel* p, int32_t kind, int32_t n) {
    kind = StoredKind(kind);
    if (n <= 0 || kind < 0 || kind >= PersonnelKinds) return 0;
    // With capacity 100, 95 people present and n = 10, taken is 5 and 5 is returned. The outer max
    // keeps a group already above its capacity from losing people here.
    const int32_t taken = std::max(0, std::min(n, p->capacity - Total(p)));
    p->count[kind] += taken;
    return n - taken;
}

int32_t PersonnelRemove(Personnel* p, int32_t kind, int32_t n) {
    kind = StoredKind(kind);
    if (n <= 0 || kind < 0 || kind >= PersonnelKinds) return 0;
    const int32_t taken = std::min(n, p->count[kind]);
    p->count[kind] -= taken;
    return n - taken;
}

// A kind is emptied before the next is touched. With counts 3, 5, 0, 2, 10, n = 6 and a start at
// kind 3, Navy loses its 2 and Unskilled the other 4.
int32_t PersonnelRemoveRoundRobin(Personnel* p, int32_t n) {
    if (n == 0) return 0;
    int32_t kind = Random(PersonnelKinds);
    for (int32_t k = 0; k < PersonnelKinds && n > 0; ++k, kind = (kind + 1) % PersonnelKinds) {
        if (n < p->count[kind]) {
            p->count[kind] -= n;
            return 0;
        }
        n -= p->count[kind];
        p->count[kind] = 0;
    }
    return n;
}

int32_t PersonnelRemoveRandom(Personnel* p, int32_t n) {
    const int32_t total = Total(p);
    if (n >= total) {
        PersonnelClear(p);
        return n - total;
    }
    // Fewer than all go, so the kinds cannot run out before n does. The draw is among kinds, not
    // heads: a kind with one person is as likely to be hit as one with a hundred.
    std::vector<int32_t> kinds;
    for (int32_t k = 0; k < PersonnelKinds; ++k)
        if (p->count[k] > 0) kinds.push_back(k);
    while (n > 0 && !kinds.empty()) {
        const size_t i = static_cast<size_t>(Random(static_cast<int32_t>(kinds.size())));
        if (--p->count[kinds[i]] == 0) kinds.erase(kinds.begin() + static_cast<ptrdiff_t>(i));
        --n;
    }
    return 0;
}

void PersonnelTransferFrom(Personnel* p, Personnel* other, int32_t keep) {
    for (int32_t k = 0; k < PersonnelKinds; ++k) {
        // Each move changes both totals, so the limit is worked out anew for every kind.
        // Low-numbered kinds go first and may use up all the room.
        const int32_t m = std::min(p->capacity - Total(p), Total(other) - keep);
        if (m < 1) return;
        const int32_t moved = std::min(m, other->count[k]);
        other->count[k] -= moved;
        p->count[k] += moved;
    }
}

void PersonnelClear(Personnel* p) { std::fill(std::begin(p->count), std::end(p->count), 0); }

int32_t PersonnelOutput(const Personnel* p, int32_t output) {
    if (output < 0 || output > 3) return 0;
    int32_t sum = 0;
    for (int32_t k = 0; k < PersonnelKinds; ++k) sum += p->count[k] * Rates[k][output];
    return sum;
}

int32_t PersonnelDefender(const Personnel* p, int32_t* kind) {
    // The order is not by strength: an Unskilled defender with rate 1 is chosen ahead of Navy with
    // rate 4.
    for (const int32_t k : {2, 4, 3, 0, 1})
        if (p->count[k] > 0) {
            *kind = k;
            return Rates[k][2];
        }
    return 0;
}

const char* PersonnelKindName(int32_t kind) { return kind >= 0 && kind < PersonnelKinds ? KindNames[kind] : ""; }

uint16_t PersonnelKindColour(int32_t kind) {
    return UiColours[kind >= 0 && kind < PersonnelKinds ? KindColours[kind] : KindColours[PersonnelUnskilled]];
}

void DrawPersonnelIcon(uint16_t* canvas, int32_t x, int32_t y, int32_t kind) {
    if (kind < 0 || kind >= PersonnelKinds) return;
    const size_t item = kind == PersonnelUnskilled ? 0 : static_cast<size_t>(kind) + 1;
    if (item < gIcons.size() && gIcons[item]) DrawSprite(canvas, x, y, gIcons[item], 0);
}
