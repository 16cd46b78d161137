/*
 * Maps a report code and the fields of an open result to what a viewer shows: a caption for each
 * column, whether it is hidden and whether it is numeric. Fixed tables, one per caption set, hold
 * the pairs of raw field name and caption. reportCaptions picks the table for a code, or the
 * report's own pairs, and folds the names to lower case. reportColumns then walks the result
 * record in its own order and looks each field up, so the tables decide the wording but never
 * which columns exist or where they stand.
 */
#include "reports/core/ReportQuery.h"

#include "reports/core/DailyRevenue.h"

#include <QSqlField>
#include <QSqlRecord>

namespace reports {

namespace {

using Captions = QList<std::pair<QString, QString>>;

// The tables as they are written, in mixed case; reportCaptions folds the names before they are
// matched.
struct CaptionSetDef
{
    Captions captions;
    QStringList hidden;
};

// The same field can read differently per report: GDate is "등록일" for registrations, "월일" for
// coupon sales and "입장일" for tickets, which is why the sets are not merged into one map. Keep the
// captions within a set distinct, since putCondition replaces a condition by its caption and two
// columns sharing one would displace each other's conditions.
CaptionSetDef captionSet(CaptionSet set)
{
    switch (set) {
    case CaptionSet::Member:
        return {{{"Gono", "회원번호"},      {"Gubun", "회원구분"},      {"Name", "성명"},
                 {"NameEng", "영이름"},     {"Juno", "주민등록번호"},   {"BirthDay", "생일"},
                 {"bEm", "양음(생)"},       {"YbirthDay", "올해생일"},  {"Sex", "성별"},
                 {"Nai", "나이"},           {"Post1", "우편번호(자)"},  {"Juso11", "자택주소1"},
                 {"Juso12", "자택주소2"},   {"Tel1", "자택전화"},       {"HandPhone", "휴대폰"},
                 {"Post2", "우편번호(사)"}, {"Juso21", "직장주소1"},    {"Juso22", "직장주소2"},
                 {"Jikup", "직업"},         {"Company", "회사"},        {"Jikwi", "직위"},
                 {"Buseo", "부서"},         {"Tel2", "직장전화"},       {"Fax", "직장팩스"},
                 {"Chuimi", "취미"},        {"Incount", "방문"},        {"Outpay", "매출금액"},
                 {"MiPay", "미수금액"},     {"TotalPay", "총매출금액"}, {"BonusJanPay", "적립금액"},
                 {"FirstDate", "등록일"},   {"LastDate", "최종방문일"}, {"StartDate", "시작일"},
                 {"EndDate", "종료일"},     {"Dmyn", "발송여부"},       {"Dmto", "발송처"},
                 {"RacaNo", "라커번호"},    {"Cloth", "의류대여"},      {"Email", "이메일"},
                 {"DamdangName", "담당자"}},
                {"No", "Outcount", "Jancount", "RacaStart", "RacaEnd", "StartTime", "EndTime", "Status",
                 "Memo", "DamdangNo", "imgpath"}};
    case CaptionSet::Program:
        return {{{"ProgramCode", "코드"},
                 {"ProgramName", "프로그램명"},
                 {"GubunCode", "구분코드"},
                 {"Gubun", "구분"},
                 {"WeekCode", "요일코드"},
                 {"Week", "요일"},
                 {"TimeCode", "시간코드"},
                 {"ProgramTime", "시간"},
                 {"DaesangCode", "대상코드"},
                 {"Daesang", "대상"},
                 {"Pay", "금액"}},
                {"No"}};
    case CaptionSet::Registration:
        return {
            {{"ProgramCode", "코드"},
             {"ProgramName", "프로그램명"},
             {"GDate", "등록일"},
             {"Gono", "회원번호"},
             {"Name", "성명"},
             {"DamdangName", "담당명"},
             {"StartDate", "시작일"},
             {"EndDate", "종료일"},
             {"StartTime", "시작시간"},
             {"EndTime", "종료시간"},
             {"Outpay", "등록금액"},
             {"InPay", "입금액"},
             {"MiPay", "미수금액"},
             {"Point", "포인트"},
             {"Gubun", "구분"},
             {"Week", "요일"},
             {"ProgramTime", "시간"},
             {"Daesang", "대상"},
             {"Paygubun", "입금구분"}},
            {"No", "GMonth", "DamdangNo", "GubunCode", "WeekCode", "TimeCode", "DaesangCode", "Incentive"}};
    case CaptionSet::CouponSale:
        return {{{"Gono", "회원번호"},
                 {"Name", "성명"},
                 {"GDate", "월일"},
                 {"GWeek", "요일"},
                 {"GTime", "시간"},
                 {"SangPumName", "상품명"},
                 {"OutPay", "금액"},
                 {"cnt", "횟수"},
                 {"Paygubun", "입금구분"}},
                {"No", "GMonth", "Point"}};
    case CaptionSet::GoodsSale:
        return {{{"Gjong", "구분"},
                 {"Gono", "회원번호"},
                 {"Name", "성명"},
                 {"GDate", "월일"},
                 {"GWeek", "요일"},
                 {"GTime", "시간"},
                 {"SangPumName", "상품명"},
                 {"Danga", "단가"},
                 {"su", "수량"},
                 {"OutPay", "합계금액"},
                 {"InPay", "입금액"},
                 {"MiPay", "외상금액"},
                 {"Paygubun", "입금구분"}},
                {"No", "GMonth", "SangCode", "Point"}};
    case CaptionSet::Ticket:
        return {{{"GDate", "입장일"},
                 {"GWeek", "요일"},
                 {"GTime", "시간"},
                 {"SangPumName", "프로그램명"},
                 {"Danga", "금액"},
                 {"su", "인원수"},
                 {"OutPay", "합계금액"}},
                {"No", "GMonth", "SangCode"}};
    case CaptionSet::Visit:
        return {{{"Gono", "회원번호"},
                 {"Name", "회원성명"},
                 {"Incount", "방문횟수"},
                 {"InDate", "방문일"},
                 {"InTime", "시간"},
                 {"InWeek", "요일"}},
                {"No", "InMonth"}};
    case CaptionSet::Locker:
        return {{{"RacaNo", "라카번호"},
                 {"Gono", "회원번호"},
                 {"Name", "성명"},
                 {"sDate", "대여시작"},
                 {"eDate", "대여만료"},
                 {"Pay", "대여료"},
                 {"prePay", "보증금"}},
                {"No", "Status"}};
    case CaptionSet::LockerSale:
        return {{{"Gubun", "구분"},
                 {"GDate", "월일"},
                 {"Gtime", "시간"},
                 {"RacaNo", "라카번호"},
                 {"Gono", "회원번호"},
                 {"Name", "회원성명"},
                 {"sDate", "기간시작"},
                 {"eDate", "기간만료"},
                 {"Pay", "대여금액"},
                 {"prePay", "보증금"}},
                {"No", "GMonth"}};
    // The caller supplies the captions in this case, and no field is hidden.
    case CaptionSet::None: break;
    }
    return {};
}

} // namespace

// An unknown code gives empty captions and an empty hidden set, so reportColumns still works and
// shows the raw field names.
ReportCaptions reportCaptions(int code)
{
    const ReportDef *def = findReport(code);
    if (!def)
        return {};
    CaptionSetDef set = captionSet(def->captions);
    // The daily revenue code is tested first, so its captions win whatever set the catalogue names
    // for it. Both branches replace the captions alone; the hidden fields stay those of the
    // caption set.
    if (code == DailyRevenueCode)
        set.captions = dailyRevenueCaptions();
    else if (def->captions == CaptionSet::None)
        set.captions = def->ownCaptions;
    ReportCaptions result;
    // Folding lets "GTime" in one set and "Gtime" in another both match a server's "gtime". If a
    // name occurs twice in a list, the later caption wins.
    for (const auto &[field, caption] : set.captions)
        result.captions.insert(field.toLower(), caption);
    for (const QString &field : set.hidden)
        result.hidden.insert(field.toLower());
    return result;
}

// The result has one entry per field of the record, at the same index, with hidden fields flagged
// rather than left out. An index into this list is therefore also an index into the record.
QList<ReportColumn> reportColumns(int code, const QSqlRecord &record)
{
    const ReportCaptions captions = reportCaptions(code);
    QList<ReportColumn> columns;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        // The key serves the lookups alone; the column keeps the result's spelling. For a member
        // report a field "gono" gets "회원번호", while a field without an entry is shown under its own
        // name.
        const QString key = field.name().toLower();
        columns.append({field.name(), captions.captions.value(key, field.name()),
                        captions.hidden.contains(key),
                        conditionKind(field.metaType().id()) == ConditionKind::Numeric});
    }
    return columns;
}

} // namespace reports
