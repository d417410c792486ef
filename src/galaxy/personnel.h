// Personnel: the skill mix of a group of people (a world's population, a starship's crew, the
// troops of an assault) in five kinds with a capacity, and the four outputs the mix yields. Every
// operation on people anywhere in the game goes through it; its owners save it in their records.
#pragma once
#include <cstdint>

constexpr int32_t PersonnelKinds = 5;  // 0 Scientists, 1 Engineers, 2 Security, 3 Navy, 4 Unskilled
constexpr int32_t PersonnelAllKinds = 5;
constexpr int32_t PersonnelUnskilled = 4;

struct Personnel {
    int32_t count[PersonnelKinds] = {};
    int32_t capacity = 0;
};

// The saved form: the five counts, then the capacity; a load refuses negative counts and more
// people than the capacity holds.
template <class Io>
void Fields(Io& io, Personnel& p) {
    int64_t total = 0;
    for (int32_t& n : p.count) {
        io.Field(n);
        total += n;
        io.Check(n >= 0);
    }
    io.Field(p.capacity);
    io.Check(p.capacity >= 0 && total <= p.capacity);
}

void PersonnelInit(Personnel* p, int32_t capacity);
// Kind 0..4, 5 for the total; 0 for any other.
int32_t PersonnelCount(const Personnel* p, int32_t kind);
// A value other than -1 is stored first.
int32_t PersonnelCapacity(Personnel* p, int32_t value);
// Kind 5 adds Unskilled people. Returns the part that did not fit.
int32_t PersonnelAdd(Personnel* p, int32_t kind, int32_t n);
// Kind 5 removes Unskilled people. Returns how many were missing.
int32_t PersonnelRemove(Personnel* p, int32_t kind, int32_t n);
// Casualties kind by kind from a random one; returns the shortfall.
int32_t PersonnelRemoveRoundRobin(Personnel* p, int32_t n);
// One person at a time from a random kind that still has people; returns the shortfall.
int32_t PersonnelRemoveRandom(Personnel* p, int32_t n);
// Moves people of other, kind by kind, while this has room and other keeps at least `keep`.
void PersonnelTransferFrom(Personnel* p, Personnel* other, int32_t keep);
void PersonnelClear(Personnel* p);
// Output 0 research, 1 engineering, 2 security, 3 naval; 0 for any other.
int32_t PersonnelOutput(const Personnel* p, int32_t output);
// The first kind with people among Security, Unskilled, Navy, Scientists, Engineers, and its
// security rate; 0 with nobody (kind left alone).
int32_t PersonnelDefender(const Personnel* p, int32_t* kind);
// A person's rate in its own output (k = 0: 8) and in an unrelated one (1).
inline int32_t OneOrEight(int32_t k) { return k == 0 ? 8 : 1; }
const char* PersonnelKindName(int32_t kind);
uint16_t PersonnelKindColour(int32_t kind);
void DrawPersonnelIcon(uint16_t* canvas, int32_t x, int32_t y, int32_t kind);
