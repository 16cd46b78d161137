#include "app/core/AppFolders.h"
#include "app/core/Clock.h"
#include "app/core/IniFile.h"
#include "app/core/Operators.h"
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "app/ui/JunoBox.h"
#include "members/ui/MemberDetailPanel.h"
#include "members/ui/StatusColours.h"
#include "members/ui/TFrmCustomer.h"
#include "members/ui/TFrmGoInput.h"
#include "tests/support/ReaderConnection.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

using namespace app;
using namespace members;

namespace {
void exec(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    QVERIFY2(q.exec(sql), qPrintable(sql));
}

void logOn(const QString &level)
{
    session().LogonName = "Kim";
    session().LogonLevel = level;
    session().LogonOk = 1;
}

QByteArray hashOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1)
                                       : QByteArray();
}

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
    void init()
    {
        Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
        logOn(Level::Unrestricted);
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
        QTest::keyClick(screen.DBGridCust, Qt::Key_Insert);
        QCOMPARE(dm->DbGomast->recordCount(), 0); // an empty name does nothing

        messages.answerInput("홍길동");
        onNextModal<TFrmGoInput>([](TFrmGoInput &form) {
            QCOMPARE(form.edtGono->text(), "00001");
            QCOMPARE(form.cbGubun->currentText(), "기간회원");
            QCOMPARE(form.focusWidget(), form.cbGubun);
            form.edtStartDate->setText("2024-03-01");
            form.edtEndDate->setText("2024-03-31");
            form.btnOkClick();
        });
        QTest::keyClick(screen.DBGridCust, Qt::Key_Insert);
        QCOMPARE(messages.shown.first(), "성명을 입력하세요");
        ReaderConnection other(dir.dataDir());
        QCOMPARE(other.scalar("SELECT Gono || Name || Status || StartDate FROM Gomast").toString(),
                 "00001홍길동True2024-03-01");
        QCOMPARE(screen.lblTotal->text(), "1");
        QCOMPARE(screen.lblPeriod->text(), "1");

        // The same name asks first; No does nothing.
        messages.answerInput("홍길동");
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
        QCOMPARE(dm->DbGomast->state(), DataTable::State::Browse);
    }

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
        QCOMPARE(messages.kinds.last(), MessageBackend::Kind::Error);
        QCOMPARE(dm->DbGomast->recordCount(), 1);
        QCOMPARE(dm->DbGomast->state(), DataTable::State::Browse);
    }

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
        exec(dm->Database,
             "INSERT INTO Gomast (Gono, Name, Gubun, Jancount) VALUES ('00001', '홍길동', 'VIP', 0)");
        dm->DbDamdang->refresh();
        dm->DbGomast->refresh();
        ScriptedMessages messages;
        QVERIFY(dm->DbGomast->edit());
        TFrmGoInput form;
        showActive(&form);
        QCOMPARE(form.cbDamdang->count(), 2);

        form.btnOkClick();
        QCOMPARE(messages.shown.last(), "회원구분을 입력하세요");
        QVERIFY(form.isVisible());

        form.edtJuno->setFocus();
        QTest::keyClicks(form.edtJuno, "750309");
        QCOMPARE(form.edtJuno->text(), "750309-");
        QCOMPARE(form.edtJuno->cursorPosition(), 7);
        QTest::keyClick(form.edtJuno, Qt::Key_Backspace);
        QCOMPARE(form.edtJuno->text(), "750309-"); // the dash comes back
        QTest::keyClicks(form.edtJuno, "2000009");
        QTest::keyClick(form.edtJuno, Qt::Key_Return);
        QCOMPARE(form.cbSex->currentText(), "여");
        QCOMPARE(form.edtBirthDay->text(), "1975-03-09");
        QCOMPARE(form.edtNai->text(), "50");
        QTRY_VERIFY(form.cbEm->hasFocus());
        form.cbEm->setCurrentText("양");
        QCOMPARE(form.edtYBirthDay->text(), "2024-03-09");
        form.cbEm->setCurrentText("음");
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

        form.edtPost1->setText("135-080");
        form.cbGubun->setCurrentText("쿠폰회원");
        form.edtJancount->setText("3");
        form.btnOkClick();
        QVERIFY(!form.isVisible());
        ReaderConnection other(dir.dataDir());
        QCOMPARE(other
                     .scalar("SELECT Juno || Sex || BirthDay || bEm || yBirthDay || Nai || Status || Post1 "
                             "FROM Gomast")
                     .toString(),
                 "750309-2000009여1975-03-09음2024-04-1750.0True135-080");
    }

    void restrictedOperatorCannotChangePeriodOrUses()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        exec(dm->Database, "INSERT INTO Gomast (Gono, Name, Gubun) VALUES ('00001', '홍길동', '기간회원')");
        dm->DbGomast->refresh();
        logOn(Level::Restricted);
        QVERIFY(dm->DbGomast->edit());
        TFrmGoInput form;
        QVERIFY(form.edtStartDate->isReadOnly());
        QVERIFY(form.edtEndDate->isReadOnly());
        QVERIFY(form.edtJancount->isReadOnly());
        QVERIFY(!form.edtName->isReadOnly());
        QVERIFY(!form.btnChange->isEnabled());
        form.reject();
        TFrmCustomer screen;
        screen.FormActivate();
        QVERIFY(!screen.btnDelete->isEnabled());
        QVERIFY(!screen.chkCount->isEnabled());
        ScriptedMessages messages;
        QTest::keyClick(screen.DBGridCust, Qt::Key_Delete);
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(dm->DbGomast->recordCount(), 1);
    }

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
        QImage(4, 4, QImage::Format_RGB32).save(dm->photoFolder() + "00001.jpg");
        ScriptedMessages messages;
        TFrmCustomer screen;
        showActive(&screen);
        QVERIFY(!screen.DetailPanel->imgPhoto->pixmap().isNull());

        screen.DBGridVisit->setFocus();
        messages.answerNo();
        QTest::keyClick(screen.DBGridVisit, Qt::Key_Delete);
        QCOMPARE(messages.shown.last(), "방문내역이 삭제됩니다.\r\r삭제 할까요?");
        QCOMPARE(dm->DbVisit->recordCount(), 2);
        messages.answerYes();
        QTest::keyClick(screen.DBGridVisit, Qt::Key_Delete);
        QCOMPARE(dm->DbVisit->recordCount(), 1);
        QCOMPARE(dm->DbGomast->number("Incount"), 1.0);
        QCOMPARE(dm->DbGomast->number("Jancount"), 2.0);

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
        QVERIFY(other.scalar("SELECT Gono FROM Raca WHERE RacaNo = 12").isNull());
        QVERIFY(!QFile::exists(dm->photoFolder() + "00001.jpg"));
        QVERIFY(screen.DetailPanel->imgPhoto->pixmap().isNull());
        QCOMPARE(screen.lblTotal->text(), "0");
    }

    void photoFromFile()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        exec(dm->Database, "INSERT INTO Gomast (Gono, Name) VALUES ('../00001', '홍길동')");
        dm->DbGomast->refresh();
        ScriptedMessages messages;
        TFrmCustomer screen;
        const QString target = dm->photoFolder() + "%2E%2E%2F00001.jpg";
        ReaderConnection other(dir.dataDir());

        QImage picture(20, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QVERIFY(picture.save(dir.file("photo.bmp"), "BMP"));
        QVERIFY(picture.save(dir.file("photo.jpg.png"), "PNG"));
        QVERIFY(picture.save(dir.file("named.bmp"), "JPG")); // the content decides, not the name
        dir.writeFile("broken.jpg", QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(300, 'x'));

        messages.answerFile(dir.file("photo.jpg.png"));
        screen.btnPhotoFileClick();
        QCOMPARE(messages.shown.last(), "파일을 형식이 BMP 또는 JPG 형식만 지원됩니다.");
        messages.answerFile(dir.file("broken.jpg"));
        screen.btnPhotoFileClick();
        QVERIFY(messages.shown.last().startsWith("그림 파일을 읽을 수 없습니다."));
        QVERIFY(!QFile::exists(target));
        QVERIFY(other.scalar("SELECT imgpath FROM Gomast").isNull());

        messages.answerFile(dir.file("photo.bmp"));
        screen.btnPhotoFileClick();
        QCOMPARE(QImageReader(target).format(), "jpeg");
        QCOMPARE(other.scalar("SELECT imgpath FROM Gomast").toString(), "%2E%2E%2F00001.jpg");
        QVERIFY(!screen.DetailPanel->imgPhoto->pixmap().isNull());
        QVERIFY(!QFile::exists(QFileInfo(dm->photoFolder()).dir().absolutePath() + "/00001.jpg"));

        messages.answerFile(dir.file("named.bmp"));
        screen.btnPhotoFileClick();
        QCOMPARE(hashOf(target), hashOf(dir.file("named.bmp"))); // a JPEG is kept as it is

        messages.answerYes();
        screen.btnPhotoDeleteClick();
        QCOMPARE(messages.shown.last(), "회원의 사진를 삭제합니다.\r\r삭제 할까요?");
        QVERIFY(!QFile::exists(target));
        QVERIFY(other.scalar("SELECT imgpath FROM Gomast").isNull());
        QVERIFY(screen.DetailPanel->imgPhoto->pixmap().isNull());
    }

    void countsAndLayoutPersist()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        exec(dm->Database, "INSERT INTO Gomast (Gono, Gubun, Status) VALUES ('00001', '기간회원', 'True'), "
                           "('00002', '쿠폰회원', 'True'), ('00003', '기간회원', 'False')");
        dm->DbGomast->refresh();
        {
            TFrmCustomer screen;
            screen.show();
            QVERIFY(screen.chkCount->isChecked());
            QCOMPARE(screen.lblTotal->text(), "3");
            QCOMPARE(screen.lblPeriod->text(), "1");
            QCOMPARE(screen.lblCoupon->text(), "1");
            screen.chkCount->click();
            QCOMPARE(screen.lblTotal->text(), "3");
            QVERIFY(screen.lblPeriod->text().isEmpty());
            QVERIFY(screen.lblCoupon->text().isEmpty());
            QHeaderView *header = screen.DBGridCust->horizontalHeader();
            const int name = dm->DsGomast->columnOf("Name");
            header->moveSection(header->visualIndex(name), 0);
            header->resizeSection(name, 177);
            screen.reject();
        }
        const IniFile ini(AppFolders::settingsPath());
        QCOMPARE(ini.readString("Gomast", "0"), "Name,177");
        QCOMPARE(ini.readString("Cnt", "0"), "false");
        TFrmCustomer again;
        QHeaderView *header = again.DBGridCust->horizontalHeader();
        QCOMPARE(header->logicalIndex(0), dm->DsGomast->columnOf("Name"));
        QCOMPARE(header->sectionSize(dm->DsGomast->columnOf("Name")), 177);
        QVERIFY(!again.chkCount->isChecked());
    }

    void rowsColouredByStatus()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        exec(dm->Database,
             "INSERT INTO Gomast (Gono, Status) VALUES ('1', 'True'), ('2', 'False'), ('3', 'Anyall')");
        dm->DbGomast->refresh();
        ColourProbe probe(dm->DsGomast->columnOf("Status"), nullptr);
        const QColor normal = probe.textColour(dm->DsGomast->index(0, 1));
        QCOMPARE(probe.textColour(dm->DsGomast->index(1, 1)), QColor(Qt::red));
        QCOMPARE(probe.textColour(dm->DsGomast->index(2, 4)), QColor(Qt::blue));
        QVERIFY(normal != QColor(Qt::red) && normal != QColor(Qt::blue));
    }

    void keysAndOrders()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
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
        QTest::keyClick(screen.DBGridCust, Qt::Key_Down);
        QCOMPARE(dm->DbGomast->text("Gono"), "00002");
        QCOMPARE(screen.DetailPanel->edtName->text(), "가");
        QTest::keyClick(screen.DBGridCust,
                        Qt::Key_Space); // the search is not in this release: nothing happens
        QVERIFY(messages.shown.isEmpty());
        QTest::keyClick(screen.DBGridCust, Qt::Key_Escape);
        QVERIFY(!screen.isVisible());
    }
};

QTEST_MAIN(TestMemberScreen)
#include "test_member_screen.moc"
