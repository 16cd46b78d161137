/*
 * Gives sales tests an open data module and a second connection to the same data folder. Test rows
 * go in by plain SQL on the module's connection, after which its tables are refreshed to show
 * them, while member values are read back through the second connection. open() has to succeed
 * first, because it sets both dm and m_disk.
 */
#include "DeskFixture.h"

#include "app/core/Schema.h"
#include "app/core/TDm.h"
#include "tests/support/Refusal.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

using namespace app;

const QDate DeskFixture::Today(2024, 3, 15);
const QDateTime DeskFixture::Now(DeskFixture::Today, QTime(9, 0));

bool DeskFixture::open()
{
    dm = m_dir.openDm();
    if (!dm)
        return false;
    m_disk.emplace(m_dir.dataDir());
    return true;
}

bool DeskFixture::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(dm->Database);
    q.prepare(sql);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (q.exec())
        return true;
    qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return false;
}

bool DeskFixture::insert(const QString &table, const QVariantMap &fields)
{
    // One ? per field. QMap returns keys() and values() in the same key order, so the bound values
    // line up with the column names.
    QStringList marks(fields.size(), "?");
    if (!exec(QString("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(Schema::sqlName(table), fields.keys().join(", "), marks.join(", ")),
              fields.values()))
        return false;
    // The refreshes need not keep the cursor, so the shown member's number is kept and located
    // again; when it is null there is nothing to go back to.
    const QVariant shown = dm->DbGomast->value("Gono");
    for (DataTable *t : dm->tables())
        if (!t->refresh())
            return false;
    return shown.isNull() || dm->DbGomast->locate("Gono", shown);
}

bool DeskFixture::addMember(const QString &gono, const QVariantMap &fields)
{
    QVariantMap row{{"Gono", gono},      {"Name", "회원" + gono}, {"Gubun", "기간회원"}, {"OutPay", 0},
                    {"MiPay", 0},        {"BonusJanPay", 0},      {"Outcount", 0},       {"Jancount", 0},
                    {"Status", "False"}, {"Incount", 0}};
    // Inserting a map replaces the keys already there, so a caller's MiPay of 20000 wins over the
    // 0 above.
    row.insert(fields);
    return insert("Gomast", row) && dm->DbGomast->locate("Gono", gono);
}

bool DeskFixture::refuseMemberChanges(bool refuse) const
{
    const QSqlDatabase db = m_disk->db();
    return refuse ? refuseWrites(db, "refuse", "UPDATE", "Gomast", "refused")
                  : allowWrites(db, "refuse", "Gomast");
}

QVariant DeskFixture::member(const QString &field, const QString &gono) const
{
    return m_disk->scalar(
        QString("SELECT %1 FROM Gomast WHERE Gono = '%2'").arg(Schema::sqlName(field), gono));
}
