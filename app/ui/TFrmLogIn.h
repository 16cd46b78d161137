/*
 * Declares the login dialog, which stays open through failed tries and is accepted once the
 * operator's name and level are in the session.
 */
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace app {

// The operator login, at start-up and at "로그 오프".
class TFrmLogIn : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmLogIn(QWidget *parent = nullptr);

    QComboBox *edtUser = nullptr;
    QLineEdit *edtPasswd = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnLogin = nullptr;

    void btnLoginClick();

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    // Set at the first show, so FormShow runs once per dialog.
    bool m_shown = false;
};

} // namespace app
