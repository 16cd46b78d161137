/*
 * Edits the single row of basic settings in Dm->DbSetUp. editCurrent is the way in: it readies the
 * row, fills a missing backup path and only then builds the form, whose constructor loads the row
 * into the boxes. m_binder ties each box to a field and carries the values both ways. Apply stores
 * the boxes into the row, checks the ports and posts; each failure leaves the form open.
 */
#include "app/ui/TFrmSetup.h"

#include "app/core/AppFolders.h"
#include "app/core/Clock.h"
#include "app/core/DateTexts.h"
#include "app/core/SetupRules.h"
#include "app/core/TDm.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/Msg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

namespace {
QComboBox *choices(QWidget *parent, const QStringList &values)
{
    auto *box = new QComboBox(parent);
    box->addItems(values);
    return box;
}

QLineEdit *numberBox(QWidget *parent, const QString &name)
{
    auto *box = new QLineEdit(parent);
    box->setMaximumWidth(60);
    box->setAlignment(Qt::AlignRight);
    box->setAccessibleName(name);
    return box;
}

QWidget *row(QWidget *parent, const QList<QWidget *> &widgets)
{
    // Adding the widgets to the layout makes w their parent, even those created on the form. The
    // stretch at the end keeps them to the left, and zero margins line them up with the plain
    // rows.
    auto *w = new QWidget(parent);
    auto *layout = new QHBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *child : widgets)
        layout->addWidget(child);
    layout->addStretch();
    return w;
}
} // namespace

