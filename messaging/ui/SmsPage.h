#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace messaging {

class EmoticonGrid;
class ReservationBoxes;
class SavedTextsBox;

// The page "문자  메세지": subject, reply number, the text of at most 80
// bytes, the reservation, the send button, the emoticons and the saved texts.
class SmsPage : public QWidget
{
    Q_OBJECT
public:
    explicit SmsPage(QWidget *parent = nullptr);

    QLineEdit *edtSmsSubject = nullptr;
    QLineEdit *CallbackSms = nullptr;
    QPlainTextEdit *edtSMS = nullptr;
    QLabel *dspLength = nullptr;
    ReservationBoxes *reservation = nullptr;
    QPushButton *btnSendSms = nullptr;
    QProgressBar *SMSBar1 = nullptr;
    EmoticonGrid *AdvGrid1 = nullptr;
    SavedTextsBox *savedTexts = nullptr;

private:
    void appendEmoticon(const QString &emoticon);
};

// The SMS text's limit in bytes of the Korean code page.
constexpr int SmsByteLimit = 80;

} // namespace messaging
