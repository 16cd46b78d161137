/*
 * Checks a Paradox table file's raw bytes, then reads it record by record through pxlib.
 * ParadoxTable::open runs structureFault before pxlib sees the file, because pxlib follows the
 * lengths and block numbers it finds; it then builds the field list with each field's offset. read
 * fetches one record into m_record, and the value methods decode from that buffer, so they need a
 * successful open and read first. pxlib reports failures through handleError, which leaves the
 * text in m_pxError for open and read to put into *error.
 */
#include "app/core/ParadoxTable.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <cstring>

extern "C" {
#include <paradox.h>
}

namespace app {

namespace {
// pxlib hands back the user pointer given to PX_new3, which is the ParadoxTable itself. The
// constructor's body registers it when m_pxError already exists, so a message raised while the
// document is being made is kept too.
void handleError(pxdoc_t *, int, const char *message, void *data)
{
    static_cast<ParadoxTable *>(data)->recordError(QString::fromLocal8Bit(message));
}

// The low byte comes first: the bytes 00 08 give 0x0800, 2048. The quint8 casts keep a byte of
// 0x80 or more from spreading its sign into the other half. Nothing is range-checked here, so at +
// 1 must lie inside bytes.
quint16 word(const QByteArray &bytes, int at)
{
    return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

// Whether a field of this type byte may have this length; pxlib's decoders
// trust the file's length, so a wrong one would read past their buffers.
bool fitsItsType(int type, int length)
{
    switch (type) {
    case pxfAlpha:
    case pxfBytes: return length >= 1 && length <= 255;
    case pxfLogical: return length == 1;
    case pxfShort: return length == 2;
    case pxfDate:
    case pxfLong:
    case pxfTime:
    case pxfAutoInc: return length == 4;
    case pxfCurrency:
    case pxfNumber:
    case pxfTimestamp: return length == 8;
    case pxfBCD: return length == 17;
    case pxfMemoBLOb:
    case pxfBLOb:
    case pxfFmtMemoBLOb:
    case pxfOLE:
    case pxfGraphic: return length >= 10 && length <= 255;
    default: return false;
    }
}

// What pxlib would trust, checked from the file's own bytes before it reads
// them: the header, every field's type and length, and the chain of data
// blocks (a chain that runs in a circle would keep it reading for ever).
QString structureFault(const QByteArray &bytes)
{
    // 0x58 bytes cover the fixed offsets read next, the last being 0x39. The second key at 0x5C
    // lies beyond them and has to wait for the check of the field list.
    if (bytes.size() < 0x58)
        return "Paradox 테이블이 손상되었습니다: 머리말이 잘렸습니다";
    const int recordSize = word(bytes, 0x00);
    const int headerSize = word(bytes, 0x02);
    const int blockSize = quint8(bytes[0x05]) * 1024;
    const int fileBlocks = word(bytes, 0x0C);
    const int fieldCount = word(bytes, 0x21);
    // Tables of version 4 and later have the longer header.
    const int fieldInfo = quint8(bytes[0x39]) >= 5 ? 0x78 : 0x58;
    // A block begins with six bytes of its own, so one of 2048 leaves 2042 for records. The field
    // list, two bytes a field, must end inside both the header and the file, since the loop below
    // indexes it unchecked.
    if (recordSize <= 0 || blockSize <= 0 || recordSize > blockSize - 6 || headerSize < fieldInfo ||
        fieldCount <= 0 || fieldInfo + 2 * fieldCount > std::min<qsizetype>(headerSize, bytes.size()))
        return "Paradox 테이블이 손상되었습니다: 머리말이 손상되었습니다";
    // pxlib would decrypt every block with a key it does not have, and follow the garbage.
    const auto dword = [&](int at) { return quint32(word(bytes, at)) | quint32(word(bytes, at + 2)) << 16; };
    // As pxlib reads the key: 0xff00ff00 in the first place sends it to the longer header's second.
    quint32 key = dword(0x25);
    if (key == 0xff00ff00)
        key = fieldInfo == 0x78 ? dword(0x5C) : 0;
    if (key != 0)
        return "Paradox 테이블이 손상되었습니다: 암호가 걸린 테이블로 표시되어 있습니다";
    // Worked out in 64 bits, because 65535 blocks of 255 KB pass the range of an int. A header of
    // 2048 bytes with 3 blocks of 2048 needs 8192; a longer file is accepted.
    if (qint64(headerSize) + qint64(fileBlocks) * blockSize > bytes.size())
        return QString("파일이 손상되었거나 잘렸습니다 (%1바이트, 머리말로는 %2바이트)")
            .arg(bytes.size())
            .arg(qint64(headerSize) + qint64(fileBlocks) * blockSize);
    int lengths = 0;
    for (int i = 0; i < fieldCount; ++i) {
        const int type = quint8(bytes[fieldInfo + 2 * i]);
        const int length = quint8(bytes[fieldInfo + 2 * i + 1]);
        if (!fitsItsType(type, length))
            return QString(
                       "Paradox 테이블이 손상되었습니다: %1번째 항목의 형식(%2)과 길이(%3)가 맞지 않습니다")
                .arg(i + 1)
                .arg(type)
                .arg(length);
        lengths += length;
    }
    if (lengths > recordSize)
        return "Paradox 테이블이 손상되었습니다: 항목의 길이가 레코드보다 깁니다";
    // Block numbers start at 1 and 0 ends the chain, hence the extra place. Each pass marks a new
    // block or returns, so the walk takes at most fileBlocks steps.
    QList<bool> visited(fileBlocks + 1, false);
    for (int block = word(bytes, 0x0E); block != 0;) {
        if (block > fileBlocks)
            return QString("Paradox 테이블이 손상되었습니다: 데이터 블록 %1은(는) 파일에 없습니다")
                .arg(block);
        if (visited[block])
            return QString("Paradox 테이블이 손상되었습니다: 데이터 블록의 연결이 %1번 블록에서 되돌아옵니다")
                .arg(block);
        visited[block] = true;
        const int at = headerSize + (block - 1) * blockSize;
        // The block's third word is the signed offset of its last record, not a count. With
        // records of 50 bytes, three of them store 100 and use 150; an empty block stores -50 and
        // uses 0.
        const int used = qint16(word(bytes, at + 4)) + recordSize;
        if (used < 0 || used > blockSize - 6)
            return QString("Paradox 테이블이 손상되었습니다: 데이터 블록 %1의 레코드 수가 블록보다 큽니다")
                .arg(block);
        block = word(bytes, at);
    }
    return {};
}

// The static local is initialised once per process, however many tables are made, and C++ lets
// concurrent first calls wait for it.
void bootOnce()
{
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

// Meant for one call per object, as m_fields is appended to and not emptied first. Each refusal
// puts the file's name at the front of *error.
bool ParadoxTable::open(const QString &path, QString *error)
{
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QString("%1: 읽을 수 없습니다. %2").arg(name, file.errorString());
        return false;
    }
    if (const QString fault = structureFault(file.readAll()); !fault.isEmpty()) {
        *error = QString("%1: %2.").arg(name, fault);
        return false;
    }
    file.close();
    if (!m_doc || PX_open_file(m_doc, QFile::encodeName(path).constData()) < 0) {
        *error = QString("%1: Paradox 테이블로 읽을 수 없습니다. %2").arg(name, m_pxError);
        return false;
    }
    // Set before the remaining checks, so that the destructor also closes a file they refuse.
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
    int offset = 0;
    for (int i = 0; i < PX_get_num_fields(m_doc); ++i) {
        // A number of decimals beyond a BCD field's 32 digits would overrun pxlib's text.
        if (fields[i].px_ftype == pxfBCD && (fields[i].px_fdc < 0 || fields[i].px_fdc > 32)) {
            *error = QString("%1: %2 항목의 소수 자리 수(%3)가 올바르지 않습니다.")
                         .arg(name, QString::fromLatin1(fields[i].px_fname))
                         .arg(fields[i].px_fdc);
            return false;
        }
        // A field's offset is the sum of the lengths before it: fields of 4, 20 and 8 bytes lie at
        // 0, 4 and 24.
        m_fields.append({QString::fromLatin1(fields[i].px_fname), fields[i].px_ftype, fields[i].px_flen,
                         offset, fields[i].px_fdc});
        offset += fields[i].px_flen;
    }
    // at() adds offsets without a check; this keeps them inside m_record, which is sized to
    // px_recordsize below.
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
    m_pxError.clear();
    if (PX_get_record(m_doc, record, m_record.data()))
        return true;
    *error = m_pxError.isEmpty() ? QStringLiteral("레코드를 읽을 수 없습니다.") : m_pxError;
    return false;
}

// Points into m_record itself, so the next read changes what it shows. The buffer is mutable
// because pxlib takes a writable pointer even from these const methods.
char *ParadoxTable::at(int field) const
{
    return m_record.data() + m_fields[field].offset;
}

QByteArray ParadoxTable::bytes(int field) const
{
    return QByteArray(at(field), m_fields[field].length);
}

// Paradox stores a numeric zero with its top bit set, a Short 0 as 80 00, so a real zero is not
// taken for an empty field.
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

// A Short has its own two-byte call; other types take the four-byte one. The last cast keeps the
// low 32 bits, so 4294967295 in a 64-bit long comes back as -1.
qint32 ParadoxTable::integer(int field) const
{
    const Field &f = m_fields[field];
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
    // The document's allocator made the text, so its own free must release it, once fromLatin1 has
    // copied it.
    m_doc->free(m_doc, text);
    return value;
}

} // namespace app
