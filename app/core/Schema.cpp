/*
 * Holds the list of the program's tables and turns its entries into SQL for either back end. Short
 * helper functions build the field and index entries, buildTables puts them together once, and
 * Schema::tables keeps that list for the life of the program. Look-ups by name go through it and
 * ignore letter case. The SQL builders return text and run nothing; a table's indexes are separate
 * statements, to be run after its CREATE TABLE. The indexes also shape the columns: a text field
 * named in a case-insensitive index gets a different column type.
 */
#include "app/core/Schema.h"

#include "app/core/SqlDialect.h"

#include <QStringList>

namespace app {

namespace {

// The key column, kept out of sight. keyField finds it by its AutoInc type, so its name is free:
// "No" in most tables, "Num" in a few.
FieldDef A(const QString &name)
{
    return {name, FieldType::AutoInc, 0, QString(), true};
}
// The width counts characters. An empty label has to be written as {} when Hidden follows, since
// the arguments go by position.
FieldDef T(const QString &name, int width, const QString &label = {}, bool hidden = false)
{
    return {name, FieldType::Text, width, label, hidden};
}
FieldDef N(const QString &name, const QString &label = {}, bool hidden = false)
{
    return {name, FieldType::Number, 0, label, hidden};
}
FieldDef I(const QString &name, const QString &label = {}, bool hidden = false)
{
    return {name, FieldType::Integer, 0, label, hidden};
}
// Takes no hidden argument, unlike its neighbours: a logical field made here is visible.
FieldDef L(const QString &name, const QString &label = {})
{
    return {name, FieldType::Logical, 0, label, false};
}
FieldDef M(const QString &name, const QString &label = {}, bool hidden = false)
{
    return {name, FieldType::Memo, 0, label, hidden};
}
constexpr bool Hidden = true;

// One ascending column. The initializer stops before caseInsensitive, which therefore stays true,
// so a text field indexed this way is also declared to compare without case.
IndexDef Ix(const QString &name, const QString &field)
{
    return {name, {{field, false}}, false};
}
// A member number or a catalogue code names one row: two desks numbering at
// once cannot both store the same one.
IndexDef Unique(const QString &name, const QString &field)
{
    // Case-insensitive by default like Ix. Both back ends let several NULLs into a unique index,
    // but a second empty string is refused as a duplicate.
    return {name, {{field, false}}, true};
}
// The last four digits of a text column of that width, everything but digits
// left out; shorter than four characters when it holds fewer digits. Written
// with substr and CASE alone, so both back ends index it and every insert or
// update keeps the index true, whoever writes the row.
QString lastFourDigits(const QString &column, int width)
{
    // One CASE term is made for each position up to width. Past the end of a shorter value substr
    // gives an empty string, which is no digit and adds nothing.
    QStringList characters;
    for (int i = 1; i <= width; ++i) {
        const QString character = QString("substr(%1, %2, 1)").arg(column).arg(i);
        characters << QString("CASE WHEN %1 IN ('0','1','2','3','4','5','6','7','8','9') THEN %1 ELSE '' END")
                          .arg(character);
    }
    const QString digits = '(' + characters.join(" || ") + ')';
    // With "010-1234-5678" the joined digits are "01012345678", 11 long, so substr starts at 11 -
    // 3 = 8 and gives "5678". Both %1 are filled with the whole digit expression, so the SQL text
    // holds it twice.
    return QString("substr(%1, length(%1) - 3, 4)").arg(digits);
}

// The member comes first and the date runs downward within a member, so one member's rows can be
// read from the latest date value back without a sort. It cannot serve a search by date alone; the
// tables using it have a second index that begins with a date or another field.
IndexDef IxGonoDate(const QString &name, const QString &dateField)
{
    return {name, {{"Gono", false}, {dateField, true}}, false};
}

// The entries are filled by position: file name, SQL name, title, fields, indexes and, where
// given, since. The order of the fields becomes the order of the columns in CREATE TABLE.
QList<TableDef> buildTables()
{
    QList<TableDef> t;
    t.append({"Account.DB",
              "Account",
              "금전출납",
              {A("No"), N("No2", {}, Hidden), T("GDate", 10, "월일"), T("GaejungCode", 4, "코드"),
               T("GaejungName", 30, "계정명"), T("InOutText", 30, "출납 내용"), N("Inpay", "수입 금액"),
               N("Outpay", "지출 금액"), N("Janpay", "잔 액")},
              {Ix("iGDate", "GDate"), Ix("iNo2", "No2"), Ix("iGaejungcode", "GaejungCode")}});
    // The unique index covers the code, not the name, so two accounts may share a GaejungName but
    // not a GaejungCode.
    t.append(
        {"GAEJUNG.DB",
         "GAEJUNG",
         "계정코드",
         {A("No"), T("GaejungCode", 4, "계정코드"), T("GaejungName", 30, "계정명"), T("InorOut", 10, "구분")},
         {Unique("iGaejungCode", "GaejungCode")}});
    t.append({"Daesang.DB",
              "Daesang",
              "대상 코드",
              {A("No"), T("DaesangCode", 4, "코드"), T("Daesang", 20, "대  상")},
              {Unique("IDaesangCode", "DaesangCode")}});
    t.append({"DamDang.DB",
              "DamDang",
              "담당자",
              {A("No"), T("DamdangNo", 4, "코드"), T("DamdangName", 20, "성명"), T("Tel1", 15, "전화"),
               T("Tel2", 15, "전화"), T("Tel3", 15, "전화"), T("Juno", 14, "주민등록번호"),
               T("BirthDay", 10, "생 일"), T("Em", 2, "양음"), T("yBirthDay", 10, "올해생일"),
               T("Post1", 7, "우편번호"), T("Juso1", 40, "주소1"), T("Juso2", 40, "주소2"), N("Pay", "급여")},
              {Unique("IDamdangNo", "DamdangNo"), Ix("IDamdangName", "DamdangName")}});
    t.append({"Email.DB", "Email", "이메일", {A("No"), T("Name", 20), T("Email", 40)}, {}});
    // Gono and Name appear with the same width of 20 in the sales, locker, registration, visit and
    // holding tables that refer to a member, so a change of width here concerns those too.
    // IStatus_Gubun switches caseInsensitive off, which leaves Status and Gubun as plain text
    // columns. IHandPhone4 names HandPhone as its part, but its expression is what gets indexed;
    // the 14 passed to it must follow the width of HandPhone, or the last characters of a longer
    // number would be missed.
    t.append({"Gomast.DB",
              "Gomast",
              "회원",
              {A("No"),
               T("Gono", 20, "고객번호"),
               T("DamdangNo", 4, "담당번호"),
               T("DamdangName", 20, "담당자"),
               T("Name", 20, "성명"),
               T("NameEng", 20, "영문"),
               T("Gubun", 8, "회원구분"),
               T("Juno", 14, "주민등록번호"),
               T("BirthDay", 10, "생일"),
               T("bEm", 2, "양음(생)"),
               T("yBirthDay", 10, "올해생일"),
               T("Sex", 2, "성별"),
               N("Nai", "나이"),
               T("Post1", 7, "우편번호(자)"),
               T("Juso11", 40, "자택주소1"),
               T("Juso12", 40, "자택주소2"),
               T("Tel1", 15, "자택전화"),
               T("HandPhone", 14, "휴대폰"),
               T("Post2", 7, "우편번호(사)"),
               T("Juso21", 40, "직장주소1"),
               T("Juso22", 40, "직장주소2"),
               T("Jikup", 20, "직업"),
               T("Company", 30, "회사명"),
               T("Jikwi", 10, "직위"),
               T("Buseo", 20, "부서"),
               T("Tel2", 14, "직장전화"),
               T("Fax", 14, "직장팩스"),
               T("Chuimi", 40, "취미"),
               T("Email", 40, "이메일"),
               N("Incount", "방문수"),
               N("Outcount", {}, Hidden),
               N("Jancount", "잔여횟수"),
               N("OutPay", "매출금액"),
               N("MiPay", "미수금액"),
               N("TotalPay", "매출합계", Hidden),
               N("BonusJanPay", "포인트", Hidden),
               T("FirstDate", 10, "등록일"),
               T("LastDate", 10, "방문일"),
               T("StartDate", 10, "시작일"),
               T("EndDate", 10, "만료일"),
               T("StartTime", 10, {}, Hidden),
               T("EndTime", 10, {}, Hidden),
               T("Dmyn", 8, "발송구분"),
               T("Dmto", 4, "발송처"),
               T("RacaNo", 4, "락커번호"),
               T("RacaStart", 14, "라커시작", Hidden),
               T("RacaEnd", 14, "라커마지막", Hidden),
               T("Cloth", 8, "대여"),
               T("Status", 10, "상태"),
               T("imgpath", 255, {}, Hidden),
               M("Memo", "메모", Hidden)},
              // The member screen counts the members admitted now by status and kind, and
              // finds members by the last four digits of their mobile number.
              {Ix("IName", "Name"),
               Unique("IGono", "Gono"),
               {"IStatus_Gubun", {{"Status", false}, {"Gubun", false}}, false, false},
               {"IHandPhone4", {{"HandPhone", false}}, false, false, lastFourDigits("HandPhone", 14)}}});
    t.append({"Gubun.DB",
              "Gubun",
              "구분 코드",
              {A("No"), T("GubunCode", 4, "코드"), T("Gubun", 20, "구 분")},
              {Unique("IGubunCode", "GubunCode")}});
    // Two indexes, for two ways of reading: one member's sales by date, and the sales of a day or
    // period across members.
    t.append({"Inout.DB",
              "Inout",
              "상품 판매·입금",
              {A("No"), T("Gjong", 20, "구분"), T("GDate", 10, "월일"), T("GMonth", 10, {}, Hidden),
               T("GWeek", 2, "요일"), T("GTime", 10, "시간"), T("Gono", 20, {}, Hidden),
               T("Name", 20, {}, Hidden), T("SangCode", 20, "상품코드"), T("SangPumName", 20, "상품명"),
               N("Danga", "단가"), N("su", "수량"), N("OutPay", "금액"), N("InPay", "입금액"),
               N("MiPay", "미수금액"), N("Point", "포인트", Hidden), T("PayGubun", 10, "입금구분")},
              {IxGonoDate("IGono_Gdate", "GDate"), Ix("IGDate", "GDate")}});
    // Has no Gono or Name, unlike Inout and Inout3, so an index by date is enough.
    t.append({"Inout2.DB",
              "Inout2",
              "입장권 판매",
              {A("No"), T("GDate", 10, "입장일"), T("GMonth", 10, {}, Hidden), T("GWeek", 2, "요일"),
               T("GTime", 10, "시간"), T("SangCode", 20, "코드", Hidden), T("SangPumName", 20, "프로그램명"),
               N("Danga", "금액"), N("su", "인원"), N("OutPay", "합계금액")},
              {Ix("IGdate", "GDate")}});
    t.append({"Inout3.DB",
              "Inout3",
              "쿠폰 판매",
              {A("No"), T("GDate", 10, "판매일"), T("GMonth", 10, {}, Hidden), T("GWeek", 2, "요일"),
               T("GTime", 10, "시간"), T("Gono", 20, {}, Hidden), T("Name", 20, {}, Hidden),
               T("SangPumName", 20, "상품명"), N("OutPay", "금액"), N("Point", "포인트", Hidden),
               I("Cnt", "이용횟수"), T("PayGubun", 10, "입금구분")},
              {IxGonoDate("IGono_Gdate", "GDate"), Ix("IGDate", "GDate")}});
    // Holds both the code and the text of the kind, weekday and target group, with the widths of
    // the Gubun, Week and Daesang tables (4 and 20). The schema declares no link between them, so
    // the database itself does not carry a changed text over to these rows.
    t.append({"Program.DB",
              "Program",
              "프로그램",
              {A("No"), T("ProgramCode", 4, "코  드", Hidden), T("ProgramName", 20, "프로그램명"),
               T("GubunCode", 4, "구분코드", Hidden), T("Gubun", 20, "구분명"),
               T("WeekCode", 4, "요일코드", Hidden), T("Week", 20, "요일"),
               T("TimeCode", 4, "시간코드", Hidden), I("ProgramTime", "기간"),
               T("DaesangCode", 4, "대상코드", Hidden), T("Daesang", 20, "대상"), N("Pay", "금 액")},
              {Ix("IProgramName", "ProgramName"), Unique("IProgramCode", "ProgramCode")}});
    // Its index names repeat those of Program; sqlIndexName keeps them apart as
    // Program_IProgramCode and Program2_IProgramCode.
    t.append({"Program2.DB",
              "Program2",
              "입장권",
              {A("No"), T("ProgramCode", 4, "코드"), T("ProgramName", 20, "프로그램명"), N("Pay", "금액")},
              {Ix("IProgramName", "ProgramName"), Unique("IProgramCode", "ProgramCode")}});
    // The spelling is the name used in the SQL and in look-ups. Correcting it here alone would
    // make the statements miss the table in existing databases.
    t.append({"ProramTime.DB",
              "ProramTime",
              "시간 코드",
              {A("No"), T("TimeCode", 4, "코드"), I("ProgramTime", "기간")},
              {Unique("ITimeCode", "TimeCode")}});
    // Raca and Raca1 are built from the same two lists, so a field or index added here reaches
    // both and they cannot drift apart. RacaNo has a plain index, not a unique one: the database
    // accepts several rows for one locker number.
    const QList<FieldDef> lockerFields{A("No"),       I("RacaNo"),    T("Gono", 20),
                                       T("Name", 20), T("sDate", 10), T("eDate", 10),
                                       N("Pay"),      N("prePay"),    L("Status")};
    const QList<IndexDef> lockerIndexes{Ix("IGono", "Gono"), Ix("IRacaNo", "RacaNo")};
    t.append({"Raca.DB", "Raca", "남자 라카", lockerFields, lockerIndexes});
    t.append({"Raca1.DB", "Raca1", "여자 라카", lockerFields, lockerIndexes});
    t.append({"RacaUsed.DB",
              "RacaUsed",
              "라카 사용 내역",
              {A("No"), T("Gubun", 10, "구분"), T("GDate", 10, "판매일"), T("GMonth", 10, {}, Hidden),
               T("Gtime", 10, {}, Hidden), I("RacaNo", "라카번호"), T("Gono", 20, {}, Hidden),
               T("Name", 20, {}, Hidden), T("sDate", 10, "시작일"), T("eDate", 10, "만료일"),
               N("Pay", "판매금액"), N("prePay", "보증금")},
              {IxGonoDate("IGono_GDate", "GDate"), Ix("IGDate", "GDate")}});
    // Repeats the fields of the program next to those of the member, so a registration can be read
    // without joining Program. ProgramCode and ProgramName are wider here (10 and 30) than in
    // Program (4 and 20), so values from there fit.
    t.append({"Registry.db",
              "Registry",
              "프로그램 등록",
              {A("No"),
               T("ProgramCode", 10, "코 드", Hidden),
               T("ProgramName", 30, "프로그램명"),
               T("GDate", 10, "등록일"),
               T("GMonth", 10, {}, Hidden),
               T("Gono", 20, {}, Hidden),
               T("Name", 20, {}, Hidden),
               T("DamdangNo", 20, "담당번호", Hidden),
               T("DamdangName", 20, "담당명"),
               T("StartDate", 10, "시작일"),
               T("EndDate", 10, "종료일"),
               T("StartTime", 10, "시작"),
               T("EndTime", 10, "종료"),
               N("Outpay", "등록금액"),
               N("InPay", "입금액"),
               N("MiPay", "미수금액"),
               N("Point", "포인트", Hidden),
               T("GubunCode", 4, {}, Hidden),
               T("Gubun", 20, "구분"),
               T("WeekCode", 4, {}, Hidden),
               T("Week", 20, "요일"),
               T("TimeCode", 4, {}, Hidden),
               I("ProgramTime", "기간"),
               T("DaesangCode", 4, {}, Hidden),
               T("Daesang", 20, "대상"),
               N("Incentive", {}, Hidden),
               T("PayGubun", 10, "입금구분")},
              {IxGonoDate("IGono_Gdate", "GDate"), Ix("IGDate", "GDate")}});
    t.append({"SangMast.DB",
              "SangMast",
              "상품",
              {A("No"), T("SangCode", 20, "상품코드"), T("SangPumName", 20, "상품명"), N("Pay", "금액")},
              {Ix("ISangPumName", "SangPumName"), Unique("ISangCode", "SangCode")}});
    // Captions are not unique here: Port and Port2 share one, as do Reader and Printer, and
    // ReadStart and ReadEnd. Find a field by its name, not by its label. The caption of PrinterUse
    // is about allowing repeated visits on one day, not about a printer.
    t.append({"Setup.DB",
              "Setup",
              "환경 설정",
              {A("No"),
               T("Reader", 10, "종  류"),
               T("Port", 4, "사용포트"),
               N("ReadStart", "유효자리"),
               N("ReadEnd", "유효자리"),
               N("CashRate", "현금 적립율"),
               N("CreditRate", "카드적립율"),
               N("IncentRate"),
               N("BirthChk", "생일 체크 기간"),
               N("MarryChk"),
               T("BackupDate", 10),
               N("BackupChk", "자료 백업 주기"),
               T("Printer", 20, "종  류"),
               T("Port2", 4, "사용포트"),
               L("PrinterUse", "일일중복방문 허용"),
               T("TitleStr", 40),
               T("EndStr", 40),
               T("BackupPath", 255, "백업경로"),
               N("HoldDays", "최대 홀딩 일수"),
               L("PhoneVisit", "휴대폰 뒷자리 방문")},
              {}});
    // The two flags after the parts are unique = true and caseInsensitive = false. A second row
    // for the same Gdate is refused, so a day's totals have to be updated or replaced, not added
    // again; Gdate itself stays a plain text column.
    t.append({"Temp.DB",
              "Temp",
              "일일 매출 집계",
              {A("No"), T("Gdate", 10), N("ProPayCash"), N("ProPayCredit"), N("CupPayCash"),
               N("CupPayCredit"), N("SalePayCash"), N("SalePayCredit"), N("SalePayPoint"), N("IpjangPay"),
               N("RacaPay"), N("TotalCashPay"), N("TotalCreditPay"), N("ProMiPay")},
              {{"IGdate", {{"Gdate", false}}, true, false}}});
    // "user" is a reserved word in PostgreSQL, so this table can be reached only by its quoted
    // name, as sqlName writes it.
    t.append({"User.DB",
              "User",
              "사업자 정보",
              {A("No"), T("Sangho", 40, "상  호"), T("SaNo", 12, "등록번호"), T("Uptae", 30, "업  태"),
               T("Jongmok", 30, "종  목"), T("Name", 10, "대  표"), T("Post", 7, "주  소"),
               T("Juso1", 40, "주  소"), T("Juso2", 40, "주  소"), T("Juso", 26), T("Tel", 14, "전  화"),
               T("Fax", 14, "팩  스")},
              {}});
    t.append({"Emoticon.DB", "Emoticon", "이모티콘", {A("Num"), I("Gubun"), T("aText", 80)}, {}});
    // IInDate starts with the date to find the period, then carries Gono and Incount so that the
    // table rows need not be read. Leaving either out would bring those reads back.
    t.append({"Visit.DB",
              "Visit",
              "방문",
              {A("No"), T("Gono", 20, {}, Hidden), T("Name", 20, {}, Hidden), N("Incount", "방문수", Hidden),
               T("InDate", 10, "방문일"), T("InMonth", 10, {}, Hidden), T("InTime", 10, "방문시간"),
               T("InWeek", 10, "요일")},
              // The reports read a period by its date; the visit counts per member of a
              // period come from the index alone.
              {IxGonoDate("IGono_InDate", "InDate"),
               {"IInDate", {{"InDate", false}, {"Gono", false}, {"Incount", false}}, false}}});
    t.append({"Week.DB",
              "Week",
              "요일 코드",
              {A("No"), T("WeekCode", 4, "코드"), T("Week", 20, "요 일")},
              {Unique("IWeekCode", "WeekCode")}});
    t.append({"UserList.DB",
              "UserList",
              "관리자",
              {A("Num"), T("dName", 20, "성명"), T("Passwd", 128, {}, Hidden), T("Level", 10, "권한")},
              {}});
    // The index on Dong is not unique because many postal codes can lie in one district. The code
    // is 7 wide, as are the Post fields of the tables that store an address.
    t.append({"Zipcode.db",
              "Zipcode",
              "우편번호",
              {A("Num"), T("Zipcode", 7, "우편번호"), T("Sido", 4, "시도"), T("Gugun", 15, "시군구"),
               T("Dong", 25, "읍면동"), T("Ri", 30, "리"), T("Bunji", 20, "번지"), T("iland", 30, "도서"),
               T("abulk", 30, "대량")},
              {Ix("Idong", "Dong")}});
    // A registration put on hold: its end date moved later by the days held,
    // and back when the hold is shortened or cancelled.
    t.append({"Holding.DB",
              "Holding",
              "홀딩",
              {A("No"), I("RegistryNo", {}, Hidden), T("Gono", 20, {}, Hidden), T("Name", 20, {}, Hidden),
               T("ProgramName", 30, "프로그램명"), T("HoldStart", 10, "홀딩 시작"),
               T("HoldEnd", 10, "홀딩 종료"), I("HoldDays", "일수"), T("Reason", 60, "사유"),
               T("EndDateBefore", 10, "원래 종료일"), T("MadeBy", 20, "처리자"), T("MadeAt", 19, "처리일시")},
              {IxGonoDate("IGono_HoldStart", "HoldStart"), Ix("IRegistryNo", "RegistryNo")},
              313});
    // A new table should give as since the version that first has it, as Holding does with 313.
    // Left out, it is 0, which claims the table for every version.
    return t;
}

// One case-insensitive index naming the field is enough, whatever its position among the parts. In
// Gomast this is true for Name and Gono, and false for Status and HandPhone, whose indexes switch
// the flag off.
bool inCaseInsensitiveIndex(const TableDef &table, const QString &field)
{
    for (const IndexDef &index : table.indexes) {
        if (!index.caseInsensitive)
            continue;
        for (const IndexPart &part : index.parts)
            if (part.field.compare(field, Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

// Shared by CREATE TABLE and ADD COLUMN, so a column added to an old database is declared as in a
// new one. The field's width is not passed on, so the column type does not depend on it. Naming a
// text field in a new case-insensitive index changes the type given here, but creating that index
// does not alter a column that already exists.
QString declaredColumn(const TableDef &table, const FieldDef &field, Backend backend)
{
    return Schema::sqlName(field.name) + ' ' +
           SqlDialect::columnType(backend, field.type,
                                  field.type == FieldType::Text && inCaseInsensitiveIndex(table, field.name));
}

} // namespace

// The pointer leads into this table's own list, so it lasts only as long as the table and its
// fields stay unchanged. Callers must expect nullptr for an unknown name.
const FieldDef *TableDef::field(const QString &fieldName) const
{
    for (const FieldDef &f : fields)
        if (f.name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

// Expects the short name from the list, such as "iGDate", not the longer one that sqlIndexName
// makes for the database.
const IndexDef *TableDef::index(const QString &indexName) const
{
    for (const IndexDef &i : indexes)
        if (i.name.compare(indexName, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

// Returns the first AutoInc field, so a table should declare no more than one.
QString TableDef::keyField() const
{
    for (const FieldDef &f : fields)
        if (f.type == FieldType::AutoInc)
            return f.name;
    return {};
}

// SQLite keeps index names per database, not per table: the table name makes them unique.
QString TableDef::sqlIndexName(const IndexDef &index) const
{
    // "IGDate" occurs in Inout, Inout3 and other tables; with the prefix it becomes "Inout_IGDate"
    // and "Inout3_IGDate". Renaming a table therefore renames its indexes too.
    return name + '_' + index.name;
}

const QList<TableDef> &Schema::tables()
{
    // Built on the first call and not changed afterwards, so pointers from find stay valid while
    // the program runs. The language makes this first initialization safe when several threads
    // arrive at once.
    static const QList<TableDef> all = buildTables();
    return all;
}

// Both "gomast" and "GOMAST.DB" lead to the same entry. The first match in list order wins, so no
// SQL name or file name may be used twice.
const TableDef *Schema::find(const QString &name)
{
    for (const TableDef &t : tables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0 ||
            t.fileName.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// PostgreSQL folds unquoted names to lower case and SQLite ignores their case,
// so names stored in lower case serve statements written either way.
QString Schema::sqlName(const QString &identifier)
{
    // "Gomast" becomes "gomast" in double quotes. Quotes inside the identifier are not doubled, so
    // it must contain none.
    return '"' + identifier.toLower() + '"';
}

// Text columns of a case-insensitive index compare without case everywhere, so
// that a plain "Gono = ?" or "ORDER BY Name" can use the index.
QString Schema::createTableSql(const TableDef &table, Backend backend)
{
    // There is no IF NOT EXISTS, so running the statement on a table that is already there fails;
    // check first. The indexes of the table are not part of it.
    QStringList columns;
    for (const FieldDef &f : table.fields)
        columns << declaredColumn(table, f, backend);
    return "CREATE TABLE " + sqlName(table.name) + " (" + columns.join(", ") + ')';
}

// Fails likewise when the column already exists. The new column goes to the end of the table,
// whatever its place in fields, so rows should be read by column name.
QString Schema::addColumnSql(const TableDef &table, const FieldDef &field, Backend backend)
{
    return "ALTER TABLE " + sqlName(table.name) + " ADD COLUMN " + declaredColumn(table, field, backend);
}

// Its parts order as the table objects' named orders do, so the index serves them.
QString Schema::createIndexSql(const TableDef &table, const IndexDef &index, Backend backend)
{
    // An expression replaces the parts altogether. Its own parentheses come on top of those around
    // the list, because PostgreSQL requires them for an expression that is not a plain function
    // call.
    QStringList parts;
    if (!index.expression.isEmpty())
        parts << '(' + index.expression + ')';
    else
        for (const IndexPart &p : index.parts)
            parts << SqlDialect::orderTerm(backend, sqlName(p.field), p.descending);
    // The check goes by the index name alone: a changed definition under an old name leaves the
    // existing index as it was, so it has to be dropped or renamed. The four values are filled in
    // by one arg call, which does not search inserted text for further place markers.
    return QString("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
        .arg(index.unique ? "UNIQUE " : "", sqlName(table.sqlIndexName(index)), sqlName(table.name),
             parts.join(", "));
}

} // namespace app
