/*
 * Locates the old program's files in a folder or a backup ZIP and answers lookups by name. open()
 * settles m_dataFolder and m_besideFolder, through unpack() for a ZIP, then indexes the data
 * folder in m_files. tableFile() and memoFile() look into that index, while photoFolder() lists
 * the beside folder, so they are of use only after open() has succeeded. holdsTables() is a static
 * test that extracts nothing.
 */
#include "app/core/LegacySource.h"

#include "app/core/DataArchive.h"
#include "app/core/RestoreChecks.h"
#include "app/core/ZipArchive.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace app {

namespace {
bool fail(QString *error, const QString &text)
{
    *error = text;
    return false;
}

bool isWanted(const QString &name)
{
    return RestoreChecks::isLegacyTableFile(name) || name.compare("Kinetrum.ini", Qt::CaseInsensitive) == 0;
}
} // namespace

LegacySource::LegacySource() = default;
// Defined here, where QTemporaryDir is complete: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
LegacySource::~LegacySource() = default;

bool LegacySource::holdsTables(const QString &folderOrZip)
{
    const QFileInfo info(folderOrZip);
    QStringList names;
    if (info.isDir()) {
        names = QDir(folderOrZip).entryList(QDir::Files);
    } else {
        ZipReader zip;
        QString error;
        if (!info.isFile() || !zip.open(folderOrZip, &error))
            return false;
        for (const ZipEntry &entry : zip.entries())
            names << entry.name;
    }
    // Table files beside this program's own database belong to its data folder.
    if (std::any_of(names.begin(), names.end(), isDatabaseEntryName))
        return false;
    // One matching .db file is enough; memo files or the settings file alone do not count.
    return std::any_of(names.begin(), names.end(), [](const QString &name) {
        return QFileInfo(name).suffix().compare("db", Qt::CaseInsensitive) == 0 &&
               RestoreChecks::isLegacyTableFile(name);
    });
}

bool LegacySource::unpack(const QString &zipPath, QString *error)
{
    ZipReader zip;
    QString why;
    if (!zip.open(zipPath, &why))
        return fail(error, zipPath + ": ZIP 파일이 아니거나 손상되었습니다. " + why);
    // The temporary folder is deleted with this object, so paths into it are valid only while the
    // LegacySource lives.
    m_unpacked = std::make_unique<QTemporaryDir>();
    if (!m_unpacked->isValid())
        return fail(error, "임시 폴더를 만들 수 없습니다: " + m_unpacked->errorString());
    const QList<ZipEntry> entries = zip.entries();
    for (int i = 0; i < entries.size(); ++i) {
        const ZipEntry &entry = entries[i];
        // Both checks come before isWanted(), so a bad entry refuses the archive even if it would
        // have been skipped.
        if (!RestoreChecks::isSafeName(entry.name))
            return fail(error, zipPath + ": 허용되지 않는 경로가 있습니다: " + entry.name);
        if (RestoreChecks::isBomb(entry))
            return fail(error, zipPath + ": " + entry.name + " 이(가) 압축된 크기에 비해 지나치게 큽니다.");
        if (!isWanted(entry.name))
            continue;
        if (zip.extract(i, m_unpacked->filePath(entry.name), {}, &why) != ZipReader::Extracted::Done)
            return fail(error, zipPath + ": " + entry.name + " 을(를) 풀 수 없습니다. " + why);
    }
    m_dataFolder = m_unpacked->path();
    m_besideFolder = QFileInfo(zipPath).absolutePath();
    return true;
}

bool LegacySource::open(const QString &folderOrZip, QString *error)
{
    const QFileInfo info(folderOrZip);
    if (info.isDir()) {
        m_dataFolder = info.absoluteFilePath();
        // cleanPath drops a trailing slash; with it, the parent of /old/Data/ would come out as
        // /old/Data instead of /old.
        m_besideFolder = QFileInfo(QDir::cleanPath(m_dataFolder)).absolutePath();
    } else if (!info.isFile()) {
        return fail(error, folderOrZip + ": 폴더나 파일이 없습니다.");
    } else if (!unpack(folderOrZip, error)) {
        return false;
    }
    const QDir dir(m_dataFolder);
    // Names that differ in letter case alone share one key, and the later one in the listing wins.
    for (const QString &name : dir.entryList(QDir::Files))
        m_files.insert(name.toLower(), dir.filePath(name));
    return true;
}

QString LegacySource::tableFile(const QString &fileName) const
{
    return m_files.value(fileName.toLower());
}

QString LegacySource::memoFile(const QString &tableFile) const
{
    // Just the last extension is replaced: Person.DB looks up person.mb.
    return m_files.value(QFileInfo(tableFile).completeBaseName().toLower() + ".mb");
}

QString LegacySource::photoFolder() const
{
    const QDir beside(m_besideFolder);
    for (const QString &name : beside.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (name.compare("Images", Qt::CaseInsensitive) == 0)
            return beside.filePath(name);
    return {};
}

} // namespace app
