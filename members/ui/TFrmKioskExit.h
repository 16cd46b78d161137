#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace members {

// "관리자 확인": an operator's name and password, checked as at the login,
// before the kiosk lets the desk's computer go. A wrong one keeps it open.
class TFrmKioskExit : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmKioskExit(QWidget *parent = nullptr);

    QLineEdit *edtUser = nullptr;
    QLineEdit *edtPasswd = nullptr;
    QLabel *lblRefusal = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void btnOkClick();
};

} // namespace members
