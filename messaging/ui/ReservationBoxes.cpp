/*
 * Makes a check box with day, hour and minute boxes and turns their state into a reservation text.
 * The constructor creates them as children of the page, addTo lays them out, and reservation reads
 * them at the moment it is called. checkToggled ties the three boxes to the check box.
 */
#include "messaging/ui/ReservationBoxes.h"

#include "app/core/Clock.h"
#include "app/ui/DateBox.h"
#include "messaging/core/Reservation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

using namespace app;

namespace messaging {

ReservationBoxes::ReservationBoxes(QWidget *page, const Names &names) : QObject(page)
{
    check = new QCheckBox("예약발송", page);
    check->setObjectName(names.check);
    date = new DateBox(page);
    date->setObjectName(names.date);
    date->setAccessibleName("예약 날짜");
    date->setDate(Clock::today());
    hour = new QComboBox(page);
    hour->setObjectName(names.hour);
    hour->setAccessibleName("예약 시");
    // Texts run from "00" to "23", so an item's index equals its hour. checkToggled relies on that
    // when it sets the index.
    for (int h = 0; h < 24; ++h)
        hour->addItem(QString("%1").arg(h, 2, 10, QChar('0')));
    hour->setCurrentText("09");
    minute = new QComboBox(page);
    minute->setObjectName(names.minute);
    minute->setAccessibleName("예약 분");
    // Steps of ten give six items, "00" to "50".
    for (int m = 0; m < 60; m += 10)
        minute->addItem(QString("%1").arg(m, 2, 10, QChar('0')));
    minute->setCurrentText("00");
    // A new check box is unticked and emits toggled only on a change, so without this call the
    // three boxes would start enabled.
    checkToggled(false);
    connect(check, &QCheckBox::toggled, this, &ReservationBoxes::checkToggled);
}

void ReservationBoxes::addTo(QGridLayout *grid, int row)
{
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(date);
    boxes->addWidget(hour);
    boxes->addWidget(new QLabel("시", date->parentWidget()));
    boxes->addWidget(minute);
    boxes->addWidget(new QLabel("분", date->parentWidget()));
    boxes->addStretch();
    grid->addWidget(check, row, 0);
    grid->addLayout(boxes, row, 1);
}

QString ReservationBoxes::reservation(const QDateTime &now) const
{
    if (!check->isChecked())
        return immediateReservation(now);
    return scheduledReservation(QDate::fromString(date->text(), "yyyy-MM-dd"), hour->currentText(),
                                minute->currentText());
}

void ReservationBoxes::checkToggled(bool ticked)
{
    for (QWidget *box :
         {static_cast<QWidget *>(date), static_cast<QWidget *>(hour), static_cast<QWidget *>(minute)})
        box->setEnabled(ticked);
    if (!ticked)
        return;
    // Each tick sets day and hour afresh and so discards an earlier choice, while the minute
    // stays: if 30 was chosen before, it is still 30.
    date->setDate(Clock::today());
    hour->setCurrentIndex(offeredReservationHour(Clock::now()));
}

} // namespace messaging
