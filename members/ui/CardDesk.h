#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QDialog;
class QLabel;

namespace attendance {
class CardReader;
} // namespace attendance

namespace members {

// The member screen's card readers: a keyboard-wedge reader's digits and Enter
// on its grids, a serial reader's cards, and what a card's number does — the
// visit of its member, or the question whether to register it; and, where the
// club allows it, the last four digits of a member's mobile number.
class CardDesk : public QObject
{
    Q_OBJECT
public:
    // visit runs the visit of the current member; registered follows a member
    // made from a card; status is the screen's line for the reader's trouble.
    CardDesk(QDialog *screen, QLabel *status, std::function<void()> visit, std::function<void()> registered);

    attendance::CardReader *ApdComPort = nullptr;
    QString WedgeBuffer;

    void OpenCardReader();
    void close();
    // Enter on a grid: the wedge's card, or the visit of the selected member.
    void enterPressed();
    // Every other key on its way to a grid.
    void keyPassing(int key);
    // Digits typed on a grid are a card only while that grid keeps the
    // keyboard and the member stays: anything else (another window, a
    // question, a button of the screen, another member) drops them, so a
    // later Enter cannot check in a number left over from before.
    void watch(const QList<QWidget *> &grids);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void serialCardRead(const QString &data);
    void bringToFront();
    void lookUpCard(const QString &number);
    void lookUpPhone(const QString &digits);
    // Moves the member list to the member of that number and runs the visit;
    // false when there is none (*error empty) or the read fails.
    bool visitMember(const QString &number, QString *error);

    QDialog *m_screen = nullptr;
    QPointer<QWidget> m_blocker; // the window a card came under
    QLabel *m_status = nullptr;
    std::function<void()> m_visit;
    std::function<void()> m_registered;
};

// The member number in what a card reader sent, where the settings put it.
QString memberNumberIn(const QString &data);

} // namespace members
