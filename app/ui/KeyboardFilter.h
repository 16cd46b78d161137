#pragma once

#include <QObject>

class QLineEdit;
class QWidget;

// The keyboard of every entry dialog: Enter goes to the next box, Up and Down
// to the previous and next text box, and a money box drops its thousands
// separators when entered so the number can be edited.
class KeyboardFilter : public QObject
{
    Q_OBJECT
public:
    // Call once the form's boxes exist.
    static void install(QWidget *form);
    static void markMoney(QLineEdit *box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit KeyboardFilter(QWidget *form);
};
