/*
 * Shows the account codes in a grid and emits picked() when a row is chosen. It works on the table
 * shared through Dm, so the index set and the row moved to here apply to that table wherever else
 * it is used.
 */
#include "cashbook/ui/AccountCodeList.h"

#include "app/core/DataTable.h"
#include "app/core/TDm.h"
#include "app/ui/KeyboardFilter.h"
#include "cashbook/core/AccountCodes.h"

using namespace app;

namespace cashbook {

AccountCodeList::AccountCodeList(QWidget *parent) : DataGrid(parent)
{
    setAccessibleName("계정");
    // moveToCodeAtOrAbove takes the first match from the top, which is the nearest code only in
    // code order.
    Dm->DbGaejung->setIndexName("iGaejungCode");
    setDataSource(Dm->DsGaejung);
    showFields({"GaejungCode", "GaejungName", "InorOut"});
    const auto pick = [this] { emit picked(); };
    KeyboardFilter::installKeys(this, {{Qt::Key_Return, pick}, {Qt::Key_Enter, pick}});
    connect(this, &QAbstractItemView::doubleClicked, this, pick);
}

void AccountCodeList::moveToFirst()
{
    table()->first();
}

void AccountCodeList::moveToCodeAtOrAbove(const QString &code)
{
    const int row = rowOfCodeAtOrAbove(*table(), code);
    // An empty list gives -1, and the current row is left alone.
    if (row >= 0)
        table()->moveTo(row);
}

QString AccountCodeList::code() const
{
    return table()->text("GaejungCode");
}

QString AccountCodeList::name() const
{
    return table()->text("GaejungName");
}

QString AccountCodeList::inorOut() const
{
    return table()->text("InorOut");
}

} // namespace cashbook
