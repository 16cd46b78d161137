/*
 * Tests writing and restoring data archives through the core functions, without screens. Each test
 * makes a small club in a folder of its own with openClub, then backs it up or builds an archive
 * by hand, and compares rows, files and the returned result before and after. The refusal tests
 * put the open data module in m_dm and end in verifyRefused, which works on it from there. The
 * trash is redirected once for the whole run, before the first archive is replaced.
 */
#include "app/core/DataArchive.h"
#include "app/core/DatabaseAlias.h"
#include "app/core/Schema.h"
#include "app/core/SqlConnection.h"
#include "app/core/SqlDialect.h"
#include "app/core/TDm.h"
#include "app/core/ZipArchive.h"
#include "tests/support/TestAppDir.h"
#include "tests/support/UnopenableDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <thread>

#include <sys/resource.h>
#include <zip.h>

using namespace app;

namespace {

// One file of an archive, wholly in memory. The order in an Entries list is the order in the ZIP
// file.
struct Entry
{
    QString name;
    QByteArray content;
};
using Entries = QList<Entry>;

// A missing or unreadable file gives empty bytes, so comparing with non-empty content also proves
// that the file exists.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held. A failed check leaves only this helper, and the calling test runs
// on.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

// The fixed seed gives the same bytes on each run, and random bytes hardly compress, so an archive
// of them stays about as large as the data.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(16);
    for (char &byte : bytes)
        byte = char(generator.generate());
    return bytes;
}

// An archive as another program would write it, with libzip.
bool writeZip(const QString &path, const Entries &entries)
{
    int code = 0;
    // ZIP_TRUNCATE starts from an empty archive even if the file exists already.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return false;
    for (const Entry &entry : entries) {
        // With the last argument 0 libzip neither copies nor frees the bytes. It reads them in
        // zip_close, so the entries have to live until then.
        zip_source_t *source =
            zip_source_buffer(archive, entry.content.constData(), zip_uint64_t(entry.content.size()), 0);
        // Once added, the source belongs to the archive; only after a failure is it still ours to
        // free. zip_discard then drops the archive without writing it.
        if (zip_file_add(archive, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    // The compressing and writing happen here, so errors such as a full disk show up only in this
    // result.
    return zip_close(archive) == 0;
}

// An entry that cannot be extracted is left out without a message, so callers have to check the
// number of entries. Names are used directly as file names in one temporary folder, which suits
// flat archives.
Entries readZip(const QString &path)
{
    ZipReader reader;
    QString error;
    Entries entries;
    QTemporaryDir out;
    if (!reader.open(path, &error))
        return entries;
    for (int i = 0; i < reader.entries().size(); ++i) {
        const QString name = reader.entries().at(i).name;
        if (reader.extract(i, out.filePath(name), {}, &error) == ZipReader::Extracted::Done)
            entries.append({name, readAll(out.filePath(name))});
    }
    return entries;
}

// The ZIP's declared size of its first entry, in the local and the central header alike.
void understateFirstEntry(const QString &path, quint32 size)
{
    QByteArray bytes = readAll(path);
    // Writes the size as four bytes, lowest first, as ZIP does: 1000 is 0x3E8 and becomes E8 03 00
    // 00.
    const auto put = [&](qsizetype at) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char((size >> (8 * i)) & 0xff);
    };
    // The first local header starts the file and holds the uncompressed size at byte 22; a central
    // header holds it at byte 24. Both are changed so that they still agree with each other.
    QVERIFY(bytes.startsWith("PK\x03\x04"));
    put(22);
    const qsizetype central = bytes.indexOf("PK\x01\x02");
    QVERIFY(central > 0);
    put(central + 24);
    writeFile(path, bytes);
}

// Every file of a folder with its content's digest; the live database's
// shared-memory index changes as readers come and go and is left out.
QMap<QString, QByteArray> folderState(const QString &folder)
{
    // Keyed by full path, so an added, a missing and a changed file each make two states differ.
    // Empty folders do not appear, and a folder that does not exist gives an empty map.
    QMap<QString, QByteArray> state;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The -wal file stays in, so even a write that has only reached SQLite's log counts as a
        // change.
        if (!path.endsWith("-shm"))
            state.insert(path, QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha256));
    }
    return state;
}

// Every row of every table, as text, in key order.
QStringList allRows(const QSqlDatabase &db)
{
    QStringList rows;
    for (const TableDef &table : Schema::tables()) {
        QSqlQuery q(db);
        if (!q.exec("SELECT * FROM " + Schema::sqlName(table.name) + " ORDER BY 1")) {
            // A table that cannot be read adds its error as a line, so a table lost between two
            // snapshots makes them differ.
            rows << table.name + ": " + q.lastError().text();
            continue;
        }
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            rows << table.name + ": " + values.join('|');
        }
    }
    return rows;
}

