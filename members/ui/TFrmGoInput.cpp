#include "members/ui/TFrmGoInput.h"

#include "app/core/Clock.h"
#include "app/core/DateTexts.h"
#include "app/core/Operators.h"
#include "app/core/ResidentNumber.h"
#include "app/core/TDm.h"
#include "app/core/TextRules.h"
#include "app/core/ThisYearBirthday.h"
#include "app/ui/JunoBox.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/MoneyBox.h"
#include "app/ui/Msg.h"
#include "members/core/MemberRules.h"
#include "members/ui/TFrmGonoEdit.h"
#include "members/ui/TFrmPostFind.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace app;

namespace members {

namespace {
// The list only offers suggestions: other text may be typed and is kept as the value, but NoInsert
// stops Enter from adding it to the list. Whoever needs a fixed set must check the text, as
// btnOkClick() does for the member kind.
QComboBox *choices(QWidget *parent, const QStringList &values)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(values);
    return box;
}

// A row of two boxes that exist already. Enter and Tab follow the order in which boxes
// were made, and the arguments of one call are made in no set order: every box is made
// in a statement of its own, in the order the row shows them.
void addPair(QFormLayout *form, const QString &rowLabel, QWidget *first, const QString &label,
             QWidget *second)
{
    auto *w = new QWidget(form->parentWidget());
    auto *layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(first, 1);
    layout->addWidget(new QLabel(label, w));
    layout->addWidget(second, 1);
    first->setAccessibleName(rowLabel);
    // A bare "~" says nothing to a screen reader, so the second box of a range takes the row's
    // name: "유효기간" gives "유효기간 ~".
    second->setAccessibleName(label == "~" ? rowLabel + " ~" : label);
    form->addRow(rowLabel, w);
}

const QString PostHint = QStringLiteral("<- 읍면동을 입력한후 엔터하세요");
} // namespace

TFrmGoInput::TFrmGoInput(QWidget *parent) : EntryForm(Dm->DbGomast, parent), m_binder(Dm->DbGomast)
{
    setWindowTitle("회원 [등록 / 수정]");
    PageControl = new QTabWidget(this);
    PageControl->addTab(buildPersonalTab(), "신 상");
    PageControl->addTab(buildWorkTab(), "직 장");
    PageControl->addTab(buildAccountTab(), "거래/담당");
    PageControl->addTab(buildLockerTab(), "라커/취미");
    btnOk = new QPushButton("적용(F9)", this);
    btnCancel = new QPushButton("취소(ESC)", this);
    for (QPushButton *b : {btnOk, btnCancel})
        b->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(buttons);

    const bool restricted = session().restricted();
    for (QLineEdit *box : {edtStartDate, edtEndDate, edtJancount})
        box->setReadOnly(restricted);
    DataTable *trainers = Dm->DbDamdang;
    for (trainers->first(); !trainers->eof(); trainers->next())
        cbDamdang->addItem(trainers->text("DamdangName"));
    m_binder.load();
    // A member without a calendar shows none, and the first Down gives "양".
    if (cbEm->currentText().isEmpty())
        cbEm->setCurrentIndex(-1);
    edtBirthDay->setText(Dm->DbGomast->text("BirthDay"));
    edtStartDate->setText(Dm->DbGomast->text("StartDate"));
    edtEndDate->setText(Dm->DbGomast->text("EndDate"));

    KeyboardFilter::install(this);
    for (QLineEdit *post : {edtPost1, edtPost2})
        post->installEventFilter(this);
    connect(new QShortcut(Qt::Key_F9, this), &QShortcut::activated, this, &TFrmGoInput::btnOkClick);
    connect(btnOk, &QPushButton::clicked, this, &TFrmGoInput::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnChange, &QPushButton::clicked, this, &TFrmGoInput::btnChangeClick);
    connect(cbEm, &QComboBox::currentTextChanged, this, &TFrmGoInput::cbEmChange);
    connect(edtJuno, &JunoBox::validNumberLeft, this, [this](const JunoCheck &check) {
        cbSex->setEditText(check.sex);
        edtBirthDay->setText(check.birthDate);
        edtNai->setText(QString::number(check.age));
        QTimer::singleShot(0, cbEm, [this] { cbEm->setFocus(); });
    });
    PageControl->setCurrentIndex(0);
    cbGubun->setFocus();
}

// A box of a tab, bound to its field unless the field is empty.
QLineEdit *TFrmGoInput::newBox(QWidget *page, QLineEdit **edit, const QString &field)
{
    *edit = new QLineEdit(page);
    if (!field.isEmpty())
        m_binder.bind(*edit, field);
    // Handed back so that a caller can set a property or add the row in the same statement.
    return *edit;
}

