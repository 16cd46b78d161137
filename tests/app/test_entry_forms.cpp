/*
 * Opens entry forms, ends them without a post in up to three ways, and checks that the database
 * table is left as it was. A static list says for each case which table is edited, what SQL runs
 * first, how the form opens and which box and buttons to use. The test makes the database refuse a
 * marked value, takes the rows through a second connection, acts on the modal form from a
 * callback, then compares state and rows.
 */
#include "app/core/Operators.h"
#include "app/core/TDm.h"
#include "app/ui/TFrmSetup.h"
#include "app/ui/TFrmUser.h"
#include "app/ui/TFrmUserInput.h"
#include "members/ui/TFrmGoInput.h"
#include "sales/ui/TFrmDamdangInput.h"
#include "sales/ui/TFrmDansunPay.h"
#include "sales/ui/TFrmDayInPrint.h"
#include "sales/ui/TFrmInpay.h"
#include "sales/ui/TFrmProRegistry.h"
#include "sales/ui/TFrmProgramInPut.h"
#include "sales/ui/TFrmRegistry2.h"
#include "sales/ui/TFrmSangpumInput.h"
#include "sales/ui/TFrmTicketInput.h"
#include "tests/support/ReaderConnection.h"
#include "tests/support/Refusal.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <functional>

using namespace app;
using namespace members;
using namespace sales;

