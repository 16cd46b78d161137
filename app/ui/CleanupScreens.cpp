/*
 * Bulk deletes started from menu items. Each asks the operator, does the database work under a
 * wait cursor and then refreshes the table in Dm that the work changed. A refused question ends
 * the run before any work starts, and a failure is told to the operator and skips the refresh. The
 * four range items share one function and differ in the RangeCleanup value they pass.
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
    // The override holds for the whole application and is stacked, so each set needs its restore.
    // Restoring before the return lets a caller's error box appear with the normal cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = work(error);
    QApplication::restoreOverrideCursor();
    return done;
}
} // namespace

void registerCleanupScreens(ScreenRegistry &registry)
{
    registry.addModal<TFrmDataRebuild>("menuDataRebuild");
    registry.add("menuVisitDelete", [](QWidget *parent) { cleanRange(parent, RangeCleanup::Visits); });
    registry.add("menuRegistryDelete",
                 [](QWidget *parent) { cleanRange(parent, RangeCleanup::Registrations); });
    registry.add("menuTicketDelete", [](QWidget *parent) { cleanRange(parent, RangeCleanup::TicketSales); });
    registry.add("menuSalesDelete", [](QWidget *parent) { cleanRange(parent, RangeCleanup::GoodsSales); });
    registry.add("menuCustSalesDelete", &clearCustomerSales);
}

void cleanRange(QWidget *parent, RangeCleanup item)
{
    QString sDate;
    QString eDate;
    {
        // The block destroys the range dialog before the warning opens, so the two texts are
        // copied out of its boxes first.
        TFrmSelecetVisitDelete dialog(parent);
        if (dialog.exec() != QDialog::Accepted)
            return;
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
    // The item picks which table is read again; this is reached only after a successful delete.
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
