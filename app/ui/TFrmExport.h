#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace app {

// "자료 내보내기": every table of the club's data into one Excel workbook or
// a folder of CSV files.
class TFrmExport : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmExport(QWidget *parent = nullptr);

    QComboBox *cmbFormat = nullptr;
    QLineEdit *edtPath = nullptr;
    QPushButton *btnBrowse = nullptr;
    QProgressBar *pgbExport = nullptr;
    QLabel *lblStatus = nullptr;
    QPushButton *btnExport = nullptr;
    QPushButton *btnClose = nullptr;

    void btnBrowseClick();
    void btnExportClick();
    void reject() override;

private:
    bool isWorkbook() const;
    void formatChanged();
    void setWorking(bool working);
    void showProgress(int percent, const QString &table);

    bool m_working = false;
};

} // namespace app
