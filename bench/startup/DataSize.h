#pragma once

#include "app/core/DatabaseAlias.h"
#include "app/core/SqlConnection.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// Where a club's data is and how large it is: the SQLite file, or the
// server's database. An empty text when there is no data there.
inline QString dataSizeLine(const app::DatabaseAlias &alias)
{
    double bytes = 0;
    if (alias.backend == app::Backend::Sqlite) {
        const QFileInfo file(app::SqlConnection::databaseFile(alias.path));
        if (!file.exists())
            return {};
        bytes = double(file.size());
    } else {
        const QString connection = QStringLiteral("bench-data-size");
        QString error;
        if (app::SqlConnection::open(connection, alias, &error)) {
            QSqlQuery q(QSqlDatabase::database(connection, false));
            if (q.exec("SELECT pg_database_size(current_database())") && q.next())
                bytes = q.value(0).toDouble();
        }
        app::SqlConnection::close(connection);
        if (bytes == 0)
            return {};
    }
    return QString("%1: %2 MB").arg(alias.place()).arg(bytes / 1048576.0, 0, 'f', 1);
}
