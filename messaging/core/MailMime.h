#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <curl/curl.h>

namespace messaging {

struct MailAccount;
struct MailMessage;

// What every recipient's copy shares, encoded once per campaign.
struct PreparedMail
{
    struct Attachment
    {
        QByteArray path; // as the file system names it
        QByteArray name; // the file name for the message, RFC 2047 encoded when not ASCII
        QByteArray type;
    };
    QByteArray charset; // "EUC-KR" or "UTF-8"
    QByteArray senderAddress;
    QList<QByteArray> sharedHeaders; // From, Subject, X-Mailer
    QByteArray bodyType;             // "text/html; charset=..." or "text/plain; charset=..."
    QByteArray body;                 // in charset, lines ended by CRLF
    QList<Attachment> attachments;
};

// EUC-KR when it carries every character of the texts, otherwise UTF-8.
QByteArray mailCharset(const QStringList &texts);
// Printable ASCII as it is; anything else as RFC 2047 "B" encoded words in
// charset. Line breaks become blanks, so a text cannot add a header.
QByteArray headerText(const QString &text, const QByteArray &charset);

PreparedMail prepareMail(const MailAccount &account, const MailMessage &message);
// The shared headers plus To, Date and Message-ID for one recipient.
QList<QByteArray> recipientHeaders(const PreparedMail &mail, const QString &recipient);
// The body and the attachments as easy's MIME parts; the caller frees it.
curl_mime *buildMime(CURL *easy, const PreparedMail &mail);

} // namespace messaging
