#pragma once

#include "messaging/core/MailCampaign.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;

namespace messaging {

class MailRecipientPage;
class MailSlotList;

// "이메일 발송": one message to the members of the mailing list the report
// viewer opened (Dm->DmQuery) who have a well-formed address, over the club's
// SMTP account and up to twenty connections at once.
class TFrmEmail : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmEmail(QWidget *parent);
    ~TFrmEmail() override;

    QLineEdit *edtSmtp = nullptr;
    QLineEdit *edtUserID = nullptr;
    QLineEdit *edtPassword = nullptr;
    QLabel *dspSu = nullptr;
    QLineEdit *EditHeader = nullptr;
    QLineEdit *EditFrom = nullptr;
    QLineEdit *EditSubject = nullptr;
    QPlainTextEdit *Memo6 = nullptr;
    QPushButton *btnAddfFile = nullptr;
    QPlainTextEdit *Memo4 = nullptr;
    QComboBox *edtContentType = nullptr;
    QPushButton *btnSend = nullptr;
    QPushButton *btnAbort = nullptr;
    QPushButton *Button1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    MailRecipientPage *recipientPage = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPlainTextEdit *Memo2 = nullptr;
    MailSlotList *ListView1 = nullptr;
    QPlainTextEdit *Memo3 = nullptr;
    QPlainTextEdit *Memo5 = nullptr;
    QTimer *Timer1 = nullptr;

    bool isSending() const;

    void btnReadClick();
    void btnSendClick();
    void btnAbortClick();
    void btnAddfFileClick();
    void Timer1Timer();

    // Asks first while a send is running, then stops it, remembers the
    // account and sender (never the password) and closes the mailing list.
    void done(int result) override;

private:
    QGroupBox *buildAccountBox();
    QGroupBox *buildSenderBox();
    QGroupBox *buildMessageBox();
    QWidget *buildButtons();
    QWidget *buildPages();
    QPlainTextEdit *addListMemo(const char *name, const QString &accessibleName);
    void FormActivate();
    void connectCampaign();
    void slotStarted(int slot, const QString &address);
    void slotIdle(int slot);
    void recipientFailed(const QString &address, int code, const QString &text);
    void recipientDone();
    void finishSend();

    MailCampaign *m_campaign = nullptr;
    MailSettings m_settings;
    // Whether each slot has taken an address since the send began; a later
    // address is a refill.
    QList<bool> m_slotStarted;
    bool m_stopped = false;
};

} // namespace messaging
