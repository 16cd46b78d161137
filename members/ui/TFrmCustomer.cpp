/*
 * Builds the member screen and carries out its actions on the shared tables of Dm. One list,
 * m_actions, feeds both the buttons and the grids' keys, and both go through run, which checks the
 * operator's level before calling the handler. Several handlers choose what to work on by the grid
 * that has the focus. Many of them end in FormActivate, which opens the reader, returns to the
 * member list and reads the tables again, while a change of current member reaches showMember
 * through a signal. done closes the reader and saves the column layout.
 */
#include "members/ui/TFrmCustomer.h"

#include "app/core/Amounts.h"
#include "app/core/AppFolders.h"
#include "app/core/Clock.h"
#include "app/core/IniFile.h"
#include "app/core/Operators.h"
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/Msg.h"
#include "attendance/ui/LockerBankPage.h"
#include "attendance/ui/MemberVisit.h"
#include "members/core/MemberRules.h"
#include "members/core/PhotoNames.h"
#include "members/ui/CardDesk.h"
#include "members/ui/MemberDetailPanel.h"
#include "members/ui/MemberPhotoFile.h"
#include "members/ui/StatusColours.h"
#include "members/ui/TFrmCapture.h"
#include "members/ui/TFrmGoFind.h"
#include "members/ui/TFrmGoInput.h"
#include "sales/core/Coupons.h"
#include "sales/core/Payments.h"
#include "sales/core/Registrations.h"
#include "sales/ui/TFrmDansunPay.h"
#include "sales/ui/TFrmDayIn.h"
#include "sales/ui/TFrmHolding.h"
#include "sales/ui/TFrmInpay.h"
#include "sales/ui/TFrmProRegistry.h"
#include "sales/ui/TFrmRegistry2.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace app;

namespace members {

// The action table is made before any widget exists. That works because it holds the addresses of
// the button pointers and lambdas that read the members only when they run; buildStatusLine fills
// in the buttons later.
TFrmCustomer::TFrmCustomer(QWidget *parent) : QDialog(parent), m_actions(actionTable())
{
    setWindowTitle("회원관리");
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    PageControl = new QTabWidget(this);
    using attendance::LockerBankPage;
    ManLockers = new LockerBankPage(LockerBankPage::Bank::Men, this);
    WomanLockers = new LockerBankPage(LockerBankPage::Bank::Women, this);
    // The member page must stay first: closing a locker page and FormActivate both go back to it
    // by index 0.
    const QList<std::pair<QWidget *, QString>> pages{
        {buildMemberTab(), "회원정보"}, {ManLockers, "남성 라카 관리 "}, {WomanLockers, "여성 라카 관리"}};
    for (const auto &[page, caption] : pages)
        PageControl->addTab(page, caption);
    for (LockerBankPage *lockers : {ManLockers, WomanLockers}) {
        connect(lockers, &LockerBankPage::closeRequested, this, [this] {
            PageControl->setCurrentIndex(0);
            DBGridCust->setFocus();
        });
        // Back from the locker dialog the screen is activated again, on the members.
        connect(lockers, &LockerBankPage::dialogClosed, this, &TFrmCustomer::FormActivate);
    }
    lblReader = new QLabel(this);
    lblReader->setAccessibleName("카드 리더");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControl);
    layout->addWidget(lblReader);
    resize(1200, 800);

    // Needs lblReader, which it writes its messages to. Both callbacks come back to this screen: a
    // card's visit goes the way of the visit button, and a member registered from a card brings
    // the whole screen up to date.
    Cards = new CardDesk(
        this, lblReader, [this] { pressVisit(); }, [this] { FormActivate(); });

    // Comes after the pages and Cards are made: it uses all the grids, and Cards->watch connects
    // only to the buttons that exist at that moment.
    installGridKeys();
    enableActions();
    connect(Dm->DbGomast, &DataTable::currentChanged, this, &TFrmCustomer::showMember);
    // Reconnected to its server or restored: the screen reads what is there now.
    connect(Dm, &TDm::opened, this, &TFrmCustomer::FormActivate);
    // Uses clicked, which only the operator's click sends, so setting the box in LoadGridLayout
    // does not start a count before the screen is shown.
    connect(chkCount, &QCheckBox::clicked, this, &TFrmCustomer::RefreshCounts);
    connect(DetailPanel->btnPhotoFile, &QPushButton::clicked, this, &TFrmCustomer::btnPhotoFileClick);
    connect(DetailPanel->btnPhotoCam, &QPushButton::clicked, this, &TFrmCustomer::btnPhotoCamClick);
    connect(DetailPanel->btnPhotoDelete, &QPushButton::clicked, this, &TFrmCustomer::btnPhotoDeleteClick);
    LoadGridLayout();
    // The signal connected above reports only later changes, so the row that is already current is
    // shown by hand.
    showMember();
}

