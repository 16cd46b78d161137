#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace members {

// The criteria of the member search, in the order the dialog shows them.
enum class SearchBy
{
    HomePhone,
    MobilePhone,
    Name,
    Number
};

struct FoundMember
{
    QString gono;
    QString name;
    QString tel1;
    QString handPhone;
};

// The typed text as it is searched: trimmed, without single quotes.
QString cleanSearchText(const QString &text);

// Members whose home phone, mobile phone or name contains the text, in number
// order. The text is matched literally: "%" and "_" are no wildcards.
std::optional<QList<FoundMember>> findMembers(const QString &connectionName, SearchBy by, const QString &text,
                                              QString *error);

// The typed member number written with the card width: zero-padded to
// `ReadEnd` digits, at most 20. Nothing when the text is not a whole number.
std::optional<QString> searchNumber(const QString &text, double readEnd);

// The key of the member with exactly this number; nothing when there is none
// (then *error is empty) or the read fails (then *error says why).
std::optional<qint64> memberKeyByNumber(const QString &connectionName, const QString &gono, QString *error);

} // namespace members
