#include "players/finance_report.h"

int32_t FinanceFigures[FinanceFigureCount] = {};

void BuildFinanceReport(const int32_t figures[FinanceFigureCount]) {
    for (int32_t i = 0; i < FinanceFigureCount; ++i) FinanceFigures[i] = figures[i];
}
