#pragma once

#include "app/ui/FieldBinder.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// "사용자 정보": the club's business information.
class TFrmUser : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmUser(QWidget *parent = nullptr);

    QLineEdit *edtSangho, *edtSaNo, *edtUptae, *edtJongmok, *edtName, *edtTel, *edtFax, *edtPost, *edtJuso1,
        *edtJuso2;
    QPushButton *btnApply;

    void btnApplyClick();

protected:
    void done(int result) override;

private:
    FieldBinder m_binder;
};
