/*
 * Turns the member list open on Dm->DmQuery into a two-column sheet of address labels. A press of
 * the print button gathers blank labels and then one label per member in m_labels, and labelSheet
 * wraps that list in a BandReport whose callbacks step through it. The report goes to showReport,
 * which is the preview unless replaced. The query must be open before the press; closing the
 * window empties the labels and closes it.
 */
#include "reports/ui/TFrmLabelPrint.h"

#include "app/core/TDm.h"
#include "app/ui/BandReport.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/Msg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlRecord>
#include <QVBoxLayout>

#include <memory>

using namespace app;

namespace reports {

namespace {

// An A4 sheet of 2 × 8 labels.
const double ColumnWidthMm = 101.5;
const double LabelHeightMm = 33.9;
// Only limits the blank count. The sheet itself follows from the column count, the label height
// and the margins in labelSheet, so these have to change together.
const int LabelsPerSheet = 16;

// The label's sizes are pixels at 96 dpi: 13 px is 9.75 pt.
const ReportFont Address{"굴림", 9.75};
// By the same rule 8.25 pt is 11 px and 12.75 pt is 17 px.
const ReportFont Number{"굴림", 8.25};
const ReportFont Name{"굴림", 9.75, true};
const ReportFont PostalCode{"굴림", 12.75, true};

Band labelBand(const MailingLabel &label)
{
    Band band{LabelHeightMm};
    // A blank label still returns a band of full height, which is what moves the following labels
    // one position on.
    if (label.cardno == BlankCard)
        return band;
    // The boxes share a right edge: 74.8 + 12.8 and 52.0 + 35.6 both give 87.6. The name is set to
    // the right so that it ends just before the words that follow it.
    band.text({10.0, 3.4, 80.0, 3.9}, label.juso1, Address)
        .text({10.0, 9.9, 80.0, 3.9}, label.juso2, Address)
        .text({10.1, 17.2, 27.0, 3.4}, label.cardno, Number)
        .text({39.5, 17.0, 34.0, 4.1}, label.gname, Name, Qt::AlignRight)
        .text({74.8, 17.2, 12.8, 3.4}, "님 귀하 ", Address)
        .text({52.0, 22.7, 35.6, 5.3}, label.zipcode, PostalCode, Qt::AlignRight);
    return band;
}

BandReport labelSheet(const QList<MailingLabel> &labels)
{
    // The callbacks are copied into the report, so they share one counter through the pointer;
    // separate copies would drift apart.
    const auto next = std::make_shared<qsizetype>(-1);
    BandReport report;
    report.name = "DM 라벨";
    // Across, 5 + 2 × 101.5 + 2 makes 210 mm, the width of A4. Down, 16 + 8 × 33.9 + 8 makes 295.2
    // of 297 mm, so a ninth row does not fit.
    report.marginsMm = {5, 16, 2, 8};
    report.columns = 2;
    report.columnWidthMm = ColumnWidthMm;
    // Rewinds the counter, so the same report can be run more than once.
    report.start = [next](QString *) {
        *next = -1;
        return true;
    };
    // Steps first and then tests: with 3 labels the counter goes 0, 1, 2 and the call that reaches
    // 3 returns false. The detail callback relies on a preceding true. The list is captured by
    // value, so clearing m_labels does not affect a report already built.
    report.nextRow = [next, labels](QString *) { return ++*next < labels.size(); };
    report.detail = [next, labels](const ReportState &) { return labelBand(labels.at(*next)); };
    return report;
}

constexpr int TitleBarButtons = 220; // the room a window manager's icon and buttons take, in pixels

} // namespace

TFrmLabelPrint::TFrmLabelPrint(QWidget *parent) : QDialog(parent), showReport(&previewReport)
{
    setWindowTitle("DM 라벨 출력");
    SpinEdit1 = new QSpinBox(this);
    // More blanks than a sheet's labels less one would only feed empty sheets.
    SpinEdit1->setRange(0, LabelsPerSheet - 1);
    SpinEdit1->setAccessibleName("라벨 공란수");
    auto *blanksLabel = new QLabel("라벨 공란수", this);
    blanksLabel->setBuddy(SpinEdit1);
    Bar1 = new QProgressBar(this);
    Bar1->setAccessibleName("회원");
    Bar2 = new QProgressBar(this);
    Bar2->setAccessibleName("공란");
    // A new progress bar stands below its minimum and shows no percentage; this makes it start at
    // 0%.
    for (QProgressBar *bar : {Bar1, Bar2})
        bar->setValue(bar->minimum());

    btnPrn = new QPushButton("출력", this);
    BitBtn3 = new QPushButton("닫기", this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {btnPrn, BitBtn3}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    connect(btnPrn, &QPushButton::clicked, this, &TFrmLabelPrint::btnPrnClick);
    connect(BitBtn3, &QPushButton::clicked, this, &TFrmLabelPrint::BitBtn3Click);

    const QList<std::pair<QWidget *, const char *>> names{
        {SpinEdit1, "SpinEdit1"}, {Bar1, "Bar1"}, {Bar2, "Bar2"}, {btnPrn, "btnPrn"}, {BitBtn3, "BitBtn3"}};
    for (const auto &[widget, name] : names)
        widget->setObjectName(name);

    auto *form = new QFormLayout;
    form->addRow(blanksLabel, SpinEdit1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(Bar1);
    layout->addWidget(Bar2);
    layout->addLayout(buttons);

    KeyboardFilter::install(this);
    SpinEdit1->setFocus();
    // Wide enough that the window manager shows the whole title beside its buttons.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + TitleBarButtons);
}

// Covers a window destroyed without passing through done().
TFrmLabelPrint::~TFrmLabelPrint()
{
    closeMailingList();
}

void TFrmLabelPrint::btnPrnClick()
{
    m_labels.clear();
    const int blanks = SpinEdit1->value();
    if (blanks > 0) {
        Bar2->setRange(1, blanks);
        for (int n = 1; n <= blanks; ++n) {
            m_labels.append(blankLabel());
            Bar2->setValue(n);
        }
    }
    QueryModel *members = Dm->DmQuery->model();
    // rowCount covers just the rows fetched so far, so everything is fetched before counting;
    // otherwise a long list could lose its end.
    while (members->canFetchMore())
        members->fetchMore();
    const int count = members->rowCount();
    // With 3 members the range is 1 to 4 and the loop sets 2, 3 and 4, so the bar is full at the
    // last member.
    Bar1->setRange(1, count + 1);
    for (int row = 0; row < count; ++row) {
        m_labels.append(memberLabel(members->record(row)));
        Bar1->setValue(row + 2);
    }
    QString error;
    if (!showReport(this, labelSheet(m_labels), &error))
        Msg::error(this, error);
}

void TFrmLabelPrint::BitBtn3Click()
{
    reject();
}

void TFrmLabelPrint::done(int result)
{
    closeMailingList();
    QDialog::done(result);
}

// Runs from both done() and the destructor, so it may be called twice. Dm is tested because the
// window can be destroyed when the data module no longer exists.
void TFrmLabelPrint::closeMailingList()
{
    m_labels.clear();
    if (Dm)
        Dm->DmQuery->close();
}

} // namespace reports
