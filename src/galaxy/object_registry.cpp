#include "galaxy/object_registry.h"

#include <cstddef>
#include <unordered_map>

#include "galaxy/space_object.h"

namespace {

uint32_t gNextSerial = 1;

// The existing objects: an open-addressed table of pointers with linear probing. The liveness test
// asks it many times per object per date unit, so a lookup is one multiply and, mostly, one slot.
// Plain data, set up before any constructor runs and never torn down, so an object freed late
// in the exit still finds it.
struct PointerSet {
    const SpaceObject** slots = nullptr;
    size_t mask = 0;  // slot count - 1; the count is a power of two
    size_t count = 0;
    unsigned shift = 64;

    size_t Home(const SpaceObject* p) const {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(p) * 0x9E3779B97F4A7C15ull) >> shift);
    }

    // The slot holding the pointer, or the empty slot where it would go.
    size_t Find(const SpaceObject* p) const {
        size_t i = Home(p);
        while (slots[i] && slots[i] != p) i = (i + 1) & mask;
        return i;
    }

    bool Contains(const SpaceObject* p) const { return slots && slots[Find(p)] == p; }

    void Grow() {
        const size_t oldSize = slots ? mask + 1 : 0;
        const SpaceObject** const old = slots;
        const size_t size = oldSize ? oldSize * 2 : 1024;
        slots = new const SpaceObject*[size]();
        mask = size - 1;
        shift = 64;
        for (size_t s = size; s > 1; s >>= 1) --shift;
        for (size_t i = 0; i < oldSize; ++i)
            if (old[i]) slots[Find(old[i])] = old[i];
        delete[] old;
    }

    void Insert(const SpaceObject* p) {
        // Kept at most half full, so a probe ends soon.
        if (!slots || (count + 1) * 2 > mask + 1) Grow();
        const size_t i = Find(p);
        if (slots[i]) return;
        slots[i] = p;
        ++count;
    }

    void Erase(const SpaceObject* p) {
        if (!slots) return;
        size_t hole = Find(p);
        if (!slots[hole]) return;
        slots[hole] = nullptr;
        --count;
        // Shift back the entries of the run after the hole that could not reach their slot past it.
        for (size_t i = (hole + 1) & mask; slots[i]; i = (i + 1) & mask) {
            const size_t home = Home(slots[i]);
            if (((i - home) & mask) >= ((i - hole) & mask)) {
                slots[hole] = slots[i];
                slots[i] = nullptr;
                hole = i;
            }
        }
    }
};

PointerSet gExisting;

std::unordered_map<uint32_t, SpaceObject*>& BySerial() {
    static std::unordered_map<uint32_t, SpaceObject*> map(1024);
    return map;
}

}  // namespace

uint32_t TakeObjectSerial() {
    const uint32_t serial = gNextSerial++;
    if (gNextSerial == 0) gNextSerial = 1;
    return serial;
}

void RegisterObject(SpaceObject* object) {
    if (!object) return;
    gExisting.Insert(object);
    BySerial()[object->serial] = object;
}

void UnregisterObject(const SpaceObject* object) {
    if (!object) return;
    gExisting.Erase(object);
    const auto it = BySerial().find(object->serial);
    if (it != BySerial().end() && it->second == object) BySerial().erase(it);
}

bool IsExistingObject(const SpaceObject* object) { return object && gExisting.Contains(object); }

SpaceObject* ObjectBySerial(uint32_t serial) {
    if (serial == 0) return nullptr;
    const auto it = BySerial().find(serial);
    return it == BySerial().end() ? nullptr : it->second;
}
