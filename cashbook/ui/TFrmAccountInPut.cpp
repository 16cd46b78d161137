/*
 * Takes new cash-book entries, one after another if wanted, beside the list of account codes.
 * Typing in the code box moves the list, and leaving the box takes over the code and name of the
 * row the list stands on and sets both amounts to zero. Focus then runs from the description to
 * the income or expense box, chosen by that account, and on to the continue button. Continue
 * appends the entry and readies the boxes for the next one, while save stores it and closes the
 * dialog.
 */
#include "cashbook/ui/TFrmAccountInPut.h"

#include "app/core/TDm.h"
#include "app/ui/DateBox.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/MoneyBox.h"
#include "app/ui/Msg.h"
#include "cashbook/core/AccountCodes.h"
#include "cashbook/core/CashBook.h"
#include "cashbook/core/EntryInput.h"
#include "cashbook/ui/AccountCodeList.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

using namespace app;

namespace cashbook {

TFrmAccountInPut::TFrmAccountInPut(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("출납");
    edtDate = new DateBox(this);
    edtDate->setObjectName("GDate");
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("GaejungCode");
    Edit1->setMaxLength(4);
    edtName = new QLineEdit(this);
    edtName->setObjectName("GaejungName");
    edtText = new QLineEdit(this);
    edtText->setObjectName("InOutText");
    edtText->setMaxLength(30);
    edtIncome = new MoneyBox(this);
    edtIncome->setObjectName("Inpay");
    edtExpense = new MoneyBox(this);
    edtExpense->setObjectName("Outpay");
    btnContinue = new QPushButton("계속F8", this);
    btnContinue->setObjectName("btnContinue");
    btnOk = new QPushButton("저장F9", this);
    btnOk->setObjectName("btnOk");
    btnCancel = new QPushButton("취 소", this);
    btnCancel->setObjectName("btnCancel");
    // Enter is used to move between the boxes, so no button may take it as its default key.
    for (QPushButton *button : {btnContinue, btnOk, btnCancel})
        button->setAutoDefault(false);
    DBGrid1 = new AccountCodeList(this);
    DBGrid1->setObjectName("DBGrid1");

    auto *boxes = new QFormLayout;
    boxes->addRow("월  일", edtDate);
    boxes->addRow("계정코드", Edit1);
    boxes->addRow("계정명", edtName);
    boxes->addRow("내    용", edtText);
    boxes->addRow("수입금액", edtIncome);
    boxes->addRow("지출금액", edtExpense);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnContinue);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    boxes->addRow(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(DBGrid1, 1);

    installKeys();
    connect(Edit1, &QLineEdit::textChanged, this, &TFrmAccountInPut::Edit1Change);
    // The dialog watches the box itself because it needs the reason of the focus change, which the
    // signals of QLineEdit do not carry.
    Edit1->installEventFilter(this);
    connect(DBGrid1, &AccountCodeList::picked, this, &TFrmAccountInPut::DBGrid1DblClick);
    connect(btnContinue, &QPushButton::clicked, this, &TFrmAccountInPut::btnContinueClick);
    connect(btnOk, &QPushButton::clicked, this, &TFrmAccountInPut::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmAccountInPut::btnCancelClick);
    // The code box starts empty and so sends no change; this puts the list where Edit1Change would
    // for an empty code.
    DBGrid1->moveToFirst();
    Edit1->setFocus();
    resize(720, 360);
}

TFrmAccountInPut::~TFrmAccountInPut()
{
    // The boxes outlive this part of the dialog; their last focus change is no exit.
    Edit1->removeEventFilter(this);
}

// The dialog's result is not passed on: a cancel may follow entries already stored with continue,
// so the caller should reread its list in either case.
void TFrmAccountInPut::enterEntries(QWidget *parent, const QDate &date)
{
    TFrmAccountInPut form(parent);
    form.edtDate->setDate(date);
    form.exec();
}

void TFrmAccountInPut::installKeys()
{
    // Installed after the common moves, so these keys come first.
    KeyboardFilter::install(this);
    // Going back to the code box and leaving it again runs Edit1Exit once more, which sets the
    // amounts back to zero.
    const auto toCode = [this] { Edit1->setFocus(Qt::BacktabFocusReason); };
    const auto toAmount = [this] { moveToAmount(); };
    KeyboardFilter::installKeys(edtText, {{Qt::Key_Return, toAmount},
                                          {Qt::Key_Enter, toAmount},
                                          {Qt::Key_Down, toAmount},
                                          {Qt::Key_Up, toCode}});
    const auto toContinue = [this] { btnContinue->setFocus(Qt::TabFocusReason); };
    const auto toText = [this] { edtText->setFocus(Qt::BacktabFocusReason); };
    // F8 and F9 are set here on the two amount boxes. They click the buttons, so the keys take the
    // same path as the mouse.
    for (MoneyBox *amount : {edtIncome, edtExpense})
        KeyboardFilter::installKeys(amount, {{Qt::Key_Return, toContinue},
                                             {Qt::Key_Enter, toContinue},
                                             {Qt::Key_Down, toContinue},
                                             {Qt::Key_Up, toText},
                                             {Qt::Key_F8, [this] { btnContinue->click(); }},
                                             {Qt::Key_F9, [this] { btnOk->click(); }}});
}

// Watches without consuming: the event is passed on to the base class, so the box still handles
// its own loss of focus.
bool TFrmAccountInPut::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::FocusOut) {
        // A message box or another window coming up does not leave the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            Edit1Exit();
    }
    return QDialog::eventFilter(watched, event);
}

