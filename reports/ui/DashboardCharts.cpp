/*
 * Turns the dashboard's ready figures into five Qt charts. Each builder gets a titled chart from
 * newChart, fills one series, and scales the value axis by the largest figure it met. The series
 * and the axes join the chart first and are attached to each other afterwards, as Qt Charts needs
 * both in the chart for that. Hover texts come from explainOnHover, except for the heat chart,
 * which has its own handler. A returned chart has no parent, so the caller must give it an owner.
 */
#include "reports/ui/DashboardCharts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QColorAxis>
#include <QCursor>
#include <QHorizontalBarSeries>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <functional>
#include <numeric>

namespace reports {

namespace {

// Indexed by the weekday of VisitHeat::counts, so 0 is Sunday; the order must follow that array.
const QStringList WeekdayNames{"일", "월", "화", "수", "목", "금", "토"};
// Light colours a cell without visits and Deep the busiest one; the shades between are blended
// from the two.
const QColor Light(0xf2, 0xf6, 0xfa);
const QColor Deep(0x08, 0x45, 0x94);

// Rounds to whole won and groups the digits by the Korean locale: 1234567 becomes 1,234,567원.
QString won(double amount)
{
    return QLocale(QLocale::Korean, QLocale::SouthKorea).toString(amount, 'f', 0) + "원";
}

// The look the charts share: bold title a fifth larger than the default, Korean number format,
// legend below. A chart with a single series hides the legend afterwards.
QChart *newChart(const QString &title)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    QFont font = chart->titleFont();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    chart->setTitleFont(font);
    // Numbers with thousands separators, as everywhere at the desk.
    chart->setLocale(QLocale(QLocale::Korean, QLocale::SouthKorea));
    // The locale set above reaches axis and bar labels only with this switch on.
    chart->setLocalizeNumbers(true);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

// Axis from zero to a round number at or above the largest count. With the default five ticks a
// largest of 37 gives 0 to 40 in steps of 10. The floor of 1 keeps the range from collapsing to a
// point when there is nothing to count.
QValueAxis *countAxis(double largest)
{
    auto *axis = new QValueAxis;
    axis->setLabelFormat("%.0f");
    axis->setRange(0, std::max(largest, 1.0));
    axis->applyNiceNumbers();
    return axis;
}

// Scaled the same way as countAxis, for amounts in won; an empty result still gets a range of 0 to
// 1.
QValueAxis *amountAxis(double largest)
{
    auto *axis = new QValueAxis;
    axis->setLabelFormat("%.0f");
    axis->setRange(0, std::max(largest, 1.0));
    axis->applyNiceNumbers();
    return axis;
}

// Bars with their category and value shown while the pointer is on them.
void explainOnHover(QBarSet *set, const QStringList &categories, const std::function<QString(double)> &value)
{
    // The set is also the context object, so the connection ends with it. Categories and the
    // formatter are captured by value, because the lambda outlives the builder that passed them.
    QObject::connect(set, &QBarSet::hovered, set, [set, categories, value](bool on, int index) {
        // The index counts bars within the set, so categories must be in the order the values were
        // appended. A text reads like "2024-05 재등록: 12건".
        if (on && index >= 0 && index < categories.size())
            QToolTip::showText(QCursor::pos(),
                               categories.at(index) + " " + set->label() + ": " + value(set->at(index)));
        else
            QToolTip::hideText();
    });
}

// Bar sets store their values as floating point, so a count is rounded back to an integer before
// it is shown.
QString count(double value)
{
    return QString::number(qRound64(value)) + "건";
}

} // namespace

// Draws the 7 by 24 grid as a scatter series: one square marker per cell, coloured through
// colorBy. The total in the title is summed from the same counts as the cells.
QChart *visitHeatChart(const VisitHeat &heat)
{
    int total = 0;
    for (const auto &day : heat.counts)
        for (const int visits : day)
            total += visits;
    // The two dates fill %1 and %2 in one call; the total then takes the remaining %3.
    QChart *chart = newChart(QString("최근 4주 요일·시간대별 방문 (%1 ~ %2, %3회)")
                                 .arg(heat.from.toString("MM-dd"), heat.to.toString("MM-dd"))
                                 .arg(total));
    chart->legend()->hide();

    // A cell per weekday and hour, its colour by the visits in it.
    auto *cells = new QScatterSeries;
    cells->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    cells->setPen(Qt::NoPen);
    // Runs parallel to the points: colorBy pairs value i with point i, so both must be appended in
    // the same loop order.
    QList<qreal> values;
    for (int weekday = 0; weekday < 7; ++weekday) {
        for (int hour = 0; hour < 24; ++hour) {
            // The y axis grows upwards, so the weekday is turned over: Sunday (0) goes to 6 and
            // Saturday (6) to 0. The hover handler undoes this.
            cells->append(hour, 6 - weekday);
            values << heat.counts[weekday][hour];
        }
    }
    chart->addSeries(cells);

    auto *hours = new QValueAxis;
    // Markers are centred on whole hours, so half an hour of margin on both sides keeps the cells
    // of hours 0 and 23 inside the plot.
    hours->setRange(-0.5, 23.5);
    // Dynamic ticks count from the anchor, giving 0, 3, 6 up to 21. Ticks spread evenly over the
    // range would start at -0.5.
    hours->setTickType(QValueAxis::TicksDynamic);
    hours->setTickAnchor(0);
    hours->setTickInterval(3);
    hours->setLabelFormat("%.0f시");
    hours->setGridLineVisible(false);
    // Category i stands at i: Sunday's cells at 6, on top.
    auto *weekdays = new QBarCategoryAxis;
    for (int weekday = 6; weekday >= 0; --weekday)
        weekdays->append(WeekdayNames.at(weekday));
    weekdays->setGridLineVisible(false);
    QLinearGradient scale(0, 0, 0, 1);
    scale.setColorAt(0, Light);
    scale.setColorAt(1, Deep);
    auto *colours = new QColorAxis;
    colours->setGradient(scale);
    // The list holds 168 values whatever the figures are, so max_element has something to point
    // at. The floor of 1 keeps the colour range open when no visit was counted.
    colours->setRange(0, std::max(1.0, *std::max_element(values.cbegin(), values.cend())));
    chart->addAxis(hours, Qt::AlignBottom);
    chart->addAxis(weekdays, Qt::AlignLeft);
    chart->addAxis(colours, Qt::AlignRight);
    cells->attachAxis(hours);
    cells->attachAxis(weekdays);
    cells->attachAxis(colours);
    // Comes after the colour axis is attached, since colorBy takes its gradient from that axis.
    cells->colorBy(values);

    // Cells fill their place however large the chart is drawn.
    QObject::connect(chart, &QChart::plotAreaChanged, cells, [cells](const QRectF &area) {
        // The smaller of cell width and cell height, less one pixel as a gap. A plot of 720 by 280
        // gives 30 and 40, so markers of 29; a tiny plot still gets 2.
        cells->setMarkerSize(std::max(2.0, std::min(area.width() / 24, area.height() / 7) - 1));
    });
    // Keeps its own copy of the figures, as the chart lives on after the caller's reference is
    // gone. Point (14, 5) reads back as weekday 1, hour 14: "월요일 14시".
    QObject::connect(cells, &QScatterSeries::hovered, cells, [heat](const QPointF &point, bool on) {
        const int hour = qRound(point.x());
        const int weekday = 6 - qRound(point.y());
        if (on && hour >= 0 && hour < 24 && weekday >= 0 && weekday < 7)
            QToolTip::showText(QCursor::pos(), QString("%1요일 %2시: %3회")
                                                   .arg(WeekdayNames.at(weekday))
                                                   .arg(hour)
                                                   .arg(heat.counts[weekday][hour]));
        else
            QToolTip::hideText();
    });
    return chart;
}

// One stacked bar per day and one bar set per source. takings(day) must list its amounts in the
// order of takingsCaptions(), since both are read by the same index.
QChart *takingsChart(const QDate &month, const QList<DailyRevenueRow> &days)
{
    // The title's cash and card sums come from the rows' own total fields, not from the stacked
    // amounts.
    double cash = 0;
    double card = 0;
    for (const DailyRevenueRow &day : days) {
        cash += day.totalCashPay;
        card += day.totalCreditPay;
    }
    QChart *chart = newChart(QString("%1 일별 매출 (현금합계 %2, 카드합계 %3)")
                                 .arg(month.toString("yyyy-MM"), won(cash), won(card)));
    // Cash lighter than card in each source's colour; points, tickets and lockers on their own.
    static const QList<QColor> colours{
        QColor(0x9e, 0xc5, 0xe8), QColor(0x2f, 0x6f, 0xb4), QColor(0xa8, 0xdb, 0xa8),
        QColor(0x2e, 0x8b, 0x57), QColor(0xfd, 0xc0, 0x86), QColor(0xe6, 0x6b, 0x17),
        QColor(0xfb, 0xe0, 0x4a), QColor(0x8e, 0x6b, 0xbf), QColor(0x88, 0x88, 0x88)};
    // The axis shows the bare day, "2024-05-03" as "3". A category axis holds a category once, so
    // the rows must be different days of one month.
    QStringList dayNames;
    for (const DailyRevenueRow &day : days)
        dayNames << QString::number(QDate::fromString(day.gdate, Qt::ISODate).day());
    // The hover text has room for the month as well: "5월 3일".
    QStringList hoverNames;
    for (const QString &day : dayNames)
        hoverNames << month.toString("M월 ") + day + "일";
    auto *series = new QStackedBarSeries;
    const QStringList captions = takingsCaptions();
    double largest = 0;
    for (qsizetype source = 0; source < captions.size(); ++source) {
        auto *set = new QBarSet(captions.at(source));
        // There are nine colours and at() needs one per caption, so a tenth source needs a tenth
        // colour.
        set->setColor(colours.at(source));
        set->setBorderColor(colours.at(source));
        // One value per day, zero or not, keeps the value index equal to the day's index on the
        // axis and in hoverNames.
        for (const DailyRevenueRow &day : days)
            set->append(takings(day).at(source));
        explainOnHover(set, hoverNames, won);
        series->append(set);
    }
    // The axis must reach the highest stack, not the largest single source: 300,000 and 200,000 on
    // one day need 500,000.
    for (const DailyRevenueRow &day : days) {
        const QList<double> amounts = takings(day);
        largest = std::max(largest, std::accumulate(amounts.cbegin(), amounts.cend(), 0.0));
    }
    series->setBarWidth(0.8);
    chart->addSeries(series);
    auto *dayAxis = new QBarCategoryAxis;
    dayAxis->append(dayNames);
    auto *amounts = amountAxis(largest);
    chart->addAxis(dayAxis, Qt::AlignBottom);
    chart->addAxis(amounts, Qt::AlignLeft);
    series->attachAxis(dayAxis);
    series->attachAxis(amounts);
    return chart;
}

// One bar per span of days, labelled with its count. The title carries the sum over the spans.
QChart *endingChart(const QList<EndingSpan> &spans)
{
    int total = 0;
    for (const EndingSpan &span : spans)
        total += span.count;
    QChart *chart = newChart(QString("30일 내 만료 예정 등록 (%1건)").arg(total));
    chart->legend()->hide();
    QStringList names;
    auto *set = new QBarSet("만료 예정");
    set->setColor(QColor(0xe6, 0x6b, 0x17));
    double largest = 0;
    for (const EndingSpan &span : spans) {
        // The break sets the label on two lines, "5/1" over "~5/7". The hover text uses the same
        // names.
        names << span.from.toString("M/d") + "<br>~" + span.to.toString("M/d");
        set->append(span.count);
        largest = std::max(largest, double(span.count));
    }
    explainOnHover(set, names, count);
    auto *series = new QBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    chart->addSeries(series);
    auto *spanAxis = new QBarCategoryAxis;
    spanAxis->append(names);
    auto *counts = countAxis(largest);
    chart->addAxis(spanAxis, Qt::AlignBottom);
    chart->addAxis(counts, Qt::AlignLeft);
    series->attachAxis(spanAxis);
    series->attachAxis(counts);
    return chart;
}

// Two bars side by side for each month, in the order the list gives.
QChart *joinsChart(const QList<MonthJoins> &months)
{
    // first() and last() need a non-empty list, so without months the title goes without its
    // range.
    QChart *chart =
        newChart(months.isEmpty()
                     ? QString("월별 신규·재등록")
                     : QString("월별 신규·재등록 (%1 ~ %2)").arg(months.first().month, months.last().month));
    auto *newSet = new QBarSet("신규 회원");
    newSet->setColor(QColor(0x2e, 0x8b, 0x57));
    auto *renewalSet = new QBarSet("재등록");
    renewalSet->setColor(QColor(0x2f, 0x6f, 0xb4));
    QStringList names;
    QStringList hoverNames;
    double largest = 0;
    for (const MonthJoins &month : months) {
        // "2024-05" gives "05" and then "5월". As the axis holds a category once, no calendar month
        // may occur twice in the list; the hover names keep the year.
        names << QString::number(month.month.mid(5).toInt()) + "월";
        hoverNames << month.month;
        newSet->append(month.newMembers);
        renewalSet->append(month.renewals);
        // The bars of a month stand beside each other, so the axis follows the taller one, not
        // their sum.
        largest = std::max({largest, double(month.newMembers), double(month.renewals)});
    }
    // New members are counted as persons (명), renewals as cases (건), hence the separate formatter.
    explainOnHover(newSet, hoverNames, [](double value) { return QString::number(qRound64(value)) + "명"; });
    explainOnHover(renewalSet, hoverNames, count);
    auto *series = new QBarSeries;
    series->append(newSet);
    series->append(renewalSet);
    chart->addSeries(series);
    auto *monthAxis = new QBarCategoryAxis;
    monthAxis->append(names);
    auto *counts = countAxis(largest);
    chart->addAxis(monthAxis, Qt::AlignBottom);
    chart->addAxis(counts, Qt::AlignLeft);
    series->attachAxis(monthAxis);
    series->attachAxis(counts);
    return chart;
}

// Expects the debtors sorted with the largest debt first: both the order of the bars and the axis
// range build on it.
QChart *debtorsChart(const QList<Debtor> &debtors)
{
    QChart *chart = newChart(QString("미수금 상위 %1명").arg(debtors.size()));
    chart->legend()->hide();
    auto *set = new QBarSet("미수금액");
    set->setColor(QColor(0xc0, 0x39, 0x2b));
    QStringList names;
    // Bars run bottom up: the largest goes last to stand on top.
    for (auto it = debtors.crbegin(); it != debtors.crend(); ++it) {
        // Adding gono keeps members of the same name apart, as the axis needs distinct categories.
        names << it->name + " (" + it->gono + ")";
        set->append(it->miPay);
    }
    explainOnHover(set, names, won);
    auto *series = new QHorizontalBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    // The default of six significant digits would turn 1234567 into an exponent form.
    series->setLabelsPrecision(15);
    series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    chart->addSeries(series);
    auto *memberAxis = new QBarCategoryAxis;
    memberAxis->append(names);
    // The first debtor has the largest amount by the list's order. An empty list passes 0, which
    // amountAxis raises to 1.
    auto *amounts = amountAxis(debtors.isEmpty() ? 0 : debtors.first().miPay);
    chart->addAxis(memberAxis, Qt::AlignLeft);
    chart->addAxis(amounts, Qt::AlignBottom);
    series->attachAxis(memberAxis);
    series->attachAxis(amounts);
    return chart;
}

} // namespace reports