QList<TFrmCustomer::Action> TFrmCustomer::actionTable()
{
    using enum Action::Restriction;
    // The order of the entries is the order of the buttons on the status line. A Disabled action
    // is greyed out for a restricted operator, while a Refused one stays clickable and answers
    // with a message. refusedOn narrows the refusal: a restricted operator may still edit a
    // member, but not a registration.
    return {
        {.button = &btnNew,
         .caption = "신규",
         .hint = "회원을 신규로 등록합니다.\r\n단축키 : INSERT",
         .keys = {Qt::Key_Insert},
         .handler = [this] { btnNewClick(); }},
        {.button = &btnEdit,
         .caption = "수정",
         .hint = "선택한 회원 또는 프로그램 등록 내용 정보를 수정합니다.",
         .handler = [this] { btnEditClick(); },
         .restriction = Refused,
         .refusedOn = [this] { return DBGridRegistry->hasFocus() && !Dm->DbRegistry->isEmpty(); }},
        {.button = &btnDelete,
         .caption = "삭제",
         .hint = "선택된 회원, 방문내역,  프로그램 등록 내역, 상품 판매 내역, 쿠폰 판매 내역, 입장권 판매 "
                 "내역을  삭제합니다.\r\n단축키 : DELETE ",
         .keys = {Qt::Key_Delete},
         .handler = [this] { btnDeleteClick(); },
         .restriction = Disabled},
        {.button = &btnFind,
         .caption = "찾기",
         .hint = "회원을 찾습니다.\r\n단축키 : SPACE BAR",
         .keys = {Qt::Key_Space},
         .handler = [this] { btnFindClick(); }},
        // Enter comes here through gridEnterPressed, after a keyboard-wedge card.
        {.button = &btnVisit,
         .caption = "방문",
         .hint = "선택한 회원을 방문처리합니다.\r\n단축키 : ENTER",
         .handler = [this] { btnVisitClick(); }},
        {.button = &btnTicket,
         .caption = "티켓2",
         .hint = "일일 입장권을 판매합니다.\r\n단축키 : F2",
         .keys = {Qt::Key_F2},
         .handler = [this] { btnTicketClick(); }},
        {.button = &btnRegistry,
         .caption = "등록3",
         .hint = "선택한 회원에게 프로그램을  등록합니다.\r\n단축키 : F3",
         .keys = {Qt::Key_F3},
         .handler = [this] { btnRegistryClick(); }},
        {.button = &btnSale,
         .caption = "판매4",
         .hint = "선택된 회원에게 상품을 판매합니다.\r\n단축키 : F4",
         .keys = {Qt::Key_F4},
         .handler = [this] { btnSalesClick(); }},
        {.button = &btnPayment,
         .caption = "입금5",
         .hint = "선택한 회원의 미수금을 입금 처리합니다.\r\n단축키 : F5",
         .keys = {Qt::Key_F5},
         .handler = [this] { btnInPayClick(); }},
        // A hold changes a registration's period, which the restricted level may not.
        {.button = &btnHolding,
         .caption = "홀딩6",
         .hint = "선택한 프로그램 등록을 홀딩합니다.\r\n단축키 : F6",
         .keys = {Qt::Key_F6},
         .handler = [this] { btnHoldingClick(); },
         .restriction = Refused},
        {.button = &btnClose,
         .caption = "닫기",
         .hint = "화면을 닫습니다.\r\n단축키:ESC",
         .keys = {Qt::Key_Escape},
         .handler = [this] { reject(); }},
    };
}