// Logs the statement and its error, since a caller that chains several calls with && cannot tell
// which of them failed.
bool exec(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    qWarning() << sql << q.lastError().text();
    return false;
}

// An invalid value stands for a failed statement as well as for no row; toInt() turns both into 0.
QVariant scalar(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    return q.exec(sql) && q.next() ? q.value(0) : QVariant();
}

// The data module of a fresh folder, with a few rows in some tables.
TDm *openClub(TestAppDir &dir)
{
    // Gives null when the module, the folder or one of the rows could not be made, so callers
    // check the pointer first.
    TDm *dm = dir.openDm();
    if (!dm || !QDir().mkpath(dir.dataDir()))
        return nullptr;
    // Member 00001 starts with a count of 0 and no visits; backupWhileAnotherConnectionWrites
    // relies on the two being equal.
    const bool added =
        exec(dm->Database, "INSERT INTO Gomast (Gono, Name, Incount) VALUES ('00001', '홍길동', 0)") &&
        exec(dm->Database, "INSERT INTO Gomast (Gono, Name, Incount) VALUES ('00002', '김영희', 3)") &&
        exec(dm->Database,
             "INSERT INTO Visit (Gono, Name, InDate) VALUES ('00002', '김영희', '2024-02-01')") &&
        exec(dm->Database, "INSERT INTO Damdang (DamdangNo, DamdangName) VALUES ('01', '이코치')");
    // The rows were added past the open member table, so it is refreshed; later checks expect its
    // cursor on 00001.
    return added && dm->DbGomast->refresh() ? dm : nullptr;
}

// Makes a sound SQLite file that has none of this program's tables, only one called Notes, and
// returns its path.
QString sqliteFileWithout(const QString &folder)
{
    const QString file = folder + "/foreign.db";
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
        db.setDatabaseName(file);
        db.open();
        exec(db, "CREATE TABLE Notes (Body TEXT)");
        db.close();
    }
    // The handle has to be gone by now, which is why it lives in the block above.
    QSqlDatabase::removeDatabase("foreign");
    return file;
}

} // namespace

// Lets QTest carry these types in data columns and QFETCH. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(RestoreRefusal)

class TestDataArchive : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the slots in this order, with initTestCase once before the others. A slot
    // ending in _data supplies the rows for the slot of the same name.
    void initTestCase();
    void roundTripKeepsEveryRowAndFile();
    void backupWhileAnotherConnectionWrites();
    void secondBackupOfTheDaySendsTheFirstToTheTrash();
    void damagedDatabaseKeepsTheEarlierArchive();
    void failedBackupLeavesNoArchive_data();
    void failedBackupLeavesNoArchive();
    void missingPgDumpIsReported();
    void archiveWithoutTheDatabase();
    void foreignDatabasePartsAreRefused_data();
    void foreignDatabasePartsAreRefused();
    void hostileArchivesAreRefused_data();
    void hostileArchivesAreRefused();
    void newerDatabaseIsRefused();
    void failedReopenRollsBack();

private:
    // The archive is refused for the reason given, and nothing of the
    // data or the open data module changed.
    void verifyRefused(const QString &archive, RestoreRefusal refusal, const QString &messagePart);

    // Shared by all tests of the run, so trashed archives pile up in it. Tests that look into the
    // trash tell theirs apart by the date in the file name.
    QTemporaryDir m_trashHome;
    std::unique_ptr<TestAppDir> m_dir;
    // Set by each refusal test before it calls verifyRefused. The module comes from that test's
    // own TestAppDir, so the pointer must not be used after the test ends.
    TDm *m_dm = nullptr;
};

void TestDataArchive::initTestCase()
{
    // The desktop's own trash stays untouched. A home beside the test folders
    // makes its trash the one an archive goes to, whatever file systems the
    // machine has (a file on another volume than the home goes to that volume's trash).
    qputenv("HOME", QFile::encodeName(m_trashHome.path()));
    // Qt puts the home trash under this folder when it is set, so trashed files land in
    // Trash/files directly below m_trashHome.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_trashHome.path()));
}

