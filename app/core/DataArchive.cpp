/*
 * Writes the club's data into one ZIP archive and settles the folders and names that backup uses.
 * writeDataArchive lists the data folder's files, makes and checks a copy of the database, queues
 * that copy and the files in a ZipWriter, and syncs the finished ZIP before renaming it to its
 * final name. Both temporary files sit in the target's folder and vanish with their objects, so an
 * early return leaves none behind. The database's entry name comes from the open connection's back
 * end, and the restore looks for the same name.
 */
#include "app/core/DataArchive.h"

#include "app/core/AppFolders.h"
#include "app/core/ArchiveGauges.h"
#include "app/core/Clock.h"
#include "app/core/DatabaseAlias.h"
#include "app/core/DateTexts.h"
#include "app/core/PgTools.h"
#include "app/core/RestoreChecks.h"
#include "app/core/SqlConnection.h"
#include "app/core/SqlDialect.h"
#include "app/core/SqliteCopy.h"
#include "app/core/TDm.h"
#include "app/core/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace app;

namespace {
const QString DumpName = QStringLiteral("Kinetrum.pgdump");

// Returns false so that a caller can store the reason and leave in one statement; the blank line
// made by the two \r parts the message from its detail.
bool fail(QString *error, const QString &what, const QString &detail)
{
    *error = what + "\r\r" + detail;
    return false;
}

// The regular files directly inside the data folder, but the database
// itself (archived from its copy) and its journal files.
QFileInfoList dataFiles(const QString &dataFolder, const QString &databaseName)
{
    // Hidden files are taken too, while subfolders and symbolic links are left out. With a server
    // the skipped name is the dump's, so a file of that name lying in the folder can't become a
    // second entry, which the restore would refuse as a duplicate.
    QFileInfoList files;
    const QStringList skipped{databaseName, databaseName + "-wal", databaseName + "-shm",
                              databaseName + "-journal"};
    const QDir folder(dataFolder);
    for (const QFileInfo &info :
         folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name)) {
        if (!skipped.contains(info.fileName()))
            files.append(info);
    }
    return files;
}

bool dumpServer(const QString &targetFile, const ArchiveProgress &progress, QString *error)
{
    const DatabaseAlias alias = readDatabaseAlias("Quorvel2");
    // Uncompressed: the archive's deflate compresses it once.
    const QStringList arguments = QStringList{"--format=custom", "--compress=0", "--file=" + targetFile} +
                                  PgTools::connectionArguments(alias);
    // The dump gives no share of work done, so each callback reports 0 for both gauges; they start
    // to move once the ZIP is written.
    return PgTools::run("pg_dump", arguments, alias, nullptr, error, [&] {
        if (progress.moved)
            progress.moved(0, 0);
    });
}

// The archive's bytes are on disk before its name says it is complete.
bool syncToDisk(const QString &file, QString *error)
{
    QFile archive(file);
    if (archive.open(QIODevice::ReadOnly) && ::fsync(archive.handle()) == 0)
        return true;
    return fail(error, "백업 파일을 저장할 수 없습니다.", file + "\r" + archive.errorString());
}
} // namespace

QString app::backupFolder(const QString &backupPath, QString *error)
{
    // A path of blanks counts as empty and falls back to the default folder.
    const QString folder = QDir::cleanPath(backupPath.trimmed().isEmpty() ? AppFolders::defaultBackupDir()
                                                                          : backupPath.trimmed());
    if (QDir().mkpath(folder))
        return folder;
    *error = "백업 폴더를 만들 수 없습니다.\r\r" + folder;
    return {};
}

QString app::safetyArchivePath(QString *error)
{
    const QString folder = AppFolders::defaultBackupDir();
    // The "Auto_" prefix keeps this archive apart from the daily YYYY-MM-DD.zip when both land in
    // the same folder. A second one on the same day gets the same path.
    if (QDir().mkpath(folder))
        return folder + "/Auto_" + DateText(Clock::today()) + ".zip";
    *error = "백업 폴더를 만들 수 없습니다.\r\r" + folder;
    return {};
}

QString app::databaseEntryName(const TDm *dm)
{
    // The restore asks for exactly this name, so an archive holding only the SQLite file is
    // refused while a server is in use.
    if (SqlDialect::backendOf(dm->Database) == Backend::Postgres)
        return DumpName;
    return QFileInfo(SqlConnection::databaseFile(dm->dataFolder())).fileName();
}

bool app::isDatabaseEntryName(const QString &name)
{
    // Only the bare file name matters here, so the database path is built from an empty folder.
    // Letter case is ignored.
    return name.compare(DumpName, Qt::CaseInsensitive) == 0 ||
           name.compare(QFileInfo(SqlConnection::databaseFile({})).fileName(), Qt::CaseInsensitive) == 0;
}

