/*
 * Forms four-digit account codes from typed text or from the last code of a list, and adds and
 * saves rows of Gaejung. Appending refreshes the table, derives the next code from its last row,
 * checks that code against the database and fills in a new row, which stays unposted until the
 * save. On failure *error holds the reason for the user.
 */
#include "cashbook/core/AccountCodes.h"

#include "app/core/DataTable.h"
#include "app/core/SqlStatement.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace app;

namespace cashbook {

namespace {

constexpr int LastCode = 9999;

// Pads to at least four digits and cuts nothing: 7 becomes "0007", 12345 stays "12345".
QString formatted(qint64 number)
{
    return QString("%1").arg(number, 4, 10, QChar('0'));
}

bool codeStored(const DataTable &codes, const QString &code)
{
    QSqlQuery q(QSqlDatabase::database(codes.connectionName(), false));
    q.setForwardOnly(true);
    return runStatement(q, "SELECT 1 FROM Gaejung WHERE GaejungCode = ?", {code}) && q.next();
}

} // namespace

std::optional<QString> typedAccountCode(const QString &text)
{
    // Nine digits at most keep the conversion below within qint64. Empty text, a sign or an inner
    // blank does not match.
    static const QRegularExpression digits("^\\d{1,9}$");
    const QString typed = text.trimmed();
    if (!digits.match(typed).hasMatch())
        return std::nullopt;
    return formatted(typed.toLongLong());
}

int rowOfCodeAtOrAbove(const DataTable &codes, const QString &code)
{
    const int field = codes.fieldIndex("GaejungCode");
    const int rows = codes.recordCount();
    // Compared as text, which agrees with numeric order while codes have one width: "0009" is
    // below "0010".
    for (int row = 0; row < rows; ++row)
        if (codes.valueAt(row, field).toString() >= code)
            return row;
    return rows - 1;
}

QString nextAccountCode(const std::optional<QString> &lastCode, QString *error)
{
    if (!lastCode)
        return formatted(1);
    const std::optional<QString> last = typedAccountCode(*lastCode);
    if (!last) {
        *error = QString("마지막 계정코드 \"%1\"이(가) 숫자가 아니어서 새 코드를 정할 수 없습니다.")
                     .arg(*lastCode);
        return {};
    }
    const qint64 number = last->toLongLong();
    // "9998" still yields "9999"; from there on another code would need a fifth digit.
    if (number >= LastCode) {
        *error = "계정코드는 네 자리(9999)까지만 쓸 수 있어 더 이상 추가할 수 없습니다.";
        return {};
    }
    return formatted(number + 1);
}

bool appendAccountCode(DataTable *codes, QString *error)
{
    if (!codes->refresh()) {
        *error = codes->lastError();
        return false;
    }
    std::optional<QString> lastCode;
    if (!codes->isEmpty()) {
        codes->last();
        lastCode = codes->text("GaejungCode");
    }
    const QString code = nextAccountCode(lastCode, error);
    if (code.isEmpty())
        return false;
    // In order of entry the last row need not hold the highest code.
    if (codeStored(*codes, code)) {
        *error = QString("새 계정코드 %1은(는) 이미 등록되어 있어 추가할 수 없습니다.").arg(code);
        return false;
    }
    if (codes->append() && codes->setValue("GaejungCode", code))
        return true;
    *error = codes->lastError();
    // Drops the row begun by append(), so a failed setValue() leaves no half-made insert; the
    // error text is copied first.
    codes->cancel();
    return false;
}

bool saveAccountCode(DataTable *codes, QString *error)
{
    // Noted before post(), which may change the state.
    const bool adding = codes->state() == DataTable::State::Insert;
    if (codes->post())
        return true;
    const QString code = codes->text("GaejungCode");
    // A failed post leaves only the table's text: a collision shows as the code now stored.
    *error = adding && codeStored(*codes, code)
                 ? QString("계정코드 %1은(는) 다른 자리에서 먼저 등록했습니다. 취소한 뒤 다시 추가하세요.")
                       .arg(code)
                 : codes->lastError();
    return false;
}

} // namespace cashbook
