/*
 * Drives the member screen and the forms it opens the way staff do, with keys and clicks, and
 * checks labels, messages and stored rows. Message boxes and input prompts are answered by a
 * scripted backend, and modal forms by a callback; both must be set up before the key or click,
 * since that call does not return while a form is open. Each test starts with a fixed clock and an
 * unrestricted operator, fills its own temporary database by SQL and refreshes the tables before
 * using them. Stored results are read through a separate reader, which also plays the part of
 * another desk.
 */
#include "app/core/AppFolders.h"
#include "app/core/Clock.h"
#include "app/core/IniFile.h"
#include "app/core/Operators.h"
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DateBox.h"
#include "app/ui/JunoBox.h"
#include "app/ui/MoneyBox.h"
#include "members/ui/MemberDetailPanel.h"
#include "members/ui/StatusColours.h"
#include "members/ui/TFrmCustomer.h"
#include "members/ui/TFrmGoFind.h"
#include "members/ui/TFrmGoInput.h"
#include "members/ui/TFrmPostFind.h"
#include "sales/ui/PickList.h"
#include "sales/ui/TFrmDansunPay.h"
#include "sales/ui/TFrmInpay.h"
#include "sales/ui/TFrmProRegistry.h"
#include "sales/ui/TFrmRegistry2.h"
#include "tests/support/Logon.h"
#include "tests/support/ReaderConnection.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <sys/inotify.h>
#include <unistd.h>

using namespace app;
using namespace members;

namespace {
// A failure here is recorded against the running test but leaves only this helper, so the test
// itself continues.
void exec(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    QVERIFY2(q.exec(sql), qPrintable(sql));
}

// A file that cannot be opened gives an empty array, which never equals the 20 bytes of a real
// SHA-1 hash.
QByteArray hashOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1)
                                       : QByteArray();
}

// Counts the times a file of a folder is put in place (created or renamed onto its name).
class FileReplacements
{
public:
    // The descriptor is non-blocking so that count() can read until nothing is waiting and then
    // return instead of hanging.
    FileReplacements(const QString &folder, const QString &name)
        : m_fd(inotify_init1(IN_NONBLOCK)), m_name(name.toUtf8())
    {
        // The folder is watched, not the file: a save that renames a new file into place would
        // leave a watch on the old file behind. Writing into an existing file raises neither of
        // these events and is not counted.
        inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_TO);
    }
    ~FileReplacements() { close(m_fd); }
    // Reading removes the events from the queue, so each call returns only what happened since the
    // call before.
    int count() const
    {
        int found = 0;
        // The buffer is read as inotify_event records, so it needs their alignment.
        alignas(inotify_event) char buffer[4096];
        for (ssize_t size = 0; (size = read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char *at = buffer; at < buffer + size;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                // An event without a name has length 0. The comparison stops at the terminating
                // zero, so the padding the kernel adds after the name does not matter.
                if (event->len && m_name == event->name)
                    ++found;
                // Records vary in size, and the length already includes the padding; stepping by
                // the bare struct size would land inside a name.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return found;
    }

private:
    // Owned by this object: opened in the constructor, closed in the destructor.
    int m_fd;
    QByteArray m_name;
};

// Data rows are built before any screen exists, so they can carry only a grid's name, which is
// turned into the widget here. An unknown name gives a null pointer.
DataGrid *gridNamed(const TFrmCustomer &screen, const QString &name)
{
    const QHash<QString, DataGrid *> grids{
        {"DBGridCust", screen.DBGridCust},         {"DBGridVisit", screen.DBGridVisit},
        {"DBGridRegistry", screen.DBGridRegistry}, {"DBGridInout", screen.DBGridInout},
        {"DBGridInout3", screen.DBGridInout3},     {"DBGridInout2", screen.DBGridInout2},
        {"DBGridRacaUsed", screen.DBGridRacaUsed}, {"DBGridHolding", screen.DBGridHolding}};
    return grids.value(name);
}

// The status line's buttons, left to right.
QList<QPushButton *> statusButtons(const TFrmCustomer &screen)
{
    QList<QPushButton *> buttons;
    // The buttons are taken from the layout and not from the members, so their real order on the
    // line is what gets tested. Spacers have no widget, and the cast drops them along with labels
    // and boxes.
    const QLayout *line = screen.btnNew->parentWidget()->layout();
    for (int i = 0; i < line->count(); ++i)
        if (auto *button = qobject_cast<QPushButton *>(line->itemAt(i)->widget()))
            buttons << button;
    return buttons;
}

// The method that prepares the style of a cell is protected. Deriving from the class lets a test
// ask for the resulting text colour without painting anything.
class ColourProbe : public StatusColours
{
public:
    using StatusColours::StatusColours;
    QColor textColour(const QModelIndex &index) const
    {
        QStyleOptionViewItem option;
        initStyleOption(&option, index);
        return option.palette.color(QPalette::Text);
    }
};
} // namespace

class TestMemberScreen : public QObject
{
    Q_OBJECT
private slots:
    // Tests that need the restricted level log on again themselves; this call puts the level back
    // for the next test.
    void init()
    {
        Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        logOn("Kim", Level::Unrestricted);
    }
    void cleanup() { Clock::clearFixed(); }

    void newMemberByName()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        ScriptedMessages messages;
        TFrmCustomer screen;
        screen.show();

        messages.answerInput("   ");
        // The prompt opens and is answered while the key is being handled, which is why the answer
        // is queued first.
        QTest::keyClick(screen.DBGridCust, Qt::Key_Insert);
        QCOMPARE(dm->DbGomast->recordCount(), 0); // an empty name does nothing

        messages.answerInput("홍길동");
        onNextModal<TFrmGoInput>([](TFrmGoInput &form) {
            QCOMPARE(form.edtGono->text(), "00001");
            QCOMPARE(form.cbGubun->currentText(), "기간회원");
            // Name and number are already filled in, so the form starts at the member class.
            QCOMPARE(form.focusWidget(), form.cbGubun);
            form.edtStartDate->setText("2024-03-01");
            form.edtEndDate->setText("2024-03-31");
            form.btnOkClick();
        });
        QTest::keyClick(screen.DBGridCust, Qt::Key_Insert);
        // The first message recorded is the name prompt itself: scripted prompts are listed in
        // shown along with the messages.
        QCOMPARE(messages.shown.first(), "성명을 입력하세요");
        ReaderConnection other(dir.dataDir());
        // The status becomes True on confirming, because the fixed 15 March lies within the period
        // just entered.
        QCOMPARE(other.scalar("SELECT Gono || Name || Status || StartDate FROM Gomast").toString(),
                 "00001홍길동True2024-03-01");
        QCOMPARE(screen.lblTotal->text(), "1");
        QCOMPARE(screen.lblPeriod->text(), "1");

        // The same name asks first; No does nothing.
        messages.answerInput("홍길동");
        // Answers are used in the order the screen asks: first the name, then No to the question
        // about the duplicate.
        messages.answerNo();
        screen.btnNewClick();
        QCOMPARE(messages.shown.last(), "같은 이름이 이미 있습니다.\r\r 등록하시겠습니까?");
        QCOMPARE(other.count("Gomast"), 1);

