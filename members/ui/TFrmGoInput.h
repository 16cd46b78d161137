#pragma once

#include "app/ui/FieldBinder.h"
#include "members/core/TSolarLunar.h"

#include <QDialog>

class JunoBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// "회원 [등록 / 수정]": a member's record, new or existing. The caller has put
// the member table into append or edit state; confirming posts it.
class TFrmGoInput : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmGoInput(QWidget *parent = nullptr);

    QTabWidget *PageControl;
    QLineEdit *edtGono, *edtName, *edtNameEng, *edtTel1, *edtHandPhone, *edtBirthDay, *edtYBirthDay, *edtNai,
        *edtPost1, *edtJuso11, *edtJuso12, *edtEmail;
    QComboBox *cbGubun, *cbSex, *cbEm;
    JunoBox *edtJuno;
    QLineEdit *edtJikup, *edtCompany, *edtBuseo, *edtJikwi, *edtTel2, *edtFax, *edtPost2, *edtJuso21,
        *edtJuso22;
    QLineEdit *edtOutPay, *edtMiPay, *edtBonusJanPay, *edtIncount, *edtFirstDate, *edtLastDate, *edtStartDate,
        *edtEndDate, *edtStartTime, *edtEndTime, *edtOutcount, *edtJancount;
    QComboBox *cbDmto, *cbDmyn, *cbDamdang;
    QLineEdit *edtRacaNo, *edtChuimi;
    QPlainTextEdit *memMemo;
    QPushButton *btnChange, *btnOk, *btnCancel;

    void btnOkClick();
    void cbEmChange();

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildPersonalTab();
    QWidget *buildWorkTab();
    QWidget *buildAccountTab();
    QWidget *buildLockerTab();
    QLineEdit *newBox(QWidget *page, QLineEdit **edit, const QString &field);
    void lookUpPostalCode(QLineEdit *postBox, QLineEdit *line1, QLineEdit *line2);

    FieldBinder m_binder;
    TSolarLunar m_converter{true};
};

// A new member with the next member number and the typed name, then the form.
// False when no member number could be made (the operator has been told).
bool AddMember(QWidget *parent, const QString &name);
// A new member with a card's number exactly as read, then the form.
bool AddCardMember(QWidget *parent, const QString &cardNumber);
