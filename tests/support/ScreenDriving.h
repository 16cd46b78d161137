#pragma once

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace app {
class DataGrid;
}

// Acts on the next modal screen once it is up; a failed check still closes it,
// so the test goes on instead of waiting on the screen.
template <class Screen, class Action> void onNextModal(Action action)
{
    QTimer::singleShot(0, [action] {
        auto *screen = qobject_cast<Screen *>(QApplication::activeModalWidget());
        QVERIFY(screen);
        action(*screen);
        if (screen->isVisible())
            screen->reject();
    });
}

// Focus, and the actions that depend on it, need an active window.
void showActive(QWidget *screen);

// Focuses the form's box of that object name, presses the key that many times and
// names the box holding the focus before the first press and after each one. A line
// edit inside a drop-down counts as the drop-down.
QStringList focusOrder(QWidget *form, const QString &first, int presses, Qt::Key key = Qt::Key_Return);

// The captions of a grid's shown columns, left to right.
QStringList visibleTitles(const app::DataGrid *grid);
