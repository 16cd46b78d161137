/*
 * Covers operators' password hashing, the login check and the rules on who may change which
 * operator. hashPassword() makes the string verifyPassword() checks; ensureFirstOperator() stores
 * one in the first row, and checkLogin() tests against the stored one and hands back the level.
 * The rule functions touch no data: they turn levels, names or typed passwords into a verdict that
 * the caller has to act on.
 */
#include "app/core/Operators.h"

#include "app/core/AppFolders.h"
#include "app/core/DataTable.h"
#include "app/core/IniFile.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <sodium.h>

namespace app {

namespace {
const QString NoPermission =
    QStringLiteral("사용할 권한이 없습니다.\r\r기능제한이 없는 관리자만 허용되는 기능입니다.");

bool sodiumReady()
{
    // The static is set once, so a failed start is not tried again. sodium_init() returns 1 when
    // already initialised, hence >= 0.
    static const bool ready = sodium_init() >= 0;
    return ready;
}
} // namespace

QString hashPassword(const QString &password)
{
    // An empty result stands for an empty password as well as for a failure; a caller that must
    // tell them apart has to check the password first.
    if (password.isEmpty() || !sodiumReady())
        return {};
    const QByteArray bytes = password.toUtf8();
    // The string holds the salt and cost settings beside the hash, so verifyPassword() needs
    // nothing else stored.
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, bytes.constData(), bytes.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(hash);
}

bool verifyPassword(const QString &stored, const QString &typed)
{
    if (stored.isEmpty())
        return typed.isEmpty();
    if (!sodiumReady())
        return false;
    const QByteArray hash = stored.toLatin1();
    const QByteArray bytes = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), bytes.constData(), bytes.size()) == 0;
}

QString initialPassword()
{
    const IniFile ini(AppFolders::settingsPath());
    const QString value = ini.readString("Install", "InitialPassword");
    return value.isEmpty() ? QStringLiteral("1234") : value;
}

bool ensureFirstOperator(DataTable *userList, QString *error)
{
    // False with *error untouched: the caller must look at *error to tell this from a failure.
    if (!userList->isEmpty())
        return false;
    // initialPassword() does not return an empty string, so an empty hash here means hashing
    // failed. Hashing before append() leaves no row to undo.
    const QString hash = hashPassword(initialPassword());
    if (hash.isEmpty()) {
        *error = QStringLiteral("비밀번호를 암호화할 수 없습니다.");
        return false;
    }
    if (!userList->append() || !userList->setValue("dName", MasterOperator) ||
        !userList->setValue("Level", Level::Unrestricted) || !userList->setValue("Passwd", hash) ||
        !userList->post()) {
        *error = userList->lastError();
        userList->cancel();
        return false;
    }
    return true;
}

LoginResult checkLogin(const QString &connectionName, const QString &name, const QString &password,
                       QString *level, QString *error)
{
    // The false keeps database() from opening the connection; unless it is open already, exec()
    // fails and the result is Failed.
    QSqlQuery q(QSqlDatabase::database(connectionName, false));
    // When names repeat, the row with the lowest Num decides, even if the password fits another.
    q.prepare("SELECT Passwd, Level FROM UserList WHERE lower(dName) = lower(?) ORDER BY Num LIMIT 1");
    q.addBindValue(name);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return LoginResult::Failed;
    }
    if (!q.next())
        return LoginResult::UnknownUser;
    if (!verifyPassword(q.value(0).toString(), password))
        return LoginResult::WrongPassword;
    *level = q.value(1).toString();
    return LoginResult::Ok;
}

QString addOperatorRefusal(const QString &logonLevel)
{
    return logonLevel == Level::Unrestricted ? QString() : NoPermission;
}

OperatorEdit editOperatorRule(const QString &logonLevel, const QString &logonName, const QString &rowName)
{
    OperatorEdit rule;
    if (logonLevel != Level::Unrestricted) {
        if (rowName != logonName) {
            rule.refusal = QStringLiteral("사용할 권한이 없습니다.\r\r본인의 정보만 수정이 가능합니다.");
            return rule;
        }
        rule.allowed = true;
        // Editing one's own row must not become a way to raise one's own level.
        rule.levelEnabled = false;
        return rule;
    }
    rule.allowed = true;
    if (rowName == MasterOperator)
        rule.nameEnabled = rule.levelEnabled = false;
    return rule;
}

DeleteVerdict deleteOperatorRule(const QString &logonLevel, const QString &rowName)
{
    // Tested before the level, so an unrestricted operator gets RefuseMaster too.
    if (rowName == MasterOperator)
        return DeleteVerdict::RefuseMaster;
    return logonLevel == Level::Unrestricted ? DeleteVerdict::Ask : DeleteVerdict::RefuseLevel;
}

// The new name is trimmed before comparing, so adding blanks around the reserved name does not
// make it acceptable.
QString operatorNameRefusal(const QString &storedName, const QString &newName)
{
    // A second "마스터" could never be deleted, and the login would always find the first one.
    if (newName.trimmed() != MasterOperator || storedName == MasterOperator)
        return {};
    return QStringLiteral("\"마스터\"는 기본 관리자만 쓸 수 있는 이름입니다.\r\r다른 성명을 입력하세요.");
}

PasswordEntry passwordEntryRule(const QString &password, const QString &confirmation)
{
    // Comparing first makes a password typed in one box alone a mismatch; two empty boxes keep the
    // old password.
    if (password != confirmation)
        return PasswordEntry::Mismatch;
    return password.isEmpty() ? PasswordEntry::KeepOld : PasswordEntry::SetNew;
}

bool restrictedItemsEnabled(const QString &logonLevel, bool current)
{
    if (logonLevel == Level::Restricted)
        return false;
    if (logonLevel == Level::Unrestricted)
        return true;
    return current;
}

} // namespace app
