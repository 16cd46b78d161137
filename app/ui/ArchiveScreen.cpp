/*
 * Builds the window for backup and restore work and shows an archive's progress in it. A derived
 * screen adds its buttons, holds a Work object while it is busy, and passes the result of
 * progress() to the archive code, whose calls then fill the list, gauges and status line. That
 * work runs in the user interface's own thread, so each step repaints the window itself.
 */
#include "app/ui/ArchiveScreen.h"

#include "app/core/AutoBackup.h"
#include "app/core/Clock.h"
#include "app/core/DataArchive.h"
#include "app/core/TDm.h"
#include "app/ui/DialogParts.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/Pictures.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace app;

namespace app {

namespace {
// The range matches the percentages that progress() passes on unchanged.
QProgressBar *gauge(QWidget *parent, const QString &name)
{
    auto *bar = new QProgressBar(parent);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setAccessibleName(name);
    return bar;
}
} // namespace

// For Kind::Restore, lblPath and lblPhotoFolder stay null. Kind::Backup reads the photo folder
// from Dm, which must be set by then.
ArchiveScreen::ArchiveScreen(Kind kind, const QString &caption, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(caption);
    auto *picture = new QLabel(this);
    picture->setPixmap(archivePicture());
    picture->setAlignment(Qt::AlignTop);

    auto *form = new QFormLayout;
    if (kind == Kind::Backup) {
        lblPath = new QLabel(this);
        lblPath->setAccessibleName("저장경로");
        lblPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
        lblPath->setMinimumWidth(320);
        form->addRow("저장경로", lblPath);
    }
    pgbWhole = gauge(this, "전체");
    pgbFile = gauge(this, "파일");
    form->addRow("전체", pgbWhole);
    form->addRow("파일", pgbFile);

    lstFiles = new QListWidget(this);
    auto *listCaption = buddyLabel("압축파일", lstFiles, this);

    auto *right = new QVBoxLayout;
    right->addLayout(form);
    right->addWidget(listCaption);
    right->addWidget(lstFiles, 1);
    if (kind == Kind::Backup) {
        auto *warning = new QLabel("주의) 회원의 사진 자료는 백업하지 않습니다.", this);
        warning->setStyleSheet("color: red;");
        lblPhotoFolder = new QLabel("사진저장 폴더 : " + Dm->photoFolder(), this);
        lblPhotoFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
        right->addWidget(warning);
        right->addWidget(lblPhotoFolder);
    }
    m_buttons = new QHBoxLayout;
    // This stretch pushes the buttons to the right and counts as one item, which addButton()
    // relies on.
    m_buttons->addStretch();
    right->addLayout(m_buttons);

    auto *body = new QHBoxLayout;
    body->addWidget(picture);
    body->addLayout(right, 1);

    statusLine = sunkenStatusLine(this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(statusLine);
}

QPushButton *ArchiveScreen::addButton(const QString &caption, const std::function<void()> &action)
{
    auto *button = new QPushButton(caption, this);
    // Push buttons in a QDialog are auto-default; with that off, Enter in another field does not
    // press one.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, action);
    // The first button, after the stretch, has the focus: Enter presses it.
    if (m_buttons->count() == 1)
        button->setFocus();
    m_buttons->addWidget(button);
    return button;
}

void ArchiveScreen::keyboardReady()
{
    KeyboardFilter::install(this);
}

// Borrows both pointers, so the screen and the button must outlive it. The repaint comes last, to
// show the cleared state before the work blocks the event loop.
ArchiveScreen::Work::Work(ArchiveScreen *screen, QPushButton *button) : m_screen(screen), m_button(button)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_button->setEnabled(false);
    m_screen->clearWork();
    letWindowRepaint();
}

// Runs on every way out of the work, early returns included, so cursor and button are restored.
// List and gauges are kept, to leave the result on view.
ArchiveScreen::Work::~Work()
{
    m_screen->statusLine->clear();
    m_button->setEnabled(true);
    // A disabled button cannot take the focus, so it is enabled first.
    m_button->setFocus();
    QApplication::restoreOverrideCursor();
}

void ArchiveScreen::clearWork()
{
    lstFiles->clear();
    pgbWhole->setValue(0);
    pgbFile->setValue(0);
    statusLine->clear();
}

// The functions capture this screen, so it must outlive the returned object. With fileText " 파일
// 압축중...", a file "a.db" shows as " a.db 파일 압축중...".
ArchiveProgress ArchiveScreen::progress(const QString &fileText)
{
    ArchiveProgress shown;
    shown.fileStarted = [this, fileText](const QString &file) {
        lstFiles->addItem(file);
        lstFiles->scrollToBottom();
        statusLine->setText(' ' + file + fileText);
        // Only the file gauge restarts; the whole gauge runs on across files.
        pgbFile->setValue(0);
        letWindowRepaint();
    };
    shown.moved = [this](int filePercent, int wholePercent) {
        pgbFile->setValue(filePercent);
        pgbWhole->setValue(wholePercent);
        letWindowRepaint();
    };
    shown.finishing = [this] {
        statusLine->setText("압축 파일 저장 중입니다.  잠시만 기다려 주세요.");
        letWindowRepaint();
    };
    return shown;
}

// Only for Kind::Backup, as it writes to lblPath. An empty path from dailyArchivePath() means
// failure, with the reason already in *error. 0 is a valid result, so callers must test for -1.
int ArchiveScreen::writeDailyBackup(QString *error)
{
    const QString archive = dailyArchivePath(Dm->DbSetUp->text("BackupPath"), Clock::today(), error);
    if (archive.isEmpty())
        return -1;
    lblPath->setText(archive);
    QStringList files;
    if (!writeDataArchive(Dm, archive, progress(" 파일 압축중..."), &files, error))
        return -1;
    return int(files.size());
}

} // namespace app
