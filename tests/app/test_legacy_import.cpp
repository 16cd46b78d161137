// Importing the old Windows program's data folder: Paradox tables written
// here with pxlib, into this folder's database (SQLite, or the test server).

#include "app/core/AppFolders.h"
#include "app/core/DatabaseAlias.h"
#include "app/core/IniFile.h"
#include "app/core/LegacyImport.h"
#include "app/core/Operators.h"
#include "app/core/Schema.h"
#include "app/core/SqlConnection.h"
#include "app/core/ZipArchive.h"
#include "tests/support/ParadoxFixture.h"
#include "tests/support/TestAppDir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

extern "C" {
#include <paradox.h>
}

using namespace app;

namespace {
// One name for the whole file: Target opens and closes it and hands it to the import. Two Targets
// at once would share, and close, the same connection.
const QString Connection = QStringLiteral("legacy-import-target");
const QString Syllables = QStringLiteral("홍길동김영희박철수");
// Three rows reach each of the memo sizes in sample(). The report line "읽음 3 / 저장 3" is spelled
// out in a test and has to change with this number.
const int RowsPerTable = 3;

// The names must match exactly. Callers use the result as an index straight away, so they have to
// ask for a field the table has.
int at(const TableDef &table, const QString &fieldName)
{
    for (int i = 0; i < table.fields.size(); ++i)
        if (table.fields[i].name == fieldName)
            return i;
    return -1;
}

// Row r's value of field i as written into the old table; null for some.
QVariant sample(const TableDef &table, int i, int r)
{
    const FieldDef &field = table.fields[i];
    // Adding the field and row numbers moves the empty values across the table: field 3 is null in
    // row 0, field 2 in row 1, field 1 in row 2. Fields 0, 4, 8 and so on stay filled in all three
    // rows.
    const int seed = i + r;
    if (field.type != FieldType::AutoInc && seed % 4 == 3)
        return {}; // empty dates, amounts and texts
    switch (field.type) {
    case FieldType::AutoInc: return r * 3 + 1; // the gaps deletions leave
    // Halves are exact in binary, so amounts and their sums can be compared without a tolerance.
    case FieldType::Number: return seed * 1250.5;
    case FieldType::Integer: return seed * 7;
    case FieldType::Logical: return seed % 2 == 0;
    case FieldType::Memo:
        // One in the record's leader, one in a shared block, one in a block of its own.
        return r == 0   ? QString("짧은 메모")
               : r == 1 ? QString("상담 내용 ").repeated(20)
                        : QString("긴 메모").repeated(900);
    case FieldType::Text:
        // A Korean syllable takes two bytes in CP949, so a field this narrow has no room for a row
        // digit after it.
        if (field.width < 3)
            return QString("여");
        // Fills the field without passing its width in bytes. A width of 10 gives (10 - 1) / 2 = 4
        // syllables, eight bytes, plus one digit; from 11 up the limit of five applies. The digit
        // keeps the rows apart and is one byte only while there are at most ten rows.
        return Syllables.left(std::min(5, (field.width - 1) / 2)) + QString::number(r);
    }
    return {};
}

QList<QVariantList> sampleRows(const TableDef &table)
{
    // The same call always gives the same rows. The tests write them to the old table and
    // writtenRows() makes them again as the expected result, so nothing random or dependent on the
    // time may enter sample().
    QList<QVariantList> rows;
    for (int r = 0; r < RowsPerTable; ++r) {
        QVariantList row;
        for (int i = 0; i < table.fields.size(); ++i)
            row << sample(table, i, r);
        rows << row;
    }
    return rows;
}

// Values as the database gives them back, for comparing with what was written.
QString shown(const FieldDef &field, const QVariant &value)
{
    // Null gets a word of its own, so that an empty date or amount stored as an empty text or as 0
    // shows up as a difference.
    if (value.isNull())
        return "NULL";
    if (field.type == FieldType::Logical)
        return value.toBool() ? "1" : "0";
    // Both sides of a comparison pass through here, which evens out the types: a written 7 and a
    // stored 7.0 both become "7".
    return field.isText() ? value.toString() : QString::number(value.toDouble(), 'g', 15);
}

// A club's old data folder "Data" with its sibling "Images", in a temporary folder.
class OldClub
{
public:
    OldClub() { QDir(m_dir.path()).mkpath("Data/x/../../Images"); }
    QString dataDir() const { return m_dir.path() + "/Data"; }
    QString imagesDir() const { return m_dir.path() + "/Images"; }
    QString path(const QString &name) const { return dataDir() + '/' + name; }
    QString root() const { return m_dir.path(); }

