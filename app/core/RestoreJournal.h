#pragma once

#include <QString>
#include <QStringList>

namespace app {

// The swap of a restore's files, undone whole when the program ends in the
// middle of it, as SQLite's rollback journal undoes a transaction. Before
// anything moves, the journal in the restore's work folder names every file
// of the data folder the swap will touch and whether the folder had it; the
// previous files wait in the work folder's "previous". A start that finds a
// journal puts them back before it opens anything.
class RestoreJournal
{
public:
    static constexpr const char *FileName = "swap.journal";

    RestoreJournal(const QString &workFolder, const QString &dataFolder);

    // Notes what each of touched is now (there or not), durably.
    bool begin(const QStringList &touched, QString *error);
    // The restore is whole: the journal goes, and with it the way back.
    bool commit(QString *error);
    // Removes what the data folder did not have and puts back what it had.
    bool undo(QString *error) const;

    QString previousFolder() const { return m_work + "/previous"; }

private:
    QString m_work;
    QString m_data;
};

// The restore's work folders beside a data folder: ".kinetrum-restore-" and six characters.
QStringList restoreWorkFolders(const QString &dataFolder);

// At the start, before the data is opened: each restore that did not finish is
// undone, and the work folders of restores, finished or refused, are removed.
// False, with the reason, when one could not be undone; it is then left as it is.
bool finishUnfinishedRestores(const QString &dataFolder, QString *error);

} // namespace app
