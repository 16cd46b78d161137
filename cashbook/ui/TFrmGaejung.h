#pragma once

#include <QDialog>

class QPushButton;

namespace app {
class DataGrid;
class ListScreen;
} // namespace app

namespace cashbook {

// "계정": the account codes the cash book's entries are filed under.
class TFrmGaejung : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmGaejung(QWidget *parent);

    QPushButton *btnInsert = nullptr;
    QPushButton *btnEdit = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnQuit = nullptr;
    app::DataGrid *DBGrid1 = nullptr;

    void btnInsertClick();
    void btnEditClick();
    void btnDeleteClick();
    void btnQuitClick() { reject(); }

private:
    app::ListScreen *m_list = nullptr;
};

} // namespace cashbook
