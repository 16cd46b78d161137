/*
 * Writes one small table as tab-separated text, CSV, HTML, RTF and an xlsx workbook, then reads
 * the files back. The tests call exportTable() with a filter index from 1 to 5 and check the
 * result either as raw text or through the small CSV, RTF and zip readers defined here, so the
 * writer is not judged by its own code. Other tests cover the file name built from a chosen
 * filter, writes that fail, and rows fetched while the file is being written. The output goes to
 * one temporary folder that the test methods share, so they must not depend on each other's file
 * names.
 */
#include "app/core/TableExport.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

using namespace app;

namespace {

// Holds the values that the formats must treat differently: a comma, quotes, a line break, markup
// characters, braces with a backslash, and an emoji that takes two UTF-16 units. Column type and
// cell type can disagree: the numeric second column holds the text "미정" in the third row and a
// null in the fourth.
ExportTable sampleTable()
{
    ExportTable table;
    table.titles = {"성명", "금액", "메모"};
    table.numeric = {false, true, false};
    table.rows = {
        {"홍길동", 150000.0, "a,b"},
        {"김\"철수\"", 1234.5, "첫줄\n둘째줄"},
        {"<&>", "미정", "{괄호}\\ 😀"},
        {"빈칸", QVariant(), QVariant()},
    };
    return table;
}

QByteArray readAll(const QString &path)
{
    // A file that cannot be opened gives the same empty array as an empty file, so a missing
    // export shows up as a failed content check in the caller.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// RFC 4180: quoted fields may hold commas, doubled quotes and line breaks.
QList<QStringList> parseCsv(const QString &text)
{
    // A row is added only at a CRLF outside quotes. A last line without its CRLF is therefore
    // missing from the result, and a comparison with the expected rows fails.
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // The doubled quote has to be tested before the single one, or it would close the
            // field. In "김""철수""" the first quote opens, each pair adds one quote to the field,
            // and the last one closes, which leaves 김"철수".
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            row << field;
            field.clear();
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            row << field;
            rows << row;
            row.clear();
            field.clear();
            ++i;
        } else {
            // A carriage return or line feed on its own, outside quotes, lands here as ordinary
            // text, so bare line feeds do not separate rows.
            field += c;
        }
    }
    return rows;
}

QString decodeRtfEscapes(const QByteArray &rtf)
{
    // Matches the RTF form of a Unicode character: a signed decimal number, then the "?" that a
    // reader without Unicode support shows instead. Other control words, such as \cell and \line,
    // stay in the decoded text, and the tests look for them there.
    static const QRegularExpression escape(QStringLiteral(R"(\\u(-?\d+)\?)"));
    const QString text = QString::fromLatin1(rtf);
    QString decoded;
    qsizetype last = 0;
    for (const QRegularExpressionMatch &m : escape.globalMatch(text)) {
        decoded += text.mid(last, m.capturedStart() - last);
        // RTF numbers are signed 16-bit, so units above 32767 are written as negative. 홍 is 54861
        // and appears as -10675; the mask brings it back to 54861. An emoji arrives as two escapes
        // whose units, appended one after the other, form the surrogate pair again.
        decoded += QChar(char16_t(m.captured(1).toInt() & 0xFFFF));
        last = m.capturedEnd();
    }
    return decoded + text.mid(last);
}

QString zipEntry(const QString &archive, const char *name)
{
    // Returns an empty string when the archive does not open, the entry is missing or the read
    // falls short, so the caller only has to test for emptiness.
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return {};
    QByteArray bytes;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(zip, name, 0, &stat) == 0) {
        if (zip_file_t *file = zip_fopen(zip, name, 0)) {
            // The size reported by zip_stat is the uncompressed one, which is what zip_fread
            // delivers. A shorter read clears the buffer so that half an entry is not taken for
            // the sheet.
            bytes.resize(qsizetype(stat.size));
            if (zip_fread(file, bytes.data(), stat.size) != zip_int64_t(stat.size))
                bytes.clear();
            zip_fclose(file);
        }
    }
    zip_close(zip);
    return QString::fromUtf8(bytes);
}