void TestDataArchive::roundTripKeepsEveryRowAndFile()
{
    TestAppDir dir;
    TDm *dm = openClub(dir);
    QVERIFY(dm);
    QDir().mkpath(dir.dataDir() + "/Images");
    writeFile(dir.dataDir() + "/memo.txt", "원래 메모");
    writeFile(dir.dataDir() + "/.hidden", "숨김");
    // A table file of the old program left in the data folder is just a file beside the database.
    writeFile(dir.dataDir() + "/Gomast.DB", "옛 테이블");
    writeFile(dir.dataDir() + "/Images/photo.jpg", "사진");
    // Large and incompressible, so its gauge has to move while it is compressed.
    writeFile(dir.dataDir() + "/large.bin", randomBytes(4 * 1024 * 1024));
    // Three days back, so a time taken from the moment of the backup could not pass for the file's
    // own.
    const QDateTime memoTime = QDateTime::currentDateTime().addDays(-3);
    {
        QFile memo(dir.dataDir() + "/memo.txt");
        QVERIFY(memo.open(QIODevice::ReadWrite));
        QVERIFY(memo.setFileTime(memoTime, QFileDevice::FileModificationTime));
    }
    const QStringList rowsBefore = allRows(dm->Database);

    QStringList started;
    QList<QPair<int, int>> moves;
    bool finishing = false;
    ArchiveProgress progress;
    progress.fileStarted = [&](const QString &file) { started << file; };
    progress.moved = [&](int filePercent, int wholePercent) { moves.append({filePercent, wholePercent}); };
    progress.finishing = [&] { finishing = true; };
    const QString archive = dir.file("Backup/2024-03-01.zip");
    QDir().mkpath(dir.file("Backup"));
    QStringList files;
    QString error;
    QVERIFY2(writeDataArchive(dm, archive, progress, &files, &error), qPrintable(error));
    const QString database = databaseEntryName(dm);
    // The database comes first and the other files follow by name, hidden ones included.
    // Images/photo.jpg is missing because subfolders are not archived.
    QCOMPARE(files, (QStringList{database, ".hidden", "Gomast.DB", "large.bin", "memo.txt"}));
    QCOMPARE(started, files);
    QVERIFY(finishing);
    // A value between 10 and 90 shows that the gauge moves within a file and does not just jump
    // from start to end.
    QVERIFY(std::any_of(moves.begin(), moves.end(), [](auto m) { return m.first > 10 && m.first < 90; }));
    // Only the whole percentage has to keep rising; the file percentage starts again with each
    // file.
    QVERIFY(std::is_sorted(moves.begin(), moves.end(), [](auto a, auto b) { return a.second < b.second; }));
    QCOMPARE(moves.last().second, 100);
    // Hidden files are listed too, so a leftover temporary file would be noticed.
    QCOMPARE(QDir(dir.file("Backup")).entryList(QDir::Files | QDir::Hidden), QStringList{"2024-03-01.zip"});
    {
        ZipReader reader;
        QVERIFY(reader.open(archive, &error));
        // The fifth entry, as in the list of files checked above.
        const ZipEntry memo = reader.entries().at(4);
        QCOMPARE(memo.name, QString("memo.txt"));
        // The classic ZIP time field counts in steps of two seconds, hence the tolerance.
        QVERIFY(qAbs(memo.modified.secsTo(memoTime)) <= 2);
    }

    // From here the club differs from its archive in four ways: members deleted, a name changed, a
    // file rewritten and a file added. The restore has to undo the first three and leave the new
    // file alone.
    QVERIFY(exec(dm->Database, "DELETE FROM Gomast"));
    QVERIFY(exec(dm->Database, "UPDATE Damdang SET DamdangName = '바뀜'"));
    writeFile(dir.dataDir() + "/memo.txt", "바뀐 메모");
    writeFile(dir.dataDir() + "/new.txt", "나중 파일");
    QVERIFY(dm->DbGomast->refresh());

    // The same callbacks serve the restore, so the moves of the backup are dropped first.
    moves.clear();
    const RestoreResult result = restoreDataArchive(dm, archive, progress);
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    QCOMPARE(result.refusal, RestoreRefusal::None);
    QCOMPARE(result.files, files);
    QCOMPARE(moves.last(), qMakePair(100, 100));
    QCOMPARE(allRows(dm->Database), rowsBefore);
    QCOMPARE(readAll(dir.dataDir() + "/memo.txt"), QByteArray("원래 메모"));
    QCOMPARE(readAll(dir.dataDir() + "/new.txt"), QByteArray("나중 파일"));
    // The archive held no subfolder, and the restore must not remove one for that reason.
    QCOMPARE(readAll(dir.dataDir() + "/Images/photo.jpg"), QByteArray("사진"));
    QVERIFY(dm->DbGomast->isOpen());
    QCOMPARE(dm->DbGomast->text("Gono"), QString("00001"));
    // Nothing of the work is left beside the data folder.
    QCOMPARE(QDir(dir.path()).entryList({".kinetrum-restore-*"}, QDir::Dirs | QDir::Hidden), QStringList());
}

