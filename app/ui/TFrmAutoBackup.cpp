/*
 * Starts a backup by itself the first time the screen is shown and reports the result in the
 * status line. m_started keeps a later show event from starting a second one.
 */
#include "app/ui/TFrmAutoBackup.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace app;

namespace app {

TFrmAutoBackup::TFrmAutoBackup(QWidget *parent) : ArchiveScreen(Kind::Backup, "자료 백업", parent)
{
    btnClose = addButton("종료", [this] { accept(); });
    keyboardReady();
}

void TFrmAutoBackup::showEvent(QShowEvent *event)
{
    ArchiveScreen::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // After the screen is painted, so the operator sees the work move.
    QTimer::singleShot(0, this, &TFrmAutoBackup::makeBackup);
}

void TFrmAutoBackup::makeBackup()
{
    QString error;
    int count = -1;
    {
        // The inner block ends this object's life before the result is written below.
        const Work work(this, btnClose);
        count = writeDailyBackup(&error);
    }
    // A negative count means failure; simplified() folds line breaks in the error into spaces,
    // keeping it on one line.
    statusLine->setText(count < 0 ? " 자료를 백업하지 못했습니다. " + error.simplified()
                                  : ' ' + QString::number(count) + " 개의 파일을 압축하였습니다.");
}

} // namespace app