namespace {
// The value the database refuses, so that OK fails after the form has written its boxes.
const QString Refused = QStringLiteral("거절");

// One form under test, with its class hidden behind std::function so that forms of different
// classes fit in one list. The functions take the dialog open at that moment and hold no widget
// themselves.
struct FormCase
{
    const char *name;
    // A pointer to member, not an object: the list is built once, while the test opens a TDm for
    // each data row and applies this to it.
    DataTable *TDm::*table;
    QString field; // the field the refused value goes into
    QString seed;  // SQL run before the form opens
    std::function<bool(QWidget *)> open;
    std::function<QLineEdit *(QDialog *)> box;
    std::function<QPushButton *(QDialog *)> ok;
    std::function<QPushButton *(QDialog *)> cancel; // empty where the form has no 취소
};

// Turns a pointer to a form's line edit into a function on QDialog. The static_cast is unchecked,
// so Form has to be the class that the same case's open call shows.
template <class Form> std::function<QLineEdit *(QDialog *)> box(QLineEdit *Form::*member)
{
    return [member](QDialog *form) { return static_cast<Form *>(form)->*member; };
}

template <class Form> std::function<QPushButton *(QDialog *)> button(QPushButton *Form::*member)
{
    return [member](QDialog *form) { return static_cast<Form *>(form)->*member; };
}

// The money dialogs work on the member shown.
std::function<bool(QWidget *)> forMember(bool (*open)(QWidget *))
{
    // The member is inserted when the form opens, after the test has taken its snapshot. That does
    // not disturb the comparison, because the cases using this watch tables other than DbGomast.
    return [open](QWidget *parent) {
        QSqlQuery(Dm->Database).exec("INSERT INTO Gomast (Gono, Name) VALUES ('00001', '홍길동')");
        // The row came in by plain SQL, so the dataset has to reread before it can stand on the
        // new member.
        Dm->DbGomast->refresh();
        return open(parent);
    };
}

const QList<FormCase> &cases()
{
    // Built on the first call and then kept, so the indexes handed out as test data still fit when
    // the test looks up its case.
    static const QList<FormCase> all{
        {"new operator", &TDm::DbUserList, "dName", "", &TFrmUserInput::appendNew,
         box(&TFrmUserInput::edtName), button(&TFrmUserInput::btnOk), button(&TFrmUserInput::btnCancel)},
        {"operator", &TDm::DbUserList, "dName",
         "INSERT INTO UserList (dName, Level) VALUES ('Kim', '기능제한')", &TFrmUserInput::editCurrent,
         box(&TFrmUserInput::edtName), button(&TFrmUserInput::btnOk), button(&TFrmUserInput::btnCancel)},
        {"new trainer", &TDm::DbDamdang, "DamdangName", "", &TFrmDamdangInput::appendNew,
         box(&TFrmDamdangInput::edtName), button(&TFrmDamdangInput::btnOk),
         button(&TFrmDamdangInput::btnCancel)},
        {"trainer", &TDm::DbDamdang, "DamdangName",
         "INSERT INTO DamDang (DamdangNo, DamdangName) VALUES ('0001', '김코치')",
         &TFrmDamdangInput::editCurrent, box(&TFrmDamdangInput::edtName), button(&TFrmDamdangInput::btnOk),
         button(&TFrmDamdangInput::btnCancel)},
        {"new program", &TDm::DbProgram, "ProgramName", "", &TFrmProgramInPut::appendNew,
         box(&TFrmProgramInPut::edtProgramName), button(&TFrmProgramInPut::btnOk),
         button(&TFrmProgramInPut::btnCancel)},
        {"program", &TDm::DbProgram, "ProgramName",
         "INSERT INTO Program (ProgramCode, ProgramName, Pay) VALUES ('0001', '요가', 50000)",
         &TFrmProgramInPut::editCurrent, box(&TFrmProgramInPut::edtProgramName),
         button(&TFrmProgramInPut::btnOk), button(&TFrmProgramInPut::btnCancel)},
        {"new member", &TDm::DbGomast, "Name", "",
         [](QWidget *parent) { return AddMember(parent, "홍길동"); }, box(&TFrmGoInput::edtName),
         button(&TFrmGoInput::btnOk), button(&TFrmGoInput::btnCancel)},
        {"member", &TDm::DbGomast, "Name",
         "INSERT INTO Gomast (Gono, Name, Gubun) VALUES ('00001', '홍길동', '일반회원')",
         &TFrmGoInput::editCurrent, box(&TFrmGoInput::edtName), button(&TFrmGoInput::btnOk),
         button(&TFrmGoInput::btnCancel)},
        {"registration", &TDm::DbRegistry, "DamdangName",
         "INSERT INTO Registry (Gono, GDate, StartDate, EndDate, StartTime, EndTime) VALUES "
         "('00001', '2024-03-01', '2024-03-01', '2024-03-31', '00:00', '24:00')",
         forMember(&TFrmProRegistry::editCurrent), box(&TFrmProRegistry::DBEdit4),
         button(&TFrmProRegistry::btnOk), button(&TFrmProRegistry::btnCancel)},
        {"coupon sale", &TDm::DbInout3, "SangPumName", "", forMember(&TFrmRegistry2::appendNew),
         box(&TFrmRegistry2::edtSangPumName), button(&TFrmRegistry2::btnOk),
         button(&TFrmRegistry2::btnCancel)},
        {"payment", &TDm::DbInout, "SangPumName", "", forMember(&TFrmInpay::appendNew),
         box(&TFrmInpay::edtSangPumName), button(&TFrmInpay::btnOk), button(&TFrmInpay::btnCancel)},
        {"goods sale", &TDm::DbInout, "SangPumName", "", forMember(&TFrmDansunPay::appendNew),
         box(&TFrmDansunPay::edtSangPumName), button(&TFrmDansunPay::btnOk),
         button(&TFrmDansunPay::btnCancel)},
        {"new goods", &TDm::DbSangMast, "SangPumName", "", &TFrmSangpumInput::appendNew,
         box(&TFrmSangpumInput::edtSangPumName), button(&TFrmSangpumInput::btnOk),
         button(&TFrmSangpumInput::btnCancel)},
        {"goods", &TDm::DbSangMast, "SangPumName",
         "INSERT INTO SangMast (SangCode, SangPumName, Pay) VALUES ('0001', '생수', 1000)",
         &TFrmSangpumInput::editCurrent, box(&TFrmSangpumInput::edtSangPumName),
         button(&TFrmSangpumInput::btnOk), button(&TFrmSangpumInput::btnCancel)},
        {"new ticket kind", &TDm::DbTicket, "ProgramName", "", &TFrmTicketInput::appendNew,
         box(&TFrmTicketInput::edtProgramName), button(&TFrmTicketInput::btnOk),
         button(&TFrmTicketInput::btnCancel)},
        {"ticket kind", &TDm::DbTicket, "ProgramName",
         "INSERT INTO Program2 (ProgramCode, ProgramName, Pay) VALUES ('0001', '일반', 5000)",
         &TFrmTicketInput::editCurrent, box(&TFrmTicketInput::edtProgramName),
         button(&TFrmTicketInput::btnOk), button(&TFrmTicketInput::btnCancel)},
        {"ticket sale", &TDm::DbInout2, "SangPumName",
         "INSERT INTO Program2 (ProgramCode, ProgramName, Pay) VALUES ('0001', '일반', 5000)",
         [](QWidget *parent) {
             // The seed adds a ticket kind by plain SQL and the test refreshes only the case's own
             // table, DbInout2, so DbTicket is reread here.
             Dm->DbTicket->refresh();
             return TFrmDayInPrint::appendNew(parent);
         },
         box(&TFrmDayInPrint::edtSangPumName), button(&TFrmDayInPrint::btnOk),
         button(&TFrmDayInPrint::btnCancel)},
        {"settings", &TDm::DbSetUp, "BackupPath", "", &TFrmSetup::editCurrent, box(&TFrmSetup::edtBackupPath),
         button(&TFrmSetup::btnApply), button(&TFrmSetup::btnCancel)},
        {"business information, none yet", &TDm::DbUser, "Sangho", "", &TFrmUser::editCurrent,
         box(&TFrmUser::edtSangho), button(&TFrmUser::btnApply), nullptr},
    };
    return all;
}

// Every row of the table as text, as another program reading the file sees it.
QStringList rowsOnDisk(const TestAppDir &dir, const QString &table)
{
    // A connection of its own shows what has reached the database, not what the form's dataset
    // still holds in memory.
    const ReaderConnection disk(dir.dataDir());
    QStringList rows;
    const TableDef *def = Schema::find(table);
    // Sorted by the key field, so that two snapshots of unchanged rows compare equal whatever
    // order the database would choose.
    for (QSqlQuery q = disk.exec(QString("SELECT * FROM %1 ORDER BY %2")
                                     .arg(Schema::sqlName(table), Schema::sqlName(def->keyField())));
         q.next();) {
        QStringList values;
        for (int i = 0; i < q.record().count(); ++i)
            values << q.value(i).toString();
        rows << values.join('|');
    }
    return rows;
}

// A form may append or edit, so INSERT and UPDATE each get a refusal under a name of their own,
// such as "refuse INSERT". The condition looks at one field: a row passes unless that field equals
// Refused.
void refuseValue(const QString &table, const QString &field)
{
    for (const QString event : {"INSERT", "UPDATE"})
        QVERIFY(refuseWrites(Dm->Database, "refuse " + event, event, Schema::sqlName(table), "거절된 값",
                             QString("NEW.%1 = '%2'").arg(Schema::sqlName(field), Refused)));
}
} // namespace

