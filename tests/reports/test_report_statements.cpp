/*
 * Checks how a report's state (code, period, conditions and sort) becomes an SQL statement with
 * bound values, and that the statement gives the right rows on a real database. Some tests compare
 * the text and bindings alone; others insert rows, run the statement through openStatement and
 * read the result back. The state is built with stateOf and putCondition, and then goes to
 * reportStatement or mailingStatement, whose result countStatement can wrap. Captions, hidden
 * columns and titles are checked along the way, and a last test runs the whole catalogue.
 */
#include "reports/core/ReportQuery.h"

#include "app/core/TDm.h"
#include "tests/support/TestAppDir.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace app;
using namespace reports;

namespace {

// Handed to each statement as the current day, so the results don't depend on the day the tests
// run.
const QDate Today(2024, 5, 10);

QSqlDatabase database()
{
    return QSqlDatabase::database(TDm::ConnectionName);
}

// By default the member takes mail; tests of the mailing lists pass "발송안함" for one who doesn't.
void addMember(const QString &gono, const QString &name, double miPay, const QString &lastDate,
               const QString &post1, const QString &dmyn = "발송함")
{
    QSqlQuery q(database());
    q.prepare("INSERT INTO Gomast (Gono, Name, MiPay, LastDate, Post1, Dmyn, Status) "
              "VALUES (?, ?, ?, ?, ?, ?, 'True')");
    for (const QVariant &v : QVariantList{gono, name, miPay, lastDate, post1, dmyn})
        q.addBindValue(v);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

// The first column of every row the statement gives.
QStringList firstColumn(const ReportStatement &statement)
{
    QSqlQuery q(database());
    QString error;
    // A refused statement gives a marker and not an empty list. Otherwise a test that expects no
    // rows would also pass when the statement failed to run.
    if (!openStatement(q, database(), statement, &error)) {
        qWarning("%s\n%s", qPrintable(statement.sql), qPrintable(error));
        return {"(refused)"};
    }
    QStringList values;
    while (q.next())
        values << q.value(0).toString();
    return values;
}

// Without dates the period stays empty, which is enough for reports that don't ask for one.
ReportState stateOf(int code, const QString &from = {}, const QString &to = {})
{
    ReportState state;
    state.code = code;
    state.startDate = from;
    state.endDate = to;
    return state;
}

} // namespace

class TestReportStatements : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<TestAppDir>();
        QVERIFY(m_dir->openDm());
    }
    void cleanup() { m_dir.reset(); }

    // The base statement of 101 has no WHERE, so its first condition line must open one. That of
    // 102 already has one, so its condition lines all start with AND. The sort comes last in both.
    void conditionLinesFollowTheJoinAndTheSort_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("WHERE-first") << 101
                                     << "SELECT * FROM Gomast\n"
                                        "WHERE (Name >= :cond1Low AND Name <= :cond1High)\n"
                                        "AND (MiPay >= :cond2Low AND MiPay <= :cond2High)\n"
                                        "ORDER BY MiPay DESC";
        QTest::newRow("AND") << 102
                             << "SELECT * FROM Gomast WHERE MiPay > 0\n"
                                "AND (Name >= :cond1Low AND Name <= :cond1High)\n"
                                "AND (MiPay >= :cond2Low AND MiPay <= :cond2High)\n"
                                "ORDER BY MiPay DESC";
    }
    void conditionLinesFollowTheJoinAndTheSort()
    {
        QFETCH(int, code);
        QFETCH(QString, expected);
        ReportState state = stateOf(code);
        // The fields are given in the wrong case on purpose: the statement must spell them as the
        // report's columns do, Name and MiPay. The values need cleaning too: blanks around a text
        // go, and "5,000원" becomes the number 5000.
        putCondition(state.conditions, "성명", "name", ConditionKind::Text, " 김 ", " 박 ");
        putCondition(state.conditions, "미수금액", "MIPAY", ConditionKind::Numeric, "1,000", "5,000원");
        state.orderField = "mipay";
        state.orderDir = "DESC";
        const ReportStatement st = reportStatement(state, Today);
        QCOMPARE(st.sql, expected);
        // Values travel as bindings and never stand in the SQL text. The placeholders are numbered
        // by the condition's place in the list, from 1.
        QCOMPARE(st.bindings.value(":cond1Low"), QVariant("김"));
        QCOMPARE(st.bindings.value(":cond1High"), QVariant("박"));
        QCOMPARE(st.bindings.value(":cond2Low"), QVariant(qlonglong(1000)));
        QCOMPARE(st.bindings.value(":cond2High"), QVariant(qlonglong(5000)));
        // The label shows the cleaned numbers and not the text as it was typed.
        QCOMPARE(state.conditions.at(1).filterLabel(), "(\"1000 <= 조건 <= 5000\")");
    }

    void withoutConditionsOrSortTheBaseStatementRunsAlone()
    {
        // Without conditions and sort nothing may be added to the catalogue's text, not even a
        // line break. The dates given here don't change it either, since they are bound. The daily
        // revenue report is left out of this comparison.
        for (const ReportDef &def : reportCatalogue()) {
            if (def.code == DailyRevenueCode)
                continue;
            const ReportStatement st = reportStatement(stateOf(def.code, "2024-05-01", "2024-05-31"), Today);
            QCOMPARE(st.sql, def.sql);
        }
    }

    void sumReportsIgnoreConditionsAndSort()
    {
        ReportState state = stateOf(106, "2024-05-01", "2024-05-31");
        putCondition(state.conditions, "성명", "Name", ConditionKind::Text, "a", "b");
        state.orderField = "Gono";
        state.orderDir = "ASC";
        const ReportStatement st = reportStatement(state, Today);
        QCOMPARE(st.sql, findReport(106)->sql);
        // The whole map is compared, so a binding left over from the ignored condition would be
        // noticed as well.
        QCOMPARE(st.bindings, (QVariantMap{{":sDate", "2024-05-01"}, {":eDate", "2024-05-31"}}));

        // Report 205 also needs its program, which is bound under this name in addition to the
        // period.
        state.code = 205;
        state.programCode = "P001";
        QCOMPARE(reportStatement(state, Today).bindings.value(":programcode"), QVariant("P001"));
    }

    // The caption is the key, so a list never holds two ranges for one caption. The replaced
    // condition moves to the end: "미수금액" comes to index 0 and "성명" follows with its new range. A
    // caption that is not in the list has index -1.
    void aSecondConditionOnACaptionReplacesTheFirst()
    {
        ReportConditions conditions;
        putCondition(conditions, "성명", "Name", ConditionKind::Text, "가", "나");
        putCondition(conditions, "미수금액", "MiPay", ConditionKind::Numeric, "1", "2");
        putCondition(conditions, "성명", "Name", ConditionKind::Text, "다", "라");
        QCOMPARE(conditions.count(), 2);
        QCOMPARE(conditions.indexOf("미수금액"), 0);
        QCOMPARE(conditions.at(conditions.indexOf("성명")).low, "다");
        conditions.remove("성명");
        QCOMPARE(conditions.indexOf("성명"), -1);
    }

    // The kind decides whether a value is bound as a number or as text. Dates count as text, as
    // they are stored as year-month-day strings, whose alphabetical order is also their order in
    // time.
    void kindsFollowTheFieldType()
    {
        QCOMPARE(conditionKind(QMetaType::Double), ConditionKind::Numeric);
        QCOMPARE(conditionKind(QMetaType::LongLong), ConditionKind::Numeric);
        QCOMPARE(conditionKind(QMetaType::Int), ConditionKind::Numeric);
        QCOMPARE(conditionKind(QMetaType::Bool), ConditionKind::Logical);
        QCOMPARE(conditionKind(QMetaType::QString), ConditionKind::Text);
        QCOMPARE(conditionKind(QMetaType::QDate), ConditionKind::Text);
    }

    // A sort or condition names a column of the result and a direction; nothing
    // else may reach the statement.
    void onlyTheReportsOwnColumnsReachTheStatement_data()
    {
        QTest::addColumn<QString>("conditionField");
        QTest::addColumn<QString>("orderField");
        QTest::addColumn<QString>("orderDir");
        // Each row breaks one part and leaves the others valid or empty, so a refusal can only
        // come from the part it names.
        QTest::newRow("statement in the sort") << "Name"
                                               << "Name; DELETE FROM Gomast"
                                               << "ASC";
        QTest::newRow("statement in the direction") << "Name"
                                                    << "Name"
                                                    << "ASC; DELETE FROM Gomast";
        QTest::newRow("column of another table") << "ProgramName"
                                                 << ""
                                                 << "";
        QTest::newRow("expression as condition") << "1=1 OR Name"
                                                 << ""
                                                 << "";
    }
    void onlyTheReportsOwnColumnsReachTheStatement()
    {
        QFETCH(QString, conditionField);
        QFETCH(QString, orderField);
        QFETCH(QString, orderDir);
        ReportState state = stateOf(101);
        putCondition(state.conditions, "x", conditionField, ConditionKind::Text, "a", "z");
        state.orderField = orderField;
        state.orderDir = orderDir;
        const ReportStatement st = reportStatement(state, Today);
        // A refused state gives no SQL at all, only the reason. openStatement then fails without
        // running anything and hands on that same reason, so a caller needs to look in one place
        // only.
        QVERIFY(st.sql.isEmpty());
        QVERIFY(!st.error.isEmpty());
        QSqlQuery q(database());
        QString error;
        QVERIFY(!openStatement(q, database(), st, &error));
        QCOMPARE(error, st.error);
    }

    void conditionsNarrowTheRowsOnTheDatabase()
    {
        addMember("1", "김철수", 3000, "2024-05-01", "100-001");
        addMember("2", "이영희", 12000, "2024-05-01", "100-002");
        addMember("3", "박민수", 1000, "2024-05-01", "100-003");
        addMember("4", "김영수", 0, "2024-05-01", "100-004");
        ReportState state = stateOf(102);
        // The range 1000 to 5000 includes both ends: it keeps the 3000 and the 1000 and drops the
        // 12000. The member owing 0 is already left out by the report's own WHERE.
        putCondition(state.conditions, "미수금액", "MiPay", ConditionKind::Numeric, "1,000원", "5,000");
        QCOMPARE(firstColumn(reportStatement(state, Today)).size(), 2);

        state.orderField = "MiPay";
        state.orderDir = "DESC";
        QSqlQuery q(database());
        QString error;
        QVERIFY2(openStatement(q, database(), reportStatement(state, Today), &error), qPrintable(error));
        QStringList names;
        // Looking up "name" finds the column Name, because QSqlRecord compares field names without
        // regard to case.
        while (q.next())
            names << q.value(q.record().indexOf("name")).toString();
        QCOMPARE(names, (QStringList{"김철수", "박민수"}));

        // A value without a digit leaves its side of the range open.
        putCondition(state.conditions, "미수금액", "MiPay", ConditionKind::Numeric, "2,000", "끝까지");
        // "끝까지" has no digit, so only the lower limit of 2000 applies. The condition took the
        // place of the earlier one on this caption and the descending sort still holds: 12000
        // comes before 3000.
        QCOMPARE(firstColumn(reportStatement(state, Today)), (QStringList{"2", "1"}));

        // Text conditions compare as text, joined by AND with the others.
        ReportState members = stateOf(101);
        // "힣" is the last of the Hangul syllables in Unicode, so the range from "김" to "김힣" takes
        // in the names that begin with "김". Two members match, and the lower limit of 1 on the
        // amount then leaves out the one who owes nothing.
        putCondition(members.conditions, "성명", "Name", ConditionKind::Text, "김", "김힣");
        putCondition(members.conditions, "미수금액", "MiPay", ConditionKind::Numeric, "1", "");
        QCOMPARE(firstColumn(reportStatement(members, Today)), QStringList{"1"});
        // The count statement gives one row with the number of rows. This "1" is that count; it
        // only happens to look like the member number above.
        QCOMPARE(firstColumn(countStatement(reportStatement(members, Today))), QStringList{"1"});
    }

    void report103ListsMembersAbsentForMoreThanThreeDays()
    {
        addMember("1", "칠일", 0, "2024-05-07", "1");
        addMember("2", "육일", 0, "2024-05-06", "1");
        addMember("3", "오늘", 0, "2024-05-10", "1");
        const ReportStatement st = reportStatement(stateOf(103), Today);
        // The limit is today less three days, 2024-05-10 to 2024-05-07, and the last visit must
        // lie before it. A visit on the 7th itself is therefore not listed, while one on the 6th
        // is.
        QCOMPARE(st.bindings.value(":LastVisit"), QVariant("2024-05-07"));
        QCOMPARE(firstColumn(st), QStringList{"2"});
    }

    void mailingListsKeepMembersWhoTakeMailInPostalOrder()
    {
        addMember("1", "김가", 0, "2024-05-01", "300-001");
        addMember("2", "김나", 0, "2024-05-01", "100-001");
        addMember("3", "김다", 0, "2024-05-01", "200-001", "발송안함");
        addMember("4", "이라", 0, "2024-05-01", "050-001");
        ReportState state = stateOf(101);
        // Leaves out member 4, whose postal code would otherwise come first. Member 3 matches the
        // name but takes no mail, so 2 and 1 remain, in the order 100-001, 300-001.
        putCondition(state.conditions, "성명", "Name", ConditionKind::Text, "김", "김힣");
        const ReportStatement st = mailingStatement(state, Today);
        QVERIFY(st.sql.endsWith(" ORDER BY Post1"));
        QVERIFY(st.sql.contains("AND (Name >= :cond1Low AND Name <= :cond1High)"));
        QCOMPARE(firstColumn(st), (QStringList{"2", "1"}));

        state.orderField = "Name";
        state.orderDir = "DESC";
        QCOMPARE(firstColumn(mailingStatement(state, Today)), (QStringList{"2", "1"}));
        // All four last came on 2024-05-01 and so count as absent, but member 3 takes no mail. The
        // others follow by postal code: 050-001, 100-001, 300-001.
        QCOMPARE(firstColumn(mailingStatement(stateOf(103), Today)), (QStringList{"4", "2", "1"}));
        // A sum report has no list of members to write to, so its mailing statement is empty.
        QVERIFY(mailingStatement(stateOf(106), Today).sql.isEmpty());
    }

    void captionSetsNameAndHideTheResultsFields()
    {
        addMember("1", "김가", 0, "2024-05-01", "1");
        QSqlQuery q(database());
        QString error;
        QVERIFY(openStatement(q, database(), reportStatement(stateOf(101), Today), &error));
        // Keys are lowered on the way in, so the lookups below don't depend on how the database
        // spells a column.
        QHash<QString, ReportColumn> byField;
        for (const ReportColumn &c : reportColumns(101, q.record()))
            byField.insert(c.field.toLower(), c);
        QCOMPARE(byField.value("gono").caption, "회원번호");
        QCOMPARE(byField.value("ybirthday").caption, "올해생일");
        // Hidden columns stay in the list with a mark; they aren't removed, so the columns keep
        // matching the fields of the record.
        QVERIFY(byField.value("memo").hidden);
        QVERIFY(byField.value("no").hidden);
        QVERIFY(!byField.value("name").hidden);
        QVERIFY(byField.value("mipay").numeric);
        // A member number is stored as text and is not numeric, although it consists of digits.
        QVERIFY(!byField.value("gono").numeric);

        // Own captions, matched without regard to case (Handphone / HandPhone).
        const ReportCaptions visits = reportCaptions(402);
        QCOMPARE(visits.captions.value("handphone"), "이동전호");
        QCOMPARE(visits.captions.value("su"), "방문횟수");
        QCOMPARE(reportCaptions(601).captions.value("propaycash"), "등록(현금");
        QCOMPARE(reportCaptions(503).captions.value("gtime"), "시간");
        QVERIFY(reportCaptions(503).hidden.contains("gmonth"));
    }

    // "홀딩 회원 현황": the holds that take in a day of the period, as stored, with their own captions.
    void holdingReportListsHoldsOverlappingThePeriod()
    {
        QSqlQuery q(database());
        // A hold belongs to May if it starts by the 31st and ends on the 1st or later. The first
        // began in April and reaches into May, and the fourth starts on the last day. The third
        // ended the day before the period and the fifth starts the day after it, so both stay out.
        const QList<QStringList> holds{{"00001", "2024-04-25", "2024-05-02"},
                                       {"00002", "2024-05-10", "2024-05-20"},
                                       {"00003", "2024-04-01", "2024-04-30"},
                                       {"00004", "2024-05-31", "2024-06-10"},
                                       {"00005", "2024-06-01", "2024-06-05"}};
        for (const QStringList &hold : holds) {
            // Prepared anew for each hold, so its three values are bound from the first question
            // mark again.
            q.prepare(
                "INSERT INTO Holding (RegistryNo, Gono, Name, ProgramName, HoldStart, HoldEnd, HoldDays, "
                "Reason, EndDateBefore, MadeBy, MadeAt) VALUES (1, ?, '홍길동', '헬스', ?, ?, 8, '출장', "
                "'2024-05-31', '김직원', '2024-04-20 09:30:00')");
            for (const QString &value : hold)
                q.addBindValue(value);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        ReportState state = stateOf(HoldingListCode, "2024-05-01", "2024-05-31");
        QCOMPARE(firstColumn(reportStatement(state, Today)), (QStringList{"00001", "00002", "00004"}));
        state.orderField = "HoldStart";
        state.orderDir = "DESC";
        QCOMPARE(firstColumn(reportStatement(state, Today)), (QStringList{"00004", "00002", "00001"}));
        // Every hold lasts 8 days, so a lower limit of 9 leaves none. The empty list also shows
        // that the statement ran, since a refusal would give the marker.
        putCondition(state.conditions, "일수", "HoldDays", ConditionKind::Numeric, "9", "");
        QCOMPARE(firstColumn(reportStatement(state, Today)), QStringList());

        QString error;
        // A period of a single day, which only the first hold, 2024-04-25 to 2024-05-02, takes in.
        // It leaves one row to compare in full.
        QVERIFY(openStatement(q, database(),
                              reportStatement(stateOf(HoldingListCode, "2024-05-01", "2024-05-01"), Today),
                              &error));
        QStringList captions;
        QStringList row;
        for (const ReportColumn &column : reportColumns(HoldingListCode, q.record()))
            captions << column.caption;
        // The captions need only the record's fields, which are known once the statement has run;
        // the values can be read only after stepping to the first row.
        QVERIFY(q.next());
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i).toString();
        // Names the columns in the order of the result. The registration number and the earlier
        // end date are stored with the hold but don't appear in the report.
        QCOMPARE(captions, (QStringList{"회원번호", "성명", "프로그램명", "홀딩 시작", "홀딩 종료", "일수",
                                        "사유", "처리자", "처리일시"}));
        QCOMPARE(row, (QStringList{"00001", "홍길동", "헬스", "2024-04-25", "2024-05-02", "8", "출장",
                                   "김직원", "2024-04-20 09:30:00"}));
        QVERIFY(!q.next());
        QCOMPARE(reportTitle(stateOf(HoldingListCode)), "홀딩 회원 현황");
    }

    void titlesComeFromTheCatalogue()
    {
        ReportState state = stateOf(205);
        // The title of 205 begins with the program's name, so this has to be set before the title
        // is asked for.
        state.programName = "헬스 3개월";
        QCOMPARE(reportTitle(state), "헬스 3개월 등록 회원 현황");
        QCOMPARE(reportTitle(stateOf(101)), "회원 등록 현황");
        QCOMPARE(reportTitle(stateOf(203)), QString());
    }

    // Every statement runs on the back end, a list report with a condition
    // and a sort on its first shown column.
    void everyReportRunsOnTheDatabase()
    {
        addMember("1", "김가", 100, "2024-05-01", "1");
        for (const ReportDef &def : reportCatalogue()) {
            ReportState state = stateOf(def.code, "2024-01-01", "2024-12-31");
            state.programCode = "0001";
            QSqlQuery q(database());
            QString error;
            if (isListReport(def.code)) {
                // Run once without a condition, just to learn the field's type from the record:
                // the kind of the condition depends on it.
                QVERIFY(openStatement(q, database(), reportStatement(state, Today), &error));
                const QString field = reportFields(def.code).value(1);
                const ConditionKind kind = conditionKind(q.record().field(field).metaType().id());
                const bool numeric = kind == ConditionKind::Numeric;
                // The range is deliberately wide. What counts here is that the database accepts
                // the statement, not which rows come back.
                putCondition(state.conditions, "c", field, kind, numeric ? "0" : "",
                             numeric ? "99999" : "힣");
                state.orderField = field;
                state.orderDir = "asc";
            }
            QVERIFY2(openStatement(q, database(), reportStatement(state, Today), &error),
                     qPrintable(QString::number(def.code) + ": " + error));
            // The count has to work around the condition and the sort too, so it wraps the
            // complete statement.
            QVERIFY2(openStatement(q, database(), countStatement(reportStatement(state, Today)), &error),
                     qPrintable(QString::number(def.code) + ": " + error));
            // Only reports with a mailing statement of their own are tried, as for the others
            // there is nothing to run.
            if (!def.mailingSql.isEmpty())
                QVERIFY2(openStatement(q, database(), mailingStatement(state, Today), &error),
                         qPrintable(QString::number(def.code) + ": " + error));
        }
    }

private:
    std::unique_ptr<TestAppDir> m_dir;
};

QTEST_GUILESS_MAIN(TestReportStatements)
#include "test_report_statements.moc"