    // The optional fields replace the schema's columns, which lets a test give a column another
    // type or add one; the rows still have to follow the order of the columns. Tests also call
    // this after writeEveryTable() to put a special table in place of the sample one.
    bool writeTable(const TableDef &table, const QList<QVariantList> &rows,
                    QList<ParadoxField> fields = {}) const
    {
        return writeParadoxTable(path(table.fileName),
                                 fields.isEmpty() ? ParadoxWriter::fieldsOf(table) : fields, rows);
    }
    bool writeEveryTable() const
    {
        for (const TableDef &table : Schema::tables())
            if (!writeTable(table, sampleRows(table)))
                return false;
        return true;
    }

private:
    // Deletes the folder when the OldClub goes, so it has to live until the import has finished
    // reading.
    QTemporaryDir m_dir;
};

// The database that the import writes to, with the photo folder and settings file beside it. Make
// it after the TestAppDir has prepared its tables, as the constructor looks up the alias at once.
// Being declared later, it is also destroyed first, and the connection closes before the folder
// object goes.
class Target
{
public:
    Target()
    {
        QString error;
        // A constructor cannot fail a test, so a connection that will not open is only logged here
        // and shows in the queries that follow.
        if (!SqlConnection::open(Connection, readDatabaseAlias("Quorvel2"), &error))
            qWarning("%s", qPrintable(error));
    }
    ~Target() { SqlConnection::close(Connection); }
    // The false keeps Qt from opening the connection on its own when it is closed.
    QSqlDatabase db() const { return QSqlDatabase::database(Connection, false); }
    LegacyImport::Target where() const
    {
        return {Connection, AppFolders::appFile("Images"), AppFolders::settingsPath()};
    }
    // Meant for queries that give one value. When the query fails or finds no row, a warning is
    // printed and the result is an invalid value, which toInt() turns into 0; look for the warning
    // when a count is unexpectedly 0.
    QVariant scalar(const QString &sql) const
    {
        QSqlQuery q(db());
        if (!q.exec(sql) || !q.next())
            qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return q.value(0);
    }
    // Every row of every table and the photo folder's files, hashed.
    QByteArray fingerprint() const
    {
        // The tests take this before and after a refused import and expect the same hash. Rows are
        // sorted by their first column, as the database promises no order of its own. The bar
        // after each value keeps "ab", "c" apart from "a", "bc".
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const TableDef &table : Schema::tables()) {
            QSqlQuery q(db());
            q.exec("SELECT * FROM " + Schema::sqlName(table.name) + " ORDER BY 1");
            while (q.next())
                for (int i = 0; i < q.record().count(); ++i)
                    hash.addData(q.value(i).toString().toUtf8() + '|');
        }
        // Photos count by name, not by content. Hidden entries and folders are included, so that a
        // working file or folder left behind by a refused import is noticed too.
        const QDir photos(where().photoFolder);
        for (const QString &name :
             photos.entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
            hash.addData(name.toUtf8());
        return hash.result();
    }
    // Imports without a progress callback. Unless replace is given, a database that already has
    // members is refused.
    bool run(const QString &source, LegacyImport::Report *report, QString *error, bool replace = false) const
    {
        return LegacyImport::importLegacy(source, where(), {replace}, {}, report, error);
    }
};

QList<QStringList> storedRows(const Target &target, const TableDef &table, const QStringList &skipped)
{
    // Columns are named in schema order, so value i of the query belongs to field i. Skipped
    // fields are still selected and dropped only while reading, which keeps the two in step.
    QStringList columns;
    for (const FieldDef &field : table.fields)
        columns << Schema::sqlName(field.name);
    QList<QStringList> rows;
    QSqlQuery q(target.db());
    // Sorting by key gives the order in which the rows were written, since the sample keys rise:
    // 1, 4, 7.
    q.exec("SELECT " + columns.join(", ") + " FROM " + Schema::sqlName(table.name) + " ORDER BY " +
           Schema::sqlName(table.keyField()));
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < table.fields.size(); ++i)
            if (!skipped.contains(table.fields[i].name))
                row << shown(table.fields[i], q.value(i));
        rows << row;
    }
    return rows;
}

