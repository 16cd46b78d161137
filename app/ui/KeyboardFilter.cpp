/*
 * Handles keys in Qt event filters, which see a key press before its widget does and consume it by
 * returning true. One filter class works in two modes: with a key table it runs the action listed
 * for the key, and with an empty table it moves the focus between the boxes of a form. Enter on
 * push buttons is handled apart from both, by a filter on the application object that is put in
 * place at startup.
 */
#include "app/ui/KeyboardFilter.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace app {

namespace {

bool movesOnEnter(QObject *o)
{
    return qobject_cast<QLineEdit *>(o) || qobject_cast<QComboBox *>(o) ||
           qobject_cast<QAbstractSpinBox *>(o) || qobject_cast<QCheckBox *>(o);
}

bool isEnter(const QKeyEvent *key)
{
    // The keypad's Enter carries KeypadModifier, so that bit is masked out; Shift+Enter still
    // leaves a bit set and does not count.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           !(key->modifiers() & ~Qt::KeypadModifier);
}

// Enter on a push button that has the keyboard presses it, in every window of
// the application, whether or not the window installed the conventions.
class ButtonEnter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !isEnter(static_cast<QKeyEvent *>(event)))
            return false;
        auto *button = qobject_cast<QPushButton *>(watched);
        if (!button || !button->isEnabled())
            return false;
        button->click();
        return true;
    }
};

void installButtonEnter()
{
    // In a program without widgets the cast gives null and nothing is installed.
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
        application->installEventFilter(new ButtonEnter(application));
}

// A line edit inside a combo box or spin box belongs to that box.
QWidget *boxOf(QObject *o)
{
    // The cast is unchecked, which holds because install() puts the filter on widgets only.
    auto *w = static_cast<QWidget *>(o);
    QWidget *parent = w->parentWidget();
    if (parent && (qobject_cast<QComboBox *>(parent) || qobject_cast<QAbstractSpinBox *>(parent)))
        return parent;
    return w;
}

// Like Tab and Shift+Tab, within the same window.
void moveFocus(QWidget *from, bool forward)
{
    QWidget *w = from;
    do {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        // Containers around the starting box are skipped, as are widgets with a focus proxy, such
        // as a spin box's inner editor, since focus given to them would land on the proxy. The
        // chain is a ring, so the loop ends back at the start when nothing qualifies.
        if (w->window() == from->window() && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() &&
            w->isEnabled() && !w->isAncestorOf(from) && w->focusProxy() == nullptr) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    } while (w != from);
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(installButtonEnter)

constexpr char ArrowsMove[] = "kinetrumArrowsMove";

void KeyboardFilter::arrowsMove(QComboBox *box)
{
    box->setProperty(ArrowsMove, true);
}

void KeyboardFilter::install(QWidget *form)
{
    auto *filter = new KeyboardFilter(form);
    for (QWidget *child : form->findChildren<QWidget *>())
        if (movesOnEnter(child))
            child->installEventFilter(filter);
}

void KeyboardFilter::installListKeys(QWidget *grid, const ListActions &actions)
{
    QHash<int, std::function<void()>> keys;
    const QList<std::pair<int, std::function<void()>>> table{
        {Qt::Key_Insert, actions.add},    {Qt::Key_Return, actions.edit},  {Qt::Key_Enter, actions.edit},
        {Qt::Key_Delete, actions.remove}, {Qt::Key_Escape, actions.close}, {Qt::Key_Space, actions.search}};
    // Empty actions stay out of the table, so their keys reach the grid.
    for (const auto &[key, action] : table)
        if (action)
            keys.insert(key, action);
    installKeys(grid, keys);
}

void KeyboardFilter::installKeys(QWidget *widget, const QHash<int, std::function<void()>> &actions,
                                 const std::function<void(int key)> &passing)
{
    // The widget owns the filter. A second call adds another filter, which Qt asks first, and does
    // not replace this one.
    auto *filter = new KeyboardFilter(widget);
    filter->m_keys = actions;
    filter->m_passing = passing;
    widget->installEventFilter(filter);
}

bool KeyboardFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    if (!m_keys.isEmpty()) {
        const auto action = m_keys.constFind(key->key());
        if (action == m_keys.constEnd()) {
            if (m_passing)
                m_passing(key->key());
            return false;
        }
        (*action)();
        return true;
    }
    QWidget *box = boxOf(watched);
    // While the list is open, its keys must go on choosing an entry.
    if (auto *combo = qobject_cast<QComboBox *>(box); combo && combo->view() && combo->view()->isVisible())
        return false;
    // False for the editor inside a spin box, where box is the spin box, so Up and Down there
    // still step the value.
    const bool textBox = qobject_cast<QLineEdit *>(watched) && box == watched;
    switch (key->key()) {
    case Qt::Key_Return:
    // Consumed even if the focus finds nowhere to go, so Enter does not reach the dialog's default
    // button.
    case Qt::Key_Enter: moveFocus(box, true); return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (!textBox && !box->property(ArrowsMove).toBool())
            return false;
        moveFocus(box, key->key() == Qt::Key_Down);
        return true;
    default: return false;
    }
}

} // namespace app
