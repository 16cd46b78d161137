#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QBoxLayout;

namespace app {

struct ArchiveProgress;

// The layout the backup and restore screens share: a picture on the left; on
// the right the "저장경로" line, the gauges "전체" and "파일", the list
// "압축파일" of the files handled and the buttons; a status line at the
// bottom. The backup screens add, in red, that member photos are not backed
// up, and the photo folder.
class ArchiveScreen : public QDialog
{
    Q_OBJECT
public:
    QLabel *lblPath = nullptr;
    QProgressBar *pgbWhole = nullptr;
    QProgressBar *pgbFile = nullptr;
    QListWidget *lstFiles = nullptr;
    QLabel *lblPhotoFolder = nullptr; // backup screens only
    QLabel *statusLine = nullptr;

protected:
    enum class Kind
    {
        Backup,
        Restore
    };

    ArchiveScreen(Kind kind, const QString &caption, QWidget *parent);

    // Buttons in the order they are added; call keyboardReady() after the last.
    QPushButton *addButton(const QString &caption, const std::function<void()> &action);
    void keyboardReady();

    // While it lives: the busy cursor, the button off, the list, gauges and
    // status line cleared; user input waits until the work is done.
    class Work
    {
    public:
        Work(ArchiveScreen *screen, QPushButton *button);
        ~Work();
        Work(const Work &) = delete;
        Work &operator=(const Work &) = delete;

    private:
        ArchiveScreen *m_screen = nullptr;
        QPushButton *m_button = nullptr;
    };

    // What the screen shows while an archive is handled: each file in the list
    // and as " " + name + fileText in the status line, the gauges moving.
    ArchiveProgress progress(const QString &fileText);
    // Writes the day's archive into the backup folder, showing its path; the
    // number of files, or -1 with the reason.
    int writeDailyBackup(QString *error);
    void clearWork();

private:
    QBoxLayout *m_buttons = nullptr;
};

} // namespace app
