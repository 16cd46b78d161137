#pragma once

class QWidget;

namespace attendance {

// The visit of the member shown at the desk ("방문", Enter, a card): the
// birthday greeting, then by kind the goods sale ("일반회원") or the check-in
// window ("기간회원", "쿠폰회원").
void visitCurrentMember(QWidget *parent);

// Greets the member shown when their birthday this year is within the
// club's window of days of today.
void BirthdayGreeting(QWidget *parent);

} // namespace attendance
