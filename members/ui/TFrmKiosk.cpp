#include "members/ui/TFrmKiosk.h"

#include "app/core/Clock.h"
#include "app/core/DataTable.h"
#include "app/core/TDm.h"
#include "attendance/core/CardData.h"
#include "attendance/ui/VisitSounds.h"
#include "members/core/KioskCheckIn.h"
#include "members/core/PhoneLookup.h"
#include "members/core/PhotoNames.h"
#include "members/ui/CardDesk.h"
#include "members/ui/TFrmKioskExit.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace app;
using namespace attendance;

namespace members {

namespace {

// Anything longer is no card the desk knows (a member number has at most 20 characters).
constexpr int LongestEntry = 20;

QFont sized(QFont font, int points, bool bold = true)
{
    font.setPointSize(points);
    font.setBold(bold);
    return font;
}

QLabel *bigLabel(QWidget *parent, int points, const QString &accessibleName)
{
    auto *label = new QLabel(parent);
    label->setFont(sized(label->font(), points));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setAccessibleName(accessibleName);
    return label;
}

QPushButton *touchButton(const QString &caption, QWidget *parent, int points = 28)
{
    auto *button = new QPushButton(caption, parent);
    button->setFont(sized(button->font(), points));
    button->setMinimumSize(140, 100);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The window keeps the keyboard: a card reader types into it whatever was touched last.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QColor colourOf(LineTone tone)
{
    switch (tone) {
    case LineTone::Refusal: return QColor(255, 0, 0);
    case LineTone::Admission: return QColor(0, 0, 255);
    case LineTone::Plain: break;
    }
    return QColor(64, 64, 64);
}

void clearLayout(QVBoxLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

KioskSettings currentSettings()
{
    // Another desk may have changed them since the kiosk opened.
    Dm->DbSetUp->refresh();
    return {Dm->DbSetUp->number("PrinterUse") != 0, Dm->DbSetUp->number("BirthChk")};
}

} // namespace

QString maskedName(const QString &name)
{
    if (name.size() < 2)
        return name;
    if (name.size() == 2)
        return name.left(1) + '*';
    return name.left(1) + QString(name.size() - 2, '*') + name.right(1);
}

QString maskedNumber(const QString &gono)
{
    return gono.size() <= 2 ? gono : QString(gono.size() - 2, '*') + gono.right(2);
}

TFrmKiosk::TFrmKiosk(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle("셀프 체크인");
    setAccessibleName("셀프 체크인");
    setFocusPolicy(Qt::StrongFocus);
    Pages = new QStackedWidget(this);
    Pages->addWidget(buildKeypadPage());
    Pages->addWidget(buildPickPage());
    Pages->addWidget(buildResultPage());

    // Small and in the corner: the staff know it, members pass it by.
    btnLeave = new QPushButton("관리", this);
    btnLeave->setFlat(true);
    btnLeave->setFocusPolicy(Qt::NoFocus);
    auto *corner = new QHBoxLayout;
    corner->addStretch();
    corner->addWidget(btnLeave);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(corner);
    layout->addWidget(Pages, 1);

    BackTimer = new QTimer(this);
    BackTimer->setSingleShot(true);
    connect(BackTimer, &QTimer::timeout, this, &TFrmKiosk::showKeypad);
    connect(btnLeave, &QPushButton::clicked, this, &TFrmKiosk::leave);
    auto *leaveKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    connect(leaveKey, &QShortcut::activated, this, &TFrmKiosk::leave);
    showKeypad();
}

QWidget *TFrmKiosk::buildKeypadPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *prompt = bigLabel(page, 24, "안내");
    prompt->setText("휴대폰 번호 뒤 네 자리를 누르거나 회원카드를 대 주세요.");
    lblEntry = bigLabel(page, 48, "입력한 번호");
    auto *grid = new QGridLayout;
    const QStringList captions{"1", "2", "3", "4", "5", "6", "7", "8", "9", "←", "0", "확인"};
    for (int i = 0; i < captions.size(); ++i) {
        QPushButton *button = touchButton(captions[i], page);
        grid->addWidget(button, i / 3, i % 3);
        keypad.append(button);
        const QString &caption = captions[i];
        if (caption == "←")
            connect(button, &QPushButton::clicked, this, &TFrmKiosk::eraseDigit);
        else if (caption == "확인")
            connect(button, &QPushButton::clicked, this, &TFrmKiosk::submit);
        else
            connect(button, &QPushButton::clicked, this, [this, digit = caption[0]] { typeDigit(digit); });
    }
    layout->addWidget(prompt);
    layout->addWidget(lblEntry);
    layout->addLayout(grid, 1);
    return page;
}

QWidget *TFrmKiosk::buildPickPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *prompt = bigLabel(page, 24, "안내");
    prompt->setText("본인을 눌러 주세요.");
    m_pickList = new QVBoxLayout;
    btnPickCancel = touchButton("취소", page, 20);
    connect(btnPickCancel, &QPushButton::clicked, this, &TFrmKiosk::showKeypad);
    layout->addWidget(prompt);
    layout->addLayout(m_pickList, 1);
    layout->addWidget(btnPickCancel);
    return page;
}

QWidget *TFrmKiosk::buildResultPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    imgPhoto = new QLabel(page);
    imgPhoto->setAccessibleName("사진");
    imgPhoto->setFixedSize(220, 260);
    imgPhoto->setScaledContents(true);
    lblName = bigLabel(page, 36, "성명");
    lblRemaining = bigLabel(page, 28, "남은 기간");
    lblLocker = bigLabel(page, 28, "라카번호");
    m_lineList = new QVBoxLayout;
    layout->addWidget(imgPhoto, 0, Qt::AlignHCenter);
    layout->addWidget(lblName);
    layout->addLayout(m_lineList);
    layout->addWidget(lblRemaining);
    layout->addWidget(lblLocker);
    layout->addStretch();
    return page;
}

