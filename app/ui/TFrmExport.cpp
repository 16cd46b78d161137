/*
 * Copies the club's tables into one workbook or a folder of CSV files. The chosen format steers
 * the rest: how the path is adjusted, which chooser opens and which DataExport call runs. An
 * export runs inside the click itself, so progress comes back through showProgress, which lets the
 * window repaint between steps. setWorking brackets that stretch, and m_working keeps reject from
 * closing the dialog in the middle of it.
 */
#include "app/ui/TFrmExport.h"

#include "app/core/Clock.h"
#include "app/core/DataExport.h"
#include "app/core/DatabaseAlias.h"
#include "app/core/ReadOnlyDatabase.h"
#include "app/core/SqlConnection.h"
#include "app/ui/DialogParts.h"
#include "app/ui/KeyboardFilter.h"
#include "app/ui/Msg.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

using namespace app;

namespace app {

namespace {
const QString Connection = QStringLiteral("kinetrum-export");
const QString WorkbookSuffix = QStringLiteral(".xlsx");

// Offered in the operator's documents, named after the day.
QString defaultPath()
{
    // Falls back to the home folder when the documents folder does not exist. With yyyyMMdd in the
    // name, the files of different days sort by date.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = QDir(documents).exists() ? documents : QDir::homePath();
    return folder + "/Kinetrum-" + Clock::today().toString("yyyyMMdd") + WorkbookSuffix;
}

QString withoutWorkbookSuffix(const QString &path)
{
    // Case does not matter: "club.XLSX" loses its last five characters and becomes "club", while a
    // path without the suffix comes back as it is.
    return path.endsWith(WorkbookSuffix, Qt::CaseInsensitive) ? path.chopped(WorkbookSuffix.size()) : path;
}
} // namespace

TFrmExport::TFrmExport(QWidget *parent) : QDialog(parent)
{
    setWindowTitle("자료 내보내기");
    cmbFormat = new QComboBox(this);
    cmbFormat->addItems({"Excel 통합 문서 (.xlsx)", "CSV 파일 폴더 (UTF-8)"});
    edtPath = new QLineEdit(defaultPath(), this);
    edtPath->setMinimumWidth(360);
    btnBrowse = new QPushButton("찾아보기...", this);
    pgbExport = new QProgressBar(this);
    pgbExport->setRange(0, 100);
    pgbExport->setValue(0);
    lblStatus = sunkenStatusLine(this);
    lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btnExport = new QPushButton("내보내기", this);
    btnClose = new QPushButton("닫기", this);
    // With auto default off, QDialog makes none of these its default button, so its own Enter
    // handling presses none from the path box.
    for (QPushButton *button : {btnBrowse, btnExport, btnClose})
        button->setAutoDefault(false);
    cmbFormat->setObjectName("cmbFormat");
    edtPath->setObjectName("edtPath");
    btnBrowse->setObjectName("btnBrowse");
    btnExport->setObjectName("btnExport");
    btnClose->setObjectName("btnClose");

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(edtPath, 1);
    pathRow->addWidget(btnBrowse);
    auto *form = new QFormLayout;
    form->addRow(buddyLabel("형식", cmbFormat, this), cmbFormat);
    form->addRow(buddyLabel("저장 위치", edtPath, this), pathRow);
    form->addRow(buddyLabel("진행", pgbExport, this), pgbExport);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnExport);
    buttons->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lblStatus);
    layout->addLayout(buttons);

    setTabOrder(cmbFormat, edtPath);
    setTabOrder(edtPath, btnBrowse);
    setTabOrder(btnBrowse, btnExport);
    setTabOrder(btnExport, btnClose);
    connect(cmbFormat, &QComboBox::currentIndexChanged, this, &TFrmExport::formatChanged);
    connect(btnBrowse, &QPushButton::clicked, this, &TFrmExport::btnBrowseClick);
    connect(btnExport, &QPushButton::clicked, this, &TFrmExport::btnExportClick);
    connect(btnClose, &QPushButton::clicked, this, &TFrmExport::reject);
    KeyboardFilter::install(this);
    // The suggested place is ready: Enter exports at once.
    btnExport->setFocus();
}

bool TFrmExport::isWorkbook() const
{
    // Index 0 is the Excel entry, which the constructor adds first; reordering the entries there
    // means changing this test too.
    return cmbFormat->currentIndex() == 0;
}

