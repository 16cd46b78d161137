#pragma once

#include "app/ui/DataGrid.h"

namespace cashbook {

// The account codes beside the entry and edit dialogs, in order of code.
// Enter or a double-click picks the current row.
class AccountCodeList : public app::DataGrid
{
    Q_OBJECT
public:
    explicit AccountCodeList(QWidget *parent);

    void moveToFirst();
    // The first code equal to or above code (the last when every code is below).
    void moveToCodeAtOrAbove(const QString &code);

    // The current row's; empty when the list has no rows.
    QString code() const;
    QString name() const;
    QString inorOut() const;

signals:
    void picked();
};

} // namespace cashbook
