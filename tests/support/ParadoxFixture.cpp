/*
 * Builds Paradox tables through pxlib. ParadoxWriter::create opens a pxlib document, writes the
 * header and attaches a blob file if a field needs one; add turns one row of QVariants into pxlib
 * values and inserts it; close ends the document. Errors reach m_error through a callback, and the
 * close that ends the document reports failure if a message was ever stored there.
 * writeParadoxTable runs the whole sequence for one table.
 */
#include "tests/support/ParadoxFixture.h"

#include "app/core/Schema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <cstring>
#include <iconv.h>

extern "C" {
#include <paradox.h>
}

using namespace app;

namespace {
// A memo field keeps its first 10 bytes in the record, then a 10-byte pointer.
constexpr int MemoLength = 20;

// pxlib hands back the pointer given to PX_new3, here the writer's m_error; a later message
// replaces an earlier one.
void recordError(pxdoc_t *, int, const char *message, void *data)
{
    *static_cast<QString *>(data) = QString::fromLocal8Bit(message);
}

char paradoxType(FieldType type)
{
    switch (type) {
    case FieldType::AutoInc: return pxfAutoInc;
    case FieldType::Text: return pxfAlpha;
    case FieldType::Number: return pxfNumber;
    case FieldType::Integer: return pxfLong;
    case FieldType::Logical: return pxfLogical;
    case FieldType::Memo: return pxfMemoBLOb;
    }
    return pxfAlpha;
}

int paradoxLength(const FieldDef &field, int bytesPerCharacter)
{
    // An Alpha field holds at most 255 bytes.
    switch (field.type) {
    // A width of 100 at 2 bytes per character gives 200; a width of 150 would give 300 and is held
    // to 255.
    case FieldType::Text: return std::min(255, field.width * bytesPerCharacter);
    case FieldType::Number: return 8;
    case FieldType::Logical: return 1;
    case FieldType::Memo: return MemoLength;
    // AutoInc and Integer, both 4-byte integers in the record.
    default: return 4;
    }
}

bool isBlob(int type)
{
    return type == pxfMemoBLOb || type == pxfFmtMemoBLOb || type == pxfBLOb;
}
} // namespace

// iconv's CP949, as the old program wrote it: Qt's codec writes a backslash as 0x82.
QByteArray cp949(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // CP949 takes at most two bytes for a character and UTF-8 at least one, so this buffer cannot
    // run out.
    QByteArray encoded(utf8.size() * 2 + 4, '\0');
    iconv_t cd = iconv_open("CP949", "UTF-8");
    // iconv's signature wants a non-const pointer, though it does not change the input.
    char *in = const_cast<char *>(utf8.constData());
    size_t inLeft = utf8.size();
    char *out = encoded.data();
    size_t outLeft = encoded.size();
    const bool converted = iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1);
    iconv_close(cd);
    if (!converted)
        qWarning("not in code page 949: %s", qPrintable(text));
    // iconv has moved out past the last byte it wrote; after a failure this keeps the text before
    // the character it could not convert.
    encoded.truncate(out - encoded.constData());
    return encoded;
}

ParadoxWriter::ParadoxWriter() = default;

ParadoxWriter::~ParadoxWriter()
{
    // Ends a document the caller left open; after an explicit close this does nothing.
    close();
}

QList<ParadoxField> ParadoxWriter::fieldsOf(const TableDef &table, int bytesPerCharacter)
{
    QList<ParadoxField> fields;
    for (const FieldDef &field : table.fields)
        fields.append({field.name, paradoxType(field.type), paradoxLength(field, bytesPerCharacter)});
    return fields;
}

