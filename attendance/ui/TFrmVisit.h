#pragma once

#include "attendance/ui/VisitWindow.h"

namespace attendance {

// "방문 체크": a period member's check-in: period, repeat, time of day and weekday.
class TFrmVisit : public VisitWindow
{
    Q_OBJECT
public:
    explicit TFrmVisit(const CheckInResult &result, QWidget *parent = nullptr);
};

} // namespace attendance
