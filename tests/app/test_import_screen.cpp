// The import screen at the desk, and the restore screen's offer of it.

#include "app/core/Clock.h"
#include "app/core/Schema.h"
#include "app/core/Session.h"
#include "app/core/TDm.h"
#include "app/core/ZipArchive.h"
#include "app/ui/TFrmImport.h"
#include "app/ui/TFrmRestore.h"
#include "tests/support/Logon.h"
#include "tests/support/ParadoxFixture.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace app;

namespace {
// Must be the date that init() fixes the clock at, since the tests build the name
// Backup/Auto_2024-03-15.zip from it. If the two differed, the checks that no such archive exists
// would pass without proving anything.
const QString Today = QStringLiteral("2024-03-15");

// One member for writeOldMembers(). The table's other fields are written as null, but an outPay
// left out goes in as 0, not as null.
struct OldMember
{
    QString gono;
    QString name;
    double outPay = 0;
};

// The old program's data folder with a member table only.
bool writeOldMembers(const QString &dataDir, const QList<OldMember> &members, bool truncated = false)
{
    // Each row gets one value per schema field, in schema order, because the file's columns come
    // from the same table definition. No is counted from 1 in the order of the list.
    const TableDef &table = *Schema::find("Gomast");
    QList<QVariantList> rows;
    int key = 0;
    for (const OldMember &member : members) {
        QVariantList row;
        for (const FieldDef &field : table.fields) {
            if (field.name == "No")
                row << ++key;
            else if (field.name == "Gono")
                row << member.gono;
            else if (field.name == "Name")
                row << member.name;
            else if (field.name == "OutPay")
                row << member.outPay;
            else
                row << QVariant();
        }
        rows << row;
    }
    const QString file = dataDir + "/Gomast.DB";
    // The order of the && chain matters: the size is read once the table is written, so the cut
    // takes 100 bytes off the finished file.
    return QDir().mkpath(dataDir) && writeParadoxTable(file, ParadoxWriter::fieldsOf(table), rows) &&
           (!truncated || truncateFile(file, QFileInfo(file).size() - 100));
}

// A failing QVERIFY returns from this helper alone. The test is marked as failed, yet its caller
// carries on with the next line.
void addMember(TDm *dm, const QString &gono, const QString &name)
{
    QVERIFY(dm->DbGomast->append());
    QVERIFY(dm->DbGomast->setValue("Gono", gono));
    QVERIFY(dm->DbGomast->setValue("Name", name));
    QVERIFY(dm->DbGomast->post());
}

// Gives "Gono:Name" for each member as the desk's own table object shows it, so a table left stale
// by the import would be noticed. The lines are sorted as text, where "10:" comes before "2:". The
// table's cursor is left past the last row.
QStringList deskMembers(TDm *dm)
{
    QStringList members;
    for (dm->DbGomast->first(); !dm->DbGomast->eof(); dm->DbGomast->next())
        members << dm->DbGomast->text("Gono") + ':' + dm->DbGomast->text("Name");
    members.sort();
    return members;
}

QStringList listed(const QListWidget *list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}
} // namespace

