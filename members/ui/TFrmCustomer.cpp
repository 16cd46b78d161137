#include "members/ui/TFrmCustomer.h"

#include "app/core/Amounts.h"
#include "app/core/AppFolders.h"
#include "app/core/IniFile.h"
#include "app/core/Operators.h"
#include "app/core/TDm.h"
#include "app/ui/DataGrid.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/Msg.h"
#include "members/core/MemberRules.h"
#include "members/core/PhotoNames.h"
#include "members/ui/MemberPhotoFile.h"
#include "members/ui/StatusColours.h"
#include "members/ui/TFrmGoInput.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace app;

namespace members {

namespace {
QPushButton *button(QWidget *parent, const QString &caption, const QString &hint = {})
{
    auto *b = new QPushButton(caption, parent);
    b->setToolTip(QString(hint).replace("\r\n", "\n"));
    b->setFocusPolicy(Qt::NoFocus); // the grids keep the focus: actions depend on which grid has it
    return b;
}
} // namespace

TFrmCustomer::TFrmCustomer(QWidget *parent) : QDialog(parent), m_details(Dm->DbGomast)
{
    setWindowTitle("회원관리");
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    PageControl = new QTabWidget(this);
    PageControl->addTab(buildMemberTab(), "회원정보");
    PageControl->addTab(new QWidget(this), "남성 라카 관리 ");
    PageControl->addTab(new QWidget(this), "여성 라카 관리");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(PageControl);
    resize(1200, 800);

    installGridKeys();
    connect(Dm->DbGomast, &DataTable::currentChanged, this, &TFrmCustomer::showMember);
    connect(chkCount, &QCheckBox::clicked, this, &TFrmCustomer::RefreshCounts);
    connect(btnNew, &QPushButton::clicked, this, &TFrmCustomer::btnNewClick);
    connect(btnEdit, &QPushButton::clicked, this, &TFrmCustomer::btnEditClick);
    connect(btnDelete, &QPushButton::clicked, this, &TFrmCustomer::btnDeleteClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPhotoFile, &QPushButton::clicked, this, &TFrmCustomer::btnPhotoFileClick);
    connect(btnPhotoDelete, &QPushButton::clicked, this, &TFrmCustomer::btnPhotoDeleteClick);
    LoadGridLayout();
    showMember();
}

QWidget *TFrmCustomer::buildMemberTab()
{
    auto *page = new QWidget(this);
    DBGridCust = new DataGrid(page);
    DBGridCust->setDataSource(Dm->DsGomast);
    DBGridCust->setItemDelegate(new StatusColours(Dm->DsGomast->columnOf("Status"), DBGridCust));
    DBGridCust->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *byNumber = new QAction("회원번호로 정렬", DBGridCust);
    auto *byName = new QAction("회원성명으로 정렬", DBGridCust);
    DBGridCust->addActions({byNumber, byName});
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
    rightLayout->addWidget(buildDetails());
    DetailTabs = new QTabWidget(right);
    const QList<std::tuple<DataGrid **, DataSource *, const char *>> details{
        {&DBGridRegistry, Dm->DsRegistry, "프로그램 등록 현황"},
        {&DBGridInout, Dm->DsInout, "상품 판매 내역"},
        {&DBGridInout3, Dm->DsInout3, "쿠폰 판매 내역"},
        {&DBGridInout2, Dm->DsInout2, "입장권 판매 내역"},
        {&DBGridRacaUsed, Dm->DsRacaUsed, "라카 판매 내역"}};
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
    btnNew = button(line, "신규", "회원을 신규로 등록합니다.\r\n단축키 : INSERT");
    btnEdit = button(line, "수정", "선택한 회원 또는 프로그램 등록 내용 정보를 수정합니다.");
    btnDelete = button(
        line, "삭제",
        "선택된 회원, 방문내역,  프로그램 등록 내역, 상품 판매 내역, 쿠폰 판매 내역, 입장권 판매 내역을  "
        "삭제합니다.\r\n단축키 : DELETE ");
    btnFind = button(line, "찾기", "회원을 찾습니다.\r\n단축키 : SPACE BAR");
    btnVisit = button(line, "방문", "선택한 회원을 방문처리합니다.\r\n단축키 : ENTER");
    btnTicket = button(line, "티켓2", "일일 입장권을 판매합니다.\r\n단축키 : F2");
    btnRegistry = button(line, "등록3", "선택한 회원에게 프로그램을  등록합니다.\r\n단축키 : F3");
    btnSale = button(line, "판매4", "선택된 회원에게 상품을 판매합니다.\r\n단축키 : F4");
    btnPayment = button(line, "입금5", "선택한 회원의 미수금을 입금 처리합니다.\r\n단축키 : F5");
    btnClose = button(line, "닫기", "화면을 닫습니다.\r\n단축키:ESC");
    // Their screens arrive with the search, check-in, ticket, registration, sale and payment work.
    for (QPushButton *later : {btnFind, btnVisit, btnTicket, btnRegistry, btnSale, btnPayment})
        later->setEnabled(false);
    for (QPushButton *b : {btnNew, btnEdit, btnDelete, btnFind, btnVisit, btnTicket, btnRegistry, btnSale,
                           btnPayment, btnClose})
        layout->addWidget(b);
    return line;
}

QWidget *TFrmCustomer::buildDetails()
{
    auto *panel = new QWidget(this);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *photo = new QVBoxLayout;
    imgPhoto = new QLabel(panel);
    imgPhoto->setFixedSize(110, 130);
    imgPhoto->setFrameShape(QFrame::Box);
    imgPhoto->setScaledContents(true);
    photo->addWidget(imgPhoto);
    btnPhotoFile = button(panel, "사진");
    btnPhotoCam = button(panel, "캠");
    btnPhotoCam->setEnabled(false); // the capture window comes with the webcam work
    btnPhotoDelete = button(panel, "삭제");
    auto *photoButtons = new QHBoxLayout;
    for (QPushButton *b : {btnPhotoFile, btnPhotoCam, btnPhotoDelete})
        photoButtons->addWidget(b);
    photo->addLayout(photoButtons);
    photo->addStretch();
    layout->addLayout(photo);

    auto *grid = new QGridLayout;
    int row = 0, column = 0;
    auto box = [&](QLineEdit **edit, const QString &label, const QString &field) {
        *edit = new QLineEdit(panel);
        (*edit)->setReadOnly(true);
        (*edit)->setFocusPolicy(Qt::NoFocus);
        m_details.bind(*edit, field);
        grid->addWidget(new QLabel(label, panel), row, column);
        grid->addWidget(*edit, row, column + 1);
        if (column == 2) {
            column = 0;
            ++row;
        } else {
            column = 2;
        }
        return *edit;
    };
    box(&edtName, "성 명", "Name");
    box(&edtGubun, "구 분", "Gubun");
    box(&edtTel1, "전 화", "Tel1");
    box(&edtHandPhone, "휴대폰", "HandPhone");
    box(&edtOutPay, "매 출", "OutPay");
    box(&edtMiPay, "미 수", "MiPay");
    box(&edtBonusJanPay, "적립금", "BonusJanPay");
    box(&edtDamdang, "담 당", "DamdangName");
    box(&edtIncount, "방문횟수", "Incount");
    box(&edtJancount, "잔여횟수", "Jancount");
    box(&edtStartDate, "기간시작", "StartDate");
    box(&edtEndDate, "기간만료", "EndDate");
    box(&edtRacaNo, "라 커", "RacaNo");
    box(&edtYBirthDay, "생 일", "yBirthDay");
    for (QLineEdit *money : {edtOutPay, edtMiPay, edtBonusJanPay}) {
        KeyboardFilter::markMoney(money);
        money->setAlignment(Qt::AlignRight);
    }
    row += column == 2 ? 1 : 0;
    edtJuso11 = new QLineEdit(panel);
    edtJuso12 = new QLineEdit(panel);
    memMemo = new QPlainTextEdit(panel);
    memMemo->setMaximumHeight(48);
    for (QWidget *w : {static_cast<QWidget *>(edtJuso11), static_cast<QWidget *>(edtJuso12),
                       static_cast<QWidget *>(memMemo)})
        w->setFocusPolicy(Qt::NoFocus);
    edtJuso11->setReadOnly(true);
    edtJuso12->setReadOnly(true);
    memMemo->setReadOnly(true);
    m_details.bind(edtJuso11, "Juso11");
    m_details.bind(edtJuso12, "Juso12");
    m_details.bind(memMemo, "Memo");
    grid->addWidget(new QLabel("주 소", panel), row, 0);
    grid->addWidget(edtJuso11, row++, 1, 1, 3);
    grid->addWidget(edtJuso12, row++, 1, 1, 3);
    grid->addWidget(new QLabel("메 모", panel), row, 0);
    grid->addWidget(memMemo, row, 1, 1, 3);
    layout->addLayout(grid, 1);
    return panel;
}

void TFrmCustomer::installGridKeys()
{
    const QHash<int, std::function<void()>> keys{
        {Qt::Key_Escape, [this] { reject(); }},
        {Qt::Key_Insert, [this] { btnNewClick(); }},
        {Qt::Key_Delete,
         [this] {
             if (btnDelete->isEnabled())
                 btnDeleteClick();
         }},
        // Search, check-in, ticket, registration, sale and payment keys come with their screens;
        // until then they do nothing rather than move the cursor.
        {Qt::Key_Space, [] {}},
        {Qt::Key_Return, [] {}},
        {Qt::Key_Enter, [] {}},
        {Qt::Key_F2, [] {}},
        {Qt::Key_F3, [] {}},
        {Qt::Key_F4, [] {}},
        {Qt::Key_F5, [] {}},
    };
    for (DataGrid *grid :
         {DBGridCust, DBGridVisit, DBGridRegistry, DBGridInout, DBGridInout3, DBGridInout2, DBGridRacaUsed})
        KeyboardFilter::installKeys(grid, keys);
}

void TFrmCustomer::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TFrmCustomer::FormActivate()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    PageControl->setCurrentIndex(0);
    DBGridCust->setFocus();
    const bool unrestricted = !session().restricted();
    btnDelete->setEnabled(unrestricted);
    chkCount->setEnabled(unrestricted);
    WedgeBuffer.clear();
    RefreshCounts();
}

