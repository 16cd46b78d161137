#pragma once

#include "app/ui/Msg.h"

#include <QQueue>
#include <QStringList>

// Answers the screens' questions from a script and records every text shown.
// Installed for its lifetime.
class ScriptedMessages : public app::MessageBackend
{
public:
    ScriptedMessages();
    ~ScriptedMessages() override;

    void answerYes(int times = 1);
    void answerNo(int times = 1);
    void answerInput(const QString &text); // an empty text without ok means Cancel
    void cancelInput();
    void answerFile(const QString &path); // the next file choice; none scripted means Cancel
    // The next file to write: a name and the filter's position. None scripted means Cancel.
    void answerSaveFile(const QString &path, int filter);
    void answerFolder(const QString &path); // the next folder choice; none scripted means Cancel

    QStringList shown;  // every message and question, in order
    QList<Kind> kinds;  // the kind of each
    int unanswered = 0; // questions asked with no scripted answer (answered No)
    QString lastTitle;  // the title of the last message shown under a title of its own

    void show(QWidget *parent, Kind kind, const QString &text) override;
    void showTitled(QWidget *parent, Kind kind, const QString &title, const QString &text) override;
    bool ask(QWidget *parent, Kind kind, const QString &text) override;
    bool input(QWidget *parent, const QString &caption, const QString &prompt, QString *text) override;
    bool chooseFile(QWidget *parent, const QString &caption, const QString &filter, QString *path) override;
    bool chooseSaveFile(QWidget *parent, const QString &caption, const QStringList &filters, QString *path,
                        int *filter) override;
    bool chooseFolder(QWidget *parent, const QString &caption, QString *path) override;

    QString offeredSaveName; // the name the last file-to-write choice offered
    QString offeredFilter;   // the name filter of the last file choice

private:
    QQueue<bool> m_answers;
    QQueue<std::pair<bool, QString>> m_inputs;
    QQueue<QString> m_files;
    QQueue<std::pair<QString, int>> m_saveFiles;
    QQueue<QString> m_folders;
};
