#pragma once

#include <QDate>
#include <QString>

namespace app {

class DataTable;

// The automatic backup at close is due when at least backupChk whole days lie
// between today and backupDate, either way round; an empty backupDate counts
// as today. A backupDate that is no date text is due: the club gets a backup
// and the setting a valid date again.
bool autoBackupDue(double backupChk, const QString &backupDate, const QDate &today);

// At close: when the settings row says the automatic backup is due, records
// today as its BackupDate and answers true. *error gets the reason when the
// row could not be stored; the backup is due all the same.
bool autoBackupTurn(DataTable *setUp, const QDate &today, QString *error);

// The day's archive in the backup folder (made when missing):
// YYYY-MM-DD.zip; empty with the reason when the folder cannot be made.
QString dailyArchivePath(const QString &backupPath, const QDate &today, QString *error);

} // namespace app