void TFrmCustomer::RefreshCounts()
{
    QString error;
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
    m_details.load();
    const QString path = Dm->DbGomast->isEmpty() ? QString() : currentPhotoPath();
    QPixmap photo;
    if (!path.isEmpty() && QFileInfo::exists(path))
        photo.load(path);
    imgPhoto->setPixmap(photo);
}

void TFrmCustomer::LoadGridLayout()
{
    const IniFile ini(AppFolders::settingsPath());
    if (ini.exists()) {
        QHeaderView *header = DBGridCust->horizontalHeader();
        const int fields = Dm->DsGomast->columnCount();
        for (int n = 0; n < fields; ++n) {
            const QString value = ini.readString("Gomast", QString::number(n));
            const int column = Dm->DsGomast->columnOf(value.section(',', 0, 0).trimmed());
            if (value.isEmpty() || column < 0)
                continue;
            header->moveSection(header->visualIndex(column), n);
            bool ok = false;
            const int width = value.section(',', 1, 1).trimmed().toInt(&ok);
            if (ok && width > 0)
                header->resizeSection(column, width);
        }
    }
    chkCount->setChecked(ini.readBool("Cnt", "0", true));
}

void TFrmCustomer::SaveGridLayout()
{
    IniFile ini(AppFolders::settingsPath());
    QHeaderView *header = DBGridCust->horizontalHeader();
    bool ok = ini.eraseSection("Gomast");
    int n = 0;
    for (int visual = 0; ok && visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (header->isSectionHidden(column))
            continue;
        const QString field = Dm->DbGomast->def().fields[column].name;
        ok = ini.writeString("Gomast", QString::number(n++),
                             field + ',' + QString::number(header->sectionSize(column)));
    }
    if (!ok || !ini.writeBool("Cnt", "0", chkCount->isChecked()))
        Msg::error(this, "화면 설정을 저장할 수 없습니다.\r\r" + ini.lastError());
}

