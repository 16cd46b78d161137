/*
 * Shows the outcome of a check-in in a borderless window that closes itself. The constructor
 * builds the labels from the result, loads the voice setting, starts the sound and then the timer.
 * Timer, click and Enter all go through accept() to done(), and the destructor writes the voice
 * setting back.
 */
#include "attendance/ui/VisitWindow.h"

#include "app/core/AppFolders.h"
#include "app/core/Clock.h"
#include "app/core/IniFile.h"
#include "app/ui/Msg.h"
#include "attendance/core/CheckInRules.h"
#include "attendance/ui/VisitSounds.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

using namespace app;

namespace attendance {

namespace {

const QString SoundSection = QStringLiteral("SOUND");
const QString VoiceKey = QStringLiteral("0");

QColor colourOf(LineTone tone)
{
    switch (tone) {
    case LineTone::Refusal: return QColor(255, 0, 0);
    case LineTone::Admission: return QColor(0, 0, 255);
    case LineTone::Plain: break;
    }
    // Plain leaves the switch and gets this grey.
    return QColor(128, 128, 128);
}

QLabel *lineLabel(const VisitLine &line, QWidget *parent)
{
    auto *label = new QLabel(line.text, parent);
    QFont font = label->font();
    font.setPointSize(16);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colourOf(line.tone));
    label->setPalette(palette);
    return label;
}

} // namespace

VisitWindow::VisitWindow(const QString &caption, const CheckInResult &result, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_opened(Clock::now())
{
    setWindowTitle(caption);
    setAccessibleName(caption);
    move(30, 30);
    auto *layout = new QVBoxLayout(this);
    // Borderless: the caption is shown inside.
    auto *heading = new QLabel(caption, this);
    QFont headingFont = heading->font();
    headingFont.setPointSize(11);
    heading->setFont(headingFont);
    layout->addWidget(heading);
    for (const VisitLine &line : result.lines) {
        lines.append(lineLabel(line, this));
        layout->addWidget(lines.last());
    }
    chkVoice = new QCheckBox("음성", this);
    // Ticking the box must not take the focus from edtEnter, or Enter would no longer close the
    // window.
    chkVoice->setFocusPolicy(Qt::NoFocus);
    chkVoice->setChecked(IniFile(AppFolders::settingsPath()).readBool(SoundSection, VoiceKey, false));
    layout->addWidget(chkVoice, 0, Qt::AlignLeft); // beside it, a click closes
    edtEnter = new QLineEdit(this);
    edtEnter->setAccessibleName("닫기");
    // Given no size instead of being hidden, because a hidden widget cannot hold the focus.
    edtEnter->setFixedSize(0, 0);
    layout->addWidget(edtEnter);
    connect(edtEnter, &QLineEdit::returnPressed, this, &QDialog::accept);
    setMinimumWidth(460);

    // Comes after the saved tick is loaded, since that tick decides whether a sound starts.
    playVisitSound(result.verdict, chkVoice->isChecked());
    edtEnter->setFocus();
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &VisitWindow::Timer1Timer);
    Timer1->start();
}

void VisitWindow::Timer1Timer()
{
    // The division drops the fraction: 1999 ms gives 1 and waits for another tick, 2000 ms gives 2
    // and closes.
    if (m_opened.msecsTo(Clock::now()) / 1000 >= 2)
        accept();
}

void VisitWindow::mousePressEvent(QMouseEvent *event)
{
    QDialog::mousePressEvent(event);
    accept();
}

VisitWindow::~VisitWindow()
{
    // The child widgets are deleted only after this body, by the base class, so chkVoice can still
    // be read.
    IniFile ini(AppFolders::settingsPath());
    ini.writeBool(SoundSection, VoiceKey, chkVoice->isChecked());
    if (!ini.save())
        Msg::error(parentWidget(),
                   "화면 설정을 저장할 수 없습니다.\r\r" + ini.path() + "\r" + ini.lastError());
}

void VisitWindow::done(int result)
{
    // Without this a later tick could call accept() on a window already finished.
    Timer1->stop();
    QDialog::done(result);
}

} // namespace attendance
