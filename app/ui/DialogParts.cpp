/*
 * Small builders that give dialogs the same captions, period boxes, buttons and status line.
 * Widgets get the dialog as parent, which then owns them.
 */
#include "app/ui/DialogParts.h"

#include "app/core/Clock.h"
#include "app/ui/DateBox.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace app;

namespace app {

DateBox *addPeriodBox(QWidget *dialog, QGridLayout *layout, int row, const char *caption,
                      const char *objectName)
{
    auto *box = new DateBox(dialog);
    box->setObjectName(objectName);
    layout->addWidget(buddyLabel(caption, box, dialog), row, 0);
    layout->addWidget(box, row, 1);
    return box;
}

void setThisMonth(DateBox *from, DateBox *to)
{
    // Today is read once, so both ends fall in the same month. On 2024-02-10 the boxes get
    // 2024-02-01 and 2024-02-29.
    const QDate today = Clock::today();
    from->setDate(QDate(today.year(), today.month(), 1));
    to->setDate(QDate(today.year(), today.month(), today.daysInMonth()));
}

QHBoxLayout *dialogButtons(QPushButton *ok, QPushButton *cancel)
{
    ok->setObjectName("btnOk");
    cancel->setObjectName("btnCancel");
    // The layout has no parent yet; the caller adds it to the dialog's layout, which takes it
    // over.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {ok, cancel}) {
        // Push buttons in a QDialog are auto-default, so Enter in a box could press one; with this
        // off only a button made the default answers Enter.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    return buttons;
}

QLabel *buddyLabel(const QString &caption, QWidget *box, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    // An "&" shortcut in the caption moves the focus to the box.
    label->setBuddy(box);
    box->setAccessibleName(caption);
    return label;
}

QLabel *sunkenStatusLine(QWidget *parent)
{
    auto *line = new QLabel(parent);
    line->setAccessibleName("상태");
    line->setFrameShape(QFrame::StyledPanel);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

void letWindowRepaint()
{
    // Input stays queued, but timers and other events still run, so slots may be called in the
    // middle of the work.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace app
