#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace app {

// "이전 자료 가져오기": a club's data folder (or its backup archive) from the
// old Windows program, brought over in one step.
class TFrmImport : public QDialog
{
    Q_OBJECT
public:
    // source: a folder or archive to offer, e.g. the archive the restore screen was given.
    explicit TFrmImport(QWidget *parent = nullptr, const QString &source = {});

    void btnBrowseClick();
    void btnImportClick();

    QLineEdit *edtSource = nullptr;
    QPushButton *btnBrowse = nullptr;
    QProgressBar *pgbImport = nullptr;
    QListWidget *lstResult = nullptr;
    QLabel *statusLine = nullptr;
    QPushButton *btnImport = nullptr;
    QPushButton *btnClose = nullptr;

private:
    bool backUpCurrentData(bool *replace);
    void showLine(const QString &line);
};

} // namespace app