QWidget *TFrmGoInput::buildPersonalTab()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    auto box = [&](QLineEdit **edit, const QString &field) { return newBox(page, edit, field); };
    // The number cannot be typed over here; it changes through btnChange or on confirming.
    box(&edtGono, "Gono")->setReadOnly(true);
    edtGono->setAccessibleName("고객번호");
    btnChange = new QPushButton("변경", page);
    cbGubun = choices(page, {"일반회원", "기간회원", "쿠폰회원"});
    m_binder.bind(cbGubun, "Gubun");
    // A row added as a layout gives its label no buddy, so the boxes in it need names of their
    // own.
    cbGubun->setAccessibleName("회원구분");
    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(edtGono);
    numberRow->addWidget(btnChange);
    numberRow->addWidget(cbGubun);
    form->addRow("고객번호", numberRow);
    box(&edtName, "Name");
    box(&edtNameEng, "NameEng");
    addPair(form, "성  명", edtName, "영문", edtNameEng);
    box(&edtTel1, "Tel1");
    box(&edtHandPhone, "HandPhone");
    addPair(form, "전  화", edtTel1, "휴대폰", edtHandPhone);
    edtJuno = new JunoBox(page);
    m_binder.bind(edtJuno, "Juno");
    cbSex = choices(page, {"남", "여"});
    m_binder.bind(cbSex, "Sex");
    addPair(form, "주민번호", edtJuno, "성별", cbSex);
    // An empty field name leaves the box unbound; the constructor and btnOkClick() carry its
    // value.
    box(&edtBirthDay, {})->setPlaceholderText("YYYY-MM-DD");
    edtBirthDay->setObjectName("BirthDay");
    cbEm = choices(page, {"양", "음"});
    m_binder.bind(cbEm, "bEm");
    addPair(form, "생년월일", edtBirthDay, "양음", cbEm);
    // Tab passes over this box, since cbEmChange() fills it; a click still allows a correction by
    // hand. The first address line works likewise with the postal lookup.
    box(&edtYBirthDay, "yBirthDay")->setFocusPolicy(Qt::ClickFocus);
    box(&edtNai, "Nai");
    addPair(form, "금년생일", edtYBirthDay, "나이", edtNai);
    box(&edtPost1, "Post1")->setToolTip(PostHint);
    form->addRow("우편번호", edtPost1);
    box(&edtJuso11, "Juso11")->setFocusPolicy(Qt::ClickFocus);
    form->addRow("자택주소", edtJuso11);
    form->addRow("", box(&edtJuso12, "Juso12"));
    edtJuso12->setAccessibleName("자택주소");
    form->addRow("이메일", box(&edtEmail, "Email"));
    // Only a hint to the input method to start with Latin letters; other characters are still
    // accepted.
    for (QLineEdit *latin : {edtNameEng, edtEmail})
        latin->setInputMethodHints(Qt::ImhPreferLatin);
    return page;
}

QWidget *TFrmGoInput::buildWorkTab()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    // Boxes are made in the order of this table, which is therefore also the order Enter and Tab
    // follow. The last row continues the address and has no label, so its name is set below.
    const QList<std::tuple<QLineEdit **, const char *, const char *>> boxes{
        {&edtJikup, "직 업", "Jikup"},    {&edtCompany, "직 장", "Company"},  {&edtBuseo, "부 서", "Buseo"},
        {&edtJikwi, "직 위", "Jikwi"},    {&edtTel2, "전 화", "Tel2"},        {&edtFax, "팩 스", "Fax"},
        {&edtPost2, "우편번호", "Post2"}, {&edtJuso21, "직장주소", "Juso21"}, {&edtJuso22, "", "Juso22"}};
    for (const auto &[edit, label, field] : boxes)
        form->addRow(QString::fromUtf8(label), newBox(page, edit, field));
    edtPost2->setToolTip(PostHint);
    edtJuso22->setAccessibleName("직장주소");
    return page;
}

