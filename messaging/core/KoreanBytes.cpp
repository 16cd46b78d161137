#include "messaging/core/KoreanBytes.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace messaging {

namespace {

// ICU's "CP949" is the plain KS X 1001 set and turns syllables such as "똠"
// into "?"; "windows-949" is the code page the gateway's iconv uses.
constexpr const char *CodePage = "windows-949";

// One character at a time, a surrogate pair kept whole.
template <typename Visit> void forEachCharacter(const QString &text, Visit visit)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        if (!visit(QStringView(text).mid(i, length)))
            return;
        i += length;
    }
}

} // namespace

QByteArray toKoreanBytes(const QString &text)
{
    QStringEncoder encoder(CodePage);
    return encoder.encode(text);
}

QString fromKoreanBytes(QByteArrayView bytes)
{
    QStringDecoder decoder(CodePage);
    return decoder.decode(bytes);
}

int koreanByteLength(const QString &text)
{
    return int(toKoreanBytes(text).size());
}

QString cutToKoreanBytes(const QString &text, int limit)
{
    QStringEncoder encoder(CodePage);
    QString kept;
    int bytes = 0;
    forEachCharacter(text, [&](QStringView character) {
        bytes += int(QByteArray(encoder.encode(character)).size());
        if (bytes > limit)
            return false;
        kept += character;
        return true;
    });
    return kept;
}

QString unencodableCharacters(const QString &text)
{
    QStringEncoder encoder(CodePage);
    QStringDecoder decoder(CodePage);
    QString found;
    forEachCharacter(text, [&](QStringView character) {
        const QString back = decoder.decode(encoder.encode(character));
        if (back != character && !found.contains(character))
            found += character;
        return true;
    });
    return found;
}

} // namespace messaging
