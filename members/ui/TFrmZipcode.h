#pragma once

#include <QDialog>

class QPushButton;

namespace app {
class DataGrid;
class DataSource;
class DataTable;
class ListScreen;
} // namespace app

namespace members {

// "우편번호 ": the postal codes the member form's address lookup searches,
// kept by hand. The screen owns its table object: open while it is shown.
class TFrmZipcode : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmZipcode(QWidget *parent = nullptr);

    app::DataTable *DbZipcode = nullptr;
    app::DataSource *DsZipcode = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnFind = nullptr;
    QPushButton *btnClose = nullptr;
    app::DataGrid *DBGrid = nullptr;

    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnFindClick();
    void btnCloseClick() { reject(); }

private:
    app::ListScreen *m_list = nullptr;
};

} // namespace members
