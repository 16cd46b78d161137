#pragma once

#include "messaging/core/GatewaySettings.h"
#include "messaging/core/Recipients.h"
#include "messaging/core/SendRun.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace messaging {

class Gateway;
class RecipientPage;
class SmsPage;
class VoicePage;
enum class AccountPage;

// "크로샷 메세지  전송 프로그램": SMS and voice messages to the members of the
// mailing list the report viewer opened (Dm->DmQuery), through the gateway
// library the settings name. Without the library the window still opens and
// says where it looked; nothing can then be sent.
class TFrmXroshot : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmXroshot(QWidget *parent);
    ~TFrmXroshot() override;

    QLineEdit *UserIDEdit = nullptr;
    QLineEdit *UserPwdEdit = nullptr;
    QPushButton *BindBtn = nullptr;
    QPushButton *BitBtn8 = nullptr;
    QPushButton *BitBtn5 = nullptr;
    QPushButton *BitBtn6 = nullptr;
    QPushButton *BitBtn7 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QLabel *dspsucess = nullptr;
    QLabel *dspfaild = nullptr;
    QLabel *dsptotal = nullptr;
    QTabWidget *PageControl1 = nullptr;
    RecipientPage *recipientPage = nullptr;
    SmsPage *smsPage = nullptr;
    VoicePage *voicePage = nullptr;
    QPlainTextEdit *OutputEdit = nullptr;
    QPlainTextEdit *userList = nullptr;

    bool isConnected() const { return m_connected; }
    bool isSending() const;

    void BindBtnClick();
    // The ticked recipients in batches for this kind of message: the number
    // of batches, or -1 (the operator told) when a send would need too many.
    int BuildSendBatches(MessageKind kind);
    void btnSendSmsClick();
    void btnSendTTSClick();

    // Asks first while a send is running, then stops it, logs out and
    // remembers the id and reply numbers.
    void done(int result) override;

private:
    struct SendTexts;

    QWidget *buildTopPanel();
    void installKeys();
    void FormActivate();
    void loadGateway();
    void setSendAllowed(bool allowed);
    void sendMessages(MessageKind kind, const SendTexts &texts);
    void sendFinished(MessageKind kind, bool stopped);
    void batchResult(int serviceResult, int batchNumber, int charge);
    void showCounters();
    void showFailures();
    void log(const QString &line);
    void openAccountPage(AccountPage page);

    Gateway *m_gateway = nullptr;
    GatewaySettings m_settings;
    bool m_connected = false;
    bool m_sendAllowed = false;
    // What the account was bound with, for the submissions and the unbind;
    // kept in memory only.
    QString m_boundUserId;
    QString m_boundPassword;
    SendBatches m_batches;
    SendTally m_tally;
    SendRun *m_run = nullptr;
};

} // namespace messaging