void TFrmKiosk::showEntry()
{
    lblEntry->setText(m_entry.isEmpty() ? QString("- - - -") : m_entry);
}

void TFrmKiosk::typeDigit(QChar digit)
{
    // The next member need not wait for the last one's answer to go.
    if (Pages->currentIndex() != 0)
        showKeypad();
    if (m_entry.size() < LongestEntry)
        m_entry += digit;
    showEntry();
}

void TFrmKiosk::eraseDigit()
{
    m_entry.chop(1);
    showEntry();
}

void TFrmKiosk::showKeypad()
{
    BackTimer->stop();
    m_entry.clear();
    showEntry();
    Pages->setCurrentIndex(0);
}

void TFrmKiosk::submit()
{
    if (Pages->currentIndex() != 0 || m_entry.isEmpty())
        return;
    const QString typed = std::exchange(m_entry, QString());
    if (isLastFour(typed))
        lookUpPhone(typed);
    else
        checkIn(memberNumberIn(typed));
}

void TFrmKiosk::lookUpPhone(const QString &digits)
{
    QList<PhoneMember> found;
    QString error;
    if (!membersByLastFour(TDm::ConnectionName, digits, &found, &error))
        showVisit(kioskRefusal(error));
    else if (found.isEmpty())
        showVisit(kioskRefusal("일치하는 회원이 없습니다."));
    else if (found.size() == 1)
        checkIn(found.first().gono);
    else
        showPick(found);
}

void TFrmKiosk::showPick(const QList<PhoneMember> &members)
{
    clearLayout(m_pickList);
    pickButtons.clear();
    for (const PhoneMember &member : members) {
        QPushButton *button =
            touchButton(maskedName(member.name) + "   " + maskedNumber(member.gono), Pages->widget(1), 24);
        m_pickList->addWidget(button);
        pickButtons.append(button);
        const QString gono = member.gono;
        connect(button, &QPushButton::clicked, this, [this, gono] { checkIn(gono); });
    }
    Pages->setCurrentIndex(1);
    BackTimer->start(PickMilliseconds);
}

void TFrmKiosk::checkIn(const QString &gono)
{
    KioskVisit visit;
    QString error;
    if (!isCardNumber(gono))
        visit = kioskRefusal("등록되지 않은 번호입니다.");
    else if (!kioskCheckIn(TDm::ConnectionName, gono, currentSettings(), Clock::now(), &visit, &error))
        visit = kioskRefusal(error);
    showVisit(visit);
}

void TFrmKiosk::showVisit(const KioskVisit &visit)
{
    clearLayout(m_lineList);
    lines.clear();
    for (const VisitLine &line : visit.result.lines) {
        if (line.text.isEmpty())
            continue;
        QLabel *label = bigLabel(Pages->widget(2), 28, "안내");
        label->setText(line.text);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colourOf(line.tone));
        label->setPalette(palette);
        m_lineList->addWidget(label);
        lines.append(label);
    }
    const bool admitted = visit.result.admitted();
    const QString photo = admitted ? photoPath(Dm->photoFolder(), visit.photo) : QString();
    imgPhoto->setPixmap(!photo.isEmpty() && QFileInfo::exists(photo) ? QPixmap(photo) : QPixmap());
    imgPhoto->setVisible(!imgPhoto->pixmap().isNull());
    lblName->setText(admitted ? visit.name + " 회원님" : QString());
    lblRemaining->setText(visit.remaining);
    lblLocker->setText(visit.locker.isEmpty() ? QString() : "라카번호 " + visit.locker);
    if (visit.ruled)
        playVisitSound(visit.result.verdict, true);
    Pages->setCurrentIndex(2);
    BackTimer->start(ResultMilliseconds);
}

void TFrmKiosk::leave()
{
    TFrmKioskExit check(this);
    if (check.exec() != QDialog::Accepted)
        return;
    m_leaving = true;
    close();
}

void TFrmKiosk::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (event->modifiers() & ~Qt::KeypadModifier) {
        event->ignore();
        return;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        typeDigit(QChar('0' + (key - Qt::Key_0)));
    else if (key == Qt::Key_Backspace)
        eraseDigit();
    else if (key == Qt::Key_Return || key == Qt::Key_Enter)
        submit();
    // Every other key, Esc among them, does nothing here.
}

// Alt+F4 and the window manager's close button do nothing.
void TFrmKiosk::closeEvent(QCloseEvent *event)
{
    if (m_leaving)
        event->accept();
    else
        event->ignore();
}

} // namespace members
