#include "app/core/DataArchive.h"

#include "app/core/ArchiveGauges.h"
#include "app/core/DatabaseAlias.h"
#include "app/core/PgTools.h"
#include "app/core/RestoreChecks.h"
#include "app/core/RestoreJournal.h"
#include "app/core/SqlDialect.h"
#include "app/core/TDm.h"
#include "app/core/TableSetup.h"
#include "app/core/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

using namespace app;

namespace {
// Room left on the disk after the archive's files are unpacked.
constexpr qint64 ReserveBytes = 64 * 1024 * 1024;
// Appended to the database's file name, these name SQLite's write-ahead log, its shared-memory
// index and its rollback journal.
const QStringList JournalSuffixes = {"-wal", "-shm", "-journal"};

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024 * 1024), 'f', 1) + " MB";
}

// No copy is tried when the rename fails, so both paths must be on one file system.
bool moveFile(const QString &from, const QString &to, QString *error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = QString("%1 -> %2\r%3").arg(from, to, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

// The data module closed, open again on what the data folder or server now
// holds: missing tables made and an older layout upgraded first.
QString reopen(TDm *dm)
{
    // Each step runs only if the one before left no error, and an empty result means the module is
    // open. When DataModuleCreate fails, DataModuleDestroy takes down what it had begun.
    QString error = CreateTables();
    if (error.isEmpty())
        error = UpgradeTables();
    if (error.isEmpty() && !dm->DataModuleCreate(&error))
        dm->DataModuleDestroy();
    return error;
}

class Restore
{
public:
    // Backend, data folder and database name are taken from the data module while it is still
    // open; swap closes it and goes on using them.
    Restore(TDm *dm, const ArchiveProgress &progress)
        : m_dm(dm), m_progress(progress), m_alias(readDatabaseAlias("Quorvel2")),
          m_server(SqlDialect::backendOf(dm->Database) == Backend::Postgres), m_dataFolder(dm->dataFolder()),
          m_databaseName(databaseEntryName(dm))
    {
    }

    RestoreResult run(const QString &archivePath)
    {
        if (checkArchive(archivePath) && stage() && checkDatabase())
            swap();
        return m_result;
    }

private:
    bool refuse(RestoreRefusal refusal, const QString &error)
    {
        m_result.refusal = refusal;
        m_result.error = error;
        return false;
    }

    bool checkArchive(const QString &archivePath)
    {
        QString why;
        if (!m_zip.open(archivePath, &why))
            return refuse(RestoreRefusal::NotAnArchive,
                          "백업 파일을 열 수 없습니다. ZIP 파일이 아니거나 손상되었습니다.\r\r" +
                              archivePath + "\r" + why);
        m_entries = m_zip.entries();
        if (m_entries.isEmpty())
            return refuse(RestoreRefusal::NotAnArchive, "백업 파일에 자료가 없습니다.\r\r" + archivePath);
        QStringList folded;
        for (const ZipEntry &entry : m_entries) {
            // One of two such files would take the other's place in the data folder, or both stay.
            if (folded.contains(entry.name.toLower()))
                return refuse(RestoreRefusal::UnsafeName,
                              "백업 파일에 대소문자만 다른 이름이 둘 있습니다: " + entry.name);
            folded << entry.name.toLower();
            if (!RestoreChecks::isSafeName(entry.name))
                return refuse(RestoreRefusal::UnsafeName,
                              "백업 파일에 허용되지 않는 경로가 있습니다: " + entry.name);
            if (QFileInfo(m_dataFolder + '/' + entry.name).isDir())
                return refuse(RestoreRefusal::UnsafeName,
                              "백업 파일의 파일과 같은 이름의 폴더가 데이터 폴더에 있습니다: " + entry.name);
        }
        // Table files beside this program's database are files of the data folder like any other.
        const bool ownDatabase = std::any_of(m_entries.begin(), m_entries.end(), [&](const ZipEntry &entry) {
            return entry.name == m_databaseName;
        });
        for (const ZipEntry &entry : m_entries) {
            if (!ownDatabase && RestoreChecks::isLegacyTableFile(entry.name))
                return refuse(RestoreRefusal::LegacyTables,
                              "이전 윈도우용 프로그램의 백업 파일입니다 (" + entry.name +
                                  ").\r이 자료는 \"자료관리\"의 \"이전 자료 가져오기\"로 옮겨야 합니다.");
        }
        for (const ZipEntry &entry : m_entries) {
            if (RestoreChecks::isBomb(entry))
                return refuse(RestoreRefusal::TooLarge,
                              QString("백업 파일의 %1 이(가) 압축된 크기(%2)에 비해 지나치게 큽니다(%3).")
                                  .arg(entry.name, megabytes(entry.compressedSize), megabytes(entry.size)));
            m_names.append(entry.name);
            m_sizes.append(entry.size);
            m_total += entry.size;
        }
        return true;
    }

    // Unpacked beside the data folder, on its disk, so the files move in by renaming.
    bool stage()
    {
        if (!QDir().mkpath(m_dataFolder))
            return refuse(RestoreRefusal::Unavailable, "데이터 폴더를 만들 수 없습니다.\r\r" + m_dataFolder);
        const QString parent = QFileInfo(m_dataFolder).absolutePath();
        m_work = std::make_unique<QTemporaryDir>(parent + "/.kinetrum-restore-XXXXXX");
        m_staging = m_work->path() + "/staging";
        m_aside = RestoreJournal(m_work->path(), m_dataFolder).previousFolder();
        if (!m_work->isValid() || !QDir().mkdir(m_staging) || !QDir().mkdir(m_aside))
            return refuse(RestoreRefusal::Unavailable, "복구 작업 폴더를 만들 수 없습니다.\r\r" + parent);
        const qint64 available = QStorageInfo(m_work->path()).bytesAvailable();
        if (m_total + ReserveBytes > available)
            return refuse(RestoreRefusal::TooLarge,
                          QString("백업 파일의 자료(%1)를 풀 공간이 디스크에 없습니다(남은 공간 %2).")
                              .arg(megabytes(m_total), megabytes(available)));
        ArchiveGauges gauges(m_names, m_sizes, m_progress);
        for (int i = 0; i < m_entries.size(); ++i) {
            gauges.at(i, 0);
            QString why;
            const ZipReader::Extracted extracted = m_zip.extract(
                i, m_staging + '/' + m_names.at(i), [&](qint64 written) { gauges.at(i, written); }, &why);
            switch (extracted) {
            case ZipReader::Extracted::Done: break;
            case ZipReader::Extracted::Damaged:
                return refuse(RestoreRefusal::NotAnArchive,
                              "백업 파일이 손상되었습니다: " + m_names.at(i) + "\r\r" + why);
            case ZipReader::Extracted::Oversized:
                return refuse(RestoreRefusal::TooLarge,
                              "백업 파일의 " + m_names.at(i) + " 이(가) 밝힌 크기보다 큽니다.");
            case ZipReader::Extracted::WriteFailed:
                return refuse(RestoreRefusal::TooLarge,
                              "백업 파일을 풀 수 없습니다: " + m_names.at(i) + "\r\r" + why);
            }
        }
        return true;
    }

    bool checkDatabase()
    {
        if (!m_names.contains(m_databaseName))
            return refuse(RestoreRefusal::NotOurDatabase,
                          "백업 파일에 데이터베이스 자료(" + m_databaseName + ")가 없습니다.");
        const QString staged = m_staging + '/' + m_databaseName;
        QString why;
        const RestoreRefusal refusal = m_server ? RestoreChecks::checkServerDump(staged, m_alias, &why)
                                                : RestoreChecks::checkSqliteDatabase(staged, &why);
        return refusal == RestoreRefusal::None || refuse(refusal, why);
    }

    // The files that go into the data folder: the database's own journal
    // files were folded into it by the check, and a server's dump goes to
    // the server.
    QStringList filesToMove() const
    {
        QStringList files;
        for (const QString &name : m_names) {
            const bool journal =
                std::any_of(JournalSuffixes.begin(), JournalSuffixes.end(),
                            [&](const QString &suffix) { return name == m_databaseName + suffix; });
            if (!journal && !(m_server && name == m_databaseName))
                files.append(name);
        }
        return files;
    }

    // Every instant of the swap leaves a whole club: the database is replaced
    // by one rename, so the folder always holds the previous one or the
    // restored one, and the journal lets the next start put the previous
    // files back when the program ends before the restored data opened.
    void swap()
    {
        m_dm->DataModuleDestroy();
        QString why;
        if (m_server && !restoreDump(&why)) {
            // pg_restore ran in one transaction: the server's data is as it was.
            finishRollback("데이터베이스를 복구할 수 없습니다.\r\r" + why, reopen(m_dm));
            return;
        }
        const QStringList moving = filesToMove();
        QStringList touched = moving;
        // A stale write-ahead log beside the restored database would be read into it.
        if (!m_server && moving.contains(m_databaseName)) {
            for (const QString &suffix : JournalSuffixes)
                touched.append(m_databaseName + suffix);
        }
        RestoreJournal journal(m_work->path(), m_dataFolder);
        if (!journal.begin(touched, &why)) {
            finishRollback("복구 기록을 쓸 수 없습니다.\r\r" + why, reopen(m_dm));
            return;
        }
        bool moved = setAside(touched, &why);
        if (moved && moving.contains(m_databaseName))
            moved = moveFile(m_staging + '/' + m_databaseName, m_dataFolder + '/' + m_databaseName, &why);
        for (const QString &name : moving) {
            if (moved && name != m_databaseName)
                moved = moveFile(m_staging + '/' + name, m_dataFolder + '/' + name, &why);
        }
        if (moved)
            why = reopen(m_dm);
        if (moved && why.isEmpty() && journal.commit(&why)) {
            m_result.files = m_names;
            return;
        }
        if (m_server) {
            // The server's data cannot be taken back here; the safety archive holds it.
            m_result.error = "복구한 자료를 열 수 없습니다.\r\r" + why;
            return;
        }
        m_dm->DataModuleDestroy();
        QString undoError;
        finishRollback("복구한 자료에 문제가 있거나, 프로그램 버전과 맞지 않습니다.\r\r" + why,
                       journal.undo(&undoError) ? reopen(m_dm) : undoError);
    }

    // The previous files into the work folder; the database stays in place,
    // its previous copy kept by a second link (or a copy where the disk
    // has no links) until the restored one replaces it.
    bool setAside(const QStringList &touched, QString *error)
    {
        for (const QString &name : touched) {
            const QString inData = m_dataFolder + '/' + name;
            if (!QFileInfo::exists(inData))
                continue;
            if (name != m_databaseName) {
                if (!moveFile(inData, m_aside + '/' + name, error))
                    return false;
            } else if (::link(QFile::encodeName(inData).constData(),
                              QFile::encodeName(m_aside + '/' + name).constData()) != 0 &&
                       !QFile::copy(inData, m_aside + '/' + name)) {
                *error = inData + "\r" + QString::fromLocal8Bit(std::strerror(errno));
                return false;
            }
        }
        return true;
    }

    bool restoreDump(QString *error)
    {
        // --clean with --if-exists drops the objects already there before making them again, and
        // --single-transaction commits all of it or nothing. --no-owner and --no-privileges leave
        // out the dump's owners and grants, which may name roles this server does not have.
        const QStringList arguments =
            QStringList{"--clean", "--if-exists", "--single-transaction", "--no-owner", "--no-privileges"} +
            PgTools::connectionArguments(m_alias) + QStringList{m_staging + '/' + m_databaseName};
        return PgTools::run("pg_restore", arguments, m_alias, nullptr, error, [&] {
            // Unpacking is finished by now, so the gauge is held at full. The test is needed
            // because calling an empty std::function throws.
            if (m_progress.moved)
                m_progress.moved(100, 100);
        });
    }

    // An empty reopenError means the previous data is open again; only then is rolledBack set and
    // the work folder left to be deleted with this object.
    void finishRollback(const QString &reason, const QString &reopenError)
    {
        m_result.rolledBack = reopenError.isEmpty();
        if (m_result.rolledBack) {
            m_result.error = reason + "\r\r이전 자료로 되돌렸습니다.";
            return;
        }
        // The previous files stay where they are for whoever mends it.
        m_work->setAutoRemove(false);
        m_result.error = reason + "\r\r이전 자료로 되돌리지 못했습니다. 이전 파일은 " + m_aside +
                         " 에 있습니다.\r" + reopenError;
    }

    TDm *m_dm = nullptr;
    const ArchiveProgress &m_progress;
    const DatabaseAlias m_alias;
    const bool m_server;
    const QString m_dataFolder;
    const QString m_databaseName;
    ZipReader m_zip;
    QList<ZipEntry> m_entries;
    QStringList m_names;
    QList<qint64> m_sizes;
    qint64 m_total = 0;
    std::unique_ptr<QTemporaryDir> m_work;
    QString m_staging;
    QString m_aside;
    RestoreResult m_result;
};
} // namespace

RestoreResult app::restoreDataArchive(TDm *dm, const QString &archivePath, const ArchiveProgress &progress)
{
    return Restore(dm, progress).run(archivePath);
}
