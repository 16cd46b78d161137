#pragma once

#include "messaging/core/Gateway.h"

#include <QList>
#include <QString>

#include <optional>

namespace messaging {

// A member on the recipient list; numbers are digits only.
struct Recipient
{
    QString name;
    QString mobile;
    QString home;
    bool ticked = true;
};

// A mailing-list row as a recipient: the name without blanks, ":" and ";"
// ("성명없음" when nothing is left), the home number when it has at least 9
// digits and starts with 0, the mobile number when it has at least 10 digits
// and starts with 01. Nothing when neither number counts.
std::optional<Recipient> recipientFromRow(const QString &name, const QString &tel1, const QString &handphone);

// Which number a voice message tries first ("기본 발송 정보").
enum class FirstNumber
{
    Home,
    Mobile
};

struct SendBatch
{
    QString text; // "name:number;" per recipient
    int count = 0;
};

constexpr int MaxBatches = 100;
constexpr int MaxBatchRecipients = 100;
constexpr int MaxBatchBytes = 3300;

struct SendBatches
{
    QList<SendBatch> batches; // batch number n is batches[n - 1]
    int total = 0;
    bool overflow = false; // more than MaxBatches were needed; batches is then empty
};

// The ticked recipients cut into batches of at most 100 recipients and 3300
// bytes of recipient text. SMS goes to mobile numbers only; a voice message
// to the number chosen first, else the other.
SendBatches buildSendBatches(const QList<Recipient> &recipients, MessageKind kind, FirstNumber first);

} // namespace messaging
