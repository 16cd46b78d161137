#include "members/ui/TFrmPhoneMembers.h"

#include "app/ui/KeyboardFilter.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace app;

namespace members {

TFrmPhoneMembers::TFrmPhoneMembers(const QList<PhoneMember> &members, QWidget *parent)
    : QDialog(parent), m_members(members)
{
    setWindowTitle("회원 선택");
    GridMembers = new QTableWidget(int(members.size()), 3, this);
    GridMembers->setAccessibleName("회원 선택");
    GridMembers->setHorizontalHeaderLabels({"성명", "회원번호", "방문일"});
    GridMembers->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridMembers->setSelectionMode(QAbstractItemView::SingleSelection);
    GridMembers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridMembers->verticalHeader()->hide();
    for (int row = 0; row < members.size(); ++row) {
        const PhoneMember &member = members[row];
        const QStringList cells{member.name, member.gono, member.lastDate};
        for (int column = 0; column < cells.size(); ++column)
            GridMembers->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    GridMembers->resizeColumnsToContents();
    GridMembers->horizontalHeader()->setStretchLastSection(true);
    GridMembers->selectRow(0);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GridMembers);
    resize(420, 260);

    KeyboardFilter::installKeys(GridMembers, {{Qt::Key_Return, [this] { accept(); }},
                                              {Qt::Key_Enter, [this] { accept(); }},
                                              {Qt::Key_Escape, [this] { reject(); }}});
    connect(GridMembers, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
}

QString TFrmPhoneMembers::chosenNumber() const
{
    const int row = GridMembers->currentRow();
    return row >= 0 && row < m_members.size() ? m_members[row].gono : QString();
}

} // namespace members
