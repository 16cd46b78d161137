#pragma once

#include "attendance/ui/VisitWindow.h"

namespace attendance {

// "쿠폰 회원 방문체크": a coupon member's check-in: a use left, not yet today, and the uses left after it.
class TFrmVisit2 : public VisitWindow
{
    Q_OBJECT
public:
    explicit TFrmVisit2(const CheckInResult &result, QWidget *parent = nullptr);
};

} // namespace attendance
