#pragma once

#include <QDialog>

class DataGrid;
class QPushButton;

// "트레이너": the trainers that members and registrations are assigned to.
class TFrmDamdang : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmDamdang(QWidget *parent = nullptr);

    QPushButton *btnInput, *btnEdit, *btnDelete, *btnclose;
    DataGrid *DBGridEh1;

    void btnInputClick();
    void btnEditClick();
    void btnDeleteClick();
    void btncloseClick() { reject(); }
};
