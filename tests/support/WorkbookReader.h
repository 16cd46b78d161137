#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// One sheet of a workbook as its file holds it: per row, per column, a double
// for a number cell, a QString for a text cell (shared or inline), an invalid
// QVariant where there is no cell.
struct WorkbookSheet
{
    QString name;
    QList<QVariantList> rows;
};

// The sheets of an .xlsx file in the workbook's order; false with the reason.
bool readWorkbook(const QString &path, QList<WorkbookSheet> *sheets, QString *error);
