#pragma once

class QGridLayout;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace app {

class DateBox;

// The parts the period dialogs share.
DateBox *addPeriodBox(QWidget *dialog, QGridLayout *layout, int row, const char *caption,
                      const char *objectName);
// This month's first and last day.
void setThisMonth(DateBox *from, DateBox *to);
// "적용" and "취소" at the right, named for the tests.
QHBoxLayout *dialogButtons(QPushButton *ok, QPushButton *cancel);

} // namespace app
