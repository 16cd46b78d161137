/*
 * Copies the old program's tables, member photos and settings into the target database and its
 * folders. Import::run sets the order: open the source and its tables, read the settings, prepare
 * a photo staging folder, then clear, load and sum again in one transaction. Photos are moved and
 * settings written only after the commit, so a failed load leaves both as they were. The steps
 * share one report of counts, sums and notes, which reportLines turns into text; a step that must
 * stop the import sets *error and returns false.
 */
#include "app/core/LegacyImport.h"

#include "app/core/Amounts.h"
#include "app/core/AppFolders.h"
#include "app/core/LegacySettings.h"
#include "app/core/LegacySource.h"
#include "app/core/LegacyTable.h"
#include "app/core/Operators.h"
#include "app/core/Schema.h"
#include "app/core/SqlDialect.h"
#include "app/core/TableLoad.h"
#include "app/core/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <memory>

namespace app {

namespace {
const QString MembersTable = QStringLiteral("Gomast");
// What a desk needs to go on when the old folder lacks them: its settings row and its operators.
const QStringList KeptWhenAbsent{QStringLiteral("Setup"), QStringLiteral("UserList")};

// Returns false so that a caller can set the reason and leave in one statement; error must not be
// null.
bool fail(QString *error, const QString &text)
{
    *error = text;
    return false;
}

bool runSql(QSqlQuery &q, const QString &sql, QString *error)
{
    return q.exec(sql) || fail(error, sql + ": " + q.lastError().text());
}

// libsodium's stored hashes; anything else in the old table is a password as typed.
bool isStoredHash(const QString &value)
{
    return value.startsWith(QLatin1String("$argon2"));
}

// An opened old table with its definition. The pointer goes into Schema::tables(), and clearTables
// finds tables by comparing these addresses, so that list must hand out the same objects each
// time.
struct LoadedTable
{
    const TableDef *def = nullptr;
    std::unique_ptr<LegacyTable> rows;
};

// A member's photo: copied into the staging folder during the load, moved
// into the photo folder only after the commit.
class PhotoStaging
{
public:
    PhotoStaging(const QString &oldFolder, const QString &photoFolder) : m_photoFolder(photoFolder)
    {
        // Without an old folder the index stays empty, so every look-up in stage() finds nothing
        // and the import goes on without photos.
        if (oldFolder.isEmpty())
            return;
        const QDir dir(oldFolder);
        // Lower-case keys let a row that says "101.jpg" find "101.JPG" on a file system that tells
        // case apart.
        for (const QString &name : dir.entryList(QDir::Files))
            m_oldFiles.insert(name.toLower(), dir.filePath(name));
    }

    bool prepare(QString *error)
    {
        // Staging sits beside the photo folder, normally on the same file system, because the
        // std::rename in moveIntoPlace cannot cross from one to another.
        const QString parent = QFileInfo(QDir::cleanPath(m_photoFolder)).absolutePath();
        if (!QDir().mkpath(parent))
            return fail(error, parent + ": 폴더를 만들 수 없습니다.");
        // removeUnfinishedWork knows the folder by this name, so the prefix and the six characters
        // must keep to its pattern. QTemporaryDir deletes the folder with what is left in it when
        // this object goes.
        m_staging = std::make_unique<QTemporaryDir>(parent + "/.kinetrum-import-photos-XXXXXX");
        return m_staging->isValid() || fail(error, parent + ": " + m_staging->errorString());
    }

    // The member's new photo name, or null when no file was found.
    bool stage(const QString &gono, const QString &imgpath, QVariant *newPath, bool *missing, QString *error)
    {
        QString name = imgpath;
        // Keeps the part after the last separator of either kind: "C:\Photo\101.jpg" becomes
        // "101.jpg". With no separator both searches give -1, so mid(0) keeps the whole name.
        name = name.mid(std::max(name.lastIndexOf('\\'), name.lastIndexOf('/')) + 1).trimmed();
        // Only a photo the row itself names can be reported missing; the guess "<gono>.jpg" for a
        // row without a name may fail silently.
        const bool named = !name.isEmpty();
        if (!named)
            name = gono + ".jpg";
        const QString found = m_oldFiles.value(name.toLower());
        *missing = named && found.isEmpty();
        *newPath = QVariant();
        if (found.isEmpty() || gono.isEmpty())
            return true;
        const QString fileName = AppFolders::photoFileName(gono);
        const QString staged = m_staging->filePath(fileName);
        // QFile::copy refuses to write over an existing file, so one staged earlier under this
        // name goes first.
        QFile::remove(staged);
        if (!QFile::copy(found, staged))
            return fail(error, found + ": 사진을 복사할 수 없습니다.");
        *newPath = fileName;
        m_staged << fileName;
        return true;
    }

