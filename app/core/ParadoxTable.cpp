/*
 * Reads one Paradox table through pxlib. open() checks the file against its own header and works
 * out where each field starts in a record, read() loads one record into m_record, and the getters
 * decode the bytes at a field's offset in that buffer. A getter therefore needs a successful
 * open() and then a successful read(). pxlib's messages arrive through handleError and wait in
 * m_pxError until open() or read() passes them on.
 */
#include "app/core/ParadoxTable.h"

#include <QFileInfo>

#include <cstring>

extern "C" {
#include <paradox.h>
}

namespace app {

namespace {
// pxlib hands back the pointer given to PX_new3, which is the ParadoxTable itself, so each
// document's messages reach its own object.
void handleError(pxdoc_t *, int, const char *message, void *data)
{
    static_cast<ParadoxTable *>(data)->recordError(QString::fromLocal8Bit(message));
}

void bootOnce()
{
    // A function-local static is initialised once, even with several threads, so PX_boot runs for
    // the first table and not again.
    static const bool booted = [] {
        PX_boot();
        return true;
    }();
    Q_UNUSED(booted);
}
} // namespace

ParadoxTable::ParadoxTable()
{
    bootOnce();
    m_doc = PX_new3(handleError, nullptr, nullptr, nullptr, this);
}

ParadoxTable::~ParadoxTable()
{
    if (m_open)
        PX_close(m_doc);
    PX_delete(m_doc);
}

bool ParadoxTable::open(const QString &path, QString *error)
{
    const QString name = QFileInfo(path).fileName();
    if (!m_doc || PX_open_file(m_doc, QFile::encodeName(path).constData()) < 0) {
        *error = QString("%1: Paradox 테이블로 읽을 수 없습니다. %2").arg(name, m_pxError);
        return false;
    }
    // Set before the header checks, so that the destructor also closes a file refused below.
    m_open = true;
    const pxhead_t *head = m_doc->px_head;
    // pxlib reads the missing blocks of a truncated copy as empty records.
    const qint64 expected =
        qint64(head->px_headersize) + qint64(head->px_fileblocks) * qint64(head->px_maxtablesize) * 1024;
    if (head->px_maxtablesize <= 0 || head->px_recordsize <= 0 || QFileInfo(path).size() < expected) {
        *error = QString("%1: 파일이 손상되었거나 잘렸습니다 (%2바이트, 머리말로는 %3바이트).")
                     .arg(name)
                     .arg(QFileInfo(path).size())
                     .arg(expected);
        return false;
    }
    const pxfield_t *fields = PX_get_fields(m_doc);
    // Fields lie back to back: lengths 4, 20 and 8 give offsets 0, 4 and 24 and a sum of 32.
    int offset = 0;
    for (int i = 0; i < PX_get_num_fields(m_doc); ++i) {
        m_fields.append({QString::fromLatin1(fields[i].px_fname), fields[i].px_ftype, fields[i].px_flen,
                         offset, fields[i].px_fdc});
        offset += fields[i].px_flen;
    }
    // With the sum inside the record, at() plus a field's length stays within m_record.
    if (offset > head->px_recordsize) {
        *error = QString("%1: 항목의 길이가 레코드보다 깁니다. 파일이 손상되었습니다.").arg(name);
        return false;
    }
    m_recordCount = PX_get_num_records(m_doc);
    m_record.resize(head->px_recordsize);
    return true;
}

bool ParadoxTable::read(int record, QString *error)
{
    // Clears an earlier message, so that the error reported belongs to this read.
    m_pxError.clear();
    if (PX_get_record(m_doc, record, m_record.data()))
        return true;
    *error = m_pxError.isEmpty() ? QStringLiteral("레코드를 읽을 수 없습니다.") : m_pxError;
    return false;
}

char *ParadoxTable::at(int field) const
{
    return m_record.data() + m_fields[field].offset;
}

QByteArray ParadoxTable::bytes(int field) const
{
    return QByteArray(at(field), m_fields[field].length);
}

bool ParadoxTable::isNull(int field) const
{
    const char *data = at(field);
    for (int i = 0; i < m_fields[field].length; ++i)
        if (data[i] != 0)
            return false;
    return true;
}

double ParadoxTable::number(int field) const
{
    double value = 0;
    PX_get_data_double(m_doc, at(field), m_fields[field].length, &value);
    return value;
}

qint32 ParadoxTable::integer(int field) const
{
    const Field &f = m_fields[field];
    // A Short has its own pxlib call and a short to receive it; the other types come through a
    // long.
    if (f.type == pxfShort) {
        short value = 0;
        PX_get_data_short(m_doc, at(field), f.length, &value);
        return value;
    }
    long value = 0;
    PX_get_data_long(m_doc, at(field), f.length, &value);
    // Only the four bytes of the field are meaningful on a 64-bit long.
    return static_cast<qint32>(value);
}

bool ParadoxTable::logical(int field) const
{
    char value = 0;
    PX_get_data_byte(m_doc, at(field), m_fields[field].length, &value);
    return value != 0;
}

QString ParadoxTable::bcdText(int field) const
{
    char *text = nullptr;
    if (PX_get_data_bcd(m_doc, reinterpret_cast<unsigned char *>(at(field)), m_fields[field].decimals,
                        &text) <= 0 ||
        !text)
        return {};
    const QString value = QString::fromLatin1(text);
    // pxlib allocated the text, so the document's own free releases it, after the QString has
    // taken its copy.
    m_doc->free(m_doc, text);
    return value;
}

} // namespace app
