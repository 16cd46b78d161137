/*
 * Drives screens through their widgets: focusOrder sends key events and notes where the focus
 * lands, and visibleTitles reads a grid's header. Focus needs an active window, so showActive
 * comes before focusOrder.
 */
#include "tests/support/ScreenDriving.h"

#include "app/ui/DataGrid.h"

#include <QComboBox>
#include <QHeaderView>

using namespace app;

void showActive(QWidget *screen)
{
    screen->show();
    QApplication::setActiveWindow(screen);
    QVERIFY(QTest::qWaitForWindowActive(screen));
}

QStringList focusOrder(QWidget *form, const QString &first, int presses, Qt::Key key)
{
    auto *start = form->findChild<QWidget *>(first);
    if (!start)
        return {"no box " + first};
    start->setFocus();
    QStringList names;
    // The name is recorded before the count is checked, so 2 presses give 3 names.
    for (int i = 0;; ++i) {
        QWidget *focused = QApplication::focusWidget();
        if (!focused)
            return names << "no focus";
        auto *combo = qobject_cast<QComboBox *>(focused->parentWidget());
        names << (combo ? combo : focused)->objectName();
        if (i == presses)
            return names;
        QTest::keyClick(focused, key);
    }
}

QStringList visibleTitles(const DataGrid *grid)
{
    QStringList titles;
    const QHeaderView *header = grid->horizontalHeader();
    // Goes by position on screen, because a column the user moved keeps its logical index.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            titles << grid->model()->headerData(logical, Qt::Horizontal).toString();
    }
    return titles;
}
