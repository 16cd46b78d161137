#pragma once

#include <QList>
#include <QString>

namespace reports {

// What a report asks before it runs.
enum class ReportDialog
{
    None,
    Period,           // TFrmSelectDate
    ProgramAndPeriod, // TFrmSelectDateProgram (report 205)
};

// How conditions join a list report's base statement: its first condition
// starts with WHERE when the statement has none, or every one with AND.
enum class ConditionJoin
{
    None, // a sum report: the statement runs unchanged
    WhereFirst,
    And,
};

// The caption set a list report's columns get; None when the report sets its
// own captions (or is no list report).
enum class CaptionSet
{
    None,
    Member,
    Program,
    Registration,
    CouponSale,
    GoodsSale,
    Ticket,
    Visit,
    Locker,
    LockerSale,
};

struct ReportDef
{
    int code = 0;
    QString group;       // the "보고서" sub-menu; empty for an item directly under it
    QString menuItem;    // the menu object name, "menuCustlist"
    QString menuCaption; // the menu text
    bool separatorAfter = false;
    QString title; // the viewer's caption (205: the program name comes first)
    ReportDialog dialog = ReportDialog::None;
    ConditionJoin join = ConditionJoin::None;
    CaptionSet captions = CaptionSet::None;
    // The base statement, with the parameters :sDate, :eDate, :LastVisit and
    // :programcode; string constants in single quotes. Empty for 601.
    QString sql;
    // Field and caption pairs a report sets itself after opening.
    QList<std::pair<QString, QString>> ownCaptions;
    // The mailing-list statement of 101-105 (without " ORDER BY Post1"); empty otherwise.
    QString mailingSql;
};

// Every report of the menu, in menu order.
const QList<ReportDef> &reportCatalogue();
// nullptr for a code the catalogue does not have.
const ReportDef *findReport(int code);

constexpr int DailyRevenueCode = 601;
constexpr int MemberListCode = 101;
constexpr int HoldingListCode = 108;

} // namespace reports
