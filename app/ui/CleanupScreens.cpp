/*
 * Puts the clean-up items into the screen registry and carries out the deletions they start. A
 * range item asks for two dates, then for confirmation, and only then deletes; the sales totals
 * item goes straight to its question. Both run the work under a busy cursor and end in either an
 * error box or a refresh of the affected table, so the table is reread only after a success.
 */
#include "app/ui/CleanupScreens.h"

#include "app/core/DataCleanup.h"
#include "app/core/DataTable.h"
#include "app/core/TDm.h"
#include "app/ui/DateBox.h"
#include "app/ui/Msg.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/TFrmDataRebuild.h"
#include "app/ui/TFrmSelecetVisitDelete.h"

#include <QApplication>

namespace app {

namespace {
// A year of visits can take a while to delete.
bool runBusy(const std::function<bool(QString *error)> &work, QString *error)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The result is held so that the normal cursor is back before the caller opens an error box.
    const bool done = work(error);
    QApplication::restoreOverrideCursor();
    return done;
}
} // namespace

void registerCleanupScreens(ScreenRegistry &registry)
{
    registry.addModal<TFrmDataRebuild>("menuDataRebuild", Access::Unrestricted);
    const QList<std::pair<QString, RangeCleanup>> ranges{{"menuVisitDelete", RangeCleanup::Visits},
                                                         {"menuRegistryDelete", RangeCleanup::Registrations},
                                                         {"menuTicketDelete", RangeCleanup::TicketSales},
                                                         {"menuSalesDelete", RangeCleanup::GoodsSales}};
    for (const auto &item : ranges) {
        // Captured by value below, because the list is gone by the time the menu item runs.
        const RangeCleanup range = item.second;
        registry.add(
            item.first, [range](QWidget *parent) { cleanRange(parent, range); }, Access::Unrestricted);
    }
    registry.add("menuCustSalesDelete", &clearCustomerSales, Access::Unrestricted);
}

void cleanRange(QWidget *parent, RangeCleanup item)
{
    QString sDate;
    QString eDate;
    {
        TFrmSelecetVisitDelete dialog(parent);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // The texts are copied out here, since the dialog and its boxes are destroyed at the end
        // of this block, before the question appears.
        sDate = dialog.sDate->text();
        eDate = dialog.eDate->text();
    }
    if (!Msg::warningQuestion(parent, rangeCleanupQuestion(item, sDate, eDate)))
        return;
    QString error;
    if (!runBusy([&](QString *e) { return runRangeCleanup(TDm::ConnectionName, item, sDate, eDate, e); },
                 &error)) {
        Msg::error(parent, error);
        return;
    }
    rangeCleanupTable(*Dm, item)->refresh();
}

void clearCustomerSales(QWidget *parent)
{
    if (!Msg::question(parent, salesTotalsQuestion()))
        return;
    QString error;
    if (!runBusy([](QString *e) { return clearSalesTotals(TDm::ConnectionName, e); }, &error)) {
        Msg::error(parent, error);
        return;
    }
    Dm->DbGomast->refresh();
}

} // namespace app
