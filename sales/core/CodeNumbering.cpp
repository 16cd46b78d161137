#include "sales/core/CodeNumbering.h"

#include "app/core/DataTable.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace app;

namespace sales {

namespace {
constexpr int LastCode = 9999;
}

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
    // Asked of the file rather than the table object, whose order a screen may have changed.
    QSqlQuery q(QSqlDatabase::database(table.connectionName(), false));
    q.setForwardOnly(true);
    if (!q.exec(QString("SELECT %1 FROM %2 ORDER BY %3 DESC LIMIT 1")
                    .arg(Schema::sqlName(codeField), Schema::sqlName(table.def().name),
                         Schema::sqlName(table.def().keyField())))) {
        *error = q.lastError().text();
        return {};
    }
    return nextCode(q.next() ? q.value(0).toString() : QString(), error);
}

QString nextCodeAfterHighest(DataTable *table, const QString &indexName, const QString &codeField,
                             QString *error)
{
    if (!table->setIndexName(indexName)) {
        *error = table->lastError();
        return {};
    }
    if (table->isEmpty())
        return nextCode({}, error);
    table->last();
    return nextCode(table->text(codeField), error);
}

} // namespace sales