        // Cancelling the form drops the new member.
        messages.answerInput("홍길동");
        messages.answerYes();
        onNextModal<TFrmGoInput>([](TFrmGoInput &form) { form.btnCancel->click(); });
        screen.btnNewClick();
        QCOMPARE(other.count("Gomast"), 1);
        // The abandoned record must leave the table browsing. A table still inserting would hold a
        // half-made member for the next action.
        QCOMPARE(dm->DbGomast->state(), DataTable::State::Browse);
    }

    // The screen shows what another desk changed when it is activated again.
    void activationShowsOtherDesks()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        exec(dm->Database, "INSERT INTO Gomast (Gono, Name) VALUES ('00001', '홍길동'), ('00002', '김철수')");
        dm->DbGomast->refresh();
        ScriptedMessages messages;
        TFrmCustomer screen;
        screen.show();
        QVERIFY(dm->DbGomast->locate("Gono", "00002"));
        // The check before the change proves that the visit seen later was brought in by the
        // activation.
        QCOMPARE(screen.DBGridVisit->model()->rowCount(), 0);

        ReaderConnection other(dir.dataDir());
        other.exec("UPDATE Gomast SET Name = '김영수' WHERE Gono = '00002'");
        other.exec("INSERT INTO Visit (Gono, InDate) VALUES ('00002', '2024-03-15')");
        // This number sorts before the others, so the selected member moves one row down. Staying
        // on 00002 afterwards shows that the place is kept by number and not by row.
        other.exec("INSERT INTO Gomast (Gono, Name) VALUES ('00000', '박민수')");
        screen.FormActivate();
        QCOMPARE(dm->DbGomast->text("Gono"), "00002");
        QCOMPARE(dm->DbGomast->text("Name"), "김영수");
        QCOMPARE(dm->DbGomast->recordCount(), 3);
        QCOMPARE(screen.DBGridVisit->model()->rowCount(), 1);
        QCOMPARE(screen.lblTotal->text(), "3");
        // Refreshing is silent; the user is not told about the changes.
        QCOMPARE(messages.shown, QStringList());
    }

    // Another desk stores the new member's number while the form is open.
    void numberTakenByAnotherDesk()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        ScriptedMessages messages;
        ReaderConnection other(dir.dataDir());
        messages.answerInput("홍길동");
        onNextModal<TFrmGoInput>([&](TFrmGoInput &form) {
            QCOMPARE(form.edtGono->text(), "00001");
            // Both 00001 and 00002 are taken while the form shows 00001. The confirm therefore has
            // to count again from the stored rows and arrives at 00003.
            other.exec("INSERT INTO Gomast (Gono, Name) VALUES ('00001', '김철수'), ('00002', '이영희')");
            form.btnOkClick();
            // A number that was only proposed may be replaced, so the form closes and the user is
            // told the new number.
            QVERIFY(!form.isVisible());
        });
        QVERIFY(AddMember(nullptr, "홍길동"));
        QCOMPARE(messages.shown.last(),
                 "다른 곳에서 회원번호 00001을(를) 먼저 등록하여 이 회원은 00003 번으로 등록했습니다.");
        QCOMPARE(other.scalar("SELECT Name FROM Gomast WHERE Gono = '00003'").toString(), "홍길동");
        QCOMPARE(other.count("Gomast"), 3);

        // A card's number is the member's: when it is taken, the form stays with what was typed.
        onNextModal<TFrmGoInput>([&](TFrmGoInput &form) {
            form.edtName->setText("박민수");
            other.exec("INSERT INTO Gomast (Gono, Name) VALUES ('C77', '최지우')");
            form.btnOkClick();
            QCOMPARE(messages.shown.last(), "이미 있는 번호입니다.\r\r다른 번호를 입력하세요");
            QVERIFY(form.isVisible());
            QCOMPARE(form.edtName->text(), "박민수");
            // The record is still being inserted with the typed name in it, so another attempt
            // does not start from nothing.
            QCOMPARE(dm->DbGomast->state(), DataTable::State::Insert);
            QCOMPARE(dm->DbGomast->text("Name"), "박민수");
            form.btnCancel->click();
        });
        // Returns false because the form was cancelled in the callback. The checks after it show
        // that the other desk's member kept its name and was not overwritten.
        QVERIFY(!AddCardMember(nullptr, "C77"));
        QCOMPARE(other.scalar("SELECT Name FROM Gomast WHERE Gono = 'C77'").toString(), "최지우");
        QCOMPARE(other.count("Gomast"), 4);
    }

    void overLongTextIsRefusedNotCut()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        // The parts of this address are long enough that, joined by blanks, they exceed the 40
        // characters of the address field.
        exec(dm->Database,
             "INSERT INTO Zipcode (Zipcode, Sido, Gugun, Dong, Ri, iland) VALUES ('631-850', "
             "'경상남도', '창원시 마산합포구', '진전면', '여양리', '양촌마을 앞 외딴 섬 일대 전체 지역')");
        ScriptedMessages messages;
        TFrmCustomer screen;
        const QString name = "가나다라마바사아자차카타파하거너더러머버서어저";
        // Guards the test's own data: the name must be longer than the limit of 20 for the refusal
        // to mean anything.
        QCOMPARE(name.size(), 23);
        messages.answerInput(name);
        onNextModal<TFrmGoInput>([&](TFrmGoInput &form) {
            QCOMPARE(form.edtName->text(), name);
            form.btnOkClick();
            QCOMPARE(messages.shown.last(), "'성명' 항목은 20자까지 입력할 수 있습니다.");
            QVERIFY(form.isVisible());
            QCOMPARE(form.edtName->text(), name);

            // Exactly 20 characters is accepted: the next confirm gets past the name and stops at
            // the address.
            form.edtName->setText(name.left(20));
            form.edtPost1->setText("진전");
            // This callback is set from within another one, for the search window that Return
            // opens on top of the entry form.
            onNextModal<TFrmPostFind>([](TFrmPostFind &pick) { pick.choose(); });
            QTest::keyClick(form.edtPost1, Qt::Key_Return);
            const QString line =
                "경상남도 창원시 마산합포구 진전면 여양리 양촌마을 앞 외딴 섬 일대 전체 지역";
            // As with the name, this confirms that the expected line really is over the limit.
            QVERIFY(line.size() > 40);
            // The picked address appears whole in the box, so the user can see and shorten it; the
            // refusal below leaves it unchanged.
            QCOMPARE(form.edtJuso11->text(), line);
            form.btnOkClick();
            QCOMPARE(messages.shown.last(), "'자택주소1' 항목은 40자까지 입력할 수 있습니다.");
            QVERIFY(form.isVisible());
            QCOMPARE(form.edtJuso11->text(), line);
            form.btnCancel->click();
        });
        screen.btnNewClick();
        QCOMPARE(ReaderConnection(dir.dataDir()).count("Gomast"), 0);
    }

    // With CARD77 as the last number no next one can be counted. The entry form must not open at
    // all, so no callback is set for it.
    void numberWithLettersIsRefused()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        exec(dm->Database, "INSERT INTO Gomast (Gono, Name) VALUES ('CARD77', '카드회원')");
        dm->DbGomast->refresh();
        ScriptedMessages messages;
        TFrmCustomer screen;
        messages.answerInput("새회원");
        screen.btnNewClick();
        QVERIFY(messages.shown.last().contains("CARD77"));
        // Reported as an error that names the blocking number, and the table was not left in an
        // insert.
        QCOMPARE(messages.kinds.last(), MessageBackend::Kind::Error);
        QCOMPARE(dm->DbGomast->recordCount(), 1);
        QCOMPARE(dm->DbGomast->state(), DataTable::State::Browse);
    }

    // A number read from a card is stored exactly as read, including characters that a photo's
    // file name would have to encode.
    void cardMemberKeepsTheNumberAsRead()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        ScriptedMessages messages;
        onNextModal<TFrmGoInput>([](TFrmGoInput &form) {
            QCOMPARE(form.edtGono->text(), "9/..A7");
            QVERIFY(form.edtName->text().isEmpty());
            form.cbGubun->setCurrentText("일반회원");
            form.btnOkClick();
        });
        QVERIFY(AddCardMember(nullptr, "9/..A7"));
        ReaderConnection other(dir.dataDir());
        // The name stays NULL here, and joining NULL would empty the whole text, hence the
        // coalesce. The two bars side by side in the expected text stand around the missing name.
        QCOMPARE(
            other.scalar("SELECT Gono || '|' || coalesce(Name, '') || '|' || Status FROM Gomast").toString(),
            "9/..A7||Anyall");
        QCOMPARE(dm->DbGomast->state(), DataTable::State::Browse);
    }

    void entryFormRules()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        exec(dm->Database,
             "INSERT INTO DamDang (DamdangNo, DamdangName) VALUES ('0001', '김코치'), ('0002', '이코치')");
        // VIP is not one of the classes the form accepts, so confirming an existing record has to
        // ask for a class first.
        exec(dm->Database,
             "INSERT INTO Gomast (Gono, Name, Gubun, Jancount) VALUES ('00001', '홍길동', 'VIP', 0)");
        dm->DbDamdang->refresh();
        dm->DbGomast->refresh();
        ScriptedMessages messages;
        // The form works on the table's current record, so the record must be in edit state before
        // the form is built.
        QVERIFY(dm->DbGomast->edit());
        TFrmGoInput form;
        showActive(&form);
        QCOMPARE(form.cbDamdang->count(), 2);

        form.btnOkClick();
        QCOMPARE(messages.shown.last(), "회원구분을 입력하세요");
        QVERIFY(form.isVisible());

        form.edtJuno->setFocus();
        // The sixth digit brings the dash by itself and moves the cursor behind it, to position 7,
        // so the remaining digits can be typed straight on.
        QTest::keyClicks(form.edtJuno, "750309");
        QCOMPARE(form.edtJuno->text(), "750309-");
        QCOMPARE(form.edtJuno->cursorPosition(), 7);
        QTest::keyClick(form.edtJuno, Qt::Key_Backspace);
        QCOMPARE(form.edtJuno->text(), "750309-"); // the dash comes back
        // The 2 that starts the second part means a woman born in the 1900s, which gives the sex
        // and turns 750309 into 1975-03-09.
        QTest::keyClicks(form.edtJuno, "2000009");
        QTest::keyClick(form.edtJuno, Qt::Key_Return);
        QCOMPARE(form.cbSex->currentText(), "여");
        QCOMPARE(form.edtBirthDay->text(), "1975-03-09");
        // The year of birth counts as one: 2024 - 1975 + 1 = 50, while the completed age on the
        // fixed day would be 49.
        QCOMPARE(form.edtNai->text(), "50");
        // The focus may move only once pending events have run, so this waits for it instead of
        // checking at once.
        QTRY_VERIFY(form.cbEm->hasFocus());
        QCOMPARE(form.cbEm->currentText(), ""); // a member kept without a calendar
        QTest::keyClick(form.cbEm, Qt::Key_Down);
        QCOMPARE(form.cbEm->currentText(), "양");
        // In the solar calendar this year's birthday is the same month and day in 2024.
        QCOMPARE(form.edtYBirthDay->text(), "2024-03-09");
        form.cbEm->setCurrentText("음");
        // In the lunar calendar the 9th day of the 3rd month of 2024 falls on 17 April. Changing
        // the calendar has to work the date out again.
        QCOMPARE(form.edtYBirthDay->text(), "2024-04-17");

        // A postal code typed as digits only moves on; an unknown place says so.
        form.edtPost1->setText("135-080");
        form.edtPost1->setFocus();
        QTest::keyClick(form.edtPost1, Qt::Key_Return);
        QVERIFY(!form.edtPost1->hasFocus());
        form.edtPost1->setText("없는동");
        form.edtPost1->setFocus();
        QTest::keyClick(form.edtPost1, Qt::Key_Return);
        QCOMPARE(messages.shown.last(), "자료가 없습니다.");

        // Puts a postal code back in place of the unknown place name, since the stored row is
        // compared with it below.
        form.edtPost1->setText("135-080");
        // With the class changed to coupon, the 3 uses left make the status True although no dates
        // were entered.
        form.cbGubun->setCurrentText("쿠폰회원");
        form.edtJancount->setText("3");
        form.btnOkClick();
        QVERIFY(!form.isVisible());
        ReaderConnection other(dir.dataDir());
        // All derived values are read back in one text, so a field that was shown but not stored
        // as expected would break the match.
        QCOMPARE(other
                     .scalar("SELECT Juno || Sex || BirthDay || bEm || yBirthDay || CAST(Nai AS INTEGER) || "
                             "Status || Post1 "
                             "FROM Gomast")
                     .toString(),
                 "750309-2000009여1975-03-09음2024-04-1750True135-080");
    }

    // Each list gives, for one page, the fields in the order Enter visits them. On the first page
    // it goes from Post1 to Juso12, passing over Juso11, the box that a postal search fills.
    void entryFormEnterOrder_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("신 상") << 0 << QStringList{"Gubun", "Name",   "NameEng",  "Tel1", "HandPhone",
                                                   "Juno",  "Sex",    "BirthDay", "bEm",  "Nai",
                                                   "Post1", "Juso12", "Email"};
        QTest::newRow("직 장") << 1 << QStringList{"Jikup", "Company", "Buseo",  "Jikwi", "Tel2",
                                                   "Fax",   "Post2",   "Juso21", "Juso22"};
        QTest::newRow("거래/담당") << 2 << QStringList{"OutPay",    "MiPay",    "BonusJanPay", "Incount",
                                                       "FirstDate", "LastDate", "Dmto",        "Dmyn",
                                                       "StartDate", "EndDate",  "StartTime",   "EndTime",
                                                       "Outcount",  "Jancount", "DamdangName"};
        QTest::newRow("라커/취미") << 3 << QStringList{"RacaNo", "Chuimi", "Memo"};
    }
    void entryFormEnterOrder()
    {
        QFETCH(int, tab);
        QFETCH(QStringList, order);
        TestAppDir dir;
        TDm *dm = dir.openDm();
        exec(dm->Database, "INSERT INTO Gomast (Gono, Name) VALUES ('00001', '홍길동')");
        dm->DbGomast->refresh();
        QVERIFY(dm->DbGomast->edit());
        TFrmGoInput form;
        showActive(&form);
        // A widget on a hidden page cannot take the focus, so the page is opened first.
        form.PageControl->setCurrentIndex(tab);
        // The starting field counts as the first name, so one step fewer than the length of the
        // list is asked for.
        QCOMPARE(focusOrder(&form, order.first(), order.size() - 1), order);
    }

    void restrictedOperatorCannotChangePeriodOrUses()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        exec(dm->Database, "INSERT INTO Gomast (Gono, Name, Gubun) VALUES ('00001', '홍길동', '기간회원')");
        dm->DbGomast->refresh();
        // The operator changes before the form is built, because the read-only state is checked on
        // a freshly made form.
        logOn("Kim", Level::Restricted);
        QVERIFY(dm->DbGomast->edit());
        TFrmGoInput form;
        QVERIFY(form.edtStartDate->isReadOnly());
        QVERIFY(form.edtEndDate->isReadOnly());
        QVERIFY(form.edtJancount->isReadOnly());
        QVERIFY(!form.edtName->isReadOnly());
        // Ends the first form's edit before the member screen starts to work with the same table.
        form.reject();
        TFrmCustomer screen;
        // Called directly because the screen is not shown here, so no window activation would come
        // from the system.
        screen.FormActivate();
        QVERIFY(!screen.btnDelete->isEnabled());
        QVERIFY(!screen.chkCount->isEnabled());
        ScriptedMessages messages;
        // The key has to be blocked as well as the button. Not even the question may appear.
        QTest::keyClick(screen.DBGridCust, Qt::Key_Delete);
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(dm->DbGomast->recordCount(), 1);
    }

    // One delete action serves several lists, and the focused grid decides what goes. The test
    // works from the visits through the locker sales to the member as a whole.
    void deletesByFocusedGrid()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        exec(dm->Database, "INSERT INTO Gomast (Gono, Name, Sex, Gubun, Incount, Jancount, imgpath) VALUES "
                           "('00001', '홍길동', '남', '쿠폰회원', 2, 1, '00001.jpg')");
        exec(dm->Database,
             "INSERT INTO Visit (Gono, InDate) VALUES ('00001', '2024-03-01'), ('00001', '2024-03-02')");
        exec(dm->Database, "INSERT INTO RacaUsed (Gono, GDate, RacaNo) VALUES ('00001', '2024-03-01', 12)");
        exec(dm->Database, "INSERT INTO Raca (RacaNo, Gono, Name, Status) VALUES (12, '00001', '홍길동', 1)");
        for (DataTable *t : dm->tables())
            t->refresh();
        QDir().mkpath(dm->photoFolder());
        // A real picture file is needed, both for the panel to load and to see that it is removed
        // together with the member.
        QImage(4, 4, QImage::Format_RGB32).save(dm->photoFolder() + "00001.jpg");
        ScriptedMessages messages;
        TFrmCustomer screen;
        showActive(&screen);
        QVERIFY(!screen.DetailPanel->imgPhoto->pixmap().isNull());

        screen.DBGridVisit->setFocus();
        messages.answerNo();
        QTest::keyClick(screen.DBGridVisit, Qt::Key_Delete);
        QCOMPARE(messages.shown.last(), "방문내역이 삭제됩니다.\r\r삭제 할까요?");
        // After No both visits are still there.
        QCOMPARE(dm->DbVisit->recordCount(), 2);
        messages.answerYes();
        QTest::keyClick(screen.DBGridVisit, Qt::Key_Delete);
        QCOMPARE(dm->DbVisit->recordCount(), 1);
        // Deleting a visit corrects the member at once: Incount goes from 2 to 1, and as this is a
        // coupon member Jancount goes from 1 to 2.
        QCOMPARE(dm->DbGomast->number("Incount"), 1.0);
        QCOMPARE(dm->DbGomast->number("Jancount"), 2.0);

        // Switches the tab first, as a grid on a hidden tab cannot hold the focus that selects
        // what is deleted.
        screen.DetailTabs->setCurrentWidget(screen.DBGridRacaUsed);
        screen.DBGridRacaUsed->setFocus();
        messages.answerYes();
        screen.btnDeleteClick();
        QCOMPARE(messages.shown.last(), "라카 판매 자료가 삭제됩니다.\r\r삭제 할까요?");
        QCOMPARE(dm->DbRacaUsed->recordCount(), 0);

        screen.DBGridCust->setFocus();
        messages.answerYes();
        QTest::keyClick(screen.DBGridCust, Qt::Key_Delete);
        QCOMPARE(messages.shown.last(), "고객의 모든 자료가 삭제됩니다.\r\r삭제 할까요?");
        ReaderConnection other(dir.dataDir());
        QCOMPARE(other.count("Gomast"), 0);
        QCOMPARE(other.count("Visit"), 0);
        // The member is male, so the row in Raca is the one that is given up.
        QVERIFY(other.scalar("SELECT Gono FROM Raca WHERE RacaNo = 12").isNull());
        // The photo goes with the member, both on disk and on the panel.
        QVERIFY(!QFile::exists(dm->photoFolder() + "00001.jpg"));
        QVERIFY(screen.DetailPanel->imgPhoto->pixmap().isNull());
        QCOMPARE(screen.lblTotal->text(), "0");
    }

    // A fraction of a point reads the same on the panel and in the goods list beside it.
    void fractionalPointsReadAlike()
    {
        // Halves round away from zero: 430.5 reads 431 and 50.5 reads 51. Rounding halves to the
        // even neighbour would give 430 and 50, so both values tell the two ways apart.
        TestAppDir dir;
        TDm *dm = dir.openDm();
        exec(dm->Database,
             "INSERT INTO Gomast (Gono, Name, Gubun, BonusJanPay) VALUES ('00001', '가', '기간회원', 430.5)");
        exec(dm->Database, "INSERT INTO Inout (Gono, Name, Gjong, GDate, OutPay, Point) VALUES "
                           "('00001', '가', '매출', '2024-03-15', 1010, 50.5)");
        for (DataTable *t : dm->tables())
            t->refresh();
        TFrmCustomer screen;
        showActive(&screen);
        QCOMPARE(screen.DetailPanel->edtBonusJanPay->text(), "431");
        const int point = dm->DsInout->columnOf("Point");
        QCOMPARE(dm->DsInout->data(dm->DsInout->index(0, point)).toString(), "51");
    }

    // F3 by member class, F4 and F5 on the member shown; the details show the new totals at once.
    void moneyActionsFromTheKeys()
    {
        // The members cover the three classes, as F3 does something different for each. None is
        // active at first, so the counters show the effect of each sale.
        TestAppDir dir;
        TDm *dm = dir.openDm();
        exec(dm->Database,
             "INSERT INTO Gomast (Gono, Name, Gubun, Status) VALUES ('00001', '가', '기간회원', "
             "'False'), ('00002', '나', '일반회원', 'Anyall'), ('00003', '다', '쿠폰회원', 'False')");
        exec(dm->Database, "INSERT INTO Program (ProgramCode, ProgramName, ProgramTime, Pay) VALUES "
                           "('0001', '헬스', 1, 60000)");
        exec(dm->Database, "INSERT INTO SangMast (SangCode, SangPumName, Pay) VALUES ('0001', '생수', 1000)");
        for (DataTable *t : dm->tables())
            t->refresh();
        ScriptedMessages messages;
        TFrmCustomer screen;
        showActive(&screen);
        QCOMPARE(screen.lblPeriod->text(), "0");

        // The callback walks the registration form by keys: Return in the search box, Return on
        // the program, then the start date and the amount paid.
        onNextModal<sales::TFrmProRegistry>([](sales::TFrmProRegistry &form) {
            QTest::keyClick(form.DBEdit3, Qt::Key_Return);
            QTest::keyClick(form.DBGrid1, Qt::Key_Return);
            form.sDate->setFocus();
            QTest::keyClicks(form.sDate, "2024-03-01");
            QTest::keyClick(form.sDate, Qt::Key_Return);
            form.DBEdit6->setFocus();
            form.DBEdit6->setText("20000");
            QTest::keyClick(form.DBEdit6, Qt::Key_Return);
            form.btnOk->click();
        });
        QTest::keyClick(screen.DBGridCust, Qt::Key_F3);
        // The program costs 60,000 and 20,000 is paid, which leaves 40,000 owed. One month from 1
        // March ends on 31 March, and as today lies within it the member becomes active.
        QCOMPARE(screen.DetailPanel->edtOutPay->text(), "60,000");
        QCOMPARE(screen.DetailPanel->edtMiPay->text(), "40,000");
        QCOMPARE(screen.DetailPanel->edtEndDate->text(), "2024-03-31");
        QCOMPARE(screen.lblPeriod->text(), "1");
        QCOMPARE(dm->DbRegistry->recordCount(), 1);

        onNextModal<sales::TFrmInpay>([](sales::TFrmInpay &form) {
            // Pays exactly what was left open, so the balance falls to 0.
            form.edtInPay->setText("40000");
            form.btnOk->click();
        });
        QTest::keyClick(screen.DBGridCust, Qt::Key_F5);
        QCOMPARE(screen.DetailPanel->edtMiPay->text(), "0");

        onNextModal<sales::TFrmDansunPay>([](sales::TFrmDansunPay &form) {
            QTest::keyClick(form.DBGrid, Qt::Key_Return);
            form.btnOk->click();
        });
        QTest::keyClick(screen.DBGridCust, Qt::Key_F4);
        // The goods add 1,000 to the 60,000 already sold. The payment before it left this total
        // alone but made a ledger row of its own, hence two rows in Inout.
        QCOMPARE(screen.DetailPanel->edtOutPay->text(), "61,000");
        QCOMPARE(dm->DbInout->recordCount(), 2);

        // Cancel leaves nothing behind.
        onNextModal<sales::TFrmDansunPay>([](sales::TFrmDansunPay &form) {
            // An item is picked before cancelling, so that there is something to undo.
            QTest::keyClick(form.DBGrid, Qt::Key_Return);
            form.btnCancel->click();
        });
        QTest::keyClick(screen.DBGridCust, Qt::Key_F4);
        ReaderConnection other(dir.dataDir());
        QCOMPARE(other.count("Inout"), 2);
        QCOMPARE(other.scalar("SELECT OutPay FROM Gomast WHERE Gono = '00001'").toDouble(), 61000.0);

        // A general member gets nothing; a coupon member the coupon sale.
        QVERIFY(dm->DbGomast->locate("Gono", "00002"));
        QTest::keyClick(screen.DBGridCust, Qt::Key_F3);
        // The one row is the registration from the start of the test; F3 on a general member adds
        // neither a registration nor a coupon sale, and opens no form.
        QCOMPARE(other.count("Registry") + other.count("Inout3"), 1);
        QVERIFY(dm->DbGomast->locate("Gono", "00003"));
        onNextModal<sales::TFrmRegistry2>([](sales::TFrmRegistry2 &form) {
            form.edtCnt->setText("10");
            form.btnOk->click();
        });
        QTest::keyClick(screen.DBGridCust, Qt::Key_F3);
        // Ten uses sold become ten uses left, which also makes the coupon member active.
        QCOMPARE(screen.DetailPanel->edtJancount->text(), "10");
        QCOMPARE(screen.lblCoupon->text(), "1");
        // Holds for the whole test: none of these actions needed a question or a warning.
        QCOMPARE(messages.shown, QStringList());
    }

    // Each money list deletes its own row after asking, and takes it off the member.
    void moneyDeletesByFocusedList()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        // The totals are the sum of the rows below: 60,000 + 5,000 + 100,000 = 165,000 sold, and
        // 10 uses from the coupon sale. Each delete has to take away its own share, down to zero.
        exec(dm->Database,
             "INSERT INTO Gomast (Gono, Name, Gubun, Status, OutPay, MiPay, BonusJanPay, Outcount, "
             "Jancount) VALUES ('00001', '가', '기간회원', 'True', 165000, 30000, -5000, 10, 10)");
        exec(dm->Database, "INSERT INTO Registry (Gono, StartDate, EndDate, Outpay, MiPay) VALUES "
                           "('00001', '2024-03-01', '2024-03-31', 60000, 10000)");
        exec(dm->Database, "INSERT INTO Inout (Gono, Gjong, GDate, OutPay, InPay, MiPay, Point) VALUES "
                           "('00001', '매출', '2024-03-02', 5000, 5000, 0, -5000), "
                           "('00001', '입금', '2024-03-03', 0, 20000, 0, 0)");
        exec(dm->Database,
             "INSERT INTO Inout3 (Gono, GDate, OutPay, Cnt) VALUES ('00001', '2024-03-01', 100000, 10)");
        for (DataTable *t : dm->tables())
            t->refresh();
        ScriptedMessages messages;
        TFrmCustomer screen;
        showActive(&screen);
        ReaderConnection other(dir.dataDir());
        // There is only one member, so the query needs no condition.
        auto member = [&](const char *fields) {
            return other.scalar(QString("SELECT %1 FROM Gomast").arg(fields)).toString();
        };
        auto press = [&](DataGrid *grid) {
            screen.DetailTabs->setCurrentWidget(grid);
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Delete);
        };

        messages.answerNo();
        press(screen.DBGridRegistry);
        // After No the registration is still there; only the second press removes it.
        QCOMPARE(messages.shown.last(), "프로그램 등록 자료가 삭제됩니다.\r\r삭제 할까요?");
        QCOMPARE(other.count("Registry"), 1);
        messages.answerYes();
        press(screen.DBGridRegistry);
        QCOMPARE(other.count("Registry"), 0);
        // 165,000 - 60,000 = 105,000 sold and 30,000 - 10,000 = 20,000 owed. With the registration
        // gone the member is no longer active either.
        QCOMPARE(member("CAST(OutPay AS INTEGER) || ' ' || CAST(MiPay AS INTEGER) || ' ' || Status"),
                 "105000 20000 False");
        QCOMPARE(screen.lblPeriod->text(), "0");

        // The newest ledger row first: the payment, then the sale spent from points.
        messages.answerYes(2);
        press(screen.DBGridInout);
        QCOMPARE(messages.shown.last(), "상품 판매 자료가 삭제됩니다.\r\r삭제 할까요?");
        // Removing a payment raises the debt again by its amount: 20,000 + 20,000 = 40,000.
        QCOMPARE(member("MiPay"), "40000");
        press(screen.DBGridInout);
        // The sale had used 5,000 points, kept as -5000, so taking it back returns them: -5000 +
        // 5000 = 0. The amount sold falls from 105,000 to 100,000.
        QCOMPARE(member("CAST(OutPay AS INTEGER) || ' ' || CAST(BonusJanPay AS INTEGER)"), "100000 0");
        QCOMPARE(other.count("Inout"), 0);

        messages.answerYes();
        press(screen.DBGridInout3);
        QCOMPARE(messages.shown.last(), "쿠폰 판매 자료가 삭제됩니다.\r\r삭제 할까요?");
        // The last sale accounts for all that remains: 100,000 sold, 10 uses bought and 10 left.
        QCOMPARE(member("CAST(OutPay AS INTEGER) || ' ' || CAST(Outcount AS INTEGER) || ' ' || CAST(Jancount "
                        "AS INTEGER)"),
                 "0 0 0");
        QCOMPARE(screen.DetailPanel->edtOutPay->text(), "0");
    }

    void photoFromFile()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        // The number contains a path on purpose, so the photo's file name has to be the coded form
        // used in target.
        exec(dm->Database, "INSERT INTO Gomast (Gono, Name) VALUES ('../00001', '홍길동')");
        dm->DbGomast->refresh();
        ScriptedMessages messages;
        TFrmCustomer screen;
        const QString target = dm->photoFolder() + "%2E%2E%2F00001.jpg";
        ReaderConnection other(dir.dataDir());

        QImage picture(20, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(dir.file("photo.bmp"), "BMP"));
        // A PNG is refused as a format, even with .jpg inside its name.
        QVERIFY(picture.save(dir.file("photo.jpg.png"), "PNG"));
        QVERIFY(picture.save(dir.file("named.bmp"), "JPG")); // the content decides, not the name
        // It begins like a JPEG but holds no picture, so it passes as the right format and must
        // fail when it is read.
        dir.writeFile("broken.jpg", QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(300, 'x'));

        messages.answerFile(dir.file("photo.jpg.png"));
        screen.btnPhotoFileClick();
        QCOMPARE(messages.shown.last(), "파일을 형식이 BMP 또는 JPG 형식만 지원됩니다.");
        messages.answerFile(dir.file("broken.jpg"));
        screen.btnPhotoFileClick();
        QVERIFY(messages.shown.last().startsWith("그림 파일을 읽을 수 없습니다."));
        // Neither refusal may leave a file behind or point the member at one.
        QVERIFY(!QFile::exists(target));
        QVERIFY(other.scalar("SELECT imgpath FROM Gomast").isNull());

        messages.answerFile(dir.file("photo.bmp"));
        screen.btnPhotoFileClick();
        // A BMP is converted on the way in: the stored file is a JPEG by content and not just by
        // name.
        QCOMPARE(QImageReader(target).format(), "jpeg");
        QCOMPARE(other.scalar("SELECT imgpath FROM Gomast").toString(), "%2E%2E%2F00001.jpg");
        QVERIFY(!screen.DetailPanel->imgPhoto->pixmap().isNull());
        // The plain name 00001.jpg must not appear, since that would be the photo of a member
        // numbered 00001.
        QVERIFY(!QFile::exists(QFileInfo(dm->photoFolder()).dir().absolutePath() + "/00001.jpg"));

        messages.answerFile(dir.file("named.bmp"));
        screen.btnPhotoFileClick();
        // Equal hashes show that the bytes were copied; saving the picture again would have
        // changed them and cost quality.
        QCOMPARE(hashOf(target), hashOf(dir.file("named.bmp"))); // a JPEG is kept as it is

        messages.answerYes();
        screen.btnPhotoDeleteClick();
        QCOMPARE(messages.shown.last(), "회원의 사진를 삭제합니다.\r\r삭제 할까요?");
        // File, stored name and displayed picture must all go together.
        QVERIFY(!QFile::exists(target));
        QVERIFY(other.scalar("SELECT imgpath FROM Gomast").isNull());
        QVERIFY(screen.DetailPanel->imgPhoto->pixmap().isNull());
    }

    // The same obstacle is met twice with different outcomes. Deleting just the photo fails as a
    // whole, while deleting the member succeeds and only warns about the file left behind.
    void photoThatCannotBeRemovedIsReported()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        exec(dm->Database,
             "INSERT INTO Gomast (Gono, Name, imgpath) VALUES ('00001', '홍길동', '00001.jpg')");
        dm->DbGomast->refresh();
        // A folder in the photo's place cannot be removed as a file, not even by root.
        const QString photo = dm->photoFolder() + "00001.jpg";
        QVERIFY(QDir().mkpath(photo));
        // The file inside keeps the folder from being removed as an empty one.
        QFile inside(photo + "/keep");
        QVERIFY(inside.open(QIODevice::WriteOnly));
        inside.close();
        ScriptedMessages messages;
        TFrmCustomer screen;
        showActive(&screen);
        ReaderConnection other(dir.dataDir());

        messages.answerYes();
        screen.btnPhotoDeleteClick();
        QCOMPARE(messages.kinds.last(), MessageBackend::Kind::Error);
        QVERIFY(messages.shown.last().startsWith("사진 파일을 삭제할 수 없습니다.\r\r" + photo + "\r"));
        // The member still points at the photo, as the file is still there.
        QCOMPARE(other.scalar("SELECT imgpath FROM Gomast").toString(), "00001.jpg");

        screen.DBGridCust->setFocus();
        messages.answerYes();
        screen.btnDeleteClick();
        QCOMPARE(other.count("Gomast"), 0);
        // A warning and not an error, because the main request, removing the member, was carried
        // out.
        QCOMPARE(messages.kinds.last(), MessageBackend::Kind::Warning);
        QVERIFY(messages.shown.last().startsWith(
            "회원 자료는 삭제되었으나 사진 파일은 삭제할 수 없어 남아 있습니다.\r\r" + photo + "\r"));
        QVERIFY(QFileInfo(photo).isDir());
    }

    void countsAndLayoutPersist()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        exec(dm->Database, "INSERT INTO Gomast (Gono, Gubun, Status) VALUES ('00001', '기간회원', 'True'), "
                           "('00002', '쿠폰회원', 'True'), ('00003', '기간회원', 'False')");
        dm->DbGomast->refresh();
        // Set up before the screen is created, so that a save made while opening would be caught
        // too.
        const FileReplacements writes(dir.path(), "Kinetrum.ini");
        {
            TFrmCustomer screen;
            screen.show();
            QVERIFY(screen.chkCount->isChecked());
            QCOMPARE(screen.lblTotal->text(), "3");
            QCOMPARE(screen.lblPeriod->text(), "1");
            QCOMPARE(screen.lblCoupon->text(), "1");
            // Switching the counting off keeps the total but blanks the two active counts, which
            // is different from showing 0.
            screen.chkCount->click();
            QCOMPARE(screen.lblTotal->text(), "3");
            QVERIFY(screen.lblPeriod->text().isEmpty());
            QVERIFY(screen.lblCoupon->text().isEmpty());
            QHeaderView *header = screen.DBGridCust->horizontalHeader();
            const int name = dm->DsGomast->columnOf("Name");
            // The section is found by its column and moved by its visual position, because the two
            // differ once columns have been rearranged.
            header->moveSection(header->visualIndex(name), 0);
            header->resizeSection(name, 177);
            // This also empties the event queue, so the count after closing covers the closing
            // alone.
            QCOMPARE(writes.count(), 0); // opening writes nothing
            screen.reject();
        }
        // Closing saves the grid layouts and the counting switch in a single replacement of the
        // file, not one for each value.
        QCOMPARE(writes.count(), 1);
        const IniFile ini(AppFolders::settingsPath());
        // The key is the position on the screen and the value holds the column's name and width,
        // so Name, moved to the front, is stored under 0.
        QCOMPARE(ini.readString("Gomast", "0"), "Name,177");
        QCOMPARE(ini.readString("Cnt", "0"), "false");
        // A second screen proves that the saved values are read back and applied, after the first
        // has been destroyed.
        TFrmCustomer again;
        QHeaderView *header = again.DBGridCust->horizontalHeader();
        QCOMPARE(header->logicalIndex(0), dm->DsGomast->columnOf("Name"));
        QCOMPARE(header->sectionSize(dm->DsGomast->columnOf("Name")), 177);
        QVERIFY(!again.chkCount->isChecked());
    }

    void layoutThatCannotBeSavedIsReported()
    {
        TestAppDir dir;
        dir.openDm();
        const QString settings = AppFolders::settingsPath();
        // The settings file must exist and go first, as a folder cannot be made under a name that
        // is in use.
        QVERIFY(QFile::remove(settings));
        QVERIFY(QDir().mkpath(settings)); // a folder in its place can be neither read nor written over
        ScriptedMessages messages;
        TFrmCustomer screen;
        screen.show();
        screen.reject();
        // Exactly one message for opening and closing together: unreadable settings are passed
        // over when the screen opens, and only the failed save is reported.
        QCOMPARE(messages.kinds, QList<MessageBackend::Kind>{MessageBackend::Kind::Error});
        QVERIFY(messages.shown.first().startsWith("화면 설정을 저장할 수 없습니다.\r\r" + settings + "\r"));
        QVERIFY(QFileInfo(settings).isDir());
    }

    void statusLineButtons()
    {
        TestAppDir dir;
        dir.openDm();
        TFrmCustomer screen;
        // Listed in the order expected on the screen. The texts are compared exactly, including
        // double blanks and the blank at the end of the delete hint.
        const QList<std::tuple<QPushButton *, QString, QString>> expected{
            {screen.btnNew, "신규", "회원을 신규로 등록합니다.\n단축키 : INSERT"},
            {screen.btnEdit, "수정", "선택한 회원 또는 프로그램 등록 내용 정보를 수정합니다."},
            {screen.btnDelete, "삭제",
             "선택된 회원, 방문내역,  프로그램 등록 내역, 상품 판매 내역, "
             "쿠폰 판매 내역, 입장권 판매 내역을  삭제합니다.\n단축키 : DELETE "},
            {screen.btnFind, "찾기", "회원을 찾습니다.\n단축키 : SPACE BAR"},
            {screen.btnVisit, "방문", "선택한 회원을 방문처리합니다.\n단축키 : ENTER"},
            {screen.btnTicket, "티켓2", "일일 입장권을 판매합니다.\n단축키 : F2"},
            {screen.btnRegistry, "등록3", "선택한 회원에게 프로그램을  등록합니다.\n단축키 : F3"},
            {screen.btnSale, "판매4", "선택된 회원에게 상품을 판매합니다.\n단축키 : F4"},
            {screen.btnPayment, "입금5", "선택한 회원의 미수금을 입금 처리합니다.\n단축키 : F5"},
            {screen.btnHolding, "홀딩6", "선택한 프로그램 등록을 홀딩합니다.\n단축키 : F6"},
            {screen.btnClose, "닫기", "화면을 닫습니다.\n단축키:ESC"}};
        const QList<QPushButton *> shown = statusButtons(screen);
        // Comparing the sizes first keeps the index in the loop within the shown buttons.
        QCOMPARE(shown.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const auto &[button, caption, hint] = expected[i];
            QCOMPARE(shown[i], button);
            QCOMPARE(button->text(), caption);
            QCOMPARE(button->toolTip(), hint);
            QCOMPARE(button->focusPolicy(), Qt::NoFocus); // the focused grid decides what an action does
        }
    }

    // Each action as the staff use it: its key on a grid (or a click where it has none), per level.
    void actionsByLevel_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("key"); // 0: the button is clicked
        QTest::addColumn<QString>("grid");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("seen"); // the messages and windows that come up
        QTest::addColumn<bool>("closes");

        const QString memberForm = "회원 [등록 / 수정]";
        const QString refused = "사용할 권한이 없습니다.";
        const QString deleteQuestion = "고객의 모든 자료가 삭제됩니다.\r\r삭제 할까요?";
        // Each action appears once per level under a name that starts with the level, so a failure
        // tells at once which operator it concerns.
        for (const QString &level : {Level::Unrestricted, Level::Restricted}) {
            const bool restricted = level == Level::Restricted;
            auto row = [&](const char *name, const char *caption, int key, const char *grid, bool enabled,
                           const QStringList &seen, bool closes = false) {
                QTest::addRow("%s %s", restricted ? "restricted" : "unrestricted", name)
                    << level << QString::fromUtf8(caption) << key << QString(grid) << enabled << seen
                    << closes;
            };
            row("new", "신규", Qt::Key_Insert, "DBGridInout2", true, {"성명을 입력하세요"});
            row("edit member", "수정", 0, "DBGridCust", true, {memberForm});
            // Here a restricted operator can press the button and is told that the right is
            // missing. Delete differs: its button is disabled and nothing comes up.
            row("edit registration", "수정", 0, "DBGridRegistry", true,
                restricted ? QStringList{refused} : QStringList{"등록 내용 수정"});
            row("delete", "삭제", Qt::Key_Delete, "DBGridCust", !restricted,
                restricted ? QStringList{} : QStringList{deleteQuestion});
            row("find", "찾기", Qt::Key_Space, "DBGridCust", true, {"고객찾기"});
            row("ticket", "티켓2", Qt::Key_F2, "DBGridRegistry", true, {"입장권 발매"});
            // The members have no period dates: the visit stops at the first date check.
            const QString noStartDate = "등록된 프로그램이 없거나.\r\r회원의 시작일에 문제가 있습니다.";
            row("visit", "방문", Qt::Key_Return, "DBGridVisit", true, {noStartDate});
            // Qt reports the Enter key of the number pad as a key of its own, so it needs a
            // separate row.
            row("visit keypad", "방문", Qt::Key_Enter, "DBGridCust", true, {noStartDate});
            row("registration", "등록3", Qt::Key_F3, "DBGridInout", true, {"프로그램 등록"});
            row("sale", "판매4", Qt::Key_F4, "DBGridInout3", true, {"고객 매출"});
            row("payment", "입금5", Qt::Key_F5, "DBGridRacaUsed", true, {"미수금 입금"});
            row("hold", "홀딩6", Qt::Key_F6, "DBGridRegistry", true,
                restricted ? QStringList{refused} : QStringList{"홀딩"});
            row("close", "닫기", Qt::Key_Escape, "DBGridVisit", true, {}, true);
        }
    }
    void actionsByLevel()
    {
        QFETCH(QString, level);
        QFETCH(QString, caption);
        QFETCH(int, key);
        QFETCH(QString, grid);
        QFETCH(bool, enabled);
        QFETCH(QStringList, seen);
        QFETCH(bool, closes);
        logOn("Kim", level);
        TestAppDir dir;
        TDm *dm = dir.openDm();
        // Two members with one registration each: enough to notice if an action moved to another
        // member or removed one.
        exec(dm->Database, "INSERT INTO Gomast (Gono, Name, Gubun) VALUES ('00001', '가', '기간회원'), "
                           "('00002', '나', '기간회원')");
        exec(dm->Database,
             "INSERT INTO Registry (Gono, ProgramName) VALUES ('00001', '헬스'), ('00002', '요가')");
        for (DataTable *t : dm->tables())
            t->refresh();
        ScriptedMessages messages;
        TFrmCustomer screen;
        showActive(&screen);
        QVERIFY(!dm->DbRegistry->isEmpty());
        DataGrid *focused = gridNamed(screen, grid);
        // The member grid is not on a tab, so indexOf() gives -1 for it and no tab is switched.
        if (screen.DetailTabs->indexOf(focused) >= 0)
            screen.DetailTabs->setCurrentWidget(focused);
        focused->setFocus();
        QVERIFY(focused->hasFocus());
        const QList<QPushButton *> buttons = statusButtons(screen);
        const auto button = std::find_if(buttons.begin(), buttons.end(),
                                         [&](const QPushButton *b) { return b->text() == caption; });
        QVERIFY(button != buttons.end());
        QCOMPARE((*button)->isEnabled(), enabled);
        const QString member = dm->DbGomast->text("Gono");

        QStringList windows;
        bool looked = false;
        // Queued before the action. If a modal window opens, the timer fires inside that window's
        // own event loop and closes it; otherwise it fires during the wait below.
        QTimer::singleShot(0, &screen, [&] {
            if (auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                windows << window->windowTitle();
                window->reject();
            }
            looked = true;
        });
        if (key)
            QTest::keyClick(focused, Qt::Key(key));
        else
            QTest::mouseClick(*button, Qt::LeftButton);
        // Makes sure the look has happened before the result is compared; otherwise an action
        // without a window would be judged too early.
        QTRY_VERIFY(looked);
        // Messages come first and window titles second, whatever their real order. Every row
        // expects at most one entry in all.
        QCOMPARE(messages.shown + windows, seen);
        QCOMPARE(screen.isVisible(), !closes);
        // Looking at a window and dismissing it must leave the selection and both members as they
        // were, even after the delete question.
        QCOMPARE(dm->DbGomast->text("Gono"), member);
        QCOMPARE(dm->DbGomast->recordCount(), 2);
    }

    void detailPanelFollowsTheMember()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        exec(dm->Database,
             "INSERT INTO Gomast (Gono, Name, Gubun, Tel1, HandPhone, OutPay, MiPay, BonusJanPay, "
             "DamdangName, "
             "Incount, Jancount, StartDate, EndDate, RacaNo, yBirthDay, Juso11, Juso12, Memo) VALUES "
             "('00001', "
             "'홍길동', '쿠폰회원', '02-123-4567', '010-1234-5678', 1234567, -5000.5, 300, '김코치', 3, 7, "
             "'2024-03-01', '2024-03-31', '12', '2024-05-05', '서울시', '강남구', '아침반')");
        dm->DbGomast->refresh();
        TFrmCustomer screen;
        const MemberDetailPanel *panel = screen.DetailPanel;
        // Pairs each box with the label that should announce it and the text it should show. The
        // two address boxes share one label.
        const QList<std::tuple<QWidget *, QString, QString>> boxes{
            {panel->edtName, "성 명", "홍길동"},
            {panel->edtGubun, "구 분", "쿠폰회원"},
            {panel->edtTel1, "전 화", "02-123-4567"},
            {panel->edtHandPhone, "휴대폰", "010-1234-5678"},
            {panel->edtOutPay, "매 출", "1,234,567"},
            {panel->edtMiPay, "미 수", "-5,001"}, // as grids show amounts
            {panel->edtBonusJanPay, "적립금", "300"},
            {panel->edtDamdang, "담 당", "김코치"},
            {panel->edtIncount, "방문횟수", "3"},
            {panel->edtJancount, "잔여횟수", "7"},
            {panel->edtStartDate, "기간시작", "2024-03-01"},
            {panel->edtEndDate, "기간만료", "2024-03-31"},
            {panel->edtRacaNo, "라 커", "12"},
            {panel->edtYBirthDay, "생 일", "2024-05-05"},
            {panel->edtJuso11, "주 소", "서울시"},
            {panel->edtJuso12, "주 소", "강남구"},
            {panel->memMemo, "메 모", "아침반"}};
        for (const auto &[box, label, text] : boxes) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
            QVERIFY(accessible);
            // The name comes from the accessibility interface, so this checks what a screen reader
            // is told and not just the text drawn beside the box.
            QCOMPARE(accessible->text(QAccessible::Name), label);
            const auto *edit = qobject_cast<QLineEdit *>(box);
            // A box that is not a line edit is taken to be the plain text memo, the one multi-line
            // box in the list.
            QCOMPARE(edit ? edit->text() : static_cast<QPlainTextEdit *>(box)->toPlainText(), text);
            QCOMPARE(box->focusPolicy(), Qt::NoFocus);
            // Read as a property because both widget classes have one of that name but share no
            // base class that declares it.
            QVERIFY(box->property("readOnly").toBool());
        }
    }

    void rowsColouredByStatus()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        exec(dm->Database,
             "INSERT INTO Gomast (Gono, Status) VALUES ('1', 'True'), ('2', 'False'), ('3', 'Anyall')");
        dm->DbGomast->refresh();
        // The delegate is told which column holds the status and has to colour other cells of the
        // row by it.
        ColourProbe probe(dm->DsGomast->columnOf("Status"), nullptr);
        const QColor normal = probe.textColour(dm->DsGomast->index(0, 1));
        QCOMPARE(probe.textColour(dm->DsGomast->index(1, 1)), QColor(Qt::red));
        // Asked in column 4 where the row before was asked in column 1, so the colour is not tied
        // to a single column.
        QCOMPARE(probe.textColour(dm->DsGomast->index(2, 4)), QColor(Qt::blue));
        // The normal colour depends on the palette in use, so it is only required to differ from
        // the other two.
        QVERIFY(normal != QColor(Qt::red) && normal != QColor(Qt::blue));
    }

    void keysAndOrders()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        // Name order and number order are opposite here, so the first row shows which order is in
        // force.
        exec(dm->Database, "INSERT INTO Gomast (Gono, Name) VALUES ('00002', '가'), ('00001', '나')");
        dm->DbGomast->refresh();
        ScriptedMessages messages;
        TFrmCustomer screen;
        showActive(&screen);
        screen.DBGridCust->actions().at(1)->trigger(); // by name
        dm->DbGomast->first();
        QCOMPARE(dm->DbGomast->text("Name"), "가");
        screen.DBGridCust->actions().at(0)->trigger(); // by number
        dm->DbGomast->first();
        QCOMPARE(dm->DbGomast->text("Gono"), "00001");
        // Moving in the grid moves the table's current record, and the detail panel follows it.
        QTest::keyClick(screen.DBGridCust, Qt::Key_Down);
        QCOMPARE(dm->DbGomast->text("Gono"), "00002");
        QCOMPARE(screen.DetailPanel->edtName->text(), "가");
        onNextModal<TFrmGoFind>([](TFrmGoFind &find) { find.btnClose->click(); });
        QTest::keyClick(screen.DBGridCust, Qt::Key_Space); // closed without a choice: the member stays
        QCOMPARE(dm->DbGomast->text("Gono"), "00002");
        QVERIFY(messages.shown.isEmpty());
        // Escape on the grid closes the whole screen.
        QTest::keyClick(screen.DBGridCust, Qt::Key_Escape);
        QVERIFY(!screen.isVisible());
    }
};

// Unlike the rule tests, these need a full QApplication, because they build and focus real
// widgets.
QTEST_MAIN(TestMemberScreen)
#include "test_member_screen.moc"
