#pragma once

#include "app/core/TSolarLunar.h"
#include "app/ui/EntryForm.h"
#include "app/ui/FieldBinder.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace app {
class JunoBox;
class MoneyBox;
} // namespace app

namespace members {

// "회원 [등록 / 수정]": a member's record, new or existing; confirming posts it.
class TFrmGoInput : public app::EntryForm
{
    Q_OBJECT
public:
    explicit TFrmGoInput(QWidget *parent = nullptr);

    // A new member with this number and name, joined today. A number made by
    // nextMemberNumber (`madeNumber`) moves on to the next free one when
    // another desk stores it first; a card's number is kept as read.
    static bool appendNew(QWidget *parent, const QString &gono, const QString &name, bool madeNumber);
    static bool editCurrent(QWidget *parent);

    QTabWidget *PageControl = nullptr;
    QLineEdit *edtGono = nullptr;
    QLineEdit *edtName = nullptr;
    QLineEdit *edtNameEng = nullptr;
    QLineEdit *edtTel1 = nullptr;
    QLineEdit *edtHandPhone = nullptr;
    QLineEdit *edtBirthDay = nullptr;
    QLineEdit *edtYBirthDay = nullptr;
    QLineEdit *edtNai = nullptr;
    QLineEdit *edtPost1 = nullptr;
    QLineEdit *edtJuso11 = nullptr;
    QLineEdit *edtJuso12 = nullptr;
    QLineEdit *edtEmail = nullptr;
    QComboBox *cbGubun = nullptr;
    QComboBox *cbSex = nullptr;
    QComboBox *cbEm = nullptr;
    app::JunoBox *edtJuno = nullptr;
    QLineEdit *edtJikup = nullptr;
    QLineEdit *edtCompany = nullptr;
    QLineEdit *edtBuseo = nullptr;
    QLineEdit *edtJikwi = nullptr;
    QLineEdit *edtTel2 = nullptr;
    QLineEdit *edtFax = nullptr;
    QLineEdit *edtPost2 = nullptr;
    QLineEdit *edtJuso21 = nullptr;
    QLineEdit *edtJuso22 = nullptr;
    app::MoneyBox *edtOutPay = nullptr;
    app::MoneyBox *edtMiPay = nullptr;
    app::MoneyBox *edtBonusJanPay = nullptr;
    QLineEdit *edtIncount = nullptr;
    QLineEdit *edtFirstDate = nullptr;
    QLineEdit *edtLastDate = nullptr;
    QLineEdit *edtStartDate = nullptr;
    QLineEdit *edtEndDate = nullptr;
    QLineEdit *edtStartTime = nullptr;
    QLineEdit *edtEndTime = nullptr;
    QLineEdit *edtOutcount = nullptr;
    QLineEdit *edtJancount = nullptr;
    QComboBox *cbDmto = nullptr;
    QComboBox *cbDmyn = nullptr;
    QComboBox *cbDamdang = nullptr;
    QLineEdit *edtRacaNo = nullptr;
    QLineEdit *edtChuimi = nullptr;
    QPlainTextEdit *memMemo = nullptr;
    QPushButton *btnChange = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void btnOkClick();
    void btnChangeClick();
    void cbEmChange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildPersonalTab();
    QWidget *buildWorkTab();
    QWidget *buildAccountTab();
    QWidget *buildLockerTab();
    QLineEdit *newBox(QWidget *page, QLineEdit **edit, const QString &field);
    void lookUpPostalCode(QLineEdit *postBox, QLineEdit *line1, QLineEdit *line2);

    app::FieldBinder m_binder;
    app::TSolarLunar m_converter{true};
    QString m_madeNumber; // the number nextMemberNumber gave the new member, if it did
};

// A new member with the next member number and the typed name, then the form.
// False when no member number could be made (the operator has been told).
bool AddMember(QWidget *parent, const QString &name);
// A new member with a card's number exactly as read, then the form.
bool AddCardMember(QWidget *parent, const QString &cardNumber);

} // namespace members
