/*
 * Adds only a caption; VisitWindow does the rest.
 */
#include "attendance/ui/TFrmVisit2.h"

namespace attendance {

TFrmVisit2::TFrmVisit2(const CheckInResult &result, QWidget *parent)
    : VisitWindow("쿠폰 회원 방문체크", result, parent)
{
}

} // namespace attendance
