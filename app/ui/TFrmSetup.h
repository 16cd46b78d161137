#pragma once

#include "app/ui/FieldBinder.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// "기초설정": card reader, point rates, receipt printer, birthday window and backups.
class TFrmSetup : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSetup(QWidget *parent = nullptr);

    QComboBox *cbReader, *cbPort, *cbPrinter, *cbPort2;
    QLineEdit *edtReadStart, *edtReadEnd, *edtCashRate, *edtCreditRate, *edtBirthChk, *edtBackupChk,
        *edtBackupPath;
    QCheckBox *chkPrinterUse;
    QPushButton *btnApply, *btnCancel;

    void btnApplyClick();

private:
    FieldBinder m_binder;
};