// The <c> element of one cell of sheet1.xml.
QString sheetCell(const QString &sheet, const QString &reference)
{
    // The quote after the reference keeps "B2" from matching "B20". The dot has to match line
    // breaks too, because the text in C3 contains one. No match gives an empty string.
    const QRegularExpression cell(QStringLiteral("<c r=\"%1\"[^>]*(/>|>.*?</c>)").arg(reference),
                                  QRegularExpression::DotMatchesEverythingOption);
    return cell.match(sheet).captured(0);
}

} // namespace

class TestTableExport : public QObject
{
    Q_OBJECT
private slots:
    void fileName_data()
    {
        QTest::addColumn<QString>("chosen");
        // Counts from 1 in the order of exportFilterNames(): 1 is txt, 2 csv, 3 htm, 4 rtf and 5
        // xlsx.
        QTest::addColumn<int>("filterIndex");
        QTest::addColumn<QString>("written");
        QTest::newRow("no extension") << "members" << 2 << "members.csv";
        QTest::newRow("same extension, other case") << "members.CSV" << 2 << "members.CSV";
        QTest::newRow("other extension kept") << "members.txt" << 2 << "members.txt.csv";
        QTest::newRow("workbook") << "members.xlsx" << 5 << "members.xlsx";
        QTest::newRow("old workbook extension") << "members.xls" << 5 << "members.xls.xlsx";
        // The name ends in "xlsx", but its extension is "sxlsx". A comparison without the dot
        // would leave the name as it is.
        QTest::newRow("last three letters are not the extension")
            << "report.sxlsx" << 5 << "report.sxlsx.xlsx";
        QTest::newRow("html") << "report.HTM" << 3 << "report.HTM";
        // The only dot belongs to the folder, so the file itself has no extension yet and gets
        // one.
        QTest::newRow("dot in a folder") << "/tmp/a.rtf/report" << 4 << "/tmp/a.rtf/report.rtf";
        QTest::newRow("text") << "매출" << 1 << "매출.txt";
    }
    void fileName()
    {
        QFETCH(QString, chosen);
        QFETCH(int, filterIndex);
        QTEST(exportFileName(chosen, filterIndex), "written");
    }

    void filterNames()
    {
        QCOMPARE(exportFilterNames(),
                 QStringList({"Text files (*.txt)", "Comma separated values (*.csv)", "HTML file (*.htm)",
                              "Rich Text Format (*.rtf)", "Microsoft Excel Workbook (*.xlsx)"}));
    }

    void csv()
    {
        const QString path = m_dir.filePath("members.csv");
        QString error;
        QVERIFY2(exportTable(sampleTable(), 2, path, &error), qPrintable(error));
        const QByteArray bytes = readAll(path);
        // The UTF-8 byte order mark takes three bytes; mid(3) below drops them so that they do not
        // become part of the first title.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QList<QStringList> rows = parseCsv(QString::fromUtf8(bytes.mid(3)));
        // Numbers carry no grouping or trailing zeros (150000.0 becomes 150000), and null values
        // become empty fields. The line break inside the quoted field stays a bare line feed,
        // unlike the CRLF that ends a row.
        const QList<QStringList> expected = {
            {"성명", "금액", "메모"},
            {"홍길동", "150000", "a,b"},
            {"김\"철수\"", "1234.5", "첫줄\n둘째줄"},
            {"<&>", "미정", "{괄호}\\ 😀"},
            {"빈칸", "", ""},
        };
        QCOMPARE(rows, expected);
    }

