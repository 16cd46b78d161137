/*
 * Declares a goods dialog whose public buttons and grid come from one ListScreen; they are null
 * until the constructor sets them.
 */
#pragma once

#include <QDialog>

class QPushButton;

namespace app {
class DataGrid;
class ListScreen;
} // namespace app

namespace sales {

// "상품등록": the goods the desk sells, with their prices.
class TFrmSangPum : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmSangPum(QWidget *parent = nullptr);

    QPushButton *btnInput = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnFind = nullptr;
    QPushButton *btnClose = nullptr;
    app::DataGrid *DBGridEh1 = nullptr;

    void btnInputClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnFindClick();
    // Closing is a reject, so exec returns Rejected even after rows were changed.
    void btnCloseClick() { reject(); }

private:
    app::ListScreen *m_list = nullptr;
};

} // namespace sales
