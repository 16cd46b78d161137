/*
 * Sends one message by SMTP to the ticked rows of a recipient list and shows the progress as it
 * goes. btnReadClick() fills the list from the mailing rows; btnSendClick() turns the ticked ones
 * into a queue, checks the entries and hands everything to a new MailCampaign. The campaign's
 * signals then drive the slot table, the waiting, success and failure lists, the log and the
 * progress bar, while Timer1 refreshes the slots' activity each second. m_stopped must be set
 * before the operator's stop reaches the campaign, because finishSend() reads it to choose whether
 * to report success.
 */
#include "messaging/ui/TFrmEmail.h"

#include "app/core/Amounts.h"
#include "app/core/AppFolders.h"
#include "app/core/IniFile.h"
#include "app/core/TDm.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/Msg.h"
#include "messaging/ui/MailRecipientModel.h"
#include "messaging/ui/MailRecipientPage.h"
#include "messaging/ui/MailSlotList.h"
#include "messaging/ui/MailingListRows.h"
#include "messaging/ui/PageBoxes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

using namespace app;

namespace messaging {

namespace {

// Gives the memo's lines trimmed and without blanks, so an empty memo yields an empty list. It
// turns the attachment box into file paths, where a trailing line break must not count as a file.
QStringList linesOf(const QPlainTextEdit *memo)
{
    QStringList lines;
    for (const QString &line : memo->toPlainText().split('\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return lines;
}

// Drops the memo's first line when it is that text.
bool removeFirstLine(QPlainTextEdit *memo, const QString &text)
{
    // The edit goes through a cursor on the first block, so the rest of the waiting list is not
    // rebuilt for each address taken.
    QTextDocument *document = memo->document();
    const QTextBlock first = document->firstBlock();
    if (first.text().trimmed() != text)
        return false;
    QTextCursor cursor(first);
    // Selecting up to the next block takes the line break along, so the second line becomes the
    // first. The last line has no next block; there only its text is removed and the memo ends up
    // empty.
    if (first.next().isValid())
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    else
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    return true;
}

} // namespace

TFrmEmail::TFrmEmail(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("이메일 발송");
    setFixedWidth(884);
    resize(884, 700);

    auto *left = new QVBoxLayout;
    left->addWidget(buildAccountBox());
    left->addWidget(buildSenderBox());
    left->addWidget(buildMessageBox(), 1);
    left->addWidget(buildButtons());
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addWidget(buildPages(), 1);

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFrmEmail::Timer1Timer);

    KeyboardFilter::install(this);
    // Comes last, because it writes into the boxes the build methods have created.
    FormActivate();
}

TFrmEmail::~TFrmEmail() = default;

QGroupBox *TFrmEmail::buildAccountBox()
{
    auto *box = new QGroupBox("SMTP 계정 설정", this);
    auto *grid = new QGridLayout(box);
    edtSmtp = addLineBox(box, grid, 0, "SMTP 계정", "edtSmtp");
    edtUserID = addLineBox(box, grid, 1, "아이디", "edtUserID");
    edtPassword = addLineBox(box, grid, 2, "패스워드", "edtPassword");
    edtPassword->setEchoMode(QLineEdit::Password);
    return box;
}

QGroupBox *TFrmEmail::buildSenderBox()
{
    auto *box = new QGroupBox(this);
    auto *grid = new QGridLayout(box);
    auto *countLabel = new QLabel("전체 발송할 인원 :", box);
    dspSu = new QLabel("0", box);
    dspSu->setObjectName("dspSu");
    dspSu->setAccessibleName("전체 발송할 인원 :");
    dspSu->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dspSu->setFrameShape(QFrame::StyledPanel);
    countLabel->setBuddy(dspSu);
    grid->addWidget(countLabel, 0, 0);
    grid->addWidget(dspSu, 0, 1);
    EditHeader = addLineBox(box, grid, 1, "보낸 사람", "EditHeader");
    EditFrom = addLineBox(box, grid, 2, "보낸 메일", "EditFrom");
    return box;
}

QGroupBox *TFrmEmail::buildMessageBox()
{
    auto *box = new QGroupBox(this);
    auto *grid = new QGridLayout(box);
    EditSubject = addLineBox(box, grid, 0, "메일 제목", "EditSubject");
    Memo6 = addMemo(box, grid, 1, "파일 첨부", "Memo6");
    Memo6->setMaximumHeight(70);
    btnAddfFile = new QPushButton("첨부...", box);
    btnAddfFile->setObjectName("btnAddfFile");
    btnAddfFile->setAutoDefault(false);
    grid->addWidget(btnAddfFile, 2, 1, Qt::AlignRight);
    Memo4 = addMemo(box, grid, 3, "본문 내용 작성", "Memo4");
    grid->setRowStretch(3, 1);
    edtContentType = new QComboBox(box);
    edtContentType->setObjectName("edtContentType");
    edtContentType->addItems({"HTML", "Text"});
    auto *typeLabel = new QLabel("본문 형식", box);
    typeLabel->setBuddy(edtContentType);
    edtContentType->setAccessibleName("본문 형식");
    grid->addWidget(typeLabel, 4, 0);
    grid->addWidget(edtContentType, 4, 1, Qt::AlignLeft);
    connect(btnAddfFile, &QPushButton::clicked, this, &TFrmEmail::btnAddfFileClick);
    return box;
}

QWidget *TFrmEmail::buildButtons()
{
    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto addButton = [panel, row](const QString &caption, const char *name) {
        auto *button = new QPushButton(caption, panel);
        button->setObjectName(name);
        button->setAutoDefault(false);
        row->addWidget(button);
        return button;
    };
    btnSend = addButton("발송", "btnSend");
    btnAbort = addButton("중지", "btnAbort");
    Button1 = addButton("닫기", "Button1");
    ProgressBar1 = addProgressBar(panel, "ProgressBar1", "진행");
    row->addWidget(ProgressBar1, 1);
    connect(btnSend, &QPushButton::clicked, this, &TFrmEmail::btnSendClick);
    connect(btnAbort, &QPushButton::clicked, this, &TFrmEmail::btnAbortClick);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    return panel;
}

// Makes the read-only memos for the lists and the log. Tab moves the focus on, as there is nothing
// to type here.
QPlainTextEdit *TFrmEmail::addListMemo(const char *name, const QString &accessibleName)
{
    auto *memo = new QPlainTextEdit(this);
    memo->setObjectName(name);
    memo->setAccessibleName(accessibleName);
    memo->setReadOnly(true);
    memo->setTabChangesFocus(true);
    return memo;
}

QWidget *TFrmEmail::buildPages()
{
    auto *panel = new QWidget(this);
    PageControl1 = new QTabWidget(panel);
    PageControl1->setObjectName("PageControl1");
    recipientPage = new MailRecipientPage(PageControl1);
    // The memos are created with the dialog as parent; addTab() and the layouts then move them to
    // their place.
    Memo1 = addListMemo("Memo1", "성공명단");
    Memo2 = addListMemo("Memo2", "실패 명단");
    PageControl1->addTab(recipientPage, "발송 예정 명단");
    PageControl1->addTab(Memo1, "성공명단");
    PageControl1->addTab(Memo2, "실패 명단");

    ListView1 = new MailSlotList(panel);
    ListView1->setObjectName("ListView1");
    ListView1->setAccessibleName("연결 상태");
    Memo3 = addListMemo("Memo3", "발송 대기 명단");
    Memo3->setLineWrapMode(QPlainTextEdit::NoWrap); // one address a line, as queued
    // The log keeps its last 200 lines.
    Memo5 = addListMemo("Memo5", "발송 기록");
    Memo5->setMaximumBlockCount(200);

    auto *memos = new QHBoxLayout;
    memos->addWidget(Memo3, 1);
    memos->addWidget(Memo5, 2);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl1, 3);
    layout->addWidget(ListView1, 3);
    layout->addLayout(memos, 2);

