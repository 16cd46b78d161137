#pragma once

#include "tests/support/ReaderConnection.h"
#include "tests/support/TestAppDir.h"

#include <QDateTime>
#include <QVariantMap>

#include <optional>

namespace app {
class TDm;
}

// A club folder with the data module open, for the money actions of the desk.
// Everything is read back through a second connection, so what a test sees
// was committed to the file.
class DeskFixture
{
public:
    static const QDate Today;   // 2024-03-15, a Friday
    static const QDateTime Now; // 09:00 that day

    bool open();
    app::TDm *dm = nullptr;

    // A member with every total 0 and `fields` over them, shown at the desk.
    bool addMember(const QString &gono, const QVariantMap &fields = {});
    // Rows written as another program would, then shown by the table objects.
    bool insert(const QString &table, const QVariantMap &fields);
    // A statement of another desk, on a connection of its own.
    void otherDesk(const QString &sql) const { m_disk->exec(sql); }
    // Makes the database refuse every change of a member, so the action fails at its last step.
    bool refuseMemberChanges(bool refuse) const;

    QVariant member(const QString &field, const QString &gono = "00001") const;
    QVariant scalar(const QString &sql) const { return m_disk->scalar(sql); }
    QStringList column(const QString &sql) const { return m_disk->column(sql); }
    int count(const QString &table) const { return m_disk->count(table); }

private:
    bool exec(const QString &sql, const QVariantList &values = {});
    TestAppDir m_dir;
    std::optional<ReaderConnection> m_disk;
};