// Starts the table anew, removing a file already at path. On false the document stays allocated
// until close or the destructor runs.
bool ParadoxWriter::create(const QString &path, const QList<ParadoxField> &fields, int blockKilobytes)
{
    PX_boot();
    m_fields = fields;
    m_doc = PX_new3(recordError, nullptr, nullptr, nullptr, &m_error);
    // PX_delete frees the field list and its names, so pxlib's allocator makes them.
    auto *list = static_cast<pxfield_t *>(m_doc->malloc(m_doc, fields.size() * sizeof(pxfield_t), "fields"));
    bool hasBlob = false;
    for (int i = 0; i < fields.size(); ++i) {
        list[i].px_fname = strdup(fields[i].name.toLatin1().constData());
        list[i].px_ftype = char(fields[i].type);
        list[i].px_flen = fields[i].length;
        list[i].px_fdc = 0;
        hasBlob = hasBlob || isBlob(fields[i].type);
    }
    QFile::remove(path);
    if (PX_create_file(m_doc, list, int(fields.size()), QFile::encodeName(path).constData(),
                       pxfFileTypNonIndexDB) < 0)
        return false;
    // pxlib offers no setting for it; its writer follows the header.
    m_doc->px_head->px_maxtablesize = blockKilobytes;
    if (hasBlob) {
        const QFileInfo info(path);
        // The blob file lies beside the table under the same base name: "data/Orders.DB" gets
        // "data/Orders.MB".
        const QString memo = info.dir().filePath(info.completeBaseName() + ".MB");
        QFile::remove(memo);
        if (PX_set_blob_file(m_doc, QFile::encodeName(memo).constData()) < 0)
            return false;
    }
    return true;
}

// Values go to fields by position: a row shorter than the field list leaves the remaining fields
// null, and surplus values are ignored.
bool ParadoxWriter::add(const QVariantList &row)
{
    std::vector<pxval_t *> values(m_fields.size(), nullptr);
    QList<QByteArray> texts; // kept until the record is written
    for (int i = 0; i < m_fields.size(); ++i) {
        const QVariant &value = i < row.size() ? row[i] : QVariant();
        const int type = m_fields[i].type;
        pxval_t *v = nullptr;
        if (!value.isNull() && type == pxfDate) {
            const QDate date = value.toDate();
            v = PX_make_date(m_doc, date.year(), date.month(), date.day());
        } else if (!value.isNull() && type == pxfTime) {
            const QTime time = value.toTime();
            v = PX_make_time(m_doc, time.hour(), time.minute(), time.second());
        } else if (!value.isNull() && type == pxfTimestamp) {
            const QDateTime at = value.toDateTime();
            v = PX_make_timestamp(m_doc, at.date().year(), at.date().month(), at.date().day(),
                                  at.time().hour(), at.time().minute(), at.time().second());
        } else {
            // Allocates a blank value to be filled below; the date and time branches got theirs
            // already filled from pxlib's makers.
            MAKE_PXVAL(m_doc, v);
        }
        v->type = type;
        if (value.isNull()) {
            v->isnull = 1;
        } else if (type == pxfAlpha || isBlob(type)) {
            texts << (value.typeId() == QMetaType::QByteArray ? value.toByteArray()
                                                              : cp949(value.toString()));
            // pxlib gets a pointer into the byte array's own buffer, which texts keeps alive and
            // which does not move when the list grows.
            v->value.str.val = texts.last().data();
            v->value.str.len = int(texts.last().size());
        } else if (type == pxfNumber || type == pxfCurrency) {
            v->value.dval = value.toDouble();
        } else if (type != pxfDate && type != pxfTime && type != pxfTimestamp) {
            // The integer and logical types are left here and go through lval, so true is stored
            // as 1.
            v->value.lval = value.toLongLong();
        }
        values[i] = v;
    }
    // The result is kept aside so that the values are freed whether or not the insert worked.
    const bool inserted = PX_insert_record(m_doc, values.data()) >= 0;
    for (pxval_t *v : values)
        m_doc->free(m_doc, v);
    return inserted;
}

bool ParadoxWriter::close()
{
    if (!m_doc)
        return true;
    PX_close(m_doc);
    PX_delete(m_doc);
    m_doc = nullptr;
    return m_error.isEmpty();
}

bool writeParadoxTable(const QString &path, const QList<ParadoxField> &fields,
                       const QList<QVariantList> &rows)
{
    ParadoxWriter writer;
    bool written = writer.create(path, fields);
    // After the first failure the remaining rows are skipped.
    for (const QVariantList &row : rows)
        written = written && writer.add(row);
    // close stands first in the expression so that it also runs after a failed row.
    written = writer.close() && written;
    if (!written)
        qWarning("%s: %s", qPrintable(path), qPrintable(writer.error()));
    return written;
}

// The file should exist and be longer than size: opening with ReadWrite creates a missing file,
// and resize lengthens a shorter one.
bool truncateFile(const QString &path, qint64 size)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.resize(size);
}
