#pragma once

#include "app/ui/FieldBinder.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace app {

// "기초설정": card reader, point rates, receipt printer, birthday window and backups.
class TFrmSetup : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSetup(QWidget *parent = nullptr);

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
    QLineEdit *edtBackupPath = nullptr;
    QCheckBox *chkPrinterUse = nullptr;
    QPushButton *btnApply = nullptr;
    QPushButton *btnCancel = nullptr;

    void btnApplyClick();

protected:
    void done(int result) override;

private:
    FieldBinder m_binder;
};

} // namespace app
