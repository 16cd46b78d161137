/*
 * Connects the report part to the main window's menu: each report of the catalogue gets a launcher
 * under its menu item, and the dashboard is added as a modal screen.
 */
#include "reports/ui/MenuScreens.h"

#include "app/ui/ScreenRegistry.h"
#include "reports/core/ReportCatalogue.h"
#include "reports/ui/ReportLaunch.h"
#include "reports/ui/TFrmDashboard.h"

namespace reports {

void registerScreens(app::ScreenRegistry &registry)
{
    // The launcher copies just the code; launchReport looks the definition up again when the item
    // is chosen.
    for (const ReportDef &report : reportCatalogue())
        registry.add(report.menuItem, [code = report.code](QWidget *parent) { launchReport(parent, code); });
    registry.addModal<TFrmDashboard>("menuDashboard");
}

} // namespace reports
