#pragma once

#include <QDialog>

class QPushButton;

namespace app {
class DataGrid;
class ListScreen;
} // namespace app

namespace sales {

// "트레이너": the trainers that members and registrations are assigned to.
class TFrmDamdang : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmDamdang(QWidget *parent = nullptr);

    QPushButton *btnInput = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnclose = nullptr;
    app::DataGrid *DBGridEh1 = nullptr;

    void btnInputClick();
    void btnEditClick();
    void btnDeleteClick();
    void btncloseClick() { reject(); }

private:
    app::ListScreen *m_list = nullptr;
};

} // namespace sales
