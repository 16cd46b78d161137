/*
 * Drives the report viewer through its windows against a test database: what a launch asks first,
 * what the grid shows, how conditions and sorts run the report again, how the column layout is
 * kept, and what goes on to export, the member form and sending. A modal window holds up the call
 * that opens it, so the step that answers it is set up before that call and runs inside the
 * window's event loop. The conditions, sorting and hiding work on the grid's current column, so
 * the tests select a cell first. The last test checks the grid's model without a viewer.
 */
#include "app/core/AppFolders.h"
#include "app/core/Clock.h"
#include "app/core/DataTable.h"
#include "app/core/IniFile.h"
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DateBox.h"
#include "app/ui/GridExport.h"
#include "members/ui/TFrmGoInput.h"
#include "reports/ui/ReportLaunch.h"
#include "reports/ui/StatementModel.h"
#include "reports/ui/TFrmAnalyze.h"
#include "reports/ui/TFrmFillter.h"
#include "reports/ui/TFrmLabelPrint.h"
#include "reports/ui/TFrmSelectDate.h"
#include "reports/ui/TFrmSelectDateProgram.h"
#include "tests/support/ScreenDriving.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

using namespace app;
using namespace reports;

namespace {

void exec(const QString &sql)
{
    QSqlQuery q(Dm->Database);
    QVERIFY2(q.exec(sql), qPrintable(sql + ": " + q.lastError().text()));
}

// Later expectations rest on these figures: 00001 and 00003 owe money and take mail, while 00002
// owes nothing and takes none.
void addMembers()
{
    exec("INSERT INTO Gomast (Gono, Name, Gubun, MiPay, Dmyn, Post1, Juso11, Dmto) VALUES "
         "('00001', '김철수', '일반회원', 50000, '발송함', '06000', '서울 강남구', '자택'), "
         "('00002', '이영희', '일반회원', 0, '발송안함', '05000', '서울 송파구', '자택'), "
         "('00003', '박민수', '일반회원', 1500000, '발송함', '04000', '서울 마포구', '자택')");
    // The rows were written past the data module's own table, which has to read them again.
    Dm->DbGomast->refresh();
}

// Runs the launch of a report; each modal window that comes up gets the next
// step, one without a step is closed. The windows' class names, in order.
QStringList launch(int code, QList<std::function<void(QDialog &)>> steps = {})
{
    QStringList seen;
    QPointer<QWidget> last; // a window made later may take a closed one's address
    // launchReport() does not return while a modal window is open, so the steps are run from a
    // timer, which goes on firing in that window's event loop.
    QTimer watcher;
    watcher.setInterval(5);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // A window stays up over several ticks; comparing it with the last one gives each window a
        // single step.
        if (!dialog || dialog == last)
            return;
        last = dialog;
        seen << dialog->metaObject()->className();
        if (!steps.isEmpty())
            steps.takeFirst()(*dialog);
        // A step may have closed its window already. One still open is rejected here, since
        // otherwise the launch would not return.
        if (dialog->isVisible())
            dialog->reject();
    });
    watcher.start();
    // Comes back when the last window is closed, so the locals the timer refers to are still alive
    // at each tick.
    launchReport(nullptr, code);
    return seen;
}

// A viewer on a report, shown as a launch shows it.
std::unique_ptr<TFrmAnalyze> openViewer(int code)
{
    ReportState state;
    state.code = code;
    auto viewer = std::make_unique<TFrmAnalyze>(nullptr, state);
    viewer->setWindowTitle(reportTitle(state));
    // Run before the window is shown, so the grid has its columns and rows when it appears.
    viewer->RunReport();
    viewer->show();
    return viewer;
}

int columnOf(const TFrmAnalyze &viewer, const QString &field)
{
    // The model's column, not the place on screen, so it stays right after columns are moved or
    // hidden.
    return viewer.model()->fieldIndex(field);
}

