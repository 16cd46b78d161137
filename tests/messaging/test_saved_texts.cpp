/*
 * Checks that SMS texts saved under a theme number can be listed by theme and deleted, and that
 * storage failures come back as false with a message. Each test opens its own TestAppDir, writes
 * through free functions that take the connection name, and reads back through QrSms, whose model
 * the helpers turn into a map from number to text.
 */
#include "messaging/core/SavedTexts.h"

#include "app/core/FreeQuery.h"
#include "app/core/TDm.h"
#include "tests/support/TestAppDir.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace app;
using namespace messaging;

namespace {

const QString Connection = TDm::ConnectionName;

// The listed texts by their number, read through the grid's model.
QMap<qint64, QString> listed(FreeQuery &query)
{
    QMap<qint64, QString> texts;
    QSqlQueryModel *model = query.model();
    for (int row = 0; row < model->rowCount(); ++row)
        texts.insert(model->data(model->index(row, 0)).toLongLong(),
                     model->data(model->index(row, 1)).toString());
    return texts;
}

QMap<qint64, QString> listedTheme(FreeQuery &query, int theme)
{
    QString error;
    if (!LoadSavedTexts(query, theme, &error))
        qWarning() << error;
    return listed(query);
}

} // namespace

class TestSavedTexts : public QObject
{
    Q_OBJECT
private slots:
    void saveListByThemeAndDelete();
    void storageErrorsComeBackAsText();
};

void TestSavedTexts::saveListByThemeAndDelete()
{
    TestAppDir dir;
    TDm *dm = dir.openDm();
    QVERIFY(dm);
    QString error;
    // Quotes and dashes like these would end or cut short a statement built by pasting the text
    // in, so the text must come back exactly as given, doubled quote included.
    const QString love = "사랑해요 ♡.♡ 'O''Neil'; --";
    QVERIFY2(saveSmsText(Connection, 1, love, &error), qPrintable(error));
    QVERIFY2(saveSmsText(Connection, 1, "우정", &error), qPrintable(error));
    QVERIFY2(saveSmsText(Connection, 3, "생일 축하합니다", &error), qPrintable(error));

    // Theme 0 lists all themes: two texts under 1 and one under 3 give 3.
    const QMap<qint64, QString> all = listedTheme(*dm->QrSms, 0);
    QCOMPARE(all.size(), 3);
    const QMap<qint64, QString> friends = listedTheme(*dm->QrSms, 1);
    QCOMPARE(friends.values().size(), 2);
    QVERIFY(friends.values().contains(love));
    QVERIFY(friends.values().contains("우정"));
    QCOMPARE(listedTheme(*dm->QrSms, 3).values(), QStringList{"생일 축하합니다"});
    QVERIFY(listedTheme(*dm->QrSms, 7).isEmpty());
    // Theme 7 was loaded last, so the column header is there even with no rows.
    QCOMPARE(dm->QrSms->model()->headerData(1, Qt::Horizontal).toString().toLower(), "atext");

    // The number to delete comes from the listing, by looking the text up backwards.
    QVERIFY2(deleteSavedText(Connection, friends.key(love), &error), qPrintable(error));

    QCOMPARE(listedTheme(*dm->QrSms, 1).values(), QStringList{"우정"});
    QCOMPARE(listedTheme(*dm->QrSms, 0).size(), 2);
}

void TestSavedTexts::storageErrorsComeBackAsText()
{
    TestAppDir dir;
    TDm *dm = dir.openDm();
    QVERIFY(dm);
    QSqlQuery drop(QSqlDatabase::database(Connection));
    // Without its table, saving, deleting and loading must each fail.
    QVERIFY(drop.exec("DROP TABLE Emoticon"));

    QString error;
    QVERIFY(!saveSmsText(Connection, 1, "안녕하세요", &error));
    QVERIFY(error.contains("emoticon", Qt::CaseInsensitive));
    // Emptied so that the message of the previous failure can't satisfy the next check.
    error.clear();
    QVERIFY(!deleteSavedText(Connection, 1, &error));
    QVERIFY(!error.isEmpty());
    error.clear();
    QVERIFY(!LoadSavedTexts(*dm->QrSms, 2, &error));
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestSavedTexts)
#include "test_saved_texts.moc"
