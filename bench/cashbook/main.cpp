// The cash book at its largest: a book of many entries in the application
// folder given (made when it holds fewer), its running balances recomputed
// with nothing and with everything to change, one month listed, and the
// three printed reports of one year written to PDF files.
#include "app/core/AppFolders.h"
#include "app/core/DatabaseAlias.h"
#include "app/core/SqlConnection.h"
#include "app/core/SqlStatement.h"
#include "app/core/TableSetup.h"
#include "app/core/Transaction.h"
#include "app/ui/Appearance.h"
#include "app/ui/BandReport.h"
#include "bench/startup/Console.h"
#include "cashbook/core/CashBook.h"
#include "cashbook/ui/AccountReports.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <functional>

using namespace app;
using namespace cashbook;

namespace {

const QString Connection = "bench";
// Each row binds six values, so a full statement carries 1200.
const int RowsPerStatement = 200;
const QDate FirstDay(2016, 1, 1);
// Day offsets run from 0 to 3649, so the last entries fall on 2025-12-28.
const int Days = 3650;

// Returns -1 when the count fails, which matches no sensible number of entries; the reason is then
// in error.
qint64 entryCount(QString *error)
{
    QSqlQuery q(QSqlDatabase::database(Connection));
    if (!runStatement(q, "SELECT count(*) FROM Account", {}, error) || !q.next())
        return -1;
    return q.value(0).toLongLong();
}

// Entries spread evenly over ten years, in order of date; mostly income or
// expense in whole won, a few both with fractions.
bool makeBook(qint64 entries, QString *error)
{
    // Deleting, inserting and numbering form one unit of work, and the first statement that fails
    // ends it with false.
    return inTransaction(Connection, error, [&] {
        QSqlQuery q(QSqlDatabase::database(Connection));
        if (!runStatement(q, "DELETE FROM Account", {}, error))
            return false;
        for (qint64 made = 0; made < entries; made += RowsPerStatement) {
            QString sql = "INSERT INTO Account (GDate, GaejungCode, GaejungName, InOutText, Inpay, Outpay, "
                          "Janpay) VALUES ";
            QVariantList values;
            // The last statement may be shorter: for 1,050 entries the sixth one takes the
            // remaining 50.
            for (qint64 n = made; n < std::min(entries, made + RowsPerStatement); ++n) {
                // Two entries in three are income; those whose n divides by 3 are expenses.
                const bool income = n % 3 != 0;
                // Amounts are whole thousands from 1,000 to 500,000, the same at every run: n = 1
                // gives 7919 % 500 + 1 = 420, so 420,000.
                const double amount = double((n * 7919) % 500 + 1) * 1000;
                sql += QString(n > made ? ", " : "") + "(?, ?, ?, ?, ?, ?, 0)";
                // Multiplying before dividing spreads the days evenly: with 1,000,000 entries, n =
                // 999,999 falls on day 3649, and a day gets about 274 entries. Income has 0.1
                // added. An expense whose n also divides by 97 carries both sums: n = 0 takes in
                // 1000.1 and pays out 300.
                values << FirstDay.addDays(int(n * Days / entries)).toString(Qt::ISODate)
                       << (income ? "0001" : "0002") << (income ? "회비" : "운영비") << "내용"
                       << (income || n % 97 == 0 ? amount + 0.1 : 0.0) << (income ? 0.0 : amount * 0.3);
            }
            if (!runStatement(q, sql, values, error))
                return false;
        }
        // The inserts give no value for No, so it can be copied only once the rows exist.
        return runStatement(q, "UPDATE Account SET No2 = No", {}, error);
    });
}

// The two codes the book's entries carry, so the ledger by account finds them.
bool listCodes(QString *error)
{
    QSqlQuery q(QSqlDatabase::database(Connection));
    // The whole list of codes is replaced, not added to.
    return runStatement(q, "DELETE FROM Gaejung", {}, error) &&
           runStatement(q,
                        "INSERT INTO Gaejung (GaejungCode, GaejungName, InorOut) "
                        "VALUES ('0001', '회비', '수입'), ('0002', '운영비', '지출')",
                        {}, error);
}

// Runs the work and returns its milliseconds. The work comes first in the condition, so it runs
// even when ok is already false, and a later success cannot hide an earlier failure.
double timed(const std::function<bool()> &work, bool *ok)
{
    QElapsedTimer timer;
    timer.start();
    *ok = work() && *ok;
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    // A platform set by the caller is kept; only an unset one becomes offscreen. This has to
    // happen before QApplication is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installAppearance(); // the reports' fonts
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args[0].startsWith('-'))
        return fail(
            "usage: bench_cashbook APPDIR [ENTRIES]   (APPDIR's book is replaced when it holds fewer)");
    const qint64 entries = args.value(1, "1000000").toLongLong();
    AppFolders::setAppDir(args[0]);
    // An empty string means success, so the upgrade runs only after the tables were created
    // without error.
    QString error = CreateTables();
    if (error.isEmpty())
        error = UpgradeTables();
    if (!error.isEmpty() || !SqlConnection::open(Connection, readDatabaseAlias("Quorvel2"), &error))
        return fail(error);
    const QSqlDatabase db = QSqlDatabase::database(Connection);
    out() << "back end: " << db.driverName() << Qt::endl;

