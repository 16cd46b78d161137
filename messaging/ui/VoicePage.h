#pragma once

#include "messaging/core/Recipients.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace messaging {

class ReservationBoxes;

// The page "음성 메세지": a text the service reads out (at most 1,000 bytes),
// optionally with keypad answers, and which number of a member it calls first.
class VoicePage : public QWidget
{
    Q_OBJECT
public:
    explicit VoicePage(QWidget *parent = nullptr);

    QLineEdit *edtTtsSubject = nullptr;
    QLineEdit *CallbackTts = nullptr;
    QPlainTextEdit *edtTTS = nullptr;
    QLabel *dspTTSLength = nullptr;
    ReservationBoxes *reservation = nullptr;
    QCheckBox *Anser = nullptr;
    QComboBox *AnserCnt = nullptr;
    QGroupBox *SelectTel = nullptr;
    QRadioButton *selectHome = nullptr;   // "전화번호"
    QRadioButton *selectMobile = nullptr; // "이동전화"
    QPushButton *btnSendTTS = nullptr;
    QProgressBar *TTSBar1 = nullptr;

    FirstNumber firstNumber() const;
    // The keypad answers asked for: 0 unless "답변 받기" is ticked.
    int answerCount() const;
};

constexpr int VoiceByteLimit = 1000;

} // namespace messaging
