#pragma once

#include <QList>
#include <QString>

class QByteArray;

namespace downloads {

// One line of the postal-code file, in the columns of the Zipcode table.
struct ZipcodeRow
{
    QString Zipcode;
    QString Sido;
    QString Gugun;
    QString Dong;
    QString Ri;
    QString Bunji;
    QString iland;
    QString abulk;
};

// The server's postal-code file and where it is.
inline const QString ZipcodeServerPath = QStringLiteral("/zipcode/zipcode.csv");
inline const QString ZipcodeHeader = QStringLiteral("zipcode,sido,gugun,dong,ri,bunji,iland,abulk");

// Reads a whole zipcode.csv (UTF-8; a first line of ZipcodeHeader, then one
// row per line, fields in double quotes where they hold a comma or a quote).
// Any fault refuses the whole file: false, with the line, in *error.
bool readZipcodeFile(const QByteArray &bytes, QList<ZipcodeRow> *rows, QString *error);

// Puts rows in place of every Zipcode row in one transaction: on a failure the
// old rows stay.
bool replaceZipcodes(const QString &connectionName, const QList<ZipcodeRow> &rows, QString *error);

} // namespace downloads
