#include "sales/core/CodeNumbering.h"

#include "app/core/DataTable.h"
#include "app/core/SqlStatement.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using namespace app;

namespace sales {

namespace {
constexpr int LastCode = 9999;
// Desks adding at the same moment each take one code; five tries outlast any front desk's pace.
constexpr int PostAttempts = 5;

// Asked of the database rather than the table object, whose rows and order may be older.
QString nextStoredCode(const DataTable &table, const QString &codeField, Numbering numbering, QString *error)
{
    const QString order = numbering == Numbering::AfterHighest ? codeField : table.def().keyField();
    QSqlQuery q(QSqlDatabase::database(table.connectionName(), false));
    q.setForwardOnly(true);
    if (!runStatement(
            q,
            QString("SELECT %1 FROM %2 ORDER BY %3 DESC LIMIT 1")
                .arg(Schema::sqlName(codeField), Schema::sqlName(table.def().name), Schema::sqlName(order)),
            {}, error))
        return {};
    return nextCode(q.next() ? q.value(0).toString() : QString(), error);
}

// Whether a stored row has the code of the row being added: its post failed on the unique index.
// A look that fails says no, and the post's own failure is reported.
bool codeTaken(const DataTable &table, const QString &codeField)
{
    QSqlQuery q(QSqlDatabase::database(table.connectionName(), false));
    q.setForwardOnly(true);
    return runStatement(q,
                        QString("SELECT 1 FROM %1 WHERE %2 = ?")
                            .arg(Schema::sqlName(table.def().name), Schema::sqlName(codeField)),
                        {table.value(codeField)}) &&
           q.next();
}
} // namespace

QString nextCode(const QString &reference, QString *error)
{
    const QString code = reference.trimmed();
    int number = 0;
    if (!code.isEmpty()) {
        bool ok = false;
        number = code.toInt(&ok);
        if (!ok || number < 0) {
            *error =
                QString("마지막 코드 \"%1\"이(가) 숫자가 아니어서 새 코드를 정할 수 없습니다.").arg(code);
            return {};
        }
    }
    if (number >= LastCode) {
        *error = "코드는 네 자리(9999)까지만 쓸 수 있어 더 이상 추가할 수 없습니다.";
        return {};
    }
    return QString("%1").arg(number + 1, 4, 10, QChar('0'));
}

QString nextCodeAfterLastRow(const DataTable &table, const QString &codeField, QString *error)
{
    return nextStoredCode(table, codeField, Numbering::AfterLastRow, error);
}

QString nextCodeAfterHighest(DataTable *table, const QString &indexName, const QString &codeField,
                             QString *error)
{
    if (!table->setIndexName(indexName)) {
        *error = table->lastError();
        return {};
    }
    return nextStoredCode(*table, codeField, Numbering::AfterHighest, error);
}

bool postNumbered(DataTable *table, const QString &codeField, Numbering numbering, QString *error)
{
    const bool adding = table->state() == DataTable::State::Insert;
    for (int attempt = 1;; ++attempt) {
        if (table->post())
            return true;
        *error = table->lastError();
        // A failed post leaves only the table's text, so a collision is recognised by the code now stored.
        if (!adding || attempt == PostAttempts || !codeTaken(*table, codeField))
            return false;
        const QString code = nextStoredCode(*table, codeField, numbering, error);
        if (code.isEmpty())
            return false;
        if (!table->setValue(codeField, code)) {
            *error = table->lastError();
            return false;
        }
    }
}

} // namespace sales