// Reads the side from the list's current row, so the list must already stand on the entry's
// account; Edit1Exit leaves it there. Anything but "지출" counts as income.
void TFrmAccountInPut::moveToAmount()
{
    MoneyBox *amount = DBGrid1->inorOut() == "지출" ? edtExpense : edtIncome;
    amount->setFocus(Qt::TabFocusReason);
}

void TFrmAccountInPut::Edit1Change()
{
    // Text that gives no code, such as an emptied box, sends the list back to its first row, so
    // leaving the box then takes that first account.
    if (const std::optional<QString> code = typedAccountCode(Edit1->text()))
        DBGrid1->moveToCodeAtOrAbove(*code);
    else
        DBGrid1->moveToFirst();
}

// Whatever was typed gives way to the code of the list's current row, so a number without an
// account of its own becomes the account the list landed on. This runs at each real exit, even
// with the code unchanged, and amounts typed earlier are lost.
void TFrmAccountInPut::Edit1Exit()
{
    {
        // Showing the taken code is no typing: the list stays on the row taken.
        const QSignalBlocker blocker(Edit1);
        Edit1->setText(DBGrid1->code());
    }
    edtName->setText(DBGrid1->name());
    edtIncome->setValue(0);
    edtExpense->setValue(0);
}

void TFrmAccountInPut::DBGrid1DblClick()
{
    // The focus is in the list at a pick, so the code box sends no exit of its own and the row has
    // to be taken over here.
    Edit1Exit();
    edtText->setFocus(Qt::TabFocusReason);
}

// Fills the caller's entry only when the boxes are accepted; otherwise the operator is told why
// and the entry stays untouched. Both save buttons go through it, so they apply the same checks.
bool TFrmAccountInPut::typedEntry(Entry *entry)
{
    QString error;
    const std::optional<Entry> typed =
        entryFromBoxes({edtDate->text(), Edit1->text(), edtName->text(), edtText->text(), edtIncome->number(),
                        edtExpense->number()},
                       &error);
    if (!typed) {
        Msg::warning(this, error);
        return false;
    }
    *entry = *typed;
    return true;
}

void TFrmAccountInPut::btnContinueClick()
{
    Entry entry;
    QString error;
    if (!typedEntry(&entry))
        return;
    // The boxes are cleared only after the entry is stored, so a failure leaves everything typed
    // in place for another try.
    if (!appendEntry(TDm::ConnectionName, entry, nullptr, &error)) {
        Msg::error(this, error);
        return;
    }
    // The next entry: the same date, and the code box keeps the last code to reuse or replace.
    for (QLineEdit *box : QList<QLineEdit *>{edtName, edtText, edtIncome, edtExpense})
        box->clear();
    Edit1->setFocus(Qt::TabFocusReason);
}

void TFrmAccountInPut::btnOkClick()
{
    Entry entry;
    QString error;
    if (!typedEntry(&entry))
        return;
    // Unlike continue, a stored entry closes the dialog; refused input or a failed save keeps it
    // open.
    if (!saveEntry(TDm::ConnectionName, entry, nullptr, &error)) {
        Msg::error(this, error);
        return;
    }
    accept();
}

} // namespace cashbook
