/*
 * Adds only a caption; VisitWindow does the rest.
 */
#include "attendance/ui/TFrmVisit.h"

namespace attendance {

TFrmVisit::TFrmVisit(const CheckInResult &result, QWidget *parent) : VisitWindow("방문 체크", result, parent)
{
}

} // namespace attendance
