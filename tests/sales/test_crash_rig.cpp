#include "tests/support/TestAppDir.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

namespace {
QString rig(const QStringList &args, int *exitCode)
{
    QProcess process;
    process.start(CRASH_RIG, args);
    process.waitForFinished(60000);
    *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).trimmed();
}
} // namespace

// A process saving and deleting money at random is killed outright at random moments; after each kill
// every member's totals still agree with their rows and, on SQLite, the file is whole. On a server the
// killed desk's open transaction must have left nothing behind.
class TestCrashRig : public QObject
{
    Q_OBJECT
private slots:
    void killedAtRandomLosesNothingHalfway()
    {
        TestAppDir dir;
        int exitCode = 0;
        QString output = rig({"prepare", dir.path()}, &exitCode);
        QVERIFY2(exitCode == 0, qPrintable(output));
        const QString empty = rig({"check", dir.path()}, &exitCode);
        QVERIFY2(exitCode == 0, qPrintable(empty));
        QRandomGenerator random(QRandomGenerator::global()->generate());
        for (int kill = 0; kill < 6; ++kill) {
            QProcess worker;
            worker.start(CRASH_RIG, {"work", dir.path(), QString::number(random.generate())});
            for (const char *line : {"ready\n", "working\n"}) {
                while (!worker.canReadLine())
                    QVERIFY(worker.waitForReadyRead(10000));
                QCOMPARE(worker.readLine(), line);
            }
            QTest::qWait(int(random.bounded(250)));
            QCOMPARE(worker.state(), QProcess::Running); // not stopped by a failure of its own
            worker.kill();                               // SIGKILL
            QVERIFY(worker.waitForFinished(10000));
            QCOMPARE(worker.exitStatus(), QProcess::CrashExit);
            QCOMPARE(worker.readAllStandardError(), QByteArray());

            const QString check = rig({"check", dir.path()}, &exitCode);
            QVERIFY2(exitCode == 0, qPrintable(check));
        }
        const QString summary = rig({"check", dir.path()}, &exitCode);
        QVERIFY2(summary != empty, qPrintable(summary));
        qInfo("%s", qPrintable(summary));
    }
};

QTEST_GUILESS_MAIN(TestCrashRig)
#include "test_crash_rig.moc"
