/*
 * Holds the fixed lists of the generated club and writes them to their tables. The code lists are
 * the base: program() copies both code and text from them into each ProgramItem, so a program row
 * always agrees with the code tables. The list accessors hand out the same data that write()
 * stores, which lets other generators refer to programs, trainers and goods by values that exist
 * in the database. write() fills one table after another and stops with the error text when one
 * fails.
 */
#include "bench/generator/Catalogue.h"

#include "bench/generator/BulkInsert.h"
#include "bench/generator/People.h"

namespace {
struct Code
{
    QString code, value;
};
// programs() picks from these lists by position, so inserting or reordering entries changes what
// the programs are; add new ones at the end.
const QList<Code> Gubuns = {
    {"0001", "헬스"}, {"0002", "GX"}, {"0003", "요가"}, {"0004", "필라테스"}, {"0005", "스피닝"}};
const QList<Code> Weeks = {{"0001", "매일"}, {"0002", "월~금"}, {"0003", "월수금"}, {"0004", "화목토"}};
// Lengths in months, kept as text to share the Code type; timeCode() and insertCodes() turn them
// back into numbers.
const QList<Code> Times = {{"0001", "1"}, {"0002", "3"}, {"0003", "6"}, {"0004", "12"}};
const QList<Code> Daesangs = {{"0001", "성인"}, {"0002", "학생"}, {"0003", "경로"}};

// Finds the code by length: 6 months gives "0003". A length not in Times gives an empty code, so a
// program with a new length needs an entry there first.
QString timeCode(int months)
{
    for (const Code &c : Times)
        if (c.value.toInt() == months)
            return c.code;
    return {};
}

// Builds the code by padding the number to four digits, 7 becoming "0007", and the name from kind,
// length and audience. Adults, code "0001", are left out of the name: program 1 is "헬스 1개월", while
// program 5, for students, is "헬스 1개월 학생".
ProgramItem program(int number, const Code &gubun, const Code &week, int months, const Code &daesang, int pay)
{
    // Filled by position, so the order here must follow the fields of ProgramItem. Many neighbours
    // are strings, and the compiler would not notice two of them swapped.
    return {QString("%1").arg(number, 4, 10, QChar('0')),
            QString("%1 %2개월%3")
                .arg(gubun.value)
                .arg(months)
                .arg(daesang.code == "0001" ? "" : " " + daesang.value),
            gubun.code,
            gubun.value,
            week.code,
            week.value,
            timeCode(months),
            months,
            daesang.code,
            daesang.value,
            pay};
}

// Shared by the four code tables, which differ only in their names. ProgramTime is the one value
// column bound as an integer; the others go in as text. The results of add() can be ignored
// because the error stays in the insert and is returned at the end.
QString insertCodes(const QString &connection, const QString &table, const QString &codeField,
                    const QString &valueField, const QList<Code> &codes)
{
    BulkInsert insert(connection, table, {codeField, valueField});
    for (const Code &c : codes)
        insert.add({c.code, valueField == "ProgramTime" ? QVariant(c.value.toInt()) : QVariant(c.value)});
    insert.finish();
    return insert.error();
}
} // namespace

// Built once on the first call and handed out by reference, so callers may hold on to an item for
// as long as the program runs.
const QList<ProgramItem> &Catalogue::programs()
{
    static const QList<ProgramItem> all = {
        program(1, Gubuns[0], Weeks[0], 1, Daesangs[0], 70000),
        program(2, Gubuns[0], Weeks[0], 3, Daesangs[0], 180000),
        program(3, Gubuns[0], Weeks[0], 6, Daesangs[0], 330000),
        program(4, Gubuns[0], Weeks[0], 12, Daesangs[0], 600000),
        program(5, Gubuns[0], Weeks[0], 1, Daesangs[1], 50000),
        program(6, Gubuns[0], Weeks[0], 3, Daesangs[2], 120000),
        program(7, Gubuns[1], Weeks[1], 1, Daesangs[0], 80000),
        program(8, Gubuns[2], Weeks[2], 1, Daesangs[0], 90000),
        program(9, Gubuns[2], Weeks[2], 3, Daesangs[0], 250000),
        program(10, Gubuns[3], Weeks[3], 1, Daesangs[0], 150000),
        program(11, Gubuns[3], Weeks[3], 3, Daesangs[0], 420000),
        program(12, Gubuns[4], Weeks[1], 1, Daesangs[0], 60000),
    };
    return all;
}