// A writer commits a visit and the member's count together, over and over,
// while the backup runs; the restored copy holds whole transactions only.
void TestDataArchive::backupWhileAnotherConnectionWrites()
{
    TestAppDir dir;
    TDm *dm = openClub(dir);
    QVERIFY(dm);
    writeFile(dir.dataDir() + "/large.bin", randomBytes(2 * 1024 * 1024));
    // Both values are used by two threads at once, hence the atomics.
    std::atomic<bool> stop = false;
    std::atomic<int> commits = 0;
    std::thread writer([&] {
        // The writer opens a connection of its own, since Qt allows a connection to be used only
        // in the thread that made it.
        const QString name = "archive-writer";
        QString error;
        if (!SqlConnection::open(name, readDatabaseAlias("Quorvel2"), &error)) {
            qWarning() << error;
            return;
        }
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            QSqlQuery q(db);
            while (!stop) {
                const bool ok = q.exec(SqlDialect::beginSql(db)) &&
                                q.exec("INSERT INTO Visit (Gono, InDate) VALUES ('00001', '2024-03-01')") &&
                                q.exec("UPDATE Gomast SET Incount = Incount + 1 WHERE Gono = '00001'") &&
                                q.exec("COMMIT");
                // A statement can fail while the database is locked. The whole transaction is then
                // rolled back and tried again, and only a finished COMMIT is counted.
                if (!ok) {
                    q.exec("ROLLBACK");
                    continue;
                }
                ++commits;
            }
        }
        SqlConnection::close(name);
    });
    // Waits until the writer is well under way, so that the backup does not run before its first
    // commits.
    while (commits < 20)
        QThread::msleep(5);
    // The counts on either side of the backup show that commits went on while it ran.
    const int before = commits;
    const QString archive = dir.file("during.zip");
    QStringList files;
    QString error;
    const bool written = writeDataArchive(dm, archive, {}, &files, &error);
    const int after = commits;
    // The thread is stopped and joined before the first check: a failed check returns, and
    // destroying a thread that was not joined ends the process.
    stop = true;
    writer.join();
    QVERIFY2(written, qPrintable(error));
    QVERIFY2(after > before, "the writer did not write during the backup");

    const RestoreResult result = restoreDataArchive(dm, archive, {});
    QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
    if (!TestAppDir::onServer())
        QCOMPARE(scalar(dm->Database, "PRAGMA integrity_check").toString(), QString("ok"));
    const int visits = scalar(dm->Database, "SELECT count(*) FROM Visit WHERE Gono = '00001'").toInt();
    // A commit is counted after it is stored, so at least this many visits were there when the
    // backup began.
    QVERIFY(visits >= before);
    // The count began at 0 and rises with each visit. A copy cut through a transaction could hold,
    // say, 25 visits and a count of 24.
    QCOMPARE(scalar(dm->Database, "SELECT Incount FROM Gomast WHERE Gono = '00001'").toInt(), visits);
}

void TestDataArchive::secondBackupOfTheDaySendsTheFirstToTheTrash()
{
    TestAppDir dir;
    TDm *dm = openClub(dir);
    QVERIFY(dm);
    QString error;
    // Makes the folder with its parents and returns its path.
    const QString folder = backupFolder(dir.file("Backup/daily"), &error);
    QCOMPARE(folder, dir.file("Backup/daily"));
    const QString archive = folder + "/2024-03-01.zip";
    QStringList files;
    QVERIFY2(writeDataArchive(dm, archive, {}, &files, &error), qPrintable(error));
    const QByteArray first = readAll(archive);
    // One more member makes the second archive differ from the first, so the two can be told apart
    // below.
    QVERIFY(exec(dm->Database, "INSERT INTO Gomast (Gono, Name) VALUES ('00003', '박철수')"));
    QVERIFY2(writeDataArchive(dm, archive, {}, &files, &error), qPrintable(error));

    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"2024-03-01.zip"});
    QVERIFY(readAll(archive) != first);
    const QString trash = m_trashHome.filePath("Trash/files");
    // The trash may alter a name that is already taken, hence the wildcard.
    const QStringList trashed = QDir(trash).entryList({"2024-03-01*.zip"}, QDir::Files);
    QVERIFY2(!trashed.isEmpty(), qPrintable(trash));
    QCOMPARE(readAll(trash + '/' + trashed.last()), first);
    // The trash keeps a .trashinfo file beside each trashed file, from which a desktop can put it
    // back.
    QVERIFY(QFile::exists(m_trashHome.filePath("Trash/info/" + trashed.last() + ".trashinfo")));
}

