#include "combat/combat_log.h"

#include <cstdio>
#include <cstring>

#include "combat/hit_labels.h"
#include "engine/clip_view.h"
#include "engine/fonts.h"
#include "galaxy/cities.h"
#include "galaxy/space_object.h"
#include "galaxy/starship.h"
#include "galaxy/world.h"
#include "players/player_colours.h"

CombatLogRecord CombatLog;

void CopyCombatText(char* slot, const char* text) { std::snprintf(slot, CombatTextSize, "%s", text ? text : ""); }

void ResetCombatLog(CombatLogRecord* log) { *log = CombatLogRecord{}; }

int32_t CombatLogLineCount(const CombatLogRecord* log) { return CombatLogLines - static_cast<int32_t>(log->freeLines); }

void AddCombatLogLine(CombatLogRecord* log, const char* attackerText, uint16_t attackerColour, const char* targetText,
                      uint16_t targetColour, const char* resultText) {
    if (log->freeLines == 0) {
        log->head = (log->head + 1) % CombatLogLines;
        ++log->freeLines;
    }
    const uint32_t slot = log->next % CombatLogLines;
    CopyCombatText(log->attacker[slot], attackerText);
    CopyCombatText(log->target[slot], targetText);
    CopyCombatText(log->result[slot], resultText);
    log->attackerColour[slot] = attackerColour;
    log->targetColour[slot] = targetColour;
    log->next = (slot + 1) % CombatLogLines;
    --log->freeLines;
}

namespace {

int32_t LineSlot(const CombatLogRecord* log, int32_t row) {
    return ((log->head + row + 1) % CombatLogLines + CombatLogLines) % CombatLogLines;
}

}  // namespace

const char* CombatLogText(const CombatLogRecord* log, int32_t row, int32_t column) {
    if (row < 0 || row >= CombatLogLineCount(log)) return nullptr;
    const int32_t slot = LineSlot(log, row);
    return column == 0 ? log->attacker[slot] : column == 1 ? log->target[slot] : log->result[slot];
}

int32_t DrawCombatLogLine(const CombatLogRecord* log, int32_t row, const Rect* rect, int32_t attackerWidth,
                          int32_t targetWidth, int32_t font) {
    if (row < 0 || row >= CombatLogLineCount(log)) return 0;
    const int32_t slot = LineSlot(log, row);
    const Rect attacker{rect->x0, rect->y0, rect->x0 + attackerWidth, rect->y1};
    const Rect target{attacker.x1, rect->y0, attacker.x1 + targetWidth, rect->y1};
    const Rect result{target.x1, rect->y0, rect->x1, rect->y1};
    DrawString(&attacker, log->attackerColour[slot], font, 2, log->attacker[slot]);
    DrawString(&target, log->targetColour[slot], font, 2, log->target[slot]);
    DrawString(&result, log->targetColour[slot], font, 1, log->result[slot]);
    return 0;
}

void FormatHitDamage(char* out, int32_t size, const HitResult& hit) {
    // Wide enough for whatever a saved hit holds.
    const long long passed = static_cast<int32_t>(hit.damage);
    const long long absorbed = hit.initialDamage - passed;
    if (passed == 0) std::snprintf(out, static_cast<size_t>(size), "%lld()", absorbed);
    else if (absorbed == 0) std::snprintf(out, static_cast<size_t>(size), "(%lld)", passed);
    else std::snprintf(out, static_cast<size_t>(size), "%lld(%lld)", absorbed, passed);
}

namespace {

const char* CauseText(int32_t cause) {
    switch (cause) {
        case CauseMunitions: return "Internal Munitions";
        case CauseSelfDestruct: return "Self-Destruct";
        case CauseRamming: return "Ramming";
        case CauseKillZone:
        case CauseKillZonePassing: return "Kill zone";
        default: return "Blast zone";
    }
}

// The people aboard: a ship's crew, a world's population, a city's people; -1 for the others.
int32_t CrewOf(SpaceObject* target) {
    if (IsKind(target, "Ship")) {
        const Starship* const ship = AsStarship(target);
        if (!ship) return -1;
        int32_t total = 0;
        for (const int32_t n : ship->crew) total += n;
        return total;
    }
    if (IsKind(target, "World")) return static_cast<World*>(target)->PopulationCount();
    if (IsKind(target, "City")) return target->GetCondition() / 2;
    return -1;
}

void BuildResultText(char* out, size_t size, const AttackEvent* attack, SpaceObject* target, const char* side) {
    if (attack->hit.result == HitMissed) {
        std::snprintf(out, size, "Missed");
        return;
    }
    if (attack->hit.result == HitBlocked) {
        std::snprintf(out, size, "Blocked");
        return;
    }
    char damage[24];
    FormatHitDamage(damage, sizeof damage, attack->hit);
    const int32_t condition = target->GetCondition();
    const int32_t crew = CrewOf(target);
    if (crew < 0) std::snprintf(out, size, "%s %3d%%     ", damage, condition);
    else if (side) std::snprintf(out, size, "%s %s %3d%% %3d`", side, damage, condition, crew);
    else std::snprintf(out, size, "%s %3d%% %3d`", damage, condition, crew);
}

}  // namespace

void ReportHit(AttackEvent* attack) {
    if (!attack || attack->reported) return;
    attack->reported = 1;
    SpaceObject* const target = GetAttackTarget(attack);
    if (!target) return;
    SpaceObject* const attacker = attack->attacker;
    const uint16_t targetColour = PlayerColour(target->owner, -1);
    const uint16_t attackerColour = attacker ? PlayerColour(attacker->owner, -1) : targetColour;
    const char* attackerText = "";
    const char* side = nullptr;
    if (IsSelfInflicted(attack)) {
        attackerText = CauseText(attack->damageSource->cause);
    } else {
        if (attacker) attackerText = attacker->GetName();
        if (IsKind(target, "Ship")) side = attack->hit.side == 0 ? "Fwd" : "Aft";
    }
    char result[64];
    BuildResultText(result, sizeof result, attack, target, side);
    AddCombatLogLine(&CombatLog, attackerText, attackerColour, target->GetName(), targetColour, result);
    if (target->stance != 1) return;
    if (attacker && attacker->owner == 1 && attacker->stance == 2) return;
    AddHitLabel(target, attacker ? attacker : target, result);
}
