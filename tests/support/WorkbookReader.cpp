/*
 * Reads an .xlsx file back into plain values that a test can compare. The workbook part gives the
 * names and order of the sheets, the relations part maps each sheet's id to its file, and the
 * shared strings are loaded before any sheet because cells refer to them by index. Reading stops
 * at the first sheet that fails; the sheets read so far and the failed one are then still in the
 * caller's list.
 */
#include "WorkbookReader.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <zip.h>

namespace {

// One entry of the archive, whole; false when it is missing or unreadable.
bool zipEntry(zip_t *zip, const QString &name, QByteArray *bytes)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(zip, name.toUtf8().constData(), 0, &stat) != 0)
        return false;
    zip_file_t *file = zip_fopen_index(zip, stat.index, 0);
    if (!file)
        return false;
    bytes->resize(qsizetype(stat.size));
    // A short or failed read counts as unreadable, so half an entry is never parsed.
    const bool read = zip_fread(file, bytes->data(), stat.size) == zip_int64_t(stat.size);
    zip_fclose(file);
    return read;
}

// A text as the workbook means it: "_x000D_" and the like stand for
// characters XML cannot hold, as Excel reads them.
QString unescaped(const QString &text)
{
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString plain;
    qsizetype last = 0;
    // Matches do not overlap, which keeps an escaped underscore intact: in "_x005F_x000D_" only
    // "_x005F_" matches, and the result is the literal text "_x000D_".
    for (const QRegularExpressionMatch &m : escape.globalMatch(text)) {
        plain += text.mid(last, m.capturedStart() - last);
        plain += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        last = m.capturedEnd();
    }
    return plain + text.mid(last);
}

// The text of the element the reader is on, its runs' texts joined.
QString elementText(QXmlStreamReader &xml, const QString &end)
{
    QString text;
    // Formatting splits a text into runs: two runs "ab" and "cd" come back as "abcd". Broken XML
    // ends the loop with the text read so far.
    while (xml.readNext() != QXmlStreamReader::Invalid) {
        if (xml.isStartElement() && xml.name() == u"t")
            text += unescaped(xml.readElementText());
        else if (xml.isEndElement() && xml.name() == end)
            break;
    }
    return text;
}

// Empty input, from a workbook without this part, gives an empty list.
QStringList sharedStrings(const QByteArray &bytes)
{
    QStringList strings;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        // An empty text adds an entry too; skipping it would shift every later index.
        if (xml.isStartElement() && xml.name() == u"si")
            strings << elementText(xml, "si");
    }
    return strings;
}

// "AB12" -> column 27 (from 0).
int columnOf(QStringView reference)
{
    int column = 0;
    for (const QChar c : reference) {
        if (!c.isUpper())
            break;
        // Letters are digits from 1 to 26. For "AB" the column goes from 1 to 1 * 26 + 2 = 28, and
        // the final minus 1 gives 27.
        column = column * 26 + (c.unicode() - u'A' + 1);
    }
    return column - 1;
}

bool readSheet(const QByteArray &bytes, const QStringList &strings, QList<QVariantList> *rows, QString *error)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"row") {
            // Row numbers start at 1 and the file may skip empty rows: r="5" after row 1 adds
            // empty lists for rows 2 to 4 as well. Cells go to the last list, so this relies on
            // rows in ascending order.
            const int row = xml.attributes().value("r").toInt() - 1;
            while (rows->size() <= row)
                rows->append(QVariantList());
        } else if (xml.isStartElement() && xml.name() == u"c") {
            const int column = columnOf(xml.attributes().value("r"));
            const QString type = xml.attributes().value("t").toString();
            QString value;
            while (xml.readNext() != QXmlStreamReader::Invalid &&
                   !(xml.isEndElement() && xml.name() == u"c")) {
                // A formula's own text is passed over; only its stored result counts.
                if (xml.isStartElement() && xml.name() == u"v")
                    value = xml.readElementText();
                else if (xml.isStartElement() && xml.name() == u"is")
                    value = elementText(xml, "is");
            }
            QVariant cell;
            // The value of a shared text is an index into the strings; an index beyond the list
            // gives an empty text.
            if (type == "s")
                cell = strings.value(value.toInt());
            else if (type == "inlineStr" || type == "str")
                cell = value;
            else
                cell = value.toDouble();
            QVariantList &cells = rows->last();
            // Columns skipped in the file become invalid values, so that a cell's index is its
            // column.
            while (cells.size() <= column)
                cells.append(QVariant());
            cells[column] = cell;
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return !xml.hasError();
}

} // namespace

bool readWorkbook(const QString &path, QList<WorkbookSheet> *sheets, QString *error)
{
    int zipError = 0;
    zip_t *zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &zipError);
    if (!zip) {
        *error = "not a ZIP archive: " + path;
        return false;
    }
    QByteArray workbook;
    QByteArray relations;
    QByteArray strings;
    bool read = zipEntry(zip, "xl/workbook.xml", &workbook) &&
                zipEntry(zip, "xl/_rels/workbook.xml.rels", &relations);
    zipEntry(zip, "xl/sharedStrings.xml", &strings); // written only when texts are shared
    const QStringList shared = sharedStrings(strings);

    QHash<QString, QString> targets; // relation id -> part
    QXmlStreamReader xml(relations);
    while (!xml.atEnd()) {
        xml.readNext();
        // Targets are taken as relative to the xl folder: "worksheets/sheet1.xml" becomes
        // "xl/worksheets/sheet1.xml".
        if (xml.isStartElement() && xml.name() == u"Relationship")
            targets.insert(xml.attributes().value("Id").toString(),
                           "xl/" + xml.attributes().value("Target").toString());
    }
    // The reader is used a second time; clear() drops the first document and any error it ended
    // with.
    xml.clear();
    xml.addData(workbook);
    while (read && !xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"sheet")
            continue;
        WorkbookSheet sheet;
        sheet.name = xml.attributes().value("name").toString();
        QByteArray bytes;
        read = zipEntry(zip, targets.value(xml.attributes().value("r:id").toString()), &bytes) &&
               readSheet(bytes, shared, &sheet.rows, error);
        sheets->append(sheet);
    }
    zip_close(zip);
    // A reason given by readSheet() is kept. The caller must pass an empty string, or an old text
    // there would stand as the reason.
    if (!read && error->isEmpty())
        *error = "a part of the workbook is missing: " + path;
    return read;
}
