#pragma once

#include <QDialog>

class QPushButton;

namespace app {

class DateBox;

// "자료 삭제 ": the date range of a clean-up item. Accepted only with two dates.
class TFrmSelecetVisitDelete : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSelecetVisitDelete(QWidget *parent = nullptr);

    DateBox *sDate = nullptr;
    DateBox *eDate = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void btnOkClick();
};

} // namespace app
