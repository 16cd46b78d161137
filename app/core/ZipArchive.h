#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

struct zip;

namespace app {

// A ZIP archive written with deflate. Files are named when added and read
// and compressed only when commit() writes the archive; nothing is on disk
// under the path before commit() succeeds.
class ZipWriter
{
public:
    // The entry being compressed and how much of it has been read.
    using Reading = std::function<void(int entry, qint64 entryBytesRead)>;

    ZipWriter();
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    bool create(const QString &path, QString *error);
    bool addFile(const QString &sourcePath, const QString &entryName, QString *error);
    bool commit(const Reading &reading, QString *error);

    struct FileSource;

private:
    zip *m_zip = nullptr;
    std::vector<std::unique_ptr<FileSource>> m_sources;
    Reading m_reading;
};

struct ZipEntry
{
    QString name;
    qint64 size = 0; // uncompressed, as the archive declares it
    qint64 compressedSize = 0;
    QDateTime modified;
};

// A ZIP archive read with libzip's consistency checks.
class ZipReader
{
public:
    enum class Extracted
    {
        Done,
        Damaged,     // unreadable or a checksum that does not match
        Oversized,   // more data than the archive declares
        WriteFailed, // the target could not be written
    };

    ZipReader();
    ~ZipReader();
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;

    bool open(const QString &path, QString *error);
    QList<ZipEntry> entries() const { return m_entries; }
    // Writes the entry to a new file, never more than its declared size.
    Extracted extract(int entry, const QString &targetPath,
                      const std::function<void(qint64 written)> &written, QString *error);

private:
    zip *m_zip = nullptr;
    QList<ZipEntry> m_entries;
};

} // namespace app
