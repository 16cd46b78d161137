#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

namespace app {
class DataTable;
}

namespace attendance {

struct LockerBank;

// The bank's table object: its lockers 1 … 1620 in place of whatever it held.
bool createLockers(app::DataTable *lockers, QString *error);
// The lockers above the highest number, up to 1620.
bool topUpLockers(app::DataTable *lockers, QString *error);
// Removes every locker of the bank and the locker number of every member of
// its sex; the history stays. One transaction.
bool initializeLockers(const LockerBank &bank, app::DataTable *lockers, app::DataTable *members,
                       QString *error);

// Whether the member of that number may take a free locker of the bank: of its
// sex, and holding none of its lockers. False with the refusal.
bool mayTakeLocker(const LockerBank &bank, const app::DataTable &lockers, const QVariant &gono,
                   QString *refusal);

// Puts the current, free locker in edit state as a rental to the member shown,
// with no fee and no deposit yet.
bool startRental(app::DataTable *lockers, const app::DataTable &members, QString *error);

// Whether the holder of the locker being edited is still a member.
std::optional<bool> holderIsMember(const app::DataTable &lockers, QString *error);

// The dialog's actions on the locker in edit state (fee and deposit as typed),
// each one transaction. On failure nothing is written and the locker stays in
// edit state with what was typed.

// Rents it out for the period: the member gets its number, the history a "판매" row.
bool assignLocker(const LockerBank &bank, app::DataTable *lockers, app::DataTable *members,
                  const QString &start, const QString &end, const QDateTime &now, QString *error);
// Frees it. A holder who is still a member loses its number, and gets a "환불"
// row when a deposit goes back; a holder who is gone leaves no history.
bool releaseLocker(app::DataTable *lockers, app::DataTable *members, const QString &start, const QString &end,
                   const QDateTime &now, QString *error);
// Renews or extends the rental: the period, fee and deposit, no history.
bool changeLocker(app::DataTable *lockers, app::DataTable *members, const QString &start, const QString &end,
                  QString *error);

} // namespace attendance