    bool ok = true;
    // Any count other than the one asked for has the book made anew, and so does a failed count,
    // which gives -1.
    if (entryCount(&error) != entries) {
        out() << "making a book of " << entries << " entries: "
              << QString::number(timed([&] { return makeBook(entries, &error); }, &ok) / 1000, 'f', 1) << " s"
              << Qt::endl;
        if (!ok)
            return fail(error);
    }
    // Counted again from the table, so the timings below are known to be for the size that is
    // printed.
    if (entryCount(&error) != entries)
        return fail("the book does not hold " + QString::number(entries) + " entries: " + error);

    qint64 changed = 0;
    // Each call leaves in changed the number of balances it wrote; the checks and printouts below
    // read the latest one.
    const auto recompute = [&] { return recomputeBalances(Connection, {}, &error, &changed); };
    // Every balance wrong: each one is written.
    QList<double> allWritten;
    QSqlQuery reset(db);
    // The reset stays outside the timing; only the recomputation after it is measured.
    ok = runStatement(reset, "UPDATE Account SET Janpay = 0", {}, &error);
    allWritten << timed(recompute, &ok);
    out() << "recomputation of a book whose balances are all wrong: " << changed << " balances written"
          << Qt::endl;
    QList<double> nothingChanged;
    for (int i = 0; i < 5 && ok; ++i)
        nothingChanged << timed(recompute, &ok);
    // The balances were all recomputed just before, so another pass must find nothing to write;
    // otherwise the "nothing changed" times would measure something else.
    if (changed != 0)
        return fail("a second recomputation wrote " + QString::number(changed) + " balances");
    // An entry dated before all others changes every balance after it.
    QList<double> everythingChanged;
    for (int i = 0; i < 3 && ok; ++i) {
        qint64 key = 0;
        // Dated 2015-12-31, one day before the book begins; the amount differs from round to
        // round.
        const Entry early{
            FirstDay.addDays(-1).toString(Qt::ISODate), "0001", "회비", "앞선 날", 1000.0 + i, 0};
        everythingChanged << timed([&] { return saveEntry(Connection, early, &key, &error); }, &ok);
        QSqlQuery q(db);
        // Removes the entry and repairs the balances untimed, so each round starts from the same
        // book. This repair, not the save, is what the count printed below refers to.
        ok = ok && runStatement(q, "DELETE FROM Account WHERE No = ?", {key}, &error) && recompute();
    }
    out() << "save of an entry before all others: " << changed << " balances written by the last repair"
          << Qt::endl;

    QList<double> months;
    int listed = 0;
    for (int i = 0; i < 20 && ok; ++i) {
        // Twenty months, five apart: February 2016 for i = 0, January 2024 for i = 19, all within
        // the book.
        const QDate first = FirstDay.addMonths(1 + i * 5);
        months << timed(
            [&] {
                QSqlQuery q(db);
                // The rows are read once from front to back, so the driver need not keep those
                // already passed.
                q.setForwardOnly(true);
                // The last day comes from the next month's first: for 2016-02-01 that is
                // 2016-02-29.
                if (!listPeriod(q, db, first.toString(Qt::ISODate),
                                first.addMonths(1).addDays(-1).toString(Qt::ISODate), &error))
                    return false;
                PeriodSums sums;
                listed = 0;
                // Fetching every row belongs to the time measured, not just running the query.
                while (q.next())
                    ++listed;
                return periodSums(Connection, first.toString(Qt::ISODate),
                                  first.addMonths(1).addDays(-1).toString(Qt::ISODate), &sums, &error);
            },
            &ok);
    }
    // ok gathers the failures of all the loops above. The codes are replaced only now, before the
    // reports that need them.
    if (!ok || !listCodes(&error))
        return fail(error);

    // A year of the book, one run of each report: a preview or a print does the same.
    const QString from = FirstDay.addYears(4).toString(Qt::ISODate);
    // The year runs from 2020-01-01 to 2020-12-31, a full year well inside the book.
    const QString to = FirstDay.addYears(5).addDays(-1).toString(Qt::ISODate);
    // The three builders share one signature, so a single loop can run them; their order here
    // gives the numbers in the file names, report1.pdf to report3.pdf.
    const QList<std::pair<QString, BandReport (*)(const QString &, const QString &, const QString &)>>
        reports{{"현금출납부", &TFrmAccountReport1},
                {"계정별 합계", &TFrmAccountReport2},
                {"계정별 원장", &TFrmAccountReport3}};
    int number = 0;
    for (const auto &[name, build] : reports) {
        // Built before the clock starts, so the printed time covers only printReport.
        const BandReport report = build(Connection, from, to);
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(QString("%1/report%2.pdf").arg(args[0]).arg(++number));
        int pages = 0;
        const double ms = timed([&] { return printReport(&pdf, report, &pages, &error); }, &ok);
        if (!ok)
            return fail(error);
        // The size is read from the file just written into the application folder.
        out() << QString("report %1 %2, %3 to %4: %5 s, %6 pages, %7 MB")
                     .arg(number)
                     .arg(name, from, to)
                     .arg(ms / 1000, 0, 'f', 1)
                     .arg(pages)
                     .arg(QFileInfo(pdf.outputFileName()).size() / 1e6, 0, 'f', 1)
              << Qt::endl;
    }
    printTimes("recompute, every balance written", allWritten, 44);
    printTimes("recompute, nothing changed", nothingChanged, 44);
    printTimes("save + recompute, an entry before all others", everythingChanged, 44);
    // listed is set anew for each month, so the label shows the count of the last one, while the
    // times cover all twenty.
    printTimes(QString("list a month (%1 entries) + its sums").arg(listed), months, 44);
    out() << "peak RSS: " << megabytes(peakKb()) << Qt::endl;
    return 0;
}