QWidget *TFrmGoInput::buildAccountTab()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    auto box = [&](QLineEdit **edit, const QString &field) { return newBox(page, edit, field); };
    // Made in this order to match the rows: total sales, unpaid amount, then the bonus balance
    // that shares its row with the visit count.
    for (const auto &[money, field] : {std::pair{&edtOutPay, "OutPay"}, std::pair{&edtMiPay, "MiPay"},
                                       std::pair{&edtBonusJanPay, "BonusJanPay"}}) {
        *money = new MoneyBox(page);
        m_binder.bind(*money, field);
    }
    addPair(form, "총매출", edtOutPay, "미수금", edtMiPay);
    box(&edtIncount, "Incount");
    addPair(form, "적립금", edtBonusJanPay, "방문횟수", edtIncount);
    box(&edtFirstDate, "FirstDate");
    box(&edtLastDate, "LastDate");
    addPair(form, "등록일", edtFirstDate, "최종방문", edtLastDate);
    cbDmto = choices(page, {"자택", "직장"});
    cbDmyn = choices(page, {"발송함", "발송안함"});
    m_binder.bind(cbDmto, "Dmto");
    m_binder.bind(cbDmyn, "Dmyn");
    addPair(form, "DM발송처", cbDmto, "발송여부", cbDmyn);
    // Both validity dates stay unbound like the birth date. They also feed statusOnConfirm(),
    // which takes the text as it stands in the boxes.
    box(&edtStartDate, {})->setObjectName("StartDate");
    box(&edtEndDate, {})->setObjectName("EndDate");
    for (QLineEdit *date : {edtStartDate, edtEndDate})
        date->setPlaceholderText("YYYY-MM-DD");
    addPair(form, "유효기간", edtStartDate, "~", edtEndDate);
    box(&edtStartTime, "StartTime");
    box(&edtEndTime, "EndTime");
    addPair(form, "이용시간", edtStartTime, "~", edtEndTime);
    box(&edtOutcount, "Outcount");
    box(&edtJancount, "Jancount");
    addPair(form, "등록합계", edtOutcount, "잔여횟수", edtJancount);
    // Left empty here; the constructor adds the trainers' names before loading the record.
    cbDamdang = choices(page, {});
    m_binder.bind(cbDamdang, "DamdangName");
    form->addRow("담당자", cbDamdang);
    return page;
}

QWidget *TFrmGoInput::buildLockerTab()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    edtRacaNo = new QLineEdit(page);
    // The locker number is shown only and cannot be changed on this form.
    edtRacaNo->setReadOnly(true);
    edtChuimi = new QLineEdit(page);
    memMemo = new QPlainTextEdit(page);
    m_binder.bind(edtRacaNo, "RacaNo");
    m_binder.bind(edtChuimi, "Chuimi");
    m_binder.bind(memMemo, "Memo");
    form->addRow("라  커", edtRacaNo);
    form->addRow("취  미", edtChuimi);
    form->addRow("메  모", memMemo);
    return page;
}

// Recomputes this year's birthday and the age from the birth date and the calendar chosen in cbEm.
// It runs when the text of cbEm changes; without a proper birth date both boxes keep what they
// show.
void TFrmGoInput::cbEmChange()
{
    const QString birth = edtBirthDay->text();
    if (!IsDateText(birth))
        return;
    // When no date comes back, the old text stays, but the age is still updated.
    if (const std::optional<QString> thisYear = ThisYearBirthday(birth, cbEm->currentText(), m_converter))
        edtYBirthDay->setText(*thisYear);
    // Counts the birth year as one, whatever the month and day: born in 1990, a member is 35
    // throughout 2024.
    edtNai->setText(QString::number(Clock::today().year() - dateFromText(birth).year() + 1));
}

// Checks the kind, stores the boxes, sets the status and confirms the record. Any failure shows a
// message and leaves the form open with the entries in place, so the operator can correct them and
// try again.
void TFrmGoInput::btnOkClick()
{
    const QString kind = cbGubun->currentText();
    if (!isMemberKind(kind)) {
        Msg::warning(this, "회원구분을 입력하세요");
        cbGubun->setFocus();
        return;
    }
    DataTable *members = Dm->DbGomast;
    QString error;
    // The parts run from left to right and stop at the first failure. store() must come first,
    // since statusOnConfirm() reads Jancount from the record and needs the value just typed. A
    // failed setValue() leaves error empty, and the message then comes from the table.
    if (!m_binder.store(&error) || !members->setValue("BirthDay", edtBirthDay->text()) ||
        !members->setValue("StartDate", edtStartDate->text()) ||
        !members->setValue("EndDate", edtEndDate->text()) ||
        !members->setValue("Status", statusOnConfirm(kind, edtStartDate->text(), edtEndDate->text(),
                                                     members->number("Jancount"), Clock::today()))) {
        Msg::error(this, error.isEmpty() ? members->lastError() : error);
        return;
    }
    const QString shownNumber = members->text("Gono");
    // True only while the record still carries the number the program made. A card number, or one
    // the operator has changed, goes through confirmMember() instead.
    const bool numbered = !m_madeNumber.isEmpty() && shownNumber == m_madeNumber;
    const bool confirmed = numbered ? confirmNumberedMember(members, Dm->DbSetUp->number("ReadEnd"), &error)
                                    : confirmMember(members, &error);
    // The number can change while confirming: 1001 was taken elsewhere, so the record now has
    // 1002. Box and m_madeNumber follow even if confirming failed, so that the next attempt still
    // counts as numbered; the notice appears only once the member is really registered.
    if (numbered && members->text("Gono") != shownNumber) {
        m_madeNumber = members->text("Gono");
        edtGono->setText(m_madeNumber);
        if (confirmed)
            Msg::information(this, QString("다른 곳에서 회원번호 %1을(를) 먼저 등록하여 이 회원은 %2 번으로 "
                                           "등록했습니다.")
                                       .arg(shownNumber, m_madeNumber));
    }
    if (!confirmed) {
        Msg::error(this, error);
        return;
    }
    accept();
}