// The desk works on over a damaged index, but a backup of it would be refused
// by the restore: the day's good archive stays, and the operator hears why.
void TestDataArchive::damagedDatabaseKeepsTheEarlierArchive()
{
    if (TestAppDir::onServer())
        QSKIP("damages a SQLite file's page");
    TestAppDir dir;
    TDm *dm = openClub(dir);
    QVERIFY(dm);
    QDir().mkpath(dir.file("Backup"));
    const QString archive = dir.file("Backup/2024-03-02.zip");
    QStringList files;
    QString error;
    QVERIFY2(writeDataArchive(dm, archive, {}, &files, &error), qPrintable(error));
    const QByteArray good = readAll(archive);

    QSqlQuery q(dm->Database);
    // Finds the first page of an index on the members. The rows themselves do not depend on an
    // index, so the table still reads while an integrity check finds the damage.
    QVERIFY(q.exec("SELECT rootpage FROM sqlite_master WHERE type = 'index' AND lower(tbl_name) = 'gomast' "
                   "LIMIT 1") &&
            q.next());
    const qint64 page = q.value(0).toLongLong();
    QVERIFY(q.exec("PRAGMA page_size") && q.next());
    const qint64 pageSize = q.value(0).toLongLong();
    // Ends the running statement, which would otherwise still hold the database when the module
    // closes.
    q.finish();
    // Closed before the file is changed, so that no open connection holds the page in its cache or
    // writes it back.
    dir.closeDm();
    {
        QFile database(SqlConnection::databaseFile(dir.dataDir()));
        QVERIFY(database.open(QIODevice::ReadWrite));
        // SQLite numbers its pages from 1: with pages of 4096 bytes, page 5 starts at byte 16384.
        QVERIFY(database.seek((page - 1) * pageSize));
        database.write(QByteArray(int(pageSize), '\xff'));
    }
    dm = dir.openDm();
    QVERIFY(dm);
    QVERIFY(dm->DbGomast->refresh()); // the desk works on

    // Filled beforehand, so that an empty list afterwards proves that the failed backup cleared
    // it.
    files = {"x"};
    QVERIFY(!writeDataArchive(dm, archive, {}, &files, &error));
    QVERIFY(files.isEmpty());
    QVERIFY2(
        error.startsWith("데이터베이스가 손상되어 백업하지 않았습니다. 이전 백업 파일은 그대로 두었습니다."),
        qPrintable(error));
    QVERIFY2(error.contains("\"자료 정리\"") && error.contains("무결성 검사"), qPrintable(error));
    QCOMPARE(readAll(archive), good);
    QCOMPARE(QDir(dir.file("Backup")).entryList(QDir::Files | QDir::Hidden), QStringList{"2024-03-02.zip"});
    // The earlier archive did not go to the trash either. No other test uses this date, so the
    // trash they share cannot disturb the check.
    QVERIFY(QDir(m_trashHome.filePath("Trash/files")).entryList({"2024-03-02*"}, QDir::Files).isEmpty());
}

void TestDataArchive::failedBackupLeavesNoArchive_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("the folder is a file") << "folder";
    QTest::newRow("the disk fills up") << "full";
}

// A backup that cannot be written says why and leaves the day's earlier
// archive as it was, with nothing else beside it.
void TestDataArchive::failedBackupLeavesNoArchive()
{
    QFETCH(QString, how);
    TestAppDir dir;
    TDm *dm = openClub(dir);
    QVERIFY(dm);
    // Four megabytes that hardly compress, so the archive is sure to pass the limit of two set
    // below.
    writeFile(dir.dataDir() + "/large.bin", randomBytes(4 * 1024 * 1024));
    QDir().mkpath(dir.file("Backup"));
    // In the first case the path leads through large.bin, an ordinary file, so no archive can be
    // created there.
    const QString archive =
        how == "folder" ? dir.dataDir() + "/large.bin/2024-03-01.zip" : dir.file("Backup/2024-03-01.zip");
    if (how == "full")
        writeFile(archive, "이전 백업");
    // Includes the earlier archive in the second case; in the first the folder is empty and has to
    // stay so.
    const auto backupState = folderState(dir.file("Backup"));

    QStringList files{"x"};
    QString error;
    bool written = false;
    if (how == "full") {
        // A file may grow to 2 MB only, as on a nearly full disk; the
        // archive needs more.
        rlimit previous{};
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limit = previous;
        // Only the soft limit is lowered, since a process may raise that again up to its hard
        // limit.
        limit.rlim_cur = 2 * 1024 * 1024;
        // By default this signal ends the process. Ignored, it lets the write fail with an error
        // that the backup can report.
        const auto handler = std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limit);
        written = writeDataArchive(dm, archive, {}, &files, &error);
        // Put back before any check, because the limit holds for the whole process and a failed
        // check would return with it still in force.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, handler);
    } else {
        written = writeDataArchive(dm, archive, {}, &files, &error);
    }
    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    QVERIFY(files.isEmpty());
    QCOMPARE(folderState(dir.file("Backup")), backupState);
    // The backup must not have replaced the file with a folder to make its path work.
    QVERIFY(QFileInfo(dir.dataDir() + "/large.bin").isFile());
}

void TestDataArchive::missingPgDumpIsReported()
{
    if (!TestAppDir::onServer())
        QSKIP("pg_dump backs up the server's database only");
    TestAppDir dir;
    TDm *dm = openClub(dir);
    QVERIFY(dm);
    const QByteArray path = qgetenv("PATH");
    // The test's own folder holds no pg_dump, so the program cannot be found. The old path is put
    // back before the checks, as it belongs to the whole process.
    qputenv("PATH", QFile::encodeName(dir.path()));
    QStringList files;
    QString error;
    const bool written = writeDataArchive(dm, dir.file("x.zip"), {}, &files, &error);
    qputenv("PATH", path);
    QVERIFY(!written);
    QVERIFY2(error.contains("pg_dump") && error.contains("postgresql-client"), qPrintable(error));
    QVERIFY(!QFile::exists(dir.file("x.zip")));
}

