#pragma once

#include <QDialog>

class QPushButton;

namespace app {
class DataGrid;
class ListScreen;
} // namespace app

namespace sales {

// "입장권 등록": the kinds of daily admission ticket, with their prices per person.
class TFrmTicket : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmTicket(QWidget *parent = nullptr);

    QPushButton *btnInput = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnClose = nullptr;
    app::DataGrid *DBGrid = nullptr;

    void btnInputClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnCloseClick() { reject(); }

private:
    app::ListScreen *m_list = nullptr;
};

} // namespace sales
