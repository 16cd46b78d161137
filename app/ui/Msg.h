#pragma once

#include <QString>

#include <QStringList>
#include <functional>

class QWidget;

namespace app {

// Every question, message, input prompt and file choice of the screens goes through here,
// so that tests can answer them.
class MessageBackend
{
public:
    virtual ~MessageBackend() = default;
    enum class Kind
    {
        Information,
        Warning,
        Error,
        Confirmation
    };
    virtual void show(QWidget *parent, Kind kind, const QString &text) = 0;
    // A message under a title of its own instead of the application's name.
    virtual void showTitled(QWidget *parent, Kind kind, const QString &title, const QString &text)
    {
        Q_UNUSED(title);
        show(parent, kind, text);
    }
    // Yes/No; a warning question shows the warning icon.
    virtual bool ask(QWidget *parent, Kind kind, const QString &text) = 0;
    // Returns false when the operator cancels.
    virtual bool input(QWidget *parent, const QString &caption, const QString &prompt, QString *text) = 0;
    // An existing file to open, among those the name filter shows (all files
    // when empty), starting in the folder *path names when it is one; false
    // when the operator cancels.
    virtual bool chooseFile(QWidget *parent, const QString &caption, const QString &filter,
                            QString *path) = 0;
    // A file to write, offered under *path; *filter is the chosen filter's
    // position in filters. False when the operator cancels.
    virtual bool chooseSaveFile(QWidget *parent, const QString &caption, const QStringList &filters,
                                QString *path, int *filter) = 0;
    // A folder to write into, starting at *path; false when the operator
    // cancels, as a backend without folders does.
    virtual bool chooseFolder(QWidget *parent, const QString &caption, QString *path)
    {
        Q_UNUSED(parent);
        Q_UNUSED(caption);
        Q_UNUSED(path);
        return false;
    }
};

namespace Msg {
void information(QWidget *parent, const QString &text);
void information(QWidget *parent, const QString &title, const QString &text);
void warning(QWidget *parent, const QString &text);
void error(QWidget *parent, const QString &text);
void error(QWidget *parent, const QString &title, const QString &text);
bool question(QWidget *parent, const QString &text);
bool informationQuestion(QWidget *parent, const QString &text);
bool warningQuestion(QWidget *parent, const QString &text);
bool input(QWidget *parent, const QString &caption, const QString &prompt, QString *text);
bool chooseFile(QWidget *parent, const QString &caption, QString *path, const QString &filter = {});
bool chooseSaveFile(QWidget *parent, const QString &caption, const QStringList &filters, QString *path,
                    int *filter);
bool chooseFolder(QWidget *parent, const QString &caption, QString *path);
// Replaces the message boxes; nullptr restores them. Not owned.
void setBackend(MessageBackend *backend);
// A warning or error the shell takes over instead of showing it (a lost
// server connection, which it offers to reconnect); the handler returns
// whether it took the text. An empty one shows every text.
void setFailureHandler(std::function<bool(QWidget *parent, const QString &text)> handler);
} // namespace Msg

} // namespace app
