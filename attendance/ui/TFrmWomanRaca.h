#pragma once

#include "attendance/ui/LockerDialog.h"

namespace attendance {

// "여성라카": a locker of the women's bank.
class TFrmWomanRaca : public LockerDialog
{
    Q_OBJECT
public:
    explicit TFrmWomanRaca(QWidget *parent = nullptr);
};

} // namespace attendance
