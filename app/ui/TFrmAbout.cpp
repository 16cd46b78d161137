/*
 * Shows program, system and seller details on a frameless dialog painted with the splash picture.
 * The constructor only lays out empty labels; showEvent reads the details and fills them in each
 * time the dialog is shown.
 */
#include "app/ui/TFrmAbout.h"

#include "app/core/SaleInfo.h"
#include "app/core/SystemInfo.h"
#include "app/ui/Pictures.h"

#include <QFormLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace app {

namespace {
// Both parts are escaped so that characters such as & or < cannot break the markup. The
// two-argument arg() fills both places in one pass, so a "%2" inside the target stays as it is.
QString link(const QString &target, const QString &text)
{
    return QString("<a href=\"%1\" style=\"color:#ffffa0\">%2</a>")
        .arg(target.toHtmlEscaped(), text.toHtmlEscaped());
}
} // namespace

TFrmAbout::TFrmAbout(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle("프로그램 정보");
    setFixedSize(480, 300);
    setStyleSheet("QLabel { color: white; }");
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 30, 30, 20);
    auto *title = new QLabel("<b>키네트럼</b> " + FileVersionText(), this);
    layout->addWidget(title);
    layout->addWidget(new QLabel("이 프로그램은 다음 사용자가 사용중입니다.", this));
    auto *system = new QFormLayout;
    // Creates a label, stores it in the member whose address is passed and returns it for addRow,
    // so showEvent can rely on the members being set.
    auto value = [this](QLabel **label) {
        *label = new QLabel(this);
        return *label;
    };
    system->addRow("운영체제:", value(&lblOs));
    system->addRow("사 용 자:", value(&lblOwner));
    system->addRow("회  사:", value(&lblCompany));
    system->addRow("메모리:", value(&lblMemory));
    layout->addLayout(system);
    layout->addStretch();
    auto *seller = new QFormLayout;
    seller->addRow("", value(&lblHome));
    seller->addRow("", value(&lblEmail));
    seller->addRow("판 매 처 :", value(&lblSeller));
    seller->addRow("전화 번호:", value(&lblTel));
    layout->addLayout(seller);
    for (QLabel *l : {lblHome, lblEmail}) {
        l->setTextFormat(Qt::RichText);
        // Makes the label open a clicked link itself through the desktop instead of only emitting
        // a signal.
        l->setOpenExternalLinks(true);
    }
}

void TFrmAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    const SystemInfo info = readSystemInfo();
    lblOs->setText(info.operatingSystem);
    lblOwner->setText(info.owner);
    lblCompany->setText(info.organisation);
    lblMemory->setText(info.memory);
    const SaleInfo sale = ReadSaleInfo();
    lblHome->setText(link(sale.home, sale.home));
    lblEmail->setText(link("Mailto:" + sale.email, sale.email));
    lblSeller->setText(sale.name);
    lblTel->setText(sale.tel);
}

// With no title bar there is no close button, so a click that reaches the dialog closes it.
void TFrmAbout::mousePressEvent(QMouseEvent *)
{
    accept();
}

void TFrmAbout::paintEvent(QPaintEvent *)
{
    // The picture is stretched to the dialog; the painted fallback is 480 by 300 and fits exactly.
    QPainter(this).drawPixmap(rect(), splashPicture());
}

} // namespace app
