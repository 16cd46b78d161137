#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

namespace app {

// Where the old program's files are: its data folder, or a backup ZIP of
// that folder unpacked into a temporary folder. File names are matched
// without regard to letter case, as the old program did.
class LegacySource
{
public:
    LegacySource();
    ~LegacySource();
    LegacySource(const LegacySource &) = delete;
    LegacySource &operator=(const LegacySource &) = delete;

    // True when the folder or ZIP archive holds table files of the old program.
    static bool holdsTables(const QString &folderOrZip);

    // A ZIP's entries are refused when unsafe or far larger than compressed.
    bool open(const QString &folderOrZip, QString *error);
    // The file of that name; empty when absent.
    QString tableFile(const QString &fileName) const;
    // The memo file beside a table file; empty when absent.
    QString memoFile(const QString &tableFile) const;
    // The folders that may hold the old Kinetrum.ini: the data folder, then
    // its parent (a ZIP's own folder).
    QStringList settingsFolders() const { return {m_dataFolder, m_besideFolder}; }
    // The old photo folder: "Images" (any letter case) beside the data
    // folder (or in a ZIP's folder); empty when there is none.
    QString photoFolder() const;

private:
    bool unpack(const QString &zipPath, QString *error);

    std::unique_ptr<QTemporaryDir> m_unpacked;
    QString m_dataFolder;
    QString m_besideFolder;
    QHash<QString, QString> m_files; // lower-case name -> path
};

} // namespace app
