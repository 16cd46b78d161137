/*
 * Checks the postal code lookup at three levels: the search on the town name, the address lines
 * built from a found row, and the whole lookup with its pick dialog. Each database test fills the
 * same five places into a database of its own and asks for parts of their names. The lookup blocks
 * while its dialog is open, so the code that works the dialog is queued on a timer before the
 * call. However a lookup ends, the shared query must be closed afterwards and no row may be lost.
 */
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "members/core/PostalLookup.h"
#include "members/ui/TFrmPostFind.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TestAppDir.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace app;
using namespace members;

namespace {
// Zipcode, Sido, Gugun, Dong, Ri, Bunji, iland, abulk
const QList<QStringList> Places{
    {"135-080", "서울", "강남구", "역삼동", "", "", "", ""},
    {"135-081", "서울", "강남구", "역삼1동", "", "", "", ""},
    {"417-913", "인천", "강화군", "삼산면", "매음리", "", "석모도", ""},
    {"463-400", "경기", "성남시 분당구", "삼평동", "", "", "", "판교테크노밸리"},
    {"100-744", "서울", "중구", "태평로1가", "", "31", "", "서울특별시청"},
};

// A failing QVERIFY here leaves this helper only; the calling test is marked as failed but goes
// on.
void fillZipcode(TDm *dm)
{
    QSqlQuery q(dm->Database);
    QVERIFY(q.prepare("INSERT INTO Zipcode (Zipcode, Sido, Gugun, Dong, Ri, Bunji, iland, abulk) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    // Prepared once and run for each place: after exec() the next addBindValue() starts at the
    // first placeholder again. The order of the values in Places must therefore follow the column
    // list.
    for (const QStringList &place : Places) {
        for (const QString &value : place)
            q.addBindValue(value);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
}

// Returns -1 when the count cannot be read, so that a failed query is not taken for an empty
// table.
int zipcodeRows(TDm *dm)
{
    QSqlQuery q("SELECT COUNT(*) FROM Zipcode", dm->Database);
    return q.next() ? q.value(0).toInt() : -1;
}

QStringList dongs(QSqlQueryModel *result)
{
    // QSqlQueryModel loads rows in blocks when the driver cannot tell the result's size, as with
    // SQLite; rowCount() counts only what has been loaded.
    while (result->canFetchMore())
        result->fetchMore();
    QStringList list;
    for (int row = 0; row < result->rowCount(); ++row)
        list << postalRowAt(result, row).Dong;
    return list;
}

// The columns tell a closed query from one without matches: an open query that found nothing still
// has its columns.
bool isClosed(TDm *dm)
{
    return dm->DsAnalyze->rowCount() == 0 && dm->DsAnalyze->columnCount() == 0;
}

// Looks up `text` and acts on the pick dialog once it is up; the action
// closes it. Fails when no dialog comes up.
std::optional<PostalRow> lookUpWith(const QString &text, std::function<void(TFrmPostFind &)> action)
{
    bool shown = false;
    // Queued before the lookup starts, since the dialog's own event loop is what runs it. It
    // captures locals by reference and so must run before this function returns.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<TFrmPostFind *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        action(*dialog);
        // An action that stops early at a failed check never reaches its closing step; without the
        // reject the lookup would wait for ever.
        if (dialog->isVisible()) { // the action failed to close it
            QTest::qFail("the dialog stayed open", __FILE__, __LINE__);
            dialog->reject();
        }
    });
    const std::optional<PostalRow> result = lookUpPostalCode(nullptr, text);
    // If no dialog came up, the timer may still be pending. It is run here, while shown and action
    // still exist.
    QCoreApplication::processEvents();
    if (!shown)
        QTest::qFail("no pick dialog", __FILE__, __LINE__);
    return result;
}
} // namespace

class TestPostalLookup : public QObject
{
    Q_OBJECT
private slots:
    void searchMatchesDongAnywhere_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // The dong may hold the text at any place: at the end, in the middle or at the start. The
        // results are expected in the order of Places.
        QTest::newRow("one syllable inside longer names")
            << "삼" << QStringList{"역삼동", "역삼1동", "삼산면", "삼평동"};
        QTest::newRow("whole name is contained in a longer one")
            << "역삼" << QStringList{"역삼동", "역삼1동"};
        QTest::newRow("digit in the middle") << "로1" << QStringList{"태평로1가"};
        QTest::newRow("% is a wildcard")
            << "%" << QStringList{"역삼동", "역삼1동", "삼산면", "삼평동", "태평로1가"};
        // One character stands between 역 and 동 in 역삼동 but two in 역삼1동, so the second is left out.
        QTest::newRow("_ stands for one character") << "역_동" << QStringList{"역삼동"};
        QTest::newRow("quote is plain text") << "삼'" << QStringList{};
        // Spliced into the statement, this text would empty the table; the row count at the end of
        // the test shows that it was only compared.
        QTest::newRow("SQL in the text is plain text") << "'; DELETE FROM Zipcode; --" << QStringList{};
        QTest::newRow("no such place") << "없는동" << QStringList{};
    }
    void searchMatchesDongAnywhere()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        TestAppDir dir;
        TDm *dm = dir.openDm();
        fillZipcode(dm);
        QString error;
        QVERIFY2(searchPostalCodes(dm->QrAnalyze, text, &error), qPrintable(error));
        QCOMPARE(dongs(dm->DsAnalyze), expected);
        dm->QrAnalyze->close();
        QCOMPARE(zipcodeRows(dm), Places.size());
    }

    void addressTexts_data()
    {
        QTest::addColumn<QStringList>("parts"); // Sido, Gugun, Dong, Ri, iland
        QTest::addColumn<QString>("line1");
        QTest::newRow("all parts") << QStringList{"인천", "강화군", "삼산면", "매음리", "석모도"}
                                   << "인천 강화군 삼산면 매음리 석모도";
        QTest::newRow("empty Ri and iland")
            << QStringList{"서울", "강남구", "역삼동", "", ""} << "서울 강남구 역삼동";
        // A missing part must not leave a double space behind.
        QTest::newRow("empty part in the middle")
            << QStringList{"경기", "", "삼평동", "", "섬"} << "경기 삼평동 섬";
        // Parts are trimmed before the test for emptiness, so the Ri made of two spaces drops out
        // like an empty one.
        QTest::newRow("padded parts")
            << QStringList{"서울 ", " 중구", "태평로1가", "  ", ""} << "서울 중구 태평로1가";
        QTest::newRow("nothing") << QStringList{"", "", "", "", ""} << "";
    }
    void addressTexts()
    {
        QFETCH(QStringList, parts);
        // The middle five values make up the first address line, and the last one becomes the
        // second line unchanged.
        const PostalRow row{"135-080", parts[0], parts[1], parts[2], parts[3], parts[4], "대우빌딩"};
        QTEST(row.addressLine1(), "line1");
        QCOMPARE(row.addressLine2(), "대우빌딩");
        QCOMPARE(row.postalCode(), "135-080");
    }

    void pickDialogShowsTheMatches()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        fillZipcode(dm);
        ScriptedMessages messages;
        // A failed check returns from the lambda only, before the reject at its end; lookUpWith()
        // then closes the dialog.
        const auto chosen = lookUpWith("삼", [](TFrmPostFind &f) {
            QCOMPARE(f.windowTitle(), "우편번호 찾기(선택 후 엔터를 누르세요)");
            // The title bar offers no close button or system menu, so the dialog is left through
            // its own buttons or keys.
            QVERIFY(!(f.windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint)));
            QCOMPARE(f.btnOk->text(), "선택");
            QCOMPARE(f.btnCancel->text(), "취소");
            QAbstractItemModel *model = f.DBGrid->model();
            QCOMPARE(model->rowCount(), 4);
            QStringList headers;
            // Hidden columns are skipped, so the headers are compared as the user sees them, and
            // the hidden ninth column is counted separately.
            for (int c = 0; c < model->columnCount(); ++c)
                if (!f.DBGrid->isColumnHidden(c))
                    headers << model->headerData(c, Qt::Horizontal).toString();
            QCOMPARE(headers, (QStringList{"우편번호", "시도", "시군구", "읍면동", "리", "도서", "번지",
                                           "대량발송처"}));
            QCOMPARE(model->columnCount(), 9); // Num is there, hidden
            QVERIFY(f.DBGrid->editTriggers() == QAbstractItemView::NoEditTriggers);
            // The first match is chosen from the start, so Enter works at once.
            QCOMPARE(f.chosenRow(), 0);
            // Row 2 is the third match, 417-913, the one place with an iland value; finding it in
            // column 5 proves that the data follows the headers.
            QCOMPARE(model->index(2, 5).data().toString(), "석모도"); // 도서 before 번지
            QCOMPARE(model->index(3, 7).data().toString(), "판교테크노밸리");
            f.reject();
        });
        QVERIFY(!chosen);
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(isClosed(dm));
    }

    void choosingReturnsTheRow()
    {
        TestAppDir dir;
        TDm *dm = dir.openDm();
        fillZipcode(dm);
        ScriptedMessages messages;

        // The first row is current when the dialog opens, so two steps down reach the third match,
        // 417-913.
        auto byEnter = lookUpWith("삼", [](TFrmPostFind &f) {
            QTest::keyClick(f.DBGrid, Qt::Key_Down);
            QTest::keyClick(f.DBGrid, Qt::Key_Down);
            QTest::keyClick(f.DBGrid, Qt::Key_Return);
        });
        QVERIFY(byEnter);
        QCOMPARE(byEnter->postalCode(), "417-913");
        QCOMPARE(byEnter->addressLine1(), "인천 강화군 삼산면 매음리 석모도");
        QCOMPARE(byEnter->addressLine2(), "");
        QVERIFY(isClosed(dm));

        auto byDoubleClick = lookUpWith("삼", [](TFrmPostFind &f) {
            // Row 3 is the fourth match, 463-400. The cell is found through visualRect(), so the
            // mouse lands on it whatever the column widths are.
            const QRect cell = f.DBGrid->visualRect(f.DBGrid->model()->index(3, 3));
            // A real double click starts with a click; QTest's double click alone does not.
            QTest::mouseClick(f.DBGrid->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(f.DBGrid->viewport(), Qt::LeftButton, {}, cell.center());
        });
        QVERIFY(byDoubleClick);
        QCOMPARE(byDoubleClick->postalCode(), "463-400");
        QCOMPARE(byDoubleClick->addressLine1(), "경기 성남시 분당구 삼평동");
        QCOMPARE(byDoubleClick->addressLine2(), "판교테크노밸리");

        // One place matches and is already chosen. Its Bunji, 31, appears in neither address line.
        auto byButton = lookUpWith("태평", [](TFrmPostFind &f) { f.btnOk->click(); });
        QVERIFY(byButton);
        QCOMPARE(byButton->Zipcode, "100-744");
        QCOMPARE(byButton->addressLine1(), "서울 중구 태평로1가");
        QCOMPARE(byButton->addressLine2(), "서울특별시청");
        QVERIFY(isClosed(dm));
        QVERIFY(messages.shown.isEmpty());
    }

    void cancellingReturnsNothing_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Esc") << true;
        QTest::newRow("취소") << false;
    }
    void cancellingReturnsNothing()
    {
        QFETCH(bool, byEscape);
        TestAppDir dir;
        TDm *dm = dir.openDm();
        fillZipcode(dm);
        ScriptedMessages messages;
        const auto chosen = lookUpWith("역삼", [byEscape](TFrmPostFind &f) {
            // Moves to the second match first, so that a row is clearly chosen and must still not
            // be returned.
            QTest::keyClick(f.DBGrid, Qt::Key_Down);
            if (byEscape)
                QTest::keyClick(f.DBGrid, Qt::Key_Escape);
            else
                f.btnCancel->click();
        });
        QVERIFY(!chosen);
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(isClosed(dm));
    }

    void noMatchSaysSoWithoutDialog_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("unknown place") << "없는동";
        QTest::newRow("quote") << "'";
        // Spliced into the statement, the condition would always be true and match rows; as plain
        // text it finds nothing.
        QTest::newRow("SQL") << "x' OR '1'='1";
    }
    void noMatchSaysSoWithoutDialog()
    {
        QFETCH(QString, text);
        TestAppDir dir;
        TDm *dm = dir.openDm();
        fillZipcode(dm);
        ScriptedMessages messages;
        bool dialogShown = false;
        // Closes whatever modal window comes up, so that a wrong dialog fails the test instead of
        // blocking it.
        QTimer::singleShot(0, [&] {
            if (QWidget *modal = QApplication::activeModalWidget()) {
                dialogShown = true;
                modal->close();
            }
        });
        QVERIFY(!lookUpPostalCode(nullptr, text));
        // Runs the timer if it is still pending, while dialogShown, which it refers to, is alive.
        QCoreApplication::processEvents();
        QVERIFY(!dialogShown);
        QCOMPARE(messages.shown, QStringList{"자료가 없습니다."});
        QVERIFY(isClosed(dm));
        QCOMPARE(zipcodeRows(dm), Places.size());
    }
};

QTEST_MAIN(TestPostalLookup)
#include "test_postal_lookup.moc"
