#pragma once

#include "app/ui/FieldBinder.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace app {

// "사용자 정보": the club's business information.
class TFrmUser : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmUser(QWidget *parent = nullptr);

    QLineEdit *edtSangho = nullptr;
    QLineEdit *edtSaNo = nullptr;
    QLineEdit *edtUptae = nullptr;
    QLineEdit *edtJongmok = nullptr;
    QLineEdit *edtName = nullptr;
    QLineEdit *edtTel = nullptr;
    QLineEdit *edtFax = nullptr;
    QLineEdit *edtPost = nullptr;
    QLineEdit *edtJuso1 = nullptr;
    QLineEdit *edtJuso2 = nullptr;
    QPushButton *btnApply = nullptr;

    void btnApplyClick();

protected:
    void done(int result) override;

private:
    FieldBinder m_binder;
};

} // namespace app
