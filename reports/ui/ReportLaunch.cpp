/*
 * Takes a report from its menu item to the viewer. The code is looked up in the catalogue, the
 * dialog named there fills a ReportState, and the viewer runs the report before it is shown. Each
 * step can end the launch, and then no viewer appears.
 */
#include "reports/ui/ReportLaunch.h"

#include "app/core/DataTable.h"
#include "app/core/TDm.h"
#include "app/ui/DateBox.h"
#include "reports/ui/TFrmAnalyze.h"
#include "reports/ui/TFrmSelectDate.h"
#include "reports/ui/TFrmSelectDateProgram.h"

using namespace app;

namespace reports {

namespace {

// The dialog a report asks first; false when the launch ends there.
bool askReportDialog(QWidget *parent, ReportDialog dialog, ReportState *state)
{
    if (dialog == ReportDialog::Period) {
        TFrmSelectDate period(parent);
        if (period.exec() != QDialog::Accepted)
            return false;
        state->startDate = period.sDate->text();
        state->endDate = period.eDate->text();
    } else if (dialog == ReportDialog::ProgramAndPeriod) {
        TFrmSelectDateProgram program(parent);
        // Accepting is not enough here: the program is read from the current row of Dm->DbProgram,
        // so there must be one.
        if (program.exec() != QDialog::Accepted || Dm->DbProgram->recNo() < 0)
            return false;
        state->startDate = program.sDate->text();
        state->endDate = program.eDate->text();
        state->programCode = Dm->DbProgram->text("ProgramCode");
        state->programName = Dm->DbProgram->text("ProgramName");
    }
    return true;
}

} // namespace

void launchReport(QWidget *parent, int code)
{
    const ReportDef *report = findReport(code);
    // A code the catalogue does not know opens nothing and shows no message.
    if (!report)
        return;
    ReportState state;
    state.code = code;
    if (!askReportDialog(parent, report->dialog, &state))
        return;
    TFrmAnalyze viewer(parent, state);
    // Set before exec(): on its first show the viewer uses its window title to find the saved
    // column layout.
    viewer.setWindowTitle(reportTitle(state));
    // RunReport shows its own error message, so a failed report ends here quietly.
    if (!viewer.RunReport())
        return;
    viewer.exec();
}

} // namespace reports