    connect(recipientPage->btnRead, &QPushButton::clicked, this, &TFrmEmail::btnReadClick);
    return panel;
}

void TFrmEmail::FormActivate()
{
    const IniFile ini(AppFolders::settingsPath());
    // Settings are read even without a file, since m_settings goes into each send and is the base
    // for what done() writes. Only the boxes are left alone in that case. The password box is not
    // filled; the operator types it.
    m_settings = readMailSettings(ini);
    if (!ini.exists())
        return;
    edtSmtp->setText(m_settings.server);
    edtUserID->setText(m_settings.userId);
    EditHeader->setText(m_settings.senderName);
    EditFrom->setText(m_settings.senderAddress);
}

// False before the first send as well, when there is no campaign yet.
bool TFrmEmail::isSending() const
{
    return m_campaign && m_campaign->isRunning();
}

void TFrmEmail::btnReadClick()
{
    QList<MailRecipient> recipients;
    // Rows whose address is not well formed are skipped without a message, so the count below can
    // be lower than the number of rows in the mailing list. A missing name is shown as "없음".
    forEachMailingRow(ProgressBar1, [&](const QSqlRecord &record) {
        const QString address = record.value("email").toString();
        if (isWellFormedEmail(address)) {
            const QString name = record.value("name").toString();
            recipients.append({name.isEmpty() ? "없음" : name, address});
        }
    });
    recipientPage->model()->setRows(recipients);
    dspSu->setText(formatAmount(double(recipients.size())));
}

// Works in three stages: collect and check, reset the display, start the campaign. The checks come
// before the display is reset, so a refused send leaves the button, the timer and the slot table
// untouched; only the waiting list and the count already show the new queue.
void TFrmEmail::btnSendClick()
{
    if (isSending())
        return;
    const QStringList queue = recipientPage->model()->tickedAddresses();
    Memo3->setPlainText(queue.join('\n'));
    dspSu->setText(formatAmount(double(queue.size())));
    if (queue.isEmpty()) {
        Msg::information(this, "발송할 인원이 없습니다.");
        return;
    }
    // The server and user are trimmed or not exactly as here; the password is taken as typed,
    // since a space may belong to it.
    const MailAccount account{edtSmtp->text().trimmed(), edtUserID->text(), edtPassword->text(),
                              EditHeader->text(), EditFrom->text()};
    if (account.server.isEmpty() || account.userId.isEmpty() || account.password.isEmpty()) {
        Msg::warning(this, "SMTP 계정을 입력하세요.");
        return;
    }
    if (account.senderName.isEmpty() || account.senderAddress.isEmpty()) {
        Msg::warning(this, "보내는 사람 메일 정보를 입력하세요.");
        return;
    }
    const MailMessage message{EditSubject->text(), Memo4->toPlainText(),
                              edtContentType->currentText() == "HTML", linesOf(Memo6)};

    btnSend->setEnabled(false);
    Timer1->start();
    ProgressBar1->setRange(0, int(queue.size()));
    ProgressBar1->setValue(0);
    ListView1->clearSlots();
    // The first addresses go straight to the slots and the others wait in Memo3. With 20
    // connections and 25 addresses, 20 slots are shown and 5 lines wait; with 3 addresses there
    // are 3 slots and Memo3 is empty.
    const QStringList first = queue.mid(0, MailCampaign::Connections);
    for (const QString &address : first)
        ListView1->addSlot(address);
    Memo3->setPlainText(queue.mid(first.size()).join('\n'));
    // Reset before start(), because the campaign's signals are handled with these values.
    m_slotStarted = QList<bool>(first.size(), false);
    m_stopped = false;

    // The earlier campaign is no longer running, as isSending() was checked above. deleteLater()
    // leaves it alive until control is back in the event loop.
    if (m_campaign)
        m_campaign->deleteLater();
    m_campaign = new MailCampaign(this);
    // Connected before start(), so that signals sent during the start are not lost.
    connectCampaign();
    QString error;
    if (!m_campaign->start(account, m_settings, message, queue, &error)) {
        // Nothing went out: back to idle without the finish message.
        Timer1->stop();
        btnSend->setEnabled(true);
        ListView1->clearNotes();
        Msg::warning(this, error);
    }
}

void TFrmEmail::connectCampaign()
{
    connect(m_campaign, &MailCampaign::slotStarted, this, &TFrmEmail::slotStarted);
    connect(m_campaign, &MailCampaign::slotState, this, [this](int slot, const QString &state) {
        ListView1->setText(slot, MailSlotList::NotesColumn, state);
    });
    connect(m_campaign, &MailCampaign::slotIdle, this, &TFrmEmail::slotIdle);
    connect(m_campaign, &MailCampaign::sent, this, [this](const QString &address) {
        Memo1->appendPlainText(address);
        recipientDone();
    });
    connect(m_campaign, &MailCampaign::failed, this, &TFrmEmail::recipientFailed);
    connect(m_campaign, &MailCampaign::logMessage, Memo5, &QPlainTextEdit::appendPlainText);
    connect(m_campaign, &MailCampaign::finished, this, &TFrmEmail::finishSend);
}

// A slot's first address is already in the table and was left out of Memo3 by btnSendClick(). From
// the second on it is a refill: the slot is marked with ">" and the address is taken off the
// waiting list. In the example of 25 addresses on 20 slots, the sixth line of work for Memo3 never
// comes: it empties after 5 refills.
void TFrmEmail::slotStarted(int slot, const QString &address)
{
    // The table and m_slotStarted have only as many slots as there were first addresses, so other
    // numbers are ignored.
    if (slot < 0 || slot >= m_slotStarted.size())
        return;
    if (m_slotStarted.at(slot)) {
        ListView1->setText(slot, MailSlotList::NumberColumn, ">");
        // The queue gives its addresses in order; anything else shows the campaign's own.
        if (!removeFirstLine(Memo3, address))
            Memo3->setPlainText(m_campaign->queue().join('\n'));
    }
    m_slotStarted[slot] = true;
    ListView1->setText(slot, MailSlotList::AddressColumn, address);
    ListView1->setText(slot, MailSlotList::NotesColumn, "Connecting...");
}

// Blanks the slot's address and note, leaving the ">" that marks it as past its first address.
void TFrmEmail::slotIdle(int slot)
{
    ListView1->setText(slot, MailSlotList::NumberColumn, ">");
    ListView1->setText(slot, MailSlotList::AddressColumn, {});
    ListView1->setText(slot, MailSlotList::NotesColumn, {});
}

void TFrmEmail::recipientFailed(const QString &address, int code, const QString &text)
{
    Memo2->appendPlainText(address + "[" + QString::number(code) + "-" + text + "]");
    recipientDone();
}

// Successes and failures both count as one step, so the bar reaches its end, the queue's size,
// whatever the results are.
void TFrmEmail::recipientDone()
{
    ProgressBar1->setValue(ProgressBar1->value() + 1);
}

void TFrmEmail::Timer1Timer()
{
    if (!m_campaign)
        return;
    for (int slot = 0; slot < ListView1->rowCount(); ++slot)
        ListView1->setText(slot, MailSlotList::TickColumn, QString::number(m_campaign->activity(slot)));
    // Ends a campaign that still counts as running though the table shows all slots finished.
    // m_stopped is left as it is, so finishSend() still reports the send as complete.
    if (ListView1->allFinished() && m_campaign->isRunning())
        m_campaign->stop();
}

void TFrmEmail::finishSend()
{
    btnSend->setEnabled(true);
    Timer1->stop();
    // "All sent" would be untrue after the operator stopped the send.
    if (!m_stopped)
        Msg::information(this, "메일을 모두 발송 하였습니다.!");
}

void TFrmEmail::btnAbortClick()
{
    if (!isSending())
        return;
    ListView1->clearNotes();
    // Set before stop(), since the campaign may report finished during that call and finishSend()
    // would then show the success message.
    m_stopped = true;
    m_campaign->stop();
}

// Each chosen path becomes a line of its own; linesOf() reads them back when sending. A cancelled
// choice adds nothing.
void TFrmEmail::btnAddfFileClick()
{
    QString path;
    if (Msg::chooseFile(this, "파일 첨부", &path, "All Files (*)"))
        Memo6->appendPlainText(path);
}

void TFrmEmail::done(int result)
{
    if (isSending()) {
        // Returning without calling QDialog::done() keeps the window open and the send running.
        if (!Msg::question(this, "메일을 보내는 중입니다.\r보내기를 멈추고 창을 닫을까요?"))
            return;
        m_stopped = true;
        m_campaign->stop();
    }
    IniFile ini(AppFolders::settingsPath());
    // Starting from the settings that were read keeps the values that have no box in this window.
    MailSettings entries = m_settings;
    entries.server = edtSmtp->text();
    entries.userId = edtUserID->text();
    entries.senderName = EditHeader->text();
    entries.senderAddress = EditFrom->text();
    writeMailEntries(ini, entries);
    // A failed save is reported but does not keep the window open.
    if (!ini.save())
        Msg::warning(this, ini.lastError());
    if (Dm)
        Dm->DmQuery->close();
    QDialog::done(result);
}

} // namespace messaging
