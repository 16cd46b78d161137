#pragma once

#include <QGroupBox>

#include <functional>

class QComboBox;
class QPushButton;
class QTableView;

namespace messaging {

// "테마별 이모티콘": the saved SMS texts of a theme (Dm->QrSms). A double
// click offers a text; the SMS text can be saved under the chosen theme, and
// the current saved text deleted.
class SavedTextsBox : public QGroupBox
{
    Q_OBJECT
public:
    explicit SavedTextsBox(QWidget *parent = nullptr);

    QComboBox *comEmoticon = nullptr;
    QTableView *DBGridEh1 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QPushButton *BitBtn4 = nullptr;

    // The SMS text that "발송 내용 저장" saves.
    void setTextSource(std::function<QString()> source) { m_textSource = std::move(source); }

    void LoadSavedTexts();
    void BitBtn3Click();
    void BitBtn4Click();

signals:
    void textChosen(const QString &text);

private:
    // The chosen theme; 0 ("전체") while none is.
    int theme() const;

    std::function<QString()> m_textSource;
};

} // namespace messaging