QList<QStringList> writtenRows(const TableDef &table, const QStringList &skipped)
{
    // The expected counterpart of storedRows(). Both need the same skipped list, or the rows
    // differ in length.
    QList<QStringList> rows;
    for (const QVariantList &values : sampleRows(table)) {
        QStringList row;
        for (int i = 0; i < table.fields.size(); ++i)
            if (!skipped.contains(table.fields[i].name))
                row << shown(table.fields[i], values[i]);
        rows << row;
    }
    return rows;
}

bool addMember(const Target &target, const QString &gono)
{
    // Goes straight to the table and leaves No out, so the database has to assign the key. One
    // test relies on this to see which number follows the imported ones.
    QSqlQuery q(target.db());
    return q.exec("INSERT INTO Gomast (Gono, Name, OutPay) VALUES ('" + gono + "', '기존회원', 5000)");
}
} // namespace

// Tests the import without any screen. Each test prepares this folder's tables, writes an old
// club, opens a Target and then compares the database, the report, the photos or the settings with
// what was written. The OldClub is built afresh each time, so a test may damage its files freely.
class TestLegacyImport : public QObject
{
    Q_OBJECT

private slots:
    void importsEveryRowOfEveryTable()
    {
        TestAppDir app;
        QVERIFY(app.prepareTables());
        OldClub club;
        QVERIFY(club.writeEveryTable());
        Target target;
        LegacyImport::Report report;
        QString error;
        QList<int> percents;
        // Called directly and not through Target::run(), which passes no progress callback.
        const bool imported = LegacyImport::importLegacy(
            club.dataDir(), target.where(), {}, [&](int percent, const QString &) { percents << percent; },
            &report, &error);
        QVERIFY2(imported, qPrintable(error));

        for (const TableDef &table : Schema::tables()) {
            // Photo names and passwords follow their own rules, below.
            const QStringList skipped{"imgpath", "Passwd"};
            // Compares whole tables at once: a lost row, a shifted column or a null turned into 0
            // all fail here.
            QCOMPARE(storedRows(target, table, skipped), writtenRows(table, skipped));
        }
        QCOMPARE(report.tables.size(), Schema::tables().size());
        for (const LegacyImport::TableCount &count : report.tables) {
            QCOMPARE(count.read, RowsPerTable);
            QCOMPARE(count.written, RowsPerTable);
        }
        QVERIFY(report.sumsAgree());
        // Without this, two sums of 0 would agree and the check above would say nothing about the
        // amounts.
        QVERIFY(report.before.outPay > 0);
        QCOMPARE(report.after.outPay, target.scalar("SELECT sum(OutPay) FROM Gomast").toDouble());
        const QStringList lines = LegacyImport::reportLines(report);
        QVERIFY2(lines.contains("회원(Gomast): 읽음 3 / 저장 3"), qPrintable(lines.join('\n')));
        QVERIFY(lines.contains("회원 금액 합계가 가져오기 전과 같습니다."));
        QCOMPARE(percents.last(), 100);

        // Old passwords are stored hashed, never in the clear.
        QSqlQuery q(target.db());
        QVERIFY(q.exec("SELECT Passwd FROM UserList ORDER BY Num"));
        QVERIFY(q.next());
        // The stored text differs from the old password, so it cannot be compared directly.
        // Sorting by Num puts sample row 0 first, and the password of that row has to verify
        // against it.
        QVERIFY(verifyPassword(
            q.value(0).toString(),
            sample(*Schema::find("UserList"), at(*Schema::find("UserList"), "Passwd"), 0).toString()));
        QVERIFY(!report.notes.filter("암호").isEmpty());

        // A new member continues after the highest imported key.
        QVERIFY(addMember(target, "9999"));
        // The imported keys are 1, 4 and 7, so the next is (3 - 1) * 3 + 2 = 8. A counter that had
        // not moved past the imported keys would give a lower number or clash with one of them.
        QCOMPARE(target.scalar("SELECT No FROM Gomast WHERE Gono = '9999'").toInt(),
                 (RowsPerTable - 1) * 3 + 2);
    }

