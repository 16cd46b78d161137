#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace reports {

// "조건지정": the low and high value of a condition on one column.
class TFrmFillter : public QDialog
{
    Q_OBJECT
public:
    TFrmFillter(QWidget *parent, const QString &columnCaption, const QString &cellText);

    QLineEdit *edtStart = nullptr;
    QLineEdit *edtEnd = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
};

} // namespace reports