QWidget *TFrmCustomer::buildMemberTab()
{
    auto *page = new QWidget(this);
    DBGridCust = new DataGrid(page);
    DBGridCust->setDataSource(Dm->DsGomast);
    // The status column is looked up once, here, by its place in the data source. Dragging columns
    // in the header changes only their visual order, so the number stays right.
    DBGridCust->setItemDelegate(new StatusColours(Dm->DsGomast->columnOf("Status"), DBGridCust));
    DBGridCust->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *byNumber = new QAction("회원번호로 정렬", DBGridCust);
    auto *byName = new QAction("회원성명으로 정렬", DBGridCust);
    DBGridCust->addActions({byNumber, byName});
    // Sorting means choosing another index of the shared table, so the order also changes for
    // whatever else reads DbGomast. CardDesk switches back to IGono when a card is looked up.
    connect(byNumber, &QAction::triggered, this, [] { Dm->DbGomast->setIndexName("IGono"); });
    connect(byName, &QAction::triggered, this, [] { Dm->DbGomast->setIndexName("IName"); });
    DBGridVisit = new DataGrid(page);
    DBGridVisit->setDataSource(Dm->DsVisit);

    auto *left = new QSplitter(Qt::Vertical, page);
    left->addWidget(DBGridCust);
    left->addWidget(DBGridVisit);
    left->setStretchFactor(0, 3);
    left->setStretchFactor(1, 1);

    auto *right = new QWidget(page);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    DetailPanel = new MemberDetailPanel(Dm->DbGomast, right);
    rightLayout->addWidget(DetailPanel);
    DetailTabs = new QTabWidget(right);
    // Pairs each grid member's address with its source and caption, since the grids are made in
    // the loop below. Their member pointers matter later: the edit, hold and delete handlers ask
    // them for the focus.
    const QList<std::tuple<DataGrid **, DataSource *, const char *>> details{
        {&DBGridRegistry, Dm->DsRegistry, "프로그램 등록 현황"},
        {&DBGridInout, Dm->DsInout, "상품 판매 내역"},
        {&DBGridInout3, Dm->DsInout3, "쿠폰 판매 내역"},
        {&DBGridInout2, Dm->DsInout2, "입장권 판매 내역"},
        {&DBGridRacaUsed, Dm->DsRacaUsed, "라카 판매 내역"},
        {&DBGridHolding, Dm->DsHolding, "홀딩 내역"}};
    for (const auto &[grid, source, caption] : details) {
        *grid = new DataGrid(DetailTabs);
        (*grid)->setDataSource(source);
        DetailTabs->addTab(*grid, QString::fromUtf8(caption));
    }
    rightLayout->addWidget(DetailTabs, 1);

    auto *split = new QSplitter(Qt::Horizontal, page);
    split->addWidget(left);
    split->addWidget(right);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(buildStatusLine());
    layout->addWidget(split, 1);
    return page;
}

QWidget *TFrmCustomer::buildStatusLine()
{
    auto *line = new QWidget(this);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    lblTotal = new QLabel(line);
    lblPeriod = new QLabel(line);
    lblCoupon = new QLabel(line);
    chkCount = new QCheckBox(line);
    chkCount->setFocusPolicy(Qt::NoFocus);
    for (const auto &[caption, value] :
         {std::pair{"총 고객수 : ", lblTotal}, std::pair{"기간 인원 : ", lblPeriod},
          std::pair{"쿠폰 인원 : ", lblCoupon}}) {
        layout->addWidget(new QLabel(QString::fromUtf8(caption), line));
        value->setMinimumWidth(60);
        layout->addWidget(value);
    }
    layout->addWidget(chkCount);
    layout->addStretch();
    // The lambdas keep references to the elements of m_actions, here and in installGridKeys. The
    // list must therefore not be changed, copied over or refilled once the buttons are made.
    for (const Action &action : m_actions) {
        auto *button = new QPushButton(action.caption, line);
        // The hints break their lines with a carriage return and a line feed; the tooltip gets the
        // line feed alone.
        button->setToolTip(QString(action.hint).replace("\r\n", "\n"));
        button->setFocusPolicy(Qt::NoFocus); // the grids keep the focus: actions depend on which grid has it
        connect(button, &QPushButton::clicked, this, [this, &action] { run(action); });
        layout->addWidget(button);
        *action.button = button;
    }
    return line;
}

