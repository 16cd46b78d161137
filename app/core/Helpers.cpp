/*
 * Checks, cuts and formats small texts: resident numbers, dates, e-mail addresses and amounts. The
 * functions keep no state between calls, and the checks and look-ups answer unsuitable input with
 * a plain result (false, 0, an empty text, an invalid date) instead of an error. StripText works
 * through ReplaceText, and the resident number and date checks use it to discount spaces.
 * ReadSaleInfo is the one that reads a file, with built-in values to fall back on.
 */
#include "app/core/Helpers.h"

#include "app/core/AppFolders.h"
#include "app/core/Clock.h"
#include "app/core/IniFile.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

// Once spaces are gone the number must be six digits, one separator of any kind and seven digits.
// The other fields are filled just when valid becomes true.
JunoCheck CheckJuno(const QString &juno)
{
    const QString n = StripText(juno, " ");
    JunoCheck result;
    if (n.size() != 14)
        return result;
    auto digit = [&](int position) { return n[position - 1].digitValue(); };
    for (int position = 1; position <= 14; ++position) {
        const QChar c = n[position - 1];
        if (position != 7 && !(c >= '0' && c <= '9'))
            return result;
    }
    // The zero at position 7 cancels the separator, for which digit() gives -1 when it is a dash.
    static const int weights[] = {2, 3, 4, 5, 6, 7, 0, 8, 9, 2, 3, 4, 5};
    int sum = 0;
    for (int position = 1; position <= 13; ++position)
        sum += digit(position) * weights[position - 1];
    // The outer % 10 folds two-digit results: a remainder of 5 gives 6, a remainder of 1 gives 10
    // and so 0, a remainder of 0 gives 11 and so 1.
    if ((11 - sum % 11) % 10 != digit(14))
        return result;
    // The first digit after the dash: 1 and 3 men, 2 and 4 women; 1 and 2 born in the 1900s.
    const int marker = digit(8);
    if (marker < 1 || marker > 4)
        return result;
    result.sex = marker % 2 ? "남" : "여";
    const QString century = marker <= 2 ? "19" : "20";
    const QString year = century + n.mid(0, 2);
    result.valid = true;
    result.birthDate = year + '-' + n.mid(2, 2) + '-' + n.mid(4, 2);
    result.age = Clock::today().year() - year.toInt() + 1;
    return result;
}

QString StripText(const QString &text, const QString &part)
{
    return ReplaceText(text, part, QString());
}

QString ReplaceText(const QString &text, const QString &oldPart, const QString &newPart)
{
    // An empty part would match at each position without moving i forward, and the loop would not
    // end.
    if (oldPart.isEmpty())
        return text;
    QString result;
    for (int i = 0; i < text.size();) {
        // Matches are taken from left to right and the result is not searched again: "aa" to "b"
        // turns "aaa" into "ba".
        if (QStringView(text).mid(i).startsWith(oldPart)) {
            result += newPart;
            i += oldPart.size();
        } else {
            result += text[i++];
        }
    }
    return result;
}

QString LeftText(const QString &text, int n)
{
    // Unlike QString::left, a text shorter than n gives an empty result, not the whole text.
    if (n < 1 || text.size() < n)
        return {};
    return text.left(n);
}

// Positions count from 1, so 0 is free to mean "not found". Matches do not overlap: the second
// "aa" in "aaaa" is at 3.
int FindNth(const QString &text, const QString &part, int n)
{
    if (n < 1 || part.isEmpty())
        return 0;
    int found = 0;
    for (int i = 0; i < text.size();) {
        if (QStringView(text).mid(i).startsWith(part)) {
            if (++found == n)
                return i + 1;
            i += part.size();
        } else {
            ++i;
        }
    }
    return 0;
}

bool IsDigitText(const QString &text)
{
    return text.size() == 1 && text[0] >= '0' && text[0] <= '9';
}

QString WeekdayName(const QDate &date)
{
    static const char *names[] = {"일", "월", "화", "수", "목", "금", "토"};
    // Qt counts Monday as 1 to Sunday as 7; the remainder moves Sunday to the front of the table.
    return QString::fromUtf8(names[date.dayOfWeek() % 7]);
}

QDate DateFromText(const QString &text)
{
    static const QRegularExpression form("^(\\d{1,4})-(\\d{1,2})-(\\d{1,2})$");
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    // The pattern checks the shape alone. QDate turns an impossible day such as 2023-02-30 into an
    // invalid date.
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

bool IsDateText(const QString &text)
{
    // The pattern allows at most ten characters, so this demands full width: "2024-1-5" is refused
    // here although DateFromText reads it.
    if (StripText(text, " ").size() <= 9)
        return false;
    return DateFromText(text).isValid();
}

QString DateText(const QDate &date)
{
    return date.toString("yyyy-MM-dd");
}

SaleInfo ReadSaleInfo()
{
    SaleInfo info{"https://www.kinetrum.co.kr", "help@kinetrum.co.kr", "키네트럼", "1588-0000"};
    const IniFile ini(AppFolders::appFile("SaleInfo.ini"));
    if (!ini.exists())
        return info;
    // The defaults give way key by key. A key that is present but empty yields an empty text, not
    // the default.
    info.home = ini.readString("SalesInfo", "Home", info.home);
    info.email = ini.readString("SalesInfo", "Email", info.email);
    info.name = ini.readString("SalesInfo", "Name", info.name);
    info.tel = ini.readString("SalesInfo", "Tel", info.tel);
    return info;
}

QString FileVersionText()
{
    return QStringLiteral(KINETRUM_VERSION);
}

bool IsEmailText(const QString &text)
{
    const int at = text.indexOf('@');
    if (at < 0 || text.contains(".."))
        return false;
    const QString local = text.left(at);
    const QString domain = text.mid(at + 1);
    static const QRegularExpression allowed("^[A-Za-z0-9_.\\-]*$");
    // The last two characters may not hold a dot, so the ending after the final dot has at least
    // two characters.
    if (domain.size() < 4 || !domain.contains('.') || domain.startsWith('.') || domain.right(2).contains('.'))
        return false;
    return allowed.match(local).hasMatch() && allowed.match(domain).hasMatch();
}

QString FormatAmount(double value)
{
    const long long whole = std::llround(value);
    QString digits = QString::number(whole < 0 ? -whole : whole);
    // Commas go in from the right, so positions further left stay true: 1234567 becomes 1234,567
    // and then 1,234,567.
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, ',');
    return whole < 0 ? '-' + digits : digits;
}

QString FormatAmountExact(double value)
{
    // The fixed ten decimals guarantee a point, so the trimming stops there and 100 keeps its own
    // zeros.
    const QString text = QString::number(value, 'f', 10).remove(QRegularExpression("\\.?0+$"));
    const qsizetype point = text.indexOf('.');
    QString whole = point < 0 ? text : text.left(point);
    // The sign is set aside because it would count as a digit: -123 would become -,123.
    const bool negative = whole.startsWith('-');
    if (negative)
        whole.remove(0, 1);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, ',');
    return (negative ? "-" : "") + whole + (point < 0 ? QString() : text.mid(point));
}
