// Check-in on a large club: period and coupon members at random, each timed
// from the call that decides and writes (with its durable commit) through the
// member's row read again with the visit grid following, then the window
// shown. It writes visits to the club it is given.
#include "app/core/Clock.h"
#include "app/core/TDm.h"
#include "app/core/Transaction.h"
#include "attendance/core/CheckIn.h"
#include "attendance/core/CheckInRules.h"
#include "attendance/ui/TFrmVisit.h"
#include "attendance/ui/TFrmVisit2.h"
#include "bench/startup/Console.h"
#include "bench/startup/OpenClub.h"
#include "bench/startup/RunStats.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>
#include <memory>

using namespace app;
using namespace attendance;

namespace {

struct Member
{
    qint64 key;
    QString gono;
    CheckInKind kind;
};

QList<Member> periodAndCouponMembers(const TDm &dm)
{
    QList<Member> members;
    QSqlQuery q(dm.Database);
    q.setForwardOnly(true);
    q.exec("SELECT No, Gono, Gubun FROM Gomast WHERE Gubun IN ('기간회원', '쿠폰회원')");
    while (q.next())
        members.append({q.value(0).toLongLong(), q.value(1).toString(),
                        q.value(2).toString() == "쿠폰회원" ? CheckInKind::Coupon : CheckInKind::Period});
    return members;
}

// One row changed and committed durably, nothing else, 200 times; a change
// and its undoing in turn leave the club as it was.
QList<double> bareCommits(TDm &dm)
{
    QList<double> times;
    QSqlQuery q(dm.Database);
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer timer;
        timer.start();
        Transaction tx(TDm::ConnectionName);
        q.exec(QString("UPDATE Gomast SET Incount = coalesce(Incount, 0) %1 1 WHERE No = %2")
                   .arg(i % 2 ? '-' : '+')
                   .arg(dm.DbGomast->currentKey()));
        tx.commit();
        times << timer.nsecsElapsed() / 1e6;
    }
    return times;
}

// The offscreen platform warns at every window it shows; the figures are what this prints.
void quietWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtWarningMsg && type != QtInfoMsg)
        QTextStream(stderr) << message << Qt::endl;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietWarnings);
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args[0].startsWith('-'))
        return fail(
            "usage: bench_checkin APPDIR [CHECKINS]   (APPDIR made by kinetrum_make_club; it is written to)");
    const int checkIns = args.value(1, "2000").toInt();
    TDm dm;
    QString error;
    if (!openClub(args[0], dm, &error))
        return fail(error);
    const QList<Member> members = periodAndCouponMembers(dm);
    if (members.isEmpty())
        return fail("no period or coupon members in " + args[0] + "; make it with kinetrum_make_club");
    out() << dm.DbGomast->recordCount() << " members (" << members.size() << " period or coupon) in "
          << dm.dataFolder() << ", " << checkIns << " check-ins, each of a member at random" << Qt::endl;

    // Members of an earlier run today would meet the repeat rule: a new draw each run.
    QRandomGenerator random(QRandomGenerator::global()->generate());
    QMap<QString, QList<double>> times;
    QMap<Verdict, int> verdicts;
    for (int i = 0; i < checkIns; ++i) {
        const Member &member = members[int(random.bounded(quint32(members.size())))];
        dm.DbGomast->moveToKey(member.key); // the member shown, as at the desk

        QElapsedTimer timer;
        timer.start();
        CheckInResult result;
        if (!checkInMember(TDm::ConnectionName, member.gono, member.kind, false, Clock::now(), &result,
                           &error))
            return fail(member.gono + ": " + error);
        const double decided = timer.nsecsElapsed() / 1e6;
        if (result.admitted())
            dm.DbGomast->refreshCurrent();
        const double refreshed = timer.nsecsElapsed() / 1e6;
        {
            std::unique_ptr<VisitWindow> window;
            if (member.kind == CheckInKind::Period)
                window = std::make_unique<TFrmVisit>(result);
            else
                window = std::make_unique<TFrmVisit2>(result);
            window->show();
            QCoreApplication::processEvents(); // painted
            window->accept();
        }
        const double shown = timer.nsecsElapsed() / 1e6;

        ++verdicts[result.verdict];
        const QString kind = result.admitted() ? "admitted: " : "refused: ";
        times[kind + "decided (and written)"] << decided;
        if (result.admitted())
            times[kind + "... member read again"] << refreshed;
        times[kind + "... window shown"] << shown;
        times["every check-in, window shown"] << shown;
    }

    out() << QString("%1 %2 %3 %4").arg("check-in", -34).arg("median", 9).arg("p99", 9).arg("worst", 9)
          << Qt::endl;
    for (const char *what :
         {"admitted: decided (and written)", "admitted: ... member read again", "admitted: ... window shown",
          "refused: decided (and written)", "refused: ... window shown", "every check-in, window shown"})
        printTimes(what, times.value(what), 34);
    const QMap<Verdict, QString> names{{Verdict::Admitted, "admitted"}, {Verdict::OutsidePeriod, "NO3"},
                                       {Verdict::AlreadyToday, "NO2"},  {Verdict::OutsideTime, "NO4"},
                                       {Verdict::WrongWeekday, "NO5"},  {Verdict::NoUsesLeft, "NO1"},
                                       {Verdict::OnHold, "NO6"}};
    QStringList counts;
    for (auto it = verdicts.cbegin(); it != verdicts.cend(); ++it)
        counts << names.value(it.key()) + ' ' + QString::number(it.value());
    out() << "verdicts: " << counts.join(", ") << Qt::endl;
    // For comparison, the floor the disk sets under every admission.
    printTimes("a bare durable commit of one row", bareCommits(dm), 34);
    out() << "peak RSS: " << megabytes(peakKb()) << Qt::endl;
    return 0;
}
