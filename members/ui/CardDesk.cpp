#include "members/ui/CardDesk.h"

#include "app/core/DataTable.h"
#include "app/core/TDm.h"
#include "app/ui/Msg.h"
#include "attendance/core/CardData.h"
#include "attendance/core/CardReader.h"
#include "members/core/MemberSearch.h"
#include "members/core/PhoneLookup.h"
#include "members/ui/TFrmGoInput.h"
#include "members/ui/TFrmPhoneMembers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

using namespace app;

namespace members {

namespace {

bool keyboardWedge()
{
    return Dm->DbSetUp->text("Reader") == "KBWedge";
}

const QString UnderAnotherWindow =
    "다른 창이 열려 있어 카드를 처리하지 않았습니다. 창을 닫은 뒤 카드를 다시 읽혀 주세요.";

bool phoneDigitsVisit()
{
    return Dm->DbSetUp->number("PhoneVisit") != 0;
}

} // namespace

QString memberNumberIn(const QString &data)
{
    const auto setting = [](const QString &field) {
        return int(
            std::clamp(std::round(Dm->DbSetUp->number(field)), 0.0, double(std::numeric_limits<int>::max())));
    };
    return attendance::cardNumber(data, setting("ReadStart"), setting("ReadEnd"));
}

CardDesk::CardDesk(QDialog *screen, QLabel *status, std::function<void()> visit,
                   std::function<void()> registered)
    : QObject(screen), m_screen(screen), m_status(status), m_visit(std::move(visit)),
      m_registered(std::move(registered))
{
    ApdComPort = new attendance::CardReader(this);
    connect(ApdComPort, &attendance::CardReader::cardRead, this, &CardDesk::serialCardRead);
    connect(ApdComPort, &attendance::CardReader::lost, m_status, &QLabel::setText);
    connect(Dm->DbGomast, &DataTable::currentChanged, this, [this] { WedgeBuffer.clear(); });
}

void CardDesk::watch(const QList<QWidget *> &grids)
{
    for (QWidget *grid : grids)
        grid->installEventFilter(this);
    // The screen's buttons take no focus, so the grid keeps it while they open their windows.
    for (QAbstractButton *button : m_screen->findChildren<QAbstractButton *>())
        connect(button, &QAbstractButton::pressed, this, [this] { WedgeBuffer.clear(); });
}

bool CardDesk::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_blocker) {
        if (event->type() == QEvent::Hide) {
            m_blocker->removeEventFilter(this);
            m_blocker = nullptr;
            if (m_status->text() == UnderAnotherWindow)
                m_status->clear();
        }
    } else if (event->type() == QEvent::FocusOut) {
        WedgeBuffer.clear();
    }
    return QObject::eventFilter(watched, event);
}

// A keyboard-wedge reader types the card's digits and Enter; Enter on no
// digits is the visit of the selected member. Where the club checks members
// in by their mobile number, exactly four digits are always its last four: a
// card of another length reads as before.
void CardDesk::enterPressed()
{
    const QString typed = std::exchange(WedgeBuffer, QString());
    if (phoneDigitsVisit() && isLastFour(typed))
        lookUpPhone(typed);
    else if (!keyboardWedge() || typed.isEmpty())
        m_visit();
    else
        lookUpCard(memberNumberIn(typed));
}

// The digits still reach the grid.
void CardDesk::keyPassing(int key)
{
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && (keyboardWedge() || phoneDigitsVisit()))
        WedgeBuffer += QChar('0' + (key - Qt::Key_0));
}

void CardDesk::OpenCardReader()
{
    if (ApdComPort->open(Dm->DbSetUp->text("Reader"), Dm->DbSetUp->text("Port")))
        m_status->clear();
    else
        m_status->setText(ApdComPort->problem());
}

void CardDesk::serialCardRead(const QString &data)
{
    // Moving the member list under an open form would spoil the row it edits.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != m_screen) {
        m_status->setText(UnderAnotherWindow);
        // The line goes with the window that kept the card from being handled.
        m_blocker = modal;
        modal->installEventFilter(this);
        return;
    }
    // Shorter than where the settings find the number: a reader's noise, not a card.
    QString frame = data;
    while (frame.endsWith('\r') || frame.endsWith('\n'))
        frame.chop(1);
    const int readStart = int(std::max(1.0, Dm->DbSetUp->number("ReadStart")));
    const int readEnd = int(std::max(1.0, Dm->DbSetUp->number("ReadEnd")));
    if (frame.size() < readStart - 1 + readEnd) {
        m_status->setText("카드 리더에서 카드가 아닌 신호를 받아 무시했습니다. 카드를 다시 읽혀 주세요.");
        return;
    }
    m_status->clear();
    bringToFront();
    lookUpCard(memberNumberIn(data));
}

// So that a card read while another program has the focus shows its result.
// Made topmost for a moment where the platform allows it; raised in any case.
void CardDesk::bringToFront()
{
    for (QWidget *window : {m_screen->parentWidget() ? m_screen->parentWidget()->window() : nullptr,
                            static_cast<QWidget *>(m_screen)}) {
        if (!window)
            continue;
        if (QWindow *handle = window->windowHandle()) {
            handle->setFlag(Qt::WindowStaysOnTopHint, true);
            handle->setFlag(Qt::WindowStaysOnTopHint, false);
        }
        window->raise();
        window->activateWindow();
    }
}

void CardDesk::lookUpCard(const QString &number)
{
    if (!attendance::isCardNumber(number))
        return;
    QString error;
    if (visitMember(number, &error))
        return;
    if (!error.isEmpty()) {
        Msg::error(m_screen, error);
        return;
    }
    if (Msg::question(m_screen, "등록되어 있지  않은 번호입니다.\r\r신규로 등록할 까요?..")) {
        AddCardMember(m_screen, number);
        m_registered();
    }
}

// The list is read again only when it is in another order or lacks the
// member (one added at another desk): reading 100,000 keys would cost more
// than the whole check-in.
bool CardDesk::visitMember(const QString &number, QString *error)
{
    DataTable *members = Dm->DbGomast;
    if (members->indexName() != "IGono" && !members->setIndexName("IGono")) {
        *error = members->lastError();
        return false;
    }
    const std::optional<qint64> key = memberKeyByNumber(TDm::ConnectionName, number, error);
    if (!key)
        return false;
    if (members->moveToKey(*key) || (members->refresh() && members->moveToKey(*key)))
        m_visit();
    return true;
}

void CardDesk::lookUpPhone(const QString &digits)
{
    QList<PhoneMember> found;
    QString error;
    if (!membersByLastFour(TDm::ConnectionName, digits, &found, &error)) {
        Msg::error(m_screen, error);
        return;
    }
    if (found.isEmpty()) {
        Msg::information(m_screen, "일치하는 회원이 없습니다.");
        return;
    }
    QString number = found.first().gono;
    if (found.size() > 1) {
        TFrmPhoneMembers pick(found, m_screen);
        if (pick.exec() != QDialog::Accepted)
            return;
        number = pick.chosenNumber();
    }
    // A member deleted at another desk since the list was read is simply not found.
    if (!visitMember(number, &error))
        Msg::error(m_screen, error.isEmpty() ? "일치하는 회원이 없습니다." : error);
}

void CardDesk::close()
{
    ApdComPort->close();
}

} // namespace members
