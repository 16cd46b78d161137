/*
 * Records a swap of files between a data folder and a work folder so that a crash in the middle
 * can be undone. begin writes the journal before files move, commit deletes it once the new files
 * are in place, and undo reads it back to bring the earlier state. The journal's presence is the
 * whole state: while it exists, the swap counts as unfinished. At the start
 * finishUnfinishedRestores runs undo for work folders that still have one, then deletes the
 * folders.
 */
#include "app/core/RestoreJournal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace app {

namespace {

// undo compares the first line with this exactly, so a changed heading makes journals already on
// the disk unreadable.
constexpr char Heading[] = "kinetrum-restore 1";

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A rename or a removal lasts only once its folder is on the disk.
bool syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// rename replaces the target in one step, but only within one file system; across two it fails and
// nothing is copied.
bool replaceWith(const QString &from, const QString &to, QString *error)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = QString("%1 -> %2\r%3").arg(from, to, systemError());
    return false;
}

} // namespace

RestoreJournal::RestoreJournal(const QString &workFolder, const QString &dataFolder)
    : m_work(workFolder), m_data(dataFolder)
{
}

bool RestoreJournal::begin(const QStringList &touched, QString *error)
{
    QByteArray text = QByteArray(Heading) + '\n';
    // Both marks are four bytes long, because undo cuts the name out with mid(4).
    for (const QString &name : touched)
        text += (QFileInfo::exists(m_data + '/' + name) ? "old " : "new ") + name.toUtf8() + '\n';
    // Whole or not there: a journal cut short by the end of the program would
    // leave the next start unable to read what nothing has yet moved.
    const QString path = m_work + '/' + FileName;
    QFile journal(path + ".part");
    if (!journal.open(QIODevice::WriteOnly) || journal.write(text) != text.size() || !journal.flush() ||
        ::fsync(journal.handle()) != 0) {
        *error = journal.fileName() + "\r" + journal.errorString();
        return false;
    }
    journal.close();
    return replaceWith(journal.fileName(), path, error) && syncFolder(m_work);
}

bool RestoreJournal::commit(QString *error)
{
    const QString journal = m_work + '/' + FileName;
    // The data folder is synced first: were the journal gone while the renames were still
    // unwritten, a power cut could lose files with no record to undo from.
    if (!syncFolder(m_data) || ::unlink(QFile::encodeName(journal).constData()) != 0 || !syncFolder(m_work)) {
        *error = journal + "\r" + systemError();
        return false;
    }
    return true;
}

bool RestoreJournal::undo(QString *error) const
{
    QFile journal(m_work + '/' + FileName);
    if (!journal.open(QIODevice::ReadOnly)) {
        *error = journal.fileName() + "\r" + journal.errorString();
        return false;
    }
    const QList<QByteArray> lines = journal.readAll().split('\n');
    if (lines.value(0) != Heading) {
        *error = journal.fileName() + "\r복구 기록을 읽을 수 없습니다.";
        return false;
    }
    // First what the restore brought, then what it moved aside: a journal of
    // the restored database never meets the previous one.
    for (const char *kind : {"new ", "old "}) {
        // The heading and the empty piece after the last newline begin with neither mark and are
        // skipped.
        for (const QByteArray &line : lines) {
            if (!line.startsWith(kind))
                continue;
            const QString name = QString::fromUtf8(line.mid(4));
            const QString inData = m_data + '/' + name;
            const QString aside = previousFolder() + '/' + name;
            // A file already removed or already moved back is passed over, so an undo cut short
            // can run again from the beginning.
            if (kind[0] == 'n') {
                if (QFileInfo::exists(inData) && ::unlink(QFile::encodeName(inData).constData()) != 0) {
                    *error = inData + "\r" + systemError();
                    return false;
                }
            } else if (QFileInfo::exists(aside) && !replaceWith(aside, inData, error)) {
                return false;
            }
        }
    }
    return syncFolder(m_data);
}

QStringList restoreWorkFolders(const QString &dataFolder)
{
    static const QRegularExpression workName("^\\.kinetrum-restore-[A-Za-z0-9]{6}$");
    const QFileInfo data(dataFolder);
    QStringList folders;
    // Hidden is needed because the folder names start with a dot.
    for (const QFileInfo &entry :
         QDir(data.absolutePath()).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (!entry.isSymLink() && workName.match(entry.fileName()).hasMatch())
            folders << entry.absoluteFilePath();
    }
    return folders;
}

bool finishUnfinishedRestores(const QString &dataFolder, QString *error)
{
    for (const QString &work : restoreWorkFolders(dataFolder)) {
        const RestoreJournal journal(work, QFileInfo(dataFolder).absoluteFilePath());
        if (QFileInfo::exists(work + '/' + RestoreJournal::FileName) && !journal.undo(error)) {
            *error = "끝나지 않은 자료 복구를 되돌리지 못했습니다. 이전 파일은 " + journal.previousFolder() +
                     " 에 있습니다.\r\r" + *error;
            return false;
        }
        // Reached only after a successful undo or without a journal, since the folder may hold the
        // sole copy of the previous files.
        QDir(work).removeRecursively();
    }
    return true;
}

} // namespace app
