#pragma once

#include <QDateTime>
#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTimer;

namespace attendance {

struct CheckInResult;

// What the two check-in windows share: the verdict's lines in their colours,
// its sound, and closing by themselves so the desk is ready for the next
// member: two whole seconds after opening, or at once on a click or Enter.
class VisitWindow : public QDialog
{
    Q_OBJECT
public:
    ~VisitWindow() override; // keeps the voice box in the settings file

    QList<QLabel *> lines;
    QCheckBox *chkVoice = nullptr;
    QLineEdit *edtEnter = nullptr; // not seen; holds the focus so that Enter closes
    QTimer *Timer1 = nullptr;

    // Once a second; closes when two whole seconds have passed since opening.
    void Timer1Timer();

protected:
    VisitWindow(const QString &caption, const CheckInResult &result, QWidget *parent);
    void mousePressEvent(QMouseEvent *event) override;
    void done(int result) override;

private:
    QDateTime m_opened;
};

} // namespace attendance
