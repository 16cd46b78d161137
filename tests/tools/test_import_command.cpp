// kinetrum-import on an old data folder written here with pxlib.

#include "app/core/Schema.h"
#include "tests/support/ParadoxFixture.h"
#include "tests/support/TestAppDir.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace app;

namespace {
struct Run
{
    // Stays -1 when the tool cannot start, crashes or runs past two minutes, so a check for 0, 1
    // or 2 fails.
    int exitCode = -1;
    QString out;
    QString err;
};

Run runImport(const QStringList &arguments)
{
    QProcess tool;
    tool.start(KINETRUM_IMPORT, arguments);
    Run run;
    if (!tool.waitForFinished(120000) || tool.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = tool.exitCode();
    run.out = QString::fromUtf8(tool.readAllStandardOutput());
    run.err = QString::fromUtf8(tool.readAllStandardError());
    return run;
}
} // namespace

class TestImportCommand : public QObject
{
    Q_OBJECT

private slots:
    // The runs build on each other: the first fills the empty folder, the second must be refused
    // because of it, the third replaces what the first stored.
    void importsThenAsksBeforeReplacing()
    {
        TestAppDir app;
        QTemporaryDir old;
        const TableDef &members = *Schema::find("Gomast");
        QList<QVariantList> rows;
        for (int r = 1; r <= 2; ++r) {
            // One value per field in the schema's order, as the writer expects; the fields not set
            // below stay empty.
            QVariantList row(members.fields.size());
            row[0] = r;
            row[1] = QString("000%1").arg(r);
            row[4] = r == 1 ? "홍길동" : "김영희";
            rows << row;
        }
        QVERIFY(writeParadoxTable(old.path() + "/GOMAST.DB", ParadoxWriter::fieldsOf(members), rows));

        const Run first = runImport({old.path(), "--app-dir", app.path()});
        QVERIFY2(first.exitCode == 0, qPrintable(first.out + first.err));
        QVERIFY2(first.out.contains("회원(Gomast): 읽음 2 / 저장 2"), qPrintable(first.out));
        QVERIFY(first.out.contains("100%"));

        // A refusal leaves the club's files as they were, to the byte.
        const auto files = [&app] {
            // Each file becomes the hex of its bytes, or "-" when it cannot be opened, so a file
            // that appears or vanishes counts as a change too.
            QStringList contents;
            for (const char *name :
                 {"Data/Kinetrum.db", "Data/Kinetrum.db-wal", "Kinetrum.ini", "Aliases.ini"}) {
                QFile file(app.file(name));
                contents << (file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toHex())
                                                            : "-");
            }
            return contents;
        };
        const QStringList before = files();
        const Run refused = runImport({old.path(), "--app-dir", app.path()});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(refused.err.contains("already holds members"), qPrintable(refused.err));
        // On a server the members lie outside this folder, and its files would prove nothing about
        // them.
        if (!TestAppDir::onServer())
            QVERIFY(files() == before);

        const Run replaced = runImport({old.path(), "--app-dir", app.path(), "--replace"});
        QVERIFY2(replaced.exitCode == 0, qPrintable(replaced.out + replaced.err));
        QVERIFY(replaced.out.contains("백업: "));
        // Counted after all three runs: neither the first import nor the refused one may leave an
        // archive.
        QCOMPARE(QDir(app.path() + "/Backup").entryList({"Auto_*.zip"}).size(), 1);

        // Without the old folder the command line itself is wrong, which exit code 2 tells apart
        // from the refusal's 1.
        QCOMPARE(runImport({"--app-dir", app.path()}).exitCode, 2);
    }
};

QTEST_GUILESS_MAIN(TestImportCommand)
#include "test_import_command.moc"
