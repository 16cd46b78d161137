#include "messaging/core/MailMime.h"

#include "app/core/Clock.h"
#include "app/core/SaleInfo.h"
#include "messaging/core/MailCampaign.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QUuid>

using namespace app;

namespace messaging {

namespace {

constexpr const char *KoreanCharset = "EUC-KR";
constexpr const char *UnicodeCharset = "UTF-8";
// An encoded word may be 75 characters: "=?EUC-KR?B?" + 60 base64 + "?=".
constexpr int WordBytes = 45;

QByteArray encodeIn(const QString &text, const QByteArray &charset)
{
    if (charset == UnicodeCharset)
        return text.toUtf8();
    QStringEncoder encoder(charset.constData());
    return encoder.encode(text);
}

// Encodes and decodes again, since an encoder may replace a character it lacks; only a text that
// comes back identical fits.
bool fitsKorean(const QString &text)
{
    QStringEncoder encoder(KoreanCharset);
    const QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return false;
    QStringDecoder decoder(KoreanCharset);
    const QString back = decoder.decode(bytes);
    return !decoder.hasError() && back == text;
}

// Each control character, tab and DEL included, becomes one blank, so the length stays the same:
// CR LF leaves two blanks.
QString oneLine(QString text)
{
    for (QChar &c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = ' ';
    }
    return text;
}

bool isPrintableAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

QByteArray encodedWord(const QByteArray &bytes, const QByteArray &charset)
{
    return "=?" + charset + "?B?" + bytes.toBase64() + "?=";
}

QByteArray quotedName(const QString &name)
{
    QByteArray quoted = name.toLatin1();
    // Backslashes are doubled before quotes are escaped; the other way round, the backslash put
    // before a quote would be doubled too and the quote would end the string early.
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + quoted + '"';
}

QByteArray mailDate(const QDateTime &moment)
{
    // The sign is written apart from the absolute minutes, so that hours and minutes both divide
    // cleanly: 540 gives "+0900", -210 gives "-0330".
    const int offsetMinutes = moment.offsetFromUtc() / 60;
    const QString zone = QString("%1%2%3")
                             .arg(offsetMinutes < 0 ? '-' : '+')
                             .arg(qAbs(offsetMinutes) / 60, 2, 10, QChar('0'))
                             .arg(qAbs(offsetMinutes) % 60, 2, 10, QChar('0'));
    // The C locale keeps day and month names English, as mail dates require, whatever the system
    // language.
    return (QLocale::c().toString(moment, "ddd, dd MMM yyyy hh:mm:ss ") + zone).toLatin1();
}

QByteArray mailBody(const QString &body, const QByteArray &charset)
{
    QString text = body;
    // Everything is reduced to LF first; replacing LF directly would turn an existing CR LF into
    // CR CR LF.
    text.replace("\r\n", "\n").replace('\r', '\n').replace('\n', "\r\n");
    if (!text.endsWith("\r\n"))
        text += "\r\n";
    return encodeIn(text, charset);
}

// A text file from a Korean desk is UTF-8 or the Windows code page; the
// reader's program needs to be told which.
QByteArray textFileCharset(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return UnicodeCharset;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(file.readAll()); // decoding happens on the conversion
    Q_UNUSED(decoded)
    return utf8.hasError() ? QByteArray("EUC-KR") : QByteArray(UnicodeCharset);
}

} // namespace

// A single text that does not fit moves the whole message to UTF-8; an empty list gives EUC-KR.
QByteArray mailCharset(const QStringList &texts)
{
    for (const QString &text : texts) {
        if (!fitsKorean(text))
            return UnicodeCharset;
    }
    return KoreanCharset;
}

QByteArray headerText(const QString &text, const QByteArray &charset)
{
    const QString line = oneLine(text);
    if (isPrintableAscii(line))
        return line.toLatin1();
    QByteArrayList words;
    QByteArray word;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // A surrogate pair is one character: never split it between words.
        const qsizetype length = line[i].isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
        const QByteArray bytes = encodeIn(line.mid(i, length), charset);
        i += length - 1;
        // The word is closed before the character that would overfill it, so every word decodes by
        // itself. With two-byte Hangul in EUC-KR, 22 characters make 44 bytes and the 23rd,
        // reaching 46, starts the next word.
        if (word.size() + bytes.size() > WordBytes) {
            words << encodedWord(word, charset);
            word.clear();
        }
        word += bytes;
    }
    if (!word.isEmpty())
        words << encodedWord(word, charset);
    // Readers drop the blank between neighbouring encoded words, so the text joins up again
    // without a gap.
    return words.join(' ');
}

PreparedMail prepareMail(const MailAccount &account, const MailMessage &message)
{
    QStringList texts{message.subject, message.body, account.senderName};
    for (const QString &path : message.attachments)
        texts << QFileInfo(path).fileName();

    PreparedMail mail;
    mail.charset = mailCharset(texts);
    mail.senderAddress = account.senderAddress.trimmed().toLatin1();
    const QString senderName = oneLine(account.senderName).trimmed();
    const QByteArray shownSender =
        isPrintableAscii(senderName) ? quotedName(senderName) : headerText(senderName, mail.charset);
    const QByteArray address = "<" + mail.senderAddress + ">";
    mail.sharedHeaders << "From: " + (senderName.isEmpty() ? address : shownSender + " " + address)
                       << "Subject: " + headerText(message.subject, mail.charset)
                       << "X-Mailer: Kinetrum " + FileVersionText().toLatin1();
    mail.bodyType = QByteArray(message.html ? "text/html" : "text/plain") + "; charset=" + mail.charset;
    mail.body = mailBody(message.body, mail.charset);

    const QMimeDatabase types;
    for (const QString &path : message.attachments) {
        const QFileInfo file(path);
        const QMimeType type = types.mimeTypeForFile(file);
        QByteArray contentType = type.name().toLatin1();
        if (type.inherits("text/plain"))
            contentType += "; charset=" + textFileCharset(path);
        mail.attachments << PreparedMail::Attachment{QFile::encodeName(file.absoluteFilePath()),
                                                     headerText(file.fileName(), mail.charset), contentType};
    }
    return mail;
}

QList<QByteArray> recipientHeaders(const PreparedMail &mail, const QString &recipient)
{
    // Without an "@", indexOf gives -1 and the whole address serves as the domain.
    const QByteArray domain = mail.senderAddress.mid(mail.senderAddress.indexOf('@') + 1);
    QList<QByteArray> headers = mail.sharedHeaders;
    headers << "To: <" + recipient.toLatin1() + ">"
            << "Date: " + mailDate(Clock::now())
            << "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) + "@" + domain + ">";
    return headers;
}

curl_mime *buildMime(CURL *easy, const PreparedMail &mail)
{
    curl_mime *mime = curl_mime_init(easy);
    curl_mimepart *body = curl_mime_addpart(mime);
    // libcurl copies this data, but the attachments below are given by path and read during the
    // transfer, so those files must stay in place until it ends.
    curl_mime_data(body, mail.body.constData(), size_t(mail.body.size()));
    curl_mime_type(body, mail.bodyType.constData());
    curl_mime_encoder(body, "base64");
    for (const PreparedMail::Attachment &attachment : mail.attachments) {
        curl_mimepart *part = curl_mime_addpart(mime);
        curl_mime_filedata(part, attachment.path.constData());
        // Comes after curl_mime_filedata, which sets the part's file name from the path; this
        // replaces it with the encoded one.
        curl_mime_filename(part, attachment.name.constData());
        curl_mime_type(part, attachment.type.constData());
        curl_mime_encoder(part, "base64");
    }
    return mime;
}

} // namespace messaging
