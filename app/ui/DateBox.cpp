/*
 * Keeps a date as text in an edit box, whether typed or picked from a popup calendar. The button
 * and Alt+Down both open the calendar through showCalendar(), and a chosen day comes back through
 * pick(), which fills the box and then announces it. Typed text is tidied when the focus leaves
 * but not refused; periodIsValid() does the refusing for a dialog's two boxes.
 */
#include "app/ui/DateBox.h"

#include "app/core/Clock.h"
#include "app/core/DateTexts.h"
#include "app/ui/Msg.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace app {

namespace {
QIcon calendarIcon(const QColor &colour)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(QPolygonF{QPointF(1, 3), QPointF(11, 3), QPointF(6, 9)});
    return QIcon(pixmap);
}
} // namespace

DateBox::DateBox(QWidget *parent) : TypedOverBox(parent)
{
    setPlaceholderText("YYYY-MM-DD");
    m_calendar = new QCalendarWidget(this);
    m_calendar->setWindowFlags(Qt::Popup);
    m_calendar->hide();
    // A mouse click arrives as clicked and the Enter key as activated; both must end in pick().
    connect(m_calendar, &QCalendarWidget::clicked, this, &DateBox::pick);
    connect(m_calendar, &QCalendarWidget::activated, this, &DateBox::pick);
    QAction *open = addAction(calendarIcon(palette().color(QPalette::Text)), TrailingPosition);
    open->setToolTip("달력");
    connect(open, &QAction::triggered, this, &DateBox::showCalendar);
    // A whole date and the calendar button, wherever the box sits.
    setMinimumWidth(fontMetrics().horizontalAdvance("0000-00-00") + 48);
}

void DateBox::setDate(const QDate &date)
{
    setText(DateText(date));
}

void DateBox::showCalendar()
{
    const QDate shown = dateFromText(text());
    // An empty box or a text that is no date opens the calendar on today.
    m_calendar->setSelectedDate(shown.isValid() ? shown : Clock::today());
    m_calendar->adjustSize();
    // A popup is a window of its own, so the box's lower left corner is given in screen
    // coordinates.
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus();
}

void DateBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier) {
        showCalendar();
        return;
    }
    TypedOverBox::keyPressEvent(event);
}

void DateBox::focusOutEvent(QFocusEvent *event)
{
    // The desk types dates as digits; the stored form has the hyphens.
    const QString typed = text().trimmed();
    // "20240501" becomes "2024-05-01"; "20241301" is eight digits but no date, so it stays as
    // typed. This runs before the base class handles the event, which therefore finds the
    // hyphenated text.
    if (typed.size() == 8 && std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isDigit(); })) {
        if (const QDate date = QDate::fromString(typed, "yyyyMMdd"); date.isValid())
            setDate(date);
    }
    TypedOverBox::focusOutEvent(event);
}

void DateBox::pick(const QDate &date)
{
    m_calendar->hide();
    setDate(date);
    setFocus(Qt::PopupFocusReason);
    emit datePicked(date);
}

bool periodIsValid(QWidget *dialog, DateBox *from, DateBox *to)
{
    // Stops at the first bad box, so one message appears even when both are wrong. The order of
    // the two dates is not compared.
    for (DateBox *box : {from, to}) {
        if (!IsDateText(box->text())) {
            Msg::warning(dialog, "날짜를 바르게 입력하십시오. (예: 2024-05-01)");
            box->setFocus();
            return false;
        }
    }
    return true;
}

} // namespace app
