/*
 * Brings the old program's data into the current tables, from a data folder or a backup archive.
 * btnImportClick first checks the source, then has backUpCurrentData secure the present data and
 * settle whether it may be replaced. The tables are closed for the import and opened again
 * whatever its result, because the rest of the program works on them. Progress, the backup's place
 * and the final report all go into the same result list. If the tables cannot be reopened, the
 * login is withdrawn and the dialog closes.
 */
#include "app/ui/TFrmImport.h"

#include "app/core/AppFolders.h"
#include "app/core/DataArchive.h"
#include "app/core/LegacyImport.h"
#include "app/core/Session.h"
#include "app/core/TDm.h"
#include "app/ui/DialogParts.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/Msg.h"
#include "app/ui/Pictures.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace app;

namespace app {

namespace {
// The old program's member table names the data folder it lies in.
QString sourceOf(const QString &chosen)
{
    // A chosen archive is itself the source, any other file stands for its folder:
    // "C:/Club/Gomast.DB" gives "C:/Club", while "C:/Club/old.ZIP" stays whole.
    const QFileInfo file(chosen);
    return file.suffix().compare("zip", Qt::CaseInsensitive) == 0 ? file.absoluteFilePath()
                                                                  : file.absolutePath();
}
} // namespace

TFrmImport::TFrmImport(QWidget *parent, const QString &source) : QDialog(parent)
{
    setWindowTitle("이전 자료 가져오기");
    auto *picture = new QLabel(this);
    picture->setPixmap(archivePicture());
    picture->setAlignment(Qt::AlignTop);

    auto *hint = new QLabel("이전 윈도우용 프로그램의 데이터 폴더(Gomast.DB 등이 있는 폴더)나, 그 프로그램이 "
                            "만든 백업 압축파일을 고르세요.\n회원 사진은 데이터 폴더 옆의 Images 폴더에서, "
                            "설정은 Kinetrum.ini에서 함께 가져옵니다.",
                            this);
    hint->setWordWrap(true);
    edtSource = new QLineEdit(source, this);
    edtSource->setMinimumWidth(360);
    btnBrowse = new QPushButton("찾아보기...", this);
    btnBrowse->setAutoDefault(false);
    pgbImport = new QProgressBar(this);
    pgbImport->setRange(0, 100);
    pgbImport->setValue(0);
    lstResult = new QListWidget(this);
    lstResult->setMinimumHeight(260);

    auto *grid = new QGridLayout;
    grid->addWidget(buddyLabel("가져올 자료", edtSource, this), 0, 0);
    grid->addWidget(edtSource, 0, 1);
    grid->addWidget(btnBrowse, 0, 2);
    grid->addWidget(buddyLabel("진행", pgbImport, this), 1, 0);
    grid->addWidget(pgbImport, 1, 1, 1, 2);

    btnImport = new QPushButton("가져오기", this);
    btnClose = new QPushButton("닫기", this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    // With auto default off, Enter in the source box does not set off an import through QDialog's
    // default button.
    for (QPushButton *button : {btnImport, btnClose}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }

    auto *right = new QVBoxLayout;
    right->addWidget(hint);
    right->addLayout(grid);
    right->addWidget(buddyLabel("결과", lstResult, this));
    right->addWidget(lstResult, 1);
    right->addLayout(buttons);

    auto *body = new QHBoxLayout;
    body->addWidget(picture);
    body->addLayout(right, 1);

    statusLine = sunkenStatusLine(this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(statusLine);

    edtSource->setObjectName("edtSource");
    btnBrowse->setObjectName("btnBrowse");
    btnImport->setObjectName("btnImport");
    btnClose->setObjectName("btnClose");
    connect(btnBrowse, &QPushButton::clicked, this, [this] { btnBrowseClick(); });
    connect(btnImport, &QPushButton::clicked, this, [this] { btnImportClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(edtSource, btnBrowse);
    setTabOrder(btnBrowse, btnImport);
    setTabOrder(btnImport, btnClose);
    KeyboardFilter::install(this);
    (source.isEmpty() ? static_cast<QWidget *>(edtSource) : btnImport)->setFocus();
}

void TFrmImport::btnBrowseClick()
{
    // The text in the box is handed to the chooser as its starting value; a cancel leaves the box
    // unchanged.
    QString chosen = edtSource->text().trimmed();
    if (!Msg::chooseFile(this, "이전 프로그램의 회원 자료(Gomast.DB)나 백업 압축파일", &chosen,
                         "이전 프로그램 자료 (*.DB *.db *.zip *.ZIP)"))
        return;
    edtSource->setText(QDir::toNativeSeparators(sourceOf(chosen)));
    btnImport->setFocus();
}

void TFrmImport::showLine(const QString &line)
{
    lstResult->addItem(line);
    lstResult->scrollToBottom();
}

// Data that holds members is replaced only on the operator's word and after
// it is safe in an archive.
bool TFrmImport::backUpCurrentData(bool *replace)
{
    // False tells the caller not to import: the data could not be read, the operator declined, or
    // the backup failed. True means there are no members to protect or the archive has been
    // written. In both of those cases replace already holds what importLegacy is to be told.
    bool holds = false;
    QString error;
    if (!LegacyImport::holdsMembers(TDm::ConnectionName, &holds, &error)) {
        Msg::error(this, "지금의 자료를 읽지 못해 가져오지 않았습니다.\r\r" + error);
        return false;
    }
    *replace = holds;
    if (!holds)
        return true;
    if (!Msg::warningQuestion(this,
                              "지금의 자료에 회원이 있습니다.\r가져오면 지금의 모든 자료가 이전 프로그램의 "
                              "자료로 바뀝니다.\r\r지금의 자료를 백업한 뒤 가져올까요?"))
        return false;
    // Shown and painted before the archive is written, as that call keeps the window busy until it
    // returns.
    statusLine->setText("지금의 자료를 백업하는 중입니다...");
    letWindowRepaint();
    const QString archive = safetyArchivePath(&error);
    QStringList files;
    // With no archive path the write is skipped, so the message shows the error left by
    // safetyArchivePath. The empty braces mean that no progress is reported.
    if (archive.isEmpty() || !writeDataArchive(Dm, archive, {}, &files, &error)) {
        Msg::error(this, "지금의 자료를 백업하지 못해 가져오지 않았습니다.\r\r" + error);
        return false;
    }
    // The place is listed so that the operator can find the archive for a later restore.
    showLine("지금의 자료를 백업했습니다: " + QDir::toNativeSeparators(archive));
    return true;
}

void TFrmImport::btnImportClick()
{
    const QString source = edtSource->text().trimmed();
    if (source.isEmpty()) {
        Msg::warning(this, "가져올 이전 프로그램의 데이터 폴더나 백업 압축파일을 고르세요.");
        edtSource->setFocus();
        return;
    }
    // Both checks come before the list is cleared, so a wrong source leaves the result of an
    // earlier import on screen.
    if (!LegacyImport::isLegacySource(source)) {
        Msg::warning(this, "이전 프로그램의 자료(Paradox 테이블 파일)가 없습니다.\r\r" + source);
        edtSource->setFocus();
        return;
    }
    // Has to come before the backup, which adds its own line to this list.
    lstResult->clear();
    pgbImport->setValue(0);
    LegacyImport::Options options;
    // Fills options.replaceExisting, which stays tied to the answer: it is true only after a
    // confirmed and finished backup by the time the import runs.
    if (!backUpCurrentData(&options.replaceExisting)) {
        statusLine->clear();
        return;
    }

    QApplication::setOverrideCursor(Qt::WaitCursor);
    btnImport->setEnabled(false);
    statusLine->setText("이전 프로그램의 자료를 가져오는 중입니다...");
    // Where the import writes: the database connection, the folder for member photos and the
    // settings file.
    const LegacyImport::Target target{TDm::ConnectionName, Dm->photoFolder(), AppFolders::settingsPath()};
    // An empty line moves the bar without adding to the list.
    const auto progress = [this](int percent, const QString &line) {
        pgbImport->setValue(percent);
        if (!line.isEmpty())
            showLine(line);
        letWindowRepaint();
    };
    LegacyImport::Report report;
    QString error;
    // The table objects read again what the import wrote.
    Dm->CloseAllTables();
    const bool imported = LegacyImport::importLegacy(source, target, options, progress, &report, &error);
    QString reopenError;
    // Opened after a failed import too, or the program would go on with closed tables. It has its
    // own error text, so the reason for a failed import is not overwritten.
    const bool reopened = Dm->OpenAllTables(&reopenError);
    QApplication::restoreOverrideCursor();
    btnImport->setEnabled(true);
    statusLine->clear();

    // Tested before the import's own result, because without open tables the program cannot go on
    // even if the import succeeded. Clearing LogonOk and closing is the same ending TFrmRestore
    // uses when tables stay closed.
    if (!reopened) {
        Msg::error(this, "자료를 다시 열지 못했습니다.\r\r구입처에 문의하세요\r\r" + reopenError);
        session().LogonOk = 0;
        reject();
        return;
    }
    if (!imported) {
        showLine(error);
        Msg::error(this, "이전 자료를 가져오지 못했습니다. 지금의 자료는 그대로입니다.\r\r" + error);
        return;
    }
    // Puts the reopened member table on its first row.
    Dm->DbGomast->first();
    for (const QString &line : LegacyImport::reportLines(report))
        showLine(line);
    // Set by hand, so the bar is full whatever percentage was reported last.
    pgbImport->setValue(100);
    Msg::information(this, "이전 자료를 가져왔습니다.");
    btnClose->setFocus();
}

} // namespace app
