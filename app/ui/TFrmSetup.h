#pragma once

#include "app/ui/EntryForm.h"
#include "app/ui/FieldBinder.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace app {

// "기초설정": card reader, point rates, receipt printer, birthday window, backups and holds.
class TFrmSetup : public EntryForm
{
    Q_OBJECT
public:
    explicit TFrmSetup(QWidget *parent = nullptr);

    // The settings row; made when there is none.
    static bool editCurrent(QWidget *parent);

    QComboBox *cbReader = nullptr;
    QComboBox *cbPort = nullptr;
    QComboBox *cbPrinter = nullptr;
    QComboBox *cbPort2 = nullptr;
    QLineEdit *edtReadStart = nullptr;
    QLineEdit *edtReadEnd = nullptr;
    QLineEdit *edtCashRate = nullptr;
    QLineEdit *edtCreditRate = nullptr;
    QLineEdit *edtBirthChk = nullptr;
    QLineEdit *edtBackupChk = nullptr;
    QLineEdit *edtHoldDays = nullptr; // most days a registration may be on hold, 0: none
    QLineEdit *edtBackupPath = nullptr;
    QCheckBox *chkPrinterUse = nullptr;
    // Four digits and Enter at the member screen: the last four of a mobile number.
    QCheckBox *chkPhoneVisit = nullptr;
    QPushButton *btnApply = nullptr;
    QPushButton *btnCancel = nullptr;

    void btnApplyClick();

private:
    FieldBinder m_binder;
};

} // namespace app