void TFrmCustomer::done(int result)
{
    SaveGridLayout();
    QDialog::done(result);
}

void TFrmCustomer::btnNewClick()
{
    QString name;
    if (!Msg::input(this, "신규고객등록", "성명을 입력하세요", &name) || name.trimmed().isEmpty())
        return;
    DataTable *members = Dm->DbGomast;
    members->setIndexName("IName");
    if (members->locate("Name", name) &&
        !Msg::question(this, "같은 이름이 이미 있습니다.\r\r 등록하시겠습니까?"))
        return;
    AddMember(this, name);
    FormActivate();
}

void TFrmCustomer::btnEditClick()
{
    DataTable *members = Dm->DbGomast;
    if (DBGridCust->hasFocus() && !members->isEmpty()) {
        TFrmGoInput::editCurrent(this);
        FormActivate();
    } else if (DBGridRegistry->hasFocus() && !Dm->DbRegistry->isEmpty() && session().restricted()) {
        Msg::warning(this, "사용할 권한이 없습니다.");
    }
}

void TFrmCustomer::btnDeleteClick()
{
    if (DBGridCust->hasFocus() && !Dm->DbGomast->isEmpty())
        deleteMember();
    else if (DBGridVisit->hasFocus() && !Dm->DbVisit->isEmpty())
        deleteVisit();
    else if (DBGridInout2->hasFocus())
        deleteRow(DBGridInout2, "일일 입장권 판매 자료가 삭제됩니다.\r\r삭제 할까요?");
    else if (DBGridRacaUsed->hasFocus())
        deleteRow(DBGridRacaUsed, "라카 판매 자료가 삭제됩니다.\r\r삭제 할까요?");
}

