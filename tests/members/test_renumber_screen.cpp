#include "app/core/DataTable.h"
#include "app/core/Operators.h"
#include "app/core/Session.h"
#include "app/core/TDm.h"
#include "members/ui/TFrmGoInput.h"
#include "members/ui/TFrmGonoEdit.h"
#include "tests/support/Logon.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

using namespace app;
using namespace members;

namespace {
// A failed statement marks the test as failed but returns from this helper only.
void exec(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    QVERIFY2(q.exec(sql), qPrintable(sql));
}

// A failed query, no row and NULL all give an empty string, so a comparison with real text fails
// in each case.
QString scalar(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    return q.exec(sql) && q.next() ? q.value(0).toString() : QString();
}
} // namespace

class TestRenumberScreen : public QObject
{
    Q_OBJECT
private slots:
    void init() { logOn("Kim", Level::Unrestricted); }

    // A refused number leaves the dialog open; the next one renumbers, and the
    // entry form goes on editing the member under the new number.
    void changeFromTheEntryForm()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        exec(dm->Database, "INSERT INTO Gomast (Gono, Name, Gubun, imgpath) VALUES "
                           "('00012', 'Kim', '기간회원', '00012.jpg'), ('00013', 'Lee', '기간회원', NULL)");
        exec(dm->Database, "INSERT INTO Raca (RacaNo, Gono, Name) VALUES (3, '00012', 'Kim')");
        QDir().mkpath(dm->photoFolder());
        QFile photo(dm->photoFolder() + "/00012.jpg");
        QVERIFY(photo.open(QIODevice::WriteOnly));
        photo.close();
        for (DataTable *t : dm->tables())
            t->refresh();
        dm->DbGomast->setIndexName("IGono");
        dm->DbGomast->first();
        ScriptedMessages messages;

        onNextModal<TFrmGoInput>([&](TFrmGoInput &form) {
            form.edtName->setText("Kimchi");
            onNextModal<TFrmGonoEdit>([&](TFrmGonoEdit &edit) {
                QCOMPARE(edit.edtOldGono->text(), "00012");
                for (const QString &refused : {QString("  "), QString("00013")}) {
                    edit.edtNewGono->setText(refused);
                    edit.btnChange->click();
                    QVERIFY(edit.isVisible());
                    QCOMPARE(edit.focusWidget(), edit.edtNewGono);
                }
                QCOMPARE(messages.shown, QStringList({"새 고객번호를 입력하세요.",
                                                      "이미 있는 번호입니다.\r\r다른 번호를 입력하세요"}));
                QCOMPARE(scalar(dm->Database, "SELECT count(*) FROM Gomast WHERE Gono = '00012'"), "1");
                QCOMPARE(dm->DbGomast->state(), DataTable::State::Edit);
                // By the keys: Enter goes to "변경", and Enter there presses it.
                edit.edtNewGono->clear();
                QTest::keyClicks(edit.edtNewGono, "00100");
                QTest::keyClick(edit.edtNewGono, Qt::Key_Return);
                QCOMPARE(edit.focusWidget(), edit.btnChange);
                QTest::keyClick(edit.btnChange, Qt::Key_Return);
                QVERIFY(!edit.isVisible());
            });
            form.btnChange->click();
            QCOMPARE(form.edtGono->text(), "00100");
            QCOMPARE(form.edtName->text(), "Kimchi");
            QCOMPARE(dm->DbGomast->state(), DataTable::State::Edit);
            form.btnOk->click();
        });
        QVERIFY(TFrmGoInput::editCurrent(nullptr));
        QCOMPARE(scalar(dm->Database, "SELECT Name || imgpath FROM Gomast WHERE Gono = '00100'"),
                 "Kimchi00100.jpg");
        QCOMPARE(scalar(dm->Database, "SELECT Gono FROM Raca WHERE RacaNo = 3"), "00100");
        QVERIFY(QFile::exists(dm->photoFolder() + "/00100.jpg"));
        QVERIFY(!QFile::exists(dm->photoFolder() + "/00012.jpg"));
    }
};

QTEST_MAIN(TestRenumberScreen)
#include "test_renumber_screen.moc"
