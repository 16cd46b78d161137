#pragma once

#include <QDialog>

class DataGrid;
class QPushButton;

// "프로그램  구성": the program catalogue.
class TFrmProgram : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmProgram(QWidget *parent = nullptr);

    QPushButton *btnInsert, *btnEdit, *btnDelete, *btnClose;
    DataGrid *DBGridProgram;

    void btnInsertClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnCloseClick() { reject(); }
};
