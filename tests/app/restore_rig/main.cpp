// The restore rig: `prepare DIR` makes a club whose data folder holds its
// database and 400 small files, and beside it an archive of another club;
// `restore DIR` restores that archive into it (the test kills it at a random
// moment); `check DIR` starts as the desk starts, then says whether the data
// folder holds one of the two clubs whole.
#include "app/core/AppFolders.h"
#include "app/core/DataArchive.h"
#include "app/core/RestoreJournal.h"
#include "app/core/SqlConnection.h"
#include "app/core/TDm.h"
#include "app/core/TableSetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

using namespace app;

namespace {

// makeClub writes this many notes and check reads back the same range, so a prepared folder fits
// only a rig built with the same count.
constexpr int SmallFiles = 400;

QString fileName(int n)
{
    // Padded to three digits: 7 gives note007.txt and 399, the last one, gives note399.txt.
    return QString("note%1.txt").arg(n, 3, 10, QChar('0'));
}

// A club whose member, and every small file, is named by its marker.
QString makeClub(const QString &appDir, const QString &marker)
{
    AppFolders::setAppDir(appDir);
    QString error = CreateTables();
    if (error.isEmpty())
        error = UpgradeTables();
    TDm dm;
    if (!error.isEmpty() || !dm.DataModuleCreate(&error))
        return error;
    QSqlQuery q(dm.Database);
    // The marker goes into the statement as it stands, so it must hold no quote mark; main passes
    // two fixed words.
    if (!q.exec("INSERT INTO Gomast (Gono, Name) VALUES ('00001', '" + marker + "')"))
        return q.lastError().text();
    for (int n = 0; n < SmallFiles; ++n) {
        QFile file(dm.dataFolder() + '/' + fileName(n));
        if (!file.open(QIODevice::WriteOnly) || file.write(marker.toUtf8()) < 0)
            return file.fileName();
    }
    // Of the two clubs only this one is archived. main makes it in DIR/../other, so its
    // restore.zip lands beside DIR, where the restore mode looks for it.
    if (marker == "복구") {
        QStringList files;
        if (!writeDataArchive(&dm, appDir + "/../restore.zip", {}, &files, &error))
            return error;
    }
    dm.DataModuleDestroy();
    return {};
}

QString check(const QString &appDir, QString *which)
{
    AppFolders::setAppDir(appDir);
    const QString data = AppFolders::defaultDataDir();
    QString error;
    // Has to come before the checks below: a restore killed midway may have left the folder half
    // swapped, and they judge the state after this step.
    if (!finishUnfinishedRestores(data, &error))
        return error;
    if (!restoreWorkFolders(data).isEmpty())
        return "a work folder is left";
    const QString database = SqlConnection::databaseFile(data);
    if (!QFile::exists(database))
        return "no database in the data folder";
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "check");
        db.setDatabaseName(database);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        QSqlQuery q(db);
        if (!db.open() || !q.exec("PRAGMA integrity_check") || !q.next() || q.value(0).toString() != "ok")
            error = "the database is not sound: " + db.lastError().text();
        else if (!q.exec("SELECT group_concat(Name) FROM Gomast") || !q.next())
            error = q.lastError().text();
        else
            *which = q.value(0).toString();
    }
    // The handle and its query ended with the block above; Qt warns when a connection is removed
    // while still in use.
    QSqlDatabase::removeDatabase("check");
    if (!error.isEmpty())
        return error;
    if (*which != "이전" && *which != "복구")
        return "members of neither club: " + *which;
    for (int n = 0; n < SmallFiles; ++n) {
        QFile file(data + '/' + fileName(n));
        if (!file.open(QIODevice::ReadOnly))
            return fileName(n) + " is missing";
        // Compared with the marker found in the database, so one club's database beside a single
        // note of the other club fails here.
        if (QString::fromUtf8(file.readAll()) != *which)
            return fileName(n) + " is of the other club";
    }
    return {};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString mode = args.value(0);
    const QString dir = QDir(args.value(1)).absolutePath();
    QString error;
    if (args.size() != 2) {
        err << "usage: kinetrum_restore_rig prepare|restore|check APPDIR" << Qt::endl;
        return 2;
    }
    if (mode == "prepare") {
        const QString other = dir + "/../other";
        QDir().mkpath(other);
        error = makeClub(other, "복구");
        if (error.isEmpty())
            error = makeClub(dir, "이전");
    } else if (mode == "restore") {
        AppFolders::setAppDir(dir);
        TDm dm;
        if (dm.DataModuleCreate(&error)) {
            const RestoreResult result = restoreDataArchive(&dm, dir + "/../restore.zip", {});
            error = result.error;
        }
    } else if (mode == "check") {
        QString which;
        error = check(dir, &which);
        // Printed even when the check failed; it is empty if the check stopped before the members
        // were read.
        out << which << Qt::endl;
    }
    if (!error.isEmpty())
        err << error << Qt::endl;
    return error.isEmpty() ? 0 : 1;
}