    void readsDatesTimesAndTextsInNumberFields()
    {
        TestAppDir app;
        QVERIFY(app.prepareTables());
        OldClub club;
        const TableDef &visit = *Schema::find("Visit");
        QList<ParadoxField> fields = ParadoxWriter::fieldsOf(visit);
        // Swaps four columns for other Paradox types and keeps their names, because the import
        // matches columns to the schema by name. The dates and times become real date types, and
        // the count becomes text.
        for (ParadoxField &field : fields) {
            if (field.name == "InDate")
                field = {"InDate", pxfDate, 4};
            if (field.name == "InTime")
                field = {"InTime", pxfTime, 4};
            if (field.name == "InMonth")
                field = {"InMonth", pxfTimestamp, 8};
            if (field.name == "Incount")
                field = {"Incount", pxfAlpha, 6};
        }
        // The import refuses a folder without a member table, but one with no rows is enough.
        QVERIFY(club.writeTable(*Schema::find("Gomast"), {}));
        // The first row carries a value in each changed column, with blanks around the 1 in
        // Incount. The second leaves them all null.
        QVERIFY(club.writeTable(
            visit,
            {{7, "0001", "홍길동", " 1 ", QDate(2024, 3, 2), QDateTime(QDate(2024, 3, 2), QTime(7, 10, 5)),
              QTime(7, 10, 5), "토"},
             {8, "0001", "홍길동", QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}},
            fields));
        Target target;
        LegacyImport::Report report;
        QString error;
        QVERIFY2(target.run(club.dataDir(), &report, &error), qPrintable(error));
        QSqlQuery q(target.db());
        QVERIFY(q.exec("SELECT InDate, InTime, InMonth, Incount FROM Visit ORDER BY No"));
        QVERIFY(q.next());
        // Dates and times arrive as ISO text, whatever type the old column had, and the blanks
        // around the count are dropped.
        QCOMPARE(q.value(0).toString(), QString("2024-03-02"));
        QCOMPARE(q.value(1).toString(), QString("07:10:05"));
        QCOMPARE(q.value(2).toString(), QString("2024-03-02 07:10:05"));
        QCOMPARE(q.value(3).toDouble(), 1.0);
        QVERIFY(q.next());
        // An empty old value has to stay null and not become 0 or some first day of the calendar.
        for (int i = 0; i < 4; ++i)
            QVERIFY(q.value(i).isNull());
    }

