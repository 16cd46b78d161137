/*
 * Runs rebuildData over the tables of Dm while a progress bar counts the steps. The work runs
 * inside the button's click, so the callback has to let the window repaint. Success and failure
 * both leave the dialog open with its buttons usable again.
 */
#include "app/ui/TFrmDataRebuild.h"

#include "app/core/DataRebuild.h"
#include "app/core/TDm.h"
#include "app/ui/Msg.h"
#include "app/ui/Pictures.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

TFrmDataRebuild::TFrmDataRebuild(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("자료정리");
    auto *picture = new QLabel(this);
    // Scaled to exactly 120 by 150, without keeping the picture's proportions.
    picture->setPixmap(loginPicture().scaled(120, 150));
    auto *text = new QLabel("데이터를 검사하고 최적화합니다.", this);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setAccessibleName("진행");
    // One unit for each table to be rebuilt, so the callback's step goes into the bar without
    // conversion.
    ProgressBar->setRange(0, int(rebuildTables(*Dm).size()));
    ProgressBar->setValue(0);
    btnRebuild = new QPushButton("정리", this);
    btnClose = new QPushButton("닫기", this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnRebuild);
    buttons->addWidget(btnClose);
    auto *right = new QVBoxLayout;
    right->addStretch();
    right->addWidget(text);
    right->addWidget(ProgressBar);
    right->addStretch();
    right->addLayout(buttons);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(picture);
    layout->addLayout(right, 1);
    resize(440, 170);
    connect(btnRebuild, &QPushButton::clicked, this, &TFrmDataRebuild::btnRebuildClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    btnRebuild->setFocus();
}

void TFrmDataRebuild::btnRebuildClick()
{
    ProgressBar->setValue(0);
    btnRebuild->setEnabled(false);
    btnClose->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool done = rebuildData(
        *Dm,
        [this](int step) {
            ProgressBar->setValue(step);
            // Repaints the bar during the long call; clicks and keys are held back, so no second
            // action starts from within the rebuild.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        &error);
    // Undone before the result is shown, or the message box would carry the wait cursor.
    QApplication::restoreOverrideCursor();
    btnRebuild->setEnabled(true);
    btnClose->setEnabled(true);
    btnClose->setFocus();
    if (done)
        Msg::information(this, "완료되었습니다.");
    else
        Msg::error(this, error);
}

} // namespace app
