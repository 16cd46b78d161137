#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace members {

// Gives the member being edited in the entry form a new number. The member's
// pending changes are posted first; on success the member is in edit state
// again with the new number.
class TFrmGonoEdit : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmGonoEdit(QWidget *parent = nullptr);

    QLineEdit *edtOldGono = nullptr;
    QLineEdit *edtNewGono = nullptr;
    QPushButton *btnChange = nullptr;
    QPushButton *btnCancel = nullptr;

    void btnChangeClick();

private:
    void refuse(const QString &message);
};

} // namespace members
