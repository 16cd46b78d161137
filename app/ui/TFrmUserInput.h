#pragma once

#include "app/ui/FieldBinder.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace app {

// "사용자 [등록/수정]": one operator row that the list put into append or edit state.
class TFrmUserInput : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmUserInput(QWidget *parent = nullptr);

    void setNameEnabled(bool enabled);
    void setLevelEnabled(bool enabled);

    QLineEdit *edtName = nullptr;
    QComboBox *cbLevel = nullptr;
    QLineEdit *edtPasswd = nullptr;
    QLineEdit *edtConfirm = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void btnOkClick();

protected:
    void done(int result) override;

private:
    FieldBinder m_binder;
    QString m_storedName; // the row's name before this entry; empty for a new row
};

} // namespace app