// Files of the data folder that the archive does not hold stay, and so does
// the database when the archive lacks it; a server's archive must hold it.
void TestDataArchive::archiveWithoutTheDatabase()
{
    TestAppDir dir;
    TDm *dm = openClub(dir);
    QVERIFY(dm);
    writeFile(dir.dataDir() + "/memo.txt", "원래 메모");
    writeFile(dir.dataDir() + "/keep.txt", "그대로");
    const QStringList rowsBefore = allRows(dm->Database);
    const QString archive = dir.file("memo.zip");
    // A well-formed archive with a harmless name, so the missing database is the one reason left
    // to refuse it.
    QVERIFY(writeZip(archive, {{"memo.txt", "보관한 메모"}}));

    // A restore that keeps the database is no restore: it is refused, not "restored".
    const RestoreResult result = restoreDataArchive(dm, archive, {});
    QCOMPARE(result.refusal, RestoreRefusal::NotOurDatabase);
    QVERIFY2(result.error.contains(TestAppDir::onServer() ? "Kinetrum.pgdump" : "Kinetrum.db"),
             qPrintable(result.error));
    // The archive did hold a memo.txt; the refusal has to come before any file is replaced.
    QCOMPARE(readAll(dir.dataDir() + "/memo.txt"), QByteArray("원래 메모"));
    QCOMPARE(readAll(dir.dataDir() + "/keep.txt"), QByteArray("그대로"));
    QCOMPARE(allRows(dm->Database), rowsBefore);
}

