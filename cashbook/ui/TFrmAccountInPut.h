#pragma once

#include <QDialog>

class QDate;
class QLineEdit;
class QPushButton;

namespace app {
class DateBox;
class MoneyBox;
} // namespace app

namespace cashbook {

class AccountCodeList;
struct Entry;

// "출납": enters cash-book entries one after another under codes picked
// from the list beside.
class TFrmAccountInPut : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmAccountInPut(QWidget *parent = nullptr);
    ~TFrmAccountInPut() override;

    // Runs the dialog with its date set; "계속F8" may save several entries.
    static void enterEntries(QWidget *parent, const QDate &date);

    app::DateBox *edtDate = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *edtName = nullptr;
    QLineEdit *edtText = nullptr;
    app::MoneyBox *edtIncome = nullptr;
    app::MoneyBox *edtExpense = nullptr;
    QPushButton *btnContinue = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
    AccountCodeList *DBGrid1 = nullptr;

    void Edit1Change();
    void Edit1Exit();
    void DBGrid1DblClick();
    void btnContinueClick();
    void btnOkClick();
    void btnCancelClick() { reject(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void installKeys();
    void moveToAmount();
    // The entry as typed; false, with the operator told, when a box is wrong.
    bool typedEntry(Entry *entry);
};

} // namespace cashbook
