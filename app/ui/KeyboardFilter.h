#pragma once

#include <QHash>
#include <QObject>
#include <functional>

class QComboBox;
class QWidget;

namespace app {

// What a list screen does on its grid's keys: Insert adds, Enter edits,
// Delete deletes, Esc closes, Space searches. An action left empty keeps the
// key's usual effect.
struct ListActions
{
    std::function<void()> add = {};
    std::function<void()> edit = {};
    std::function<void()> remove = {};
    std::function<void()> close = {};
    std::function<void()> search = {};
};

// The keyboard conventions of every screen. In entry dialogs Enter goes to the
// next box (and presses a focused button), Up and Down to the previous and next text box.
// List screens get their grid keys.
class KeyboardFilter : public QObject
{
    Q_OBJECT
public:
    // Call once the form's boxes exist.
    static void install(QWidget *form);
    // A drop-down whose Up and Down move to the previous and next box, as a
    // text box's do; its value changes by typing its first letter or from its
    // opened list (F4, Alt+Down). For the choices a stray arrow must not
    // change, such as how a payment is made.
    static void arrowsMove(QComboBox *box);
    // The list-screen keys on a grid.
    static void installListKeys(QWidget *grid, const ListActions &actions);
    // A screen's own key table on a widget: each key (without modifiers) runs its action.
    // Every other key without modifiers is shown to passing on its way to the widget.
    static void installKeys(QWidget *widget, const QHash<int, std::function<void()>> &actions,
                            const std::function<void(int key)> &passing = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyboardFilter(QObject *owner) : QObject(owner) {}

    QHash<int, std::function<void()>> m_keys; // a key table; empty for an entry dialog
    std::function<void(int key)> m_passing;
};

} // namespace app
