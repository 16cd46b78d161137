/*
 * Runs the yearly birthday recalculation from a small dialog and shows its progress. The button
 * handler passes today's date and a progress callback to recalculateBirthdays, then rereads the
 * member table and reports the outcome.
 */
#include "members/ui/TFrmBirthDayCalcu.h"

#include "app/core/Clock.h"
#include "app/core/TDm.h"
#include "app/ui/Msg.h"
#include "members/core/BirthdayPass.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace app;

namespace members {

TFrmBirthDayCalcu::TFrmBirthDayCalcu(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("금년 생일 정리");
    ProgressBar = new QProgressBar(this);
    btnRun = new QPushButton("정리", this);
    btnClose = new QPushButton("닫기", this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("금년 생일를 양력으로 정리합니다.", this));
    layout->addWidget(ProgressBar);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnRun);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    resize(360, 120);
    connect(btnRun, &QPushButton::clicked, this, &TFrmBirthDayCalcu::btnRunClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmBirthDayCalcu::btnRunClick()
{
    if (Dm->DbGomast->isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString error;
    const bool done = recalculateBirthdays(
        TDm::ConnectionName, Clock::today(),
        [this](int row, int total) {
            ProgressBar->setMaximum(total);
            ProgressBar->setValue(row);
            // The recalculation blocks this handler, so events are processed here to let the bar
            // repaint. User input is held back meanwhile, so neither button can be pressed in the
            // middle of the run.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        &error);
    Dm->DbGomast->refresh();
    // Restored before the message, which would otherwise appear under the wait cursor.
    QApplication::restoreOverrideCursor();
    if (done)
        Msg::information(this, "완료 되었습니다.");
    else
        Msg::error(this, error);
}

} // namespace members
