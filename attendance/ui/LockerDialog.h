#pragma once

#include "app/ui/EntryForm.h"
#include "app/ui/FieldBinder.h"

class QLineEdit;
class QPushButton;

namespace app {
class DateBox;
class MoneyBox;
} // namespace app

namespace attendance {

struct LockerBank;

// The dialog on one locker of a bank: a free one is rented out ("부여" / "취소"),
// a taken one released or its rental changed ("회수" / "변경").
class LockerDialog : public app::EntryForm
{
    Q_OBJECT
public:
    // The current locker of the table, free, to the member shown, for the
    // period given by default; true when it was rented out.
    bool rentOut(const QString &start, const QString &end);
    // The current locker of the table, taken; true when it was released or changed.
    bool editRental();

    QLineEdit *edtRacaNo = nullptr;
    QLineEdit *edtGono = nullptr;
    QLineEdit *edtName = nullptr;
    app::DateBox *dtStart = nullptr;
    app::DateBox *dtEnd = nullptr;
    app::MoneyBox *edtPay = nullptr;
    app::MoneyBox *edtPrePay = nullptr;
    QPushButton *btnLeft = nullptr;
    QPushButton *btnRight = nullptr;

    void btnAssignClick();
    void btnReleaseClick();
    void btnChangeClick();

protected:
    LockerDialog(app::DataTable *lockers, const LockerBank &bank, const QString &caption, QWidget *parent);

private:
    bool run(const QString &left, void (LockerDialog::*leftClick)(), const QString &right,
             void (LockerDialog::*rightClick)());
    // The boxes into the locker row; false, after telling the operator, when one holds no number.
    bool stored();

    const LockerBank &m_bank;
    app::FieldBinder m_binder;
};

} // namespace attendance
