#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace messaging {

class RecipientModel;

// The page "전송 명단": the mailing list's members who have a number that
// counts, each with a check box saying whether this send reaches them.
class RecipientPage : public QWidget
{
    Q_OBJECT
public:
    explicit RecipientPage(QWidget *parent = nullptr);

    QTableView *AdvGrid = nullptr;
    QLabel *DspTotalSu = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *btnReadList = nullptr;
    QPushButton *btnTickAll = nullptr;
    QPushButton *btnUntickAll = nullptr;

    RecipientModel *model() const { return m_model; }
    // "발송 명단 읽기": the rows of Dm->DmQuery as recipients.
    void readMailingList();
    void showCount(int count);

private:
    RecipientModel *m_model = nullptr;
};

} // namespace messaging
