/*
 * Takes the place of real dialogs: yes/no questions, inputs, files, save files and folders each
 * have a queue of scripted answers, used first in, first out. A test queues them before the screen
 * asks, then checks the public fields that recorded what was shown.
 */
#include "tests/support/ScriptedMessages.h"

using namespace app;

ScriptedMessages::ScriptedMessages()
{
    Msg::setBackend(this);
}

ScriptedMessages::~ScriptedMessages()
{
    // Clears the back end without restoring an earlier one, so two of these objects should not
    // overlap.
    Msg::setBackend(nullptr);
}

void ScriptedMessages::answerYes(int times)
{
    for (int i = 0; i < times; ++i)
        m_answers.enqueue(true);
}

void ScriptedMessages::answerNo(int times)
{
    for (int i = 0; i < times; ++i)
        m_answers.enqueue(false);
}

void ScriptedMessages::answerInput(const QString &text)
{
    m_inputs.enqueue({true, text});
}

void ScriptedMessages::cancelInput()
{
    m_inputs.enqueue({false, QString()});
}

void ScriptedMessages::answerFile(const QString &path)
{
    m_files.enqueue(path);
}

bool ScriptedMessages::chooseFile(QWidget *, const QString &, const QString &filter, QString *path)
{
    // Recorded before the queue is checked, so a cancelled choice leaves its filter too.
    offeredFilter = filter;
    if (m_files.isEmpty())
        return false;
    *path = m_files.dequeue();
    return true;
}

void ScriptedMessages::answerSaveFile(const QString &path, int filter)
{
    m_saveFiles.enqueue({path, filter});
}

bool ScriptedMessages::chooseSaveFile(QWidget *, const QString &, const QStringList &, QString *path,
                                      int *filter)
{
    // The path comes in holding the offered name and is overwritten by the answer, so it is read
    // first.
    offeredSaveName = *path;
    if (m_saveFiles.isEmpty())
        return false;
    std::tie(*path, *filter) = m_saveFiles.dequeue();
    return true;
}

void ScriptedMessages::answerFolder(const QString &path)
{
    m_folders.enqueue(path);
}

bool ScriptedMessages::chooseFolder(QWidget *, const QString &, QString *path)
{
    // Unlike ask and input, a choice without a script does not count in unanswered.
    if (m_folders.isEmpty())
        return false;
    *path = m_folders.dequeue();
    return true;
}

void ScriptedMessages::show(QWidget *, Kind kind, const QString &text)
{
    shown << text;
    kinds << kind;
}

void ScriptedMessages::showTitled(QWidget *parent, Kind kind, const QString &title, const QString &text)
{
    lastTitle = title;
    show(parent, kind, text);
}

bool ScriptedMessages::ask(QWidget *, Kind kind, const QString &text)
{
    shown << text;
    kinds << kind;
    if (m_answers.isEmpty()) {
        ++unanswered;
        return false;
    }
    return m_answers.dequeue();
}

bool ScriptedMessages::input(QWidget *, const QString &, const QString &prompt, QString *text)
{
    shown << prompt;
    // An input has no kind of its own; adding one keeps kinds in step with shown, index for index.
    kinds << Kind::Information;
    if (m_inputs.isEmpty()) {
        ++unanswered;
        return false;
    }
    const auto [ok, answer] = m_inputs.dequeue();
    // On Cancel the caller's text stays as it was.
    if (ok)
        *text = answer;
    return ok;
}
