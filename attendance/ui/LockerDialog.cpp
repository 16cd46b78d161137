/*
 * Edits one locker row in a modal dialog, either to rent the locker out or to change or end its
 * rental. rentOut and editRental put the row in edit state, fill the date boxes and give run the
 * captions and handlers of the two buttons. A handler first stores the boxes in the row and then
 * calls the matching locker function. When that function refuses, the dialog stays open for
 * another try.
 */
#include "attendance/ui/LockerDialog.h"

#include "app/core/Clock.h"
#include "app/core/DataTable.h"
#include "app/core/TDm.h"
#include "app/ui/DateBox.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/MoneyBox.h"
#include "app/ui/Msg.h"
#include "attendance/core/Lockers.h"
#include "sales/ui/BoxNumbers.h"
#include "sales/ui/DeskForms.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace app;

namespace attendance {

LockerDialog::LockerDialog(DataTable *lockers, const LockerBank &bank, const QString &caption,
                           QWidget *parent)
    : EntryForm(lockers, parent), m_bank(bank), m_binder(lockers)
{
    setWindowTitle(caption);
    edtRacaNo = sales::readOnlyBox(this);
    edtGono = sales::readOnlyBox(this);
    edtName = sales::readOnlyBox(this);
    dtStart = new DateBox(this);
    dtEnd = new DateBox(this);
    edtPay = new MoneyBox(this);
    edtPrePay = new MoneyBox(this);
    btnLeft = new QPushButton(this);
    btnRight = new QPushButton(this);

    auto *form = new QFormLayout(this);
    form->addRow("라카번호", edtRacaNo);
    form->addRow("회원번호", edtGono);
    form->addRow("회원성명", edtName);
    form->addRow("대여시작", dtStart);
    form->addRow("대여만료", dtEnd);
    form->addRow("대여료", edtPay);
    form->addRow("보증금", edtPrePay);
    form->addRow(sales::okCancelRow(btnLeft, btnRight));

    // The date boxes are not bound: rentOut and editRental fill them, and their texts reach the
    // locker functions as arguments.
    m_binder.bind(edtRacaNo, "RacaNo");
    m_binder.bind(edtGono, "Gono");
    m_binder.bind(edtName, "Name");
    m_binder.bind(edtPay, "Pay");
    m_binder.bind(edtPrePay, "prePay");
    KeyboardFilter::install(this);
}

bool LockerDialog::rentOut(const QString &start, const QString &end)
{
    QString error;
    if (!startRental(table(), *Dm->DbGomast, &error)) {
        Msg::error(parentWidget(), error);
        return false;
    }
    // startRental sets no dates, so the period proposed by the caller goes straight into the
    // boxes.
    dtStart->setText(start.trimmed());
    dtEnd->setText(end.trimmed());
    return run("부여", &LockerDialog::btnAssignClick, "취소", &LockerDialog::reject);
}

bool LockerDialog::editRental()
{
    if (!startEdit(parentWidget(), table()))
        return false;
    dtStart->setText(table()->text("sDate"));
    dtEnd->setText(table()->text("eDate"));
    return run("회수", &LockerDialog::btnReleaseClick, "변경", &LockerDialog::btnChangeClick);
}

// The buttons are connected on each call, so a dialog object is good for one run; a second would
// add its handlers to those of the first.
bool LockerDialog::run(const QString &left, void (LockerDialog::*leftClick)(), const QString &right,
                       void (LockerDialog::*rightClick)())
{
    btnLeft->setText(left);
    btnRight->setText(right);
    connect(btnLeft, &QPushButton::clicked, this, leftClick);
    connect(btnRight, &QPushButton::clicked, this, rightClick);
    // Loaded only now, when the row already holds the values set at the start of the edit.
    m_binder.load();
    dtStart->setFocus();
    return exec() == QDialog::Accepted;
}

// The amounts are checked before anything is stored, so a text that is no number does not reach
// the row. Only the edited row changes here; the locker functions write it to the database.
bool LockerDialog::stored()
{
    if (!sales::allNumbers(this, {{edtPay, "대여료"}, {edtPrePay, "보증금"}}))
        return false;
    QString error;
    if (m_binder.store(&error))
        return true;
    Msg::warning(this, error);
    return false;
}

void LockerDialog::btnAssignClick()
{
    QString error;
    if (!stored())
        return;
    if (!assignLocker(m_bank, table(), Dm->DbGomast, dtStart->text(), dtEnd->text(), Clock::now(), &error)) {
        Msg::warning(this, error);
        return;
    }
    accept();
}

void LockerDialog::btnReleaseClick()
{
    QString error;
    if (!stored())
        return;
    const std::optional<bool> holderFound = holderIsMember(*table(), &error);
    // An empty optional means the query failed, which must not be taken for a missing member.
    if (!holderFound) {
        Msg::error(this, error);
        return;
    }
    // Answering no gives up the release and closes the dialog. Answering yes goes on to
    // releaseLocker, which finds out again for itself whether the holder exists and books a refund
    // only if so.
    if (!*holderFound && !Msg::warningQuestion(this, "고객을 찾을 수 없습니다.\r\n라카를 회수할까요?")) {
        reject();
        return;
    }
    if (!releaseLocker(table(), Dm->DbGomast, dtStart->text(), dtEnd->text(), Clock::now(), &error)) {
        Msg::warning(this, error);
        return;
    }
    accept();
}

void LockerDialog::btnChangeClick()
{
    QString error;
    if (!stored())
        return;
    // No time is passed, unlike in the other two actions, because a change writes no history row.
    if (!changeLocker(table(), Dm->DbGomast, dtStart->text(), dtEnd->text(), &error)) {
        Msg::warning(this, error);
        return;
    }
    accept();
}

} // namespace attendance