// A database may hold only what this program makes, and all of it: a trigger
// could rewrite every balance at the next check-in, and a restore of two
// tables would empty the rest of the club.
void TestDataArchive::foreignDatabasePartsAreRefused_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("messagePart");
    // The first column is an SQL statement to run on the copy, or "keep" and the tables to leave
    // while the rest are dropped. The second is a text the refusal has to contain.
    QTest::newRow("a trigger")
        << "CREATE TRIGGER Rewrite AFTER INSERT ON Visit BEGIN UPDATE Gomast SET MiPay = "
           "999999; END"
        << "트리거 Rewrite";
    QTest::newRow("a view") << "CREATE VIEW Owing AS SELECT Gono FROM Gomast"
                            << "뷰 Owing";
    QTest::newRow("a table of another program") << "CREATE TABLE Notes (Body TEXT)"
                                                << "테이블 Notes";
    QTest::newRow("only members and settings") << "keep Gomast Setup"
                                               << "테이블이 없습니다";
}
void TestDataArchive::foreignDatabasePartsAreRefused()
{
    QFETCH(QString, change);
    QFETCH(QString, messagePart);
    if (TestAppDir::onServer())
        QSKIP("changes a SQLite file");
    TestAppDir dir;
    m_dm = openClub(dir);
    QVERIFY(m_dm);
    QTemporaryDir work;
    // The change is made to a copy, so the live database stays as verifyRefused expects to find
    // it.
    const QString copy = work.filePath("Kinetrum.db");
    QSqlQuery vacuum(m_dm->Database);
    QVERIFY(vacuum.prepare("VACUUM INTO ?"));
    vacuum.addBindValue(copy);
    QVERIFY(vacuum.exec());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign-parts");
        db.setDatabaseName(copy);
        QVERIFY(db.open());
        if (change.startsWith("keep ")) {
            // Drops the five characters of "keep " and splits the rest: "keep Gomast Setup" leaves
            // Gomast and Setup.
            const QStringList kept = change.mid(5).split(' ');
            for (const TableDef &table : Schema::tables())
                if (!kept.contains(table.name))
                    QVERIFY(exec(db, "DROP TABLE " + table.name));
        } else {
            QVERIFY(exec(db, change));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase("foreign-parts");
    const QString archive = dir.file("foreign.zip");
    QVERIFY(writeZip(archive, {{"Kinetrum.db", readAll(copy)}}));
    verifyRefused(archive, RestoreRefusal::NotOurDatabase, messagePart);
}

void TestDataArchive::hostileArchivesAreRefused_data()
{
    QTest::addColumn<Entries>("entries");
    // Names what the test does to the finished ZIP file: truncate, flip, understate or text. Empty
    // leaves it as written.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<RestoreRefusal>("refusal");
    QTest::addColumn<QString>("messagePart");

    const QString database = TestAppDir::onServer() ? "Kinetrum.pgdump" : "Kinetrum.db";
    QTemporaryDir folder;
    // Read into memory at once, since the temporary folder is gone when this function returns.
    const QByteArray foreignDatabase = readAll(sqliteFileWithout(folder.path()));
    const Entries memo{{"memo.txt", "메모"}};
    // Each archive has a harmless file before the bad name, so one bad entry has to be enough to
    // refuse the whole, and the message has to name it.
    const auto unsafe = [&](const char *row, const QString &name) {
        QTest::newRow(row) << Entries{{"memo.txt", "메모"}, {name, "x"}} << QString()
                           << RestoreRefusal::UnsafeName << "허용되지 않는 경로가 있습니다: " + name;
    };
    unsafe("parent folder", "../x");
    unsafe("absolute path", "/tmp/x");
    unsafe("folder part", "a/b");
    unsafe("backslash folder part", "a\\b");
    unsafe("drive letter", "C:x");
    unsafe("dot dot", "..");
    // The test makes an Images folder in the data folder, which a file of that name would collide
    // with.
    QTest::newRow("a file over a folder of the data folder")
        << Entries{{"Images", "x"}} << QString() << RestoreRefusal::UnsafeName << "같은 이름의 폴더";
    // 64 MB of zero bytes shrink to a tiny archive, so the size of the ZIP file alone gives no
    // sign of what it unpacks to.
    QTest::newRow("zip bomb") << Entries{{"memo.txt", QByteArray(64 * 1024 * 1024, '\0')}} << QString()
                              << RestoreRefusal::TooLarge << "지나치게 큽니다";
    // The headers claim 1000 bytes while 100000 follow, so the declared size cannot be relied on
    // while unpacking.
    QTest::newRow("more data than declared") << Entries{{"memo.txt", randomBytes(100000)}} << "understate"
                                             << RestoreRefusal::TooLarge << "밝힌 크기보다 큽니다";
    QTest::newRow("truncated") << Entries{{"memo.txt", randomBytes(100000)}} << "truncate"
                               << RestoreRefusal::NotAnArchive << "ZIP 파일이 아니거나 손상되었습니다";
    QTest::newRow("damaged data") << Entries{{"memo.txt", QByteArray(100000, 'a')}} << "flip"
                                  << RestoreRefusal::NotAnArchive << "백업 파일이 손상되었습니다: memo.txt";
    QTest::newRow("not a ZIP file") << memo << "text" << RestoreRefusal::NotAnArchive
                                    << "ZIP 파일이 아니거나";
    // The right name is not enough; the content has to be a database too.
    QTest::newRow("text named like the database")
        << Entries{{database, "이것은 데이터베이스가 아닙니다"}} << QString()
        << RestoreRefusal::NotOurDatabase << "이 프로그램의 데이터베이스가 아니거나";
    QTest::newRow("another program's database")
        << Entries{{database, foreignDatabase}} << QString() << RestoreRefusal::NotOurDatabase
        << "이 프로그램의 데이터베이스가";
    // On a file system that ignores letter case the two memos would be one file, the second
    // overwriting the first.
    QTest::newRow("names that differ only in letter case")
        << Entries{{database, "x"}, {"memo.txt", "메모"}, {"MEMO.txt", "메모"}} << QString()
        << RestoreRefusal::UnsafeName << "대소문자만 다른 이름";
    // Refused for a reason of their own, so that the message can point to the import.
    QTest::newRow("Paradox tables of the old program")
        << Entries{{"Gomast.DB", "x"}, {"Gomast.PX", "x"}, {"Visit.MB", "x"}} << QString()
        << RestoreRefusal::LegacyTables << "가져오기";
}

void TestDataArchive::hostileArchivesAreRefused()
{
    QFETCH(Entries, entries);
    QFETCH(QString, damage);
    QFETCH(RestoreRefusal, refusal);
    QFETCH(QString, messagePart);
    TestAppDir dir;
    m_dm = openClub(dir);
    QVERIFY(m_dm);
    QDir().mkpath(dir.dataDir() + "/Images");
    writeFile(dir.dataDir() + "/memo.txt", "원래 메모");
    const QString archive = dir.file("hostile.zip");
    QVERIFY(writeZip(archive, entries));
    QByteArray bytes = readAll(archive);
    // The list of entries stands at the end of a ZIP file, so the first half alone cannot be
    // opened.
    if (damage == "truncate")
        writeFile(archive, bytes.left(bytes.size() / 2));
    if (damage == "flip") {
        // Inverts one byte within the data of the entry and not in the list at the end. The
        // archive still opens, and the damage shows only when the entry is unpacked.
        bytes[bytes.size() / 4] = char(~bytes.at(bytes.size() / 4));
        writeFile(archive, bytes);
    }
    if (damage == "understate")
        understateFirstEntry(archive, 1000);
    // Begins with the same two letters as a ZIP file, so a look at those alone would let it pass.
    if (damage == "text")
        writeFile(archive, "PK 이것은 ZIP 파일이 아닙니다");
    verifyRefused(archive, refusal, messagePart);
}

void TestDataArchive::newerDatabaseIsRefused()
{
    TestAppDir dir;
    m_dm = openClub(dir);
    QVERIFY(m_dm);
    // The version is raised just for the backup and set back before the restore, so the archive is
    // newer than the program while the live data is not.
    QVERIFY(SqlDialect::setSchemaVersion(m_dm->Database, Schema::Version + 1));
    QStringList files;
    QString error;
    const QString archive = dir.file("newer.zip");
    QVERIFY2(writeDataArchive(m_dm, archive, {}, &files, &error), qPrintable(error));
    QVERIFY(SqlDialect::setSchemaVersion(m_dm->Database, Schema::Version));
    verifyRefused(archive, RestoreRefusal::NewerDatabase, QString("데이터 버전 %1").arg(Schema::Version + 1));
}

// The caller has to set m_dm to an open club first. Both snapshots are taken after the archive was
// made, so they show only what the restore itself does.
void TestDataArchive::verifyRefused(const QString &archive, RestoreRefusal refusal,
                                    const QString &messagePart)
{
    const QString dataDir = m_dm->dataFolder();
    const auto filesBefore = folderState(dataDir);
    const QStringList rowsBefore = allRows(m_dm->Database);
    QVERIFY(m_dm->DbGomast->isOpen());

    const RestoreResult result = restoreDataArchive(m_dm, archive, {});
    QCOMPARE(result.refusal, refusal);
    QVERIFY2(result.error.contains(messagePart), qPrintable(result.error));
    // A refusal comes before anything is replaced, so there is nothing to roll back.
    QVERIFY(!result.rolledBack);
    QCOMPARE(folderState(dataDir), filesBefore);
    QCOMPARE(allRows(m_dm->Database), rowsBefore);
    QVERIFY(m_dm->DbGomast->isOpen());
    QCOMPARE(m_dm->DbGomast->text("Gono"), QString("00001"));
    // Work folders are made beside the data folder and not in it, hence the look into its parent.
    QCOMPARE(QDir(QFileInfo(dataDir).path()).entryList({".kinetrum-restore-*"}, QDir::Dirs | QDir::Hidden),
             QStringList());
}

// A database that passes every check but cannot take this program's tables
// (a collation no desk has) is taken out again, and the previous data
// is open as before.
void TestDataArchive::failedReopenRollsBack()
{
    if (TestAppDir::onServer())
        QSKIP("on the server a restored dump replaces the data in place; the safety archive takes it back");
    TestAppDir dir;
    TDm *dm = openClub(dir);
    QVERIFY(dm);
    writeFile(dir.dataDir() + "/memo.txt", "원래 메모");
    const QString archive = dir.file("backup.zip");
    QStringList files;
    QString error;
    QVERIFY2(writeDataArchive(dm, archive, {}, &files, &error), qPrintable(error));
    // Entry 0 is the database and entry 1 is memo.txt, in the order the backup writes them; the
    // count below confirms that both were read.
    const Entries entries = readZip(archive);
    QCOMPARE(entries.size(), 2);
    QTemporaryDir work;
    const QString copy = work.filePath("Kinetrum.db");
    writeFile(copy, entries.at(0).content);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "edit-copy");
        db.setDatabaseName(copy);
        QVERIFY(db.open());
        QVERIFY(makeVisitsUnopenable(db));
        db.close();
    }
    QSqlDatabase::removeDatabase("edit-copy");
    // The memo differs from the live one too, so the rollback has to bring back the files as well
    // as the database.
    QVERIFY(writeZip(archive, {{"Kinetrum.db", readAll(copy)}, {"memo.txt", "보관한 메모"}}));
    const QStringList rowsBefore = allRows(dm->Database);

    const RestoreResult result = restoreDataArchive(dm, archive, {});
    // No refusal and yet an error: the archive passed the checks and failed only when its data was
    // opened.
    QCOMPARE(result.refusal, RestoreRefusal::None);
    QVERIFY(result.rolledBack);
    QVERIFY2(result.error.contains("이전 자료로 되돌렸습니다"), qPrintable(result.error));
    QCOMPARE(readAll(dir.dataDir() + "/memo.txt"), QByteArray("원래 메모"));
    QCOMPARE(allRows(dm->Database), rowsBefore);
    QVERIFY(dm->DbVisit->isOpen());
    QStringList left = QDir(dir.dataDir()).entryList(QDir::Files);
    // SQLite keeps these two files beside an open database, and they may or may not be there at
    // this moment.
    left.removeIf([](const QString &name) { return name.endsWith("-wal") || name.endsWith("-shm"); });
    QCOMPARE(left, (QStringList{"Kinetrum.db", "memo.txt"}));
}

// Makes a QCoreApplication only, so these tests run without a display.
QTEST_GUILESS_MAIN(TestDataArchive)
#include "test_data_archive.moc"
