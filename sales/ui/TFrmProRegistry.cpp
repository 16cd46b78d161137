/*
 * Enters or changes one program registration of a member in Dm->DbRegistry. appendNew and
 * editCurrent prepare the row, and the constructor loads it into the boxes. Enter drives the
 * entry: it opens the floating lists of programs and trainers, proposes the end date and works out
 * the balance. A pick writes to the row first, and the boxes are then refreshed from it. Dates and
 * times are not bound, so they are loaded by hand and given to the save as text.
 */
#include "sales/ui/TFrmProRegistry.h"

#include "app/core/Clock.h"
#include "app/core/DateTexts.h"
#include "app/core/TDm.h"
#include "app/ui/DateBox.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/MoneyBox.h"
#include "app/ui/Msg.h"
#include "sales/core/LedgerKinds.h"
#include "sales/core/Registrations.h"
#include "sales/ui/BoxNumbers.h"
#include "sales/ui/DeskForms.h"
#include "sales/ui/PickList.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace app;

namespace sales {

namespace {
// The hint texts carry Windows line ends; a label needs only the line feed.
QString note(const char *text)
{
    return QString::fromUtf8(text).replace("\r\n", "\n");
}

QLineEdit *timeBox(QWidget *parent, const QString &name)
{
    auto *box = new QLineEdit(parent);
    // The first hour digit may be left out, while the others are required for a complete time. The
    // colon belongs to the mask, so an untouched box reads as ":" and not as empty text.
    box->setInputMask("09:99;_");
    box->setMaxLength(5);
    box->setAccessibleName(name);
    box->setMaximumWidth(70);
    return box;
}
} // namespace

TFrmProRegistry::TFrmProRegistry(const QString &caption, QWidget *parent)
    : EntryForm(Dm->DbRegistry, parent), m_binder(Dm->DbRegistry)
{
    DataTable *registration = Dm->DbRegistry;
    setWindowTitle(caption);
    edtGono = new QLineEdit(this);
    edtGono->setReadOnly(true);
    edtGono->setFocusPolicy(Qt::NoFocus);
    dtGDate = new DateBox(this);
    dtGDate->setFocusPolicy(Qt::ClickFocus);
    DBEdit3 = new QLineEdit(this);
    DBEdit3->setReadOnly(true);
    DBEdit4 = new QLineEdit(this);
    sDate = new DateBox(this);
    eDate = new DateBox(this);
    edtStartTime = timeBox(this, "이용시간 시작");
    edtEndTime = timeBox(this, "이용시간 종료");
    edtOutpay = new MoneyBox(this);
    cbPayGubun = payKinds(this, {PaidInCash, PaidByCard});
    DBEdit6 = new MoneyBox(this);
    edtMiPay = new MoneyBox(this);
    btnOk = new QPushButton("적용", this);
    btnCancel = new QPushButton("취소", this);
    btnOk->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    // Known by the fields they fill, as the bound boxes are.
    dtGDate->setObjectName("GDate");
    sDate->setObjectName("StartDate");
    eDate->setObjectName("EndDate");
    edtStartTime->setObjectName("StartTime");
    edtEndTime->setObjectName("EndTime");
    sDate->setAccessibleName("기간시작일");
    eDate->setAccessibleName("기간만료일");
    DBEdit6->setAccessibleName("입금액");

    auto *grid = new QGridLayout(this);
    int row = 0;
    // A row takes either a second box or a hint beside the first box, as both start in column 2.
    // The hint spans two columns to make room for its longer text.
    auto addRow = [&](const QString &label, QWidget *first, QWidget *second = nullptr,
                      const QString &hint = {}) {
        auto *caption = new QLabel(label, this);
        caption->setBuddy(first);
        grid->addWidget(caption, row, 0);
        grid->addWidget(first, row, 1);
        if (second)
            grid->addWidget(second, row, 2);
        if (!hint.isEmpty())
            grid->addWidget(new QLabel(hint, this), row, 2, 1, 2);
        ++row;
    };
    addRow("회원번호", edtGono);
    addRow("등 록 일", dtGDate);
    addRow("프로그램", DBEdit3, nullptr,
           note("<-- 공백상태에서 엔터하면\r\n      프로그램을 선택할 수 있습니다."));
    addRow("트레이너", DBEdit4, nullptr,
           note("<-- 공백상태에서 엔터하면\r\n      담당 트레이너를 선택할 수 있습니다."));
    addRow("유효기간", sDate, eDate);
    addRow("이용시간", edtStartTime, edtEndTime);
    addRow("금액", edtOutpay);
    addRow("입금액", cbPayGubun, DBEdit6);
    addRow("잔금", edtMiPay);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    // The counter now stands one past the last row, which puts the buttons at the bottom across
    // all four columns.
    grid->addLayout(buttons, row, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    m_binder.bind(DBEdit3, "ProgramName");
    m_binder.bind(DBEdit4, "DamdangName");
    m_binder.bind(edtOutpay, "Outpay");
    m_binder.bind(cbPayGubun, "PayGubun");
    m_binder.bind(DBEdit6, "InPay");
    m_binder.bind(edtMiPay, "MiPay");
    m_binder.load();
    // Number and name share this one box, so it can't be bound to a single field. The date and
    // time boxes below are filled the same way and must be matched by the texts passed on in
    // btnOkClick.
    edtGono->setText(registration->text("Gono") + "  " + registration->text("Name"));
    dtGDate->setText(registration->text("GDate"));
    sDate->setText(registration->text("StartDate"));
    eDate->setText(registration->text("EndDate"));
    edtStartTime->setText(registration->text("StartTime"));
    edtEndTime->setText(registration->text("EndTime"));
    KeyboardFilter::install(this);

    // The lists float over the dialog, outside its layout and its Enter order.
    DBGrid1 = new PickList(Dm->DsProgram, this, [this] { DBGrid1Pick(); });
    DBGrid2 = new PickList(Dm->DsDamdang, this, [this] { DBGrid2Pick(); });
    DBGrid2->showFields({"DamdangNo", "DamdangName"});
    // Seen before the dialog's keys: Enter here opens a list or acts before moving on.
    for (QWidget *box : {static_cast<QWidget *>(DBEdit3), static_cast<QWidget *>(DBEdit4),
                         static_cast<QWidget *>(sDate), static_cast<QWidget *>(DBEdit6)})
        box->installEventFilter(this);
    // A date chosen with the mouse sends no Enter key, so the proposal needs this second way in.
    connect(sDate, &DateBox::datePicked, this, &TFrmProRegistry::proposeEndDate);
    connect(btnOk, &QPushButton::clicked, this, &TFrmProRegistry::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    DBEdit3->setFocus();
}

bool TFrmProRegistry::appendNew(QWidget *parent)
{
    QString error;
    // Prepares the row from the member table and today's date. The form comes after it, since its
    // constructor loads that row.
    if (!appendRegistration(Dm->DbRegistry, *Dm->DbGomast, Clock::today(), &error)) {
        Msg::error(parent, error);
        return false;
    }
    TFrmProRegistry form("프로그램 등록", parent);
    return form.exec() == QDialog::Accepted;
}

bool TFrmProRegistry::editCurrent(QWidget *parent)
{
    if (!startEdit(parent, Dm->DbRegistry))
        return false;
    TFrmProRegistry form("등록 내용 수정", parent);
    return form.exec() == QDialog::Accepted;
}

// Acts on Enter alone. Returning true swallows the key, which holds the focus where this method
// put it; returning false lets the key go on, so the usual step to the next box follows.
bool TFrmProRegistry::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return EntryForm::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    if (watched == DBEdit3) {
        // Puts the list on the program already shown, so a change starts from there. The list
        // opens whether or not that name is found.
        Dm->DbProgram->locate("ProgramName", DBEdit3->text());
        DBGrid1->showUnder(DBEdit3);
        return true;
    }
    // The trainer's name can also be typed, so Enter opens the list only on a blank box. The
    // program box is read-only and always opens its list.
    if (watched == DBEdit4 && DBEdit4->text().trimmed().isEmpty()) {
        DBGrid2->showUnder(DBEdit4);
        return true;
    }
    // There is no return here: the end date is filled in and Enter then moves on as usual.
    if (watched == sDate)
        proposeEndDate();
    if (watched == DBEdit6)
        return !DBEdit6Enter(); // a refused amount keeps the focus on its box
    return false;
}

void TFrmProRegistry::DBGrid1Pick()
{
    DataTable *registration = Dm->DbRegistry;
    // Nothing was taken over, so the list closes and the boxes keep their values.
    if (!pickProgram(registration, *Dm->DbProgram)) {
        DBGrid1->hideToBox();
        return;
    }
    // Copies only the program name and the two amounts from the row. Loading the whole binder
    // would also replace a trainer's name that was typed but not yet stored.
    DBEdit3->setText(registration->text("ProgramName"));
    edtOutpay->setValue(registration->number("Outpay"));
    DBEdit6->setValue(registration->number("InPay"));
    DBGrid1->hide();
    DBEdit4->setFocus();
}

void TFrmProRegistry::DBGrid2Pick()
{
    DataTable *registration = Dm->DbRegistry;
    // Works as the program pick does, but copies only the name and leads on to the start date.
    if (!pickTrainer(registration, *Dm->DbDamdang)) {
        DBGrid2->hideToBox();
        return;
    }
    DBEdit4->setText(registration->text("DamdangName"));
    DBGrid2->hide();
    sDate->setFocus();
}

void TFrmProRegistry::proposeEndDate()
{
    // A half-typed date proposes nothing and leaves the end date alone.
    if (!IsDateText(sDate->text()))
        return;
    // The length in months comes from the registration row, with any fraction cut off. The result
    // replaces an end date typed earlier, so a different one has to be entered after the start
    // date.
    const int months = int(Dm->DbRegistry->number("ProgramTime"));
    eDate->setDate(periodEndDate(dateFromText(sDate->text()), months));
}

// Tells the event filter whether Enter may move on. A charge of 100000 with 60000 paid leaves a
// balance of 40000, while an amount that is not a number leaves the balance box unchanged.
bool TFrmProRegistry::DBEdit6Enter()
{
    const std::optional<double> charged = numberIn(this, edtOutpay, "금액");
    if (!charged)
        return false;
    const std::optional<double> paid = numberIn(this, DBEdit6, "입금액");
    if (!paid)
        return false;
    edtMiPay->setValue(*charged - *paid);
    return true;
}

void TFrmProRegistry::btnOkClick()
{
    // Checked before anything is written, so a bad amount can't leave the row half filled.
    if (!allNumbers(this, {{edtOutpay, "금액"}, {DBEdit6, "입금액"}, {edtMiPay, "잔금"}}))
        return;
    QString error;
    // The bound boxes go into the row first, as the save works on that row. The five texts in
    // braces are matched by position: registration date, start, end, then the two times. A failure
    // in either step keeps the dialog open with the entries intact.
    if (!m_binder.store(&error) || !saveRegistration(Dm->DbRegistry, Dm->DbGomast,
                                                     {dtGDate->text(), sDate->text(), eDate->text(),
                                                      edtStartTime->text(), edtEndTime->text()},
                                                     Clock::today(), &error)) {
        Msg::error(this, error);
        return;
    }
    accept();
}

} // namespace sales
