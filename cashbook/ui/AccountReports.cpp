/*
 * Builds three printed reports over a period: the cash book, the totals by account and the ledger
 * by account. Each function fills a BandReport with callbacks and reads nothing itself; the query
 * starts when the report calls start. The callbacks of one report share a State: nextRow puts the
 * current row there, detail prints it and adds it to the sums, and the footers print those sums.
 * So detail has to run once for each row, after its nextRow and before the summary.
 */
#include "cashbook/ui/AccountReports.h"

#include "app/core/Amounts.h"
#include "app/core/SqlStatement.h"
#include "app/ui/BandReport.h"
#include "cashbook/core/CashBookReports.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <memory>

using namespace app;

namespace cashbook {

namespace {

const double Width = 190; // A4 less the margins
const ReportFont Body{"굴림", 9};
const ReportFont Heading{"굴림체", 18, true, true};
const QColor Grey(192, 192, 192);
const QColor LightGrey(224, 224, 224);
const double RowHeight = 5.5;
const double BarHeight = 7;

// A column of a table report: its place and how its texts align.
struct Column
{
    // Headings and detail rows take their cells from the same Column, so a change of place or
    // width moves both.
    double left = 0;
    double width = 0;
    Qt::Alignment align = Qt::AlignLeft;

    // Leaves 1 free on either side: a column at 22 with width 15 gives a cell from 23 to 36, so
    // neighbouring texts do not touch.
    QRectF cell(double height) const { return {left + 1, 0, width - 2, height}; }
};

QString printedAt(const ReportState &state)
{
    return state.printed.toString("yyyy-MM-dd hh:mm:ss");
}

// "###,###": a zero prints as nothing.
QString subtotalText(double value)
{
    // Tests the formatted text, not the value, so whatever would print as "0" is left blank.
    const QString text = formatAmount(value);
    return text == "0" ? QString() : text;
}

// The rows of a report as it reads them, and what its bands gather.
template <class Line> struct Reading
{
    // Stays open between callbacks, since rows are fetched one at a time while the report is laid
    // out.
    QSqlQuery query;
    // Overwritten by the next row, so a band that needs earlier rows must gather from them what it
    // prints.
    Line line;
};

// Shared by the three reports; the function passed as query decides what is read, and its columns
// must be those the report's row reader expects.
template <class Line>
bool startReading(Reading<Line> &reading, const QString &connection, QString *error,
                  bool (*query)(QSqlQuery &, const QSqlDatabase &, const QString &, const QString &,
                                QString *),
                  const QString &from, const QString &to)
{
    const QSqlDatabase db = QSqlDatabase::database(connection, false);
    // A fresh query replaces that of an earlier run, so the same report can be started again.
    reading.query = QSqlQuery(db);
    // Has to be set before the statement runs; it lets the driver drop rows already read instead
    // of keeping the whole period in memory.
    reading.query.setForwardOnly(true);
    return query(reading.query, db, from, to, error);
}

// False stands for both the end of the rows and a failed read. *error tells them apart, as it is
// written here just for a failure.
template <class Line> bool readNext(Reading<Line> &reading, Line (*read)(const QSqlQuery &), QString *error)
{
    if (reading.query.next()) {
        reading.line = read(reading.query);
        return true;
    }
    if (reading.query.lastError().isValid())
        *error = statementError(reading.query.lastError());
    // Releases the result once the last row is read. The error is looked at first, and the last
    // line stays in reading, so closing bands can still be drawn.
    reading.query.finish();
    return false;
}

// A grey bar with a frame, the headings of a table report.
Band columnHeadings(const QList<std::pair<QString, Column>> &headings)
{
    Band band{BarHeight};
    // The grey goes down before the frame and the captions, which would otherwise be covered.
    // Captions are centred even over columns whose amounts align right.
    band.fill({0, 0, Width, BarHeight}, Grey).frame({0, 0, Width, BarHeight});
    for (const auto &[caption, column] : headings)
        band.text(column.cell(BarHeight), caption, Body, Qt::AlignHCenter);
    return band;
}

// Comes back without texts; the caller adds them on top of the shading.
Band shadedBar(double height, const QColor &color)
{
    Band band{height};
    band.fill({0, 0, Width, height}, color).frame({0, 0, Width, height});
    return band;
}

} // namespace

BandReport TFrmAccountReport1(const QString &connection, const QString &from, const QString &to)
{
    struct State : Reading<CashBookLine>
    {
        double income = 0;
        double expense = 0;
    };
    // The lambdas capture by value and run after this function has returned. The shared pointer
    // keeps the state alive and gives all of them the same one, so sums added in detail reach the
    // summary.
    const auto s = std::make_shared<State>();
    // The columns join without gaps: each left is the previous left plus width, and the last ends
    // at 165 + 25 = 190, the full Width.
    const Column date{0, 22};
    const Column code{22, 15};
    const Column name{37, 28};
    const Column text{65, 50};
    const Column income{115, 25, Qt::AlignRight};
    const Column expense{140, 25, Qt::AlignRight};
    const Column balance{165, 25, Qt::AlignRight};

    BandReport report;
    report.name = "현금출납부";
    report.start = [=](QString *error) {
        // Without the reset, a second run of the same report would add to the sums of the first.
        s->income = 0;
        s->expense = 0;
        return startReading(*s, connection, error, &queryCashBook, from, to);
    };
    report.nextRow = [=](QString *error) { return readNext(*s, &cashBookLine, error); };
    report.title = [](const ReportState &state) {
        Band band{30};
        band.text({35, 4, 70, 10}, "현 금   출 납 부", Heading).text({0, 20, 70, 5}, printedAt(state), Body);
        // The approval box: four cells to sign in, headed by who signs.
        const double left = Width - 80;
        // The box starts at 190 - 80 = 110; the line at 6 parts the captions from the space to
        // sign in.
        band.frame({left, 0, 80, 23}).line(left, 6, Width, 6);
        const QStringList signers{"담당", "과장", "부장", "사장"};
        for (int n = 0; n < signers.size(); ++n) {
            // The frame already draws the left edge, so dividers start with the second cell: at
            // 130, 150 and 170.
            if (n > 0)
                band.line(left + n * 20, 0, left + n * 20, 23);
            band.text({left + n * 20, 0, 20, 6}, signers[n], Body, Qt::AlignHCenter);
        }
        return band;
    };
    report.columnHeader = [=](const ReportState &) {
        return columnHeadings({{"년월일", date},
                               {"계정코드", code},
                               {"계정명", name},
                               {"내용", text},
                               {"수입", income},
                               {"지출", expense},
                               {"잔금", balance}});
    };
    report.detail = [=](const ReportState &) {
        const CashBookLine &line = s->line;
        // Summed while drawing, so drawing a row twice would count it twice.
        s->income += line.income;
        s->expense += line.expense;
        Band band{RowHeight};
        band.text(date.cell(RowHeight), line.date, Body)
            .text(code.cell(RowHeight), line.code, Body)
            .text(name.cell(RowHeight), line.name, Body)
            .text(text.cell(RowHeight), line.text, Body)
            .text(income.cell(RowHeight), formatAmount(line.income), Body, income.align)
            .text(expense.cell(RowHeight), formatAmount(line.expense), Body, expense.align)
            .text(balance.cell(RowHeight), formatAmount(line.balance), Body, balance.align)
            .line(0, RowHeight, Width, RowHeight, LineStyle::Dotted);
        return band;
    };
    report.summary = [=](const ReportState &state) {
        const double h = 8;
        // The closing remainder is the period's income less its expense, not the balance of the
        // last line, which also holds what came before. With 1000 carried in, 300 received and 100
        // spent, the last line shows 1200 and this bar 200.
        Band band = shadedBar(h, Grey);
        band.text({1, 0, 6, h}, "총", Body)
            .text({7, 0, 16, h}, QString::number(state.rows), Body, Qt::AlignRight)
            .text({26, 0, 6, h}, "건", Body)
            .text({32, 0, 17, h}, "수입합계:", Body)
            .text({49, 0, 31, h}, formatAmount(s->income), Body, Qt::AlignRight)
            .text({84, 0, 17, h}, "지출합계:", Body)
            .text({101, 0, 31, h}, formatAmount(s->expense), Body, Qt::AlignRight)
            .text({136, 0, 17, h}, "잔금합계:", Body)
            .text({153, 0, 36, h}, formatAmount(s->income - s->expense), Body, Qt::AlignRight);
        return band;
    };
    return report;
}

BandReport TFrmAccountReport2(const QString &connection, const QString &from, const QString &to)
{
    struct State : Reading<AccountTotal>
    {
        double income = 0;
        double expense = 0;
    };
    // Held by shared pointer for the same reason as in the cash book report.
    const auto s = std::make_shared<State>();
    const Column code{0, 20};
    const Column name{20, 50};
    // The three amount columns take 40 each after the 70 for code and name, which fills the Width
    // of 190.
    const Column income{70, 40, Qt::AlignRight};
    const Column expense{110, 40, Qt::AlignRight};
    const Column remainder{150, 40, Qt::AlignRight};

    BandReport report;
    report.name = "계정별 합계";
    report.start = [=](QString *error) {
        // Grand totals start from 0 on each run.
        s->income = 0;
        s->expense = 0;
        return startReading(*s, connection, error, &queryAccountTotals, from, to);
    };
    report.nextRow = [=](QString *error) { return readNext(*s, &accountTotal, error); };
    report.title = [](const ReportState &state) {
        Band band{22};
        band.text({0, 3, Width, 10}, "계정별 합계", Heading, Qt::AlignHCenter)
            .text({0, 15, 70, 5}, printedAt(state), Body);
        return band;
    };
    report.columnHeader = [=](const ReportState &) {
        return columnHeadings({{"계정코드", code},
                               {"계정명", name},
                               {"수입금액", income},
                               {"지출금액", expense},
                               {"잔여금액", remainder}});
    };
    report.detail = [=](const ReportState &) {
        const AccountTotal &line = s->line;
        // Adds up the groups the query has already summed, so the grand totals cover all entries
        // of the period.
        s->income += line.income;
        s->expense += line.expense;
        Band band{RowHeight};
        band.text(code.cell(RowHeight), line.code, Body)
            .text(name.cell(RowHeight), line.name, Body)
            .text(income.cell(RowHeight), formatAmount(line.income), Body, income.align)
            .text(expense.cell(RowHeight), formatAmount(line.expense), Body, expense.align)
            .text(remainder.cell(RowHeight), formatAmount(line.income - line.expense), Body, remainder.align)
            .line(0, RowHeight, Width, RowHeight, LineStyle::Dotted);
        return band;
    };
    report.summary = [=](const ReportState &state) {
        const double h = 8;
        Band band = shadedBar(h, Grey);
        // state.rows counts account rows here, not entries. The sums use the cells of the detail
        // columns, so each stands under its own column.
        band.text({1, 0, 6, h}, "총", Body)
            .text({7, 0, 16, h}, QString::number(state.rows), Body, Qt::AlignRight)
            .text({26, 0, 20, h}, "건입니다.", Body)
            .text(income.cell(h), formatAmount(s->income), Body, income.align)
            .text(expense.cell(h), formatAmount(s->expense), Body, expense.align)
            .text(remainder.cell(h), formatAmount(s->income - s->expense), Body, remainder.align);
        return band;
    };
    return report;
}

BandReport TFrmAccountReport3(const QString &connection, const QString &from, const QString &to)
{
    // Holds two sets of sums: the group's, cleared by groupHeader, and the whole report's, cleared
    // by start.
    struct State : Reading<LedgerLine>
    {
        // Serves both as the running number printed beside an entry and as the count in the
        // subtotal.
        qint64 groupRows = 0;
        double groupIncome = 0;
        double groupExpense = 0;
        double income = 0;
        double expense = 0;
    };
    const auto s = std::make_shared<State>();
    const Column counter{0, 12, Qt::AlignRight};
    const Column date{13, 22};
    const Column text{35, 85};
    const Column income{120, 35, Qt::AlignRight};
    const Column expense{155, 35, Qt::AlignRight};
    const double h = BarHeight;

    BandReport report;
    report.name = "계정별 원장";
    report.start = [=](QString *error) {
        // The group fields need no reset here, because groupHeader clears them before the first
        // entry of an account.
        s->income = 0;
        s->expense = 0;
        return startReading(*s, connection, error, &queryLedger, from, to);
    };
    report.nextRow = [=](QString *error) { return readNext(*s, &ledgerLine, error); };
    // A change of code starts a new group. This relies on queryLedger sorting by code; unsorted
    // rows would split an account into several groups.
    report.groupKey = [=] { return QVariant(s->line.code); };
    report.pageHeader = [](const ReportState &state) {
        Band band{22};
        band.text({0, 3, Width, 10}, "계정별 원장", {"굴림", 18, true, true}, Qt::AlignHCenter)
            .text({0, 15, 70, 5}, printedAt(state), Body);
        return band;
    };
    report.groupHeader = [=](const ReportState &) {
        // Has to run before the group's first detail, or that entry would be lost from the
        // subtotal.
        s->groupRows = 0;
        s->groupIncome = 0;
        s->groupExpense = 0;
        Band band = shadedBar(h, LightGrey);
        // Code and name come from the current line, so nextRow must already have read the group's
        // first row.
        band.text({2, 0, 16, h}, "계정코드:", Body)
            .text({18, 0, 20, h}, s->line.code, Body)
            .text({45, 0, 14, h}, "계정명:", Body)
            .text({59, 0, 100, h}, s->line.name, Body);
        return band;
    };
    report.detail = [=](const ReportState &) {
        const LedgerLine &line = s->line;
        // Raised before it is printed, so numbering starts at 1 in each account.
        ++s->groupRows;
        // Each amount goes into both sets. After incomes of 100 and 50 in one account and 30 in
        // the next, groupIncome is 30 and income is 180.
        s->groupIncome += line.income;
        s->groupExpense += line.expense;
        s->income += line.income;
        s->expense += line.expense;
        Band band{RowHeight};
        band.text(counter.cell(RowHeight), QString::number(s->groupRows), Body, counter.align)
            .text(date.cell(RowHeight), line.date, Body)
            .text(text.cell(RowHeight), line.text, Body)
            .text(income.cell(RowHeight), formatAmount(line.income), Body, income.align)
            .text(expense.cell(RowHeight), formatAmount(line.expense), Body, expense.align);
        return band;
    };
    // Prints gathered values and nothing from s->line, which may already hold the first row of the
    // next account when a group closes.
    report.groupFooter = [=](const ReportState &) {
        // One higher than a bar, to make room for the dashed rule at 0.5 above texts that start at
        // 1.
        Band band{h + 1};
        band.line(0, 0.5, Width, 0.5, LineStyle::Dashed)
            .text({2, 1, 12, h}, "소계", Body)
            .text({14, 1, 50, h}, " 총 " + QString::number(s->groupRows) + " 건 입니다.", Body)
            .text({66, 1, 16, h}, "수입소계", Body)
            .text({82, 1, 38, h}, subtotalText(s->groupIncome), Body, Qt::AlignRight)
            .text({124, 1, 16, h}, "지출소계", Body)
            .text({140, 1, 49, h}, subtotalText(s->groupExpense), Body, Qt::AlignRight);
        return band;
    };
    report.summary = [=](const ReportState &state) {
        Band band = shadedBar(h, LightGrey);
        // The grand totals go straight through formatAmount, so a zero is not blanked as it is in
        // a subtotal.
        band.text({2, 0, 12, h}, "총계", Body)
            .text({14, 0, 50, h}, "총 " + QString::number(state.rows) + " 건 입니다.", Body)
            .text({66, 0, 16, h}, "수입합계", Body)
            .text({82, 0, 38, h}, formatAmount(s->income), Body, Qt::AlignRight)
            .text({124, 0, 16, h}, "지출합계", Body)
            .text({140, 0, 49, h}, formatAmount(s->expense), Body, Qt::AlignRight);
        return band;
    };
    return report;
}

} // namespace cashbook
