#include "sales/core/MoneyInput.h"

#include <QRegularExpression>

namespace sales {

std::optional<double> numberFromBox(const QString &text, const QString &box, QString *error)
{
    // Written out rather than left to toDouble(), which also takes "nan", "inf" and "1e5".
    static const QRegularExpression number("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$");
    const QString plain = QString(text).remove(',').trimmed();
    if (!number.match(plain).hasMatch()) {
        *error = QString("'%1' 항목에는 숫자를 입력하세요.").arg(box);
        return std::nullopt;
    }
    return plain.toDouble();
}

std::optional<QString> timeFromBox(const QString &text, const QString &box, QString *error)
{
    // A masked box leaves blanks or '_' where no digit was typed.
    static const QRegularExpression form("^(\\d{1,2}):(\\d{2})$");
    const QRegularExpressionMatch m = form.match(QString(text).remove(' ').remove('_'));
    const int hour = m.hasMatch() ? m.captured(1).toInt() : -1;
    const int minute = m.hasMatch() ? m.captured(2).toInt() : -1;
    if (hour < 0 || minute > 59 || hour > 24 || (hour == 24 && minute > 0)) {
        *error = QString("'%1' 항목에는 00:00부터 24:00 사이의 시각을 09:30처럼 입력하세요.").arg(box);
        return std::nullopt;
    }
    return QString("%1:%2").arg(hour, 2, 10, QChar('0')).arg(minute, 2, 10, QChar('0'));
}

} // namespace sales
