#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The small club the crash rig works on: a few period members starting at 0,
// a few goods, points at 5 % for cash and 2 % for cards. Every amount is a
// whole number of won and the rates give whole points, so sums are exact.
namespace rig {

inline const QDate Today(2024, 3, 15);
inline const QStringList Members{"00001", "00002", "00003", "00004"};

// Makes the folder's tables and the club; an empty text on success.
QString prepareClub(const QString &appDir);

// Saves and deletes at random through the desk's own functions: `actions` of
// them (without end when negative, until killed). Why it stopped early, or an
// empty text. Says "ready" on standard output once the club is open and
// "working" once the first action is done.
QString workOnClub(const QString &appDir, quint32 seed, qint64 actions);

// Every member's totals against their rows, and the file's integrity: one
// line per disagreement, none when all agree. `summary` counts the rows.
QStringList checkClub(const QString &appDir, QString *summary);

} // namespace rig
