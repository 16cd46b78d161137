#pragma once

#include <QByteArray>
#include <QDialog>
#include <QElapsedTimer>
#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QUrl>

class QLabel;
class QProgressBar;
class QPushButton;

namespace downloads {

class FileDownload;
class ProtocolLog;

// The window every download shares: the picture, "다운로드", the protocol
// log, the progress bar and the status bar. It fetches its server paths one
// after the other into memory and hands them over only when all arrived;
// closing it during a transfer stops the transfer and writes nothing.
class DownloadWindow : public QDialog
{
    Q_OBJECT
public:
    QPushButton *btnDown = nullptr;
    ProtocolLog *DebugListBox = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QLabel *statusCaption = nullptr; // "상태"
    QLabel *statusText = nullptr;    // progress and status texts

    void btnDownClick();
    bool isDownloading() const;

protected:
    DownloadWindow(const QString &caption, const QStringList &serverPaths, const QString &missingText,
                   QWidget *parent);
    // Keeps what arrived (the bodies in the order of the paths); true closes
    // the window, false leaves it open for another try.
    virtual bool keep(const QList<QByteArray> &bodies) = 0;

    void done(int result) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fetchNext();
    void onStarted(qint64 announcedLength);
    void onProgress(qint64 bytes);
    void onStatus(const QString &text);
    void onFinished(bool ok, const QString &errorText);

    QStringList m_paths;
    QString m_missingText;
    QList<QByteArray> m_bodies;
    QUrl m_server;
    FileDownload *m_download = nullptr;
    QElapsedTimer m_elapsed;
    QPixmap m_picture;
};

} // namespace downloads