    // Returns how many photos were moved. The rows are already committed by now, so a photo that
    // cannot be moved becomes a note and the others still go on.
    int moveIntoPlace(QStringList *notes)
    {
        int moved = 0;
        QDir().mkpath(m_photoFolder);
        for (const QString &name : std::as_const(m_staged)) {
            const QString target = QDir(m_photoFolder).filePath(name);
            // One rename replaces an older photo: at no moment is the member without one.
            if (std::rename(QFile::encodeName(m_staging->filePath(name)).constData(),
                            QFile::encodeName(target).constData()) == 0)
                ++moved;
            else
                notes->append(target + ": 사진을 옮기지 못했습니다.");
        }
        return moved;
    }

private:
    QString m_photoFolder;
    QHash<QString, QString> m_oldFiles; // lower-case name -> path
    std::unique_ptr<QTemporaryDir> m_staging;
    QStringList m_staged;
};

// The state of one import. Target, options and progress are held by reference and must outlive it;
// the counters are not reset, so an object serves for a single run().
class Import
{
public:
    Import(const LegacyImport::Target &target, const LegacyImport::Options &options,
           const LegacyImport::Progress &progress, LegacyImport::Report *report)
        : m_target(target), m_options(options), m_progress(progress), m_report(report)
    {
    }

    bool run(const QString &folderOrZip, QString *error);

private:
    bool openTables(const LegacySource &source, QString *error);
    bool load(QString *error);
    bool clearTables(QSqlDatabase &db, QString *error);
    bool loadTable(QSqlDatabase &db, LoadedTable &table, LegacyImport::TableCount *count, QString *error);
    bool adjustRow(LoadedTable &table, QVariantList *row, QString *error);
    void tell(const QString &line);
    void advance();
    bool readAfter(QString *error);