    void readsABackupArchiveAndSkipsAbsentTables()
    {
        TestAppDir app;
        QVERIFY(app.prepareTables());
        OldClub club;
        QVERIFY(club.writeTable(*Schema::find("Gomast"), sampleRows(*Schema::find("Gomast"))));
        QVERIFY(club.writeTable(*Schema::find("Registry"), sampleRows(*Schema::find("Registry"))));
        const QString zipPath = club.root() + "/backup.zip";
        ZipWriter zip;
        QString error;
        QVERIFY(zip.create(zipPath, &error));
        // Packs whatever files the writer made, so that the memo file Gomast.MB travels with its
        // table.
        for (const QString &name : QDir(club.dataDir()).entryList(QDir::Files))
            QVERIFY(zip.addFile(club.path(name), name, &error));
        QVERIFY(zip.commit({}, &error));
        QVERIFY(LegacyImport::isLegacySource(zipPath));
        QVERIFY(LegacyImport::isLegacySource(club.dataDir()));
        // The Images folder is there but has no table in it, and existing is not enough to be a
        // source.
        QVERIFY(!LegacyImport::isLegacySource(club.imagesDir()));
        // Old table files beside this program's own database are that data folder's, not a club to bring
        // over.
        QFile(club.path("Kinetrum.db")).open(QIODevice::WriteOnly);
        // The file just made is empty, so its name alone is what rules the folder out.
        QVERIFY(!LegacyImport::isLegacySource(club.dataDir()));
        QFile::remove(club.path("Kinetrum.db"));

        Target target;
        LegacyImport::Report report;
        QVERIFY2(target.run(zipPath, &report, &error), qPrintable(error));
        QCOMPARE(target.scalar("SELECT count(*) FROM Registry").toInt(), RowsPerTable);
        // The archive has no Visit table. That is no error: the table stays empty, and both the
        // notes and the report lines say that the file was absent.
        QCOMPARE(target.scalar("SELECT count(*) FROM Visit").toInt(), 0);
        QCOMPARE(target.scalar("SELECT count(*) FROM Setup").toInt(), 1); // the default row stays
        QVERIFY(!report.notes.filter("방문(Visit.DB): 파일이 없어 건너뛰었습니다.").isEmpty());
        QVERIFY(LegacyImport::reportLines(report).contains("방문(Visit): 파일 없음"));
    }