const QList<Trainer> &Catalogue::trainers()
{
    static const QList<Trainer> all = {{"0001", "김태훈"}, {"0002", "이수진"}, {"0003", "박준호"},
                                       {"0004", "최민아"}, {"0005", "정우성"}, {"0006", "한지은"}};
    return all;
}

const QList<Goods> &Catalogue::goods()
{
    static const QList<Goods> all = {
        {"0001", "생수", 1000},      {"0002", "이온음료", 2000},     {"0003", "단백질 음료", 3500},
        {"0004", "프로틴바", 2500},  {"0005", "수건", 3000},         {"0006", "스포츠양말", 5000},
        {"0007", "헬스장갑", 15000}, {"0008", "자물쇠", 8000},       {"0009", "요가매트", 30000},
        {"0010", "보충제", 45000},   {"0011", "운동복 상의", 25000}, {"0012", "운동복 하의", 25000}};
    return all;
}

QString Catalogue::write(const QString &connection)
{
    // The braces run all four inserts, left to right, before the loop looks at the first error.
    // Each has finished its transaction by then, so a failure in one table does not undo the
    // others.
    for (const QString &error : {insertCodes(connection, "Gubun", "GubunCode", "Gubun", Gubuns),
                                 insertCodes(connection, "Week", "WeekCode", "Week", Weeks),
                                 insertCodes(connection, "ProramTime", "TimeCode", "ProgramTime", Times),
                                 insertCodes(connection, "Daesang", "DaesangCode", "Daesang", Daesangs)})
        if (!error.isEmpty())
            return error;

    // One insert at a time: each holds the connection's transaction until it finishes.
    BulkInsert programRows(connection, "Program",
                           {"ProgramCode", "ProgramName", "GubunCode", "Gubun", "WeekCode", "Week",
                            "TimeCode", "ProgramTime", "DaesangCode", "Daesang", "Pay"});
    // Fewer rows than one full batch, so they only queue up here; the database sees them in
    // finish(), whose result is the one to check.
    for (const ProgramItem &p : programs())
        programRows.add({p.code, p.name, p.gubunCode, p.gubun, p.weekCode, p.week, p.timeCode, p.months,
                         p.daesangCode, p.daesang, p.pay});
    if (!programRows.finish())
        return programRows.error();

    BulkInsert tickets(connection, "Program2", {"ProgramCode", "ProgramName", "Pay"});
    tickets.add({"0001", "일일입장 성인", 10000});
    tickets.add({"0002", "일일입장 학생", 7000});
    if (!tickets.finish())
        return tickets.error();

    BulkInsert trainerRows(connection, "DamDang", {"DamdangNo", "DamdangName", "Tel1"});
    // A constant seed, so the phone numbers do not depend on the time of the run.
    Random random(7);
    for (const Trainer &t : trainers())
        trainerRows.add({t.code, t.name, makeHandPhone(random)});
    if (!trainerRows.finish())
        return trainerRows.error();

    // writeLedger multiplies these prices by the quantity sold, so they are plain whole amounts.
    BulkInsert goodsRows(connection, "SangMast", {"SangCode", "SangPumName", "Pay"});
    for (const Goods &g : goods())
        goodsRows.add({g.code, g.name, g.pay});
    if (!goodsRows.finish())
        return goodsRows.error();
    return {};
}
