#pragma once

#include "app/ui/EntryForm.h"
#include "app/ui/FieldBinder.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace app {

// "사용자 [등록/수정]": one operator row, in append or edit state.
class TFrmUserInput : public EntryForm
{
    Q_OBJECT
public:
    explicit TFrmUserInput(QWidget *parent = nullptr);

    // Each as the logged-on operator's level allows; a refusal is shown instead.
    static bool appendNew(QWidget *parent);
    static bool editCurrent(QWidget *parent);

    QLineEdit *edtName = nullptr;
    QComboBox *cbLevel = nullptr;
    QLineEdit *edtPasswd = nullptr;
    QLineEdit *edtConfirm = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void btnOkClick();

private:
    FieldBinder m_binder;
    QString m_storedName; // the row's name before this entry; empty for a new row
};

} // namespace app
