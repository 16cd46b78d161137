#pragma once

#include <QDialog>

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace app {
class DateBox;
class MoneyBox;
} // namespace app

namespace cashbook {

class AccountCodeList;
struct Entry;

// "출납 수정": one cash-book entry changed, and the book's balances recomputed.
class TFrmAccountEdit : public QDialog
{
    Q_OBJECT
public:
    TFrmAccountEdit(qint64 no2, const Entry &entry, QWidget *parent = nullptr);

    // Opens the entry of that No2; nothing happens when there is none.
    // True when it was saved.
    static bool editEntry(QWidget *parent, qint64 no2);

    app::DateBox *edtDate = nullptr;
    QLineEdit *edtCode = nullptr;
    QLineEdit *edtName = nullptr;
    QLineEdit *edtText = nullptr;
    app::MoneyBox *edtIncome = nullptr;
    app::MoneyBox *edtExpense = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    AccountCodeList *DBGrid1 = nullptr;

    void edtCodeChange();
    void DBGrid1DblClick();
    void btnOkClick();
    void btnCancelClick() { reject(); }

private:
    void installKeys();

    qint64 m_no2 = 0;
};

} // namespace cashbook
