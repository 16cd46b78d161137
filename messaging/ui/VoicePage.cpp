/*
 * Builds the voice message page in code and turns two of its choices into values for a send. The
 * left half is a grid filled row by row with the message, the reservation, the answer choice, the
 * preferred number and the send button; the right half holds the explanations. The boxes are
 * public members that the owning window can read directly, while firstNumber() and answerCount()
 * translate the radio buttons and the answer boxes.
 */
#include "messaging/ui/VoicePage.h"

#include "messaging/ui/ByteLimitedText.h"
#include "messaging/ui/PageBoxes.h"
#include "messaging/ui/ReservationBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace messaging {

namespace {
// The explanations beside the boxes, as the service words them.
const char *const AboutText = "☜ 입력한 텍스트는 음성으로 변환되어 상대방에게 전달됩니다.\r\n"
                              "     최대 1,000 byte(한글 500자)의 내용을 입력할 수 있으며,\r\n"
                              "     답변받기를 이용하여 설문조사를 할 수 있습니다.";
const char *const AnswerTitle = "☜ 답변 받기란 ?";
const char *const AnswerText = "전달된 음성을 듣고 수신자가 원하는 번호를 눌러 답변을 하면,\r\n"
                               "[전송결과 확인]에서 답변결과를 실시간으로  확인 할 수 있는\r\n"
                               "기능입니다.\r\n"
                               "\r\n"
                               "[답변 받기]을 선택한 경우 수신자가 구체적으로 질문 내용에\r\n"
                               " 따라  \"몇 번을 누르십시오\"라는 내용을 반드시 포함해야 합니다.\r\n"
                               "\r\n"
                               "예) 동의한다면 1번 버튼을, 동의하지 않는다면 2번 버튼을\r\n"
                               "      누르십시오";
const char *const CountTitle = "☜ 응답갯수란 ?";
const char *const CountText = "응답받을 선택 버튼의 갯수\r\n"
                              "\r\n"
                              "예1) 설문내용이 동의여부를 묻는 내용일 경우\r\n"
                              "       동의한다면  1번 버튼,  동의하지않으면 2번 버튼일 경우\r\n"
                              "       응답갯수는 2로 설정\r\n"
                              "\r\n"
                              "예2) 좋아하는 색상을 묻는 질문인 경우\r\n"
                              "       빨강색은 1번\r\n"
                              "       파란색은 2번\r\n"
                              "       노란색은 3번 일 경우\r\n"
                              "       응답갯수는 3으로 설정";
const char *const FirstNumberTitle = "☜ 기본발송 정보란 ?";
const char *const FirstNumberText = "전송명단 정보에서 기본발송 정보에 선택된 정보를 우선 적용하고,\r\n"
                                    "기본발송 정보에 데이터가 없으면 다른 정보로 발송합니다.";
const QString TextPrompt = "전송할 내용을 입력하세요";

QLabel *explanation(QWidget *page, const char *text)
{
    // The texts are UTF-8 bytes with \r\n line ends; the label gets plain \n so that no carriage
    // return reaches the display.
    auto *label = new QLabel(QString::fromUtf8(text).replace("\r\n", "\n"), page);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}
} // namespace

