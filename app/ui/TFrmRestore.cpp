#include "app/ui/TFrmRestore.h"

#include "app/core/AppFolders.h"
#include "app/core/DataArchive.h"
#include "app/core/LegacyImport.h"
#include "app/core/Session.h"
#include "app/core/TDm.h"
#include "app/ui/Msg.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/TFrmImport.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>

using namespace app;

namespace app {

namespace {
bool allTablesOpen()
{
    const QList<DataTable *> tables = Dm->tables();
    return std::all_of(tables.begin(), tables.end(), [](const DataTable *table) { return table->isOpen(); });
}

bool sameFile(const QString &a, const QString &b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}
} // namespace

TFrmRestore::TFrmRestore(QWidget *parent) : ArchiveScreen(Kind::Restore, "자료복구", parent)
{
    btnRestore = addButton("복구", [this] { btnRestoreClick(); });
    btnCancel = addButton("취소", [this] { reject(); });
    keyboardReady();
}

void TFrmRestore::btnRestoreClick()
{
    if (!Msg::warningQuestion(this, "기존의 사용중인 모든 자료가 삭제됩니다.\r\r복구 하시겠습니까?."))
        return;
    // The archives are looked for where the backups go.
    const QString backupPath = Dm->DbSetUp->text("BackupPath").trimmed();
    QString archive = backupPath.isEmpty() ? AppFolders::defaultBackupDir() : backupPath;
    if (!Msg::chooseFile(this, "복구할 압축파일", &archive, "ZIP 파일 (*.zip *.ZIP)"))
        return;
    if (LegacyImport::isLegacySource(archive)) {
        offerImport(archive);
        return;
    }
    RestoreResult result;
    QString error;
    bool safe = false;
    {
        const Work work(this, btnRestore);
        const QString safety = safetyArchivePath(&error);
        // Undoing a restore of today means choosing today's safety archive,
        // which the new safety archive is about to replace: restore a copy.
        QTemporaryDir copyFolder;
        if (!safety.isEmpty() && sameFile(archive, safety)) {
            const QString copy = copyFolder.filePath(QFileInfo(archive).fileName());
            if (!copyFolder.isValid() || !QFile::copy(archive, copy))
                error = "복구할 압축파일을 복사할 수 없습니다. : " + archive;
            archive = copy;
        }
        QStringList saved;
        safe = !safety.isEmpty() && error.isEmpty() &&
               writeDataArchive(Dm, safety, progress(" 파일 압축중..."), &saved, &error);
        if (safe) {
            clearWork();
            result = restoreDataArchive(Dm, archive, progress(" 파일 압축해제 중..."));
        }
    }
    if (!safe) {
        Msg::error(this, "지금의 자료를 보관하지 못해 복구하지 않았습니다.\r\r" + error);
        return;
    }
    tellOutcome(result);
}

// The old program's archive cannot be restored, only brought over.
void TFrmRestore::offerImport(const QString &archive)
{
    // The import replaces the whole club, operators included.
    if (!unrestrictedMayGoOn(this))
        return;
    if (!Msg::question(
            this, "이 압축파일은 이전 윈도우용 프로그램의 자료입니다.\r\r이전 자료 가져오기로 옮길까요?"))
        return;
    TFrmImport import(this, archive);
    import.exec();
    if (!allTablesOpen())
        reject();
}

void TFrmRestore::tellOutcome(const RestoreResult &result)
{
    const QString failed = "복구한 자료에 문제가 있거나, 프로그램 버전과 맞지 않습니다.";
    const QString reason = result.error.isEmpty() ? QString() : "\r\r" + result.error;
    if (result.refusal != RestoreRefusal::None) {
        Msg::warning(this, "이 압축파일로는 복구할 수 없습니다. 자료는 그대로입니다." + reason);
    } else if (result.rolledBack) {
        // The reason follows the message, which it may begin with already.
        const QString detail = result.error.startsWith(failed) ? result.error.mid(failed.size()) : reason;
        Msg::error(this, failed + "\r\r구입처에 문의하세요" + detail);
    } else if (!result.error.isEmpty()) {
        Msg::error(this, "자료를 복구하지 못했습니다." + reason);
    } else {
        Dm->DbGomast->first();
        Msg::information(this, "압축 풀기 완료 : " + QString::number(result.files.size()));
    }
    // The previous data came back open after a failed restore and the desk
    // works on; only tables left closed end the run, at the main window's next
    // activation.
    if (!allTablesOpen()) {
        session().LogonOk = 0;
        reject();
    }
}

} // namespace app
