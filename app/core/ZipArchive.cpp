/*
 * Wraps libzip to write and unpack ZIP archives. ZipWriter needs create(), then addFile() for each
 * file, then commit(); addFile() only queues a FileSource, whose callback hands over the data
 * while zip_close() runs. ZipReader needs open() before extract(), as open() fills the entry list
 * that extract() looks sizes and times up in. Both classes own the handle in m_zip, and their
 * destructors discard it if it is still held.
 */
#include "app/core/ZipArchive.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

using namespace app;

namespace {
// libzip's default level is zlib's 6 too; stated so the archive does not
// change with a library's default.
constexpr zip_uint32_t DeflateLevel = 6;
// The largest block extract() asks libzip for at once, 262144 bytes.
constexpr qint64 ReadChunk = 256 * 1024;

QString zipError(zip_error_t *error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

QString zipError(zip_t *archive)
{
    // The zip_error_t belongs to the archive, so it is read here but not finished.
    return zipError(zip_get_error(archive));
}
} // namespace

// A file read as libzip compresses it, so every block read moves the gauges
// in step with the work, whatever the file's compression ratio.
struct ZipWriter::FileSource
{
    ZipWriter *writer = nullptr;
    int entry = 0;
    QFile file;
    qint64 size = 0;
    qint64 read = 0;
    time_t modified = 0;
    zip_error_t error{};

    // libzip drives this with one command at a time; state is the FileSource given to
    // zip_source_function(). Failures are stored in error and answered with -1, and libzip then
    // fetches the details with ZIP_SOURCE_ERROR.
    static zip_int64_t callback(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto *source = static_cast<FileSource *>(state);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            // libzip brings its own block buffer, so QFile's would only add a second copy.
            if (!source->file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
                zip_error_set(&source->error, ZIP_ER_OPEN, source->file.error());
                return -1;
            }
            // Counting restarts with each opening, so a file opened again reports from 0.
            source->read = 0;
            source->writer->m_reading(source->entry, 0);
            return 0;
        case ZIP_SOURCE_READ: {
            // A short block is fine; 0 tells libzip that the file has ended.
            const qint64 count = source->file.read(static_cast<char *>(data), qint64(length));
            if (count < 0) {
                zip_error_set(&source->error, ZIP_ER_READ, source->file.error());
                return -1;
            }
            source->read += count;
            source->writer->m_reading(source->entry, source->read);
            return count;
        }
        case ZIP_SOURCE_CLOSE: source->file.close(); return 0;
        case ZIP_SOURCE_STAT: {
            auto *stat = static_cast<zip_stat_t *>(data);
            zip_stat_init(stat);
            stat->valid = ZIP_STAT_SIZE | ZIP_STAT_MTIME;
            // The size is the one addFile() saw, not a fresh look at the disk.
            stat->size = zip_uint64_t(source->size);
            stat->mtime = source->modified;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR: return zip_error_to_data(&source->error, data, length);
        // Nothing to release: the FileSource belongs to a unique_ptr, not to libzip.
        case ZIP_SOURCE_FREE: return 0;
        case ZIP_SOURCE_SUPPORTS:
            // No seek command is listed, so libzip reads the file front to back; -1 ends the list.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default: zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0); return -1;
        }
    }
};

ZipWriter::ZipWriter() = default;

// The discard comes before the members are destroyed, so a callback made during it still finds its
// FileSource in m_sources. After a successful commit() m_zip is null and nothing is discarded.
ZipWriter::~ZipWriter()
{
    if (m_zip)
        zip_discard(m_zip);
}

bool ZipWriter::create(const QString &path, QString *error)
{
    int code = 0;
    // Truncating makes libzip treat an archive already at path as empty.
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (m_zip)
        return true;
    zip_error_t zipErr;
    // With no handle to ask, the bare code is wrapped in a zip_error_t to get its text. The text
    // may belong to that object, so it is copied into *error before zip_error_fini().
    zip_error_init_with_code(&zipErr, code);
    *error = zipError(&zipErr);
    zip_error_fini(&zipErr);
    return false;
}

// Needs a successful create(). A name already in the archive has its entry replaced, because of
// ZIP_FL_OVERWRITE.
bool ZipWriter::addFile(const QString &sourcePath, const QString &entryName, QString *error)
{
    const QFileInfo info(sourcePath);
    auto source = std::make_unique<FileSource>();
    source->writer = this;
    // The number commit() reports is the position in m_sources: the first file added is 0, the
    // second 1.
    source->entry = int(m_sources.size());
    source->file.setFileName(sourcePath);
    source->size = info.size();
    source->modified = time_t(info.lastModified().toSecsSinceEpoch());
    zip_error_init(&source->error);
    zip_source_t *zipSource = zip_source_function(m_zip, &FileSource::callback, source.get());
    if (!zipSource) {
        *error = zipError(m_zip);
        return false;
    }
    const zip_int64_t index =
        zip_file_add(m_zip, entryName.toUtf8().constData(), zipSource, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        // The archive takes over the source only when zip_file_add() succeeds; after a failure it
        // is still ours to free. The FileSource outlives this call, as its unique_ptr is released
        // on return.
        zip_source_free(zipSource);
        *error = zipError(m_zip);
        return false;
    }
    // The archive reads the source until it is closed or discarded.
    const time_t modified = source->modified;
    // Stored before the next calls can fail, since the archive already holds an entry that points
    // to this FileSource. The move empties source, which is why the time was copied out first.
    m_sources.push_back(std::move(source));
    if (zip_set_file_compression(m_zip, zip_uint64_t(index), ZIP_CM_DEFLATE, DeflateLevel) < 0 ||
        zip_file_set_mtime(m_zip, zip_uint64_t(index), modified, 0) < 0) {
        *error = zipError(m_zip);
        return false;
    }
    return true;
}

bool ZipWriter::commit(const Reading &reading, QString *error)
{
    // The callback calls m_reading without testing it, and an empty std::function would throw, so
    // a missing one becomes a function that does nothing.
    m_reading = reading ? reading : [](int, qint64) {};
    if (zip_close(m_zip) == 0) {
        // A successful zip_close() has freed the handle; keeping the pointer would make the
        // destructor discard it again. After a failure the handle stays valid and is left to the
        // destructor.
        m_zip = nullptr;
        return true;
    }
    *error = zipError(m_zip);
    // The first source with an error of its own replaces libzip's general message, so the operator
    // learns which file it was.
    for (const auto &source : m_sources) {
        if (source->file.error() != QFileDevice::NoError) {
            *error = source->file.fileName() + "\r" + source->file.errorString();
            break;
        }
    }
    return false;
}

ZipReader::ZipReader() = default;

ZipReader::~ZipReader()
{
    if (m_zip)
        zip_discard(m_zip);
}

bool ZipReader::open(const QString &path, QString *error)
{
    int code = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!m_zip) {
        zip_error_t zipErr;
        zip_error_init_with_code(&zipErr, code);
        *error = zipError(&zipErr);
        zip_error_fini(&zipErr);
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    // Entries are appended in libzip's order with none skipped, so a position in m_entries is also
    // the index extract() passes to libzip.
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(m_zip, zip_uint64_t(i), 0, &stat) < 0 || !(stat.valid & ZIP_STAT_NAME) ||
            !(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE)) {
            *error = zipError(m_zip);
            return false;
        }
        ZipEntry entry;
        entry.name = QString::fromUtf8(stat.name);
        entry.size = qint64(stat.size);
        entry.compressedSize = qint64(stat.comp_size);
        // Without a stored time, modified stays invalid and extract() leaves the file's time
        // alone.
        if (stat.valid & ZIP_STAT_MTIME)
            entry.modified = QDateTime::fromSecsSinceEpoch(stat.mtime);
        m_entries.append(entry);
    }
    return true;
}