// Gives all eight grids the same keys, so a shortcut works whichever of them has the focus. Keys
// with an entry run an action or go to the card desk as Enter; the card desk is told of the
// others, from which it collects digits.
void TFrmCustomer::installGridKeys()
{
    QHash<int, std::function<void()>> keys;
    for (const Action &action : m_actions)
        for (const int key : action.keys)
            keys.insert(key, [this, &action] {
                // Digits typed before a shortcut belong to no card. Without this, 12 followed by
                // F3 and later by Enter could be taken for member 12.
                Cards->WedgeBuffer.clear();
                run(action);
            });
    // Qt reports the main Enter key and the one on the number pad as two different keys.
    for (const int key : {Qt::Key_Return, Qt::Key_Enter})
        keys.insert(key, [this] { Cards->enterPressed(); });
    const QList<QWidget *> grids{DBGridCust,   DBGridVisit,  DBGridRegistry, DBGridInout,
                                 DBGridInout3, DBGridInout2, DBGridRacaUsed, DBGridHolding};
    for (QWidget *grid : grids)
        KeyboardFilter::installKeys(grid, keys, [this](int key) { Cards->keyPassing(key); });
    Cards->watch(grids);
}

// As if "방문" were pressed: nothing while its button is disabled.
void TFrmCustomer::pressVisit()
{
    // click does nothing on a disabled button and otherwise ends in run, so a card or Enter passes
    // the same checks as the mouse.
    btnVisit->click();
}

// Which actions the operator may use: all, less what the level disables.
void TFrmCustomer::enableActions()
{
    // Only Disabled actions are greyed out. Refused ones stay enabled so that run can tell the
    // operator why nothing happens.
    const bool unrestricted = !session().restricted();
    for (const Action &action : m_actions)
        (*action.button)->setEnabled(unrestricted || action.restriction != Action::Restriction::Disabled);
    chkCount->setEnabled(unrestricted);
}

// A key does what its button does, and nothing while the button is disabled.
void TFrmCustomer::run(const Action &action)
{
    // A key reaches this point without passing through the button, so the button's state has to be
    // asked for here.
    if (!(*action.button)->isEnabled())
        return;
    // An action without refusedOn is refused everywhere, such as the hold. Editing has one, so the
    // warning comes only while the registration grid has the focus and holds rows; elsewhere the
    // handler runs.
    if (action.restriction == Action::Restriction::Refused && session().restricted() &&
        (!action.refusedOn || action.refusedOn())) {
        Msg::warning(this, "사용할 권한이 없습니다.");
        return;
    }
    action.handler();
}

void TFrmCustomer::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Brings the screen back to its starting state: when it is shown, after many of the actions, after
// a locker dialog and when the database is opened again. It has to be fit to run many times over.
void TFrmCustomer::FormActivate()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    Cards->OpenCardReader();
    ManLockers->activate();
    WomanLockers->activate();
    PageControl->setCurrentIndex(0);
    // The focus decides what edit and delete work on. After this call they mean the member again,
    // even if the last action was on a registration.
    DBGridCust->setFocus();
    enableActions();
    // A number half typed before the window opened must not be completed by digits typed after it.
    Cards->WedgeBuffer.clear();
    // What the other desks changed meanwhile; each table stays on its row, the details follow the member.
    for (DataTable *table : {Dm->DbGomast, Dm->DbInout2})
        table->refresh();
    // Counted after the tables are read, so the totals and the list are from about the same
    // moment.
    RefreshCounts();
}

void TFrmCustomer::RefreshCounts()
{
    QString error;
    // The state of the box is passed on to the count and decides below whether the period and
    // coupon figures are shown; the total is shown either way. On a failure the labels keep their
    // last figures.
    const std::optional<MemberCounts> counts =
        countMembers(TDm::ConnectionName, chkCount->isChecked(), &error);
    if (!counts) {
        Msg::error(this, error);
        return;
    }
    lblTotal->setText(formatAmount(counts->total));
    lblPeriod->setText(chkCount->isChecked() ? formatAmount(counts->activePeriod) : QString());
    lblCoupon->setText(chkCount->isChecked() ? formatAmount(counts->activeCoupon) : QString());
}

QString TFrmCustomer::currentPhotoPath() const
{
    return photoPath(Dm->photoFolder(), Dm->DbGomast->text("imgpath"));
}

void TFrmCustomer::showMember()
{
    // With no members the path is empty, which makes the panel clear its picture.
    DetailPanel->showMember(Dm->DbGomast->isEmpty() ? QString() : currentPhotoPath());
}

