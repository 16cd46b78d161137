// The member search of the desk on a large club: what the operator types —
// the last four digits of a phone, a whole name, a family name — searched
// the way the search dialog does.
#include "app/core/TDm.h"
#include "bench/startup/OpenClub.h"
#include "bench/startup/RunStats.h"
#include "members/core/MemberSearch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>

using namespace app;
using namespace members;

namespace {
// One kind of search: the label for the report, the field to search by, and the texts to look for,
// one search per text.
struct Probe
{
    QString label;
    SearchBy by;
    QStringList texts;
};

// Search texts taken from real rows spread over the whole member table;
// an empty one would find everybody.
QStringList sampleTexts(const QString &sql)
{
    // Looks the connection up by name, so the club must already be open when this is called.
    QSqlQuery q(QSqlDatabase::database(TDm::ConnectionName));
    q.exec(sql);
    QStringList texts;
    // A statement that failed has no rows to step through, so it gives an empty list.
    while (q.next())
        if (const QString text = q.value(0).toString(); !text.isEmpty())
            texts << text;
    return texts;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        QTextStream(stderr) << "usage: bench_member_search APPDIR [SAMPLES]" << Qt::endl;
        return 1;
    }
    const int samples = args.size() > 1 ? args[1].toInt() : 100;
    TDm dm;
    QString error;
    if (!openClub(args[0], dm, &error)) {
        QTextStream(stderr) << error << Qt::endl;
        return 1;
    }
    // Picks rows evenly by their No. With 100 samples and 50,000 members the step is 500, so every
    // No divisible by 500 matches; with 80 members the step is 1 and every row does. The division
    // drops the remainder: 250 members give step 2 and up to 125 matches, which LIMIT cuts to 100.
    // The single arg() fills in all the %1 markers.
    const QString every = QString("FROM Gomast WHERE No % (SELECT CASE WHEN count(*) > %1 THEN count(*) / %1 "
                                  "ELSE 1 END FROM Gomast) "
                                  "= 0 LIMIT %1")
                              .arg(samples);
    // substr counts from 1, so starting at length - 3 leaves four characters: for 010-1234-5678,
    // 13 long, it starts at 10 and gives 5678. The texts are all read here, before any search is
    // timed.
    const QList<Probe> probes{
        {"mobile phone, last four digits", SearchBy::MobilePhone,
         sampleTexts("SELECT substr(HandPhone, length(HandPhone) - 3) " + every)},
        {"home phone, last four digits", SearchBy::HomePhone,
         sampleTexts("SELECT substr(Tel1, length(Tel1) - 3) " + every)},
        {"whole name", SearchBy::Name, sampleTexts("SELECT Name " + every)},
        {"family name", SearchBy::Name, sampleTexts("SELECT substr(Name, 1, 1) " + every)},
    };
    out << "members: " << dm.DbGomast->recordCount() << Qt::endl;
    for (const Probe &probe : probes) {
        QList<double> times;
        qint64 found = 0;
        QElapsedTimer timer;
        for (const QString &text : probe.texts) {
            // Started afresh for each text; cleaning the text is part of the measured time, as is
            // building the result list.
            timer.start();
            const auto rows = findMembers(TDm::ConnectionName, probe.by, cleanSearchText(text), &error);
            times << timer.nsecsElapsed() / 1e6;
            // A failed search ends the whole run, so the figures never mix in searches that did
            // not work.
            if (!rows) {
                QTextStream(stderr) << error << Qt::endl;
                return 1;
            }
            found += rows->size();
        }
        // The cast keeps the fraction of the average: 5 members over 2 searches print as 2.5.
        out << probe.label << ": " << probe.texts.size() << " searches, median " << statsOf(times).median
            << " ms, p99 " << p99Of(times) << " ms, " << double(found) / probe.texts.size()
            << " members found on average" << Qt::endl;
    }
    out << "peak RSS: " << megabytes(peakKb()) << Qt::endl;
    return 0;
}
