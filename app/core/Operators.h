#pragma once

#include "app/core/Session.h"

#include <QString>

namespace app {

class DataTable;

inline const QString MasterOperator = QStringLiteral("마스터");

// Passwords are kept only as salted Argon2id hashes; an empty password stays empty.
QString hashPassword(const QString &password);
bool verifyPassword(const QString &stored, const QString &typed);

// The first-run operator's password: "Install" / "InitialPassword" of Kinetrum.ini, "1234" when unset.
QString initialPassword();
// Appends "마스터" when there is no operator at all; true when it did.
bool ensureFirstOperator(DataTable *userList, QString *error);

enum class LoginResult
{
    Ok,
    UnknownUser,
    WrongPassword,
    Failed
};
// On Ok the operator's level is returned in *level.
LoginResult checkLogin(const QString &connectionName, const QString &name, const QString &password,
                       QString *level, QString *error = nullptr);

// The operator list's rules by the logged-in level.
struct OperatorEdit
{
    bool allowed = false;
    QString refusal; // the message when not allowed
    bool nameEnabled = true;
    bool levelEnabled = true;
};
QString addOperatorRefusal(const QString &logonLevel); // empty when allowed
OperatorEdit editOperatorRule(const QString &logonLevel, const QString &logonName, const QString &rowName);
enum class DeleteVerdict
{
    Ask,
    RefuseMaster,
    RefuseLevel
};
DeleteVerdict deleteOperatorRule(const QString &logonLevel, const QString &rowName);

// "마스터" belongs to the first-run operator alone. Empty when a row whose stored name is
// storedName (empty for a new row) may be called newName; otherwise the refusal.
QString operatorNameRefusal(const QString &storedName, const QString &newName);

enum class PasswordEntry
{
    SetNew,
    KeepOld,
    Mismatch
};
PasswordEntry passwordEntryRule(const QString &password, const QString &confirmation);

// Whether the restricted main-menu items are enabled for a level; unchanged for an unknown level.
bool restrictedItemsEnabled(const QString &logonLevel, bool current);

} // namespace app