// Each test opens its own folder, builds an old data folder beside it and drives the real screen.
// Answers for message boxes and file dialogs are queued before the click that asks for them, as
// the click returns only when the dialogs are done.
class TestImportScreen : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test and each data row. A test that needs another operator logs on again
    // over this one.
    void init()
    {
        Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        logOn("마스터", "제한없음");
    }
    void cleanup() { Clock::clearFixed(); }

    void layoutAndKeys()
    {
        TestAppDir dir;
        dir.openDm();
        TFrmImport screen;
        showActive(&screen);
        QCOMPARE(screen.windowTitle(), "이전 자료 가져오기");
        // Three Tabs from edtSource give four names, the starting field included.
        QCOMPARE(focusOrder(&screen, "edtSource", 3, Qt::Key_Tab),
                 (QStringList{"edtSource", "btnBrowse", "btnImport", "btnClose"}));
        for (QWidget *box :
             std::initializer_list<QWidget *>{screen.edtSource, screen.pgbImport, screen.lstResult})
            QVERIFY(!box->accessibleName().isEmpty());
        // Choosing the old member table names its folder.
        QTemporaryDir old;
        QVERIFY(writeOldMembers(old.filePath("Data"), {{"1", "홍길동"}}));
        ScriptedMessages messages;
        messages.answerFile(old.filePath("Data/Gomast.DB"));
        screen.btnBrowse->click();
        // The field may show the path with the platform's own separators, so it is brought back to
        // slashes before comparing.
        QCOMPARE(QDir::fromNativeSeparators(screen.edtSource->text()), old.filePath("Data"));
        QCOMPARE(QApplication::focusWidget(), screen.btnImport);
        QTest::keyClick(&screen, Qt::Key_Escape);
        QVERIFY(!screen.isVisible());
    }

    void importsIntoAnEmptyDesk()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        QTemporaryDir old;
        QVERIFY(writeOldMembers(old.filePath("Data"), {{"1", "홍길동", 30000}, {"2", "김영희", 12500.5}}));
        ScriptedMessages messages;
        TFrmImport screen(nullptr, old.filePath("Data"));
        showActive(&screen);
        QCOMPARE(QApplication::focusWidget(), screen.btnImport);
        QTest::keyClick(screen.btnImport, Qt::Key_Return);
        // Comparing the whole list also proves that no question came first: with no members at the
        // desk there is nothing to ask about.
        QCOMPARE(messages.shown, QStringList{"이전 자료를 가져왔습니다."});
        // The desk's own tables show what was brought over.
        QCOMPARE(deskMembers(dm), (QStringList{"1:홍길동", "2:김영희"}));
        const QStringList lines = listed(screen.lstResult);
        QVERIFY2(lines.contains("회원(Gomast): 읽음 2 / 저장 2"), qPrintable(lines.join('\n')));
        QVERIFY(lines.contains("회원 금액 합계가 가져오기 전과 같습니다."));
        QCOMPARE(screen.pgbImport->value(), 100);
        QVERIFY(!QDir(dir.file("Backup")).exists()); // nothing to keep in an empty desk
        // A wait cursor left on the stack would cover the whole application after the import.
        QVERIFY(!QApplication::overrideCursor());
    }

    void overMembersAsksAndBacksUpFirst()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        addMember(dm, "00001", "기존회원");
        QTemporaryDir old;
        QVERIFY(writeOldMembers(old.filePath("Data"), {{"7", "박철수"}}));
        ScriptedMessages messages;
        TFrmImport screen(nullptr, old.filePath("Data"));
        // The same screen is clicked twice, first with No and then with Yes, which also shows that
        // declining leaves it usable.
        messages.answerNo();
        screen.btnImportClick();
        QCOMPARE(messages.kinds, QList<MessageBackend::Kind>{MessageBackend::Kind::Warning});
        QVERIFY(messages.shown.first().contains("지금의 자료를 백업한 뒤 가져올까요?"));
        QCOMPARE(deskMembers(dm), QStringList{"00001:기존회원"});
        QVERIFY(!QFileInfo::exists(dir.file("Backup/Auto_" + Today + ".zip")));

        messages.answerYes();
        screen.btnImportClick();
        QCOMPARE(messages.shown.last(), "이전 자료를 가져왔습니다.");
        // The import replaces and does not merge: member 00001 is gone.
        QCOMPARE(deskMembers(dm), QStringList{"7:박철수"});
        QVERIFY(QFileInfo::exists(dir.file("Backup/Auto_" + Today + ".zip")));
    }

    // The kind picks the source built in the test. The message is compared as a beginning, because
    // the one for a damaged table goes on to name the file.
    void refusalsChangeNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("no source") << "empty"
                                   << "가져올 이전 프로그램의 데이터 폴더나 백업 압축파일을 고르세요.";
        QTest::newRow("not the old program's") << "foreign"
                                               << "이전 프로그램의 자료(Paradox 테이블 파일)가 없습니다.";
        QTest::newRow("damaged table") << "truncated"
                                       << "이전 자료를 가져오지 못했습니다. 지금의 자료는 그대로입니다.";
    }
    void refusalsChangeNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        TestAppDir dir;
        TDm *dm = dir.openDm();
        addMember(dm, "00001", "기존회원");
        QTemporaryDir old;
        QString source;
        // The "empty" row takes neither branch, so its screen opens without a source.
        if (kind == "foreign") {
            QFile file(old.filePath("memo.txt"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            source = old.path();
        } else if (kind == "truncated") {
            QVERIFY(writeOldMembers(old.filePath("Data"), {{"1", "홍길동"}, {"2", "김영희"}}, true));
            source = old.filePath("Data");
        }
        ScriptedMessages messages;
        messages.answerYes(); // to the backup question, where it comes
        TFrmImport screen(nullptr, source);
        screen.btnImportClick();
        QVERIFY2(messages.shown.last().startsWith(message), qPrintable(messages.shown.last()));
        QCOMPARE(deskMembers(dm), QStringList{"00001:기존회원"});
        // The refused import must leave the operator logged on, with the button enabled for
        // another try.
        QCOMPARE(session().LogonOk, 1);
        QVERIFY(screen.btnImport->isEnabled());
        if (kind == "truncated")
            QVERIFY(messages.shown.last().contains("Gomast"));
    }

    void restoreOffersTheImportForTheOldProgramsArchive_data()
    {
        QTest::addColumn<QString>("level");
        QTest::newRow("제한없음") << "제한없음";
        // The import replaces every operator too: a restricted clerk came out "제한없음".
        QTest::newRow("기능제한") << "기능제한";
    }
    void restoreOffersTheImportForTheOldProgramsArchive()
    {
        QFETCH(QString, level);
        // Replaces the operator from init() before any screen is made.
        logOn("김직원", level);
        TestAppDir dir;
        TDm *dm = dir.openDm();
        QTemporaryDir old;
        QVERIFY(writeOldMembers(old.filePath("Data"), {{"3", "이순신"}}));
        const QString archive = old.filePath("old-backup.zip");
        ZipWriter zip;
        QString error;
        QVERIFY(zip.create(archive, &error));
        // The entry is named in capitals while the file on disk is Gomast.DB, so the import has to
        // find tables in an archive whatever their case.
        QVERIFY(zip.addFile(old.filePath("Data/Gomast.DB"), "GOMAST.DB", &error));
        QVERIFY2(zip.commit({}, &error), qPrintable(error));

        ScriptedMessages messages;
        TFrmRestore restore;
        messages.answerYes(); // all data will be replaced: go on
        messages.answerFile(archive);
        messages.answerYes(); // bring it over instead
        QString offered;
        // Set up before the click, because the import screen opens as a modal inside
        // btnRestoreClick(). An offered text that stays empty means that the screen did not open.
        onNextModal<TFrmImport>([&](TFrmImport &screen) {
            offered = screen.edtSource->text();
            screen.btnImportClick();
        });
        restore.btnRestoreClick();
        if (level == "기능제한") {
            QCOMPARE(messages.shown.last(), "사용할 권한이 없습니다.");
            QVERIFY(offered.isEmpty());
            QVERIFY(deskMembers(dm).isEmpty());
            return;
        }
        QCOMPARE(offered, archive);
        // Index 1 is the second message, after the question about replacing all data. value()
        // gives an empty string when there is none, so a missing offer fails the comparison
        // instead of reading past the list.
        QCOMPARE(messages.shown.value(1),
                 "이 압축파일은 이전 윈도우용 프로그램의 자료입니다.\r\r이전 자료 가져오기로 "
                 "옮길까요?");
        QCOMPARE(messages.shown.last(), "이전 자료를 가져왔습니다.");
        QCOMPARE(deskMembers(dm), QStringList{"3:이순신"});
        // The restore itself did not run: no safety archive of its own.
        QVERIFY(!QFileInfo::exists(dir.file("Backup/Auto_" + Today + ".zip")));
    }
};

QTEST_MAIN(TestImportScreen)
#include "test_import_screen.moc"
