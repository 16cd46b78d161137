/*
 * Declares the operator list dialog, whose buttons and grid come from the ListScreen built in the
 * constructor and whose click methods are passed on to it.
 */
#pragma once

#include <QDialog>

class QPushButton;

namespace app {

class DataGrid;
class ListScreen;

// "관리자": the operators who may log in.
class TFrmUserList : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmUserList(QWidget *parent = nullptr);

    QPushButton *btnAdd = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnClose = nullptr;
    DataGrid *DBGridUser = nullptr;

    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();

private:
    ListScreen *m_list = nullptr;
};

} // namespace app