bool app::writeDataArchive(TDm *dm, const QString &archivePath, const ArchiveProgress &progress,
                           QStringList *files, QString *error)
{
    // Filled again only after the final rename, so a failed run leaves the list empty.
    files->clear();
    const QString dataFolder = dm->dataFolder();
    if (dataFolder.isEmpty() || !dm->Database.isOpen())
        return fail(error, "데이터 폴더를 알 수 없습니다.", dataFolder);
    const bool server = SqlDialect::backendOf(dm->Database) == Backend::Postgres;
    const QString databaseName = databaseEntryName(dm);
    // Listed before the temporary files exist, should the archive go into the data folder.
    const QFileInfoList others = dataFiles(dataFolder, databaseName);

    const QFileInfo target(archivePath);
    // Placed beside the target because a rename works only within one file system.
    QTemporaryFile archiveTemp(target.absolutePath() + "/." + target.fileName() + ".XXXXXX");
    QTemporaryFile databaseTemp(target.absolutePath() + "/." + databaseName + ".XXXXXX");
    if (!archiveTemp.open())
        return fail(error, "백업 파일을 만들 수 없습니다.", archivePath + "\r" + archiveTemp.errorString());
    if (!databaseTemp.open())
        return fail(error, "백업 파일을 만들 수 없습니다.", archivePath + "\r" + databaseTemp.errorString());
    // Closed because the steps below write to both files by name; the objects still own them and
    // delete them on return.
    archiveTemp.close();
    databaseTemp.close();

    QString why;
    const bool copied = server ? dumpServer(databaseTemp.fileName(), progress, &why)
                               : copySqliteDatabase(dm->Database, databaseTemp.fileName(), &why);
    if (!copied)
        return fail(error, "데이터베이스를 백업할 수 없습니다.", why);
    // A damaged copy, which the restore would refuse, must not take the place of the day's good archive.
    const RestoreRefusal refusal =
        server ? RestoreChecks::checkServerDump(databaseTemp.fileName(), readDatabaseAlias("Quorvel2"), &why)
               : RestoreChecks::checkSqliteDatabase(databaseTemp.fileName(), &why);
    // Only a database found to be bad stops the backup. Other refusals, such as Unavailable when
    // the check can't run here, let the archive be written.
    if (refusal == RestoreRefusal::NotOurDatabase)
        return fail(
            error,
            "데이터베이스가 손상되어 백업하지 않았습니다. 이전 백업 파일은 그대로 두었습니다.\r"
            "\"자료 정리\"로 데이터베이스를 고치거나, 마지막으로 정상인 백업 파일로 \"자료 복구\"를 하세요.",
            why);

    // Names and sizes must grow in the order of the addFile calls, since the gauges are addressed
    // by entry index; the database is entry 0.
    QStringList names{databaseName};
    QList<qint64> sizes{QFileInfo(databaseTemp.fileName()).size()};
    ZipWriter zip;
    if (!zip.create(archiveTemp.fileName(), &why) ||
        !zip.addFile(databaseTemp.fileName(), databaseName, &why))
        return fail(error, "백업 파일을 만들 수 없습니다.", archivePath + "\r" + why);
    for (const QFileInfo &info : others) {
        if (!zip.addFile(info.filePath(), info.fileName(), &why))
            return fail(error, "백업 파일을 만들 수 없습니다.", info.filePath() + "\r" + why);
        names.append(info.fileName());
        sizes.append(info.size());
    }
    ArchiveGauges gauges(names, sizes, progress);
    // With a database of 300 bytes and one file of 100, 60 bytes read of entry 1 put the file at
    // 60 percent and the whole at 90 (360 of 400).
    if (!zip.commit([&](int entry, qint64 read) { gauges.at(entry, read); }, &why))
        return fail(error, "백업 파일을 쓰는 중 오류가 발생했습니다.", archivePath + "\r" + why);

    if (progress.finishing)
        progress.finishing();
    if (!syncToDisk(archiveTemp.fileName(), error))
        return false;
    // The earlier archive of the day can be taken back from the trash; where
    // there is none, the rename replaces it.
    if (QFileInfo::exists(archivePath)) {
        // The trash lives in the user's data folder, which a desk account without a desktop may lack.
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
        QFile::moveToTrash(archivePath);
    }
    // std::rename replaces an existing file in one step, whereas QFile::rename would refuse to.
    if (std::rename(QFile::encodeName(archiveTemp.fileName()).constData(),
                    QFile::encodeName(archivePath).constData()) != 0)
        return fail(error, "백업 파일을 저장할 수 없습니다.",
                    archivePath + "\r" + QString::fromLocal8Bit(std::strerror(errno)));
    *files = names;
    return true;
}
