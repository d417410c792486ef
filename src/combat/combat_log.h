// The combat log: a ring of the last 16 results (attacker, target, outcome with their colours)
// that the main screen's attack log shows, and the hit report that writes a line into it and
// raises a floating label from the struck unit.
#pragma once
#include <cstdint>

#include "combat/hit_result.h"

struct Rect;

constexpr int32_t CombatLogLines = 16;
constexpr int32_t CombatTextSize = 32;

struct CombatLogRecord {
    int32_t head = -1;  // the slot before the oldest line
    uint32_t next = 0;  // the slot the next line goes to
    char attacker[CombatLogLines][CombatTextSize] = {};
    char target[CombatLogLines][CombatTextSize] = {};
    char result[CombatLogLines][CombatTextSize] = {};
    uint16_t attackerColour[CombatLogLines] = {};  // display format
    uint16_t targetColour[CombatLogLines] = {};
    uint32_t freeLines = CombatLogLines;
};

extern CombatLogRecord CombatLog;

// Copies text into a 32-byte slot, cut to 31 characters so the slot always ends.
void CopyCombatText(char* slot, const char* text);

// Head -1, next 0, every line free; the texts and colours of the lines before are wiped too.
void ResetCombatLog(CombatLogRecord* log);
int32_t CombatLogLineCount(const CombatLogRecord* log);
// When no line is free the oldest goes first.
void AddCombatLogLine(CombatLogRecord* log, const char* attackerText, uint16_t attackerColour, const char* targetText,
                      uint16_t targetColour, const char* resultText);
// Line row (0 the oldest) of the log, or none past the line count.
const char* CombatLogText(const CombatLogRecord* log, int32_t row, int32_t column);
// Row `row` across the rectangle: attacker left in its column, target left in the next, result
// right-aligned in the rest in the target colour. Nothing for a row past the line count.
int32_t DrawCombatLogLine(const CombatLogRecord* log, int32_t row, const Rect* rect, int32_t attackerWidth,
                          int32_t targetWidth, int32_t font);

// The damage part of a result: "30()" when everything was absorbed, "(30)" when nothing was,
// "12(18)" for absorbed and passed.
void FormatHitDamage(char* out, int32_t size, const HitResult& hit);
// Reports the attack's outcome once: a log line, and a hit label when the player should see it.
void ReportHit(AttackEvent* attack);