void TFrmGoInput::btnChangeClick()
{
    QString error;
    // Stores the typed entries first, because the load() after the number dialog refills the bound
    // boxes from the record and would otherwise wipe them out. The three unbound dates are not
    // touched by either step.
    if (!m_binder.store(&error)) {
        Msg::error(this, error);
        return;
    }
    TFrmGonoEdit dialog(this);
    if (dialog.exec() == QDialog::Accepted)
        m_binder.load();
}

// The record is appended before the form is built, as the constructor loads from it. Returns true
// only if the form was confirmed; a failed append shows its message and opens no form.
bool TFrmGoInput::appendNew(QWidget *parent, const QString &gono, const QString &name, bool madeNumber)
{
    QString error;
    if (!appendNewMember(Dm->DbGomast, gono, name, Clock::today(), &error)) {
        Msg::error(parent, error);
        return false;
    }
    TFrmGoInput form(parent);
    // Set only for a number the program made, which allows btnOkClick() to accept a different one;
    // a given number leaves this empty.
    if (madeNumber)
        form.m_madeNumber = gono;
    return form.exec() == QDialog::Accepted;
}

// The record must be open for editing before the form exists; if that fails, no form is shown.
bool TFrmGoInput::editCurrent(QWidget *parent)
{
    if (!startEdit(parent, Dm->DbGomast))
        return false;
    TFrmGoInput form(parent);
    return form.exec() == QDialog::Accepted;
}

void TFrmGoInput::lookUpPostalCode(QLineEdit *postBox, QLineEdit *line1, QLineEdit *line2)
{
    const QString text = postBox->text();
    // An empty box or text starting with a digit counts as nothing to look up, so Enter just moves
    // on: "06236" goes to the next box, "역삼동" starts a search.
    if (text.isEmpty() || IsDigitText(text.left(1))) {
        focusNextChild();
        return;
    }
    // The qualifier is needed, as this method hides the free function of the same name. Without a
    // chosen row the boxes and the focus stay as they were.
    const std::optional<PostalRow> row = members::lookUpPostalCode(this, text);
    if (!row)
        return;
    line1->setText(row->addressLine1());
    line2->setText(row->addressLine2());
    postBox->setText(row->postalCode());
    line2->setFocus();
    // Puts the cursor behind the text without selecting it, so that the rest of the address can be
    // typed on at once.
    line2->end(false);
}

// Turns Enter in a postal code box into a lookup that fills that box's own address lines. The
// constructor installs this filter on just the two postal boxes, so whatever is not edtPost1 is
// taken for edtPost2.
bool TFrmGoInput::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == edtPost1)
                lookUpPostalCode(edtPost1, edtJuso11, edtJuso12);
            else
                lookUpPostalCode(edtPost2, edtJuso21, edtJuso22);
            // Enter is used up here, so neither the box nor the dialog acts on it a second time.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The number is fetched before the form opens, so another workstation may register it in the
// meantime; passing true lets the confirmation move to another number.
bool AddMember(QWidget *parent, const QString &name)
{
    QString error;
    const std::optional<QString> gono =
        nextMemberNumber(TDm::ConnectionName, Dm->DbSetUp->number("ReadEnd"), &error);
    if (!gono) {
        Msg::error(parent, error);
        return false;
    }
    return TFrmGoInput::appendNew(parent, *gono, name, true);
}

// The card number itself becomes the member number and must match the card, so it is passed as not
// made by the program and is not replaced on confirming. The name starts empty.
bool AddCardMember(QWidget *parent, const QString &cardNumber)
{
    return TFrmGoInput::appendNew(parent, cardNumber, QString(), false);
}

} // namespace members
