/*
 * Declares the dialog whose Click methods pass add, edit and delete to one ListScreen, while
 * closing simply rejects the dialog.
 */
#pragma once

#include <QDialog>

class QPushButton;

namespace app {
class DataGrid;
class ListScreen;
} // namespace app

namespace sales {

// "프로그램  구성": the program catalogue.
class TFrmProgram : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmProgram(QWidget *parent = nullptr);

    QPushButton *btnInsert = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnClose = nullptr;
    app::DataGrid *DBGridProgram = nullptr;

    void btnInsertClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnCloseClick() { reject(); }

private:
    // Set in the constructor; the insert, edit and delete methods use it without a null check.
    app::ListScreen *m_list = nullptr;
};

} // namespace sales