    // The damage picks the branch in the test that spoils the data. The expected text is a part of
    // the error and names the file, and where it applies the row and field, counted from 1:
    // rows[1] is reported as "2번째 행".
    void refusesAndLeavesEverythingAsItWas_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("expected");
        QTest::newRow("truncated table") << "truncate"
                                         << "Visit.DB: 파일이 손상되었거나 잘렸습니다";
        QTest::newRow("invalid CP949 byte") << "byte"
                                            << "Gomast.DB 2번째 행, Name 항목: CP949";
        QTest::newRow("unknown field") << "field"
                                       << "Registry.db: 'Extra' 항목은 Registry 테이블에 없는 항목입니다";
        QTest::newRow("no member table") << "members"
                                         << "Gomast.DB 파일이 없습니다";
        QTest::newRow("members without replace") << "filled"
                                                 << "이미 회원이 있습니다";
        QTest::newRow("damaged memo file") << "memo"
                                           << "Gomast.DB 3번째 행, Memo 항목: 메모 파일(.MB)이 손상";
        QTest::newRow("text in a number field") << "number"
                                                << "Inout.DB 1번째 행, su 항목: \"두 개\"";
        // What pxlib would trust: a decoder given a wrong length overran its buffer, a circular chain hung
        // it.
        QTest::newRow("a text field called BCD")
            << "bcd"
            << "Visit.DB: Paradox 테이블이 손상되었습니다: 2번째 항목의 형식(23)";
        QTest::newRow("a long of eight bytes")
            << "long"
            << "Visit.DB: Paradox 테이블이 손상되었습니다: 4번째 항목의 형식(4)과 길이(8)";
        // The fuzzer's first finds (seed 1, cases 30, 73, 155, 193): pxlib decrypted the blocks of a
        // table marked as encrypted and followed the garbage for ever.
        QTest::newRow("a table marked as encrypted")
            << "encrypted"
            << "Visit.DB: Paradox 테이블이 손상되었습니다: 암호가 걸린";
        QTest::newRow("blocks chained in a circle")
            << "cycle"
            << "Visit.DB: Paradox 테이블이 손상되었습니다: 데이터 블록의 연결이";
    }
    void refusesAndLeavesEverythingAsItWas()
    {
        QFETCH(QString, damage);
        QFETCH(QString, expected);
        TestAppDir app;
        QVERIFY(app.prepareTables());
        OldClub club;
        // Starts from a complete and readable club, so that the one thing damaged below is the
        // only reason to refuse.
        QVERIFY(club.writeEveryTable());
        // A photo waits in the old folder and another already lies in the desk's. A refused import
        // may neither copy the first nor remove the second, and the fingerprint would show either.
        QFile(club.imagesDir() + "/0001.jpg").open(QIODevice::WriteOnly);
        Target target;
        QDir().mkpath(target.where().photoFolder);
        QFile(target.where().photoFolder + "/kept.jpg").open(QIODevice::WriteOnly);
        if (damage == "filled")
            QVERIFY(addMember(target, "0001"));
        const TableDef &members = *Schema::find("Gomast");
        if (damage == "bcd" || damage == "long" || damage == "cycle" || damage == "encrypted") {
            const TableDef &visit = *Schema::find("Visit");
            QList<QVariantList> rows;
            // Two hundred rows and not the usual three, because the circular chain needs a second
            // data block to point back from.
            for (int r = 0; r < 200; ++r)
                rows << QVariantList{r + 1, "0001", "홍길동", 1, "2024-03-02", "2024-03", "07:10:00", "토"};
            QVERIFY(club.writeTable(visit, rows));
            QFile file(club.path(visit.fileName));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            // Reads a 16-bit number stored low byte first: the bytes 00 08 give 0x0800, or 2048.
            // The casts to quint8 keep bytes above 0x7F from turning negative.
            const auto word = [&](int at) { return int(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8); };
            // From 0x78 on, the header has two bytes per field, type and then length, so field n
            // starts at 0x78 + 2 * (n - 1): field 2 at + 2, field 4 at + 6. Only the type is
            // changed, so it no longer fits the length. For the circle, the header size plus one
            // block size finds block 2: with 2048 and 2 * 1024 that is byte 4096.
            if (damage == "bcd")
                bytes[0x78 + 2] = char(pxfBCD); // Gono, twenty bytes of text
            else if (damage == "long")
                bytes[0x78 + 6] = char(pxfLong); // InCount, a number of eight bytes
            else if (damage == "encrypted")
                bytes[0x5D] = 0x10; // the key of a table of version 4 and later
            else
                bytes[word(0x02) + quint8(bytes[0x05]) * 1024] = 1; // block 2 goes back to block 1
            // Reading left the position at the end of the file. Without the seek the changed bytes
            // would be appended and the table itself would stay intact.
            QVERIFY(file.seek(0) && file.write(bytes) == bytes.size());
        } else if (damage == "truncate") {
            const TableDef &visit = *Schema::find("Visit");
            QList<QVariantList> rows;
            for (int r = 0; r < 200; ++r)
                rows << QVariantList{r + 1, "0001", "홍길동", 1, "2024-03-02", "2024-03", "07:10:00", "토"};
            QVERIFY(club.writeTable(visit, rows));
            QVERIFY(
                truncateFile(club.path(visit.fileName), QFileInfo(club.path(visit.fileName)).size() - 100));
        } else if (damage == "byte") {
            QList<QVariantList> rows = sampleRows(members);
            // Given as raw bytes, since a QString could not carry the broken one: 0xFF does not
            // occur in CP949 text.
            rows[1][at(members, "Name")] = QByteArray("\xb1\xe8\xff");
            QVERIFY(club.writeTable(members, rows));
        } else if (damage == "field") {
            const TableDef &registry = *Schema::find("Registry");
            QList<ParadoxField> fields = ParadoxWriter::fieldsOf(registry);
            // The table has no rows, so the refusal has to come from the list of columns and not
            // from a value.
            fields.append({"Extra", pxfAlpha, 10});
            QVERIFY(club.writeTable(registry, {}, fields));
        } else if (damage == "members") {
            QVERIFY(QFile::remove(club.path(members.fileName)));
        } else if (damage == "memo") {
            // Leaves the first 4096 bytes of the memo file and 100 more. The error names row 3,
            // the one whose long memo has a block of its own.
            QVERIFY(truncateFile(club.path("Gomast.MB"), 4096 + 100));
        } else if (damage == "number") {
            const TableDef &inout = *Schema::find("Inout");
            QList<ParadoxField> fields = ParadoxWriter::fieldsOf(inout);
            // Turns the number column into text of ten bytes so that words fit in it. The same
            // change in a column holding only digits would be accepted, as Incount shows in the
            // test above.
            fields[at(inout, "su")] = {"su", pxfAlpha, 10};
            QList<QVariantList> rows = sampleRows(inout);
            rows[0][at(inout, "su")] = "두 개";
            QVERIFY(club.writeTable(inout, rows, fields));
        }
        // Taken after all preparation, including the member added for "filled", and right before
        // the run, so that any difference afterwards comes from the import.
        const QByteArray before = target.fingerprint();
        // This pair compares whether the settings file is there, not what it says.
        const QByteArray iniBefore =
            QFile(AppFolders::settingsPath()).exists() ? QByteArray("ini") : QByteArray();

        LegacyImport::Report report;
        QString error;
        // Runs without replace, which is what makes the "filled" case fail although its old data
        // is intact.
        QVERIFY(!target.run(club.dataDir(), &report, &error));
        QVERIFY2(error.contains(expected), qPrintable(error));
        QCOMPARE(target.fingerprint(), before);
        QCOMPARE(QFile(AppFolders::settingsPath()).exists() ? QByteArray("ini") : QByteArray(), iniBefore);
    }

    void replacesAFilledDatabaseWhenAsked()
    {
        TestAppDir app;
        QVERIFY(app.prepareTables());
        OldClub club;
        QVERIFY(club.writeTable(*Schema::find("Gomast"), sampleRows(*Schema::find("Gomast"))));
        // An empty settings table, unlike a missing one, is read and found to have no rows. The
        // desk's own row has to survive that too.
        QVERIFY(club.writeTable(*Schema::find("Setup"), {}));
        Target target;
        QVERIFY(addMember(target, "7777"));
        // exec() on the database returns a query and not a bool; isActive() tells whether the
        // statement ran.
        QVERIFY(
            target.db().exec("INSERT INTO Visit (Gono, InDate) VALUES ('7777', '2024-01-01')").isActive());
        QVERIFY(
            target.db().exec("INSERT INTO UserList (dName, Level) VALUES ('마스터', '관리자')").isActive());
        // Counted and not written as a number, since the prepared tables may already have
        // operators of their own.
        const int operators = target.scalar("SELECT count(*) FROM UserList").toInt();
        bool holds = false;
        QString error;
        // The return value says whether the question could be asked, and the answer comes through
        // the pointer. Checking just one of them would mistake a failed query for an empty desk.
        QVERIFY(LegacyImport::holdsMembers(Connection, &holds, &error));
        QVERIFY(holds);
        LegacyImport::Report report;
        QVERIFY2(target.run(club.dataDir(), &report, &error, true), qPrintable(error));
        QCOMPARE(target.scalar("SELECT count(*) FROM Gomast").toInt(), RowsPerTable);
        QCOMPARE(target.scalar("SELECT count(*) FROM Gomast WHERE Gono = '7777'").toInt(), 0);
        // The old folder has no Visit table, yet the desk's visits go: they belong to members who
        // have been replaced. Operators and settings are the exception.
        QCOMPARE(target.scalar("SELECT count(*) FROM Visit").toInt(), 0);
        QCOMPARE(target.scalar("SELECT count(*) FROM Setup").toInt(), 1);
        // The old folder has no operators and an empty settings table: this desk's stay, so
        // someone can still log on and work.
        QCOMPARE(target.scalar("SELECT count(*) FROM UserList").toInt(), operators);
        QVERIFY(!report.notes.filter("환경 설정(Setup.DB): 예전 자료에 행이 없어").isEmpty());
    }

    void renamesThePhotosAndBringsTheSettings()
    {
        TestAppDir app;
        QVERIFY(app.prepareTables());
        OldClub club;
        const TableDef &members = *Schema::find("Gomast");
        const int gono = int(at(members, "Gono"));
        const int imgpath = int(at(members, "imgpath"));
        QList<QVariantList> rows;
        // Five cases: a full path whose extension differs in case from the file, a member number
        // with a slash and a photo under another name, a path to a file that is gone, no path but
        // a photo named after the number, and neither path nor photo.
        const QList<QPair<QString, QVariant>> photos{{"0001", "C:\\KINETRUM\\Images\\0001.JPG"},
                                                     {"A/2", "사진2.jpg"},
                                                     {"0003", "C:\\KINETRUM\\Images\\gone.jpg"},
                                                     {"0004", QVariant()},
                                                     {"0005", QVariant()}};
        for (int r = 0; r < photos.size(); ++r) {
            // Starts with one null per field, so that fields not set below are empty in the old
            // table. Index 0 is the key.
            QVariantList row(members.fields.size());
            row[0] = r + 1;
            row[gono] = photos[r].first;
            row[imgpath] = photos[r].second;
            rows << row;
        }
        QVERIFY(club.writeTable(members, rows));
        // Each file contains its own name, so a photo can still be recognised after it has been
        // renamed.
        for (const QString &name : QStringList{"0001.jpg", "사진2.jpg", "0004.jpg"}) {
            QFile file(club.imagesDir() + '/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(name.toUtf8());
        }
        QFile ini(club.root() + "/KINETRUM.INI");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        // The settings lie beside the Data folder, in CP949 and with Windows line ends. The
        // sections mix keys that are to be brought over with ones that must stay behind: the
        // version, the last run and an unknown SMTP key.
        ini.write(cp949("[VerInfo]\r\nVer=2\r\n[Gomast]\r\n0=Name,80\r\n1=Gono,60\r\n"
                        "[SMTP]\r\n2=우리 클럽\r\n9=x\r\n[A회원 명단]\r\n성명=1,80\r\n"
                        "[LastExec]\r\n0=2020-01-01\r\n[Cnt]\r\n0=False\r\n"));
        // Closing writes out what is still buffered; the import opens the file by itself and could
        // otherwise find it incomplete.
        ini.close();

        Target target;
        LegacyImport::Report report;
        QString error;
        QVERIFY2(target.run(club.dataDir(), &report, &error), qPrintable(error));
        QSqlQuery q(target.db());
        QVERIFY(q.exec("SELECT Gono, imgpath FROM Gomast ORDER BY No"));
        QStringList stored;
        while (q.next())
            stored << q.value(0).toString() + '=' + q.value(1).toString();
        // Photos are named after the member number. The slash in A/2 becomes %2F, as a plain one
        // would point into a subfolder. For 0003 the dead path is cleared and not kept.
        QCOMPARE(stored, QStringList({"0001=0001.jpg", "A/2=A%2F2.jpg", "0003=", "0004=0004.jpg", "0005="}));
        const QDir photoFolder(target.where().photoFolder);
        QCOMPARE(photoFolder.entryList(QDir::Files, QDir::Name),
                 QStringList({"0001.jpg", "0004.jpg", "A%2F2.jpg"}));
        QFile copied(photoFolder.filePath("A%2F2.jpg"));
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(copied.readAll()), QString("사진2.jpg"));
        QCOMPARE(report.photosCopied, 3);
        // Just the member whose path led nowhere is reported; 0005 had no path, so nothing of
        // theirs is missing.
        QCOMPARE(report.photosMissing, QStringList{"0003"});

        const IniFile settings(AppFolders::settingsPath());
        QCOMPARE(settings.readString("Gomast", "0"), QString("Name,80"));
        QCOMPARE(settings.readString("SMTP", "2"), QString("우리 클럽"));
        QCOMPARE(settings.readString("A회원 명단", "성명"), QString("1,80"));
        QCOMPARE(settings.readString("Cnt", "0"), QString("False"));
        QVERIFY(!settings.hasKey("SMTP", "9"));
        QVERIFY(!settings.hasKey("LastExec", "0"));
        // The version belongs to this program's own file, so the old 2 must not overwrite it.
        QVERIFY(settings.readString("VerInfo", "Ver") != "2");
        // The full list in the old file's order, which also proves that no other key was taken
        // over.
        QCOMPARE(report.settings,
                 QStringList({"Gomast/0", "Gomast/1", "SMTP/2", "A회원 명단/성명", "Cnt/0"}));
    }
};

QTEST_GUILESS_MAIN(TestLegacyImport)
#include "test_legacy_import.moc"
