// The best planets popup: the top 20 planets the human player could colonise, filtered by a
// range of planet types and a least size, best first. A row hooks its planet and centres the
// solar view on it; the colonize button has the closest world build a colony ship for it (or
// spends an instant-colony artifact). The console and the P key open it; it lives for the run.
#pragma once
#include <cstdint>

#include "engine/growable_arrays.h"
#include "ui/button_handler.h"
#include "ui/page.h"

class Planet;
class World;

constexpr int32_t ColonizeListSize = 20;
constexpr int32_t NotACandidate = -9999;

// Planet record indices, best first, and their keys: 2 x score, plus 1 while being colonised.
extern PtrList ColonizePlanets;
extern PtrList ColonizeKeys;
extern uint8_t ColonizeListValid;
// Selected row + 1, 0 for none.
extern int32_t ColonizeSelected;
extern uint8_t ColonizeScrolling;
extern int16_t ColonizeTop;
// Types 1 up to this one (1..6) and sizes from this index (0..5) are listed.
extern int32_t ColonizeMaxType;
extern int32_t ColonizeMinSize;

class ColonizeHandler : public ButtonHandler {
public:
    enum Role { TypeFilter, SizeFilter, PlanetRow, Generate, Colonize };
    explicit ColonizeHandler(Role r) : role(r) {}
    uint32_t OnEvent(Button* button, uint32_t type) override;
    uint32_t Refresh(Button* button) override;
    Role role;
};

class ColonizePopup : public Page {
public:
    explicit ColonizePopup(int32_t pageId);
    uint32_t OnEvent(uint32_t type, Button* button) override;
    void Open() override;
    void Close() override;
    uint32_t Draw() override;
    void Reset() override;

    int32_t rowCount = 0;
};

ColonizePopup* ColonizePopupInit(int32_t pageId);
void GenerateColonizeList();
// S + 10 D + 20 V + 100 (6 - T) + 200 Z, or NotACandidate out of colony range or outside the
// filters.
int32_t ScoreColonizeCandidate(const Planet* planet);
// Keeps the list ordered by key, highest first, at most 20; equal keys go after those listed.
void InsertColonizeCandidate(const Planet* planet, int32_t key);
// The list again when a listed planet may no longer be colonised.
void ValidateColonizeList();
int32_t ColonizeRows(int32_t scroll, int32_t down);
void ScrollColonizeList(int32_t down);
// The selected planet while it is live and may be colonised; else none.
Planet* ColonizeSelectedPlanetObject();
// What a colony ship for the planet would cost the human: the closest world's price of its best
// colony ship, 10000 without either.
int32_t ColonyCost(const Planet* planet, World** closest, const char** code);
// 1 when a colony was ordered for the selected planet (or an artifact spent on it).
int32_t ColonizeSelectedPlanet();