// Restores the column order and widths that SaveGridLayout wrote. Key n holds the field name and
// width of the column at position n: "Name,80" under key 2 moves the Name column to the third
// place and makes it 80 wide.
void TFrmCustomer::LoadGridLayout()
{
    const IniFile ini(AppFolders::settingsPath());
    if (ini.exists()) {
        QHeaderView *header = DBGridCust->horizontalHeader();
        const int fields = Dm->DsGomast->columnCount();
        for (int n = 0; n < fields; ++n) {
            const QString value = ini.readString("Gomast", QString::number(n));
            // Columns are found by field name, so an entry for a field that no longer exists is
            // skipped and the other entries still apply.
            const int column = Dm->DsGomast->columnOf(value.section(',', 0, 0).trimmed());
            if (value.isEmpty() || column < 0)
                continue;
            // Going upwards from 0 fills the places from the left, so a later move does not
            // disturb those already set. The visual index is asked for each time because every
            // move shifts other columns.
            header->moveSection(header->visualIndex(column), n);
            bool ok = false;
            // A missing or unreadable width leaves ok false, and a width of 0 would make the
            // column vanish; in both cases the column is moved but keeps its present width.
            const int width = value.section(',', 1, 1).trimmed().toInt(&ok);
            if (ok && width > 0)
                header->resizeSection(column, width);
        }
    }
    // Stands outside the check for the file, so the box is set on a first run too.
    chkCount->setChecked(ini.readBool("Cnt", "0", true));
}

void TFrmCustomer::SaveGridLayout()
{
    IniFile ini(AppFolders::settingsPath());
    QHeaderView *header = DBGridCust->horizontalHeader();
    // The old entries go first; otherwise a layout with fewer visible columns would leave stale
    // keys behind its last one.
    ini.eraseSection("Gomast");
    // Counts only the columns written, so the keys have no gaps. With a hidden column in front,
    // the first visible one is still saved under key 0.
    int n = 0;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (header->isSectionHidden(column))
            continue;
        // The header's logical number serves as an index into the table's field list, so the
        // grid's columns have to be in the order of the fields.
        const QString field = Dm->DbGomast->def().fields[column].name;
        ini.writeString("Gomast", QString::number(n++),
                        field + ',' + QString::number(header->sectionSize(column)));
    }
    ini.writeBool("Cnt", "0", chkCount->isChecked());
    // A failed save is only reported. The screen closes all the same and the layout of this
    // session is lost.
    if (!ini.save())
        Msg::error(this, "화면 설정을 저장할 수 없습니다.\r\r" + ini.path() + "\r" + ini.lastError());
}

// Qt brings accept, reject and the window's own close button here, so the port is released and the
// layout saved whichever way the screen is left.
void TFrmCustomer::done(int result)
{
    Cards->close();
    SaveGridLayout();
    QDialog::done(result);
}

void TFrmCustomer::btnNewClick()
{
    QString name;
    if (!Msg::input(this, "신규고객등록", "성명을 입력하세요", &name) || name.trimmed().isEmpty())
        return;
    DataTable *members = Dm->DbGomast;
    // The list is put in name order before the search for a member of the same name. A match only
    // asks for confirmation, since two members may share a name.
    members->setIndexName("IName");
    if (members->locate("Name", name) &&
        !Msg::question(this, "같은 이름이 이미 있습니다.\r\r 등록하시겠습니까?"))
        return;
    AddMember(this, name);
    FormActivate();
}

void TFrmCustomer::btnEditClick()
{
    // Works on the member or the registration, by focus; on any other grid nothing happens.
    // FormActivate then moves the focus to the member list, so a second press edits the member.
    DataTable *members = Dm->DbGomast;
    if (DBGridCust->hasFocus() && !members->isEmpty()) {
        TFrmGoInput::editCurrent(this);
        FormActivate();
    } else if (DBGridRegistry->hasFocus() && !Dm->DbRegistry->isEmpty()) {
        sales::TFrmProRegistry::editCurrent(this);
        FormActivate();
    }
}

void TFrmCustomer::btnFindClick()
{
    TFrmGoFind(this).exec();
}

