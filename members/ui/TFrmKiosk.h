#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

namespace members {

struct KioskVisit;
struct PhoneMember;

// The self check-in at the entrance, full screen: a keypad for the last four
// digits of the mobile number (a card reader or QR scanner typing a card's
// digits and Enter works too), the member's name, photo, days or uses left and
// locker on admission, the desk's refusal lines otherwise, the sounds, and
// back to the keypad after a few seconds. It opens nothing else; leaving it
// takes an operator's name and password.
class TFrmKiosk : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmKiosk(QWidget *parent = nullptr);

    static constexpr int ResultMilliseconds = 4000;
    static constexpr int PickMilliseconds = 20000;

    QStackedWidget *Pages = nullptr;
    QLabel *lblEntry = nullptr;       // what was typed
    QList<QPushButton *> keypad;      // "1" … "9", "←", "0", "확인", as laid out
    QList<QPushButton *> pickButtons; // one per member of the same four digits
    QPushButton *btnPickCancel = nullptr;
    QLabel *imgPhoto = nullptr;
    QLabel *lblName = nullptr;
    QLabel *lblRemaining = nullptr;
    QLabel *lblLocker = nullptr;
    QList<QLabel *> lines; // the verdict's lines
    QPushButton *btnLeave = nullptr;
    QTimer *BackTimer = nullptr;

    QString entry() const { return m_entry; }
    void typeDigit(QChar digit);
    void eraseDigit();
    // "확인" or Enter: four digits are the mobile number's last four, anything else a card.
    void submit();
    void showKeypad();
    // Ctrl+Q or the corner button.
    void leave();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildKeypadPage();
    QWidget *buildPickPage();
    QWidget *buildResultPage();
    void lookUpPhone(const QString &digits);
    void checkIn(const QString &gono);
    void showPick(const QList<PhoneMember> &members);
    void showVisit(const KioskVisit &visit);
    void showEntry();

    QString m_entry;
    QVBoxLayout *m_pickList = nullptr;
    QVBoxLayout *m_lineList = nullptr;
    bool m_leaving = false;
};

// How a member is named on the pick list of an open screen: "홍*동", "***45".
QString maskedName(const QString &name);
QString maskedNumber(const QString &gono);

} // namespace members
