/*
 * Manages the holds of a single registration, whose key is fixed when the dialog opens. Adding,
 * shortening and cancelling each go straight to the database through a function that checks the
 * request and may refuse it with a message. After a success the member and registration tables are
 * brought up to date and the boxes and list are read again. The registration details come from the
 * current row of Dm->DbRegistry, so that row has to stay on the fixed key.
 */
#include "sales/ui/TFrmHolding.h"

#include "app/core/Clock.h"
#include "app/core/DateTexts.h"
#include "app/core/FreeQuery.h"
#include "app/core/Schema.h"
#include "app/core/Session.h"
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "app/ui/DateBox.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/Msg.h"
#include "sales/core/Holds.h"
#include "sales/ui/DeskForms.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace app;

namespace sales {

namespace {
// This order is shared by the query, the column headings and the lookup by field name. "No" has to
// stay first, because column 0 is the one hidden.
const QStringList ListedFields{"No",     "HoldStart",     "HoldEnd", "HoldDays",
                               "Reason", "EndDateBefore", "MadeBy",  "MadeAt"};

QString listSql()
{
    return "SELECT " + ListedFields.join(", ") +
           " FROM Holding WHERE RegistryNo = :registry ORDER BY HoldStart";
}

// Finds the column by the field's place in the list above, so the field must be one of those
// names. The edit role asks for the value itself instead of the text formatted for display.
QVariant listed(const QAbstractItemModel *model, int row, const QString &field)
{
    return model->index(row, int(ListedFields.indexOf(field))).data(Qt::EditRole);
}
} // namespace

void TFrmHolding::openCurrent(QWidget *parent)
{
    DataTable *registrations = Dm->DbRegistry;
    // A table can hold rows and still have no current one, so both cases are ruled out before the
    // key is read.
    if (registrations->isEmpty() || registrations->recNo() < 0) {
        Msg::warning(parent, "홀딩할 프로그램 등록이 없습니다.");
        return;
    }
    TFrmHolding(registrations->currentKey(), parent).exec();
}

TFrmHolding::TFrmHolding(qint64 registryNo, QWidget *parent)
    : QDialog(parent), m_registryNo(registryNo), m_holds(new FreeQuery(TDm::ConnectionName, this))
{
    setWindowTitle("홀딩");
    edtMember = readOnlyBox(this);
    edtProgram = readOnlyBox(this);
    edtPeriod = readOnlyBox(this);
    edtLimit = readOnlyBox(this);
    dtFrom = new DateBox(this);
    dtTo = new DateBox(this);
    lblDays = new QLabel(this);
    edtReason = new QLineEdit(this);
    // Stops typing at the width of the stored column, so a reason can't be too long to save.
    edtReason->setMaxLength(Schema::find("Holding")->field("Reason")->width);
    btnOk = new QPushButton("적용", this);
    btnClose = new QPushButton("닫기", this);
    gridHolds = new DataGrid(this);
    gridHolds->setAccessibleName("홀딩 내역");
    btnShorten = new QPushButton("단축", this);
    btnCancelHold = new QPushButton("홀딩 취소", this);
    // In a dialog Qt makes push buttons auto-default, and Enter in a box would then press one of
    // them. This leaves Enter to the keyboard filter.
    for (QPushButton *button : {btnOk, btnClose, btnShorten, btnCancelHold})
        button->setAutoDefault(false);

    auto *boxes = new QGridLayout;
    int row = 0;
    // Each call fills one grid row and moves the shared counter on, so the order of the calls is
    // the order on screen. The optional third widget stands to the right of its box.
    auto addRow = [&](const QString &caption, QWidget *box, QWidget *beside = nullptr) {
        auto *label = new QLabel(caption, this);
        label->setBuddy(box);
        boxes->addWidget(label, row, 0);
        boxes->addWidget(box, row, 1);
        if (beside)
            boxes->addWidget(beside, row, 2);
        ++row;
    };
    addRow("회원", edtMember);
    addRow("프로그램", edtProgram);
    addRow("등록기간", edtPeriod);
    addRow("홀딩 한도", edtLimit);
    addRow("홀딩 시작", dtFrom);
    addRow("홀딩 종료", dtTo, lblDays);
    addRow("사유", edtReason);
    boxes->setColumnStretch(1, 1);
    lblDays->setAccessibleName("홀딩 일수");

    auto *listButtons = new QHBoxLayout;
    listButtons->addStretch();
    listButtons->addWidget(btnShorten);
    listButtons->addWidget(btnCancelHold);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(okCancelRow(btnOk, btnClose));
    layout->addWidget(new QLabel("홀딩 내역", this));
    layout->addWidget(gridHolds, 1);
    layout->addLayout(listButtons);
    resize(640, 520);

    m_holds->model()->setFormatNumbers(true);
    gridHolds->setModel(m_holds->model());
    KeyboardFilter::install(this);
    KeyboardFilter::installKeys(gridHolds, {{Qt::Key_Delete, [this] { btnCancelHoldClick(); }}});
    // Connected before the start date is first set, so the day count follows the boxes from the
    // beginning.
    connect(dtFrom, &QLineEdit::textChanged, this, &TFrmHolding::showDays);
    connect(dtTo, &QLineEdit::textChanged, this, &TFrmHolding::showDays);
    connect(btnOk, &QPushButton::clicked, this, &TFrmHolding::btnOkClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnShorten, &QPushButton::clicked, this, &TFrmHolding::btnShortenClick);
    connect(btnCancelHold, &QPushButton::clicked, this, &TFrmHolding::btnCancelHoldClick);

    dtFrom->setDate(Clock::today());
    showRegistration();
    dtFrom->setFocus();
}

// Fills the upper boxes from the current registration row, then counts the used days and reads the
// holds from the database. An error ends the method early, leaving the parts below it as they
// were.
void TFrmHolding::showRegistration()
{
    DataTable *registration = Dm->DbRegistry;
    edtMember->setText(registration->text("Gono") + "  " + registration->text("Name"));
    edtProgram->setText(registration->text("ProgramName"));
    edtPeriod->setText(registration->text("StartDate") + " ~ " + registration->text("EndDate"));
    QString error;
    const std::optional<int> used = daysHeld(TDm::ConnectionName, m_registryNo, &error);
    if (!used) {
        Msg::error(this, error);
        return;
    }
    // A limit of 30 with 12 days used reads "30일 중 12일 사용". A limit below 1 means that holding is
    // switched off, and the text says where to set it.
    const double limit = Dm->DbSetUp->number("HoldDays");
    edtLimit->setText(limit >= 1 ? QString("%1일 중 %2일 사용").arg(limit).arg(*used)
                                 : QString("사용 안 함 (기초설정에서 정합니다)"));
    m_holds->setSql(listSql());
    m_holds->bindValue("registry", m_registryNo);
    if (!m_holds->open()) {
        Msg::error(this, m_holds->lastError());
        return;
    }
    QAbstractItemModel *model = m_holds->model();
    const TableDef *holding = Schema::find("Holding");
    for (int column = 0; column < ListedFields.size(); ++column)
        model->setHeaderData(column, Qt::Horizontal, holding->field(ListedFields[column])->label);
    // The key is fetched for the actions on a selected hold but means nothing to the operator.
    gridHolds->setColumnHidden(0, true);
    // The rows are ordered by start, so this selects the hold that starts last and gives the
    // buttons something to act on.
    if (model->rowCount() > 0)
        gridHolds->selectRow(model->rowCount() - 1);
}

void TFrmHolding::showDays()
{
    const int days = heldDays(dateFromText(dtFrom->text()), dateFromText(dtTo->text()));
    // A count of zero or less shows as blank, so an unfinished or reversed pair of dates gives no
    // misleading number.
    lblDays->setText(days > 0 ? QString("%1일").arg(days) : QString());
}

void TFrmHolding::followChange()
{
    Dm->DbGomast->refreshCurrent();
    // showRegistration reads the current row, so the table has to be back on this registration
    // before it runs.
    Dm->DbRegistry->moveToKey(m_registryNo);
    showRegistration();
}

// The zero that stands for no selection is what callers test. They need no message of their own,
// since it has been shown here.
qint64 TFrmHolding::selectedHold()
{
    const QModelIndex current = gridHolds->currentIndex();
    if (!current.isValid()) {
        Msg::warning(this, "홀딩 내역에서 홀딩을 고르세요.");
        return 0;
    }
    return listed(gridHolds->model(), current.row(), "No").toLongLong();
}

void TFrmHolding::btnOkClick()
{
    QString error;
    // The dates go over as typed, together with the day limit, the operator and the time. A
    // refusal leaves the boxes alone, so the entry can be corrected instead of typed again.
    if (!putOnHold(TDm::ConnectionName, m_registryNo, {dtFrom->text(), dtTo->text(), edtReason->text()},
                   Dm->DbSetUp->number("HoldDays"), session().LogonName, Clock::now(), &error)) {
        Msg::warning(this, error);
        return;
    }
    followChange();
    // Cleared only after a success, to make the boxes ready for another hold and keep the same one
    // from being put twice.
    dtTo->clear();
    edtReason->clear();
    dtFrom->setDate(Clock::today());
    dtFrom->setFocus();
}

void TFrmHolding::btnShortenClick()
{
    const qint64 hold = selectedHold();
    if (hold == 0)
        return;
    // The input starts from the present end date, so the operator only has to alter it. Leaving
    // the input box without confirming changes nothing.
    QString end = listed(gridHolds->model(), gridHolds->currentIndex().row(), "HoldEnd").toString();
    if (!Msg::input(this, "홀딩 단축", "새 홀딩 종료일을 입력하세요", &end))
        return;
    QString error;
    if (!shortenHold(TDm::ConnectionName, hold, end, Clock::today(), &error)) {
        Msg::warning(this, error);
        return;
    }
    followChange();
}

void TFrmHolding::btnCancelHoldClick()
{
    const qint64 hold = selectedHold();
    if (hold == 0)
        return;
    const int row = gridHolds->currentIndex().row();
    const QAbstractItemModel *model = gridHolds->model();
    // The two dates fill %1 and %2 in one call and the day count fills %3. For a hold of 10 days
    // the operator reads that the registration will end 10 days earlier.
    const QString question =
        QString("선택한 홀딩(%1 ~ %2)을 취소합니다.\r\r등록 종료일이 %3일 앞당겨집니다. "
                "취소할까요?")
            .arg(listed(model, row, "HoldStart").toString(), listed(model, row, "HoldEnd").toString())
            .arg(listed(model, row, "HoldDays").toInt());
    if (!Msg::question(this, question))
        return;
    QString error;
    // Works by the key read before the question was asked, so the answer applies to the hold that
    // the question named.
    if (!cancelHold(TDm::ConnectionName, hold, Clock::today(), &error)) {
        Msg::warning(this, error);
        return;
    }
    followChange();
}

} // namespace sales