class TestEntryForms : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        session().LogonName = MasterOperator;
        session().LogonLevel = Level::Unrestricted;
    }

    // However the form ends without a post, the table is back in browse state and nothing is written.
    void everyWayOutCancels_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("way");
        // Each case is crossed with three ways out, less the 취소 row where cancel is empty: 18
        // cases give 54 rows and the business information form gives 2, 56 in all.
        for (int i = 0; i < cases().size(); ++i)
            for (const char *way : {"refused OK, then Esc", "취소", "close box"})
                if (cases()[i].cancel || QString(way) != "취소")
                    QTest::addRow("%s: %s", cases()[i].name, way) << i << QString(way);
    }
    void everyWayOutCancels()
    {
        QFETCH(int, form);
        QFETCH(QString, way);
        const FormCase &c = cases()[form];
        TestAppDir dir;
        TDm *dm = dir.openDm();
        // Seeded before the snapshot, so the seed row counts as part of the unchanged table. The
        // refresh below then lets the dataset see it, as the editing forms need a current row.
        if (!c.seed.isEmpty())
            QVERIFY(QSqlQuery(dm->Database).exec(c.seed));
        DataTable *table = dm->*c.table;
        QVERIFY(table->refresh());
        refuseValue(table->def().name, c.field);
        const QStringList before = rowsOnDisk(dir, table->def().name);
        ScriptedMessages messages;

        // Only registers the callback, which runs inside c.open() below while the dialog is up;
        // registered later, it would come too late for a modal form. A failing check in here
        // returns from the lambda alone, not from the test function.
        onNextModal<EntryForm>([&](EntryForm &f) {
            QCOMPARE(f.table(), table);
            QLineEdit *edit = c.box(&f);
            edit->setText(Refused);
            if (way == "refused OK, then Esc") {
                c.ok(&f)->click();
                // A refused post must keep the form open and show the database's message; only
                // then is the form left with Esc.
                QVERIFY(f.isVisible());
                QVERIFY2(messages.shown.last().contains("거절된 값"), qPrintable(messages.shown.join(" / ")));
                QTest::keyClick(edit, Qt::Key_Escape);
            } else if (way == "취소") {
                c.cancel(&f)->click();
            } else {
                f.close();
            }
            QVERIFY(!f.isVisible());
        });
        QVERIFY(!c.open(nullptr));
        // Browse state shows that the pending append or edit was cancelled, which the rows on disk
        // alone would not tell.
        QCOMPARE(table->state(), DataTable::State::Browse);
        QCOMPARE(rowsOnDisk(dir, table->def().name), before);
    }
};

QTEST_MAIN(TestEntryForms)
#include "test_entry_forms.moc"
