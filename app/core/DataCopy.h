#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace app {

// Moves a club's SQLite data folder into the database of the application
// folder's alias (normally a club's PostgreSQL server), and checks the move.
namespace DataCopy {
using Progress = std::function<void(const QString &line)>;

// Copies every described table and row of the folder's Kinetrum.db, keys
// included, into the alias's database in one transaction; the source is only
// read. The target's tables are made or upgraded first, and it must hold no
// rows but the Setup default row, which the source's Setup rows replace.
// False with the reason in *error when refused or failed; the target's rows
// are then as they were.
bool copyFolder(const QString &sourceDir, const Progress &progress, QString *error);

// One figure of the check: a table's row count or the sum of one of its
// number fields, in the source and in the target.
struct Figure
{
    QString table;
    QString measure; // "rows", or the field's name
    double source = 0;
    double target = 0;
    bool agrees = false;
};

// The figures of every table the source holds, read from both databases as
// they are stored.
bool compare(const QString &sourceDir, QList<Figure> *figures, QString *error);
// The figures as aligned lines under a heading; a disagreeing line is marked.
QStringList figureLines(const QList<Figure> &figures);
// "Gomast rows", "Gomast MiPay", ... for each figure that disagrees.
QStringList differences(const QList<Figure> &figures);
} // namespace DataCopy

} // namespace app
