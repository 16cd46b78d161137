#pragma once

#include "sales/core/ProgramAttributes.h"

#include <QDialog>

class QPushButton;

namespace app {
class DataGrid;
}

namespace sales {

// "프로그램 기초 항목": the four code lists a program's attributes are picked from.
class TFrmProgramInit : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmProgramInit(QWidget *parent = nullptr);

    QPushButton *btnAdd1 = nullptr;
    QPushButton *btnEdit1 = nullptr;
    QPushButton *btnDelete1 = nullptr;
    QPushButton *btnAdd2 = nullptr;
    QPushButton *btnEdit2 = nullptr;
    QPushButton *btnDelete2 = nullptr;
    QPushButton *btnAdd3 = nullptr;
    QPushButton *btnEdit3 = nullptr;
    QPushButton *btnDelete3 = nullptr;
    QPushButton *btnAdd4 = nullptr;
    QPushButton *btnEdit4 = nullptr;
    QPushButton *btnDelete4 = nullptr;
    app::DataGrid *DBGrid1 = nullptr;
    app::DataGrid *DBGrid2 = nullptr;
    app::DataGrid *DBGrid3 = nullptr;
    app::DataGrid *DBGrid4 = nullptr;

    void btnAdd1Click() { addCode(0); }
    void btnEdit1Click() { editCode(0); }
    void btnDelete1Click() { deleteCode(0); }
    void btnAdd2Click() { addCode(1); }
    void btnEdit2Click() { editCode(1); }
    void btnDelete2Click() { deleteCode(1); }
    void btnAdd3Click() { addCode(2); }
    void btnEdit3Click() { editCode(2); }
    void btnDelete3Click() { deleteCode(2); }
    void btnAdd4Click() { addCode(3); }
    void btnEdit4Click() { editCode(3); }
    void btnDelete4Click() { deleteCode(3); }

private:
    void addCode(int panel);
    void editCode(int panel);
    void deleteCode(int panel);
};

} // namespace sales
