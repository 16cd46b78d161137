/*
 * Ties the shared locker dialog to the table DbRaca and the men's bank.
 */
#include "attendance/ui/TFrmManRaca.h"

#include "app/core/TDm.h"
#include "attendance/core/LockerBank.h"

using namespace app;

namespace attendance {

TFrmManRaca::TFrmManRaca(QWidget *parent) : LockerDialog(Dm->DbRaca, menLockers(), "라카", parent) {}

} // namespace attendance
