#pragma once

#include "members/core/PhoneLookup.h"

#include <QDialog>
#include <QList>

class QTableWidget;

namespace members {

// "회원 선택": the members whose mobile number ends in the digits typed, the
// most recent visitor on top; Enter takes the chosen one, Esc none.
class TFrmPhoneMembers : public QDialog
{
    Q_OBJECT
public:
    TFrmPhoneMembers(const QList<PhoneMember> &members, QWidget *parent = nullptr);

    QTableWidget *GridMembers = nullptr;

    QString chosenNumber() const;

private:
    QList<PhoneMember> m_members;
};

} // namespace members
