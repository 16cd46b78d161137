#pragma once

#include "sales/core/ProgramAttributes.h"

#include <QDialog>

class DataGrid;
class QPushButton;

// "프로그램 기초 항목": the four code lists a program's attributes are picked from.
class TFrmProgramInit : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmProgramInit(QWidget *parent = nullptr);

    QPushButton *btnAdd1, *btnEdit1, *btnDelete1;
    QPushButton *btnAdd2, *btnEdit2, *btnDelete2;
    QPushButton *btnAdd3, *btnEdit3, *btnDelete3;
    QPushButton *btnAdd4, *btnEdit4, *btnDelete4;
    DataGrid *DBGrid1, *DBGrid2, *DBGrid3, *DBGrid4;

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