    const LegacyImport::Target &m_target;
    const LegacyImport::Options &m_options;
    const LegacyImport::Progress &m_progress;
    LegacyImport::Report *m_report;
    std::vector<LoadedTable> m_tables;
    std::unique_ptr<PhotoStaging> m_photos;
    qint64 m_total = 0;
    qint64 m_done = 0;
    // Starts at -1 so that the first row is reported even when it comes to 0 percent.
    int m_percent = -1;
    int m_passwordsHashed = 0;
};

void Import::tell(const QString &line)
{
    if (m_progress)
        m_progress(std::max(m_percent, 0), line);
}

// Counts one row and calls the progress function only when the whole percentage changes: with
// 50,000 rows that is about once in 500. A total of 0 counts as 100, which avoids a division by
// zero.
void Import::advance()
{
    ++m_done;
    const int percent = m_total > 0 ? int(m_done * 100 / m_total) : 100;
    if (percent != m_percent) {
        m_percent = percent;
        if (m_progress)
            m_progress(percent, {});
    }
}

// Opens every table before the database is touched, so a file that cannot be opened ends the
// import with nothing changed. Only the member table is required. Any other absent file leaves a
// note and a count with an empty file name, by which reportLines knows it.
bool Import::openTables(const LegacySource &source, QString *error)
{
    for (const TableDef &def : Schema::tables()) {
        LegacyImport::TableCount count{def.name, {}, 0, 0};
        const QString path = source.tableFile(def.fileName);
        if (path.isEmpty()) {
            if (def.name == MembersTable)
                return fail(
                    error,
                    QString("%1 파일이 없습니다. 예전 프로그램의 자료 폴더가 아닙니다.").arg(def.fileName));
            m_report->notes << QString("%1(%2): 파일이 없어 건너뛰었습니다.").arg(def.title, def.fileName);
            m_report->tables << count;
            continue;
        }
        auto rows = std::make_unique<LegacyTable>(def);
        if (!rows->open(path, source.memoFile(path), error))
            return false;
        count.file = rows->fileName();
        // Summed over all tables before the first row is loaded, since advance() needs the whole
        // total for its percentage.
        m_total += rows->recordCount();
        m_report->tables << count;
        m_tables.push_back({&def, std::move(rows)});
    }
    return true;
}

// Empties the tables about to be loaded. A table the old data lacks is emptied only with
// replaceExisting, and never when it is in KeptWhenAbsent. This runs inside the transaction, so
// the deletions are committed only together with the loaded rows.
bool Import::clearTables(QSqlDatabase &db, QString *error)
{
    for (const TableDef &def : Schema::tables()) {
        const auto legacy = std::find_if(m_tables.begin(), m_tables.end(),
                                         [&](const LoadedTable &table) { return table.def == &def; });
        const bool present = legacy != m_tables.end();
        if (!present && (!m_options.replaceExisting || KeptWhenAbsent.contains(def.name)))
            continue;
        // Without them the desk could not log on or work: an old table left empty keeps the desk's own.
        if (present && KeptWhenAbsent.contains(def.name) && legacy->rows->recordCount() == 0) {
            m_report->notes << QString("%1(%2): 예전 자료에 행이 없어 지금의 자료를 그대로 두었습니다.")
                                   .arg(def.title, legacy->rows->fileName());
            continue;
        }
        QSqlQuery q(db);
        if (!runSql(q, "DELETE FROM " + Schema::sqlName(def.name), error))
            return false;
        // Without replaceExisting, one deleted Setup row passes without a note and two are noted;
        // in the other tables a single deleted row is enough.
        const int start = def.name == "Setup" ? 1 : 0;
        if (!m_options.replaceExisting && q.numRowsAffected() > start)
            m_report->notes << QString("%1(%2): 이전에 있던 %3행은 가져온 자료로 바뀌었습니다.")
                                   .arg(def.title, def.name, formatAmount(q.numRowsAffected()));
    }
    return true;
}

// Changes a row in place before it is inserted: a typed password becomes a hash, and a member row
// adds to the sums and gets its new photo name. A negative position means the old table lacks that
// field.
bool Import::adjustRow(LoadedTable &table, QVariantList *row, QString *error)
{
    LegacyTable &rows = *table.rows;
    if (table.def->name == "UserList") {
        const int passwd = rows.position("Passwd");
        // A null password stays null, and a value that is already a hash is kept, since hashing it
        // again would make the operator's password fail.
        if (passwd >= 0 && !(*row)[passwd].isNull() && !isStoredHash((*row)[passwd].toString())) {
            const QString hash = hashPassword((*row)[passwd].toString());
            // An empty result means hashing failed; the import stops here rather than store the
            // password as typed.
            if (hash.isEmpty())
                return fail(error, "UserList: 암호를 저장할 수 없습니다.");
            (*row)[passwd] = hash;
            ++m_passwordsHashed;
        }
        return true;
    }
    if (table.def->name != MembersTable)
        return true;
    // Summed from the values as read from the old file, so that readAfter has something
    // independent of the database to compare with. A null amount adds 0.
    LegacyImport::MemberSums &sums = m_report->before;
    const auto add = [&](const char *field, double *sum) {
        const int at = rows.position(field);
        if (at >= 0)
            *sum += (*row)[at].toDouble();
    };
    add("OutPay", &sums.outPay);
    add("MiPay", &sums.miPay);
    add("BonusJanPay", &sums.bonusJanPay);
    const int gono = rows.position("Gono");
    const int imgpath = rows.position("imgpath");
    // Without a member number no photo can be matched or named, so the row goes in as it was read.
    if (gono < 0)
        return true;
    bool missing = false;
    QVariant newPath;
    if (!m_photos->stage((*row)[gono].toString(), imgpath >= 0 ? (*row)[imgpath].toString() : QString(),
                         &newPath, &missing, error))
        return false;
    if (missing)
        m_report->photosMissing << (*row)[gono].toString();
    // Replaced even when no photo was found: the old program's path then gives way to null.
    if (imgpath >= 0)
        (*row)[imgpath] = newPath;
    return true;
}

// Loads one old table, row by row, into its emptied counterpart. The unique indexes are dropped
// before the first row and restored after the last, so repeated values in the old data do not stop
// the load; keptPlain notes each index that comes back allowing them.
bool Import::loadTable(QSqlDatabase &db, LoadedTable &table, LegacyImport::TableCount *count, QString *error)
{
    LegacyTable &rows = *table.rows;
    const TableDef &def = *table.def;
    tell(QString("%1(%2): %3행 읽는 중").arg(def.title, rows.fileName(), formatAmount(rows.recordCount())));
    QStringList fields = rows.fields();
    const bool addImgpath = def.name == MembersTable && rows.position("imgpath") < 0;
    if (addImgpath)
        fields << "imgpath";
    // Nothing can be inserted without fields; leaving before the indexes are dropped means none
    // has to be restored.
    if (fields.isEmpty())
        return true;
    const auto keptPlain = [&](const IndexDef &index) {
        m_report->notes << QString("%1(%2): %3 값이 겹치는 행이 있어 %4 색인은 겹침을 허용합니다.")
                               .arg(def.title, def.name, index.parts.first().field, index.name);
    };
    if (!TableLoad::dropUniqueIndexes(db, def, error))
        return false;
    TableLoad::BatchInsert insert(db, def, fields);
    QVariantList row;
    while (rows.next(&row, error)) {
        ++count->read;
        if (addImgpath)
            row << QVariant();
        if (!adjustRow(table, &row, error))
            return false;
        if (!insert.add(row, error))
            return false;
        advance();
    }
    // next() returns false at the end of the table as well as on a failure, and only a filled
    // *error tells them apart. The text must therefore be empty when loading starts, and nothing
    // on the successful path may write to it.
    if (!error->isEmpty() || !insert.finish(error))
        return false;
    count->written = insert.written();
    if (!TableLoad::restoreUniqueIndexes(db, def, keptPlain, error))
        return false;
    QSqlError sqlError;
    // The rows brought their own keys, so the database's numbering has to go on after the highest;
    // a new row could otherwise be given a key already in use. When the old table has no key
    // field, this step is not needed.
    if (rows.position(def.keyField()) >= 0 &&
        !SqlDialect::continueKeysAfterHighest(db, def.name, def.keyField(), &sqlError))
        return fail(error, def.name + ": " + sqlError.text());
    return true;
}

bool Import::load(QString *error)
{
    // The false keeps Qt from opening a closed connection here: the caller must hand over one that
    // is already open.
    QSqlDatabase db = QSqlDatabase::database(m_target.connection, false);
    bool holds = false;
    if (!LegacyImport::holdsMembers(m_target.connection, &holds, error))
        return false;
    // Refused before the first DELETE, so existing members stay as they are unless replacing them
    // was chosen.
    if (holds && !m_options.replaceExisting)
        return fail(error, "이 자료에는 이미 회원이 있습니다. 기존 자료를 바꾸기로 한 경우에만 가져옵니다.");
    if (!clearTables(db, error))
        return false;
    for (LoadedTable &table : m_tables) {
        // openTables added a count for each table it put in m_tables, so the search finds one and
        // the result is used without a test.
        auto count =
            std::find_if(m_report->tables.begin(), m_report->tables.end(),
                         [&](const LegacyImport::TableCount &c) { return c.table == table.def->name; });
        if (!loadTable(db, table, &*count, error))
            return false;
    }
    return true;
}

// Sums the member amounts as the database now holds them, on the same connection and before the
// commit, and fails when they differ from those adjustRow gathered. The coalesce turns the null
// sum of an empty table into 0.
bool Import::readAfter(QString *error)
{
    QSqlQuery q(QSqlDatabase::database(m_target.connection, false));
    if (!runSql(q,
                "SELECT coalesce(sum(OutPay), 0), coalesce(sum(MiPay), 0), coalesce(sum(BonusJanPay), 0) "
                "FROM Gomast",
                error) ||
        !q.next())
        return fail(error, "Gomast: " + q.lastError().text());
    m_report->after = {q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble()};
    if (m_report->sumsAgree())
        return true;
    // The filter keeps the three lines made by sumLine; the closing sentence of the report has no
    // colon after 합계 and drops out. A change to that wording has to be made in both places.
    return fail(error, "Gomast: 저장한 회원의 금액 합계가 예전 자료와 다릅니다.\r" +
                           LegacyImport::reportLines(*m_report).filter(" 합계: ").join("\r"));
}

bool Import::run(const QString &folderOrZip, QString *error)
{
    LegacySource source;
    if (!source.open(folderOrZip, error) || !openTables(source, error))
        return false;
    QList<LegacySettings::Setting> settings;
    const QString oldIni = LegacySettings::find(source.settingsFolders());
    QString why;
    // Unreadable old settings do not stop the import: the reason becomes a note, and the list must
    // stay empty for the write below to be skipped.
    if (!oldIni.isEmpty() && !LegacySettings::read(oldIni, &settings, &why))
        m_report->notes << why + " 설정은 가져오지 않았습니다.";
    m_photos = std::make_unique<PhotoStaging>(source.photoFolder(), m_target.photoFolder);
    if (!m_photos->prepare(error))
        return false;

    tell(QString("%1: 예전 자료 %2행").arg(folderOrZip, formatAmount(m_total)));
    // The sums are checked before the commit: data that does not add up is never kept.
    if (!inTransaction(m_target.connection, error, [&] { return load(error) && readAfter(error); }))
        return false;

    // The data is committed from here on, so trouble with photos or settings is only noted and the
    // run still succeeds.
    m_report->photosCopied = m_photos->moveIntoPlace(&m_report->notes);
    if (!settings.isEmpty() && !LegacySettings::write(settings, m_target.iniPath, &m_report->settings, &why))
        m_report->notes << m_target.iniPath + ": " + why + " 설정은 가져오지 않았습니다.";
    if (m_passwordsHashed > 0)
        m_report->notes << QString("관리자 암호 %1개를 암호화하여 저장했습니다.").arg(m_passwordsHashed);
    // Set by hand because the counted rows need not reach the total, as when a table has no fields
    // to load; the last call then still reports 100.
    m_percent = 100;
    tell("가져오기를 마쳤습니다.");
    return true;
}

// Amounts are shown with all their decimals, so that a difference smaller than 1 is visible in the
// line.
QString sumLine(const QString &caption, double before, double after)
{
    return QString("%1 합계: 이전 %2 / 이후 %3")
        .arg(caption, formatAmountExact(before), formatAmountExact(after));
}

// Allows half a hundredth plus a share that grows with the amount, since adding doubles in another
// order can round differently. At 1,000,000,000 the limit is 0.005 + 0.001 = 0.006, so a
// difference of 0.01 is still refused.
bool agrees(double before, double after)
{
    return std::abs(before - after) <= 0.005 + 1e-12 * std::max(std::abs(before), std::abs(after));
}
} // namespace

bool LegacyImport::Report::sumsAgree() const
{
    return agrees(before.outPay, after.outPay) && agrees(before.miPay, after.miPay) &&
           agrees(before.bonusJanPay, after.bonusJanPay);
}

// Fetches at most one row instead of counting, so the cost does not grow with the table. *holds is
// set only when the query succeeds.
bool LegacyImport::holdsMembers(const QString &connection, bool *holds, QString *error)
{
    QSqlQuery q(QSqlDatabase::database(connection, false));
    if (!runSql(q, "SELECT 1 FROM Gomast LIMIT 1", error))
        return false;
    *holds = q.next();
    return true;
}

bool LegacyImport::isLegacySource(const QString &folderOrZip)
{
    return LegacySource::holdsTables(folderOrZip);
}

bool LegacyImport::importLegacy(const QString &folderOrZip, const Target &target, const Options &options,
                                const Progress &progress, Report *report, QString *error)
{
    *report = {};
    // The report is filled as the run proceeds, so after a failure it holds what was gathered up
    // to that point.
    Import import(target, options, progress, report);
    return import.run(folderOrZip, error);
}

// Builds the report's text in a fixed order: tables, sums, photos, settings, notes. A table name
// the schema does not know is shown in place of its title.
QStringList LegacyImport::reportLines(const Report &report)
{
    QStringList lines;
    for (const TableCount &count : report.tables) {
        const TableDef *def = Schema::find(count.table);
        const QString name = QString("%1(%2)").arg(def ? def->title : count.table, count.table);
        lines << (count.file.isEmpty()
                      ? name + ": 파일 없음"
                      : QString("%1: 읽음 %2 / 저장 %3")
                            .arg(name, formatAmount(count.read), formatAmount(count.written)));
    }
    lines << sumLine("매출금액", report.before.outPay, report.after.outPay)
          << sumLine("미수금액", report.before.miPay, report.after.miPay)
          << sumLine("포인트", report.before.bonusJanPay, report.after.bonusJanPay)
          << (report.sumsAgree() ? QStringLiteral("회원 금액 합계가 가져오기 전과 같습니다.")
                                 : QStringLiteral("회원 금액 합계가 가져오기 전과 다릅니다!"));
    lines << QString("사진: %1장 복사").arg(report.photosCopied);
    if (!report.photosMissing.isEmpty()) {
        // A long list is cut, so that the line stays readable.
        constexpr int Shown = 20;
        // With 23 missing photos, 20 numbers are listed and the line ends in "외 3명"; with 20 or
        // fewer the value is 0 or negative and the ending is left out.
        const qsizetype more = report.photosMissing.size() - Shown;
        lines << QString("사진 파일을 찾지 못한 회원 %1명: %2%3")
                     .arg(report.photosMissing.size())
                     .arg(report.photosMissing.mid(0, Shown).join(", "))
                     .arg(more > 0 ? QString(" 외 %1명").arg(more) : QString());
    }
    if (!report.settings.isEmpty())
        lines << "가져온 설정: " + report.settings.join(", ");
    lines << report.notes;
    return lines;
}

} // namespace app
