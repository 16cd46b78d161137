/*
 * Corrects a memo's text after each change: first it drops characters that can't be encoded, then
 * it cuts what is left by byte length. The constructor runs the same pass once, so text already in
 * the memo is checked and counted too. The object is a child of the memo and is destroyed with it.
 */
#include "messaging/ui/ByteLimitedText.h"

#include "app/ui/Msg.h"
#include "messaging/core/KoreanBytes.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>

using namespace app;

namespace messaging {

ByteLimitedText::ByteLimitedText(QPlainTextEdit *memo, QLabel *counter, int limit, const QString &suffix)
    : QObject(memo), m_memo(memo), m_counter(counter), m_limit(limit), m_suffix(suffix)
{
    connect(memo, &QPlainTextEdit::textChanged, this, &ByteLimitedText::textChanged);
    textChanged();
}

void ByteLimitedText::textChanged()
{
    if (m_changing)
        return;
    QString text = m_memo->toPlainText();
    QString message;
    const QString missing = unencodableCharacters(text);
    if (!missing.isEmpty()) {
        for (const char32_t c : missing.toUcs4())
            text.remove(QString::fromUcs4(&c, 1));
        message = QString("보낼 수 없는 글자를 지웠습니다: %1").arg(missing);
    }
    if (koreanByteLength(text) > m_limit) {
        text = cutToKoreanBytes(text, m_limit);
        // Replaces the notice about removed characters when both apply, so one change brings up
        // one message.
        message = "더 이상 입력 할 수 없습니다.";
    }
    if (text != m_memo->toPlainText()) {
        // setPlainText emits textChanged again. The flag makes that nested call return at once, so
        // the counter and the message are left to the outer call.
        m_changing = true;
        m_memo->setPlainText(text);
        m_memo->moveCursor(QTextCursor::End);
        m_changing = false;
    }
    m_counter->setText(QString::number(koreanByteLength(text)) + m_suffix);
    if (!message.isEmpty())
        Msg::information(m_memo, message);
}

} // namespace messaging
