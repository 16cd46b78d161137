/*
 * Shows the cash book's entries for the period in two date boxes, with the period's sums below.
 * Opening the screen, searching and finishing an edit or deletion lead to listPeriod, which runs
 * the list and sums queries and then selects a row by position. Handlers that recompute balances
 * here pass their work to withPanel, which shows progress and reports failure, and they list again
 * afterwards. Column positions are shared: the hidden No2 column identifies the entry to edit or
 * delete.
 */
#include "cashbook/ui/TFrmAccount.h"

#include "app/core/Amounts.h"
#include "app/core/Clock.h"
#include "app/core/FreeQuery.h"
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DateBox.h"
#include "app/ui/GridExport.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/Msg.h"
#include "cashbook/ui/TFrmAcDelete.h"
#include "cashbook/ui/TFrmAccountEdit.h"
#include "cashbook/ui/TFrmAccountInPut.h"
#include "cashbook/ui/TFrmAccountPrint.h"
#include "cashbook/ui/TFrmGaejung.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

using namespace app;

namespace cashbook {

namespace {

// In the order of the query's columns from FirstShownColumn on: title i heads column 2 + i, so
// "월일" is column 2 and "잔 액" column 8. A change to the query's columns must be matched here.
const QStringList Titles{"월일", "코드", "계정명", "출납 내용", "수입 금액", "지출 금액", "잔 액"};
constexpr int FirstShownColumn = 2; // No and No2 come first and stay hidden
constexpr int No2Column = 1;

// Adds a caption and its value to the row and returns only the value label, which listPeriod fills
// later. Both labels belong to parent.
QLabel *sumLabel(QWidget *parent, const QString &caption, const QString &colour, QHBoxLayout *row)
{
    auto *name = new QLabel(caption, parent);
    auto *value = new QLabel(parent);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setMinimumWidth(130);
    value->setStyleSheet("color: " + colour + "; font-weight: bold;");
    value->setAccessibleName(caption);
    name->setBuddy(value);
    row->addWidget(name);
    row->addWidget(value);
    return value;
}

} // namespace

TFrmAccount::TFrmAccount(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("금전출납부");
    sDate = new DateBox(this);
    sDate->setAccessibleName("시작일");
    eDate = new DateBox(this);
    eDate->setAccessibleName("종료일");
    const QDate today = Clock::today();
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Wednesday goes back 2 days and a
    // Sunday 6. The first period shown is therefore the current Monday to Sunday.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    sDate->setDate(monday);
    eDate->setDate(monday.addDays(6));

    auto *top = new QHBoxLayout;
    top->addWidget(sDate);
    top->addWidget(new QLabel("~", this));
    top->addWidget(eDate);
    // Buttons appear from left to right in the order of these calls.
    const auto button = [this, top](const QString &caption, const QString &hint,
                                    void (TFrmAccount::*click)()) {
        auto *b = new QPushButton(caption, this);
        b->setToolTip(hint);
        b->setAccessibleDescription(hint);
        // Clicking a button leaves the keyboard focus where it was, so the grid's list keys go on
        // working.
        b->setFocusPolicy(Qt::NoFocus);
        top->addWidget(b);
        connect(b, &QPushButton::clicked, this, click);
        return b;
    };
    btnTerm = button("검색", "기간의 출납 내용을 봅니다.", &TFrmAccount::btnTermClick);
    top->addStretch();
    btnGaejung = button("계정", "계정코드를 관리합니다.", &TFrmAccount::btnGaejungClick);
    btnReFresh = button("고침", "잔액을 다시 계산합니다.", &TFrmAccount::btnReFreshClick);
    btnPrint = button("출력", "출납부를 인쇄합니다.", &TFrmAccount::btnPrintClick);
    btnInsert = button("추가", "출납 내용을 추가합니다.\n단축키 : INSERT", &TFrmAccount::btnInsertClick);
    btnEdit = button("수정", "선택한 출납 내용을 수정합니다.\n단축키 : Enter", &TFrmAccount::btnEditClick);
    btnDelete =
        button("삭제", "선택한 출납 내용을 삭제합니다.\n단축키 : DELETE", &TFrmAccount::btnDeleteClick);
    btnAcDelete = button("삭제", "기간을 정해 자료를 삭제합니다.", &TFrmAccount::btnAcDeleteClick);
    FlatSpeedButton1 = button("저장", "목록을 파일로 저장합니다.", &TFrmAccount::FlatSpeedButton1Click);
    btnQuit = button("닫기", "화면을 닫습니다.\n단축키 : ESC", &TFrmAccount::reject);

    m_model = new QueryModel(this);
    m_model->setFormatNumbers(true);
    DBGrid1 = new DataGrid(this);
    DBGrid1->setModel(m_model);
    DBGrid1->setAccessibleName(windowTitle());

    pnlRefresh = new QFrame(this);
    pnlRefresh->setFrameShape(QFrame::StyledPanel);
    auto *panel = new QVBoxLayout(pnlRefresh);
    panel->addWidget(new QLabel("입출금 내역을 정리중입니다.... 잠시만 기다려 주세요.......", pnlRefresh));
    barRefresh = new QProgressBar(pnlRefresh);
    barRefresh->setAccessibleName("정리 진행");
    panel->addWidget(barRefresh);
    pnlRefresh->hide();

    auto *footer = new QGroupBox("기간 입출금 합계", this);
    auto *sums = new QHBoxLayout(footer);
    lblInpay = sumLabel(footer, "수입", "blue", sums);
    lblOutpay = sumLabel(footer, "지출", "red", sums);
    lblDifference = sumLabel(footer, "차액", "green", sums);
    sums->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(pnlRefresh);
    layout->addWidget(footer);

    KeyboardFilter::install(this);
    KeyboardFilter::installListKeys(DBGrid1, {.add = [this] { btnInsertClick(); },
                                              .edit = [this] { btnEditClick(); },
                                              .remove = [this] { btnDeleteClick(); },
                                              .close = [this] { reject(); }});
    // Picking an end date lists at once; a new start date alone waits for the search button or the
    // next listing.
    connect(eDate, &DateBox::datePicked, this, [this] { btnTermClick(); });
    resize(980, 640);
    // Comes after the widgets are built, because listing writes to the model, the grid and the
    // three sum labels.
    listPeriod();
    DBGrid1->setFocus();
}

void TFrmAccount::listPeriod(int row)
{
    const QSqlDatabase db = QSqlDatabase::database(TDm::ConnectionName, false);
    QSqlQuery q(db);
    QString error;
    PeriodSums sums;
    // The qualified name is needed because the member function hides the free one. The sums are
    // read only if the list query succeeded, so error holds the first failure, and the model is
    // replaced only when both worked.
    if (!cashbook::listPeriod(q, db, sDate->text(), eDate->text(), &error) ||
        !periodSums(TDm::ConnectionName, sDate->text(), eDate->text(), &sums, &error)) {
        m_model->clear();
        Msg::error(this, error);
        return;
    }
    m_model->setQuery(std::move(q));
    // Repeated for each listing, since the model has columns to hide and title only once a query
    // is set.
    for (int c = 0; c < FirstShownColumn; ++c)
        DBGrid1->setColumnHidden(c, true);
    for (int i = 0; i < Titles.size(); ++i)
        m_model->setHeaderData(FirstShownColumn + i, Qt::Horizontal, Titles[i]);
    // Column 5, "출납 내용", takes the width the other columns leave.
    DBGrid1->horizontalHeader()->setSectionResizeMode(FirstShownColumn + 3, QHeaderView::Stretch);
    lblInpay->setText(formatAmount(sums.income));
    lblOutpay->setText(formatAmount(sums.expense));
    lblDifference->setText(formatAmount(sums.difference()));
    // The model may hold only the first part of the result, so rows are fetched just until the
    // wanted one is there: with 256 loaded and row 300 wanted, fetching goes on past 300 or to the
    // end.
    while (row >= m_model->rowCount() && m_model->canFetchMore())
        m_model->fetchMore();
    // After the last of 10 entries is deleted, row 9 becomes 8. An empty list gives -1 and nothing
    // is selected.
    row = std::min(row, m_model->rowCount() - 1);
    if (row >= 0)
        DBGrid1->selectRow(row);
}

qint64 TFrmAccount::currentNo2() const
{
    // A hidden column can still be read through the model. Without a current row the result is 0.
    const int row = DBGrid1->currentIndex().row();
    return row < 0 ? 0 : m_model->data(m_model->index(row, No2Column), Qt::EditRole).toLongLong();
}

// The action runs to its end before this returns, so callers may let it capture their local
// variables by reference.
void TFrmAccount::withPanel(const std::function<bool(const Progress &, QString *)> &action)
{
    pnlRefresh->show();
    const Progress progress = [this](qint64 done, qint64 total) {
        // The maximum is set first because QProgressBar ignores a value outside its range. Both
        // counts are capped, as the bar takes int.
        barRefresh->setMaximum(int(std::min<qint64>(total, INT_MAX)));
        barRefresh->setValue(int(std::min<qint64>(done, INT_MAX)));
        // The recomputation is one statement: the panel must be drawn before it starts.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    QString error;
    const bool done = action(progress, &error);
    // Hidden before any message, so the panel does not stay up behind the error box.
    pnlRefresh->hide();
    if (!done)
        Msg::error(this, error);
}

void TFrmAccount::btnTermClick()
{
    listPeriod();
}

void TFrmAccount::btnGaejungClick()
{
    TFrmGaejung codes(this);
    codes.exec();
}

void TFrmAccount::btnReFreshClick()
{
    withPanel([](const Progress &progress, QString *error) {
        return recomputeBalances(TDm::ConnectionName, progress, error);
    });
    listPeriod(DBGrid1->currentIndex().row());
}

void TFrmAccount::btnPrintClick()
{
    // Starts from the dates now in the boxes, even if the list has not been refreshed for them.
    TFrmAccountPrint print(this, sDate->text(), eDate->text());
    print.exec();
}

void TFrmAccount::btnInsertClick()
{
    TFrmAccountInPut::enterEntries(this, Clock::today());
    // Listed again however the dialog ended, since "계속F8" may have stored entries before it was
    // cancelled.
    listPeriod();
}

void TFrmAccount::btnEditClick()
{
    const int row = DBGrid1->currentIndex().row();
    if (row < 0 || !TFrmAccountEdit::editEntry(this, currentNo2()))
        return;
    // Returns to the same position, not the same entry: a changed date can move the entry
    // elsewhere or out of the period.
    listPeriod(row);
}

void TFrmAccount::btnDeleteClick()
{
    const int row = DBGrid1->currentIndex().row();
    if (row < 0 || !Msg::warningQuestion(this, "출납내용을 삭제합니다.\r\r정말로 삭제 할까요?"))
        return;
    // Read before the deletion and the new listing, while the current row is still the entry the
    // operator confirmed.
    const qint64 no2 = currentNo2();
    bool found = false;
    withPanel([no2, &found](const Progress &progress, QString *error) {
        return deleteEntry(TDm::ConnectionName, no2, progress, &found, error);
    });
    // The entry after the deleted one moves up into this row: deleting row 4 selects the former
    // row 5.
    listPeriod(row);
}

void TFrmAccount::btnAcDeleteClick()
{
    TFrmAcDelete dialog(this, sDate->text(), eDate->text());
    // A period deleted was recomputed with its carry-forward entry; otherwise
    // the book is brought up to date all the same.
    if (dialog.exec() != QDialog::Accepted)
        btnReFreshClick();
    else
        listPeriod();
}

void TFrmAccount::FlatSpeedButton1Click()
{
    exportGrid(this, DBGrid1, "file1");
}

} // namespace cashbook
