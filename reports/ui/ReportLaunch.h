#pragma once

class QWidget;

namespace reports {

// A menu item's report: its period (and program) dialog, then the viewer.
// Cancelling a dialog, or 205 without a program, opens no viewer.
void launchReport(QWidget *parent, int code);

} // namespace reports
