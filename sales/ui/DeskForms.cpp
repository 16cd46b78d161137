/*
 * Builds small widgets and a button row for dialogs, leaving it to the caller to place them.
 */
#include "sales/ui/DeskForms.h"

#include "app/ui/KeyboardFilter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace app;

namespace sales {

QLineEdit *readOnlyBox(QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setReadOnly(true);
    // Read-only alone would still let Tab or a click focus the box.
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QComboBox *payKinds(QWidget *parent, const QStringList &kinds)
{
    auto *box = new QComboBox(parent);
    box->addItems(kinds);
    box->setAccessibleName("입금구분");
    KeyboardFilter::arrowsMove(box);
    return box;
}

QHBoxLayout *okCancelRow(QPushButton *ok, QPushButton *cancel)
{
    // Buttons in a QDialog are auto-default unless told otherwise, so Enter in an edit box could
    // press one.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace sales
