#pragma once

#include <QWidget>

class QPushButton;
class QTableView;

namespace messaging {

class MailRecipientModel;

// The page "발송 예정 명단": the mailing list's members with a well-formed
// address, each with a check box saying whether this send reaches them.
class MailRecipientPage : public QWidget
{
    Q_OBJECT
public:
    explicit MailRecipientPage(QWidget *parent = nullptr);

    QTableView *AdvGrid = nullptr;
    QPushButton *btnAllSelect = nullptr;
    QPushButton *btnSelectCancel = nullptr;
    QPushButton *btnRead = nullptr;

    MailRecipientModel *model() const { return m_model; }

private:
    MailRecipientModel *m_model = nullptr;
};

} // namespace messaging
