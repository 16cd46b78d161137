#include "sales/ui/DeskForms.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace sales {

QLineEdit *readOnlyBox(QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QComboBox *payKinds(QWidget *parent, const QStringList &kinds)
{
    auto *box = new QComboBox(parent);
    box->addItems(kinds);
    return box;
}

QHBoxLayout *okCancelRow(QPushButton *ok, QPushButton *cancel)
{
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

} // namespace sales