    void text()
    {
        const QString path = m_dir.filePath("members.txt");
        QString error;
        QVERIFY2(exportTable(sampleTable(), 1, path, &error), qPrintable(error));
        const QByteArray bytes = readAll(path);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n");
        QCOMPARE(lines.size(), 6); // title, four rows, the empty rest after the last break
        QCOMPARE(lines.at(0), "성명\t금액\t메모");
        QCOMPARE(lines.at(1), "홍길동\t150000\ta,b");
        // The text format has no quoting, so the line break inside the cell becomes a space; kept,
        // it would spread one row over two lines.
        QCOMPARE(lines.at(2), "김\"철수\"\t1234.5\t첫줄 둘째줄");
        QCOMPARE(lines.at(4), "빈칸\t\t");
    }

    void html()
    {
        const QString path = m_dir.filePath("members.htm");
        QString error;
        QVERIFY2(exportTable(sampleTable(), 3, path, &error), qPrintable(error));
        const QString html = QString::fromUtf8(readAll(path));
        QVERIFY(html.contains("<meta charset=\"utf-8\">"));
        QVERIFY(html.contains("<th>성명</th><th>금액</th><th>메모</th>"));
        QVERIFY(html.contains("<td>홍길동</td><td>150000</td><td>a,b</td>"));
        QVERIFY(html.contains("<td>&lt;&amp;&gt;</td>"));
        QVERIFY(html.contains("<td>첫줄<br>둘째줄</td>"));
        QVERIFY(!html.contains("<&>"));
    }

    void rtf()
    {
        const QString path = m_dir.filePath("members.rtf");
        QString error;
        QVERIFY2(exportTable(sampleTable(), 4, path, &error), qPrintable(error));
        const QByteArray rtf = readAll(path);
        QVERIFY(rtf.startsWith("{\\rtf1"));
        // The cast matters where char is signed: a byte such as 0xEA would be negative there and
        // pass the comparison with 0x80.
        for (const char byte : rtf)
            QVERIFY2(uchar(byte) < 0x80, "RTF must be 7-bit");
        QVERIFY(rtf.contains("\\{"));
        QVERIFY(rtf.contains("\\}\\\\ "));
        const QString decoded = decodeRtfEscapes(rtf);
        QVERIFY(decoded.contains("홍길동\\cell 150000\\cell a,b\\cell"));
        QVERIFY(decoded.contains("첫줄\\line 둘째줄"));
        QVERIFY(decoded.contains("😀"));
    }

    void workbook()
    {
        const QString path = m_dir.filePath("members.xlsx");
        QString error;
        QVERIFY2(exportTable(sampleTable(), 5, path, &error), qPrintable(error));
        // Rows are written as they come, so texts sit in their cells rather than in a shared table.
        const QString sheet = zipEntry(path, "xl/worksheets/sheet1.xml");
        QVERIFY(!sheet.isEmpty());

        const QString text = QStringLiteral("t=\"inlineStr\"");
        // Row 1 holds the titles, so the first table row is sheet row 2. B4 is in the list because
        // "미정" must be stored as text although its column is numeric.
        for (const char *reference : {"A1", "B1", "C1", "A2", "C2", "A3", "C3", "A4", "B4"})
            QVERIFY2(sheetCell(sheet, reference).contains(text), reference);
        // This also holds for a cell that is not found, since sheetCell() then returns an empty
        // string; the check for the value on the next line proves that B2 exists.
        QVERIFY(!sheetCell(sheet, "B2").contains(text));
        QVERIFY(sheetCell(sheet, "B2").contains("<v>150000</v>"));
        QVERIFY(sheetCell(sheet, "B3").contains("<v>1234.5</v>"));
        QVERIFY(!sheet.contains("r=\"B5\"")); // an empty amount stays empty
        for (const char *cell : {"성명", "홍길동", "미정", "김\"철수\"", "&lt;&amp;&gt;"})
            QVERIFY2(sheet.contains(QStringLiteral("<t>%1</t>").arg(cell)), cell);
        QVERIFY(sheet.contains("첫줄\n둘째줄"));
    }

