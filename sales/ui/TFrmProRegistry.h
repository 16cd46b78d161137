#pragma once

#include "app/ui/EntryForm.h"
#include "app/ui/FieldBinder.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace app {
class DateBox;
class MoneyBox;
} // namespace app

namespace sales {

class PickList;

// "프로그램 등록" / "등록 내용 수정": one registration of the member shown, in
// append or edit state. Saving brings the member's period, status and amounts
// up to date in the same transaction.
class TFrmProRegistry : public app::EntryForm
{
    Q_OBJECT
public:
    TFrmProRegistry(const QString &caption, QWidget *parent = nullptr);

    // A new registration for the member shown.
    static bool appendNew(QWidget *parent);
    // The current registration of the member shown.
    static bool editCurrent(QWidget *parent);

    QLineEdit *edtGono = nullptr;
    app::DateBox *dtGDate = nullptr; // outside the tab order
    QLineEdit *DBEdit3 = nullptr;    // program: Enter picks it from DBGrid1
    QLineEdit *DBEdit4 = nullptr;    // trainer: typed, or Enter on an empty box picks from DBGrid2
    app::DateBox *sDate = nullptr;
    app::DateBox *eDate = nullptr;
    QLineEdit *edtStartTime = nullptr;
    QLineEdit *edtEndTime = nullptr;
    app::MoneyBox *edtOutpay = nullptr;
    QComboBox *cbPayGubun = nullptr;
    app::MoneyBox *DBEdit6 = nullptr; // paid
    app::MoneyBox *edtMiPay = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
    PickList *DBGrid1 = nullptr;
    PickList *DBGrid2 = nullptr;

    void btnOkClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void DBGrid1Pick();
    void DBGrid2Pick();
    void proposeEndDate();
    bool DBEdit6Enter();

    app::FieldBinder m_binder;
};

} // namespace sales