// Copies block by block and removes the target unless the outcome is Done. entry must be a valid
// position in entries(). Oversized sets no text in *error, so callers must go by the outcome.
ZipReader::Extracted ZipReader::extract(int entry, const QString &targetPath,
                                        const std::function<void(qint64 written)> &written, QString *error)
{
    const qint64 declared = m_entries.at(entry).size;
    zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(entry), 0);
    if (!file) {
        *error = zipError(m_zip);
        return Extracted::Damaged;
    }
    QFile target(targetPath);
    // NewOnly refuses a file that already exists; returning here, before the remove() below,
    // leaves that file untouched.
    if (!target.open(QIODevice::NewOnly)) {
        zip_fclose(file);
        *error = target.errorString();
        return Extracted::WriteFailed;
    }
    QByteArray buffer(ReadChunk, Qt::Uninitialized);
    qint64 total = 0;
    Extracted outcome = Extracted::Done;
    for (;;) {
        // One byte more than the declared rest shows data beyond it.
        const qint64 want = std::min<qint64>(buffer.size(), declared - total + 1);
        const zip_int64_t count = zip_fread(file, buffer.data(), zip_uint64_t(want));
        // libzip compares the checksum when it reaches the end of the data, so a mismatch shows up
        // here, after blocks were already written.
        if (count < 0) {
            *error = zipError(zip_file_get_error(file));
            outcome = Extracted::Damaged;
            break;
        }
        if (count == 0)
            break;
        // Checked before writing, so the surplus never reaches the disk.
        if (total + count > declared) {
            outcome = Extracted::Oversized;
            break;
        }
        if (target.write(buffer.constData(), count) != count) {
            *error = target.errorString();
            outcome = Extracted::WriteFailed;
            break;
        }
        total += count;
        if (written)
            written(total);
    }
    zip_fclose(file);
    // Data that ends early is damage too: 90 bytes of 100 declared gives "90 / 100".
    if (outcome == Extracted::Done && total != declared) {
        *error = QString("%1 / %2").arg(total).arg(declared);
        outcome = Extracted::Damaged;
    }
    // QFile buffers writes, so a full disk may only show at the flush.
    if (outcome == Extracted::Done && !target.flush()) {
        *error = target.errorString();
        outcome = Extracted::WriteFailed;
    }
    // Set after the flush, as a later write would change the time again, and before close(), as
    // setFileTime() needs an open file.
    if (outcome == Extracted::Done && m_entries.at(entry).modified.isValid())
        target.setFileTime(m_entries.at(entry).modified, QFileDevice::FileModificationTime);
    target.close();
    if (outcome != Extracted::Done)
        target.remove();
    return outcome;
}