void TFrmCustomer::btnRegistryClick()
{
    // The kind of member chooses the window: a period member gets TFrmProRegistry, a coupon member
    // TFrmRegistry2. Any other kind, or an empty list, opens none and the screen is just
    // refreshed.
    const QString kind = Dm->DbGomast->isEmpty() ? QString() : Dm->DbGomast->text("Gubun");
    if (kind == "기간회원")
        sales::TFrmProRegistry::appendNew(this);
    else if (kind == "쿠폰회원")
        sales::TFrmRegistry2::appendNew(this);
    FormActivate();
}

void TFrmCustomer::btnVisitClick()
{
    attendance::visitCurrentMember(this);
    FormActivate();
}

void TFrmCustomer::btnSalesClick()
{
    if (Dm->DbGomast->isEmpty())
        return;
    sales::TFrmDansunPay::appendNew(this);
    FormActivate();
}

// Tickets are sold to visitors, so the screen opens whether or not a member is shown.
void TFrmCustomer::btnTicketClick()
{
    sales::TFrmDayIn(this).exec();
    FormActivate();
}

void TFrmCustomer::btnInPayClick()
{
    if (Dm->DbGomast->isEmpty())
        return;
    sales::TFrmInpay::appendNew(this);
    FormActivate();
}

void TFrmCustomer::btnHoldingClick()
{
    if (Dm->DbGomast->isEmpty())
        return;
    // From the member's hold list, the registration of the hold chosen there.
    if (DBGridHolding->hasFocus() && !Dm->DbHolding->isEmpty())
        Dm->DbRegistry->moveToKey(Dm->DbHolding->value("RegistryNo").toLongLong());
    sales::TFrmHolding::openCurrent(this);
    FormActivate();
}

void TFrmCustomer::btnDeleteClick()
{
    // The grid with the focus decides what is deleted, and the first matching branch wins. Only
    // the member and visit branches test for an empty table here; deleteMoneyRow and deleteRow do
    // that themselves. The date is taken once, before the question, so an answer given after
    // midnight still uses the day the deletion was started.
    const QDate today = Clock::today();
    if (DBGridCust->hasFocus() && !Dm->DbGomast->isEmpty())
        deleteMember();
    else if (DBGridRegistry->hasFocus())
        deleteMoneyRow(Dm->DbRegistry, "프로그램 등록 자료가 삭제됩니다.\r\r삭제 할까요?",
                       [today](QString *error) {
                           return sales::deleteRegistration(Dm->DbRegistry, Dm->DbGomast, today, error);
                       });
    else if (DBGridVisit->hasFocus() && !Dm->DbVisit->isEmpty())
        deleteVisit();
    else if (DBGridInout->hasFocus())
        deleteMoneyRow(Dm->DbInout, "상품 판매 자료가 삭제됩니다.\r\r삭제 할까요?", [](QString *error) {
            return sales::deleteLedgerRow(Dm->DbInout, Dm->DbGomast, error);
        });
    else if (DBGridInout2->hasFocus())
        deleteRow(DBGridInout2, "일일 입장권 판매 자료가 삭제됩니다.\r\r삭제 할까요?");
    else if (DBGridInout3->hasFocus())
        deleteMoneyRow(Dm->DbInout3, "쿠폰 판매 자료가 삭제됩니다.\r\r삭제 할까요?", [](QString *error) {
            return sales::deleteCouponSale(Dm->DbInout3, Dm->DbGomast, error);
        });
    else if (DBGridRacaUsed->hasFocus())
        deleteRow(DBGridRacaUsed, "라카 판매 자료가 삭제됩니다.\r\r삭제 할까요?");
}

void TFrmCustomer::deleteMember()
{
    if (!Msg::question(this, "고객의 모든 자료가 삭제됩니다.\r\r삭제 할까요?"))
        return;
    // Read before the deletion, because afterwards the current row no longer belongs to this
    // member.
    const QString photo = currentPhotoPath();
    QString error;
    // The namespace is spelled out because this method has the same name and would hide the
    // function. deleteVisit does the same.
    if (!members::deleteMember(TDm::ConnectionName, Dm->DbGomast->currentKey(), &error)) {
        Msg::error(this, error);
        return;
    }
    // The photo goes only once the member's rows are gone for good.
    QString photoError;
    // A member without a photo path counts as done, and no removal is tried.
    const bool photoGone = photo.isEmpty() || removeMemberPhoto(photo, &photoError);
    // The tables are read again before the locker pages are drawn from them. The warning about a
    // photo left behind waits until the screen is up to date.
    for (DataTable *table : {Dm->DbRaca, Dm->DbRaca1, Dm->DbGomast})
        table->refresh();
    ManLockers->ShowLockers(0);
    WomanLockers->ShowLockers(0);
    RefreshCounts();
    if (!photoGone)
        Msg::warning(this, "회원 자료는 삭제되었으나 사진 파일은 삭제할 수 없어 남아 있습니다.\r\r" + photo +
                               "\r" + photoError);
}

