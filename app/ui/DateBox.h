#pragma once

#include "app/ui/TypedOverBox.h"
#include <QDate>

class QCalendarWidget;

namespace app {

// A date box: typed as YYYY-MM-DD (or as its eight digits, written out on
// leaving the box) or picked from a calendar that opens from its button or with
// Alt+Down. It holds text, so a rule can refuse a text that is no date.
class DateBox : public TypedOverBox
{
    Q_OBJECT
public:
    explicit DateBox(QWidget *parent = nullptr);

    void setDate(const QDate &date);
    void showCalendar();
    QCalendarWidget *calendar() const { return m_calendar; }

signals:
    // A day chosen in the calendar, after the box shows it.
    void datePicked(const QDate &date);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void pick(const QDate &date);

    QCalendarWidget *m_calendar = nullptr;
};

// True when both boxes hold a date; otherwise the operator is told and the first bad box focused.
bool periodIsValid(QWidget *dialog, DateBox *from, DateBox *to);

} // namespace app
