#pragma once

#include <QLibrary>
#include <QObject>
#include <QString>

namespace messaging {

enum class MessageKind
{
    Sms = 1,
    Voice = 2
};

// The gateway library, loaded at run time from the path the settings name.
// Every call passes its texts in the Korean code page. Results the library
// calls back with, on whatever thread, arrive as batchResult on the thread
// this object lives in; only the newest Gateway receives them.
class Gateway : public QObject
{
    Q_OBJECT
public:
    explicit Gateway(QObject *parent = nullptr);
    ~Gateway() override;

    // False with a message naming the path when the library is missing or
    // lacks one of the five functions.
    bool load(const QString &path, QString *error);
    bool isLoaded() const;

    // Each returns the library's return value (1 = carried out) and the
    // service result code in *serviceResult.
    int bind(const QString &userId, const QString &password, const QString &domain, int *serviceResult);

    struct UserInfo
    {
        QString serviceNumber;
        QString senderName;
        QString mobile;
    };
    int userInfo(const QString &userId, const QString &domain, const QString &clientNumber,
                 const QString &clientAddress, UserInfo *info, int *serviceResult);

    struct MoneyStatus
    {
        int state = 0;     // must be 2
        int payMethod = 0; // 23, 24 or 25 allow sending
        int balance = 0;
    };
    int moneyStatus(const QString &userId, const QString &domain, const QString &serviceNumber,
                    const QString &clientAddress, MoneyStatus *status, int *serviceResult);

    struct Submission
    {
        MessageKind kind = MessageKind::Sms;
        QString userId;
        QString domain;
        QString clientNumber;
        QString clientAddress;
        int batchNumber = 0;
        QString subject;
        QString reservation; // "YYYYMMDDhhmmss"
        QString replyNumber;
        int answerCount = 0;
        int recipientCount = 0;
        QString recipients;
        QString smsText;
        QString voiceText;
    };
    int submit(const Submission &submission);

    void unbind(const QString &userId, const QString &password);

signals:
    void batchResult(int serviceResult, int batchNumber, int charge);

private:
    struct Functions;
    QLibrary m_library;
    Functions *m_functions = nullptr;
};

} // namespace messaging
