#pragma once

#include <QDate>
#include <QString>

// Shared rules for resident numbers, texts, dates and versions.

struct JunoCheck
{
    bool valid = false;
    QString sex;       // "남" or "여"
    QString birthDate; // YYYY-MM-DD as written in the number, not checked as a calendar date
    int age = 0;       // counting-year age: 1 in the year of birth
};
JunoCheck CheckJuno(const QString &juno);

QString StripText(const QString &text, const QString &part);
QString ReplaceText(const QString &text, const QString &oldPart, const QString &newPart);
QString LeftText(const QString &text, int n);
int FindNth(const QString &text, const QString &part, int n);
bool IsDigitText(const QString &text);

QString WeekdayName(const QDate &date);
bool IsDateText(const QString &text);
QString DateText(const QDate &date);
// A date text YYYY-MM-DD as a date; invalid when it is not one.
QDate DateFromText(const QString &text);

struct SaleInfo
{
    QString home;
    QString email;
    QString name;
    QString tel;
};
SaleInfo ReadSaleInfo();

QString FileVersionText();
bool IsEmailText(const QString &text);

// Money and counts as grids and reports show them: thousands separators, no decimals.
QString FormatAmount(double value);
// Money in an edit box: thousands separators and every decimal it has, so
// that storing the text again changes nothing.
QString FormatAmountExact(double value);
