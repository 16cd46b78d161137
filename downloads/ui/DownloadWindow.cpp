/*
 * Takes a list of server paths through one FileDownload, one at a time, and collects each body in
 * memory. A click reads the server address, empties the collection and starts the first path. Each
 * good finish appends its body and starts the next path, so the number of bodies held is also the
 * index of the path being fetched. After the last path the bodies go to the subclass's keep(), and
 * its true closes the dialog. A failure at any path drops what was collected and enables the
 * button again.
 */
#include "downloads/ui/DownloadWindow.h"

#include "app/ui/KeyboardFilter.h"
#include "app/ui/Msg.h"
#include "app/ui/Pictures.h"
#include "downloads/core/DownloadServer.h"
#include "downloads/core/FileDownload.h"
#include "downloads/core/ProgressTexts.h"
#include "downloads/ui/ProtocolLog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

using namespace app;

namespace downloads {

DownloadWindow::DownloadWindow(const QString &caption, const QStringList &serverPaths,
                               const QString &missingText, QWidget *parent)
    : QDialog(parent), m_paths(serverPaths), m_missingText(missingText), m_download(new FileDownload(this)),
      m_picture(backgroundPicture())
{
    setWindowTitle(caption);
    btnDown = new QPushButton("다운로드", this);
    btnDown->setObjectName("btnDown");
    btnDown->setAccessibleName("다운로드");
    DebugListBox = new ProtocolLog(this);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setAccessibleName("진행");
    ProgressBar1->setValue(0);
    // The bar's own percentage is off because statusText carries the progress in words.
    ProgressBar1->setTextVisible(false);
    auto *bar = new QStatusBar(this);
    bar->setSizeGripEnabled(false);
    statusCaption = new QLabel("상태", bar);
    statusCaption->setFixedWidth(50);
    statusCaption->setAlignment(Qt::AlignCenter);
    statusText = new QLabel(bar);
    statusText->setObjectName("statusText");
    statusText->setAccessibleName("상태");
    // The panels stand on the picture: their own background keeps the texts readable.
    bar->setAutoFillBackground(true);
    for (QLabel *panel : {statusCaption, statusText})
        panel->setFrameShape(QFrame::StyledPanel);
    bar->addWidget(statusCaption);
    bar->addWidget(statusText, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnDown);
    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(DebugListBox, 1);
    layout->addWidget(ProgressBar1);
    layout->addWidget(bar);
    resize(460, 360);

    connect(btnDown, &QPushButton::clicked, this, &DownloadWindow::btnDownClick);
    connect(m_download, &FileDownload::started, this, &DownloadWindow::onStarted);
    connect(m_download, &FileDownload::progress, this, &DownloadWindow::onProgress);
    connect(m_download, &FileDownload::statusText, this, &DownloadWindow::onStatus);
    // Protocol lines go straight to the log, while status texts pass through onStatus, which
    // writes them to both the log and the label.
    connect(m_download, &FileDownload::sentLines, DebugListBox, &ProtocolLog::addSent);
    connect(m_download, &FileDownload::receivedLines, DebugListBox, &ProtocolLog::addReceived);
    connect(m_download, &FileDownload::finished, this, &DownloadWindow::onFinished);
    KeyboardFilter::install(this);
}

bool DownloadWindow::isDownloading() const
{
    return m_download->isRunning();
}

void DownloadWindow::btnDownClick()
{
    // The method is public, so a call can come while the button is disabled; a second start would
    // empty m_bodies under the running transfer.
    if (isDownloading())
        return;
    QString error;
    if (!readDownloadServer(&m_server, &error)) {
        Msg::error(this, "Status Message", error);
        return;
    }
    m_bodies.clear();
    // Stays disabled across all paths; only onFinished enables it, after a failure or after the
    // last body.
    btnDown->setEnabled(false);
    fetchNext();
}

void DownloadWindow::fetchNext()
{
    // With two paths and one body held, this fetches index 1. At least one path must still be
    // open, since at() accepts no index past the end.
    m_download->start(m_server, m_paths.at(m_bodies.size()));
}

void DownloadWindow::onStarted(qint64 announcedLength)
{
    m_elapsed.start();
    // The bar counts in int, so a length of 3,000,000,000 is cut to 2,147,483,647. A length of
    // zero or less leaves the maximum as it was.
    if (announcedLength > 0)
        ProgressBar1->setMaximum(int(std::min<qint64>(announcedLength, INT_MAX)));
}

void DownloadWindow::onProgress(qint64 bytes)
{
    // The timer is valid only between onStarted and onFinished; outside that span the time counts
    // as 0. 1500 ms gives 1.5 seconds.
    const double seconds = m_elapsed.isValid() ? m_elapsed.elapsed() / 1000.0 : 0;
    statusText->setText(progressText(bytes, ProgressBar1->maximum(), seconds));
    // QProgressBar ignores a value above its maximum, so the count is capped to let the bar reach
    // its end.
    ProgressBar1->setValue(int(std::min<qint64>(bytes, ProgressBar1->maximum())));
}

void DownloadWindow::onStatus(const QString &text)
{
    DebugListBox->addLine(text);
    statusText->setText(text);
}

void DownloadWindow::onFinished(bool ok, const QString &errorText)
{
    statusText->setText(transferCompleteText());
    ProgressBar1->setValue(0);
    m_elapsed.invalidate();
    if (!ok) {
        DebugListBox->addLine(errorText);
        m_bodies.clear();
        btnDown->setEnabled(true);
        // A redirect answer is shown word for word. For other failures the user sees the window's
        // own missing-file text, and the actual reason stands only in the log.
        if (errorText.contains("302 Found"))
            Msg::error(this, "Exception!", errorText);
        else
            Msg::error(this, "Status Message", m_missingText);
        return;
    }
    m_bodies << m_download->body();
    if (m_bodies.size() < m_paths.size()) {
        fetchNext();
        return;
    }
    // Moves the bodies out, so the window holds none and is ready for another click before keep()
    // starts writing and showing messages.
    const QList<QByteArray> bodies = std::exchange(m_bodies, {});
    btnDown->setEnabled(true);
    if (keep(bodies))
        accept();
}

// QDialog brings accept(), reject() and closing the window through done(), so this one override
// covers them all.
void DownloadWindow::done(int result)
{
    // Whatever arrived so far is dropped with the window.
    m_download->abort();
    m_bodies.clear();
    QDialog::done(result);
}

void DownloadWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Stretches the picture to the current window size without keeping its proportions.
    painter.drawPixmap(rect(), m_picture);
}

} // namespace downloads
