#pragma once

#include <QObject>
#include <functional>

class QLineEdit;
class QWidget;

// What a list screen does on its grid's keys: Insert adds, Enter edits,
// Delete deletes, Esc closes. An action left empty keeps the key's usual effect.
struct ListActions
{
    std::function<void()> add;
    std::function<void()> edit;
    std::function<void()> remove;
    std::function<void()> close;
};

// The keyboard conventions of every screen. In entry dialogs Enter goes to the
// next box, Up and Down to the previous and next text box, and a money box
// drops its thousands separators when entered so the number can be edited.
// List screens get their grid keys.
class KeyboardFilter : public QObject
{
    Q_OBJECT
public:
    // Call once the form's boxes exist.
    static void install(QWidget *form);
    static void markMoney(QLineEdit *box);
    // The list-screen keys on a grid.
    static void installListKeys(QWidget *grid, const ListActions &actions);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyboardFilter(QObject *owner) : QObject(owner) {}
    bool listKey(int key);

    ListActions m_list;
    bool m_isList = false;
};
