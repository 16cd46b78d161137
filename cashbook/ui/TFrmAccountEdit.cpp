/*
 * Edits one stored entry in a modal dialog beside the list of account codes. editEntry reads the
 * entry by its No2, opens the form on it and reports whether it was saved. Typing a code moves the
 * list, and picking a row there fills in code and name and moves on to the description. Saving
 * turns the boxes into an Entry and passes it with the kept No2 to changeEntry, whose progress
 * drives the bar at the bottom.
 */
#include "cashbook/ui/TFrmAccountEdit.h"

#include "app/core/TDm.h"
#include "app/ui/DateBox.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/MoneyBox.h"
#include "app/ui/Msg.h"
#include "cashbook/core/AccountCodes.h"
#include "cashbook/core/CashBook.h"
#include "cashbook/core/EntryInput.h"
#include "cashbook/ui/AccountCodeList.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace app;

namespace cashbook {

TFrmAccountEdit::TFrmAccountEdit(qint64 no2, const Entry &entry, QWidget *parent)
    : QDialog(parent), m_no2(no2)
{
    setWindowTitle("출납 수정");
    edtDate = new DateBox(this);
    edtDate->setObjectName("GDate");
    edtCode = new QLineEdit(this);
    edtCode->setObjectName("GaejungCode");
    edtCode->setMaxLength(4);
    edtName = new QLineEdit(this);
    edtName->setObjectName("GaejungName");
    // The name comes from the stored entry or from a picked list row, not from typing.
    edtName->setReadOnly(true);
    edtText = new QLineEdit(this);
    edtText->setObjectName("InOutText");
    // As wide as the stored description, so nothing typed is cut when it is saved.
    edtText->setMaxLength(30);
    edtIncome = new MoneyBox(this);
    edtIncome->setObjectName("Inpay");
    edtExpense = new MoneyBox(this);
    edtExpense->setObjectName("Outpay");
    btnOk = new QPushButton("저장", this);
    btnOk->setObjectName("btnOk");
    btnCancel = new QPushButton("취 소", this);
    btnCancel->setObjectName("btnCancel");
    // Enter moves between the boxes here, so neither button may take it as its default key.
    btnOk->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    DBGrid1 = new AccountCodeList(this);
    DBGrid1->setObjectName("DBGrid1");
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setAccessibleName("진행");
    ProgressBar1->setValue(0);

    auto *boxes = new QFormLayout;
    boxes->addRow("월  일", edtDate);
    boxes->addRow("계정코드", edtCode);
    boxes->addRow("계정명", edtName);
    boxes->addRow("입출금내용", edtText);
    boxes->addRow("수입금액", edtIncome);
    boxes->addRow("지출금액", edtExpense);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    boxes->addRow(buttons);
    auto *sides = new QHBoxLayout;
    sides->addLayout(boxes);
    sides->addWidget(DBGrid1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(sides);
    layout->addWidget(ProgressBar1);

    installKeys();
    // Connected first, so the list follows the entry's code as it is filled in.
    connect(edtCode, &QLineEdit::textChanged, this, &TFrmAccountEdit::edtCodeChange);
    connect(DBGrid1, &AccountCodeList::picked, this, &TFrmAccountEdit::DBGrid1DblClick);
    connect(btnOk, &QPushButton::clicked, this, &TFrmAccountEdit::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmAccountEdit::btnCancelClick);

    edtDate->setText(entry.date);
    // This fires edtCodeChange, which only moves the list, so the stored name set next is not
    // replaced by the name on the list's row.
    edtCode->setText(entry.code);
    edtName->setText(entry.name);
    edtText->setText(entry.text);
    edtIncome->setValue(entry.income);
    edtExpense->setValue(entry.expense);
    edtCode->setFocus();
    resize(720, 380);
}

// False covers a failed read, a missing entry and a cancelled form alike; of these only the failed
// read shows a message here.
bool TFrmAccountEdit::editEntry(QWidget *parent, qint64 no2)
{
    Entry entry;
    bool found = false;
    QString error;
    if (!readEntry(TDm::ConnectionName, no2, &entry, &found, &error)) {
        Msg::error(parent, error);
        return false;
    }
    if (!found)
        return false;
    TFrmAccountEdit form(no2, entry, parent);
    return form.exec() == QDialog::Accepted;
}

void TFrmAccountEdit::installKeys()
{
    // Installed after the common moves, so these keys come first.
    KeyboardFilter::install(this);
    // Enter in the code box goes to the list, where the account is confirmed by picking its row;
    // DBGrid1DblClick then carries the focus on to the description.
    const auto toList = [this] { DBGrid1->setFocus(Qt::TabFocusReason); };
    KeyboardFilter::installKeys(edtCode, {{Qt::Key_Return, toList}, {Qt::Key_Enter, toList}});
    // The list's current row decides the side: an account marked "지출" leads to the expense box and
    // anything else to the income box. It is looked up at each key press, so it follows the list.
    const auto toAmount = [this] {
        (DBGrid1->inorOut() == "지출" ? edtExpense : edtIncome)->setFocus(Qt::TabFocusReason);
    };
    KeyboardFilter::installKeys(edtText, {{Qt::Key_Return, toAmount}, {Qt::Key_Enter, toAmount}});
}

void TFrmAccountEdit::edtCodeChange()
{
    // Text that gives no account code, as when the box yields none while being retyped, leaves the
    // list where it is.
    if (const std::optional<QString> code = typedAccountCode(edtCode->text()))
        DBGrid1->moveToCodeAtOrAbove(*code);
}

void TFrmAccountEdit::DBGrid1DblClick()
{
    // Changing the code fires edtCodeChange, so the list has already followed the new code when
    // the name is read from its current row.
    edtCode->setText(DBGrid1->code());
    edtName->setText(DBGrid1->name());
    edtText->setFocus(Qt::TabFocusReason);
}

void TFrmAccountEdit::btnOkClick()
{
    // A typed number is stored as the code it means, so "7" and "0007" file under one account.
    if (const std::optional<QString> code = typedAccountCode(edtCode->text()))
        edtCode->setText(*code);
    QString error;
    // entryFromBoxes returns no entry when it refuses the input and gives the reason in error; the
    // form then stays open with the boxes as typed.
    const std::optional<Entry> entry =
        entryFromBoxes({edtDate->text(), edtCode->text(), edtName->text(), edtText->text(),
                        edtIncome->number(), edtExpense->number()},
                       &error);
    if (!entry) {
        Msg::warning(this, error);
        return;
    }
    bool found = false;
    // The save blocks the event loop, so repaint draws the bar at once where an ordinary update
    // would wait until the end. The range goes first so that the value falls inside it, and both
    // are capped to what an int holds.
    const Progress progress = [this](qint64 done, qint64 total) {
        ProgressBar1->setRange(0, int(qMin<qint64>(total, INT_MAX)));
        ProgressBar1->setValue(int(qMin<qint64>(done, INT_MAX)));
        ProgressBar1->repaint();
    };
    // The boxes do not hold the entry's number, so m_no2 from the constructor says which entry is
    // changed. A failure keeps the form open for another try.
    if (!changeEntry(TDm::ConnectionName, m_no2, *entry, progress, &found, &error)) {
        Msg::error(this, error);
        return;
    }
    // The call can succeed without finding the entry. Nothing is left to save to then, so the form
    // closes as a cancel.
    if (!found) {
        Msg::warning(this, "이 출납내용은 다른 자리에서 삭제되어 저장할 수 없습니다.");
        reject();
        return;
    }
    accept();
}

} // namespace cashbook