QString cell(const TFrmAnalyze &viewer, int row, const QString &field)
{
    // The text as displayed, so a sum comes with its separators: 1500000 reads "1,500,000".
    return viewer.model()->index(row, columnOf(viewer, field)).data().toString();
}

QStringList column(const TFrmAnalyze &viewer, const QString &field)
{
    QStringList cells;
    for (int row = 0; row < viewer.model()->rowCount(); ++row)
        cells << cell(viewer, row, field);
    return cells;
}

void selectCell(TFrmAnalyze &viewer, int row, const QString &field)
{
    // Takes the row as it stands in the current result, so after a new run the same row number may
    // be another member.
    viewer.DBGrid->setCurrentIndex(viewer.model()->index(row, columnOf(viewer, field)));
}

QStringList items(const QListWidget *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->item(i)->text();
    return texts;
}

// Whether doing it brings up a modal window (which is then closed).
template <class Action> bool opensModal(Action action)
{
    bool opened = false;
    // Queued before the action. If a modal window opens, this runs in its event loop and closes
    // it, so action() can return; if none opens, it runs in the wait below and finds nothing.
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    action();
    // Gives the queued check its turn before the function returns, as it refers to a local
    // variable.
    QTest::qWait(10);
    return opened;
}

} // namespace

class TestReportViewer : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The period dialogs start from the current month, so with this date they have to offer
        // 2024-05-01 to 2024-05-31.
        Clock::setFixed(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
        m_dir = std::make_unique<TestAppDir>();
        QVERIFY(m_dir->openDm());
        // Takes the place of message boxes and file dialogs, which would otherwise wait for a
        // user; the tests read from it what was shown and set its answers.
        m_messages = std::make_unique<ScriptedMessages>();
    }
    void cleanup()
    {
        // Taken down in the reverse order of init(), with the clock set free last.
        m_messages.reset();
        m_dir.reset();
        Clock::clearFixed();
    }

    void launchAsksWhatTheReportNeeds()
    {
        addMembers();
        exec("UPDATE Gomast SET yBirthDay = '2024-05-20' WHERE Gono = '00002'");
        // A period report: this month to begin with; cancelling opens no viewer.
        QCOMPARE(launch(104, {[](QDialog &dialog) {
                            auto &period = static_cast<TFrmSelectDate &>(dialog);
                            QCOMPARE(period.sDate->text(), "2024-05-01");
                            QCOMPARE(period.eDate->text(), "2024-05-31");
                            period.btnCancel->click();
                        }}),
                 QStringList{"reports::TFrmSelectDate"});
        QString title;
        QString from;
        // Not a possible row count, so a viewer that did not come up can't pass for one with no
        // rows.
        int rows = -1;
        // Copies the values out, because the viewer is closed by the time launch() returns. The
        // next launches overwrite them.
        const auto viewerStep = [&](QDialog &dialog) {
            auto &viewer = static_cast<TFrmAnalyze &>(dialog);
            title = viewer.windowTitle();
            from = viewer.dspsdate->text();
            rows = viewer.model()->rowCount();
        };
        QCOMPARE(launch(104, {[](QDialog &dialog) { static_cast<TFrmSelectDate &>(dialog).btnOk->click(); },
                              viewerStep}),
                 (QStringList{"reports::TFrmSelectDate", "reports::TFrmAnalyze"}));
        // The title alone names the report; the period's start is read from the viewer's own
        // field.
        QCOMPARE(title, "기간 생일 회원 현황");
        QCOMPARE(from, "2024-05-01");
        QCOMPARE(rows, 1);

        // A date that is no date is refused in the dialog.
        launch(105, {[&](QDialog &dialog) {
                   auto &period = static_cast<TFrmSelectDate &>(dialog);
                   period.eDate->setText("2024-13-45");
                   period.btnOk->click();
                   // The dialog has to stay open after the refusal; launch() closes it once this
                   // step is over.
                   QVERIFY(period.isVisible());
                   QCOMPARE(m_messages->kinds.last(), MessageBackend::Kind::Warning);
               }});

        // 205 with an empty program catalogue opens no viewer.
        const auto confirmProgram = [](QDialog &dialog) {
            // Confirms with nothing in the program list, so there is no program to report on.
            static_cast<TFrmSelectDateProgram &>(dialog).btnOk->click();
        };
        QCOMPARE(launch(205, {confirmProgram}), QStringList{"reports::TFrmSelectDateProgram"});
        exec("INSERT INTO Program (ProgramCode, ProgramName, Pay) VALUES ('P01', '요가', 80000)");
        exec("INSERT INTO Registry (GDate, ProgramCode, ProgramName, Gono, Name) VALUES "
             "('2024-05-03', 'P01', '요가', '00001', '김철수')");
        // Lets the data module's table see the new program, so that the dialog has a row to
        // choose.
        Dm->DbProgram->refresh();
        // Enter on the chosen program applies.
        const auto enterOnProgram = [](QDialog &dialog) {
            QTest::keyClick(static_cast<TFrmSelectDateProgram &>(dialog).gridProgram, Qt::Key_Return);
        };
        QCOMPARE(launch(205, {enterOnProgram, viewerStep}),
                 (QStringList{"reports::TFrmSelectDateProgram", "reports::TFrmAnalyze"}));
        QCOMPARE(title, "요가 등록 회원 현황");
        QCOMPARE(rows, 1);

        // A report without a period goes straight to the viewer.
        QCOMPARE(launch(101, {viewerStep}), QStringList{"reports::TFrmAnalyze"});
        QCOMPARE(title, "회원 등록 현황");
        QCOMPARE(rows, 3);
        // The launch before this one had a period, so the empty text shows that the viewer without
        // one left the field blank.
        QCOMPARE(from, "");
    }

    void gridShowsCaptionsHiddenFieldsAndNumbers()
    {
        addMembers();
        auto viewer = openViewer(101);
        const QStringList titles = visibleTitles(viewer->DBGrid);
        for (const char *shown : {"회원번호", "성명", "미수금액", "우편번호(자)", "발송여부"})
            QVERIFY2(titles.contains(shown), shown);
        for (const char *hidden : {"No", "Memo", "Status", "imgpath", "RacaStart"})
            QVERIFY2(!titles.contains(hidden, Qt::CaseInsensitive), hidden);
        QCOMPARE(column(*viewer, "MiPay"), (QStringList{"50,000", "0", "1,500,000"}));
        QCOMPARE(viewer->dspCnt->text(), "3");
        QVERIFY(viewer->btnMessage->isEnabled());

        // Report 102 lists those who owe: the member with 0 is left out, and the count follows.
        auto owing = openViewer(102);
        QCOMPARE(column(*owing, "Gono"), (QStringList{"00001", "00003"}));
        QCOMPARE(owing->dspCnt->text(), "2");
        QCOMPARE(owing->printTitle(), "미수 회원 현황");
    }

    void dailyRevenuePrintsItsPeriodInTheTitle()
    {
        exec("INSERT INTO RacaUsed (GDate, Pay, prePay) VALUES ('2024-05-02', 30000, 10000)");
        ReportState state;
        // Fills in by hand what the period dialog would have asked, so the viewer can be opened
        // without a launch.
        state.code = DailyRevenueCode;
        state.startDate = "2024-05-01";
        state.endDate = "2024-05-31";
        TFrmAnalyze viewer(nullptr, state);
        viewer.setWindowTitle(reportTitle(state));
        QVERIFY(viewer.RunReport());
        viewer.show();
        // The period is added to the printed title for this report; report 102 above prints its
        // bare title.
        QCOMPARE(viewer.printTitle(), "일별 매출 합계[2024-05-01~2024-05-31]");
        QCOMPARE(viewer.dspsdate->text(), "2024-05-01");
        QCOMPARE(viewer.dspedate->text(), "2024-05-31");
        QCOMPARE(viewer.dspCnt->text(), "1");
        QVERIFY(visibleTitles(viewer.DBGrid).contains("라카금액"));
    }

    void conditionsArePutReplacedAndCleared()
    {
        addMembers();
        auto viewer = openViewer(101);
        selectCell(*viewer, 0, "Name");
        // Has to be set up before the trigger below, which does not return until the dialog is
        // closed.
        onNextModal<TFrmFillter>([](TFrmFillter &dialog) {
            QCOMPARE(dialog.windowTitle(), "조건지정 [ 성명 ]");
            // The dialog offers the current cell's value as the lower end and leaves the upper end
            // empty.
            QCOMPARE(dialog.edtStart->text(), "김철수");
            QCOMPARE(dialog.edtEnd->text(), "");
            dialog.edtEnd->setText("김철수");
            dialog.btnOk->click();
        });
        viewer->menuFillter->trigger();
        QCOMPARE(items(viewer->ListBox1), QStringList{"성명  :  (\"김철수 <= 조건 <= 김철수\")"});
        QCOMPARE(column(*viewer, "Gono"), QStringList{"00001"});

        // A number keeps its digits only; the conditions join.
        selectCell(*viewer, 0, "MiPay");
        onNextModal<TFrmFillter>([](TFrmFillter &dialog) {
            // The cell shows "50,000", but the dialog offers the number without its separator.
            QCOMPARE(dialog.edtStart->text(), "50000");
            dialog.edtStart->setText("1,000원");
            dialog.edtEnd->setText("2,000,000");
            dialog.btnOk->click();
        });
        viewer->menuFillter->trigger();
        QCOMPARE(items(viewer->ListBox1), (QStringList{"성명  :  (\"김철수 <= 조건 <= 김철수\")",
                                                       "미수금액  :  (\"1000 <= 조건 <= 2000000\")"}));
        // The member owing 1500000 lies in this range as well; the name condition keeps him out,
        // so both have to hold.
        QCOMPARE(column(*viewer, "Gono"), QStringList{"00001"});
        QCOMPARE(viewer->dspCnt->text(), "1");

        // A second condition on a column replaces its first, and goes last.
        selectCell(*viewer, 0, "Name");
        onNextModal<TFrmFillter>([](TFrmFillter &dialog) {
            // 힣 is the last syllable in Unicode's Hangul block, so the range from 박 to 박힣 takes in
            // 박민수 but neither 김철수 nor 이영희.
            dialog.edtStart->setText("박");
            dialog.edtEnd->setText("박힣");
            dialog.btnOk->click();
        });
        viewer->menuFillter->trigger();
        QCOMPARE(items(viewer->ListBox1), (QStringList{"미수금액  :  (\"1000 <= 조건 <= 2000000\")",
                                                       "성명  :  (\"박 <= 조건 <= 박힣\")"}));
        // Had the first name condition stayed, no member could meet both and the grid would be
        // empty.
        QCOMPARE(column(*viewer, "Gono"), QStringList{"00003"});

        // Cancelling still runs the report again, with the same conditions.
        exec("UPDATE Gomast SET Name = '박영수', MiPay = 2000 WHERE Gono = '00002'");
        selectCell(*viewer, 0, "Name");
        // The update has just made 00002 fit both conditions (박영수, 2000), so that row can appear
        // below only if the report was run again.
        onNextModal<TFrmFillter>([](TFrmFillter &dialog) { dialog.btnCancel->click(); });
        viewer->menuFillter->trigger();
        QCOMPARE(viewer->ListBox1->count(), 2);
        // Sorted because the question is which members are found, not their order.
        QStringList found = column(*viewer, "Gono");
        found.sort();
        QCOMPARE(found, (QStringList{"00002", "00003"}));

        viewer->menuDisFillter->trigger();
        QCOMPARE(viewer->ListBox1->count(), 0);
        QCOMPARE(viewer->dspCnt->text(), "3");
    }

    void refusedStatementLeavesTheViewerUsable()
    {
        exec("INSERT INTO Program (ProgramCode, ProgramName, Pay) VALUES ('P01', '요가', 80000), "
             "('P02', '필라테스', 120000)");
        auto viewer = openViewer(201);
        QCOMPARE(viewer->dspCnt->text(), "2");
        selectCell(*viewer, 0, "ProgramName");
        onNextModal<TFrmFillter>([](TFrmFillter &dialog) {
            // The same value at both ends narrows the report to the selected program.
            dialog.edtEnd->setText(dialog.edtStart->text());
            dialog.btnOk->click();
        });
        viewer->menuFillter->trigger();
        QCOMPARE(viewer->dspCnt->text(), "1");

        // The engine refuses the next run: its reason is shown, the grid is
        // empty, the condition stays.
        QTest::qWait(0); // the grid's read of the result ends
        // The report's statement now names a table that isn't there, which makes the engine refuse
        // it.
        exec("ALTER TABLE Program RENAME TO ProgramAway");
        onNextModal<TFrmFillter>([](TFrmFillter &dialog) { dialog.btnCancel->click(); });
        viewer->menuFillter->trigger();
        // Compares the whole list, so a second message about the same refusal would fail the test.
        QCOMPARE(m_messages->kinds, QList{MessageBackend::Kind::Error});
        QVERIFY2(m_messages->shown.last().contains("program", Qt::CaseInsensitive),
                 qPrintable(m_messages->shown.last()));
        QVERIFY(!viewer->isQueryOpen());
        QCOMPARE(viewer->model()->rowCount(), 0);
        QCOMPARE(viewer->dspCnt->text(), "0");
        // The condition was not the cause and stays, so the user can run the report again without
        // typing it anew.
        QCOMPARE(viewer->ListBox1->count(), 1);
        // Nothing to put a condition on, save or sort while it is refused.
        viewer->menuFillter->trigger();
        viewer->btnSave->click();
        // The name stays empty because the file dialog was not asked for: the save button gives up
        // before that when no query is open.
        QCOMPARE(m_messages->offeredSaveName, "");

        exec("ALTER TABLE ProgramAway RENAME TO Program");
        // Clearing the conditions runs the report again, which is also the way back once the table
        // has its name again.
        viewer->menuDisFillter->trigger();
        QVERIFY(viewer->isQueryOpen());
        QCOMPARE(viewer->dspCnt->text(), "2");
        QCOMPARE(viewer->ListBox1->count(), 0);
    }

    void sortShowsItsColumnAndOrder()
    {
        addMembers();
        auto viewer = openViewer(101);
        selectCell(*viewer, 1, "Name");
        // Sorting runs the report again in the new order, so the cell has to be selected anew
        // before the next command.
        viewer->menuUpSort->trigger();
        QCOMPARE(items(viewer->ListBox2), QStringList{"오름차순 정렬 : 성명"});
        QCOMPARE(column(*viewer, "Name"), (QStringList{"김철수", "박민수", "이영희"}));
        QVERIFY(viewer->DBGrid->horizontalHeader()->isSortIndicatorShown());
        selectCell(*viewer, 0, "Name");
        viewer->menuDownSort->trigger();
        // One line, not two: the new sort takes the place of the one before.
        QCOMPARE(items(viewer->ListBox2), QStringList{"내림차순 정렬 : 성명"});
        QCOMPARE(column(*viewer, "Name"), (QStringList{"이영희", "박민수", "김철수"}));

        // A sum report shows the sort and keeps its own order.
        exec("INSERT INTO Inout (GDate, Gono, Name, OutPay, Gjong) VALUES "
             "('2024-05-02', '00001', '김철수', 3000, '매출'), ('2024-05-03', '00003', '박민수', 1000, "
             "'매출')");
        ReportState state;
        state.code = 106;
        state.startDate = "2024-05-01";
        state.endDate = "2024-05-31";
        TFrmAnalyze sums(nullptr, state);
        QVERIFY(sums.RunReport());
        // This viewer is not shown; setting the current cell and calling the slot is enough to
        // sort.
        sums.DBGrid->setCurrentIndex(sums.model()->index(0, sums.model()->fieldIndex("Name")));
        sums.menuDownSortClick();
        QCOMPARE(items(sums.ListBox2), QStringList{"내림차순 정렬 : 성명"});
        QCOMPARE(column(sums, "Gono"), (QStringList{"00003", "00001"}));
    }

    void layoutIsSavedOnCloseAndRestoredOnOpen()
    {
        addMembers();
        const QString settings = AppFolders::settingsPath();
        // The settings file may be there already, in which case its presence says nothing about
        // the viewer.
        const bool hadSettings = QFile::exists(settings);
        auto viewer = openViewer(101);
        if (!hadSettings)
            QVERIFY(!QFile::exists(settings)); // reading never makes the file
        const int name = columnOf(*viewer, "Name");
        const int gono = columnOf(*viewer, "Gono");
        selectCell(*viewer, 0, "Name");
        viewer->menuFieldHide->trigger();
        QVERIFY(viewer->DBGrid->isColumnHidden(name));
        // The current cell moves to a column still in view, so the next command does not act on
        // the hidden one.
        QVERIFY(!viewer->DBGrid->isColumnHidden(viewer->DBGrid->currentIndex().column()));
        // With nothing saved yet, a re-run brings the column back.
        viewer->menuUpSort->trigger();
        QVERIFY(!viewer->DBGrid->isColumnHidden(name));
        selectCell(*viewer, 0, "Name");
        viewer->menuFieldHide->trigger();
        viewer->DBGrid->setColumnWidth(gono, 140);
        // moveSection() takes places on screen, so the model's column is turned into its present
        // place first.
        viewer->DBGrid->horizontalHeader()->moveSection(viewer->DBGrid->horizontalHeader()->visualIndex(gono),
                                                        5);
        // The layout is written when the window closes, so the hidden column, the width and the
        // move have to come before this.
        viewer->btnQuit->click();

        const IniFile ini(settings);
        // The section is "A" followed by the report's title, with one key per field. Each value
        // has seven parts; counted from 0, part 1 is the width and part 3 tells whether the column
        // is shown.
        const QStringList parts = ini.readString("A회원 등록 현황", "DBGrid.Name").split(',');
        QCOMPARE(parts.size(), 7);
        QCOMPARE(parts[3], "0");
        QCOMPARE(ini.readString("A회원 등록 현황", "DBGrid.Gono").section(',', 1, 1), "140");
        QVERIFY(!ini.hasKey("A회원 등록 현황", "DBGrid.No")); // a hidden field has no column

        // A second viewer on the same report reads the section just written; it is given nothing
        // else of the first one's layout.
        auto again = openViewer(101);
        QVERIFY(again->DBGrid->isColumnHidden(name));
        QCOMPARE(again->DBGrid->columnWidth(gono), 140);
        QCOMPARE(again->DBGrid->horizontalHeader()->visualIndex(gono), 5);
        // Restored after every re-run too.
        again->menuUpSort->trigger();
        QVERIFY(again->DBGrid->isColumnHidden(name));
        again->menuFieldView->trigger();
        QVERIFY(!again->DBGrid->isColumnHidden(name));
        // Showing hidden fields again brings back those hidden by the user; fields the report
        // itself keeps hidden stay so.
        QVERIFY(again->DBGrid->isColumnHidden(columnOf(*again, "Memo")));
    }

    void ctrlEnterEditsTheMemberOfReport101()
    {
        addMembers();
        auto viewer = openViewer(101);
        showActive(viewer.get());
        selectCell(*viewer, 1, "Name");
        // Set up before the key press below, which comes back after the member form is closed.
        onNextModal<members::TFrmGoInput>([](members::TFrmGoInput &form) {
            QCOMPARE(form.edtGono->text(), "00002");
            form.edtName->setText("이영수");
            form.btnOkClick();
        });
        QTest::keyClick(viewer->DBGrid, Qt::Key_Return, Qt::ControlModifier);
        // The same member's row of the new result (the same place on a file;
        // a server may list the changed row last).
        const int row = viewer->DBGrid->currentIndex().row();
        QCOMPARE(cell(*viewer, row, "Gono"), "00002");
        QCOMPARE(cell(*viewer, row, "Name"), "이영수");
        if (!TestAppDir::onServer())
            QCOMPARE(row, 1);

        auto owing = openViewer(102);
        showActive(owing.get());
        // Report 102 lists members too, but the key opens the member form on report 101 alone of
        // these two.
        selectCell(*owing, 0, "Name");
        QVERIFY(!opensModal([&] { QTest::keyClick(owing->DBGrid, Qt::Key_Return, Qt::ControlModifier); }));
    }

    void popupMenuFromMouseAndKeyboard()
    {
        addMembers();
        auto viewer = openViewer(101);
        showActive(viewer.get());
        QStringList texts;
        // actions() gives the top level of the menu, so the two sort directions don't appear here
        // under their own texts.
        for (const QAction *action : viewer->PopupMenu->actions())
            texts << action->text();
        QCOMPARE(texts, (QStringList{"조건지정", "조건 해제", "자료정렬", "선택필드 숨기기",
                                     "숨긴필드 보이기", "발송"}));
        QVERIFY(viewer->menuMessage->isEnabled());
        QVERIFY(viewer->menuSendEmail->isEnabled());
        QVERIFY(viewer->menuPrnLabel->isEnabled());
        // The two usual keyboard ways to a context menu, the menu key and Shift+F10.
        for (const auto &[key, modifiers] :
             {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
            QTest::keyClick(viewer->DBGrid, key, modifiers);
            // Retried for a while, as the menu may come up a little after the key press; it is
            // closed again so the next key starts without it.
            QTRY_VERIFY(viewer->PopupMenu->isVisible());
            viewer->PopupMenu->close();
        }
    }

    void exportFileNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("extension added") << "members"
                                         << "members.csv";
        QTest::newRow("extension in capitals") << "members.CSV"
                                               << "members.CSV";
        // A foreign extension is taken as part of the name and kept, with .csv added behind it.
        QTest::newRow("another extension") << "members.txt"
                                           << "members.txt.csv";
    }
    void exportFileNames()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        addMembers();
        auto viewer = openViewer(101);
        // The answer has to be in place before the click, because the save asks for the file name
        // at once.
        m_messages->answerSaveFile(m_dir->file(typed), 1);
        viewer->btnSave->click();
        QVERIFY2(m_messages->offeredSaveName.endsWith('/'),
                 qPrintable(m_messages->offeredSaveName)); // no name
        QFile file(m_dir->file(written));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(written));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains("회원번호"));
        // The file gets the plain number, without the separators the grid shows.
        QVERIFY(text.contains("1500000"));
        // Hidden fields are left out of the file as they are out of the grid.
        QVERIFY(!text.contains("Memo", Qt::CaseInsensitive));
    }

    // "우편라벨 인쇄", "메세지 발송" and the button "메세지" open their window
    // only on a member report's mailing list with rows.
    void sendItemsOpenOnlyWithRows_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("labels") << "menuPrnLabel";
        QTest::newRow("messages") << "menuMessage";
        QTest::newRow("message button") << "btnMessage";
    }
    void sendItemsOpenOnlyWithRows()
    {
        QFETCH(QString, item);
        const auto send = [&item](TFrmAnalyze &viewer) {
            // The data rows give object names. A button is looked for first; if there is none of
            // that name, it has to be a menu action.
            if (auto *button = viewer.findChild<QPushButton *>(item))
                button->click();
            else
                viewer.findChild<QAction *>(item)->trigger();
        };
        addMembers();
        auto viewer = openViewer(102);
        // Both members of report 102 take mail, so its mailing list has rows and the window opens.
        QVERIFY(opensModal([&] { send(*viewer); }));

        // Only 이영희, who takes no mail: no one to send to.
        auto members = openViewer(101);
        selectCell(*members, 1, "Name");
        onNextModal<TFrmFillter>([](TFrmFillter &dialog) {
            dialog.edtEnd->setText("이영희");
            dialog.btnOk->click();
        });
        members->menuFillter->trigger();
        // The grid does show a row here; what is empty is the mailing list, and that is what
        // decides.
        QCOMPARE(members->dspCnt->text(), "1");
        QVERIFY(!opensModal([&] { send(*members); }));

        // A report that is no member list has no mailing list.
        exec("INSERT INTO Program (ProgramCode, ProgramName, Pay) VALUES ('P01', '요가', 80000)");
        auto programs = openViewer(201);
        // A list of programs gives no addresses, so opening the mailing list fails and the sending
        // items do nothing.
        QVERIFY(!programs->OpenMailingList());
        QVERIFY(!opensModal([&] { send(*programs); }));
    }

    // The grid's model reads windows of the result: random and sequential
    // reads give the rows of their place, and an export gets every row; so
    // too when it counts the rows by reading them (a sum report), with the
    // rows past those it keeps from that reading.
    void modelReadsWindowsOfALargeResult_data()
    {
        QTest::addColumn<QString>("countSql");
        QTest::newRow("count statement") << "SELECT COUNT(*) FROM Visit";
        QTest::newRow("counted by reading") << QString();
    }
    void modelReadsWindowsOfALargeResult()
    {
        QFETCH(QString, countSql);
        constexpr int Rows = 17000; // more than one reading keeps
        // Row i gets Incount i, so in descending order row r has to hold 17000 - r; each cell
        // tells by its value whether it was read from the right place.
        exec(QString(
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                 "INSERT INTO Visit (Gono, InDate, Incount) SELECT CAST(i AS TEXT), '2024-05-01', i FROM n")
                 .arg(Rows));
        StatementModel model;
        QString error;
        QVERIFY2(model.open(TDm::ConnectionName, "SELECT Gono, Incount FROM Visit ORDER BY Incount DESC",
                            countSql, {}, &error),
                 qPrintable(error));
        // Watches the model while it is read and reports broken index or row-count rules as test
        // failures.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), Rows);
        // Jumps back and forth over the result, with neighbouring rows read in falling order; row
        // 700, for example, has to give 16300.
        for (const int row : {Rows - 1, 0, 700, 513, 512, 1024, 3, 16384, 16383})
            QCOMPARE(model.index(row, 1).data(Qt::EditRole).toInt(), Rows - row);
        // Without the edit role the model gives the display text, with its separator.
        QCOMPARE(model.index(0, 1).data().toString(), "17,000");
        for (int row = 0; row < model.rowCount(); ++row)
            QCOMPARE(model.index(row, 0).data().toString(), QString::number(Rows - row));

        QTableView grid;
        grid.setModel(&model);
        // The name has no extension, so the file read below is visits.csv.
        m_messages->answerSaveFile(m_dir->file("visits"), 1);
        exportGrid(nullptr, &grid, {});
        QFile file(m_dir->file("visits.csv"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // One line for the titles and one for each of the 17000 rows, although the grid was never
        // scrolled through them.
        QCOMPARE(file.readAll().count('\n'), Rows + 1);

        // Opened again on a model that still holds the earlier result: after the refusal none of
        // the old rows may be left.
        QVERIFY(!model.open(TDm::ConnectionName, "SELECT Gono FROM NoSuchTable",
                            countSql.isEmpty() ? QString() : "SELECT COUNT(*) FROM NoSuchTable", {}, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!model.isOpen());
        QCOMPARE(model.rowCount(), 0);
    }

private:
    std::unique_ptr<TestAppDir> m_dir;
    std::unique_ptr<ScriptedMessages> m_messages;
};

QTEST_MAIN(TestReportViewer)
#include "test_report_viewer.moc"