    void failure_data()
    {
        QTest::addColumn<int>("filterIndex");
        for (int index = 1; index <= 5; ++index)
            QTest::addRow("filter %d", index) << index;
    }
    void failure()
    {
        QFETCH(int, filterIndex);
        // A plain file where the folder should be: no one, root included, can write there.
        const QString blocker = m_dir.filePath("not-a-folder");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // exportExtension() returns the extension without its dot, so the dot is added here.
        const QString path = blocker + "/members." + exportExtension(filterIndex);
        QString error;
        QVERIFY(!exportTable(sampleTable(), filterIndex, path, &error));
        QVERIFY(error.contains(path));
        QVERIFY(!QFile::exists(path));
    }

    void workbookErrorKeepsOldFile()
    {
        const QString path = m_dir.filePath("kept.xlsx");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        ExportTable table = sampleTable();
        // 40000 characters exceed the 32767 that an Excel cell can hold, so the export fails
        // because of its content and not because of the path.
        table.rows.first()[2] = QString(40000, u'가'); // past a cell's limit
        QString error;
        QVERIFY(!exportTable(table, 5, path, &error));
        QVERIFY(error.contains(path));
        // The message must say more than the path: at least 21 further characters have to give the
        // reason.
        QVERIFY(error.size() > path.size() + 20);
        // The earlier file must survive a failed export with its content unchanged.
        QCOMPARE(readAll(path), QByteArray("old"));
    }

    // Rows read while writing follow the held ones; a read that fails leaves no file.
    void rowsReadWhileWriting_data()
    {
        QTest::addColumn<int>("filterIndex");
        for (int index = 1; index <= 5; ++index)
            QTest::addRow("filter %d", index) << index;
    }
    void rowsReadWhileWriting()
    {
        QFETCH(int, filterIndex);
        ExportTable table = sampleTable();
        int left = 3;
        // Supplies "읽은 3", "읽은 2" and "읽은 1", then returns false without touching the error text,
        // which means the end of the data. The counter is captured by reference and has to outlive
        // the exportTable() call.
        table.nextRow = [&left](QVariantList *row, QString *) {
            if (left == 0)
                return false;
            *row = {QString("읽은 %1").arg(left), 10.0 * left, QVariant()};
            --left;
            return true;
        };
        const QString path = m_dir.filePath("streamed." + exportExtension(filterIndex));
        QString error;
        QVERIFY2(exportTable(table, filterIndex, path, &error), qPrintable(error));
        // The workbook is a zip archive and RTF escapes its Korean text, so both must be decoded
        // before the searches below can find anything.
        const QString written = filterIndex == 5   ? zipEntry(path, "xl/worksheets/sheet1.xml")
                                : filterIndex == 4 ? decodeRtfEscapes(readAll(path))
                                                   : QString::fromUtf8(readAll(path));
        QVERIFY(written.indexOf("빈칸") < written.indexOf("읽은 3"));
        QVERIFY(written.indexOf("읽은 3") < written.indexOf("읽은 1"));

        int before = 2;
        // Delivers two rows and fails on the third call. Returning false with the error text
        // filled in is what separates a broken read from the normal end above, and the text must
        // reach the caller's message.
        table.nextRow = [&before](QVariantList *row, QString *failure) {
            if (before-- == 0) {
                *failure = "connection lost";
                return false;
            }
            *row = {"행", 1.0, QVariant()};
            return true;
        };
        const QString broken = m_dir.filePath("broken." + exportExtension(filterIndex));
        QVERIFY(!exportTable(table, filterIndex, broken, &error));
        QVERIFY2(error.contains("connection lost"), qPrintable(error));
        QVERIFY(!QFile::exists(broken));
    }

    void unknownFilter()
    {
        const QString path = m_dir.filePath("members.xyz");
        QString error;
        // The filters end at 5, so 6 is the first index past them. It must fail with a message and
        // create no file.
        QVERIFY(!exportTable(sampleTable(), 6, path, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFile::exists(path));
    }

private:
    // Removed with its contents when the test object is destroyed.
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestTableExport)
#include "test_table_export.moc"
