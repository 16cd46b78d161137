#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace attendance {

// The birthday greeting before a visit: a picture and two lines. A click on
// the picture, Esc or "닫기" closes it.
class TFrmBirthday : public QDialog
{
    Q_OBJECT
public:
    TFrmBirthday(const QString &name, const QString &yBirthDay, QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *lblName = nullptr;
    QLabel *lblBirthday = nullptr;
    QPushButton *btnClose = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace attendance
