/*
 * Lays out the page where a text message is written and keeps the text within its byte limit when
 * emoticons are added. The emoticon grid and the saved texts both write into edtSMS, the first by
 * appending and the second by replacing the whole text. Nothing is sent from here: TFrmXroshot
 * connects the send button and reads the entries through the public fields.
 */
#include "messaging/ui/SmsPage.h"

#include "messaging/core/KoreanBytes.h"
#include "messaging/ui/ByteLimitedText.h"
#include "messaging/ui/EmoticonGrid.h"
#include "messaging/ui/PageBoxes.h"
#include "messaging/ui/ReservationBoxes.h"
#include "messaging/ui/SavedTextsBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace messaging {

SmsPage::SmsPage(QWidget *parent) : QWidget(parent)
{
    auto *form = new QGridLayout;
    edtSmsSubject = addLineBox(this, form, 0, "문자제목", "edtSmsSubject");
    CallbackSms = addLineBox(this, form, 1, "회신번호", "CallbackSms");
    makeReplyNumberBox(CallbackSms);
    edtSMS = addMemo(this, form, 2, "문자내용", "edtSMS");
    edtSMS->setFixedHeight(110);
    dspLength = addCounter(this, form, 3, "dspLength", "0/80 Byte");
    new ByteLimitedText(edtSMS, dspLength, SmsByteLimit, "/80 Byte");
    reservation = new ReservationBoxes(this, {"chkSms", "edtDateSMS", "edtHourSMS", "edtMinSMS"});
    reservation->addTo(form, 4);
    btnSendSms = new QPushButton("문자 전송", this);
    btnSendSms->setObjectName("btnSendSms");
    btnSendSms->setAutoDefault(false);
    // Stays off until TFrmXroshot::setSendAllowed() turns it on after connecting.
    btnSendSms->setEnabled(false);
    SMSBar1 = addProgressBar(this, "SMSBar1", "문자 전송 진행");
    form->addWidget(btnSendSms, 5, 1);
    form->addWidget(SMSBar1, 6, 0, 1, 2);
    form->setRowStretch(7, 1);

    AdvGrid1 = new EmoticonGrid(this);
    AdvGrid1->setMinimumWidth(360);
    savedTexts = new SavedTextsBox(this);
    // The text is read when the box asks for it, so it gets what stands in the memo at that
    // moment.
    savedTexts->setTextSource([this] { return edtSMS->toPlainText(); });

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(form, 3);
    layout->addWidget(AdvGrid1, 3);
    layout->addWidget(savedTexts, 2);

    connect(AdvGrid1, &EmoticonGrid::emoticonChosen, this, &SmsPage::appendEmoticon);
    connect(savedTexts, &SavedTextsBox::textChosen, edtSMS, &QPlainTextEdit::setPlainText);
}

// An emoticon goes in whole or not at all: on 76 bytes a 4-byte one makes 80 and is added, on 78
// it would make 82 and the text stays as it was.
void SmsPage::appendEmoticon(const QString &emoticon)
{
    const QString text = edtSMS->toPlainText() + emoticon;
    if (koreanByteLength(text) <= SmsByteLimit) {
        edtSMS->setPlainText(text);
        // setPlainText() leaves the cursor at the start; typing should go on behind the emoticon.
        edtSMS->moveCursor(QTextCursor::End);
    }
}

} // namespace messaging
