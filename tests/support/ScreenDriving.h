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

// The captions of a grid's shown columns, left to right.
QStringList visibleTitles(const app::DataGrid *grid);
