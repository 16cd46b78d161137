#pragma once

#include <QStringList>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace sales {

// The pieces the money dialogs share.

// A box that shows what the operator cannot change, outside the Enter order.
QLineEdit *readOnlyBox(QWidget *parent);
// The choice of how the money was paid.
QComboBox *payKinds(QWidget *parent, const QStringList &kinds);
// "적용" and "취소" at the right; neither is pressed by Enter unless it has the focus.
QHBoxLayout *okCancelRow(QPushButton *ok, QPushButton *cancel);

} // namespace sales
