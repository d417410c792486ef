// The human player's yearly finance report: the seven figures the yearly block hands over, kept
// for the finance page to show.
#pragma once
#include <cstdint>

constexpr int32_t FinanceFigureCount = 7;

// World gains, world losses, ship resources, ship losses, improvement gains, improvement losses,
// spy losses.
extern int32_t FinanceFigures[FinanceFigureCount];

void BuildFinanceReport(const int32_t figures[FinanceFigureCount]);