void TFrmCustomer::deleteMember()
{
    if (!Msg::question(this, "고객의 모든 자료가 삭제됩니다.\r\r삭제 할까요?"))
        return;
    const QString photo = currentPhotoPath();
    QString error;
    if (!members::deleteMember(TDm::ConnectionName, Dm->DbGomast->currentKey(), &error)) {
        Msg::error(this, error);
        return;
    }
    // The photo goes only once the member's rows are gone for good.
    if (!photo.isEmpty())
        QFile::remove(photo);
    for (DataTable *table : {Dm->DbRaca, Dm->DbRaca1, Dm->DbGomast})
        table->refresh();
    RefreshCounts();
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
    Dm->DbGomast->refresh();
}

void TFrmCustomer::deleteRow(DataGrid *grid, const QString &question)
{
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
    const QString fileName = photoFileName(members->text("Gono"));
    QString error;
    switch (saveMemberPhoto(source, photoPath(Dm->photoFolder(), fileName), &error)) {
    case PhotoSave::NotBmpOrJpeg: Msg::warning(this, "파일을 형식이 BMP 또는 JPG 형식만 지원됩니다."); return;
    case PhotoSave::Damaged:
        Msg::warning(this, "그림 파일을 읽을 수 없습니다. 파일이 손상되었을 수 있습니다.\r\r" + error);
        return;
    case PhotoSave::WriteFailed: Msg::error(this, "사진을 저장할 수 없습니다.\r\r" + error); return;
    case PhotoSave::Saved: break;
    }
    if (!members->edit() || !members->setValue("imgpath", fileName) || !members->post()) {
        Msg::error(this, members->lastError());
        members->cancel();
    }
    showMember();
}

void TFrmCustomer::btnPhotoDeleteClick()
{
    DataTable *members = Dm->DbGomast;
    const QString path = members->isEmpty() ? QString() : currentPhotoPath();
    if (path.isEmpty() || !QFileInfo::exists(path) ||
        !Msg::question(this, "회원의 사진를 삭제합니다.\r\r삭제 할까요?"))
        return;
    QFile::remove(path);
    if (!members->edit() || !members->setValue("imgpath", QVariant()) || !members->post()) {
        Msg::error(this, members->lastError());
        members->cancel();
    }
    showMember();
}

} // namespace members
