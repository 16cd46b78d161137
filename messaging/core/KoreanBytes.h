#pragma once

#include <QByteArray>
#include <QString>

namespace messaging {

// Texts as the gateway and the service count them: bytes in the Korean code
// page (CP949), a Hangul syllable two bytes.
QByteArray toKoreanBytes(const QString &text);
QString fromKoreanBytes(QByteArrayView bytes);
int koreanByteLength(const QString &text);
// The longest start of text within limit bytes, never half a character.
QString cutToKoreanBytes(const QString &text, int limit);
// The characters of text the code page cannot carry (emoji, for one), each once.
QString unencodableCharacters(const QString &text);

} // namespace messaging
