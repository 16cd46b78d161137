#include "tests/support/TestAppDir.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int exitCode = -1;
    QString out;
};

Run rig(const QStringList &arguments)
{
    QProcess process;
    process.start(RESTORE_RIG, arguments);
    process.waitForFinished(60000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).trimmed()};
}

bool copyFolder(const QString &from, const QString &to)
{
    return QProcess::execute("cp", {"-a", from, to}) == 0;
}

} // namespace

// A restore killed outright at any moment leaves a data folder that the next
// start opens as one club, whole: the previous one or the restored one.
class TestRestoreKills : public QObject
{
    Q_OBJECT
private slots:
    void killedAnywhereLeavesOneClubWhole()
    {
        if (TestAppDir::onServer())
            QSKIP("kills a restore of a SQLite data folder");
        QTemporaryDir root;
        const QString model = root.filePath("model/club");
        const Run prepared = rig({"prepare", model});
        QVERIFY2(prepared.exitCode == 0, qPrintable(prepared.out));

        // How long a whole restore takes, so the kills fall all over it.
        QVERIFY(copyFolder(root.filePath("model"), root.filePath("timed")));
        QElapsedTimer timer;
        timer.start();
        const Run whole = rig({"restore", root.filePath("timed/club")});
        const qint64 duration = std::max<qint64>(timer.elapsed(), 50);
        QVERIFY2(whole.exitCode == 0, qPrintable(whole.out));
        QCOMPARE(rig({"check", root.filePath("timed/club")}).out, "복구");

        const int kills = qEnvironmentVariableIntValue("KINETRUM_RESTORE_KILLS") > 0
                              ? qEnvironmentVariableIntValue("KINETRUM_RESTORE_KILLS")
                              : 40;
        QRandomGenerator random(20270104);
        QHash<QString, int> outcomes;
        for (int kill = 0; kill < kills; ++kill) {
            const QString folder = root.filePath(QString("kill%1").arg(kill));
            QVERIFY(copyFolder(root.filePath("model"), folder));
            QProcess restore;
            restore.start(RESTORE_RIG, {"restore", folder + "/club"});
            QVERIFY(restore.waitForStarted());
            // The start of the process takes the first quarter; the swap lies in the rest.
            QTest::qSleep(int(duration / 4 + random.bounded(quint32(duration - duration / 4))));
            restore.kill();
            restore.waitForFinished();
            const Run checked = rig({"check", folder + "/club"});
            QVERIFY2(checked.exitCode == 0, qPrintable(QString("kill %1: %2").arg(kill).arg(checked.out)));
            ++outcomes[checked.out];
            QVERIFY(QProcess::execute("rm", {"-rf", folder}) == 0);
        }
        qInfo("%d kills over %lld ms: %d left the previous club, %d the restored one", kills, duration,
              outcomes.value("이전"), outcomes.value("복구"));
    }
};

QTEST_GUILESS_MAIN(TestRestoreKills)
#include "test_restore_kills.moc"
