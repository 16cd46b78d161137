/*
 * Declares the dialog with four numbered sets of add, edit and delete buttons and a grid, each set
 * backed by one ListScreen in m_lists. The number in a name is one higher than its index there.
 */
#pragma once

#include "app/ui/ListScreen.h"

#include <QDialog>

class QPushButton;

namespace app {
class DataGrid;
}

namespace sales {

// "프로그램 기초 항목": the four code lists a program's attributes are picked from,
// one list per panel; a value is added or changed through an input prompt.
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

    // These methods start the same actions as the buttons, but the buttons call the ListScreen
    // directly, so a change made here does not alter a button press.
    void btnAdd1Click() { m_lists[0]->add(); }
    void btnEdit1Click() { m_lists[0]->edit(); }
    void btnDelete1Click() { m_lists[0]->remove(); }
    void btnAdd2Click() { m_lists[1]->add(); }
    void btnEdit2Click() { m_lists[1]->edit(); }
    void btnDelete2Click() { m_lists[1]->remove(); }
    void btnAdd3Click() { m_lists[2]->add(); }
    void btnEdit3Click() { m_lists[2]->edit(); }
    void btnDelete3Click() { m_lists[2]->remove(); }
    void btnAdd4Click() { m_lists[3]->add(); }
    void btnEdit4Click() { m_lists[3]->edit(); }
    void btnDelete4Click() { m_lists[3]->remove(); }

private:
    // Called back by the panel's ListScreen; panel runs from 0 to 3.
    void addCode(int panel);
    void editCode(int panel);

    // Filled by the constructor.
    app::ListScreen *m_lists[4] = {};
};

} // namespace sales
