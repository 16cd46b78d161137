/*
 * Splits UTF-8 CSV text into records in one pass, with commas between fields and CRLF between
 * records. It is strict: bad encoding, misplaced quotes or a bare line break give false. Records
 * are appended to the caller's list, so those read before an error remain in it.
 */
#include "CsvReader.h"

#include <QStringDecoder>

bool readCsv(const QByteArray &bytes, QList<QStringList> *records)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    if (decoder.hasError())
        return false;
    QStringList record;
    QString field;
    bool quoted = false;
    bool afterQuote = false; // a quoted field's closing quote was read
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c != u'"') {
                field += c;
            } else if (i + 1 < size && text.at(i + 1) == u'"') {
                // A doubled quote inside quotes stands for one: "b ""x""" becomes b "x". Commas
                // and line breaks in there are plain text.
                field += text.at(++i);
            } else {
                quoted = false;
                afterQuote = true;
            }
        } else if (c == u',') {
            record << field;
            field.clear();
            afterQuote = false;
        } else if (c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n') {
            record << field;
            records->append(record);
            record.clear();
            field.clear();
            afterQuote = false;
            ++i;
        } else if (c == u'"') {
            if (!field.isEmpty() || afterQuote)
                return false;
            quoted = true;
        } else if (afterQuote || c == u'\r' || c == u'\n') {
            return false; // text after a closing quote, or a bare line break
        } else {
            field += c;
        }
    }
    if (quoted)
        return false;
    // Takes in a last record without CRLF: a, gives "a" and an empty field. After a final CRLF all
    // three conditions are false, so no empty record is added.
    if (!field.isEmpty() || !record.isEmpty() || afterQuote)
        records->append(record << field);
    return true;
}
