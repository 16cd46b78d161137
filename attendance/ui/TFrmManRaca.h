#pragma once

#include "attendance/ui/LockerDialog.h"

namespace attendance {

// "라카": a locker of the men's bank.
class TFrmManRaca : public LockerDialog
{
    Q_OBJECT
public:
    explicit TFrmManRaca(QWidget *parent = nullptr);
};

} // namespace attendance
