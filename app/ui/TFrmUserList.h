#pragma once

#include <QDialog>

class DataGrid;
class QPushButton;

// "관리자": the operators who may log in.
class TFrmUserList : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmUserList(QWidget *parent = nullptr);

    QPushButton *btnAdd, *btnEdit, *btnDelete, *btnClose;
    DataGrid *DBGridUser;

    void btnAddClick();
    void btnEditClick();
    void btnDeleteClick();
};
