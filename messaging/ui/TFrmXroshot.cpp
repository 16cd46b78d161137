#include "messaging/ui/TFrmXroshot.h"

#include "app/core/Amounts.h"
#include "app/core/AppFolders.h"
#include "app/core/Clock.h"
#include "app/core/IniFile.h"
#include "app/core/TDm.h"
#include "app/ui/DialogParts.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/Msg.h"
#include "messaging/core/AccountPages.h"
#include "messaging/core/Gateway.h"
#include "messaging/core/GatewaySession.h"
#include "messaging/core/KoreanBytes.h"
#include "messaging/core/Reservation.h"
#include "messaging/core/TimeServer.h"
#include "messaging/ui/RecipientModel.h"
#include "messaging/ui/RecipientPage.h"
#include "messaging/ui/ReservationBoxes.h"
#include "messaging/ui/SmsPage.h"
#include "messaging/ui/TFrmDspWeb.h"
#include "messaging/ui/VoicePage.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWebEngineHttpRequest>

using namespace app;

namespace messaging {

// The messages that stop a send before anything is submitted.
struct TFrmXroshot::SendTexts
{
    // Both callers fill these strings by position. A field that is added or moved needs the same
    // change in btnSendSmsClick() and btnSendTTSClick(), as a swap of two strings would still
    // compile.
    QString pastTime;
    QString noSubject;
    QString noReplyNumber;
    QString noText;
    QString tooLong;
};

namespace {
// Index of OutputEdit among the tabs. It depends on the order of the addTab() calls in the
// constructor: recipients 0, text 1, voice 2, log 3.
const int LogPage = 3;
} // namespace

TFrmXroshot::TFrmXroshot(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("크로샷 메세지  전송 프로그램");
    resize(1100, 720);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    recipientPage = new RecipientPage(PageControl1);
    smsPage = new SmsPage(PageControl1);
    voicePage = new VoicePage(PageControl1);
    OutputEdit = new QPlainTextEdit(PageControl1);
    OutputEdit->setObjectName("OutputEdit");
    OutputEdit->setAccessibleName("전송결과");
    OutputEdit->setReadOnly(true);
    userList = new QPlainTextEdit(PageControl1);
    userList->setObjectName("userList");
    userList->setAccessibleName("전송실패 명단");
    userList->setReadOnly(true);
    PageControl1->addTab(recipientPage, "전송 명단  ");
    PageControl1->addTab(smsPage, "문자  메세지   ");
    PageControl1->addTab(voicePage, "음성 메세지  ");
    PageControl1->addTab(OutputEdit, "전송결과(Message Log)  ");
    PageControl1->addTab(userList, "전송실패 명단");
    PageControl1->setCurrentWidget(smsPage);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(buildTopPanel());
    layout->addWidget(PageControl1, 1);

    m_gateway = new Gateway(this);
    connect(m_gateway, &Gateway::batchResult, this, &TFrmXroshot::batchResult);
    connect(smsPage->btnSendSms, &QPushButton::clicked, this, &TFrmXroshot::btnSendSmsClick);
    connect(voicePage->btnSendTTS, &QPushButton::clicked, this, &TFrmXroshot::btnSendTTSClick);

    // These two come last: they use the boxes of the top panel and both message pages, and
    // FormActivate() may write to the log and switch BindBtn off.
    installKeys();
    FormActivate();
}

TFrmXroshot::~TFrmXroshot() = default;

QWidget *TFrmXroshot::buildTopPanel()
{
    auto *panel = new QWidget(this);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // Each box takes two columns, the caption in the given one and the box in the next; column 2
    // means caption in 2 and box in 3.
    auto addBox = [panel, grid](const QString &caption, QWidget *box, int row, int column) {
        grid->addWidget(buddyLabel(caption, box, panel), row, column);
        grid->addWidget(box, row, column + 1);
    };
    UserIDEdit = new QLineEdit(panel);
    UserIDEdit->setObjectName("UserIDEdit");
    UserPwdEdit = new QLineEdit(panel);
    UserPwdEdit->setObjectName("UserPwdEdit");
    UserPwdEdit->setEchoMode(QLineEdit::Password);
    addBox("아이디", UserIDEdit, 0, 0);
    addBox("비밀번호", UserPwdEdit, 0, 2);

    auto addButton = [panel](const QString &caption, const char *name) {
        auto *button = new QPushButton(caption, panel);
        button->setObjectName(name);
        button->setAutoDefault(false);
        return button;
    };
    BindBtn = addButton("크로샷 접속", "BindBtn");
    BitBtn8 = addButton("신규 가입", "BitBtn8");
    BitBtn5 = addButton("개인정보 변경", "BitBtn5");
    BitBtn6 = addButton("전송 결과 확인", "BitBtn6");
    BitBtn7 = addButton("이용 요금 조회", "BitBtn7");
    BitBtn1 = addButton("닫기", "BitBtn1");
    // The boxes of the first row fill columns 0 to 3, so the six buttons take 4 to 9 and the
    // stretch goes to column 10.
    int column = 4;
    for (QPushButton *button : {BindBtn, BitBtn8, BitBtn5, BitBtn6, BitBtn7, BitBtn1})
        grid->addWidget(button, 0, column++);

    auto addCounter = [panel](const char *name) {
        auto *counter = new QLabel("0", panel);
        counter->setObjectName(name);
        counter->setMinimumWidth(80);
        counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        counter->setFrameShape(QFrame::StyledPanel);
        return counter;
    };
    dspsucess = addCounter("dspsucess");
    dspfaild = addCounter("dspfaild");
    dsptotal = addCounter("dsptotal");
    addBox("성공인원수", dspsucess, 1, 0);
    addBox("실패인원수", dspfaild, 1, 2);
    addBox("발송인원수", dsptotal, 1, 4);
    grid->setColumnStretch(10, 1);

    connect(BindBtn, &QPushButton::clicked, this, &TFrmXroshot::BindBtnClick);
    connect(BitBtn8, &QPushButton::clicked, this, [this] { openAccountPage(AccountPage::Register); });
    connect(BitBtn5, &QPushButton::clicked, this, [this] { openAccountPage(AccountPage::Member); });
    connect(BitBtn6, &QPushButton::clicked, this, [this] { openAccountPage(AccountPage::Result); });
    connect(BitBtn7, &QPushButton::clicked, this, [this] { openAccountPage(AccountPage::Charge); });
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    return panel;
}

void TFrmXroshot::installKeys()
{
    // The screen's own keys go in after the common ones, so that they are asked first.
    KeyboardFilter::install(this);
    KeyboardFilter::installKeys(UserPwdEdit, {{Qt::Key_Return, [this] { BindBtnClick(); }},
                                              {Qt::Key_Enter, [this] { BindBtnClick(); }}});
    // An empty action claims Enter in the reply number boxes, so that the key does nothing there.
    const auto ignore = [] {};
    for (QLineEdit *reply : {smsPage->CallbackSms, voicePage->CallbackTts})
        KeyboardFilter::installKeys(reply, {{Qt::Key_Return, ignore}, {Qt::Key_Enter, ignore}});
}

void TFrmXroshot::FormActivate()
{
    const IniFile ini(AppFolders::settingsPath());
    // Read even without a settings file, because loadGateway() needs the library path in any case.
    m_settings = readGatewaySettings(ini);
    if (ini.exists()) {
        const LastEntries last = readLastEntries(ini);
        UserIDEdit->setText(last.userId);
        smsPage->CallbackSms->setText(last.smsReplyNumber);
        voicePage->CallbackTts->setText(last.voiceReplyNumber);
    }
    loadGateway();
}

// A library that does not load is no reason to close: the account pages still work. The reason
// goes to the log and the button's tooltip, and connecting is switched off.
void TFrmXroshot::loadGateway()
{
    QString error;
    if (m_gateway->load(m_settings.libraryPath, &error))
        return;
    // The messages break lines with carriage returns; the log box and the tooltip get line feeds.
    const QString text = error.replace('\r', '\n') + "\n크로샷에 접속할 수 없어 메세지를 보낼 수 없습니다.";
    log(text);
    BindBtn->setEnabled(false);
    BindBtn->setToolTip(text);
}

bool TFrmXroshot::isSending() const
{
    return m_run && m_run->isRunning();
}

void TFrmXroshot::log(const QString &line)
{
    OutputEdit->appendPlainText(line);
}

// The flag is kept beside the buttons' state because the buttons are also switched off during a
// run; sendFinished() needs the flag to know what to restore.
void TFrmXroshot::setSendAllowed(bool allowed)
{
    m_sendAllowed = allowed;
    smsPage->btnSendSms->setEnabled(allowed);
    voicePage->btnSendTTS->setEnabled(allowed);
}

void TFrmXroshot::BindBtnClick()
{
    // Enter in the password box calls this directly and so passes by a disabled button. The check
    // on the gateway and the connection therefore has to be made here too.
    if (!m_gateway->isLoaded() || m_connected)
        return;
    OutputEdit->clear();
    setSendAllowed(false);
    const QString userId = UserIDEdit->text();
    const QString password = UserPwdEdit->text();
    const ConnectOutcome outcome = connectAccount(*m_gateway, m_settings, userId, password);
    for (const QString &line : outcome.log)
        log(line);
    if (outcome.connected) {
        m_connected = true;
        // The account is remembered as it was connected. Submitting and unbinding use these
        // copies, so later typing in the boxes does not change them.
        m_boundUserId = userId;
        m_boundPassword = password;
        BindBtn->setText("접속 완료");
        BindBtn->setEnabled(false);
    }
    // Being connected and being allowed to send are separate results, so an account can be
    // connected while the send buttons stay off. Without a connection BindBtn stays on for another
    // try.
    setSendAllowed(outcome.sendAllowed);
    if (!outcome.message.isEmpty())
        Msg::warning(this, outcome.message);
}

// Returns the number of batches, or -1 after telling the operator that there are too many
// recipients. An empty list gives 1 and not 0, so emptiness has to be read from m_batches.total,
// as sendMessages() does.
int TFrmXroshot::BuildSendBatches(MessageKind kind)
{
    m_batches = buildSendBatches(recipientPage->model()->rows(), kind, voicePage->firstNumber());
    if (m_batches.overflow) {
        Msg::warning(this,
                     "동시 전송할 인원수가 허용범위를 초과하였습니다.\r\r분할하여 발송하시기 바랍니다.");
        return -1;
    }
    recipientPage->showCount(m_batches.total);
    return std::max(1, int(m_batches.batches.size()));
}

void TFrmXroshot::btnSendSmsClick()
{
    sendMessages(MessageKind::Sms,
                 {"예약시간을 과거시간으로 지정하셨습니다.\r에약시간을 다시 지정하세요",
                  "문자제목이 입력되지 않았습니다.\r문자제목을 입력하세요",
                  "회신번호가 입력되지 않았습니다.\r회신번호를 내용를 입력하세요",
                  "전송할 내용이 입력되지 않았습니다.\r전송할 내용를 입력하세요",
                  "전송할 내용이 80바이트를 초과 하였습니다.\r전송할 내용의 입력 글자수를 줄이세요"});
}

void TFrmXroshot::btnSendTTSClick()
{
    sendMessages(MessageKind::Voice,
                 {"예약시간이 과거 시간으로 지정 되었습니다.\r예약 시간을  다시 지정하세요",
                  "메세지 제목이 입력되지 않았습니다.\r메세지 제목을 입력하세요",
                  "회신번호가 입력되지 않았습니다.\r회신번호를 입력하세요",
                  "전송할 내용이 입력되지 않았습니다.\r전송할 내용를 입력하세요",
                  "전송할 내용이 1000바이트를 초과 하였습니다.\r전송할 내용의 입력 글자수를 줄이세요"});
}

void TFrmXroshot::sendMessages(MessageKind kind, const SendTexts &texts)
{
    if (!m_sendAllowed || isSending())
        return;
    const bool sms = kind == MessageKind::Sms;
    const int batchCount = BuildSendBatches(kind);
    if (m_batches.total == 0) {
        Msg::information(this, "전송할 인원이 없습니다.");
        return;
    }
    if (batchCount < 0)
        return;
    // The service's clock decides whether a reservation is past; the
    // computer's own clock is left as it is.
    const QDateTime now = Clock::now().addMSecs(timeServerOffset(m_settings.timeServer).value_or(0));
    OutputEdit->clear();
    userList->clear();
    m_tally = {};
    showCounters();

    const QString reservation = (sms ? smsPage->reservation : voicePage->reservation)->reservation(now);
    if (isPastReservation(reservation, now)) {
        Msg::warning(this, texts.pastTime);
        return;
    }
    Gateway::Submission submission;
    submission.kind = kind;
    submission.userId = m_boundUserId;
    submission.domain = m_settings.domain;
    submission.clientNumber = m_settings.clientNumber;
    submission.clientAddress = ClientAddress;
    submission.subject = (sms ? smsPage->edtSmsSubject : voicePage->edtTtsSubject)->text().trimmed();
    submission.reservation = reservation;
    submission.replyNumber = (sms ? smsPage->CallbackSms : voicePage->CallbackTts)->text().trimmed();
    submission.answerCount = sms ? 0 : voicePage->answerCount();
    const QString text = (sms ? smsPage->edtSMS : voicePage->edtTTS)->toPlainText();
    (sms ? submission.smsText : submission.voiceText) = text;
    const int limit = sms ? SmsByteLimit : VoiceByteLimit;
    const QList<std::pair<bool, QString>> checks{{submission.subject.isEmpty(), texts.noSubject},
                                                 {submission.replyNumber.isEmpty(), texts.noReplyNumber},
                                                 {text.trimmed().isEmpty(), texts.noText},
                                                 {koreanByteLength(text) > limit, texts.tooLong}};
    for (const auto &[fails, message] : checks)
        if (fails) {
            Msg::warning(this, message);
            return;
        }

    QProgressBar *bar = sms ? smsPage->SMSBar1 : voicePage->TTSBar1;
    bar->setRange(0, batchCount);
    bar->setValue(0);
    smsPage->btnSendSms->setEnabled(false);
    voicePage->btnSendTTS->setEnabled(false);
    if (m_run)
        m_run->deleteLater();
    m_run = new SendRun(
        batchCount, m_settings.batchWaitMs,
        [this, submission](int batchNumber) mutable {
            const SendBatch &batch = m_batches.batches.at(batchNumber - 1);
            submission.batchNumber = batchNumber;
            submission.recipientCount = batch.count;
            submission.recipients = batch.text;
            return m_gateway->submit(submission);
        },
        this);
    connect(m_run, &SendRun::logLine, this, &TFrmXroshot::log);
    connect(m_run, &SendRun::batchDone, bar, &QProgressBar::setValue);
    connect(m_run, &SendRun::batchGivenUp, this, [this](int batchNumber) {
        log(applyGivenUpBatch(m_tally, m_batches, batchNumber));
        showFailures();
    });
    connect(m_run, &SendRun::finished, this, [this, kind](bool stopped) { sendFinished(kind, stopped); });
    m_run->start();
}

void TFrmXroshot::sendFinished(MessageKind kind, bool stopped)
{
    if (stopped)
        return;
    // A send's button stays off so the same message does not go twice.
    (kind == MessageKind::Sms ? voicePage->btnSendTTS : smsPage->btnSendSms)->setEnabled(m_sendAllowed);
    if (m_tally.givenUp > 0)
        Msg::warning(this, sendDoneText(m_tally));
    else
        Msg::information(this, sendDoneText(m_tally));
    PageControl1->setCurrentIndex(LogPage);
}

void TFrmXroshot::batchResult(int serviceResult, int batchNumber, int charge)
{
    for (const QString &line : applyBatchResult(m_tally, m_batches, serviceResult, batchNumber, charge))
        log(line);
    showFailures();
}

void TFrmXroshot::showFailures()
{
    if (userList->toPlainText() != m_tally.failedRecipients)
        userList->setPlainText(m_tally.failedRecipients);
    showCounters();
}

void TFrmXroshot::showCounters()
{
    // The total counts recipients with a result, not those submitted: 90 successes and 10 failures
    // show 100, even while other batches are open.
    dsptotal->setText(formatAmount(m_tally.success + m_tally.failure));
    dspsucess->setText(formatAmount(m_tally.success));
    dspfaild->setText(formatAmount(m_tally.failure));
}

void TFrmXroshot::openAccountPage(AccountPage page)
{
    const QString userId = UserIDEdit->text().trimmed();
    // Signing up is the one page that makes sense without a user ID.
    if (page != AccountPage::Register && userId.isEmpty()) {
        Msg::information(this, "아이디를 입력하세요");
        return;
    }
    const AccountPageRequest request = accountPageRequest(page, m_settings, userId);
    QWebEngineHttpRequest http(request.url,
                               request.post ? QWebEngineHttpRequest::Post : QWebEngineHttpRequest::Get);
    http.setHeader("Content-Type", "application/x-www-form-urlencoded");
    if (request.post)
        http.setPostData(request.body);
    TFrmDspWeb web(this);
    web.load(http);
    // exec() returns only when the browser is closed, so the dialog can live on the stack.
    web.exec();
}

// Order matters: the run is stopped before the account is unbound, so that no batch is submitted
// on a closed connection. Answering no returns early and leaves the window and the run as they
// are.
void TFrmXroshot::done(int result)
{
    if (isSending()) {
        if (!Msg::question(this, "메세지를 보내는 중입니다.\r보내기를 멈추고 창을 닫을까요?"))
            return;
        m_run->stop();
    }
    if (m_connected) {
        m_gateway->unbind(m_boundUserId, m_boundPassword);
        // Cleared so that a second call does not unbind again.
        m_connected = false;
    }
    m_boundPassword.clear();
    IniFile ini(AppFolders::settingsPath());
    writeLastEntries(ini, {UserIDEdit->text(), smsPage->CallbackSms->text(), voicePage->CallbackTts->text()});
    // A failed save only warns; the window closes all the same.
    if (!ini.save())
        Msg::warning(this, ini.lastError());
    if (Dm)
        Dm->DmQuery->close();
    QDialog::done(result);
}

} // namespace messaging
