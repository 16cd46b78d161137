/*
 * Ties the shared locker dialog to the table DbRaca1 and the women's bank.
 */
#include "attendance/ui/TFrmWomanRaca.h"

#include "app/core/TDm.h"
#include "attendance/core/LockerBank.h"

using namespace app;

namespace attendance {

TFrmWomanRaca::TFrmWomanRaca(QWidget *parent) : LockerDialog(Dm->DbRaca1, womenLockers(), "여성라카", parent)
{
}

} // namespace attendance
