/*
 * Turns mailing-list rows into recipients and packs the ticked ones into size-limited batches of
 * "name:number;" text. recipientFromRow cleans a row so that its name cannot break that format,
 * and buildSendBatches relies on this when it joins the entries in list order.
 */
#include "messaging/core/Recipients.h"

#include "messaging/core/KoreanBytes.h"

namespace messaging {

namespace {

// Keeps ASCII digits only: "010-1234-5678" becomes "01012345678", while "+82 10-1234-5678" becomes
// "821012345678", which the prefix checks in recipientFromRow then refuse.
QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    return digits;
}

// May return an empty string, for instance for SMS to someone with only a home number;
// buildSendBatches then skips the recipient without counting it.
QString numberFor(const Recipient &recipient, MessageKind kind, FirstNumber first)
{
    if (kind == MessageKind::Sms)
        return recipient.mobile;
    const QString &preferred = first == FirstNumber::Home ? recipient.home : recipient.mobile;
    const QString &other = first == FirstNumber::Home ? recipient.mobile : recipient.home;
    return preferred.isEmpty() ? other : preferred;
}

} // namespace

std::optional<Recipient> recipientFromRow(const QString &name, const QString &tel1, const QString &handphone)
{
    Recipient recipient;
    recipient.name = QString(name).remove(' ').remove(':').remove(';');
    if (recipient.name.isEmpty())
        recipient.name = "성명없음";
    const QString home = digitsOf(tel1);
    if (home.size() >= 9 && home.startsWith('0'))
        recipient.home = home;
    const QString mobile = digitsOf(handphone);
    if (mobile.size() >= 10 && mobile.startsWith("01"))
        recipient.mobile = mobile;
    if (recipient.home.isEmpty() && recipient.mobile.isEmpty())
        return std::nullopt;
    return recipient;
}

SendBatches buildSendBatches(const QList<Recipient> &recipients, MessageKind kind, FirstNumber first)
{
    SendBatches result;
    // Runs parallel to result.batches, holding each batch's size in bytes; both lists must grow
    // together.
    QList<int> batchBytes;
    for (const Recipient &recipient : recipients) {
        if (!recipient.ticked)
            continue;
        const QString number = numberFor(recipient, kind, first);
        if (number.isEmpty())
            continue;
        const QString entry = recipient.name + ':' + number + ';';
        const int entryBytes = koreanByteLength(entry);
        // A batch closes at its 100th recipient or before the entry that would pass
        // its byte limit; an entry never opens a batch it leaves empty.
        const bool full = !result.batches.isEmpty() && (result.batches.last().count == MaxBatchRecipients ||
                                                        batchBytes.last() + entryBytes > MaxBatchBytes);
        if (result.batches.isEmpty() || full) {
            // Reached only when another batch is needed, so exactly 100 full batches still
            // succeed. On overflow total keeps the count so far, so check overflow first.
            if (result.batches.size() == MaxBatches) {
                result.batches.clear();
                result.overflow = true;
                return result;
            }
            result.batches.append(SendBatch());
            batchBytes.append(0);
        }
        result.batches.last().text += entry;
        ++result.batches.last().count;
        // With 3290 bytes in the batch, a 10-byte entry still fits at exactly 3300; an 11-byte one
        // opens the next batch.
        batchBytes.last() += entryBytes;
        ++result.total;
    }
    return result;
}

} // namespace messaging