TFrmSetup::TFrmSetup(QWidget *parent) : EntryForm(Dm->DbSetUp, parent), m_binder(Dm->DbSetUp)
{
    setWindowTitle("기초설정");
    // Gives COM1 to COM8, with "NONE" added at the end where cbPort is made. The printer's cbPort2
    // has its own shorter list.
    QStringList ports;
    for (int i = 1; i <= 8; ++i)
        ports << QString("COM%1").arg(i);
    // Made in the order they are shown: Enter and Tab follow the order of making.
    cbReader = choices(this, {"KBWedge", "KT2220", "JST1320", "WMR-100", "MST1222", "NONE"});
    cbPort = choices(this, ports << "NONE");
    edtReadStart = numberBox(this, "유효자리 부터");
    edtReadEnd = numberBox(this, "유효자리 자리");
    chkPhoneVisit = new QCheckBox("휴대폰 뒷자리 방문", this);
    edtCashRate = numberBox(this, "현금 적립율");
    edtCreditRate = numberBox(this, "카드적립율");
    cbPrinter = choices(this, {"YJ_360S/T", "SRP-350", "NONE"});
    cbPort2 = choices(this, {"COM1", "COM2", "NONE"});
    edtBirthChk = numberBox(this, "생일 체크 기간");
    edtBackupChk = numberBox(this, "자료 백업 주기");
    edtHoldDays = numberBox(this, "최대 홀딩 일수");
    // The label, not the name, tells its use: it allows more than one visit on the same day. Its
    // value is kept in the PrinterUse field.
    chkPrinterUse = new QCheckBox("일일중복방문 허용", this);
    edtBackupPath = new QLineEdit(this);
    btnApply = new QPushButton("적용", this);
    btnCancel = new QPushButton("취소", this);

    auto *reader = new QGroupBox("리더기 설정", this);
    auto *readerForm = new QFormLayout(reader);
    readerForm->addRow("종  류", cbReader);
    readerForm->addRow("사용포트", cbPort);
    readerForm->addRow("유효자리", row(reader, {edtReadStart, new QLabel("부터", reader), edtReadEnd,
                                                new QLabel("자리", reader)}));
    readerForm->addRow(chkPhoneVisit);
    auto *points = new QGroupBox("상품 판매시 적립율 설정", this);
    auto *pointsForm = new QFormLayout(points);
    pointsForm->addRow("현금 적립율", row(points, {edtCashRate, new QLabel("%", points)}));
    pointsForm->addRow("카드적립율", row(points, {edtCreditRate, new QLabel("%", points)}));
    auto *printer = new QGroupBox("영수증 프린터 설정", this);
    auto *printerForm = new QFormLayout(printer);
    printerForm->addRow("종  류", cbPrinter);
    printerForm->addRow("사용포트", cbPort2);
    auto *other = new QGroupBox("기타 설정", this);
    auto *otherForm = new QFormLayout(other);
    otherForm->addRow("생일 체크 기간", row(other, {edtBirthChk, new QLabel("일", other)}));
    otherForm->addRow("자료 백업 주기", row(other, {edtBackupChk, new QLabel("일", other)}));
    otherForm->addRow("최대 홀딩 일수",
                      row(other, {edtHoldDays, new QLabel("일 (등록 한 건에, 0이면 홀딩 안 함)", other)}));
    otherForm->addRow(chkPrinterUse);
    otherForm->addRow("백업경로", edtBackupPath);

    auto *layout = new QVBoxLayout(this);
    // The casts give the list one element type, which the loop needs to deduce it.
    for (QWidget *group : {static_cast<QWidget *>(reader), static_cast<QWidget *>(points),
                           static_cast<QWidget *>(printer), static_cast<QWidget *>(other)})
        layout->addWidget(group);
    layout->addWidget(row(this, {btnApply, btnCancel}));

    // The strings are field names of DbSetUp. A new setting needs its box bound here, or it is
    // neither loaded nor stored.
    m_binder.bind(cbReader, "Reader");
    m_binder.bind(cbPort, "Port");
    m_binder.bind(edtReadStart, "ReadStart");
    m_binder.bind(edtReadEnd, "ReadEnd");
    m_binder.bind(chkPhoneVisit, "PhoneVisit");
    m_binder.bind(edtCashRate, "CashRate");
    m_binder.bind(edtCreditRate, "CreditRate");
    m_binder.bind(cbPrinter, "Printer");
    m_binder.bind(cbPort2, "Port2");
    m_binder.bind(edtBirthChk, "BirthChk");
    m_binder.bind(edtBackupChk, "BackupChk");
    m_binder.bind(edtHoldDays, "HoldDays");
    m_binder.bind(chkPrinterUse, "PrinterUse");
    m_binder.bind(edtBackupPath, "BackupPath");

    // Comes after all the bindings, since only boxes already bound can be filled from the row.
    m_binder.load();
    KeyboardFilter::install(this);

    connect(btnApply, &QPushButton::clicked, this, &TFrmSetup::btnApplyClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFrmSetup::editCurrent(QWidget *parent)
{
    DataTable *setup = Dm->DbSetUp;
    // Without a row to edit the form is not shown, and the caller gets false as after a cancel.
    if (!startSingleRow(parent, setup))
        return false;
    // Done before the form is built, so the default folder already appears in the box.
    if (setup->text("BackupPath").isEmpty())
        setup->setValue("BackupPath", AppFolders::defaultBackupDir());
    TFrmSetup form(parent);
    // True means the row was posted, because btnApplyClick accepts only after post has succeeded.
    return form.exec() == QDialog::Accepted;
}

void TFrmSetup::btnApplyClick()
{
    DataTable *setup = Dm->DbSetUp;
    QString error;
    // Comes first because the checks below read the row and not the boxes.
    if (!m_binder.store(&error)) {
        Msg::error(this, error);
        return;
    }
    // No box is bound to BackupDate. An empty one gets today's date here, and a date already
    // present is kept.
    if (setup->text("BackupDate").isEmpty())
        setup->setValue("BackupDate", DateText(Clock::today()));
    // On a conflict nothing is posted; the form stays open so that another port can be chosen and
    // applied.
    if (portsConflict(setup->text("Port"), setup->text("Port2"))) {
        Msg::warning(this, PortConflictMessage);
        return;
    }
    if (!setup->post()) {
        Msg::error(this, setup->lastError());
        return;
    }
    accept();
}

} // namespace app