void TFrmCustomer::deleteVisit()
{
    if (!Msg::question(this, "방문내역이 삭제됩니다.\r\r삭제 할까요?"))
        return;
    QString error;
    if (!members::deleteVisit(TDm::ConnectionName, Dm->DbVisit->currentKey(), Dm->DbGomast->currentKey(),
                              &error)) {
        Msg::error(this, error);
        return;
    }
    // The deletion was given the member's key too, so the member's row is read again to show what
    // changed in it.
    Dm->DbGomast->refresh();
}

// A row that counts in the member's totals goes together with its share of them.
void TFrmCustomer::deleteMoneyRow(DataTable *rows, const QString &question,
                                  const std::function<bool(QString *)> &remove)
{
    // The empty test comes first, so the question is not asked when there is no row to delete.
    if (rows->isEmpty() || !Msg::question(this, question))
        return;
    if (QString error; !remove(&error)) {
        Msg::error(this, error);
        return;
    }
    RefreshCounts();
}

void TFrmCustomer::deleteRow(DataGrid *grid, const QString &question)
{
    // Removes the row through its table alone, with no member totals to adjust, so the counts are
    // not read again.
    DataTable *table = grid->table();
    if (table->isEmpty() || !Msg::question(this, question))
        return;
    if (!table->remove())
        Msg::error(this, table->lastError());
}

void TFrmCustomer::btnPhotoFileClick()
{
    DataTable *members = Dm->DbGomast;
    if (members->isEmpty())
        return;
    QDir().mkpath(Dm->photoFolder());
    QString source;
    if (!Msg::chooseFile(this, "사진", &source))
        return;
    // The name is made from the member's number, so a new picture replaces the member's earlier
    // file of that name.
    const QString fileName = AppFolders::photoFileName(members->text("Gono"));
    QString error;
    // The file is written before its name is stored. Each failure returns from the switch, so the
    // row does not get the name of a picture that was not saved.
    switch (saveMemberPhoto(source, photoPath(Dm->photoFolder(), fileName), &error)) {
    case PhotoSave::NotBmpOrJpeg: Msg::warning(this, "파일을 형식이 BMP 또는 JPG 형식만 지원됩니다."); return;
    case PhotoSave::Damaged:
        Msg::warning(this, "그림 파일을 읽을 수 없습니다. 파일이 손상되었을 수 있습니다.\r\r" + error);
        return;
    case PhotoSave::WriteFailed: Msg::error(this, "사진을 저장할 수 없습니다.\r\r" + error); return;
    case PhotoSave::Saved: break;
    }
    if (!storePhotoName(members, fileName, &error))
        Msg::error(this, error);
    // Called directly because a replaced picture can keep its file name, and then nothing in the
    // row tells the panel to load it again.
    showMember();
}

void TFrmCustomer::btnPhotoCamClick()
{
    if (Dm->DbGomast->isEmpty())
        return;
    TFrmCapture::takePhoto(this);
    showMember();
}

void TFrmCustomer::btnPhotoDeleteClick()
{
    DataTable *members = Dm->DbGomast;
    const QString path = members->isEmpty() ? QString() : currentPhotoPath();
    // Asks only when a file is really there; a stored name without a file ends here quietly.
    if (path.isEmpty() || !QFileInfo::exists(path) ||
        !Msg::question(this, "회원의 사진를 삭제합니다.\r\r삭제 할까요?"))
        return;
    if (QString error; !removeMemberPhoto(path, &error)) {
        // The file is still there, so the member keeps the name of it.
        Msg::error(this, "사진 파일을 삭제할 수 없습니다.\r\r" + path + "\r" + error);
        return;
    }
    // The null value clears the stored name. If that fails, the row still names a missing file,
    // which the panel shows as an empty frame.
    if (QString error; !storePhotoName(members, QVariant(), &error))
        Msg::error(this, error);
    showMember();
}

} // namespace members
