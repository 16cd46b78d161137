#pragma once

#include "app/ui/EntryForm.h"
#include "app/ui/FieldBinder.h"

class QLineEdit;
class QPushButton;

namespace app {

// "사용자 정보": the club's business information.
class TFrmUser : public EntryForm
{
    Q_OBJECT
public:
    explicit TFrmUser(QWidget *parent = nullptr);

    // The business information row; made when there is none.
    static bool editCurrent(QWidget *parent);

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

private:
    FieldBinder m_binder;
};

} // namespace app
