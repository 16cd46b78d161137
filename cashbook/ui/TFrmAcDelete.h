#pragma once

#include <QDialog>

class QPushButton;

namespace app {
class DateBox;
}

namespace cashbook {

// "기간 자료 삭제": deletes a period's entries and leaves one carry-forward
// entry with their sums. Accepted when a period was deleted.
class TFrmAcDelete : public QDialog
{
    Q_OBJECT
public:
    TFrmAcDelete(QWidget *parent, const QString &from, const QString &to);

    app::DateBox *sDate = nullptr;
    app::DateBox *eDate = nullptr;
    QPushButton *btndelete = nullptr;
    QPushButton *btnCancel = nullptr;

    void btndeleteClick();
};

} // namespace cashbook
