// The human player's finance report: the text lines the finances popup shows (cash and cash flow,
// the year's table of gains and losses by source, the units hurt by missing upkeep, the money lost
// to pirates and raiders). The yearly block builds it from the year's tallies, a load builds the
// short form; it lives for the run.
#pragma once
#include <cstdint>

constexpr int32_t FinanceLineLimit = 100;
constexpr int32_t FinanceTextSize = 96;
// The world gains a load passes: no year's tallies, so no table.
constexpr int32_t FinanceNoTable = -999;
// Lines that fit the popup at once: 33 above the Close row, 32 with "... More ..." as well.
constexpr int32_t FinanceWindowLines = 33;
constexpr int32_t FinancePagedLines = 32;

struct FinanceLine {
    char text[FinanceTextSize] = {};
    uint16_t colour = 0;
    int8_t alignment = -1;  // 0 centred, -1 left
};

struct FinanceReport {
    FinanceLine lines[FinanceLineLimit];
    int16_t lineCount = 0;
    int16_t firstShown = 0;
    int16_t shownCount = 0;
};

extern FinanceReport Finance;

// The report from the past year's figures (dollars); the third is not shown. World gains of
// FinanceNoTable leave the table out.
void BuildFinanceReport(int32_t worldGains, int32_t worldLosses, int32_t spare, int32_t shipLosses,
                        int32_t improvementGains, int32_t improvementLosses, int32_t spyLosses);
// Lines past the hundredth are dropped.
void AddFinanceLine(const char* text, uint16_t colour, int32_t alignment);
// No lines, nothing shown.
void ClearFinanceReport();
// Lines of the report the popup shows at once.
int32_t FinanceWindowSize();
// advance: the window moves on by its size, back to the first line after the last; either way
// it ends within the report.
void ClampFinanceWindow(int32_t advance);
