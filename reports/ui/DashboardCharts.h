#pragma once

#include "reports/core/DashboardFigures.h"

class QChart;

namespace reports {

// The dashboard's figures as charts; each shows its figure's values on hover.
QChart *visitHeatChart(const VisitHeat &heat);
QChart *takingsChart(const QDate &month, const QList<DailyRevenueRow> &days);
QChart *endingChart(const QList<EndingSpan> &spans);
QChart *joinsChart(const QList<MonthJoins> &months);
QChart *debtorsChart(const QList<Debtor> &debtors);

} // namespace reports
