#pragma once

#include <QObject>
#include <QString>

class QCheckBox;
class QComboBox;
class QDateTime;
class QGridLayout;
class QWidget;

namespace app {
class DateBox;
}

namespace messaging {

// "예약발송" with its day, hour and minute, as both send pages have it. The
// boxes are enabled only while it is ticked.
class ReservationBoxes : public QObject
{
    Q_OBJECT
public:
    struct Names
    {
        const char *check;
        const char *date;
        const char *hour;
        const char *minute;
    };
    ReservationBoxes(QWidget *page, const Names &names);

    QCheckBox *check = nullptr;
    app::DateBox *date = nullptr;
    QComboBox *hour = nullptr;
    QComboBox *minute = nullptr;

    // Puts the check box and the three boxes on a row of the page's grid.
    void addTo(QGridLayout *grid, int row);
    // The reservation the boxes say: the chosen moment when ticked, else now
    // plus 4 minutes 19 seconds. Empty, so past, when the chosen day is no date.
    QString reservation(const QDateTime &now) const;

private:
    void checkToggled(bool ticked);
};

} // namespace messaging
