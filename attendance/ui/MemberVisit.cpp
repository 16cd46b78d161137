/*
 * Takes the member in the current row of the member table through a visit: a birthday greeting
 * first, then one branch chosen by the text in Gubun. The two check-in branches share a template
 * and differ only in the window class and the kind they pass. No member is handed over as an
 * argument; the steps here read the current row of Dm->DbGomast themselves.
 */
#include "attendance/ui/MemberVisit.h"

#include "app/core/Clock.h"
#include "app/core/TDm.h"
#include "app/ui/Msg.h"
#include "attendance/core/CheckIn.h"
#include "attendance/core/CheckInRules.h"
#include "attendance/ui/TFrmBirthday.h"
#include "attendance/ui/TFrmVisit.h"
#include "attendance/ui/TFrmVisit2.h"
#include "sales/ui/TFrmDansunPay.h"

using namespace app;

namespace attendance {

namespace {

template <class Window> void checkIn(QWidget *parent, CheckInKind kind)
{
    CheckInResult result;
    QString error;
    const bool repeatsAllowed = Dm->DbSetUp->number("PrinterUse") != 0;
    // False means the check-in could not be carried out. A refusal is no error: it comes back in
    // the result and still gets its window.
    if (!checkInMember(TDm::ConnectionName, Dm->DbGomast->text("Gono"), kind, repeatsAllowed, Clock::now(),
                       &result, &error)) {
        Msg::error(parent, error);
        return;
    }
    if (result.admitted())
        Dm->DbGomast->refreshCurrent(); // the visit grid follows
    Window window(result, parent);
    window.exec();
}

} // namespace

void BirthdayGreeting(QWidget *parent)
{
    const DataTable *members = Dm->DbGomast;
    const QString birthday = members->text("yBirthDay");
    if (!greetsBirthday(birthday, Dm->DbSetUp->number("BirthChk"), Clock::today()))
        return;
    TFrmBirthday form(members->text("Name"), birthday, parent);
    form.exec();
}

void visitCurrentMember(QWidget *parent)
{
    const DataTable *members = Dm->DbGomast;
    if (members->isEmpty())
        return;
    BirthdayGreeting(parent);
    const QString kind = members->text("Gubun");
    if (kind == "일반회원") {
        sales::TFrmDansunPay::appendNew(parent);
    } else if (kind == "기간회원") {
        // Dates that yield a message end the visit before any check-in is attempted.
        const QString problem = periodDatesMessage(members->text("StartDate"), members->text("EndDate"));
        if (!problem.isEmpty()) {
            Msg::warning(parent, problem);
            return;
        }
        checkIn<TFrmVisit>(parent, CheckInKind::Period);
    } else if (kind == "쿠폰회원") {
        checkIn<TFrmVisit2>(parent, CheckInKind::Coupon);
    }
}

} // namespace attendance
