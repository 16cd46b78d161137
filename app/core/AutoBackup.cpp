/*
 * Decides whether the backup at close is due, stamps the settings row with today's date, and names
 * the day's archive. The date is stored when the turn is taken, before any archive is written
 * here.
 */
#include "app/core/AutoBackup.h"

#include "app/core/DataArchive.h"
#include "app/core/DataTable.h"
#include "app/core/DateTexts.h"

using namespace app;

namespace app {

bool autoBackupDue(double backupChk, const QString &backupDate, const QDate &today)
{
    // No date means zero days have passed, so only an interval of 0 or less is due.
    if (backupDate.trimmed().isEmpty())
        return backupChk <= 0;
    const QDate last = dateFromText(backupDate.trimmed());
    if (!last.isValid())
        return true;
    // With an interval of 7 and a last backup on 1 March, 7 March is not due and 8 March is.
    return double(qAbs(last.daysTo(today))) >= backupChk;
}

bool autoBackupTurn(DataTable *setUp, const QDate &today, QString *error)
{
    if (!autoBackupDue(setUp->number("BackupChk"), setUp->text("BackupDate"), today))
        return false;
    // A club without its settings row backs up with the defaults and has no date to keep.
    if (setUp->isEmpty())
        return true;
    // The chain stops at the first step that fails; the error is fetched before cancel() works on
    // the table again.
    if (!setUp->edit() || !setUp->setValue("BackupDate", DateText(today)) || !setUp->post()) {
        *error = setUp->lastError();
        setUp->cancel();
    }
    return true;
}

QString dailyArchivePath(const QString &backupPath, const QDate &today, QString *error)
{
    const QString folder = backupFolder(backupPath, error);
    if (folder.isEmpty())
        return {};
    return folder + '/' + DateText(today) + ".zip";
}

} // namespace app