VoicePage::VoicePage(QWidget *parent) : QWidget(parent)
{
    auto *form = new QGridLayout;
    edtTtsSubject = addLineBox(this, form, 0, "메세지 제목", "edtTtsSubject");
    CallbackTts = addLineBox(this, form, 1, "회신번호", "CallbackTts");
    makeReplyNumberBox(CallbackTts);
    edtTTS = addMemo(this, form, 2, TextPrompt, "edtTTS");
    dspTTSLength = addCounter(this, form, 3, "dspTTSLength", "0/1,000 Byte");
    // The limit appears twice, as the number VoiceByteLimit and as the text \"1,000 Byte\" here
    // and in the counter's first text, so a change has to cover them together.
    new ByteLimitedText(edtTTS, dspTTSLength, VoiceByteLimit, "/1,000 Byte");
    reservation = new ReservationBoxes(this, {"chkTTS", "edtGDateTTS", "edtHourTTS", "edtMInTTS"});
    // The reservation boxes are placed from row 4 and the answer boxes follow at row 5; the grid
    // rows in this constructor are fixed numbers, so an inserted row means renumbering those below
    // it.
    reservation->addTo(form, 4);

    Anser = new QCheckBox("답변 받기", this);
    Anser->setObjectName("Anser");
    AnserCnt = new QComboBox(this);
    AnserCnt->setObjectName("AnserCnt");
    AnserCnt->setAccessibleName("응답갯수");
    // This has to come before setValidator and setEditText, since both work on the line edit that
    // an editable combo box owns.
    AnserCnt->setEditable(true);
    AnserCnt->addItems({"1", "2", "3", "4", "5"});
    // One digit from 0 to 5 is accepted. 0 is not in the list but has to pass, because it is the
    // starting text.
    AnserCnt->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-5]"), AnserCnt));
    // Adding the items selected \"1\", so the text is put to \"0\" afterwards: ticking the answer
    // box alone asks for no keypad answers until a count is chosen.
    AnserCnt->setEditText("0");
    // Matches the unticked box above. The toggled signal connected at the end fires on a change,
    // so it would not set this first state.
    AnserCnt->setEnabled(false);
    auto *countLabel = new QLabel("응답갯수", this);
    countLabel->setBuddy(AnserCnt);
    auto *answers = new QHBoxLayout;
    answers->addWidget(AnserCnt);
    answers->addWidget(countLabel);
    answers->addStretch();
    form->addWidget(Anser, 5, 0);
    form->addLayout(answers, 5, 1);

    SelectTel = new QGroupBox("기본 발송 정보", this);
    SelectTel->setObjectName("SelectTel");
    selectHome = new QRadioButton("전화번호", SelectTel);
    selectMobile = new QRadioButton("이동전화", SelectTel);
    // Radio buttons with the same parent exclude each other, so this start value leaves exactly
    // one of the two chosen and firstNumber() has a clear answer.
    selectHome->setChecked(true);
    auto *choice = new QHBoxLayout(SelectTel);
    choice->addWidget(selectHome);
    choice->addWidget(selectMobile);
    form->addWidget(SelectTel, 6, 0, 1, 2);

    btnSendTTS = new QPushButton("음성 전송", this);
    btnSendTTS->setObjectName("btnSendTTS");
    // Keeps Enter in a text box of the dialog from pressing the send button.
    btnSendTTS->setAutoDefault(false);
    // Starts disabled, and nothing in this page enables it.
    btnSendTTS->setEnabled(false);
    TTSBar1 = addProgressBar(this, "TTSBar1", "음성 전송 진행");
    form->addWidget(btnSendTTS, 7, 1);
    form->addWidget(TTSBar1, 8, 0, 1, 2);
    // The empty row 9 takes the spare height, so the rows above stay together at the top.
    form->setRowStretch(9, 1);

    auto *notes = new QVBoxLayout;
    notes->addWidget(explanation(this, AboutText));
    notes->addSpacing(8);
    notes->addWidget(explanation(this, AnswerTitle));
    notes->addWidget(explanation(this, AnswerText));
    notes->addSpacing(8);
    notes->addWidget(explanation(this, CountTitle));
    notes->addWidget(explanation(this, CountText));
    notes->addSpacing(8);
    notes->addWidget(explanation(this, FirstNumberTitle));
    notes->addWidget(explanation(this, FirstNumberText));
    notes->addStretch();

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(notes, 1);

    connect(Anser, &QCheckBox::toggled, AnserCnt, &QWidget::setEnabled);
}

FirstNumber VoicePage::firstNumber() const
{
    return selectMobile->isChecked() ? FirstNumber::Mobile : FirstNumber::Home;
}

int VoicePage::answerCount() const
{
    // The count typed before unticking stays in the disabled box, so the tick is checked first:
    // with \"3\" in the box the result is 3 when ticked and 0 when not. An empty box reads as 0,
    // and the clamp holds the result to 0..5.
    return Anser->isChecked() ? std::clamp(AnserCnt->currentText().toInt(), 0, 5) : 0;
}

} // namespace messaging
