#pragma once

#include "app/core/ResidentNumber.h"

#include <QLineEdit>

namespace app {

// The resident-number box of the member and trainer forms: a dash follows
// the sixth character as it is typed, and leaving the box with a valid number
// reports what the number says.
class JunoBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit JunoBox(QWidget *parent = nullptr);

signals:
    void validNumberLeft(const JunoCheck &check);

protected:
    void focusOutEvent(QFocusEvent *event) override;
};

} // namespace app
