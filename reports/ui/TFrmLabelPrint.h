#pragma once

#include "reports/core/MailingLabels.h"

#include <QDialog>
#include <QList>

#include <functional>

class QProgressBar;
class QPushButton;
class QSpinBox;

namespace app {
struct BandReport;
}

namespace reports {

// "DM 라벨 출력": address labels for the mailing list the viewer opened in
// Dm->DmQuery, on an A4 sheet of two columns, after as many blank positions as
// the operator asks for (a partly used sheet fed again). The window closes
// DmQuery when it closes, so the next send builds the list again.
class TFrmLabelPrint : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmLabelPrint(QWidget *parent);
    ~TFrmLabelPrint() override;

    QSpinBox *SpinEdit1 = nullptr; // "라벨 공란수"
    QProgressBar *Bar1 = nullptr;  // the members read
    QProgressBar *Bar2 = nullptr;  // the blank positions
    QPushButton *btnPrn = nullptr;
    QPushButton *BitBtn3 = nullptr;

    // How "출력" shows the sheet: the print preview, or whatever a test puts here.
    std::function<bool(QWidget *parent, const app::BandReport &report, QString *error)> showReport;

    // Each press builds the labels afresh from the blanks and the mailing list.
    void btnPrnClick();
    void BitBtn3Click();

    void done(int result) override;

private:
    void closeMailingList();

    QList<MailingLabel> m_labels;
};

} // namespace reports
