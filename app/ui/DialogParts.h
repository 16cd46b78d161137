#pragma once

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QString;
class QWidget;

namespace app {

class DateBox;

// The parts the dialogs share.
DateBox *addPeriodBox(QWidget *dialog, QGridLayout *layout, int row, const char *caption,
                      const char *objectName);
// This month's first and last day.
void setThisMonth(DateBox *from, DateBox *to);
// "적용" and "취소" at the right, named for the tests.
QHBoxLayout *dialogButtons(QPushButton *ok, QPushButton *cancel);
// A caption for box, which takes the caption as its accessible name.
QLabel *buddyLabel(const QString &caption, QWidget *box, QWidget *parent);
// The sunken line under a dialog that says what it is doing, named "상태".
QLabel *sunkenStatusLine(QWidget *parent);
// Repaints between steps; the operator's keys and clicks wait until the work is done.
void letWindowRepaint();

} // namespace app
