/*
 * Sends each message, question, prompt and file choice of the screens to one current backend,
 * which is the Qt dialogs unless setBackend names another. Warnings and errors are first offered
 * to the failure handler and go to the backend only when it declines them; information and
 * questions skip that step. The backend and the handler are globals shared by all callers, so a
 * change takes effect from the next call on.
 */
#include "app/ui/Msg.h"

#include "app/core/StorageErrors.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace app {

namespace {
// Message texts write line breaks as "\r", "\r\n" or "\r\r".
QString displayText(QString text)
{
    // The pair goes first; otherwise "\r\n" would turn into two line breaks. "a\r\rb" becomes
    // "a\n\nb", keeping its blank line.
    return text.replace("\r\n", "\n").replace('\r', '\n');
}

class BoxBackend : public MessageBackend
{
public:
    void show(QWidget *parent, Kind kind, const QString &text) override
    {
        showTitled(parent, kind, QApplication::applicationDisplayName(), text);
    }
    void showTitled(QWidget *parent, Kind kind, const QString &title, const QString &text) override
    {
        // Only the text has its line breaks converted; the title is used as given.
        QMessageBox box(icon(kind), title, displayText(text), QMessageBox::Ok, parent);
        box.exec();
    }
    bool ask(QWidget *parent, Kind kind, const QString &text) override
    {
        QMessageBox box(icon(kind), QApplication::applicationDisplayName(), displayText(text),
                        QMessageBox::NoButton, parent);
        QPushButton *yes = box.addButton("예", QMessageBox::YesRole);
        // No is the default button, so pressing Enter at once declines.
        box.setDefaultButton(box.addButton("아니오", QMessageBox::NoRole));
        box.exec();
        // Compared with the Yes button, so closing the box in another way counts as no.
        return box.clickedButton() == yes;
    }
    bool input(QWidget *parent, const QString &caption, const QString &prompt, QString *text) override
    {
        bool ok = false;
        // *text is both the first content of the field and the result. Cancelling leaves it alone,
        // while an empty answer that was accepted still returns true.
        const QString answer = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, *text, &ok);
        if (ok)
            *text = answer;
        return ok;
    }

    bool chooseFile(QWidget *parent, const QString &caption, const QString &filter, QString *path) override
    {
        const QString chosen = QFileDialog::getOpenFileName(parent, caption, *path, filter);
        // Qt reports a cancelled choice as an empty path; *path then keeps its old value.
        if (chosen.isEmpty())
            return false;
        *path = chosen;
        return true;
    }

    bool chooseSaveFile(QWidget *parent, const QString &caption, const QStringList &filters, QString *path,
                        int *filter) override
    {
        // value() gives an empty string for a position outside the list. The dialog rewrites
        // selected to the filter in use, and its position goes back to *filter: with two filters
        // and *filter at 1, switching to the first yields 0. A filter not found gives -1, which is
        // raised to 0.
        QString selected = filters.value(*filter);
        const QString chosen =
            QFileDialog::getSaveFileName(parent, caption, *path, filters.join(";;"), &selected);
        if (chosen.isEmpty())
            return false;
        *path = chosen;
        *filter = std::max(0, int(filters.indexOf(selected)));
        return true;
    }

    bool chooseFolder(QWidget *parent, const QString &caption, QString *path) override
    {
        const QString chosen = QFileDialog::getExistingDirectory(parent, caption, *path);
        if (chosen.isEmpty())
            return false;
        *path = chosen;
        return true;
    }

private:
    static QMessageBox::Icon icon(Kind kind)
    {
        switch (kind) {
        case Kind::Warning: return QMessageBox::Warning;
        case Kind::Error: return QMessageBox::Critical;
        case Kind::Confirmation: return QMessageBox::Question;
        case Kind::Information: break;
        }
        // Information ends up here, as would a value outside the enum.
        return QMessageBox::Information;
    }
};

BoxBackend g_boxes;
// Never null, since setBackend turns null into g_boxes; the calls below rely on this and do not
// check.
MessageBackend *g_backend = &g_boxes;
std::function<bool(QWidget *, const QString &)> g_failures;

bool takenOver(QWidget *parent, const QString &text)
{
    // Calling an empty std::function throws, so it is tested first.
    return g_failures && g_failures(parent, text);
}
} // namespace

void Msg::information(QWidget *parent, const QString &text)
{
    g_backend->show(parent, MessageBackend::Kind::Information, text);
}

void Msg::information(QWidget *parent, const QString &title, const QString &text)
{
    g_backend->showTitled(parent, MessageBackend::Kind::Information, title, text);
}

void Msg::warning(QWidget *parent, const QString &text)
{
    // The handler gets the text as the caller wrote it; explainedFailure is applied only to what
    // is shown.
    if (!takenOver(parent, text))
        g_backend->show(parent, MessageBackend::Kind::Warning, explainedFailure(text));
}

void Msg::error(QWidget *parent, const QString &text)
{
    if (!takenOver(parent, text))
        g_backend->show(parent, MessageBackend::Kind::Error, explainedFailure(text));
}

void Msg::error(QWidget *parent, const QString &title, const QString &text)
{
    // The handler is not given the title, so it must decide by the text alone.
    if (!takenOver(parent, text))
        g_backend->showTitled(parent, MessageBackend::Kind::Error, title, explainedFailure(text));
}

bool Msg::question(QWidget *parent, const QString &text)
{
    return g_backend->ask(parent, MessageBackend::Kind::Confirmation, text);
}

bool Msg::informationQuestion(QWidget *parent, const QString &text)
{
    // Differs from question() only in the kind, which the message boxes turn into another icon.
    return g_backend->ask(parent, MessageBackend::Kind::Information, text);
}

bool Msg::warningQuestion(QWidget *parent, const QString &text)
{
    return g_backend->ask(parent, MessageBackend::Kind::Warning, text);
}

bool Msg::input(QWidget *parent, const QString &caption, const QString &prompt, QString *text)
{
    return g_backend->input(parent, caption, prompt, text);
}

bool Msg::chooseFile(QWidget *parent, const QString &caption, QString *path, const QString &filter)
{
    // The path comes before the filter in Msg, so that the filter can have a default, and after it
    // in the backend.
    return g_backend->chooseFile(parent, caption, filter, path);
}

bool Msg::chooseSaveFile(QWidget *parent, const QString &caption, const QStringList &filters, QString *path,
                         int *filter)
{
    return g_backend->chooseSaveFile(parent, caption, filters, path, filter);
}

bool Msg::chooseFolder(QWidget *parent, const QString &caption, QString *path)
{
    return g_backend->chooseFolder(parent, caption, path);
}

void Msg::setFailureHandler(std::function<bool(QWidget *parent, const QString &text)> handler)
{
    // Replaces the previous handler; handlers are not chained.
    g_failures = std::move(handler);
}

void Msg::setBackend(MessageBackend *backend)
{
    // The backend must outlive its use here, until another call replaces it.
    g_backend = backend ? backend : &g_boxes;
}

} // namespace app
