#pragma once

#include <QStyledItemDelegate>

namespace members {

// Member rows not admitted now are drawn red, general members blue.
class StatusColours : public QStyledItemDelegate
{
    Q_OBJECT
public:
    StatusColours(int statusColumn, QObject *parent)
        : QStyledItemDelegate(parent), m_statusColumn(statusColumn)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    int m_statusColumn = 0;
};

} // namespace members
