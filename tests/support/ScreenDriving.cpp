#include "tests/support/ScreenDriving.h"

#include "app/ui/DataGrid.h"

#include <QHeaderView>

using namespace app;

void showActive(QWidget *screen)
{
    screen->show();
    QApplication::setActiveWindow(screen);
    QVERIFY(QTest::qWaitForWindowActive(screen));
}

QStringList visibleTitles(const DataGrid *grid)
{
    QStringList titles;
    const QHeaderView *header = grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            titles << grid->model()->headerData(logical, Qt::Horizontal).toString();
    }
    return titles;
}