void TFrmExport::formatChanged()
{
    // Carries the typed place over to the new format: with CSV chosen, "D:/out/club.xlsx" becomes
    // the folder "D:/out/club". An empty box stays empty.
    const QString path = edtPath->text().trimmed();
    if (!path.isEmpty())
        edtPath->setText(isWorkbook() ? exportFileName(path, WorkbookFilter) : withoutWorkbookSuffix(path));
}

void TFrmExport::btnBrowseClick()
{
    QString path = edtPath->text().trimmed();
    bool chosen = false;
    if (isWorkbook()) {
        int filter = 0;
        // WorkbookFilter counts from one and the list of names from zero, hence the minus one.
        // Only one filter is offered, so the number returned in filter is not read.
        chosen = Msg::chooseSaveFile(this, "내보낼 파일", {exportFilterNames().value(WorkbookFilter - 1)},
                                     &path, &filter);
        path = exportFileName(path, WorkbookFilter);
    } else {
        chosen = Msg::chooseFolder(this, "내보낼 폴더", &path);
    }
    // After a cancel the adjusted path is dropped and the box keeps its text.
    if (chosen)
        edtPath->setText(QDir::toNativeSeparators(path));
    edtPath->setFocus();
}

void TFrmExport::btnExportClick()
{
    QString path = edtPath->text().trimmed();
    if (path.isEmpty()) {
        Msg::warning(this, "저장 위치를 입력하세요.");
        edtPath->setFocus();
        return;
    }
    if (isWorkbook()) {
        // The name is completed before the check for an existing file, so the question is about
        // the very file the export would write.
        path = exportFileName(path, WorkbookFilter);
        edtPath->setText(path);
        if (QFileInfo::exists(path) &&
            !Msg::question(this,
                           QStringLiteral("같은 이름의 파일이 있습니다.\r%1\r\r바꾸시겠습니까?").arg(path)))
            return;
    }
    // From here to setWorking(false) there must be no early return, or the boxes stay disabled and
    // the wait cursor stays on.
    setWorking(true);
    const auto progress = [this](int percent, const QString &table) { showProgress(percent, table); };
    DataExport::Summary summary;
    QString error;
    bool exported = openReadOnly(Connection, readDatabaseAlias("Quorvel2"), &error);
    if (exported)
        exported = isWorkbook() ? DataExport::toWorkbook(Connection, path, progress, &summary, &error)
                                : DataExport::toCsvFolder(Connection, path, progress, &summary, &error);
    // Closed after success and failure alike, since each export opens the connection under the
    // same name.
    SqlConnection::close(Connection);
    setWorking(false);
    if (!exported) {
        lblStatus->setText("내보내지 못했습니다.");
        Msg::error(this, "자료를 내보내지 못했습니다.\r\r" + error);
        return;
    }
    // The row count gets digit grouping: 12345 rows show as 12,345.
    const QString counts = QStringLiteral("표 %1개, 자료 %2건")
                               .arg(summary.tables)
                               .arg(QLocale(QLocale::Korean).toString(summary.rows));
    lblStatus->setText(counts);
    // Both values go in with a single arg call, so a "%1" within the path is not taken for a
    // placeholder.
    Msg::information(this, QStringLiteral("자료를 내보냈습니다.\r\r%1\r%2").arg(counts, path));
}

// Esc and the title bar's close button end up here as well as btnClose, so this one test covers
// them all.
void TFrmExport::reject()
{
    // Closing waits until the files are written or given up.
    if (!m_working)
        QDialog::reject();
}

void TFrmExport::setWorking(bool working)
{
    // Calls come in pairs, true then false, because Qt stacks override cursors and each one needs
    // its own restore. Disabling the boxes takes the focus from btnExport, so the end of the work
    // hands it to btnClose.
    m_working = working;
    for (QWidget *box : {static_cast<QWidget *>(cmbFormat), static_cast<QWidget *>(edtPath),
                         static_cast<QWidget *>(btnBrowse), static_cast<QWidget *>(btnExport),
                         static_cast<QWidget *>(btnClose)})
        box->setEnabled(!working);
    if (working) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        pgbExport->setValue(0);
        lblStatus->setText("자료를 읽고 있습니다.");
        letWindowRepaint();
    } else {
        QApplication::restoreOverrideCursor();
        btnClose->setFocus();
    }
}

void TFrmExport::showProgress(int percent, const QString &table)
{
    pgbExport->setValue(percent);
    // An empty table name stands for the closing stage, when the files are being finished.
    lblStatus->setText(table.isEmpty() ? QStringLiteral("파일을 마무리하고 있습니다.  잠시만 기다려 주세요.")
                                       : table + QStringLiteral(" 내보내는 중..."));
    letWindowRepaint();
}

} // namespace app
