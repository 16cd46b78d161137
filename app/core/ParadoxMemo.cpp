/*
 * Fetches one memo's bytes from a record's blob field. read() takes the pointer at the field's end
 * apart and finds the memo in one of three places: the field itself, a block of its own, or a
 * block shared through a table of 64 entries. File access goes through readAt(), which opens the
 * file on first use and checks the range against its size.
 */
#include "app/core/ParadoxMemo.h"

#include <QFileInfo>

namespace app {

namespace {
constexpr int PointerBytes = 10;
constexpr qint64 BlockSize = 4096;
constexpr int WholeBlockHeader = 9;
constexpr int SubBlockHeader = 12;
constexpr int SubBlockEntry = 5;
constexpr int SubBlockEntries = 64;
constexpr int Paragraph = 16;
constexpr char WholeBlock = 2;
constexpr char SubBlocks = 3;
constexpr unsigned WholeBlockIndex = 0xff;

quint32 littleEndian32(const char *bytes)
{
    // Unsigned bytes avoid sign extension from 0x80 up. The bytes 05 30 00 00 give 0x3005 on a
    // host of either byte order.
    const auto *b = reinterpret_cast<const unsigned char *>(bytes);
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}
quint16 littleEndian16(const char *bytes)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes);
    return quint16(b[0] | b[1] << 8);
}
} // namespace

ParadoxMemo::ParadoxMemo(const QString &path) : m_path(path) {}

bool ParadoxMemo::readAt(qint64 offset, qint64 length, QByteArray *bytes, QString *why)
{
    // m_opened stays false after a failed open, so the next call tries again.
    if (!m_opened) {
        m_file.setFileName(m_path);
        if (m_path.isEmpty() || !m_file.open(QIODevice::ReadOnly)) {
            *why = QStringLiteral("메모 파일(.MB)이 없거나 읽을 수 없습니다.");
            return false;
        }
        m_opened = true;
    }
    if (offset < 0 || length < 0 || offset + length > m_file.size()) {
        *why = QStringLiteral("메모 파일(.MB)이 손상되었거나 잘렸습니다.");
        return false;
    }
    if (!m_file.seek(offset) || (*bytes = m_file.read(length)).size() != length) {
        *why = QStringLiteral("메모 파일(.MB)을 읽을 수 없습니다: ") + m_file.errorString();
        return false;
    }
    return true;
}

bool ParadoxMemo::read(const QByteArray &blobField, QByteArray *memo, QString *why)
{
    // A 20-byte field has a 10-byte leader. Of the pointer, four bytes are the offset and four the
    // length; the last two are not used here.
    const qsizetype leader = blobField.size() - PointerBytes;
    if (leader < 0) {
        *why = QStringLiteral("메모 항목의 길이가 잘못되었습니다.");
        return false;
    }
    const char *pointer = blobField.constData() + leader;
    const quint32 offset = littleEndian32(pointer);
    const quint32 length = littleEndian32(pointer + 4);
    *memo = QByteArray();
    if (length == 0)
        return true;
    // Offset 0 means the memo lies wholly in the leader, so the memo file is not touched.
    if (offset == 0) {
        if (length > quint32(leader)) {
            *why = QStringLiteral("메모 항목의 길이가 잘못되었습니다.");
            return false;
        }
        *memo = blobField.left(length);
        return true;
    }
    // The low byte selects and the rest locates: 0x3005 is entry 5 of the block at 0x3000, 0x20FF
    // the whole block at 0x2000.
    const unsigned index = offset & 0xff;
    const qint64 block = offset & ~quint32(0xff);
    if (block < BlockSize || block % BlockSize != 0) {
        *why = QStringLiteral("메모 위치가 잘못되었습니다. 파일이 손상되었습니다.");
        return false;
    }
    QByteArray header;
    if (index == WholeBlockIndex) {
        if (!readAt(block, WholeBlockHeader, &header, why))
            return false;
        // Bytes 1 and 2 count 4096-byte blocks, so one block has room for 4087 bytes. A count of 0
        // gives -9, and the length test refuses it.
        const qint64 room = qint64(littleEndian16(header.constData() + 1)) * BlockSize - WholeBlockHeader;
        if (header[0] != WholeBlock || length > room) {
            *why = QStringLiteral("메모 블록이 손상되었습니다.");
            return false;
        }
        return readAt(block + WholeBlockHeader, length, memo, why);
    }
    if (index >= SubBlockEntries) {
        *why = QStringLiteral("메모 위치가 잘못되었습니다. 파일이 손상되었습니다.");
        return false;
    }
    if (!readAt(block, SubBlockHeader + SubBlockEntries * SubBlockEntry, &header, why))
        return false;
    // Entry 5 lies at 12 + 5 * 5 = 37. If it holds 21 and 3, the memo starts at 21 * 16 = 336,
    // just past the 332 bytes of header and entries, and may take up to 48 bytes.
    const char *entry = header.constData() + SubBlockHeader + index * SubBlockEntry;
    const qint64 start = qint64(static_cast<unsigned char>(entry[0])) * Paragraph;
    const qint64 room = qint64(static_cast<unsigned char>(entry[1])) * Paragraph;
    if (header[0] != SubBlocks || length > room || start + length > BlockSize) {
        *why = QStringLiteral("메모 블록이 손상되었습니다.");
        return false;
    }
    return readAt(block + start, length, memo, why);
}

} // namespace app
